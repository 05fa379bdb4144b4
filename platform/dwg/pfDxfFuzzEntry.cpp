/*
 * Runs arbitrary bytes through both readers and checks the results they hand back. The bytes are
 * read as a drawing, whose entities and embedded solids go through the Sound overloads, and then
 * once more as bare SAT text. CpfDwgError counts as a refusal; any other exception passes through
 * to the caller.
 */
#include "platform/dwg/pfDxfFuzzEntry.h"

#include "platform/dwg/CpfDwgError.h"
#include "platform/dwg/CpfDxfReader.h"
#include "platform/dwg/CpfSatReader.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

bool Finite(const CpfDxfPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool Sound(const std::vector<CpfSatFace>& faces) {
    for (const CpfSatFace& face : faces)
        for (const auto& loop : face.loops)
            for (const CpfDxfPoint& p : loop)
                if (!Finite(p))
                    return false;
    return true;
}

bool Sound(const CpfDxfEntity& e) {
    for (const auto& [code, p] : e.points)
        if (!Finite(p))
            return false;
    for (const CpfDxfPoint& p : e.vertices)
        if (!Finite(p))
            return false;
    // Zero and negative entries are legal, so the size of the number is what counts: with 4
    // vertices, -4 to 4 pass and 5 does not.
    for (const auto& face : e.faceRecords)
        for (int v : face)
            if (std::abs(v) > static_cast<int>(e.vertices.size()))
                return false;
    // A 3 by 4 mesh must have 12 vertices. The product is formed in 64 bits so that large counts
    // cannot overflow int.
    if (e.className == "AcDbPolygonMesh" &&
        static_cast<long long>(e.meshM) * e.meshN != static_cast<long long>(e.vertices.size()))
        return false;
    return true;
}

} // namespace

EpfDxfFuzzOutcome pfDxfFuzzEntry(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    EpfDxfFuzzOutcome outcome = EpfDxfFuzzOutcome::Read;
    try {
        const CpfDxfDrawing drawing = CpfDxfReader::ReadText(text);
        if (drawing.modelSpace < 0 || static_cast<std::size_t>(drawing.modelSpace) >= drawing.blocks.size())
            return EpfDxfFuzzOutcome::Broken;
        for (const CpfDxfBlock& block : drawing.blocks)
            for (const CpfDxfEntity& e : block.entities) {
                if (!Sound(e))
                    return EpfDxfFuzzOutcome::Broken;
                // Entities without a solid are skipped, because empty text has no header and would
                // turn the outcome into Refused.
                if (!e.sat.empty() && !Sound(CpfSatReader::ReadFaces(e.sat)))
                    return EpfDxfFuzzOutcome::Broken;
            }
    } catch (const CpfDwgError&) {
        outcome = EpfDxfFuzzOutcome::Refused;
    }
    // A separate try block, so a refused drawing still gets its bytes tested as SAT. A refusal
    // here leaves the outcome as it was.
    try {
        if (!Sound(CpfSatReader::ReadFaces(text)))
            return EpfDxfFuzzOutcome::Broken;
    } catch (const CpfDwgError&) {
    }
    return outcome;
}
