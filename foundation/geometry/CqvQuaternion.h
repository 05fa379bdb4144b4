// Rotation quaternion, scalar last: (sin(a/2) n, cos(a/2)) for the rotation
// by a about the unit axis n.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect3.h"

#include <istream>
#include <ostream>

class CqvQuaternion {
public:
    CqvQuaternion() = default;
    CqvQuaternion(double x0, double y0, double z0, double w0) : x(x0), y(y0), z(z0), w(w0) {}

    // The rotation matrix; the quaternion is not normalised first.
    CqvMatrix33 GetRotationMatrix() const;
    // Axis and angle in [0, pi] (the quaternion is negated when w < 0).
    void GetAxisAngle(CqvVect3<double>& axis, double& angle) const;
    // Hamilton product this * b: its matrix is this's matrix times b's.
    CqvQuaternion Multiply(const CqvQuaternion& b) const;
    // Same axis, t times the angle.
    CqvQuaternion Power(double t) const;
    double Dot(const CqvQuaternion& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
    // (-x, -y, -z, w): the inverse rotation of a unit quaternion.
    static CqvQuaternion Conjugate(const CqvQuaternion& q) { return CqvQuaternion(-q.x, -q.y, -q.z, q.w); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

// Reads x, y, z, w.
std::istream& operator>>(std::istream& in, CqvQuaternion& q);
// Writes x y z w separated by single blanks, in the stream's number format.
std::ostream& operator<<(std::ostream& out, const CqvQuaternion& q);

// The axis need not be unit; a zero axis gives NaN components.
CqvQuaternion QuaternionFromAxisAngle(const CqvVect3<double>& axis, double angle);
// v = axis times angle; the zero vector gives the identity.
CqvQuaternion QuaternionFromRotationVector(const CqvVect3<double>& v);
CqvVect3<double> RotationVectorFromQuaternion(const CqvQuaternion& q);
CqvQuaternion QuaternionFromMatrix(const CqvMatrix33& r);
// The rotation that turns the direction of a into that of b.
CqvQuaternion QuaternionFromTwoVectors(const CqvVect3<double>& a, const CqvVect3<double>& b);
