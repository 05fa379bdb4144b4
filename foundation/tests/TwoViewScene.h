// A synthetic two-camera scene for the two-view geometry tests. Image coordinates
// are in units of 1000 pixels, so the values are of order 1 (as the estimation's
// absolute rank tests expect); a noise of 0.5 px is 0.0005.
#pragma once

#include "foundation/mth/mthVector.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace twoview {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>; // row order

inline Mat3 multiply(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return r;
}

inline Mat3 transpose(const Mat3& a) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * j + i] = a[3 * i + j];
    return r;
}

inline Vec3 times(const Mat3& a, const Vec3& v) {
    Vec3 r{};
    for (int i = 0; i < 3; ++i)
        r[i] = a[3 * i] * v[0] + a[3 * i + 1] * v[1] + a[3 * i + 2] * v[2];
    return r;
}

inline Mat3 crossMatrix(const Vec3& v) {
    return {0, -v[2], v[1], v[2], 0, -v[0], -v[1], v[0], 0};
}

// Rotation of angle about a unit axis (Rodrigues).
inline Mat3 rotation(Vec3 axis, double angle) {
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double& a : axis)
        a /= n;
    const Mat3 k = crossMatrix(axis);
    const Mat3 k2 = multiply(k, k);
    Mat3 r{};
    for (int i = 0; i < 9; ++i)
        r[i] = (i % 4 == 0 ? 1.0 : 0.0) + std::sin(angle) * k[i] + (1.0 - std::cos(angle)) * k2[i];
    return r;
}

inline double frobenius(const double* a, int count = 9) {
    double s = 0.0;
    for (int i = 0; i < count; ++i)
        s += a[i] * a[i];
    return std::sqrt(s);
}

// |a/|a| - sign b/|b||: how far two matrices are from being proportional.
inline double proportionalityError(const double* a, const double* b, int count = 9) {
    const double na = frobenius(a, count), nb = frobenius(b, count);
    double dot = 0.0;
    for (int i = 0; i < count; ++i)
        dot += a[i] * b[i];
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    double s = 0.0;
    for (int i = 0; i < count; ++i) {
        const double d = a[i] / na - sign * b[i] / nb;
        s += d * d;
    }
    return std::sqrt(s);
}

inline double det3(const double* m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Camera 1 is K [I | 0], camera 2 is K [R | t]; points lie in front of both.
struct Scene {
    Mat3 K{0.8, 0, 0.32, 0, 0.8, 0.24, 0, 0, 1};
    Mat3 Kinv{1.25, 0, -0.4, 0, 1.25, -0.3, 0, 0, 1};
    Mat3 R = rotation({0.2, 1.0, 0.1}, 0.25);
    Vec3 t{-1.0, 0.1, 0.05};
    std::vector<Vec3> points;         // in the frame of camera 1
    std::vector<Vec3> exact1, exact2; // noise-free images
    std::vector<Vec3> image1, image2; // with noise and outliers
    std::vector<bool> outlier;
    std::vector<mthVect> m1, m2; // records over image1 and image2

    Scene(int count, double noise, double outlierFraction = 0.0, unsigned seed = 20240611) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> lateral(-1.5, 1.5), depth(4.0, 8.0);
        std::normal_distribution<double> gauss(0.0, 1.0);
        std::uniform_real_distribution<double> ux(0.0, 0.64), uy(0.0, 0.48), pick(0.0, 1.0);
        for (int i = 0; i < count; ++i) {
            const Vec3 x{lateral(random), lateral(random), depth(random)};
            points.push_back(x);
            Vec3 p1 = project1(x), p2 = project2(x);
            exact1.push_back(p1);
            exact2.push_back(p2);
            for (int k = 0; k < 2; ++k) {
                p1[k] += noise * gauss(random);
                p2[k] += noise * gauss(random);
            }
            const bool bad = pick(random) < outlierFraction;
            if (bad)
                p2 = {ux(random), uy(random), 1.0};
            outlier.push_back(bad);
            image1.push_back(p1);
            image2.push_back(p2);
        }
        for (int i = 0; i < count; ++i) {
            m1.push_back(mthVectFromArrayRef(image1[i].data(), 3));
            m2.push_back(mthVectFromArrayRef(image2[i].data(), 3));
        }
    }

    Vec3 project1(const Vec3& x) const { return dehom(times(K, x)); }
    Vec3 project2(const Vec3& x) const {
        Vec3 c = times(R, x);
        for (int k = 0; k < 3; ++k)
            c[k] += t[k];
        return dehom(times(K, c));
    }
    static Vec3 dehom(const Vec3& v) { return {v[0] / v[2], v[1] / v[2], 1.0}; }

    // E = [t]x R and F = K^-T E K^-1 (unit norm).
    Mat3 essential() const { return multiply(crossMatrix(t), R); }
    Mat3 fundamental() const {
        Mat3 f = multiply(transpose(Kinv), multiply(essential(), Kinv));
        const double n = frobenius(f.data());
        for (double& v : f)
            v /= n;
        return f;
    }
    // Row-order 3x4 cameras.
    std::array<double, 12> camera1() const {
        std::array<double, 12> p{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                p[4 * i + j] = K[3 * i + j];
        return p;
    }
    std::array<double, 12> camera2() const {
        const Mat3 kr = multiply(K, R);
        const Vec3 kt = times(K, t);
        std::array<double, 12> p{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                p[4 * i + j] = kr[3 * i + j];
            p[4 * i + 3] = kt[i];
        }
        return p;
    }
    int size() const { return static_cast<int>(points.size()); }
};

// Squared symmetric epipolar distance of one correspondence under F (row order).
inline double symmetricSquared(const double* f, const Vec3& a, const Vec3& b) {
    double l[3], l2[3];
    for (int r = 0; r < 3; ++r) {
        l[r] = f[3 * r] * a[0] + f[3 * r + 1] * a[1] + f[3 * r + 2] * a[2];
        l2[r] = f[r] * b[0] + f[3 + r] * b[1] + f[6 + r] * b[2];
    }
    const double s = b[0] * l[0] + b[1] * l[1] + b[2] * l[2];
    // Distances of b to F a and of a to F^T b.
    const double d2 = s / std::sqrt(l[0] * l[0] + l[1] * l[1]);
    const double d1 = s / std::sqrt(l2[0] * l2[0] + l2[1] * l2[1]);
    return d1 * d1 + d2 * d2;
}

} // namespace twoview
