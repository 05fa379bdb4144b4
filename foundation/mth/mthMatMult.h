// Matrix products through BLAS: A*B, M*v, v^T*M and alpha*M^T*M. Each operand's
// transpose flag picks the BLAS transpose option, so nothing is reordered.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// C = A*B into C of logical shape nrows(A) x ncols(B); C is written in its own storage order.
int mthMatMultRef(mthMat a, mthMat b, mthMat* c);
mthMat mthMatMult(mthMat a, mthMat b);

int mthMatVectMultRef(mthMat m, mthVect v, mthVect* r);
mthVect mthMatVectMult(mthMat m, mthVect v);
// r = M^T v, the row vector v^T M.
int mthVectMatMultRef(mthVect v, mthMat m, mthVect* r);
mthVect mthVectMatMult(mthVect v, mthMat m);

// R = alpha * M^T M, symmetric ncols(M) x ncols(M).
int mthAlphaMtMRef(mthMat m, double alpha, mthMat* r);
mthMat mthAlphaMtM(mthMat m, double alpha);
