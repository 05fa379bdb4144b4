/*
 * Manages matrix storage and maps logical elements to stored ones. Functions that return a matrix
 * by copying allocate a fresh array, which the caller releases with mthMatFree; the FromCArrayRef
 * and FromFArrayRef forms merely wrap an array the caller holds. A transpose can be made by
 * flipping the flag or by moving the values, and doing both keeps the logical matrix while
 * changing its storage order. Records are passed by value but share their array, so freeing or
 * reordering through one record leaves its other copies with a stale pointer.
 */
#include "foundation/mth/mthMatrix.h"

#include "foundation/mth/mthReport.h"

#include <cstdlib>
#include <cstring>

namespace {

// Also used as a row offset, count(row, width), so index arithmetic is done in size_t and does not
// overflow int.
std::size_t count(int rows, int cols) { return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols); }

// Index of logical element (i, j) in the stored array.
std::size_t at(const mthMat& m, int i, int j) {
    // In both cases m.cols is the stride of the stored array. For a logical 2x3 matrix, element
    // (0, 1) is at index 1 in row order (cols 3) and at index 2 in column order (cols 2).
    return m.transposed ? static_cast<std::size_t>(j) * m.cols + i : static_cast<std::size_t>(i) * m.cols + j;
}

// Requires non-null values. The copy keeps the stored order, so it has to be paired with the flag
// of m or its opposite.
double* copyValues(const mthMat& m) {
    const std::size_t n = count(m.rows, m.cols);
    double* copy = static_cast<double*>(std::malloc(n * sizeof(double)));
    if (copy)
        std::memcpy(copy, m.values, n * sizeof(double));
    return copy;
}

// The block of logical rows i0..i1 and columns j0..j1 in row order; bounds checked by the caller.
mthMat block(const mthMat& m, int i0, int i1, int j0, int j1) {
    // Both bounds are inclusive, hence the + 1: rows 1 to 3 give three rows. The result is in row
    // order even when m is not.
    mthMat r = mthMatAlloc(i1 - i0 + 1, j1 - j0 + 1, 0);
    if (!r.values)
        return r;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            r.values[count(i - i0, r.cols) + (j - j0)] = m.values[at(m, i, j)];
    return r;
}

} // namespace

// rows and cols describe the stored array, and the flag starts at 0. With zero equal to 0 the
// values are uninitialised and must be written before they are read. A dimension of 0 counts as an
// error, so a record with values has at least one element.
mthMat mthMatAlloc(int rows, int cols, int zero) {
    mthMat local = MTH_MAT_NIL;
    if (rows <= 0 || cols <= 0) {
        std::fprintf(stderr, "mthMatAlloc: bad dimensions %dx%d\n", rows, cols);
        return local;
    }
    const std::size_t n = count(rows, cols);
    local.values = static_cast<double*>(zero ? std::calloc(n, sizeof(double)) : std::malloc(n * sizeof(double)));
    if (!local.values) {
        std::fprintf(stderr, "mthMatAlloc: local.values is NULL (maybe memory allocation failed)\n");
        return MTH_MAT_NIL;
    }
    local.rows = rows;
    local.cols = cols;
    return local;
}

mthMat mthMatAllocZero(int rows, int cols) { return mthMatAlloc(rows, cols, 1); }

// op is the public caller's name, so the line on stderr points to the function that was called.
static mthMat fromArray(const double* array, int rows, int cols, int transposed, const char* op) {
    if (!array) {
        mthReportMatNil(op);
        return MTH_MAT_NIL;
    }
    mthMat m = mthMatAlloc(rows, cols, 0);
    if (!m.values) {
        mthReportMatNil(op);
        return MTH_MAT_NIL;
    }
    std::memcpy(m.values, array, count(rows, cols) * sizeof(double));
    m.transposed = transposed;
    return m;
}

mthMat mthMatFromCArray(const double* array, int rows, int cols) {
    return fromArray(array, rows, cols, 0, "mthMatFromCArray");
}

// rows and cols are those of the stored array, so the logical matrix is cols x rows: passing 3 and
// 2 gives a logical 2x3 matrix whose columns lie one after another.
mthMat mthMatFromFArray(const double* array, int rows, int cols) {
    return fromArray(array, rows, cols, 1, "mthMatFromFArray");
}

// No copy is made, so the array must outlive the record. mthMatFree, mthMatCify and
// mthMatFortranify may call free on it; use them on such a record just when the array came from
// malloc and may be given up.
mthMat mthMatFromCArrayRef(double* array, int rows, int cols) { return {rows, cols, 0, array}; }
mthMat mthMatFromFArrayRef(double* array, int rows, int cols) { return {rows, cols, 1, array}; }

void mthMatFree(mthMat* m) {
    if (!m)
        return;
    // Resetting the record makes a second call on it harmless, since free accepts null.
    std::free(m->values);
    *m = MTH_MAT_NIL;
}

