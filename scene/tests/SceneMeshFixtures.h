// Small meshes for the scene tests, built through the mesh's own building
// interface.
#pragma once

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace scenetest {

// Adds the given vertices, then one face per index list (in the given order).
inline std::vector<CqvFace*> BuildFaces(CqvTopoMesh& mesh, std::initializer_list<CqvVect3<double>> points,
                                        std::initializer_list<std::initializer_list<int>> faces) {
    CqvTopoMeshAPI api(&mesh);
    std::vector<CqvVertex*> v;
    for (const auto& p : points)
        v.push_back(api.AddVertex(p));
    std::vector<CqvFace*> made;
    for (const auto& face : faces) {
        CqvCollection<CqvVertex*> chain;
        for (int i : face)
            chain.Add(v[static_cast<std::size_t>(i)]);
        made.push_back(api.AddFace(chain));
    }
    return made;
}

// The unit cube around the origin: 8 vertices, 6 outward quads, 12 edges.
inline std::vector<CqvFace*> BuildBox(CqvTopoMesh& mesh) {
    return BuildFaces(
        mesh,
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}});
}

// Mesh entities alive now; equal counts before and after a piece of work
// whose meshes are gone show that it leaked none.
struct LiveEntities {
    std::int64_t vertices = CqvEntityPool<CqvVertex>::Instance().LiveCount();
    std::int64_t edges = CqvEntityPool<CqvEdge>::Instance().LiveCount();
    std::int64_t halfEdges = CqvEntityPool<CqvHalfEdge>::Instance().LiveCount();
    std::int64_t faces = CqvEntityPool<CqvFace>::Instance().LiveCount();
    bool operator==(const LiveEntities&) const = default;
};

} // namespace scenetest
