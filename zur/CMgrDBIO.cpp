/*
 * Moves a manager's points and polygons between its lists and a text stream, as a count followed
 * by that many records. Reading appends to what the list already holds. Points report progress
 * from 0 to 1000 and polygons from 1000 to 2000, so the two passes share one scale. A cancel
 * arrives as an exception from the progress call and leaves the records read so far in the list.
 */
#include "zur/CMgrDBIO.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "zur/CPlxMgr.h"
#include "zur/CPlxTextReader.h"
#include "zur/CPlxTextWriter.h"
#include "zur/CPointIO.h"
#include "zur/CPolygonIO.h"
#include "zur/zurReadAhead.h"

namespace AvZur {

namespace {

// Progress of a loop over count records, reported at most every 100 ms on
// the shared scale of 2000, from base on.
class CProgress {
public:
    CProgress(CPlxMgr* manager, int count, int base) : m_manager(manager), m_count(count), m_base(base) {}

    void after(int index)
    {
        if (due())
            m_manager->checkCancel(value(index), 2000);
    }
    void finish()
    {
        // The 100 ms limit holds here too, so a short loop ends with no report and no chance to
        // cancel.
        if (due())
            m_manager->checkCancel(value(m_count), 2000);
    }

private:
    bool due()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last <= std::chrono::milliseconds(100))
            return false;
        m_last = now;
        return true;
    }
    int value(int index) const
    {
        // The product needs 64 bits: index 2,500,000 of 5,000,000 gives 2,500,000,000 before the
        // division, then 500, or 1500 with base 1000. A count of zero or less gives just the base.
        return m_base + static_cast<int>(std::int64_t(std::max(index, 0)) * 1000 / std::max(m_count, 1));
    }

    CPlxMgr* m_manager;
    int m_count;
    int m_base;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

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
    // An odd count only warns: zero or less then reads no records, and a huge one is still
    // followed.
    if (count <= 0 || count >= 10000000)
        m_manager->warning("Numbers of points seems wrong");
    CPlxPointList& points = *m_manager->GetPoints();
    if (count > 0)
        points.Reserve(std::int64_t(points.GetCount()) + std::min(count, kReadAhead));
    CPointIO io(m_reader, nullptr);
    CProgress progress(m_manager, count, 0);
    for (int i = 0; i < count; ++i) {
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
    CPlxPointList& points = *m_manager->GetPoints();
    const int count = points.GetCount();
    m_writer->writeInt(count);
    m_writer->writeString("\n");
    CPointIO io(nullptr, m_writer);
    CProgress progress(m_manager, count, 0);
    for (int i = 0; i < count; ++i) {
        // The pointer is used unchecked, so the list must not shrink during the loop, not even
        // from the client's progress callback.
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
    CPlxPolygonList& polygons = *m_manager->GetPolygons();
    // At most kReadAhead places are reserved on the word of the count; beyond that the list grows
    // as records arrive.
    if (count > 0)
        polygons.Reserve(std::int64_t(polygons.GetCount()) + std::min(count, kReadAhead));
    CPolygonIO io(m_reader);
    CProgress progress(m_manager, count, 1000);
    for (int i = 0; i < count; ++i) {
        // The list owns the polygon before it is filled, so an exception from the read leaves it
        // as the last entry.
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
    CPlxPolygonList& polygons = *m_manager->GetPolygons();
    const int count = polygons.GetCount();
    m_writer->writeInt(count);
    m_writer->writeString("\n");
    CPolygonIO io(m_writer);
    CProgress progress(m_manager, count, 1000);
    for (int i = 0; i < count; ++i) {
        io.write(*polygons.getZurObject(i));
        m_writer->writeString("\n");
        progress.after(i);
    }
    progress.finish();
}

} // namespace AvZur
