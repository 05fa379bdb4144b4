// Conflict test of a tetrahedron with a corner at infinity: the open half-space
// normal . x + d > 0.
#pragma once

#include "scene/delaunay/RefCount.h"

class plane : public RefCount {
public:
    plane(const double n[3], double d0);

    // 2 on the plane, 1 in conflict, 0 otherwise.
    int Side(double x, double y, double z) const;

    double d;
    double normal[3];
};
