// A point of the Delaunay tetrahedralization: a position, the client's label and
// an optional viewing direction that the point owns.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <cstdint>
#include <memory>

class ColorPoint3d {
public:
    ColorPoint3d(double x0, double y0, double z0);
    ColorPoint3d(double x0, double y0, double z0, std::int8_t label0);
    ColorPoint3d(const ColorPoint3d&) = delete;
    ColorPoint3d& operator=(const ColorPoint3d&) = delete;

    double x;
    double y;
    double z;
    // 0 for the points that the tree makes itself.
    std::int8_t label;
    // Null unless the client gives one.
    std::unique_ptr<CqvVect3<double>> direction;
};
