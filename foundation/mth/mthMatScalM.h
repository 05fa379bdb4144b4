// Scaling of matrices, and the determinant and inverse through LAPACK's LU factorisation.
#pragma once

#include "foundation/mth/mthMatrix.h"

// M = x*M in place; x exactly 0 writes exact zeros (also over infinities and NaNs).
int mthMatScalMultRef(mthMat* m, double x);
mthMat mthMatScalMult(mthMat m, double x);
int mthMatScalDivideRef(mthMat* m, double x);
mthMat MthMatScalDivide(mthMat m, double x);

double mthMatDeterminant(mthMat a);
// R = A^-1 for a square A; R keeps what it held when the inversion fails.
int mthMatInverseRef(mthMat a, mthMat* r);
mthMat mthMatInverse(mthMat a);
