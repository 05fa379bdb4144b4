// Plain 2-D point or direction in double precision (image points, principal
// points, 2-D directions).
#pragma once

class CqvPoint2d {
public:
    CqvPoint2d() = default;
    CqvPoint2d(double x0, double y0) : x(x0), y(y0) {}

    double Dot(const CqvPoint2d& other) const { return x * other.x + y * other.y; }
    CqvPoint2d operator*(double s) const { return CqvPoint2d(s * x, s * y); }
    void Fill(double s) { x = y = s; }

    double x = 0.0;
    double y = 0.0;
};
