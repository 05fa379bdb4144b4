/*
 * Turns a shot's rotation matrix into a quaternion key; the last key's value is kept between
 * calls, so the sign choice depends on the order in which shots are applied.
 */
#include "calibration/engine/CqvFuncObjInitShotRotQuaternionSpline.h"

#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

bool CqvFuncObjInitShotRotQuaternionSpline::Apply(int id, CqvNodeShot* shot) {
    auto* rotation =
        shot ? dynamic_cast<CqvENodeGeneral3Rotation*>(shot->GetSon(CqvENodeCamera::kRotation)) : nullptr;
    if (!rotation || !rotation->IsInitialized())
        return false;
    rotation->Evaluate();
    CqvQuaternion q = QuaternionFromMatrix(*rotation->CqvEDataHolder<CqvEMatrixRot3>::GetData());
    // q and -q are the same rotation: after (0, 0, 0, 1), a q of (0, 0, 0.6, -0.8) gives a dot of
    // -0.8 and is stored as (0, 0, -0.6, 0.8).
    if (!m_firstKey && q.Dot(m_previous) < 0.0)
        q = CqvQuaternion(-q.x, -q.y, -q.z, -q.w);
    const double t = static_cast<double>(id);
    CqvQuaternionSplineKey& key = m_spline->InsertKey(t);
    key = CqvQuaternionSplineKey();
    key.value = q;
    m_spline->UpdateTangentsAround(true, t);
    m_previous = q;
    m_firstKey = false;
    return true;
}
