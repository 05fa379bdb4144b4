// Fixtures and measures shared by the weld, glue, bridge, cut and unglue
// tests.
#pragma once

#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshAPI.h"

#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

struct RingPoint {
    double x;
    double y;
};

// An open tube along z from z0 to z1 over a ring given counter-clockwise
// seen from +z, outward normals, all positions times scale. The bottom ring
// comes first in the vertex list, then the top ring.
inline void BuildTube(CqvTopoMesh& mesh, const std::vector<RingPoint>& ring, double z0, double z1,
                      double scale = 1.0) {
    CqvTopoMeshAPI api(&mesh);
    const std::size_t n = ring.size();
    std::vector<CqvVertex*> bottom, top;
    for (const RingPoint& p : ring)
        bottom.push_back(api.AddVertex(p.x * scale, p.y * scale, z0 * scale));
    for (const RingPoint& p : ring)
        top.push_back(api.AddVertex(p.x * scale, p.y * scale, z1 * scale));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        api.AddFace(Chain({bottom[i], bottom[k], top[k], top[i]}));
    }
}

inline std::vector<RingPoint> SquareRing() {
    return {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
}

// The square with its side midpoints: the same outline in eight vertices.
inline std::vector<RingPoint> OctagonOnSquare() {
    return {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
}

// Vertices first..first+count-1 of the mesh, as a loop.
inline CqvCollection<CqvVertex*> VertexRange(CqvTopoMesh& mesh, int first, int count) {
    CqvCollection<CqvVertex*> out;
    for (int i = 0; i < count; ++i)
        out.Add(mesh.Vertices()[first + i]);
    return out;
}

// The same loop in the opposite order.
inline CqvCollection<CqvVertex*> Reversed(const CqvCollection<CqvVertex*>& loop) {
    CqvCollection<CqvVertex*> out;
    for (int i = loop.GetCount() - 1; i >= 0; --i)
        out.Add(loop[i]);
    return out;
}

// Number of separate border loops: components of the graph of border edges.
inline int BorderLoopCount(CqvTopoMesh& mesh) {
    CqvEntityList<CqvVertex>& vs = mesh.Vertices();
    std::map<const CqvVertex*, int> index;
    for (int i = 0; i < vs.GetCount(); ++i)
        index[vs[i]] = i;
    std::vector<int> parent(static_cast<std::size_t>(vs.GetCount()));
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&parent](int i) {
        while (parent[static_cast<std::size_t>(i)] != i)
            i = parent[static_cast<std::size_t>(i)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        return i;
    };
    std::vector<bool> onBorder(parent.size(), false);
    CqvEntityList<CqvEdge>& es = mesh.Edges();
    for (int i = 0; i < es.GetCount(); ++i) {
        if (!IsBorderEdge(es[i]))
            continue;
        const int a = index[es[i]->halfEdge->origin];
        const int b = index[es[i]->halfEdge->twin->origin];
        onBorder[static_cast<std::size_t>(a)] = onBorder[static_cast<std::size_t>(b)] = true;
        parent[static_cast<std::size_t>(find(a))] = find(b);
    }
    int loops = 0;
    for (std::size_t i = 0; i < parent.size(); ++i)
        if (onBorder[i] && find(static_cast<int>(i)) == static_cast<int>(i))
            ++loops;
    return loops;
}

// Edge ends and face corners by index: equal for meshes of the same
// topology in the same order, whatever their size.
inline std::string TopologySignature(CqvTopoMesh& mesh) {
    CqvEntityList<CqvVertex>& vs = mesh.Vertices();
    std::map<const CqvVertex*, int> index;
    for (int i = 0; i < vs.GetCount(); ++i)
        index[vs[i]] = i;
    std::ostringstream out;
    out << "V" << vs.GetCount() << "\n";
    CqvEntityList<CqvEdge>& es = mesh.Edges();
    for (int i = 0; i < es.GetCount(); ++i)
        out << "e " << index[es[i]->halfEdge->origin] << " " << index[es[i]->halfEdge->twin->origin] << "\n";
    CqvEntityList<CqvFace>& fs = mesh.Faces();
    for (int i = 0; i < fs.GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        fs[i]->GetVertices(corners);
        out << "f";
        for (int k = 0; k < corners.GetCount(); ++k)
            out << " " << index[corners[k]];
        out << "\n";
    }
    return out.str();
}

inline void ScaleMesh(CqvTopoMesh& mesh, double s) {
    CqvEntityList<CqvVertex>& vs = mesh.Vertices();
    for (int i = 0; i < vs.GetCount(); ++i) {
        vs[i]->x *= s;
        vs[i]->y *= s;
        vs[i]->z *= s;
    }
}
