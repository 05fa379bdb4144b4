/*
 * Converts rotations between quaternions, matrices, axis-angle pairs and rotation vectors, and
 * composes, scales and streams quaternions. GetAxisAngle is the shared way out of quaternion form:
 * Power and RotationVectorFromQuaternion go through it and so work with the shorter turn, at most
 * pi. Input quaternions are used as they come, so the formulas hold only if callers keep them at
 * unit length.
 */
#include "foundation/geometry/CqvQuaternion.h"

#include <algorithm>
#include <cmath>

CqvMatrix33 CqvQuaternion::GetRotationMatrix() const {
    // Apart from the constant 1, each term multiplies two components, so q and -q give the same
    // matrix.
    return CqvMatrix33(1.0 - 2.0 * y * y - 2.0 * z * z, 2.0 * x * y - 2.0 * z * w, 2.0 * x * z + 2.0 * y * w,
                       2.0 * x * y + 2.0 * z * w, 1.0 - 2.0 * x * x - 2.0 * z * z, 2.0 * y * z - 2.0 * x * w,
                       2.0 * x * z - 2.0 * y * w, 2.0 * y * z + 2.0 * x * w, 1.0 - 2.0 * x * x - 2.0 * y * y);
}

void CqvQuaternion::GetAxisAngle(CqvVect3<double>& axis, double& angle) const {
    CqvQuaternion q = *this;
    if (q.w < 0.0)
        q = CqvQuaternion(-q.x, -q.y, -q.z, -q.w);
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // For a unit quaternion, w below 0.7 means n is above 0.71, so the division is well away from
    // zero. Example: w = 0.5 gives 2 acos(0.5), a turn of 120 degrees.
    if (q.w < 0.7) {
        axis = CqvVect3<double>(q.x / n, q.y / n, q.z / n);
        angle = 2.0 * std::acos(q.w);
        return;
    }
    // Near the identity acos loses precision: take the angle from the sine.
    if (n != 0.0) {
        axis = CqvVect3<double>(q.x / n, q.y / n, q.z / n);
        angle = 2.0 * std::asin(n);
    } else {
        // The axis is arbitrary here but must not be zero: Power passes it on to
        // QuaternionFromAxisAngle, which divides by its length.
        axis = CqvVect3<double>(1.0, 0.0, 0.0);
        angle = 0.0;
    }
}

CqvQuaternion CqvQuaternion::Multiply(const CqvQuaternion& b) const {
    return CqvQuaternion(x * b.w + w * b.x + y * b.z - z * b.y, y * b.w + w * b.y + z * b.x - x * b.z,
                         z * b.w + w * b.z + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z);
}

CqvQuaternion CqvQuaternion::Power(double t) const {
    CqvVect3<double> axis;
    double angle = 0.0;
    GetAxisAngle(axis, angle);
    // Scaling starts from the shorter turn: a quaternion built for 270 degrees about n counts as
    // 90 about -n, so t = 0.5 gives 45 about -n.
    return QuaternionFromAxisAngle(axis, t * angle);
}

std::istream& operator>>(std::istream& in, CqvQuaternion& q) {
    // If a read fails, the components before it are already overwritten; only the stream state
    // tells.
    return in >> q.x >> q.y >> q.z >> q.w;
}

std::ostream& operator<<(std::ostream& out, const CqvQuaternion& q) {
    return out << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w;
}

CqvQuaternion QuaternionFromAxisAngle(const CqvVect3<double>& axis, double angle) {
    const double s = std::sin(angle / 2.0) / std::sqrt(axis.Dot(axis));
    return CqvQuaternion(s * axis.x, s * axis.y, s * axis.z, std::cos(angle / 2.0));
}

CqvQuaternion QuaternionFromRotationVector(const CqvVect3<double>& v) {
    const double theta = std::sqrt(v.Dot(v));
    // At theta = 0 the factor multiplies a zero vector, so its value is irrelevant; the branch
    // only avoids 0 / 0.
    const double s = theta != 0.0 ? std::sin(theta / 2.0) / theta : 1.0;
    return CqvQuaternion(s * v.x, s * v.y, s * v.z, std::cos(theta / 2.0));
}

