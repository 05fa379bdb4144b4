// Pseudo-inverse through the singular value decomposition.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// *P receives the new N x M pseudo-inverse of the M x N logical A, summed over the
// singular values above S[0] times the double spacing at 1. U (M x K), V (N x K) and
// S (K) go to the caller through non-null pointers, else they are freed. Answers the
// numerical rank, or -1 on failure (nothing is handed out then).
int mthPseudoInverse(mthMat a, mthMat* p, mthMat* u, mthMat* v, mthVect* s);
