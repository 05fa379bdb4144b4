/*
 * Feeds raw bytes to the imported-object reader and judges the outcome. Read loads the object,
 * checks its type and walks its face loops; toolsFuzzImportedObject wraps that in two counts of
 * live mesh entities to detect leaks.
 */
#include "tools/fuzz/ImportFuzzEntry.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "tools/modelling/CtfImportedObjectPlacementTool.h"

#include <array>

namespace {

std::array<std::int64_t, 4> LiveEntities() {
    return {CqvEntityPool<CqvVertex>::Instance().LiveCount(), CqvEntityPool<CqvEdge>::Instance().LiveCount(),
            CqvEntityPool<CqvHalfEdge>::Instance().LiveCount(),
            CqvEntityPool<CqvFace>::Instance().LiveCount()};
}

int Read(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<CsgTransformed> object =
        CtfImportedObjectPlacementTool::LoadObjectFromMemory(reinterpret_cast<const char*>(data), size);
    if (object == nullptr)
        return kToolsFuzzRefused;
    auto* mesh = dynamic_cast<CsgMesh*>(object.get());
    // An object that loads but is no CsgMesh counts as broken, not as refused.
    if (mesh == nullptr)
        return kToolsFuzzBroken;
    // Every face a closed loop of its own half-edges, without materials.
    const int limit = 2 * mesh->GetEdgeCount();
    for (int i = 0; i < mesh->GetFaceCount(); ++i) {
        const CqvFace* f = mesh->GetFace(i);
        if (f == nullptr || f->halfEdge == nullptr)
            return kToolsFuzzBroken;
        int corners = 0;
        const CqvHalfEdge* h = f->halfEdge;
        do {
            // An edge has at most two half-edges, so a mesh of 3 edges allows no more than 6
            // corners. The limit stops a loop that never returns to its first half-edge.
            if (h == nullptr || h->face != f || ++corners > limit)
                return kToolsFuzzBroken;
            h = h->next;
        } while (h != f->halfEdge);
    }
    return mesh->GetFaceCount();
}

} // namespace

int toolsFuzzImportedObject(const std::uint8_t* data, std::size_t size) {
    const auto before = LiveEntities();
    // Read's unique_ptr has destroyed the object on return, so the pool counts must equal those
    // taken before.
    const int result = Read(data, size);
    return LiveEntities() == before ? result : kToolsFuzzBroken;
}
