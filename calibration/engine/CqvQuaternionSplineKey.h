// One key of a rotation spline: a unit quaternion and two rotation-vector
// tangents (axis times angle per unit of time), with the shape parameters
// and fixed flags of a parameter key.
#pragma once

#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>

struct CqvQuaternionSplineKey {
    using Value = CqvQuaternion;
    using Tangent = CqvVect3<double>;

    double tension = 0.0;
    double continuity = 0.0;
    double bias = 0.0;
    CqvQuaternion value{0.0, 0.0, 0.0, 1.0};
    std::int32_t inFixed = 0;
    std::int32_t outFixed = 0;
    CqvVect3<double> inTangent{0.0, 0.0, 0.0};
    CqvVect3<double> outTangent{0.0, 0.0, 0.0};
};
