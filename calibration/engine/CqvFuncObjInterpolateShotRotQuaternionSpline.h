// Writes the rotation spline's value at the shot's id into the rotation of
// every shot whose rotation son the predicate accepts.
#pragma once

#include "calibration/engine/CqvNodePredicate.h"
#include "calibration/engine/CqvQuaternionSpline.h"
#include "calibration/graph/residuals/CqvMapFuncObject.h"

class CqvFuncObjInterpolateShotRotQuaternionSpline : public CqvMapFuncObject {
public:
    CqvFuncObjInterpolateShotRotQuaternionSpline(const CqvQuaternionSpline* spline,
                                                 CqvNodePredicate predicate)
        : m_spline(spline), m_predicate(predicate) {}
    bool Apply(int id, CqvNodeShot* shot) override;

private:
    const CqvQuaternionSpline* m_spline;
    CqvNodePredicate m_predicate;
};
