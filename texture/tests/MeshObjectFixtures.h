// Mesh objects of the scene built face by face, for the partition and the
// extraction driver.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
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
// The object moved to offset in the world, neither turned nor scaled.
inline void Place(MeshObject& m, const CqvVect3<double>& offset) {
    double* t = m.object.GetTopoMesh().worldTransform;
    for (int i = 0; i < 16; ++i)
        t[i] = i % 5 == 0 ? 1.0 : 0.0;
    t[12] = offset.x;
    t[13] = offset.y;
    t[14] = offset.z;
}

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

// The open side of a tube around the z axis from z = 0 to length, facing
// out: (rows + 1) rings of sides vertices, triangle pairs between them.
// Answers the first ring's first vertex.
template <class Target> int TubeSides(Target& m, int sides, int rows, double radius, double length) {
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
    return base;
}

// A closed tube around the z axis: sides triangles, each cap a fan around
// its centre, all facing out.
inline void CappedCylinder(MeshObject& m, int sides, int rows, double radius, double length) {
    const int base = TubeSides(m, sides, rows, radius, length);
    const auto at = [&](int i, int j) { return base + j * sides + (i % sides); };
    const int bottom = m.Vertex(0, 0, 0);
    const int top = m.Vertex(0, 0, length);
    for (int i = 0; i < sides; ++i) {
        m.Face({bottom, at(i + 1, 0), at(i, 0)});
        m.Face({top, at(i, rows), at(i + 1, rows)});
    }
}

