// The Euler angles of kind 3 by their own name: R = Rz(a3) Rx(a1) Ry(a2),
// with a2 = 0 near gimbal lock.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/RotationParameters.h"

inline CqvVect3<double> EulerAnglesFromRotation3(const CqvMatrix33& r) {
    CqvVect3<double> angles;
    RotationToParameters(3, r, angles);
    return angles;
}
