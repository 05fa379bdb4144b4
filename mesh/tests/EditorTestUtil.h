// Small helpers shared by the editor tests.
#pragma once

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

inline CqvVect3<double> At(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

inline double Norm(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

// The listed vertex at p (within tol), or null.
inline CqvVertex* VertexAt(CqvTopoMesh& mesh, double x, double y, double z, double tol = 1e-9) {
    CqvEntityList<CqvVertex>& vs = mesh.Vertices();
    for (int i = 0; i < vs.GetCount(); ++i)
        if (std::fabs(vs[i]->x - x) < tol && std::fabs(vs[i]->y - y) < tol && std::fabs(vs[i]->z - z) < tol)
            return vs[i];
    return nullptr;
}

inline CqvCollection<CqvFace*> FacesAt(CqvTopoMesh& mesh, std::initializer_list<int> indices) {
    CqvCollection<CqvFace*> out;
    for (int i : indices)
        out.Add(mesh.Faces()[i]);
    return out;
}

inline CqvVect3<double> MeshCentre(CqvTopoMesh& mesh) {
    CqvVect3<double> c(0.0);
    CqvEntityList<CqvVertex>& vs = mesh.Vertices();
    for (int i = 0; i < vs.GetCount(); ++i)
        c = c + At(vs[i]);
    return c.Divide(vs.GetCount());
}

// Every face of a convex closed mesh points away from its centre.
inline bool NormalsPointOutward(CqvTopoMesh& mesh) {
    const CqvVect3<double> c = MeshCentre(mesh);
    CqvEntityList<CqvFace>& fs = mesh.Faces();
    for (int i = 0; i < fs.GetCount(); ++i)
        if (fs[i]->GetNormal().Dot(fs[i]->GetCentroid() - c) <= 0.0)
            return false;
    return true;
}

// The faces as sets of corner positions, for comparing geometry whatever
// the order and the loop start.
using FaceShape = std::vector<std::array<long long, 3>>;
inline std::multiset<FaceShape> FaceShapes(CqvTopoMesh& mesh) {
    std::multiset<FaceShape> out;
    CqvEntityList<CqvFace>& fs = mesh.Faces();
    for (int i = 0; i < fs.GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        fs[i]->GetVertices(corners);
        FaceShape shape;
        for (int k = 0; k < corners.GetCount(); ++k) {
            const CqvVertex* v = corners[k];
            shape.push_back({std::llround(v->x * 1e6), std::llround(v->y * 1e6), std::llround(v->z * 1e6)});
        }
        std::sort(shape.begin(), shape.end());
        out.insert(shape);
    }
    return out;
}
