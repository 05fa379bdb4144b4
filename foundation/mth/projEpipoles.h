// The epipoles of a fundamental matrix: F e = 0 and e2^T F = 0.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// Unit epipoles from the singular value decomposition of F, each into a new vector
// when its pointer is given. Answers 0, or -1 when F is not 3x3 or the
// decomposition fails (nothing is then written).
int projEpipoles(mthMat f, mthVect* e, mthVect* e2);

// Unnormalised epipoles, new vectors: e = row0 x row1 of F, e2 = column0 x column1.
// Answers 0, or -1 when F is not 3x3 or memory runs out (nothing is then written).
int projEpipolesFromRows(mthMat f, mthVect* e, mthVect* e2);