int mthMatIdentityRef(mthMat* m) {
    if (!m || !m->values) {
        mthReportMatNil("mthMatIdentityRef");
        return 0;
    }
    std::memset(m->values, 0, count(m->rows, m->cols) * sizeof(double));
    // A rectangular matrix gets ones along its leading diagonal as far as the shorter side
    // reaches. The stored dimensions can be used directly because their minimum does not depend on
    // the flag.
    const int k = m->rows < m->cols ? m->rows : m->cols;
    for (int i = 0; i < k; ++i)
        m->values[at(*m, i, i)] = 1.0;
    return 1;
}

mthMat mthMatIdentity(int rows, int cols) {
    mthMat m = mthMatAlloc(rows, cols, 0);
    // A failed allocation needs no check of its own: mthMatIdentityRef refuses null values, and
    // freeing a nil record does nothing.
    if (!mthMatIdentityRef(&m))
        mthMatFree(&m);
    return m;
}

// The pointer leads into the matrix itself, so writing through it changes m although m is passed
// by value. It survives mthMatTransposeRef, which moves nothing, but not a free or a change of
// storage order.
double* mthMatCoeff(mthMat m, int i, int j) {
    if (!m.values) {
        mthReportMatNil("mthMatCoeff");
        return nullptr;
    }
    if (i < 0 || i >= nrows(m) || j < 0 || j >= ncols(m)) {
        std::fprintf(stderr, "mthMatCoeff: element (%d,%d) out of bounds (dimensions = %dx%d)\n", i, j, nrows(m),
                     ncols(m));
        return nullptr;
    }
    return m.values + at(m, i, j);
}

// Indices count from 1 as in Fortran: (1, 1) here is (0, 0) in mthMatCoeff.
double* mthMatCoeff77(mthMat m, int i, int j) {
    if (!m.values) {
        mthReportMatNil("mthMatCoeff77");
        return nullptr;
    }
    if (i < 1 || i > nrows(m) || j < 1 || j > ncols(m)) {
        std::fprintf(stderr, "mthMatCoeff77: element (%d,%d) out of bounds (dimensions = %dx%d)\n", i, j, nrows(m),
                     ncols(m));
        return nullptr;
    }
    return m.values + at(m, i - 1, j - 1);
}

// elementFormat is applied to one double at a time and must consume exactly that; any separator
// has to be part of it. A nil record is reported as having bad dimensions, since that test comes
// first.
int mthMatFormatFprintf(FILE* stream, const char* elementFormat, mthMat m) {
    if (nrows(m) <= 0 || ncols(m) <= 0) {
        std::fprintf(stderr, "mthMatDisplay: bad dimensions (%dx%d)\n", nrows(m), ncols(m));
        return 0;
    }
    if (!m.values) {
        mthReportMatNil("mthMatFormatFprintf");
        return 0;
    }
    std::fprintf(stream, "Dimensions: %dx%d (transposed=%d)\n", nrows(m), ncols(m), m.transposed);
    for (int i = 0; i < nrows(m); ++i) {
        for (int j = 0; j < ncols(m); ++j)
            std::fprintf(stream, elementFormat, m.values[at(m, i, j)]);
        std::fprintf(stream, "\n");
    }
    return 1;
}

int mthMatFprintf(FILE* stream, mthMat m) { return mthMatFormatFprintf(stream, "%g ", m); }
int mthMatDisplay(mthMat m) { return mthMatFprintf(stdout, m); }

mthMat mthMatCol(mthMat m, int j) {
    if (!m.values) {
        mthReportMatNil("mthMatCol");
        return MTH_MAT_NIL;
    }
    if (j < 0 || j >= ncols(m)) {
        std::fprintf(stderr, "mthMatCol: column %d out of bounds (dimensions = %dx%d)\n", j, nrows(m), ncols(m));
        return MTH_MAT_NIL;
    }
    // The result is an nrows(M) x 1 matrix with its own storage, so changing it does not affect m.
    return block(m, 0, nrows(m) - 1, j, j);
}

mthMat mthMatRow(mthMat m, int i) {
    if (!m.values) {
        mthReportMatNil("mthMatRow");
        return MTH_MAT_NIL;
    }
    if (i < 0 || i >= nrows(m)) {
        std::fprintf(stderr, "mthMatRow: row %d out of bounds (dimensions = %dx%d)\n", i, nrows(m), ncols(m));
        return MTH_MAT_NIL;
    }
    return block(m, i, i, 0, ncols(m) - 1);
}