// A finger: a tube around the z axis, open at z = 0 and closed at z =
// length by a fan around the axis, all facing out; sides triangle pairs
// around, rows along. One patch with one border loop, yet a conformal map
// shrinks its closed end by about e to the length over the radius.
template <class Target> void Finger(Target& m, int sides, int rows, double radius, double length) {
    const int base = TubeSides(m, sides, rows, radius, length);
    const auto at = [&](int i, int j) { return base + j * sides + (i % sides); };
    const int tip = m.Vertex(0, 0, length);
    for (int i = 0; i < sides; ++i)
        m.Face({tip, at(i, rows), at(i + 1, rows)});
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

// A spider-like closed mesh: a flattened ellipsoid body (semi-axes 1, 0.75,
// 0.45 along x, y, z; fans at the poles, triangle pairs between) and eight
// legs, thin tubes of radius 0.05 that leave the body's equator outwards and
// up, bend down at a rounded knee and end in a fan. Each leg is joined to
// the rim of a hole of 3 x 3 body cells, its first rows narrowing from that
// rim to the tube. All faces face out; about 15,000 triangles.
template <class Target> void Spider(Target& m) {
    using V = CqvVect3<double>;
    constexpr double kPi = std::numbers::pi;
    constexpr int kSides = 64, kRings = 32; // of the body
    constexpr double ax = 1.0, ay = 0.75, az = 0.45;
    const auto unit = [](V v) { return v.Divide(std::sqrt(v.Dot(v))); };
    const auto surface = [&](double polar, double azimuth) {
        return V(ax * std::sin(polar) * std::cos(azimuth), ay * std::sin(polar) * std::sin(azimuth),
                 az * std::cos(polar));
    };
    const int base = static_cast<int>(m.vertices.size());
    for (int r = 1; r < kRings; ++r)
        for (int i = 0; i < kSides; ++i) {
            const V p = surface(kPi * r / kRings, 2 * kPi * i / kSides);
            m.Vertex(p.x, p.y, p.z);
        }
    const int north = m.Vertex(0, 0, az);
    const int south = m.Vertex(0, 0, -az);
    const auto at = [&](int i, int r) { return base + (r - 1) * kSides + ((i % kSides) + kSides) % kSides; };
    const auto position = [&](int vertex) {
        const CqvVertex* v = m.vertices[static_cast<std::size_t>(vertex)];
        return V(v->x, v->y, v->z);
    };
    // A leg's hole: the cells of columns first..first+2, rows 15..17.
    constexpr int kFirstRow = 15, kCells = 3;
    const int firstColumns[8] = {6, 12, 18, 24, 38, 44, 50, 56};
    std::set<std::pair<int, int>> holes;
    for (int first : firstColumns)
        for (int i = first; i < first + kCells; ++i)
            for (int r = kFirstRow; r < kFirstRow + kCells; ++r)
                holes.insert({i, r});
    for (int i = 0; i < kSides; ++i) {
        m.Face({north, at(i, 1), at(i + 1, 1)});
        m.Face({south, at(i + 1, kRings - 1), at(i, kRings - 1)});
    }
    for (int r = 1; r < kRings - 1; ++r)
        for (int i = 0; i < kSides; ++i) {
            if (holes.count({i, r}))
                continue;
            m.Face({at(i, r), at(i, r + 1), at(i + 1, r + 1)});
            m.Face({at(i, r), at(i + 1, r + 1), at(i + 1, r)});
        }

    constexpr double kRadius = 0.05, kStep = 0.04, kKnee = 0.15;
    constexpr int kNarrowing = 3, kUpper = 20, kKneeRows = 8, kLower = 30;
    for (int first : firstColumns) {
        // The rim, turning right-handed about the outward normal.
        std::vector<int> rim;
        for (int i = first; i < first + kCells; ++i)
            rim.push_back(at(i, kFirstRow));
        for (int r = kFirstRow; r < kFirstRow + kCells; ++r)
            rim.push_back(at(first + kCells, r));
        for (int i = first + kCells; i > first; --i)
            rim.push_back(at(i, kFirstRow + kCells));
        for (int r = kFirstRow + kCells; r > kFirstRow; --r)
            rim.push_back(at(first, r));
        V centre(0, 0, 0);
        for (int k : rim)
            centre = centre + position(k);
        centre = centre * (1.0 / static_cast<double>(rim.size()));
        const V out = unit(V(centre.x / (ax * ax), centre.y / (ay * ay), 0.0));
        const V east = unit(V(0, 0, 1).Cross(out));
        const V down = east.Cross(out);
        std::vector<std::pair<double, int>> around;
        for (int k : rim) {
            const V d = position(k) - centre;
            around.emplace_back(std::atan2(d.Dot(east), d.Dot(down)), k);
        }
        std::sort(around.begin(), around.end());
        // The centre line in the plane of out and up: a straight thigh, an
        // arc of 100 degrees, a straight shin.
        const double rise = std::atan2(0.6, 0.8), fall = rise - 100.0 * kPi / 180.0;
        const auto heading = [&](double a) { return out * std::cos(a) + V(0, 0, 1) * std::sin(a); };
        const V kneeStart = centre + heading(rise) * (kUpper * kStep);
        // The arc's centre lies below-out of the thigh's end.
        const V pivot = kneeStart + heading(rise - kPi / 2) * kKnee;
        std::vector<std::pair<V, V>> rows; // centre and direction of each ring
        for (int j = 1; j <= kUpper; ++j)
            rows.emplace_back(centre + heading(rise) * (j * kStep), heading(rise));
        for (int j = 1; j <= kKneeRows; ++j) {
            const double a = rise + (fall - rise) * j / kKneeRows;
            rows.emplace_back(pivot + heading(a + kPi / 2) * kKnee, heading(a));
        }
        const V shinStart = rows.back().first;
        for (int j = 1; j <= kLower; ++j)
            rows.emplace_back(shinStart + heading(fall) * (j * kStep), heading(fall));
        const int n = static_cast<int>(around.size());
        std::vector<int> previous;
        for (const auto& a : around)
            previous.push_back(a.second);
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const auto& [c, d] = rows[j];
            const V across = east.Cross(d);
            const double w = std::min(1.0, static_cast<double>(j + 1) / kNarrowing);
            std::vector<int> ring;
            for (int k = 0; k < n; ++k) {
                const double t = around[static_cast<std::size_t>(k)].first;
                const V tube = c + (across * std::cos(t) + east * std::sin(t)) * kRadius;
                const V p = position(around[static_cast<std::size_t>(k)].second) * (1.0 - w) + tube * w;
                ring.push_back(m.Vertex(p.x, p.y, p.z));
            }
            for (int k = 0; k < n; ++k) {
                const int k1 = (k + 1) % n;
                m.Face({previous[static_cast<std::size_t>(k)], previous[static_cast<std::size_t>(k1)],
                        ring[static_cast<std::size_t>(k1)]});
                m.Face({previous[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>(k1)],
                        ring[static_cast<std::size_t>(k)]});
            }
            previous = ring;
        }
        const V tip = rows.back().first + rows.back().second * kRadius;
        const int end = m.Vertex(tip.x, tip.y, tip.z);
        for (int k = 0; k < n; ++k)
            m.Face({previous[static_cast<std::size_t>(k)], previous[static_cast<std::size_t>((k + 1) % n)],
                    end});
    }
}

} // namespace txtest
