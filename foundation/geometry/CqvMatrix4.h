// 4x4 matrix of doubles, row by row.
#pragma once

#include "foundation/geometry/CqvVect3.h"

class CqvMatrix4 {
public:
    // The identity, constant-initialised so it is ready before any other static.
    static const CqvMatrix4 Identity;

    // Element of row r and column c (both 0 to 3). OpenGL's "position i" is
    // the element of row i % 4 and column i / 4.
    double& operator()(int r, int c) { return this->*kElements[4 * r + c]; }
    double operator()(int r, int c) const { return this->*kElements[4 * r + c]; }

    // This becomes left * right. Any of the three may be the same object.
    void SetProduct(const CqvMatrix4& right, const CqvMatrix4& left);
    // The affine image of p (no division by the homogeneous row).
    CqvVect3<double> TransformPoint(const CqvVect3<double>& p) const;
    // Gauss-Jordan with partial pivoting; pivots within 1e-15 of zero are
    // skipped, so a singular matrix gives a finite result and no error.
    CqvMatrix4 Inverse() const;
    CqvMatrix4 Invert() const { return Inverse(); }

    double a00 = 0.0, a01 = 0.0, a02 = 0.0, a03 = 0.0;
    double a10 = 0.0, a11 = 0.0, a12 = 0.0, a13 = 0.0;
    double a20 = 0.0, a21 = 0.0, a22 = 0.0, a23 = 0.0;
    double a30 = 0.0, a31 = 0.0, a32 = 0.0, a33 = 0.0;

private:
    static constexpr double CqvMatrix4::*kElements[16] = {
        &CqvMatrix4::a00, &CqvMatrix4::a01, &CqvMatrix4::a02, &CqvMatrix4::a03,
        &CqvMatrix4::a10, &CqvMatrix4::a11, &CqvMatrix4::a12, &CqvMatrix4::a13,
        &CqvMatrix4::a20, &CqvMatrix4::a21, &CqvMatrix4::a22, &CqvMatrix4::a23,
        &CqvMatrix4::a30, &CqvMatrix4::a31, &CqvMatrix4::a32, &CqvMatrix4::a33};
};

inline constexpr CqvMatrix4 CqvMatrix4::Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

double Determinant4x4(const CqvMatrix4& m);
// Adjugate times 1/det, with no determinant check: a singular matrix gives
// infinite or NaN entries.
CqvMatrix4 Invert4x4(const CqvMatrix4& m);
