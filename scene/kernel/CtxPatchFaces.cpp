/*
 * Supplies the normal and adjacency tests that the patch classes share, with a zero vector
 * standing for a missing normal.
 */
#include "scene/kernel/CtxPatchFaces.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"

namespace CtxPatchFaces {

bool IsZero(const CqvVect3<double>& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

CqvVect3<double> UnitNormal(const CqvFace* face) {
    if (face == nullptr)
        return CqvVect3<double>(0.0, 0.0, 0.0);
    const CqvVect3<double> n = face->GetNormal();
    const double length = std::sqrt(n.Dot(n));
    // Renormalising a zero (or not finite) normal would give NaN.
    if (!(length > 0.0) || !std::isfinite(length))
        return CqvVect3<double>(0.0, 0.0, 0.0);
    return n * (1.0 / length);
}

// Appends without clearing the list. The null for a border edge is kept so that the entry count
// equals the edge count, which face reassignment relies on; callers must test each entry.
void FacesAcrossEdges(const CqvFace* face, CqvCollection<CqvFace*>& out) {
    if (face == nullptr)
        return;
    CqvCollection<CqvHalfEdge*> loop;
    face->GetHalfEdges(loop);
    for (int i = 0; i < loop.GetCount(); ++i)
        out.Add(loop[i]->twin != nullptr ? loop[i]->twin->face : nullptr);
}

// A face without a normal is smooth with no face, not even itself.
bool AreSmooth(const CqvFace* a, const CqvFace* b, double cosine) {
    const CqvVect3<double> na = UnitNormal(a);
    const CqvVect3<double> nb = UnitNormal(b);
    return !IsZero(na) && !IsZero(nb) && na.Dot(nb) >= cosine;
}

} // namespace CtxPatchFaces
