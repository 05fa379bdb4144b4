#include "converters/exporter/cvMatrix44.h"

#include <cmath>

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/RotationParameters.h"

namespace cv44 {

Rows ToRows(const CqvMatrix44& m) {
    return {{{m.a00, m.a01, m.a02, m.a03},
             {m.a10, m.a11, m.a12, m.a13},
             {m.a20, m.a21, m.a22, m.a23},
             {m.a30, m.a31, m.a32, m.a33}}};
}

CqvMatrix44 FromRows(const Rows& r) {
    CqvMatrix44 m;
    m.a00 = r[0][0], m.a01 = r[0][1], m.a02 = r[0][2], m.a03 = r[0][3];
    m.a10 = r[1][0], m.a11 = r[1][1], m.a12 = r[1][2], m.a13 = r[1][3];
    m.a20 = r[2][0], m.a21 = r[2][1], m.a22 = r[2][2], m.a23 = r[2][3];
    m.a30 = r[3][0], m.a31 = r[3][1], m.a32 = r[3][2], m.a33 = r[3][3];
    return m;
}

CqvMatrix44 Identity() {
    return Scaling(1, 1, 1);
}

CqvMatrix44 Translation(double x, double y, double z) {
    CqvMatrix44 m = Identity();
    m.a03 = x;
    m.a13 = y;
    m.a23 = z;
    return m;
}

CqvMatrix44 Scaling(double x, double y, double z) {
    CqvMatrix44 m;
    m.a00 = x;
    m.a11 = y;
    m.a22 = z;
    m.a33 = 1;
    return m;
}

namespace {

// Rotation kind 1 of the foundation is Rz Ry Rx; its transpose is the inverse.
CqvMatrix44 Embed(const CqvMatrix33& r) {
    CqvMatrix44 m = Identity();
    m.a00 = r.a00, m.a01 = r.a01, m.a02 = r.a02;
    m.a10 = r.a10, m.a11 = r.a11, m.a12 = r.a12;
    m.a20 = r.a20, m.a21 = r.a21, m.a22 = r.a22;
    return m;
}

CqvMatrix33 RotationKind1(double x, double y, double z) {
    CqvMatrix33 r;
    ParametersToRotation(1, CqvVect3<double>(x, y, z), r);
    return r;
}

} // namespace

CqvMatrix44 RotationZYX(double x, double y, double z) {
    return Embed(RotationKind1(x, y, z));
}

CqvMatrix44 InverseRotationZYX(double x, double y, double z) {
    return Embed(Transpose3x3(RotationKind1(x, y, z)));
}

CqvMatrix44 Multiply(const CqvMatrix44& a, const CqvMatrix44& b) {
    const Rows ra = ToRows(a), rb = ToRows(b);
    Rows r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += ra[i][k] * rb[k][j];
            r[i][j] = sum;
        }
    return FromRows(r);
}

CqvVect3<double> TransformPoint(const CqvMatrix44& m, const CqvVect3<double>& p) {
    return {m.a00 * p.x + m.a01 * p.y + m.a02 * p.z + m.a03, m.a10 * p.x + m.a11 * p.y + m.a12 * p.z + m.a13,
            m.a20 * p.x + m.a21 * p.y + m.a22 * p.z + m.a23};
}

CqvVect3<double> TransformVector(const CqvMatrix44& m, const CqvVect3<double>& v) {
    return {m.a00 * v.x + m.a01 * v.y + m.a02 * v.z, m.a10 * v.x + m.a11 * v.y + m.a12 * v.z,
            m.a20 * v.x + m.a21 * v.y + m.a22 * v.z};
}

CqvMatrix33 UpperLeft(const CqvMatrix44& m) {
    return CqvMatrix33(m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22);
}

} // namespace cv44
