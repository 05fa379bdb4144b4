// Small meshes for the multi-resolution tests, as the author's input form.
#pragma once

#include "converters/w3d/author/MRMAuthorInterface.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace w3dtest {

struct MeshBuilder {
    Imesh mesh;

    std::uint32_t Position(float x, float y, float z) {
        mesh.positions.insert(mesh.positions.end(), {x, y, z});
        return mesh.positionCount++;
    }
    std::uint32_t Normal(float x, float y, float z) {
        const float l = std::sqrt(x * x + y * y + z * z);
        mesh.normals.insert(mesh.normals.end(), {x / l, y / l, z / l});
        return mesh.normalCount++;
    }
    std::uint32_t TexCoord(float u, float v) {
        mesh.texCoords.insert(mesh.texCoords.end(), {u, v});
        return mesh.texCoordCount++;
    }
    // Corners: position, normal, texture index (IFX_IMESH_NO_INDEX for none).
    void Face(const std::uint32_t (&p)[3], const std::uint32_t (&n)[3], const std::uint32_t (&t)[3],
              std::uint32_t material = 0) {
        mesh.faces.insert(mesh.faces.end(), {p[0], p[1], p[2]});
        ImeshFaceAttributes a;
        a.material = material;
        for (int c = 0; c < 3; ++c) {
            a.normals[c] = n[c];
            a.texCoords[c] = t[c];
        }
        mesh.faceAttributes.push_back(a);
        ++mesh.faceCount;
        mesh.contents |= IFX_IMESH_ATTRIBUTES;
        mesh.materialCount = std::max(mesh.materialCount, material + 1);
    }
    // A face whose corners use the normal of its position and no coordinates.
    void Plain(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t material = 0) {
        const std::uint32_t none = IFX_IMESH_NO_INDEX;
        Face({a, b, c}, {a, b, c}, {none, none, none}, material);
    }
};

// A grid of n x n quads in the z = 0 plane, one normal per position.
inline Imesh Grid(std::uint32_t n, float size = 1.0f) {
    MeshBuilder b;
    for (std::uint32_t j = 0; j <= n; ++j)
        for (std::uint32_t i = 0; i <= n; ++i) {
            b.Position(size * static_cast<float>(i) / static_cast<float>(n),
                       size * static_cast<float>(j) / static_cast<float>(n), 0.0f);
            b.Normal(0, 0, 1);
        }
    for (std::uint32_t j = 0; j < n; ++j)
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t a = j * (n + 1) + i;
            b.Plain(a, a + 1, a + n + 2);
            b.Plain(a, a + n + 2, a + n + 1);
        }
    return b.mesh;
}

inline Imesh Tetrahedron() {
    MeshBuilder b;
    b.Position(0, 0, 0);
    b.Position(1, 0, 0);
    b.Position(0, 1, 0);
    b.Position(0, 0, 1);
    for (int i = 0; i < 4; ++i)
        b.Normal(1, 1, 1);
    b.Plain(0, 2, 1);
    b.Plain(0, 1, 3);
    b.Plain(0, 3, 2);
    b.Plain(1, 2, 3);
    return b.mesh;
}

// A closed cube of 8 positions, each side its own normal and, when two
// materials are asked for, the top and bottom in material 1.
inline Imesh Cube(bool twoMaterials = false) {
    MeshBuilder b;
    for (int k = 0; k < 8; ++k)
        b.Position(static_cast<float>(k & 1), static_cast<float>((k >> 1) & 1), static_cast<float>((k >> 2) & 1));
    struct Side {
        std::uint32_t q[4];
        float n[3];
        std::uint32_t material;
    };
    const Side sides[6] = {{{0, 2, 3, 1}, {0, 0, -1}, 1}, {{4, 5, 7, 6}, {0, 0, 1}, 1},
                           {{0, 1, 5, 4}, {0, -1, 0}, 0}, {{2, 6, 7, 3}, {0, 1, 0}, 0},
                           {{0, 4, 6, 2}, {-1, 0, 0}, 0}, {{1, 3, 7, 5}, {1, 0, 0}, 0}};
    const std::uint32_t none = IFX_IMESH_NO_INDEX;
    for (const Side& s : sides) {
        const std::uint32_t n = b.Normal(s.n[0], s.n[1], s.n[2]);
        const std::uint32_t m = twoMaterials ? s.material : 0;
        b.Face({s.q[0], s.q[1], s.q[2]}, {n, n, n}, {none, none, none}, m);
        b.Face({s.q[0], s.q[2], s.q[3]}, {n, n, n}, {none, none, none}, m);
    }
    return b.mesh;
}

