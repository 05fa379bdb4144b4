// Linear estimate of the fundamental matrix from all correspondences, made rank 2.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// The unit null vector of the (optionally row-weighted) n x 9 design matrix as F,
// then its smallest singular value set to 0. verbose prints the condition measure
// and the singular values on stdout. Answers a new F, or the nil record on failure.
mthMat projFUsingSVD(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose);

// F = U diag(s0, s1, 0) V^T in place (3x3 F, either storage order); verbose prints
// the singular values. Answers 0, or -1 when the decomposition fails (F unchanged).
int projFRank2(mthMat* f, int verbose);
