// Iterative linear triangulation of one correspondence from two cameras.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// X (4-vector, allocated when it has no values) minimises the algebraic error of the
// four projection equations, each divided by the depth of the previous estimate, for
// at most iter iterations. residuals (4 or null) receives image-1 x, y and image-2
// x, y reprojection errors. Answers their sum of squares; +infinity when iter < 1 or
// the input is unusable.
double projReconsIterative(mthMat p1, mthMat p2, mthVect m1, mthVect m2, int iter, mthVect* x,
                           double* residuals);
double projReconsIterativeSimple(mthMat p1, mthMat p2, mthVect m1, mthVect m2, int iter, mthVect* x);
