/*
 * Fills camera parameters of target shots from splines through key shots. Each pass has the same
 * order: one function object collects the keys into a local spline, a second writes interpolated
 * values into the targets, and the composite is evaluated once something was set. Either stage
 * answering false ends the pass before the evaluation.
 */
#include "calibration/engine/ShotSplines.h"

#include "calibration/engine/CqvFuncObjInitShotParamSpline.h"
#include "calibration/engine/CqvFuncObjInitShotRotQuaternionSpline.h"
#include "calibration/engine/CqvFuncObjInterpolateLeafSpline.h"
#include "calibration/engine/CqvFuncObjInterpolateNode_sSpline.h"
#include "calibration/engine/CqvFuncObjInterpolateShotRotQuaternionSpline.h"
#include "calibration/graph/residuals/ShotNodeFunctions.h"

namespace {

template <class T, class Interpolator>
bool SplineParameter(CqvENodeCompositeMap* shots, int sonIndex, const std::set<int>& keys,
                     const std::set<int>& targets, CqvNodePredicate predicate) {
    // The spline lives on this stack frame and both function objects receive its address, so they
    // must not be used beyond this call.
    CqvParamSpline<T> spline;
    CqvFuncObjInitShotParamSpline<T> init(sonIndex, &spline);
    if (!ApplyToShots(shots, init, keys))
        return false;
    Interpolator interpolate(sonIndex, &spline, predicate);
    if (!ApplyToShots(shots, interpolate, targets))
        return false;
    shots->Evaluate();
    return true;
}

} // namespace

bool ApplyToShots(CqvENodeCompositeMap* shots, CqvMapFuncObject& function, const std::set<int>& ids) {
    // A null composite answers false here. The passes rely on this: they call Evaluate on shots
    // after two successful applications, when it cannot be null.
    return shots && ForEachShot(shots, function, ids);
}

bool AddRotationKeys(CqvQuaternionSpline& spline, CqvENodeCompositeMap* shots, const std::set<int>& keys) {
    CqvFuncObjInitShotRotQuaternionSpline init(&spline);
    return ApplyToShots(shots, init, keys);
}

bool SplineShotRotations(CqvENodeCompositeMap* shots, const std::set<int>& keys, const std::set<int>& targets,
                         CqvNodePredicate predicate) {
    CqvQuaternionSpline spline;
    // Without a rotation key there is nothing to interpolate, so the targets are not visited.
    if (!AddRotationKeys(spline, shots, keys))
        return false;
    CqvFuncObjInterpolateShotRotQuaternionSpline interpolate(&spline, predicate);
    if (!ApplyToShots(shots, interpolate, targets))
        return false;
    shots->Evaluate();
    return true;
}

bool SplineShotParameter(CqvENodeCompositeMap* shots, int sonIndex, const std::set<int>& keys,
                         const std::set<int>& targets, CqvNodePredicate predicate) {
    using V3 = CqvVect3<double>;
    using V2 = CqvVect2<double>;
    // The value type has to fit the son. Centre and principal point are vectors and go through the
    // node interpolator; the remaining three are single numbers and go through the leaf one.
    switch (sonIndex) {
    case CqvENodeCamera::kOpticalCenter:
        return SplineParameter<V3, CqvFuncObjInterpolateNode_sSpline<V3>>(shots, sonIndex, keys, targets,
                                                                          predicate);
    case CqvENodeCamera::kPrincipalPoint:
        return SplineParameter<V2, CqvFuncObjInterpolateNode_sSpline<V2>>(shots, sonIndex, keys, targets,
                                                                          predicate);
    case CqvENodeCamera::kAspectRatio:
    case CqvENodeCamera::kFocalLength:
    case CqvENodeCamera::kDistortion:
        return SplineParameter<double, CqvFuncObjInterpolateLeafSpline<double>>(shots, sonIndex, keys,
                                                                                targets, predicate);
    default:
        return false;
    }
}
