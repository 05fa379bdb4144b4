// A plane given by its normal and signed distance.
#pragma once

#include "foundation/geometry/CqvVect3.h"

class CqvPlane3D {
public:
    CqvPlane3D() = default;
    // The normal is kept as given, not normalised.
    CqvPlane3D(const CqvVect3<double>& n, double d) : normal(n), distance(d) {}

    CqvVect3<double> normal;
    double distance = 0.0;
};
