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

// A closed tube around the z axis: sides triangles, each cap a fan around
// its centre, all facing out.
inline void CappedCylinder(MeshObject& m, int sides, int rows, double radius, double length) {
    const int base = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * std::numbers::pi * i / sides;
            m.Vertex(radius * std::cos(a), radius * std::sin(a), length * j / rows);
        }
    const auto at = [&](int i, int j) { return base + j * sides + (i % sides); };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < sides; ++i) {
            m.Face({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.Face({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    const int bottom = m.Vertex(0, 0, 0);
    const int top = m.Vertex(0, 0, length);
    for (int i = 0; i < sides; ++i) {
        m.Face({bottom, at(i + 1, 0), at(i, 0)});
        m.Face({top, at(i, rows), at(i + 1, rows)});
    }
}

// A closed sphere: fans at the poles, quads cut in two between them.
inline void Sphere(MeshObject& m, int sides, int rings, double radius) {
    const int base = static_cast<int>(m.vertices.size());
    for (int r = 1; r < rings; ++r) {
        const double polar = std::numbers::pi * r / rings;
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * std::numbers::pi * i / sides;
            m.Vertex(radius * std::sin(polar) * std::cos(a), radius * std::sin(polar) * std::sin(a),
                     radius * std::cos(polar));
        }
    }
    const int north = m.Vertex(0, 0, radius);
    const int south = m.Vertex(0, 0, -radius);
    const auto at = [&](int i, int r) { return base + (r - 1) * sides + (i % sides); };
    for (int i = 0; i < sides; ++i) {
        m.Face({north, at(i, 1), at(i + 1, 1)});
        m.Face({south, at(i + 1, rings - 1), at(i, rings - 1)});
    }
    for (int r = 1; r < rings - 1; ++r)
        for (int i = 0; i < sides; ++i) {
            m.Face({at(i, r), at(i, r + 1), at(i + 1, r + 1)});
            m.Face({at(i, r), at(i + 1, r + 1), at(i + 1, r)});
        }
}

// A helicoid ribbon, a spiral ramp: width across, turns around the z axis
// at radius 1 rising by rise per turn; segments along, across cells over
// the width, two triangles a cell. Its normals stay within a few degrees of
// the axis, yet no flat map of several turns avoids overlapping itself.
template <class Target>
void Ribbon(Target& m, double width, double turns, double rise, int along, int across) {
    const int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i <= along; ++i) {
        const double t = turns * i / along;
        const double a = 2 * std::numbers::pi * t;
        for (int j = 0; j <= across; ++j) {
            const double r = 1.0 - 0.5 * width + width * j / across;
            m.Vertex(r * std::cos(a), r * std::sin(a), rise * t);
        }
    }
    const auto at = [&](int i, int j) { return base + i * (across + 1) + j; };
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < across; ++j) {
            m.Face({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.Face({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
}

} // namespace txtest
