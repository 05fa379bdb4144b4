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

// A bumpy height field of n x n cells, two triangles each, with a fan of
// `spokes` triangles around an extra apex over the middle of one border, so
// that one vertex has more edges than most; the edges of the cell at (1, 1)
// are made sharp.
inline void BuildBumpyField(CqvTopoMesh& mesh, int n, int spokes) {
    CqvTopoMeshAPI api(&mesh);
    std::vector<CqvVertex*> v;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            v.push_back(api.AddVertex(CqvVect3<double>(x, y, 0.3 * ((x * 7 + y * 3) % 5))));
    const auto at = [&](int x, int y) { return v[static_cast<std::size_t>(y * (n + 1) + x)]; };
    const auto face = [&](std::initializer_list<CqvVertex*> corners) {
        CqvCollection<CqvVertex*> chain;
        for (CqvVertex* c : corners)
            chain.Add(c);
        return api.AddFace(chain);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            face({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            face({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    // The fan hangs below the row y = 0, from (0, 0) to (n, 0).
    CqvVertex* apex = api.AddVertex(CqvVect3<double>(n / 2.0, -2, 1));
    std::vector<CqvVertex*> rim;
    for (int i = 0; i <= spokes; ++i)
        rim.push_back(i == 0        ? at(0, 0)
                      : i == spokes ? at(n, 0)
                                    : api.AddVertex(CqvVect3<double>(n * i / double(spokes), -1, 0.5 * (i % 3))));
    for (int i = 0; i < spokes; ++i)
        face({apex, rim[static_cast<std::size_t>(i + 1)], rim[static_cast<std::size_t>(i)]});
    CqvEntityList<CqvEdge>& edges = mesh.Edges();
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvEdge* e = edges[i];
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        const auto inCell = [&](CqvVertex* p) { return p->x >= 1 && p->x <= 2 && p->y >= 1 && p->y <= 2; };
        if (inCell(a) && inCell(b))
            e->sharp = true;
    }
}

} // namespace scenetest
