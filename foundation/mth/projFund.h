// The fundamental matrix F of two views from point correspondences: the linear
// estimate with its seven-point route, the residuals of one correspondence, and
// unit-norm helpers. Points are homogeneous 3-vectors (x, y, w); index i of the two
// lists pairs them, and m2^T F m1 = 0 for a correct match. F is 3x3, its nine-vector
// f is F in row order.
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

// Number of solutions 0 to 3 written as new unit-norm records into a new array
// (*solutions; the caller frees each record with mthMatFree and the array with
// free; null when there is none), or -1 when the array cannot be allocated.
// weights: nine factors applied component by component to each design row, or null.
// The fifth argument is kept for the callers' calling order and has no effect.
// The singular-value tests are absolute (1e-10): give coordinates of order 1.
int EstimateFundamentalMatrix(const mthVect* m1, const mthVect* m2, int n, const double* weights, int unused,
                              mthMat** solutions);

// Squared symmetric epipolar distance s^2 (1/a' + 1/a), s = m2^T F m1, a and a'
// the squared normal lengths of the epipolar lines F m1 and F^T m2.
double EpipolarResidual(mthMat f, mthVect m1, mthVect m2);
// s sqrt(1/a' + 1/a): squared, the sum of the squared distances of each point to its line.
double fundSymmetricResidual(mthMat f, mthVect m1, mthVect m2);
// s / sqrt(a + a'): the first-order (gradient-weighted) distance.
double fundSampsonResidual(mthMat f, mthVect m1, mthVect m2);
// The signed distance of m2 to the epipolar line F m1.
double fundEpipolarDistance(mthMat f, mthVect m1, mthVect m2);

// The same on plain arrays: F in row order, points of three elements.
double fundSymmetricResidualArray(const double f[9], const double m1[3], const double m2[3]);
double fundSampsonResidualArray(const double f[9], const double m1[3], const double m2[3]);

// Divides F by its Euclidean norm in place; left unchanged below 1e-20.
void projFNormalize(mthMat* f);
// 3x3 row-order record over a new unit-norm copy of nine values; nil below 1e-20.
mthMat fundNormalizedFromArray(const double values[9]);

// F as nine values in row order; false (with a message naming op) when F is not a 3x3 matrix.
bool fundMatToArray(const char* op, mthMat f, double values[9]);
// Writes nine row-order values into a 3x3 record in its own storage order.
void fundArrayToMat(const double values[9], mthMat f);
// True when both lists hold n >= 1 homogeneous 3-vectors; else a message naming op.
bool fundCheckPoints(const char* op, const mthVect* m1, const mthVect* m2, int n);
