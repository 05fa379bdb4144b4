/*
 * Copies the manager's own point and polygon lists to and from text as a count followed by that
 * many records. The four methods share one pattern: check the stream, handle the count, then loop
 * with a record reader or writer and report progress after each item. An object holds either a
 * reader or a writer, depending on the constructor, and the method called must match it.
 */
#include "zur/files/CMgrDBIO.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "zur/manager/CPlxMgr.h"
#include "zur/manager/CPlxProgress.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/io/CPointIO.h"
#include "zur/files/CPolygonIO.h"
#include "zur/base/zurReadAhead.h"

namespace AvZur {

namespace {

// The constructors leave the other stream null, so this catches a read on an object built for
// writing.
void NeedReader(CPlxTextReader* reader)
{
    if (!reader)
        throw std::runtime_error("CDBIO::read() : no reader provided!");
}

void NeedWriter(CPlxTextWriter* writer)
{
    if (!writer)
        throw std::runtime_error("CDBIO::write() : no writer provided!");
}

} // namespace

void CMgrDBIO::readPoints()
{
    NeedReader(m_reader);
    const int count = m_reader->readInt();
    if (count <= 0 || count >= 10000000)
        m_manager->warning("Numbers of points seems wrong");
    // The list may already hold points, so the new size is added to the present count, in 64 bits
    // to avoid overflow. The count from the text is capped at kReadAhead, so a false huge count
    // cannot reserve memory for records that never come.
    CPlxPointList& points = *m_manager->PointList();
    if (count > 0)
        points.Reserve(std::int64_t(points.GetCount()) + std::min(count, kReadAhead));
    CPointIO io(m_reader, nullptr);
    CPlxProgress progress(m_manager, count, 0);
    for (int i = 0; i < count; ++i) {
        // The point enters the list before it is read. If the read throws, this point and the
        // earlier ones stay there.
        Vector3D* point = points.newZurObject(-1);
        if (!point)
            throw std::runtime_error("No memory availiable");
        io.read(*point);
        progress.after(i);
    }
    progress.finish();
}

void CMgrDBIO::writePoints()
{
    NeedWriter(m_writer);
    CPlxPointList& points = *m_manager->PointList();
    // Taken once for both the header and the loop, so the number written matches the records that
    // follow.
    const int count = points.GetCount();
    m_writer->writeInt(count);
    m_writer->writeString("\n");
    CPointIO io(nullptr, m_writer);
    CPlxProgress progress(m_manager, count, 0);
    for (int i = 0; i < count; ++i) {
        io.write(*points.getZurObject(i));
        m_writer->writeString("\n");
        progress.after(i);
    }
    progress.finish();
}

void CMgrDBIO::readPolygons()
{
    NeedReader(m_reader);
    const int count = m_reader->readInt();
    if (count <= 0 || count >= 10000000)
        m_manager->warning("Numbers of polygons seems wrong");
    CPlxPolygonList& polygons = *m_manager->PolygonList();
    // The same cap as for points; beyond kReadAhead the list grows as records arrive.
    if (count > 0)
        polygons.Reserve(std::int64_t(polygons.GetCount()) + std::min(count, kReadAhead));
    CPolygonIO io(m_reader);
    CPlxProgress progress(m_manager, count, 1000);
    for (int i = 0; i < count; ++i) {
        CPlxPolygon* polygon = polygons.newZurObject(-1);
        if (!polygon)
            throw std::runtime_error("No memory availiable");
        io.read(*polygon);
        progress.after(i);
    }
    progress.finish();
}

void CMgrDBIO::writePolygons()
{
    NeedWriter(m_writer);
    CPlxPolygonList& polygons = *m_manager->PolygonList();
    const int count = polygons.GetCount();
    m_writer->writeInt(count);
    m_writer->writeString("\n");
    CPolygonIO io(m_writer);
    CPlxProgress progress(m_manager, count, 1000);
    // Each record ends with a line break written here, after the one that closes the count.
    for (int i = 0; i < count; ++i) {
        io.write(*polygons.getZurObject(i));
        m_writer->writeString("\n");
        progress.after(i);
    }
    progress.finish();
}

} // namespace AvZur
