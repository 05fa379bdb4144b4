/*
 * Samples a rotation spline at the shot's id and applies the result, as a matrix, to the shot's
 * rotation son.
 */
#include "calibration/engine/CqvFuncObjInterpolateShotRotQuaternionSpline.h"

#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

bool CqvFuncObjInterpolateShotRotQuaternionSpline::Apply(int id, CqvNodeShot* shot) {
    auto* rotation =
        shot ? dynamic_cast<CqvENodeGeneral3Rotation*>(shot->GetSon(CqvENodeCamera::kRotation)) : nullptr;
    // The null test comes first because the predicate is handed this pointer.
    if (!rotation || !m_predicate(rotation))
        return false;
    const CqvQuaternion q = m_spline->Evaluate(static_cast<double>(id));
    rotation->ApplyRotation(CqvEMatrixRot3(q.GetRotationMatrix()));
    return true;
}
