// Meshes the texture tests lay out, and small helpers to build patches on
// them.
#pragma once

#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "texture/CqvTxUVPatch.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace txtest {

// A mesh with the means to add faces by vertex index.
struct Mesh {
    Mesh() : api(&mesh) {}
    int Vertex(double x, double y, double z) {
        vertices.push_back(api.AddVertex(x, y, z));
        return static_cast<int>(vertices.size()) - 1;
    }
    CqvFace* Face(std::initializer_list<int> corners) { return Face(std::vector<int>(corners)); }
    CqvFace* Face(const std::vector<int>& corners) {
        CqvCollection<CqvVertex*> chain;
        for (int i : corners)
            chain.Add(vertices[static_cast<std::size_t>(i)]);
        return api.AddFace(chain);
    }
    CqvCollection<CqvFace*> FacesAt(std::initializer_list<int> indices) {
        CqvCollection<CqvFace*> out;
        for (int i : indices)
            out.Add(mesh.Faces()[i]);
        return out;
    }
    CqvCollection<CqvFace*> AllFaces() {
        CqvCollection<CqvFace*> out;
        for (int i = 0; i < mesh.Faces().GetCount(); ++i)
            out.Add(mesh.Faces()[i]);
        return out;
    }

    CqvTopoMesh mesh;
    CqvTopoMeshAPI api;
    std::vector<CqvVertex*> vertices;
};

using HeightFn = std::function<double(double, double)>;

// nx x ny cells of side step in the xy plane lifted by height; quads, or
// two triangles per cell. Cells for which skip answers true are left out.
inline void Grid(Mesh& m, int nx, int ny, double step, bool triangles, const HeightFn& height = nullptr,
                 const std::function<bool(int, int)>& skip = nullptr) {
    const int base = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = i * step, y = j * step;
            m.Vertex(x, y, height ? height(x, y) : 0.0);
        }
    const auto at = [&](int i, int j) { return base + j * (nx + 1) + i; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (skip && skip(i, j))
                continue;
            if (triangles) {
                m.Face({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                m.Face({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            } else {
                m.Face({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
}

// Unit cube of six quads, closed.
inline void Cube(Mesh& m) {
    for (int k = 0; k < 8; ++k)
        m.Vertex(k & 1, (k >> 1) & 1, (k >> 2) & 1);
    m.Face({0, 2, 3, 1});
    m.Face({4, 5, 7, 6});
    m.Face({0, 1, 5, 4});
    m.Face({2, 6, 7, 3});
    m.Face({0, 4, 6, 2});
    m.Face({1, 3, 7, 5});
}

// A tube around the z axis: sides around, rows along, triangles; angle
// below 2 pi leaves it open along its length (a developable strip).
inline void Cylinder(Mesh& m, int sides, int rows, double radius, double length,
                     double angle = 2 * std::numbers::pi) {
    const bool full = angle >= 2 * std::numbers::pi;
    const int columns = full ? sides : sides + 1;
    const int base = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const double a = angle * i / sides;
            m.Vertex(radius * std::cos(a), radius * std::sin(a), length * j / rows);
        }
    const auto at = [&](int i, int j) { return base + j * columns + (i % columns); };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < sides; ++i) {
            m.Face({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.Face({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
}

// Upper half of a sphere: a fan at the pole, then quads cut in two, down
// to the equator.
inline void Hemisphere(Mesh& m, int sides, int rings, double radius) {
    const int base = static_cast<int>(m.vertices.size());
    const int pole = m.Vertex(0, 0, radius);
    for (int r = 1; r <= rings; ++r) {
        const double polar = 0.5 * std::numbers::pi * r / rings;
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * std::numbers::pi * i / sides;
            m.Vertex(radius * std::sin(polar) * std::cos(a), radius * std::sin(polar) * std::sin(a),
                     radius * std::cos(polar));
        }
    }
    const auto at = [&](int i, int r) { return base + 1 + (r - 1) * sides + (i % sides); };
    for (int i = 0; i < sides; ++i)
        m.Face({pole, at(i, 1), at(i + 1, 1)});
    for (int r = 1; r < rings; ++r)
        for (int i = 0; i < sides; ++i) {
            m.Face({at(i, r), at(i, r + 1), at(i + 1, r + 1)});
            m.Face({at(i, r), at(i + 1, r + 1), at(i + 1, r)});
        }
}

inline double Bump(double x, double y) {
    return 0.3 * std::sin(1.3 * x) * std::cos(0.9 * y);
}

} // namespace txtest
