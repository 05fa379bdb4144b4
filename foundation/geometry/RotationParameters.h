// Three-parameter forms of a rotation matrix: the rotation vector (kind 0)
// and six orders of Euler angles (kinds 1 to 6), with their inverses and
// exact derivatives. In every Euler kind a1 turns about x, a2 about y and
// a3 about z; rotations are right-handed and act on column vectors.
//
//   kind 1: Rz(a3) Ry(a2) Rx(a1)    kind 4: Rx(a1) Rz(a3) Ry(a2)
//   kind 2: Ry(a2) Rz(a3) Rx(a1)    kind 5: Ry(a2) Rx(a1) Rz(a3)
//   kind 3: Rz(a3) Rx(a1) Ry(a2)    kind 6: Rx(a1) Ry(a2) Rz(a3)
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect3.h"

// Rx(a1) Ry(a2) Rz(a3), the matrix of kind 6.
CqvMatrix33 RotationFromXYZAngles(const double* a1, const double* a2, const double* a3);

// Angles with R = (Rx(a1) Ry(a2) Rz(a3))^T. No gimbal-lock handling.
CqvVect3<double> AnglesFromRotationA(const CqvMatrix33& r);
// Angles with R = Rx(-a1) Ry(-a2) Rz(-a3). No gimbal-lock handling.
CqvVect3<double> AnglesFromRotationB(const CqvMatrix33& r);
// Angles with R = (Ry(a2) Rx(a1) Rz(a3))^T. No gimbal-lock handling.
CqvVect3<double> AnglesFromRotationC(const CqvMatrix33& r);

// R from the three parameters of the kind; any other kind leaves r as it was.
void ParametersToRotation(unsigned kind, const CqvVect3<double>& parameters, CqvMatrix33& r);
// The parameters of R for the kind; at gimbal lock one angle is set to 0.
// Any other kind leaves parameters as they were.
void RotationToParameters(unsigned kind, const CqvMatrix33& r, CqvVect3<double>& parameters);
// derivatives[3 e + i] = dR_e / da_i for the 27 doubles of a 9x3 row-major
// matrix, e = 3 row + column. For kind 0 the zero vector gives the limit
// there (the derivative at the identity). Any other kind leaves the array
// as it was.
void RotationDerivatives(unsigned kind, const CqvVect3<double>& parameters, double* derivatives);

// Kind 1 by its own name: the angles of R = Rz(a3) Ry(a2) Rx(a1), with a3 = 0
// near gimbal lock, and the matrix of three such angles.
CqvVect3<double> EulerAnglesFromRotation1(const CqvMatrix33& r);
CqvMatrix33 RotationFromEulerAngles1(const CqvVect3<double>& angles);
