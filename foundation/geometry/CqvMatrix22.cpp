#include "foundation/geometry/CqvMatrix22.h"

double Determinant2x2(const CqvMatrix22& m) {
    return m.a00 * m.a11 - m.a01 * m.a10;
}

CqvMatrix22 Invert2x2(const CqvMatrix22& m) {
    const double w = 1.0 / Determinant2x2(m);
    return CqvMatrix22{m.a11 * w, -m.a01 * w, -m.a10 * w, m.a00 * w};
}
