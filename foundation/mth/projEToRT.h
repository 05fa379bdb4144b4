// Decomposition of an essential matrix into its two candidate rotations and the
// direction of translation.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// E = U diag(S) V^T: t = third column of U (sign not fixed), R1 = U W V^T and
// R2 = U W^T V^T, each made proper; the four poses (R1 or R2, +t or -t) are left to
// the caller. R1, R2 (3x3) and t (3) are allocated by the caller. Answers 0, or -1
// when the decomposition failed (the outputs are then untouched).
int EssentialToRotationTranslation(const mthMat* e, mthMat* r1, mthMat* r2, mthVect* t);
