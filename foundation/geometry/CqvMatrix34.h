// 3x4 matrix of doubles, row by row: columns 0 to 2 hold the linear part,
// column 3 the translation.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect3.h"

#include <array>

class CqvMatrix34 {
public:
    CqvMatrix34() = default;
    // The twelve entries in storage order (row by row).
    CqvMatrix34(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                double m13, double m20, double m21, double m22, double m23)
        : a00(m00), a01(m01), a02(m02), a03(m03), a10(m10), a11(m11), a12(m12), a13(m13), a20(m20), a21(m21),
          a22(m22), a23(m23) {}
    // [m | t].
    CqvMatrix34(const CqvMatrix33& m, const CqvVect3<double>& t)
        : a00(m.a00), a01(m.a01), a02(m.a02), a03(t.x), a10(m.a10), a11(m.a11), a12(m.a12), a13(t.y),
          a20(m.a20), a21(m.a21), a22(m.a22), a23(t.z) {}

    // [I | 0].
    void SetIdentity() { *this = CqvMatrix34(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0); }
    // Column i (0 to 3; 3 is the translation). Any other index gives column 3.
    CqvVect3<double> GetColumn(int i) const {
        if (i == 0)
            return CqvVect3<double>(a00, a10, a20);
        if (i == 1)
            return CqvVect3<double>(a01, a11, a21);
        if (i == 2)
            return CqvVect3<double>(a02, a12, a22);
        return CqvVect3<double>(a03, a13, a23);
    }
    // Row i (0 to 2) as four doubles. Any other index gives row 2.
    std::array<double, 4> GetRow(int i) const {
        if (i == 0)
            return {a00, a01, a02, a03};
        if (i == 1)
            return {a10, a11, a12, a13};
        return {a20, a21, a22, a23};
    }

    double a00 = 0.0, a01 = 0.0, a02 = 0.0, a03 = 0.0;
    double a10 = 0.0, a11 = 0.0, a12 = 0.0, a13 = 0.0;
    double a20 = 0.0, a21 = 0.0, a22 = 0.0, a23 = 0.0;
};

// The inverse of the affine map x -> M x + t: [M^-1 | -M^-1 t]. A singular
// M gives infinite or NaN entries.
CqvMatrix34 Invert3x4(const CqvMatrix34& m);
