// Adds the rotation of every shot it is applied to as a key of a rotation
// spline at the shot's id. Each key after the first is put on the same
// hemisphere as the one before, so the curve takes the short way.
#pragma once

#include "calibration/engine/CqvQuaternionSpline.h"
#include "calibration/graph/residuals/CqvMapFuncObject.h"

class CqvFuncObjInitShotRotQuaternionSpline : public CqvMapFuncObject {
public:
    explicit CqvFuncObjInitShotRotQuaternionSpline(CqvQuaternionSpline* spline) : m_spline(spline) {}
    // False, adding nothing, when the rotation son is missing, of another
    // type or not initialised.
    bool Apply(int id, CqvNodeShot* shot) override;

private:
    CqvQuaternionSpline* m_spline;
    CqvQuaternion m_previous{0.0, 0.0, 0.0, 1.0};
    bool m_firstKey = true;
};
