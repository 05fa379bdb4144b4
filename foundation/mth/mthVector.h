// The vector record of the numerical library and the vector operations:
// allocation, access, printing, dot product, norms, sums and scaling.
#pragma once

#include "foundation/mth/mthMatrix.h"

#include <cstdio>

struct mthVect {
    int dim;
    double* values;
};

inline constexpr mthVect MTH_VECT_NIL = {0, nullptr};

inline bool mthVectIsNil(const mthVect& v) { return v.values == nullptr; }

mthVect mthVectorAlloc(int dim, int zero);
mthVect mthVectorAllocZero(int dim);
// dim, then dim doubles.
mthVect mthVectFromList(int dim, ...);
mthVect mthVectFromArray(const double* array, int dim);
mthVect mthVectFromArrayRef(double* array, int dim);
// Matrix whose column k is vectors[k]; nil without a message when the lengths differ.
mthMat mthVectToMatCol(const mthVect* vectors, int count);
void mthVectorFree(mthVect* v);

double* mthVectCoeff(mthVect v, int i);
double* mthVectCoeff77(mthVect v, int i);

int mthVectFprintf(FILE* stream, mthVect v);
int mthVectDisplay(mthVect v);

// Sums write r and answer 1; 0 when the lengths of u, v and r do not agree.
int mthVectAddRef(mthVect u, mthVect v, mthVect* r);
mthVect mthVectAdd(mthVect u, mthVect v);
int mthVectSubRef(mthVect u, mthVect v, mthVect* r);
mthVect mthVectSub(mthVect u, mthVect v);

double mthDotProd(mthVect u, mthVect v);
double MthVectNormF(mthVect v);
double mthVectDist(mthVect u, mthVect v);

int mthVectScalMultRef(mthVect* v, double x);
mthVect mthVectScalMult(mthVect v, double x);
mthVect mthVectScalDivide(mthVect v, double x);

int mthVectNormalizeRef(mthVect* v);
mthVect mthVectNormalize(mthVect v);
