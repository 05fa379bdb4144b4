// Two patches weighed for merging: whether they touch, whether their shared
// border is smooth, whether one is enclosed by the other. Owns no face.
#pragma once

#include "foundation/core/CqvCollection.h"

class CqvFace;

class CtxPatchPair {
public:
    CtxPatchPair(const CqvCollection<CqvFace*>& a, const CqvCollection<CqvFace*>& b) : m_a(a), m_b(b) {}

    // Some face of B is a neighbour of some face of A.
    bool Touches() const;
    // No face of B meets a neighbour in A at more than the angle (degrees).
    bool IsSmoothAcross(double angle) const;
    bool CanJoin(double angle) const { return Touches() && IsSmoothAcross(angle); }
    // At most one per cent of the distinct faces around B belong to
    // neither patch; false when B has no face around it.
    bool IsEnclosed() const;

private:
    CqvCollection<CqvFace*> m_a;
    CqvCollection<CqvFace*> m_b;
};
