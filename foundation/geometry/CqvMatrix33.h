// 3x3 matrix of doubles, row by row, acting on column vectors.
#pragma once

#include "foundation/geometry/CqvVect3.h"

class CqvMatrix34;

class CqvMatrix33 {
public:
    CqvMatrix33() = default;
    // The nine entries in storage order (row by row).
    CqvMatrix33(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                double m21, double m22)
        : a00(m00), a01(m01), a02(m02), a10(m10), a11(m11), a12(m12), a20(m20), a21(m21), a22(m22) {}

    // The left 3x3 block of m.
    static CqvMatrix33 FromMatrix34(const CqvMatrix34& m);

    // The product this * b.
    CqvMatrix33 operator*(const CqvMatrix33& b) const;
    // The vector this * v.
    CqvVect3<double> Transform(const CqvVect3<double>& v) const {
        return CqvVect3<double>(a00 * v.x + a01 * v.y + a02 * v.z, a10 * v.x + a11 * v.y + a12 * v.z,
                                a20 * v.x + a21 * v.y + a22 * v.z);
    }

    double a00 = 0.0, a01 = 0.0, a02 = 0.0;
    double a10 = 0.0, a11 = 0.0, a12 = 0.0;
    double a20 = 0.0, a21 = 0.0, a22 = 0.0;
};

double Determinant3x3(const CqvMatrix33& m);
// Adjugate times 1/det, with no determinant check: a singular matrix gives
// infinite or NaN entries.
CqvMatrix33 Invert3x3(const CqvMatrix33& m);
CqvMatrix33 Transpose3x3(const CqvMatrix33& m);
