// Cross products of vectors and the cross-product matrix [v]x.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// u and v of one length d >= 2 and r of d(d-1)/2 elements: for 3-vectors r = u x v;
// for 2-vectors the one component ux*vy - uy*vx; for longer vectors the components
// ui*vj - uj*vi for i < j in increasing (i, j) order.
int mthCrossProdRef(mthVect u, mthVect v, mthVect* r);
mthVect mthCrossProd(mthVect u, mthVect v);

// Writes the off-diagonal entries of [v]x into the 3x3 A; the diagonal stays.
int mthCrossProdMatRef(mthVect v, mthMat* a);
mthMat mthCrossProdMat(mthVect v);
