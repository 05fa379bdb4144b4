// Linear solvers: the null vector of a matrix (homogeneous least squares), the same
// with a unit norm on chosen components, and minimum-norm linear least squares.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// x (allocated by the caller, dim = ncols(A)) receives the unit vector minimising |A x|,
// the eigenvector of A^T A (or of A itself when symmetric is set) of the eigenvalue of
// smallest magnitude. Answers |l1/l0|, a measure of how well x is determined, or -1.0.
double mthSolveAxEqualsZero(mthMat a, mthVect* x, int symmetric);

// The non-zero components of x on entry choose the set S; x receives the vector
// minimising |A x| with |x restricted to S| = 1. Answers 0, or -1 on failure.
int mthSolveAxEqualsZeroNormalized(mthMat a, mthVect* x);

// Minimum-norm least-squares solution of A x = b (x allocated by the caller);
// answers the condition number of A, or -1.0 on failure.
double mthSolveAxEqualsB(mthMat a, mthVect* x, mthVect b);
