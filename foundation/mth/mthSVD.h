// Singular value decomposition A = U diag(S) V^T through LAPACK's DGESVD.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

enum { MTH_SVD_NONE = 0, MTH_SVD_SINGULAR = 1, MTH_SVD_ALL = 2 };

// For the M x N logical A with K = min(M, N): S gets the K singular values in
// descending order, U is M x M (all) or M x K (singular), V is N x N or N x K.
// Records without values are allocated; records with values must have the expected
// shape. Answers 0, or -1 on misuse or when LAPACK fails (records allocated here are
// then freed again).
int mthSVD(int jobU, int jobV, mthMat a, mthVect* s, mthMat* u, mthMat* v);