// A UV sphere whose seam at u = 0 / 1 gives the seam positions two texture
// coordinates; normals one per position.
inline Imesh UvSphere(std::uint32_t rings, std::uint32_t segments) {
    MeshBuilder b;
    const float pi = 3.14159265f;
    const std::uint32_t top = b.Position(0, 0, 1);
    b.Normal(0, 0, 1);
    for (std::uint32_t r = 1; r < rings; ++r)
        for (std::uint32_t s = 0; s < segments; ++s) {
            const float th = pi * static_cast<float>(r) / static_cast<float>(rings);
            const float ph = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            const float x = std::sin(th) * std::cos(ph), y = std::sin(th) * std::sin(ph), z = std::cos(th);
            b.Position(x, y, z);
            b.Normal(x, y, z);
        }
    const std::uint32_t bottom = b.Position(0, 0, -1);
    b.Normal(0, 0, -1);
    // Coordinates: (segments + 1) per ring row, the last column repeating u = 1.
    const auto tex = [&](std::uint32_t r, std::uint32_t s) { return r * (segments + 1) + s; };
    for (std::uint32_t r = 0; r <= rings; ++r)
        for (std::uint32_t s = 0; s <= segments; ++s)
            b.TexCoord(static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings));
    const auto at = [&](std::uint32_t r, std::uint32_t s) {
        return r == 0 ? top : r == rings ? bottom : 1 + (r - 1) * segments + s % segments;
    };
    for (std::uint32_t r = 0; r < rings; ++r)
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint32_t a = at(r, s), c = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
            if (r != 0)
                b.Face({a, d, c}, {a, d, c}, {tex(r, s), tex(r + 1, s), tex(r, s + 1)});
            if (r != rings - 1)
                b.Face({c, d, e}, {c, d, e}, {tex(r, s + 1), tex(r + 1, s), tex(r + 1, s + 1)});
        }
    return b.mesh;
}

// A fin: four triangles on one edge (0-1), each with a tip of its own, so the
// edge has four faces.
inline Imesh Fin() {
    MeshBuilder b;
    b.Position(0, 0, 0);
    b.Position(0, 0, 2);
    const float tips[4][3] = {{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1.2f, 1.1f}};
    const float normals[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    const std::uint32_t none = IFX_IMESH_NO_INDEX;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t tip = b.Position(tips[k][0], tips[k][1], tips[k][2]);
        const std::uint32_t n = b.Normal(normals[k][0], normals[k][1], normals[k][2]);
        b.Face({0, tip, 1}, {n, n, n}, {none, none, none});
    }
    return b.mesh;
}

// A flat star of n triangles round one vertex (position 0), the rim
// alternating radii 1 and 0.5, and a protected position on top of the centre
// (the last), which the proximity pass joins to it: the centre then goes
// first, into that position, redirecting every triangle at once.
inline Imesh Fan(std::uint32_t n, std::uint32_t* twin) {
    MeshBuilder b;
    b.Position(0, 0, 0);
    b.Normal(0, 0, 1);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n, r = i % 2 ? 0.5 : 1.0;
        b.Position(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0.0f);
    }
    *twin = b.Position(0, 0, 0);
    const std::uint32_t none = IFX_IMESH_NO_INDEX;
    for (std::uint32_t i = 0; i < n; ++i)
        b.Face({0, 1 + i, 1 + (i + 1) % n}, {0, 0, 0}, {none, none, none});
    return b.mesh;
}

} // namespace w3dtest
