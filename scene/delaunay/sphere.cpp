#include "scene/delaunay/sphere.h"

sphere::sphere(const double g0[3], double f0) : f(f0), g{g0[0], g0[1], g0[2]} {}

int sphere::Side(double x, double y, double z) const {
    // For g = (0, 0, 0) and f = -1, the origin gives -1, hence 1.
    const double v = (g[0] + x) * x + (g[1] + y) * y + (g[2] + z) * z + f;
    if (v == 0)
        return 2;
    return v < 0 ? 1 : 0;
}
