// A line given by an origin and a direction (unit where the users say so).
#pragma once

#include "foundation/geometry/CqvVect3.h"

class CqvLine3D {
public:
    CqvLine3D() = default;
    CqvLine3D(const CqvVect3<double>& o, const CqvVect3<double>& d) : origin(o), direction(d) {}

    CqvVect3<double> origin;
    CqvVect3<double> direction{1.0, 0.0, 0.0};
};
