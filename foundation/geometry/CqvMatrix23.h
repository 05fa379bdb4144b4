// 2x3 affine map of the image plane, row by row:
// (u, v) = (a00 x + a01 y + a02, a10 x + a11 y + a12).
#pragma once

#include "foundation/geometry/CqvPoint2d.h"

class CqvMatrix23 {
public:
    void SetIdentity() {
        a00 = 1.0, a01 = 0.0, a02 = 0.0;
        a10 = 0.0, a11 = 1.0, a12 = 0.0;
    }
    // Column i (0 to 2) as (a0i, a1i); column 2 is the translation. Any
    // other index gives column 2.
    CqvPoint2d GetColumn(int i) const {
        if (i == 0)
            return CqvPoint2d(a00, a10);
        if (i == 1)
            return CqvPoint2d(a01, a11);
        return CqvPoint2d(a02, a12);
    }
    CqvMatrix23 operator*(double s) const {
        return CqvMatrix23{a00 * s, a01 * s, a02 * s, a10 * s, a11 * s, a12 * s};
    }

    double a00 = 0.0, a01 = 0.0, a02 = 0.0;
    double a10 = 0.0, a11 = 0.0, a12 = 0.0;
};
