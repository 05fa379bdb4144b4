// Mesh objects of the scene built face by face, for the partition and the
// extraction driver.
#pragma once

#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace txtest {

struct MeshObject {
    MeshObject() : api(std::make_unique<CqvTopoMeshAPI>(&object.GetTopoMesh())) {}
    int Vertex(double x, double y, double z) {
        vertices.push_back(api->AddVertex(x, y, z));
        return static_cast<int>(vertices.size()) - 1;
    }
    CqvFace* Face(const std::vector<int>& corners) {
        CqvCollection<CqvVertex*> chain;
        for (int i : corners)
            chain.Add(vertices[static_cast<std::size_t>(i)]);
        return api->AddFace(chain);
    }
    int PositionOf(const CqvFace* face) {
        CqvEntityList<CqvFace>& faces = object.GetFaces();
        for (int i = 0; i < faces.GetCount(); ++i)
            if (faces[i] == face)
                return i;
        return -1;
    }
    // Patches as sets of face positions, in patch order.
    std::vector<std::set<int>> Positions(const CqvCollection<CqvCollection<CqvFace*>>& patches) {
        std::vector<std::set<int>> out;
        for (int p = 0; p < patches.GetCount(); ++p) {
            std::set<int> s;
            for (int k = 0; k < patches[p].GetCount(); ++k)
                s.insert(PositionOf(patches[p][k]));
            out.push_back(s);
        }
        return out;
    }

    CsgMesh object;
    std::unique_ptr<CqvTopoMeshAPI> api;
    std::vector<CqvVertex*> vertices;
};

// Unit cube of six outward quads.
inline void Cube(MeshObject& m, double side = 1.0) {
    for (int k = 0; k < 8; ++k)
        m.Vertex(side * (k & 1), side * ((k >> 1) & 1), side * ((k >> 2) & 1));
    m.Face({0, 2, 3, 1});
    m.Face({4, 5, 7, 6});
    m.Face({0, 1, 5, 4});
    m.Face({2, 6, 7, 3});
    m.Face({0, 4, 6, 2});
    m.Face({1, 3, 7, 5});
}

// nx x ny flat quads in the plane z = 0.
inline void Grid(MeshObject& m, int nx, int ny, double step = 1.0) {
    const int base = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            m.Vertex(i * step, j * step, 0.0);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = base + j * (nx + 1) + i;
            m.Face({a, a + 1, a + nx + 2, a + nx + 1});
        }
}

// n outward quads around the z axis, without caps, faces in ring order.
inline void Ring(MeshObject& m, int n) {
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        m.Vertex(std::cos(a), std::sin(a), 0.0);
        m.Vertex(std::cos(a), std::sin(a), 1.0);
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        m.Face({2 * i, 2 * j, 2 * j + 1, 2 * i + 1});
    }
}

} // namespace txtest
