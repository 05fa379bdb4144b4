// A point or vector of a drawing, in world or object coordinates.
#pragma once

#include <cmath>

struct CpfDxfPoint {
    double x = 0;
    double y = 0;
    double z = 0;

    friend CpfDxfPoint operator+(CpfDxfPoint a, CpfDxfPoint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend CpfDxfPoint operator-(CpfDxfPoint a, CpfDxfPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend CpfDxfPoint operator*(CpfDxfPoint a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(CpfDxfPoint a, CpfDxfPoint b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    static double Dot(CpfDxfPoint a, CpfDxfPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static CpfDxfPoint Cross(CpfDxfPoint a, CpfDxfPoint b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    double Length() const { return std::sqrt(Dot(*this, *this)); }
    // The same point within the kit's default tolerance (1e-10).
    bool IsEqualTo(CpfDxfPoint other) const { return (*this - other).Length() <= 1e-10; }
    // The X axis of the object coordinate system of this normal (the
    // arbitrary-axis rule of the DXF format); the normal need not be unit length.
    static CpfDxfPoint ArbitraryXAxis(CpfDxfPoint normal);
};

inline CpfDxfPoint CpfDxfPoint::ArbitraryXAxis(CpfDxfPoint n) {
    const CpfDxfPoint axis = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? CpfDxfPoint{0, 1, 0}
                                                                                   : CpfDxfPoint{0, 0, 1};
    const CpfDxfPoint x = Cross(axis, n);
    const double length = x.Length();
    return length > 0 ? x * (1 / length) : CpfDxfPoint{1, 0, 0};
}