// Indices count from 0 and both ends are included, so i0 == i1 selects a single row. An empty
// range is refused.
mthMat mthMatExtract(mthMat m, int i0, int i1, int j0, int j1) {
    if (!m.values) {
        mthReportMatNil("mthMatExtract");
        return MTH_MAT_NIL;
    }
    if (i0 < 0 || i1 < i0 || i1 >= nrows(m) || j0 < 0 || j1 < j0 || j1 >= ncols(m)) {
        std::fprintf(stderr, "mthMatExtract: submatrix (%d-%d,%d-%d) out of bounds (dimensions = %dx%d)\n", i0, i1,
                     j0, j1, nrows(m), ncols(m));
        return MTH_MAT_NIL;
    }
    return block(m, i0, i1, j0, j1);
}

mthMat mthMatExtract77(mthMat m, int i0, int i1, int j0, int j1) {
    if (!m.values) {
        mthReportMatNil("mthMatExtract77");
        return MTH_MAT_NIL;
    }
    if (i0 < 1 || i1 < i0 || i1 > nrows(m) || j0 < 1 || j1 < j0 || j1 > ncols(m)) {
        std::fprintf(stderr, "mthMatExtract77: submatrix (%d-%d,%d-%d) out of bounds (dimensions = %dx%d)\n", i0,
                     i1, j0, j1, nrows(m), ncols(m));
        return MTH_MAT_NIL;
    }
    // Just the origin shifts: rows 1 to 2 here are rows 0 to 1 for block, with both ends still
    // included.
    return block(m, i0 - 1, i1 - 1, j0 - 1, j1 - 1);
}

// Flips the flag on a copy in unchanged order, so a row-order matrix comes back in column order.
// mthMatForceTranspose keeps the flag and moves the values instead.
mthMat mthMatTranspose(mthMat m) {
    double* copy = m.values ? copyValues(m) : nullptr;
    if (!copy) {
        mthReportMatNil("mthMatTranspose");
        return MTH_MAT_NIL;
    }
    return {m.rows, m.cols, m.transposed ? 0 : 1, copy};
}

// Takes constant time, as the values stay where they are and nrows and ncols exchange through the
// flag.
void mthMatTransposeRef(mthMat* m) {
    if (m)
        m->transposed = m->transposed ? 0 : 1;
}

// The stored array transposed physically: rows and cols exchange, the flag stays.
static double* transposedValues(const mthMat& m) {
    double* t = static_cast<double*>(std::malloc(count(m.rows, m.cols) * sizeof(double)));
    if (!t)
        return nullptr;
    // A stored 2x3 array 1 2 3 4 5 6 becomes the 3x2 array 1 4 2 5 3 6. The new row length is
    // m.rows, which is why it is the stride on the left.
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c)
            t[count(c, m.rows) + r] = m.values[count(r, m.cols) + c];
    return t;
}

mthMat mthMatForceTranspose(mthMat m) {
    double* t = m.values ? transposedValues(m) : nullptr;
    if (!t) {
        mthReportMatNil("mthMatForceTranspose");
        return MTH_MAT_NIL;
    }
    // With the flag kept, exchanging rows and cols gives the logical transpose: a row-order 2x3
    // matrix becomes a row-order 3x2 one.
    return {m.cols, m.rows, m.transposed, t};
}

// Rearranges the stored array so that the same logical matrix is held with the
// flag set to 'transposed'; the values are replaced only once the copy exists.
static int reorder(mthMat* m, int transposed, const char* op) {
    if (!m || !m->values) {
        mthReportMatNil(op);
        return 0;
    }
    // The flag is compared by value, so it has to be 0 or 1. When it already matches, nothing
    // moves and existing element pointers stay valid.
    if (m->transposed == transposed)
        return 1;
    double* t = transposedValues(*m);
    if (!t) {
        mthReportMatNil(op);
        return 0;
    }
    // The stored transpose and the changed flag cancel: a row-order 2x3 matrix becomes a stored
    // 3x2 array with the flag set, still 2x3 logically. The new record is built from the old rows
    // and cols before it is assigned.
    std::free(m->values);
    *m = {m->cols, m->rows, transposed, t};
    return 1;
}

int mthMatCify(mthMat* m) { return reorder(m, 0, "mthMatCify"); }
int mthMatFortranify(mthMat* m) { return reorder(m, 1, "mthMatFortranify"); }

// A rectangular matrix is accepted and summed along its leading diagonal. A nil matrix also gives
// 0.0, told apart by the line on stderr.
double mthMatTrace(mthMat m) {
    if (!m.values) {
        mthReportMatNil("mthMatTrace");
        return 0.0;
    }
    const int k = nrows(m) < ncols(m) ? nrows(m) : ncols(m);
    double sum = 0.0;
    for (int i = 0; i < k; ++i)
        sum += m.values[at(m, i, i)];
    return sum;
}

mthMat mthMatAdjoint(mthMat) {
    std::fprintf(stderr, "mthMatAdjoint: not yet implemented, are you volunteer ?\n");
    return MTH_MAT_NIL;
}
