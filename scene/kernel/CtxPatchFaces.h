// Face helpers of the patch partition tests: unit normals (zero for a
// degenerate face) and the faces across each edge (null across a border).
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

#include <cmath>

class CqvFace;

namespace CtxPatchFaces {

// The unit normal, or zero when the face has none.
CqvVect3<double> UnitNormal(const CqvFace* face);
bool IsZero(const CqvVect3<double>& v);
// One entry per edge, in loop order; null across a border edge.
void FacesAcrossEdges(const CqvFace* face, CqvCollection<CqvFace*>& out);
// cos(angle / 2), angle in degrees.
inline double HalfAngleCosine(double angle) {
    return std::cos(angle * 0.5 * 0.017453292519943295);
}
// Both normals exist and make at least the cosine.
bool AreSmooth(const CqvFace* a, const CqvFace* b, double cosine);

} // namespace CtxPatchFaces
