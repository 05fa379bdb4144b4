// One key of a parameter spline: shape parameters (tension, continuity,
// bias), the value, and the tangents with which the curve arrives at and
// leaves the key (per unit of time). A fixed tangent is never recomputed.
#pragma once

#include <cstdint>

template <class T> struct CqvParamSplineKey {
    using Value = T;
    using Tangent = T;

    double tension = 0.0;
    double continuity = 0.0;
    double bias = 0.0;
    T value{};
    std::int32_t inFixed = 0;
    std::int32_t outFixed = 0;
    T inTangent{};
    T outTangent{};
};
