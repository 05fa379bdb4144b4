#include "foundation/geometry/CqvMatrix33.h"

#include "foundation/geometry/CqvMatrix34.h"

CqvMatrix33 CqvMatrix33::FromMatrix34(const CqvMatrix34& m) {
    return CqvMatrix33(m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22);
}

CqvMatrix33 CqvMatrix33::operator*(const CqvMatrix33& b) const {
    return CqvMatrix33(a00 * b.a00 + a01 * b.a10 + a02 * b.a20, a00 * b.a01 + a01 * b.a11 + a02 * b.a21,
                       a00 * b.a02 + a01 * b.a12 + a02 * b.a22, a10 * b.a00 + a11 * b.a10 + a12 * b.a20,
                       a10 * b.a01 + a11 * b.a11 + a12 * b.a21, a10 * b.a02 + a11 * b.a12 + a12 * b.a22,
                       a20 * b.a00 + a21 * b.a10 + a22 * b.a20, a20 * b.a01 + a21 * b.a11 + a22 * b.a21,
                       a20 * b.a02 + a21 * b.a12 + a22 * b.a22);
}

double Determinant3x3(const CqvMatrix33& m) {
    return m.a00 * m.a11 * m.a22 - m.a00 * m.a12 * m.a21 - m.a01 * m.a10 * m.a22 + m.a01 * m.a12 * m.a20 +
           m.a02 * m.a10 * m.a21 - m.a02 * m.a11 * m.a20;
}

CqvMatrix33 Invert3x3(const CqvMatrix33& m) {
    const double w = 1.0 / Determinant3x3(m);
    return CqvMatrix33((m.a11 * m.a22 - m.a12 * m.a21) * w, (m.a02 * m.a21 - m.a01 * m.a22) * w,
                       (m.a01 * m.a12 - m.a02 * m.a11) * w, (m.a12 * m.a20 - m.a10 * m.a22) * w,
                       (m.a00 * m.a22 - m.a02 * m.a20) * w, (m.a02 * m.a10 - m.a00 * m.a12) * w,
                       (m.a10 * m.a21 - m.a11 * m.a20) * w, (m.a01 * m.a20 - m.a00 * m.a21) * w,
                       (m.a00 * m.a11 - m.a01 * m.a10) * w);
}

CqvMatrix33 Transpose3x3(const CqvMatrix33& m) {
    return CqvMatrix33(m.a00, m.a10, m.a20, m.a01, m.a11, m.a21, m.a02, m.a12, m.a22);
}
