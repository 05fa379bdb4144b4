// Three-vector arithmetic of the Delaunay tetrahedralization, on triples of doubles.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <array>
#include <cmath>

namespace DelaunayVector {

using Vec3 = std::array<double, 3>;

template <class P> inline Vec3 Position(const P& p) {
    return {p.x, p.y, p.z};
}

inline Vec3 Difference(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec3 Sum(const Vec3& a, const Vec3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vec3 Negation(const Vec3& a) {
    return {-a[0], -a[1], -a[2]};
}
inline double Dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// a . (b x c)
inline double Triple(const Vec3& a, const Vec3& b, const Vec3& c) {
    return Dot(a, Cross(b, c));
}
inline double SquaredDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = Difference(a, b);
    return Dot(d, d);
}

// Scales to unit length; a zero vector and a unit vector stay as they are.
inline void Normalize(Vec3& a) {
    const double length = std::sqrt(Dot(a, a));
    if (length == 0 || length == 1)
        return;
    for (double& c : a)
        c /= length;
}

inline void Normalize(CqvVect3<double>& a) {
    Vec3 v{a.x, a.y, a.z};
    Normalize(v);
    a = CqvVect3<double>(v[0], v[1], v[2]);
}

} // namespace DelaunayVector
