/*
 * Builds points with no direction; the shorter constructor delegates with label 0.
 */
#include "scene/delaunay/ColorPoint3d.h"

ColorPoint3d::ColorPoint3d(double x0, double y0, double z0) : ColorPoint3d(x0, y0, z0, 0) {}

ColorPoint3d::ColorPoint3d(double x0, double y0, double z0, std::int8_t label0)
    : x(x0), y(y0), z(z0), label(label0) {}
