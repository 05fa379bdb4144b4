// The seven-point route: when the correspondences leave a pencil a F1 + (1 - a) F2
// of solutions, the members with zero determinant.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// Exactly seven correspondences; new unit-norm solutions into a new array as
// EstimateFundamentalMatrix gives them. Answers 0 to 3 (0 also when memory runs out).
int projFFrom7Pts(const mthVect* m1, const mthVect* m2, mthMat** solutions);

// The members of zero determinant of the pencil (1 - a) F2 + a F1 (row order),
// each scaled to unit norm, into up to three records allocated here. Answers their
// count, 0 when memory runs out (nothing is then left allocated).
int projFFromPencil(const double f1[9], const double f2[9], mthMat solutions[3]);

// c[k] are the coefficients of a^k in det(a F1 + (1 - a) F2); c[0] = det F2.
void projFCubicCoefficients(const double f1[9], const double f2[9], double c[4]);

// Real roots of c3 a^3 + c2 a^2 + c1 a + c0 (c3 != 0) into roots; answers 1 to 3.
int projSolveCubic(double c3, double c2, double c1, double c0, double roots[3]);
// Real roots of a x^2 + b x + c (a != 0) into roots; answers 0 to 2.
int projSolveQuadratic(double a, double b, double c, double roots[2]);
