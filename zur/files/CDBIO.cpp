/*
 * Reads and writes the database blocks as token text and decides for points and polygons where
 * they live. When the manager has an external storage, records stream through it one at a time;
 * otherwise CMgrDBIO works on the manager's own lists. Materials and lights always go through
 * TObjectMgrIO. Missing readers and writers are caught by the two accessors, and a storage that
 * answers false ends the transfer with an exception.
 */
#include "zur/files/CDBIO.h"

#include <stdexcept>

#include "zur/files/CMgrDBIO.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/manager/CPlxProgress.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/files/CPolygonIO.h"
#include "zur/files/TObjectMgrIO.h"

namespace AvZur {

namespace {

[[noreturn]] void Cancelled() { throw std::runtime_error("External storage cancel IO"); }

} // namespace

// The stream is checked at use and not in the constructor, so an object with only a writer can
// still write.
CPlxTextReader& CDBIO::reader()
{
    if (!m_reader)
        throw std::runtime_error("CDBIO::read() : no reader provided!");
    return *m_reader;
}

CPlxTextWriter& CDBIO::writer()
{
    if (!m_writer)
        throw std::runtime_error("CDBIO::write() : no writer provided!");
    return *m_writer;
}

void CDBIO::read()
{
    // The blocks carry no names in these calls, so the order is fixed. The integer between points
    // and polygons must be consumed, or it would be taken for the polygon count.
    readMaterials();
    readPoints();
    (void)reader().readInt();
    readPolygons();
    readLights();
}

void CDBIO::readMaterials() { TObjectMgrIO<CPlxProperty>(&reader(), nullptr).read(*m_manager, m_version); }

void CDBIO::readLights() { TObjectMgrIO<CLight>(&reader(), nullptr).read(*m_manager, m_version); }

void CDBIO::writeMaterials() { TObjectMgrIO<CPlxProperty>(nullptr, &writer()).write(*m_manager, m_version); }

void CDBIO::writeLights() { TObjectMgrIO<CLight>(nullptr, &writer()).write(*m_manager, m_version); }

// The storage is looked up again on each call, so it must stay the same between reading points and
// reading polygons that refer to one database.
void CDBIO::readPoints()
{
    if (m_manager->GetExtStorage())
        readExternalPoints();
    else
        CMgrDBIO(&reader(), m_manager, m_version).readPoints();
}

void CDBIO::readPolygons()
{
    if (m_manager->GetExtStorage())
        readExternalPolygons();
    else
        CMgrDBIO(&reader(), m_manager, m_version).readPolygons();
}

void CDBIO::writePoints()
{
    if (m_manager->GetExtStorage())
        writeExternalPoints();
    else
        CMgrDBIO(&writer(), m_manager, m_version).writePoints();
}

void CDBIO::writePolygons()
{
    if (m_manager->GetExtStorage())
        writeExternalPolygons();
    else
        CMgrDBIO(&writer(), m_manager, m_version).writePolygons();
}

void CDBIO::readExternalPoints()
{
    CPlxTextReader& in = reader();
    CPlxExtStorage& storage = *m_manager->GetExtStorage();
    const int count = in.readInt();
    // A strange count only warns. With zero or less the storage is still told to begin, but the
    // loop does not run.
    if (count <= 0 || count >= 10000000)
        m_manager->warning("Numbers of points seems wrong");
    storage.beginReadPoints(m_manager, count);
    CPlxProgress progress(m_manager, count, 0);
    for (int i = 0; i < count; ++i) {
        // The storage receives the address of a local that lives for one pass of the loop, so it
        // has to copy what it wants to keep.
        const Vector3D point = in.readPoint();
        if (!storage.putPoint(m_manager, &point, i))
            Cancelled();
        progress.after(i);
    }
    progress.finish();
}

void CDBIO::readExternalPolygons()
{
    CPlxTextReader& in = reader();
    CPlxExtStorage& storage = *m_manager->GetExtStorage();
    const int count = in.readInt();
    if (count <= 0 || count >= 10000000)
        m_manager->warning("Numbers of polygons seems wrong");
    storage.beginReadPolygons(m_manager, count);
    CPlxProgress progress(m_manager, count, 1000);
    // One polygon object serves the whole loop and is cleared after each record, so that nothing
    // of the last one carries over.
    CPolygonIO io(&in);
    CPlxPolygon polygon;
    for (int i = 0; i < count; ++i) {
        // Only the parsing is inside the try. The storage call stays outside, so a cancel keeps
        // its own message instead of becoming a read error.
        try {
            io.read(polygon);
        } catch (const std::runtime_error&) {
            throw std::runtime_error("Error reading polygones");
        }
        if (!storage.putPolygon(m_manager, &polygon, i))
            Cancelled();
        polygon.clear();
        progress.after(i);
    }
    progress.finish();
}

void CDBIO::writeExternalPoints()
{
    CPlxTextWriter& out = writer();
    CPlxExtStorage& storage = *m_manager->GetExtStorage();
    // The count is asked for once and written ahead of the records, so the storage must be able to
    // deliver that many; a refusal midway throws after part of the text is out.
    const int count = storage.getPointCount(m_manager);
    out.writeString("\n");
    out.writeInt(count);
    CPlxProgress progress(m_manager, count, 0);
    for (int i = 0; i < count; ++i) {
        Vector3D point;
        if (!storage.getPoint(m_manager, &point, i))
            Cancelled();
        out.writeString("\n");
        out.writePoint(point.x, point.y, point.z);
        progress.after(i);
    }
    out.writeString("\n");
    progress.finish();
}

void CDBIO::writeExternalPolygons()
{
    CPlxTextWriter& out = writer();
    CPlxExtStorage& storage = *m_manager->GetExtStorage();
    const int count = storage.getPolygonCount(m_manager);
    out.writeString("\n");
    out.writeInt(count);
    // The base 1000 puts polygons in the second half of the progress range, after the points.
    CPlxProgress progress(m_manager, count, 1000);
    CPolygonIO io(&out);
    CPlxPolygon polygon;
    for (int i = 0; i < count; ++i) {
        if (!storage.getPolygon(m_manager, &polygon, i))
            Cancelled();
        // As in reading, a failed record gets the general message, while a cancel from getPolygon
        // is raised outside the try.
        try {
            io.write(polygon);
        } catch (const std::runtime_error&) {
            throw std::runtime_error("Can't write polygone");
        }
        polygon.clear();
        progress.after(i);
    }
    out.writeString("\n");
    progress.finish();
}

} // namespace AvZur
