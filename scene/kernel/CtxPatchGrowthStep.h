// One step of growing a patch from a seed face: the face being looked at and
// the list the accepted faces go to. Owns neither.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

class CqvFace;

class CtxPatchGrowthStep {
public:
    CtxPatchGrowthStep(CqvCollection<CqvFace*>* target, CqvFace* face) : m_target(target), m_face(face) {}

    // True without a direction; otherwise whether the face's unit normal
    // makes more than cos(angle / 2) with the direction (degrees). A face
    // without a normal lies in no cone.
    bool IsWithinCone(const CqvVect3<double>* direction, double angle) const;
    CqvFace* GetFace() const { return m_face; }
    void SetFace(CqvFace* face) { m_face = face; }
    void AppendFace();

private:
    CqvCollection<CqvFace*>* m_target;
    CqvFace* m_face;
};
