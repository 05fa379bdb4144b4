// Meshes for the mesh-editing action tests, with every attribute an undo has
// to bring back (texture coordinates, material ids, sharp and selection
// flags), and a text of the whole state for comparing before and after.
#pragma once

#include "SceneMeshFixtures.h"

#include "../../mesh/tests/MeshInvariants.h"
#include "mesh/CqvUV.h"
#include "scene/objects/CsgMesh.h"

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

namespace meshact {

enum class Shape { Cube, Grid, LPrism };

// The L-shaped prism: an L of three unit squares, one unit high; its top and
// bottom are non-convex hexagons.
inline void BuildLPrism(CqvTopoMesh& mesh) {
    scenetest::BuildFaces(mesh,
                          {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0},
                           {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {1, 1, 1}, {1, 2, 1}, {0, 2, 1}},
                          {{6, 7, 8, 9, 10, 11},
                           {5, 4, 3, 2, 1, 0},
                           {0, 1, 7, 6},
                           {1, 2, 8, 7},
                           {2, 3, 9, 8},
                           {3, 4, 10, 9},
                           {4, 5, 11, 10},
                           {5, 0, 6, 11}});
}

// Planar texture coordinates on every corner, a material id on every other
// face, one sharp edge.
inline void Decorate(CqvTopoMesh& mesh) {
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvFace* face = faces[i];
        const CqvVect3<double> n = face->GetNormal();
        CqvCollection<CqvHalfEdge*> loop;
        face->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            const CqvVertex* o = loop[k]->origin;
            auto* uv = new CqvUV;
            if (std::fabs(n.x) > 0.5)
                uv->Set(o->y, o->z, 0);
            else if (std::fabs(n.y) > 0.5)
                uv->Set(o->x, o->z, 0);
            else
                uv->Set(o->x, o->y, 0);
            mesh.AppendUVRecord(uv);
            loop[k]->SetUV(0, uv);
        }
        if (i % 2 == 0)
            face->materialIds.Add(1 + i % 3);
    }
    mesh.Edges()[0]->sharp = true;
}

inline CsgMesh* MakeMesh(Shape shape) {
    auto* mesh = new CsgMesh;
    CqvTopoMesh& topo = mesh->GetTopoMesh();
    switch (shape) {
    case Shape::Cube:
        BuildCube(topo);
        break;
    case Shape::Grid:
        BuildGrid(topo, 4, 4);
        break;
    case Shape::LPrism:
        BuildLPrism(topo);
        break;
    }
    Decorate(topo);
    return mesh;
}

// A path of points, as the split tools hand it over.
inline CqvCollection<CqvVect3<double>> PathOf(std::initializer_list<CqvVect3<double>> points) {
    CqvCollection<CqvVect3<double>> out;
    for (const auto& p : points)
        out.Add(p);
    return out;
}

// Order, positions, flags, material ids, corner texture coordinates and the
// unedited flag.
inline std::string State(CsgMesh& mesh) {
    std::ostringstream s;
    s << MeshSignature(mesh.GetTopoMesh());
    CqvEntityList<CqvFace>& faces = mesh.GetFaces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvHalfEdge*> loop;
        faces[i]->GetHalfEdges(loop);
        s << "uv" << i;
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c;
            if (loop[k]->GetUVCoords(0, c))
                s << " (" << c.x << ' ' << c.y << ' ' << c.z << ')';
            else
                s << " -";
        }
        s << '\n';
    }
    s << "unedited " << mesh.IsUnedited() << '\n';
    return s.str();
}

} // namespace meshact