CqvVect3<double> RotationVectorFromQuaternion(const CqvQuaternion& q) {
    CqvVect3<double> axis;
    double angle = 0.0;
    q.GetAxisAngle(axis, angle);
    // The result is at most pi long, so a longer vector does not survive a round trip through a
    // quaternion.
    return axis * angle;
}

CqvQuaternion QuaternionFromMatrix(const CqvMatrix33& r) {
    const double trace = r.a00 + r.a11 + r.a22;
    if (trace > 0.0) {
        // For a rotation matrix the trace is 4w^2 - 1, so s is 2w, and r.a21 - r.a12 = 4xw yields
        // x. The identity has trace 3, s = 2 and w = 1.
        const double s = std::sqrt(trace + 1.0);
        return CqvQuaternion((r.a21 - r.a12) * 0.5 / s, (r.a02 - r.a20) * 0.5 / s, (r.a10 - r.a01) * 0.5 / s,
                             s / 2.0);
    }
    // The largest diagonal entry keeps the square root away from zero.
    if (r.a00 >= r.a11 && r.a00 >= r.a22) {
        // Here s is 2x; the later branches do the same with y and z. A half turn about x, diag(1,
        // -1, -1), gives s = 2 and x = 1. In these branches w may come out negative.
        const double s = std::sqrt(r.a00 - r.a11 - r.a22 + 1.0);
        return CqvQuaternion(s / 2.0, (r.a01 + r.a10) * 0.5 / s, (r.a02 + r.a20) * 0.5 / s,
                             (r.a21 - r.a12) * 0.5 / s);
    }
    if (r.a11 >= r.a22) {
        const double s = std::sqrt(r.a11 - r.a00 - r.a22 + 1.0);
        return CqvQuaternion((r.a10 + r.a01) * 0.5 / s, s / 2.0, (r.a21 + r.a12) * 0.5 / s,
                             (r.a02 - r.a20) * 0.5 / s);
    }
    const double s = std::sqrt(r.a22 - r.a11 - r.a00 + 1.0);
    return CqvQuaternion((r.a02 + r.a20) * 0.5 / s, (r.a21 + r.a12) * 0.5 / s, s / 2.0,
                         (r.a10 - r.a01) * 0.5 / s);
}

CqvQuaternion QuaternionFromTwoVectors(const CqvVect3<double>& a, const CqvVect3<double>& b) {
    const double eps = 1e-10;
    const double c = std::sqrt(a.Dot(a)) * std::sqrt(b.Dot(b));
    if (std::fabs(c) <= eps)
        return CqvQuaternion(0.0, 0.0, 0.0, 1.0);
    double cosine = a.Dot(b) / c;
    const CqvVect3<double> n = a.Cross(b);
    const double h = n.Dot(n);
    if (h > eps) {
        // Rounding can push the quotient just past 1 in magnitude, where acos returns NaN.
        cosine = std::clamp(cosine, -1.0, 1.0);
        const double phi = std::acos(cosine);
        double s = std::sin(phi / 2.0);
        // n has length sqrt(h), so dividing makes the axis unit; when h is already 1 the division
        // is spared.
        if (std::fabs(h - 1.0) > eps)
            s /= std::sqrt(h);
        return CqvQuaternion(s * n.x, s * n.y, s * n.z, std::cos(phi / 2.0));
    }
    if (cosine > 0.0)
        return CqvQuaternion(0.0, 0.0, 0.0, 1.0);
    // Opposite directions: a half turn about an axis perpendicular to a.
    const double v[3] = {a.x, a.y, a.z};
    const double ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    int i = 2;
    if (ax > ay && ax > az)
        i = 0;
    else if (ay > az)
        i = 1;
    const int j = (i + 1) % 3;
    double u[3] = {0.0, 0.0, 0.0};
    // u is perpendicular to a because the two products cancel. Since v[i] is a largest component,
    // len cannot be zero: a = (1, 0, 0) gives u = (0, -1, 0).
    u[j] = -v[i];
    u[i] = v[j];
    const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    return CqvQuaternion(u[0] / len, u[1] / len, u[2] / len, 0.0);
}
