// The 4 x 4 matrices of the exporters: the foundation's row-major matrix,
// acting on column vectors with the translation in the last column, and the
// few products and factors the scene collection builds them from.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvMatrix4.h"
#include "foundation/geometry/CqvVect3.h"

#include <array>

using CqvMatrix44 = CqvMatrix4;

namespace cv44 {

using Rows = std::array<std::array<double, 4>, 4>;

Rows ToRows(const CqvMatrix44& m);
CqvMatrix44 FromRows(const Rows& r);

CqvMatrix44 Identity();
CqvMatrix44 Translation(double x, double y, double z);
CqvMatrix44 Scaling(double x, double y, double z);
// Rz(z) Ry(y) Rx(x), angles in radians: x is applied first.
CqvMatrix44 RotationZYX(double x, double y, double z);
// The inverse of RotationZYX: Rx(-x) Ry(-y) Rz(-z).
CqvMatrix44 InverseRotationZYX(double x, double y, double z);
// a b: b acts first on a point.
CqvMatrix44 Multiply(const CqvMatrix44& a, const CqvMatrix44& b);
// First three components of m (x, y, z, 1).
CqvVect3<double> TransformPoint(const CqvMatrix44& m, const CqvVect3<double>& p);
// First three components of m (x, y, z, 0).
CqvVect3<double> TransformVector(const CqvMatrix44& m, const CqvVect3<double>& v);
CqvMatrix33 UpperLeft(const CqvMatrix44& m);

} // namespace cv44
