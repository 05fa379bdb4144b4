// Projection matrices and the fundamental matrix: F of two known cameras, a
// canonical camera pair of F, and the intrinsic part and pose of one camera.
// Projection matrices are 3x4, P = [A | a].
#pragma once

#include "foundation/mth/mthMatrix.h"

// F = [e2]x A2 A1^-1 with e2 = a2 - A2 A1^-1 a1 into the caller's 3x3 F. Answers 0,
// or -1 when the shapes are wrong or A1 is singular (F is then untouched).
int projFFromCamerasRef(mthMat p1, mthMat p2, mthMat* f);
// New F, the nil record on failure.
mthMat projFFromCameras(mthMat p1, mthMat p2);

// P1 = [I | 0] and P2 = [[e2]x F + e2 v^T | e2] with e2 the unit left epipole.
// P1 and P2 are allocated when they have no values, else must be 3x4. Answers 0, or
// -1 on failure.
int projCanonicalCameras(mthMat f, mthMat* p1, mthMat* p2);

// The 4x4 pose [R | -R C; 0 0 0 1] of P (C the centre), new in *pose. Answers 0,
// or -1 when P is not 3x4 or A is singular (*pose is then untouched).
int projCameraPose(mthMat p, mthMat* pose);
// P = K [R | -R C]: new K (3x4, upper-triangular left block with K(2, 2) = 1, fourth
// column 0) and pose. A P with det A < 0 is taken as -P; the caller's P is not
// changed. Answers 0, or -1 on failure (the outputs are then untouched).
int projDecomposeCamera(mthMat p, mthMat* k, mthMat* pose);
