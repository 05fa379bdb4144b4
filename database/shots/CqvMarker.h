// Where one locator is seen in one image of one shot. Stored by value in the
// marker database, which addresses it by its keys: a marker has no id.
#pragma once

#include "database/elements/CqvElement.h"
#include "foundation/geometry/CqvVect2.h"

class CqvMarker : public CqvVect2<double>, public CqvElement {
public:
    CqvMarker() = default;
    CqvMarker(double x0, double y0) : CqvVect2<double>(x0, y0) {}
    CqvMarker(const CqvMarker&) = default;
    CqvMarker& operator=(const CqvMarker&) = default;
    ~CqvMarker() override = default;

    // A second quality value, saved with the marker.
    double cs = 0.0;
    // Reprojection residual in pixels.
    double residual = 0.0;
};
