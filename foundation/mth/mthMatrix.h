// The matrix record of the numerical library and what works on matrices alone:
// allocation, element access, printing, rows, columns, blocks and transposes.
// C-style free functions over records passed by value; misuse prints one line on
// stderr and returns the failure value (0, a nil record or 0.0).
#pragma once

#include <cstdio>

// A rows x cols array of doubles in row order. With transposed set, the logical
// matrix is the transpose of the stored array, which is then the logical matrix in
// column order: the layout LAPACK and BLAS take.
struct mthMat {
    int rows;
    int cols;
    int transposed;
    double* values;
};

inline constexpr mthMat MTH_MAT_NIL = {0, 0, 0, nullptr};

// Logical dimensions.
inline int nrows(const mthMat& m) { return m.transposed ? m.cols : m.rows; }
inline int ncols(const mthMat& m) { return m.transposed ? m.rows : m.cols; }
inline bool mthMatIsNil(const mthMat& m) { return m.values == nullptr; }

mthMat mthMatAlloc(int rows, int cols, int zero);
mthMat mthMatAllocZero(int rows, int cols);
mthMat mthMatFromCArray(const double* array, int rows, int cols);
mthMat mthMatFromFArray(const double* array, int rows, int cols);
mthMat mthMatFromCArrayRef(double* array, int rows, int cols);
mthMat mthMatFromFArrayRef(double* array, int rows, int cols);
void mthMatFree(mthMat* m);

int mthMatIdentityRef(mthMat* m);
mthMat mthMatIdentity(int rows, int cols);

double* mthMatCoeff(mthMat m, int i, int j);
double* mthMatCoeff77(mthMat m, int i, int j);

int mthMatFormatFprintf(FILE* stream, const char* elementFormat, mthMat m);
int mthMatFprintf(FILE* stream, mthMat m);
int mthMatDisplay(mthMat m);

mthMat mthMatCol(mthMat m, int j);
mthMat mthMatRow(mthMat m, int i);
mthMat mthMatExtract(mthMat m, int i0, int i1, int j0, int j1);
mthMat mthMatExtract77(mthMat m, int i0, int i1, int j0, int j1);

mthMat mthMatTranspose(mthMat m);
void mthMatTransposeRef(mthMat* m);
mthMat mthMatForceTranspose(mthMat m);
int mthMatCify(mthMat* m);
int mthMatFortranify(mthMat* m);
double mthMatTrace(mthMat m);

// Always fails: kept so callers that name it link.
mthMat mthMatAdjoint(mthMat m);
