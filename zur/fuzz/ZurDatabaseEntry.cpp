/*
 * Checks that database text survives a round trip: the bytes are read into one manager and
 * written, then that text is read into a second manager and written again. Only the two written
 * texts are compared, so the input itself may be laid out differently. Read and Write turn
 * exceptions into false; a failure up to the first write counts as Refused, a later one as
 * Unreadable.
 */
#include "zur/fuzz/ZurDatabaseEntry.h"

#include <algorithm>
#include <exception>
#include <string>

#include "zur/files/CDBIO.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/fuzz/ZurMemoryStream.h"
#include "zur/files/zurBulkReaders.h"

using namespace AvZur;

namespace {

// The values are the block numbers taken from the first input byte, so reordering them changes
// what stored inputs mean.
enum EBlock { eMaterials, eLights, ePoints, ePolygons, eWhole };

bool Read(CPlxMgr& manager, const std::string& bytes, int block, int version, bool scanner)
{
    CZurMemoryStream stream(bytes);
    try {
        if (scanner) {
            CPlxNumberScanner numbers(&manager, &stream);
            // Every block other than ePoints is read as polygons here, so the flag may be set for
            // these two blocks only. The version plays no part on this path.
            block == ePoints ? ReadPointBlock(numbers) : ReadPolygonBlock(numbers);
            return true;
        }
        CPlxTokenReader reader(&manager, &stream);
        CDBIO io(&manager, version, &reader, nullptr);
        switch (block) {
        case eMaterials: io.readMaterials(); break;
        case eLights: io.readLights(); break;
        case ePoints: io.readPoints(); break;
        case ePolygons: io.readPolygons(); break;
        default: io.read(); break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Enough properties for every polygon's index; false when that would be absurd.
bool GiveProperties(CPlxMgr& manager)
{
    std::int64_t needed = 0;
    CPlxPolygonList& polygons = *manager.PolygonList();
    // Indices 0, 7 and 3 need 8 materials. The sum is 64 bits wide, so the largest int plus one
    // does not overflow; an empty list needs none.
    for (int i = 0; i < polygons.GetCount(); ++i)
        needed = std::max<std::int64_t>(needed, std::int64_t(polygons.getZurObject(i)->getPropertyIndex()) + 1);
    // Index 4095 still passes, 4096 does not. The cap keeps a single large index from filling
    // memory with materials.
    if (needed > 4096)
        return false;
    while (manager.MaterialList()->GetCount() < needed)
        manager.MaterialList()->newZurObject(-1);
    return true;
}

bool Write(CPlxMgr& manager, std::string& text, int block, int version)
{
    CZurMemoryStream stream;
    CPlxTextWriter writer(&manager, &stream);
    CDBIO io(&manager, version, nullptr, &writer);
    try {
        if (block == eMaterials || block == eWhole)
            io.writeMaterials();
        if (block == ePoints || block == eWhole)
            io.writePoints();
        // Belongs to the whole file only, between the points and the polygons. The blocks must be
        // written in the order in which io.read() takes them back.
        if (block == eWhole)
            writer.writeString("0\n");
        if (block == ePolygons || block == eWhole)
            io.writePolygons();
        if (block == eLights || block == eWhole)
            io.writeLights();
    } catch (const std::exception&) {
        return false;
    }
    text = stream.bytes();
    return true;
}

} // namespace

EZurTextOutcome zurDatabaseEntry(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return EZurTextOutcome::Refused;
    // The values 5, 6 and 7 wrap to 0, 1 and 2, so every byte picks a block. The byte 0x0B gives
    // block 3, polygons, with version 3.
    const int block = (data[0] & 7) % 5;
    const int version = data[0] & 8 ? 3 : 4;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool scanner = block == ePoints || block == ePolygons;

    CPlxMgr first;
    if (!Read(first, bytes, block, version, scanner))
        return EZurTextOutcome::Refused;
    // Polygons the writer refuses (their property indices) are not this run's concern.
    if ((block == ePolygons || block == eWhole) && !GiveProperties(first))
        return EZurTextOutcome::Refused;
    std::string written;
    if (!Write(first, written, block, version))
        return EZurTextOutcome::Refused;
    CPlxMgr second;
    // What the writer made goes back through the token reader (the scanner
    // reads it too: it holds no comments).
    if (!Read(second, written, block, version, scanner))
        return EZurTextOutcome::Unreadable;
    // A polygon block carries no materials, so the second manager gets as many as the first before
    // it writes; otherwise the writer could refuse indices it accepted the first time.
    if (block == ePolygons || block == eWhole) {
        while (second.MaterialList()->GetCount() < first.MaterialList()->GetCount())
            second.MaterialList()->newZurObject(-1);
    }
    std::string again;
    if (!Write(second, again, block, version))
        return EZurTextOutcome::Unreadable;
    return again == written ? EZurTextOutcome::Stable : EZurTextOutcome::Unstable;
}
