// The matrix that a transform stands for: object points to the parent's
// coordinates, points as columns, translation in the fourth column.
#pragma once

#include <array>

class CqvmlTransform;

using AqvmlMatrix = std::array<std::array<double, 4>, 4>;

// M = Tr(T) Tr(RPC) Tr(B) Rot(R) Rot(RA) Tr(-B) Tr(SPC) Tr(SP) Scale(S) Tr(-SP),
// with B the rotation pivot carried through the scaling part and Rot(a) =
// Rz(z) Ry(y) Rx(x) in degrees. Missing components (or no transform) count as
// their defaults.
AqvmlMatrix qvmlTransformMatrix(const CqvmlTransform* transform);

// The point p (x, y, z) mapped by the matrix.
std::array<double, 3> qvmlTransformPoint(const AqvmlMatrix& m, const std::array<double, 3>& p);
