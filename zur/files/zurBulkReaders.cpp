/*
 * Turns counted blocks of numbers into points or polygons, one record after another. Both block
 * readers take the count first, then choose between external storage and the manager's own list;
 * polygons go through ReadPolygonRecord, which fills the outline and each hole with ReadIndexList.
 * The count in the input sets the length of the loops, but room reserved ahead is capped by
 * kReadAhead. When a read throws, objects already added to the lists stay there.
 */
#include "zur/files/zurBulkReaders.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "zur/manager/CIndexList.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/manager/CPlxPolygon.h"
#include "zur/manager/CPlxProgress.h"
#include "zur/base/WarnOwner.h"
#include "zur/base/zurReadAhead.h"

namespace AvZur {

namespace {

[[noreturn]] void NoMemory() { throw std::runtime_error("No memory availiable"); }

// A scanner can be built without a manager, so this check comes before the first use of one.
CPlxMgr& ManagerOf(CPlxNumberScanner& scanner)
{
    if (!scanner.getManager())
        throw std::runtime_error("CDBIO::read() : no reader provided!");
    return *scanner.getManager();
}

} // namespace

void ReadPointBlock(CPlxNumberScanner& scanner)
{
    CPlxMgr& manager = ManagerOf(scanner);
    const int count = scanner.readInt();
    // An odd count does not end the read here. With 0 or -5 the loops below do not run; with
    // 10000000 the block is still read in full.
    if (count < 1 || count >= 10000000)
        manager.warning("Numbers of points seems wrong");
    CPlxProgress progress(&manager, count, 0);
    if (CPlxExtStorage* storage = manager.GetExtStorage()) {
        storage->beginReadPoints(&manager, count);
        for (int i = 0; i < count; ++i) {
            Vector3D point;
            scanner.readPoint(point);
            if (!storage->putPoint(&manager, &point, i))
                throw std::runtime_error("External storage cancel IO");
            progress.after(i);
        }
    } else {
        CPlxPointList& points = *manager.PointList();
        // A count of 3 on a list of 500 reserves 503, while a huge count reserves no more than 500
        // plus kReadAhead. The sum is made in 64 bits so that it cannot overflow an int.
        if (count > 0)
            points.Reserve(std::int64_t(points.GetCount()) + std::min(count, kReadAhead));
        for (int i = 0; i < count; ++i) {
            Vector3D* point = points.newZurObject(-1);
            if (!point)
                NoMemory();
            scanner.readPoint(*point);
            progress.after(i);
        }
    }
    progress.finish();
}

void ReadPolygonBlock(CPlxNumberScanner& scanner)
{
    CPlxMgr& manager = ManagerOf(scanner);
    const int count = scanner.readInt();
    if (count < 1 || count >= 10000000)
        manager.warning("Numbers of polygons seems wrong");
    CPlxProgress progress(&manager, count, 1000);
    if (CPlxExtStorage* storage = manager.GetExtStorage()) {
        storage->beginReadPolygons(&manager, count);
        CPlxPolygon polygon;
        for (int i = 0; i < count; ++i) {
            ReadPolygonRecord(scanner, polygon);
            if (!storage->putPolygon(&manager, &polygon, i))
                throw std::runtime_error("External storage cancel IO");
            // The one polygon is used again for each record, and ReadIndexList adds to what a list
            // holds. Without the clear, the second polygon would also carry the indices of the
            // first.
            polygon.clear();
            progress.after(i);
        }
    } else {
        CPlxPolygonList& polygons = *manager.PolygonList();
        if (count > 0)
            polygons.Reserve(std::int64_t(polygons.GetCount()) + std::min(count, kReadAhead));
        for (int i = 0; i < count; ++i) {
            CPlxPolygon* polygon = polygons.newZurObject(-1);
            if (!polygon)
                NoMemory();
            ReadPolygonRecord(scanner, *polygon);
            progress.after(i);
        }
    }
    progress.finish();
}

void ReadPolygonRecord(CPlxNumberScanner& scanner, CPlxPolygon& polygon)
{
    const int type = scanner.nextSignificantByte();
    if (type != 'o' && type != 'p' && type != 'h')
        WarnOwner(scanner.getManager(), "Polygone type unknown");
    polygon.storePropertyIndex(scanner.readInt());
    polygon.setSmoothed(type == 'o');
    // The number after 'h' counts the outline too: 3 means an outline and two holes, and 1 or less
    // still reads the outline. Other letters have no such number, so an unknown one is read like
    // 'p'.
    const int contours = type == 'h' ? scanner.readInt() : 1;
    ReadIndexList(scanner, *polygon.getPointIndices());
    if (contours >= 2) {
        CPlxHoleList& holes = *polygon.getHoles();
        holes.Reserve(std::int64_t(holes.getCount()) + std::min(contours - 1, kReadAhead));
        for (int i = 1; i < contours; ++i) {
            CPlxHole* hole = holes.newZurObject(-1);
            if (!hole)
                NoMemory();
            ReadIndexList(scanner, *hole->getPointIndices());
        }
    }
}

void ReadIndexList(CPlxNumberScanner& scanner, CIndexList& list)
{
    const int count = scanner.readInt();
    if (count < 1)
        return;
    list.Reserve(std::int64_t(list.getCount()) + std::min(count, kReadAhead));
    for (int i = 0; i < count; ++i) {
        // The index is read before its entry is made, so a failing read leaves no entry without a
        // value.
        const std::int32_t index = scanner.readInt();
        std::int32_t* entry = list.newZurObject(-1);
        if (!entry)
            NoMemory();
        *entry = index;
    }
}

} // namespace AvZur
