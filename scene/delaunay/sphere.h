// Conflict test of a finite tetrahedron: the inside of its circumsphere
// |x|^2 + g . x + f = 0 (g = -2 centre, f = |centre|^2 - radius^2).
#pragma once

#include "scene/delaunay/RefCount.h"

class sphere : public RefCount {
public:
    sphere(const double g0[3], double f0);

    // 2 on the sphere, 1 strictly inside (in conflict), 0 otherwise.
    int Side(double x, double y, double z) const;

    double f;
    double g[3];
};
