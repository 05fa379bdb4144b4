// One polygon vertex of the tesselator: the position, eight doubles of the
// caller's own (normals, texture coordinates, colours) carried along
// untouched, and the tesselator's working values.
#pragma once

#include <cstdint>

class CqvTesselatorVertex {
public:
    void Clear() { *this = CqvTesselatorVertex(); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double data[8] = {};
    // Position in the polygon's plane.
    double u = 0.0;
    double v = 0.0;
    // Classification: a priority key for a convex vertex, else one of the
    // flags of CqvTesselator.
    std::uint32_t mark = 0;
    // Twice the area of the triangle the vertex would cut off.
    double cross = 0.0;
};
