// The coefficients (a, b, c, d) of the plane a x + b y + c z + d = 0, not
// normalised. The same four doubles also serve as a homogeneous point
// (x, y, z, w).
#pragma once

class CqvPlaneEquation {
public:
    CqvPlaneEquation() = default;
    CqvPlaneEquation(double a0, double b0, double c0, double d0) : a(a0), b(b0), c(c0), d(d0) {}

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
};
