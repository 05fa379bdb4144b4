// Small helpers of the linear estimator tests: rotations, angles between
// rotations, and the scenes' observations as estimator inputs.
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/tests/SyntheticScene.h"
#include "foundation/geometry/CqvMatrix33.h"

#include <algorithm>
#include <cmath>
#include <vector>

inline CqvMatrix33 RotationAbout(const CqvVect3<double>& axis, double angle) {
    const double l = std::sqrt(axis.Dot(axis));
    const double x = axis.x / l, y = axis.y / l, z = axis.z / l;
    const double c = std::cos(angle), s = std::sin(angle), v = 1.0 - c;
    return CqvMatrix33(c + x * x * v, x * y * v - z * s, x * z * v + y * s, y * x * v + z * s, c + y * y * v,
                       y * z * v - x * s, z * x * v - y * s, z * y * v + x * s, c + z * z * v);
}

inline CqvMatrix33 Matrix33Of(const double* r) {
    return CqvMatrix33(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
}

// Upper-left 3x3 block.
inline CqvMatrix33 Matrix33Of(const CqvMthMatrix& m) {
    return CqvMatrix33(m.At(0, 0), m.At(0, 1), m.At(0, 2), m.At(1, 0), m.At(1, 1), m.At(1, 2), m.At(2, 0),
                       m.At(2, 1), m.At(2, 2));
}

// Angle of a^T b, radians.
inline double RotationAngleBetween(const CqvMatrix33& a, const CqvMatrix33& b) {
    const CqvMatrix33 d = Transpose3x3(a) * b;
    // atan2 of sine and cosine keeps small angles exact, where acos would not.
    const double sx = (d.a21 - d.a12) / 2.0, sy = (d.a02 - d.a20) / 2.0, sz = (d.a10 - d.a01) / 2.0;
    return std::atan2(std::sqrt(sx * sx + sy * sy + sz * sz), (d.a00 + d.a11 + d.a22 - 1.0) / 2.0);
}

inline double Distance(const CqvVect3<double>& a, const CqvVect3<double>& b) {
    const CqvVect3<double> d = a - b;
    return std::sqrt(d.Dot(d));
}

// One shot's observations as resection input: undistorted pixels (x, y, 1)
// and the markers at the same positions.
struct ShotCorrespondences {
    std::vector<CqvVect3<double>> image;
    std::vector<CqvVect3<double>> world;
    std::vector<int> ids;
};

inline ShotCorrespondences UndistortedPixelsOf(const SyntheticScene& scene, int shot, bool noisy) {
    ShotCorrespondences c;
    for (const auto& [id, pixel] : scene.Pixels(shot, noisy)) {
        const CqvVect2<double> u = scene.UndistortedPixel(pixel);
        c.image.emplace_back(u.x, u.y, 1.0);
        c.world.push_back(scene.points[static_cast<std::size_t>(id)]);
        c.ids.push_back(id);
    }
    return c;
}
