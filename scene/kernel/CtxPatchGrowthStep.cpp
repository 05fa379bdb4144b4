/*
 * Tests one face against a cone of half the given angle around a direction, which must have unit
 * length for the dot product to be a cosine.
 */
#include "scene/kernel/CtxPatchGrowthStep.h"

#include "scene/kernel/CtxPatchFaces.h"

bool CtxPatchGrowthStep::IsWithinCone(const CqvVect3<double>* direction, double angle) const {
    if (direction == nullptr)
        return true;
    const CqvVect3<double> n = CtxPatchFaces::UnitNormal(m_face);
    if (CtxPatchFaces::IsZero(n))
        return false;
    return n.Dot(*direction) > CtxPatchFaces::HalfAngleCosine(angle);
}

void CtxPatchGrowthStep::AppendFace() {
    if (m_target != nullptr)
        m_target->Add(m_face);
}
