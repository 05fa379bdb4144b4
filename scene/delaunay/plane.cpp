/*
 * Classifies a point by the sign of the plane equation, with no tolerance around zero.
 */
#include "scene/delaunay/plane.h"

plane::plane(const double n[3], double d0) : d(d0), normal{n[0], n[1], n[2]} {}

int plane::Side(double x, double y, double z) const {
    const double v = normal[0] * x + normal[1] * y + normal[2] * z + d;
    if (v == 0)
        return 2;
    return v > 0 ? 1 : 0;
}
