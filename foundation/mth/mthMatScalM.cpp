/*
 * Works on the stored array as it lies, since scaling, determinant and inversion come out right in
 * either storage order if the flag is carried along. Scaling has an in-place function, and the
 * copying one duplicates the matrix and then calls it; division passes 1/x to these two.
 * Determinant and inverse each factor a private copy with dgetrf, so the input is left untouched,
 * and free their work arrays before returning.
 */
#include "foundation/mth/mthMatScalM.h"

#include "foundation/mth/mthReport.h"

#include <cstdlib>
#include <cstring>
#include <lapacke.h>

namespace {

// Widened before multiplying, because a product such as 50000 x 50000 exceeds the range of int.
std::size_t count(const mthMat& m) { return static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(m.cols); }

} // namespace

int mthMatScalMultRef(mthMat* m, double x) {
    if (!m || !m->values) {
        mthReportMatNil("mthMatScalMultRef");
        return 0;
    }
    const std::size_t n = count(*m);
    // The comparison also holds for -0.0, and the result is then +0.0 everywhere.
    if (x == 0.0)
        std::memset(m->values, 0, n * sizeof(double));
    else
        for (std::size_t i = 0; i < n; ++i)
            m->values[i] *= x;
    return 1;
}

// On failure the record keeps the dimensions and flag of m with null values, so callers must test
// the values (mthMatIsNil), not the dimensions.
mthMat mthMatScalMult(mthMat m, double x) {
    if (!m.values) {
        mthReportMatNil("mthMatScalMult");
        return {m.rows, m.cols, m.transposed, nullptr};
    }
    mthMat r = mthMatAlloc(m.rows, m.cols, 0);
    if (!r.values) {
        mthReportMatNil("mthMatScalMult");
        return {m.rows, m.cols, m.transposed, nullptr};
    }
    // mthMatAlloc was given the stored dimensions and leaves the flag at 0. Copying the flag makes
    // the plain memcpy below hold the same logical matrix.
    r.transposed = m.transposed;
    std::memcpy(r.values, m.values, count(m) * sizeof(double));
    mthMatScalMultRef(&r, x);
    return r;
}

// Multiplying by the rounded reciprocal can differ from a true division in the last bit: 49
// divided by 49 this way gives slightly less than 1. An infinite x becomes 0 and so takes the
// exact-zero path.
int mthMatScalDivideRef(mthMat* m, double x) { return mthMatScalMultRef(m, 1.0 / x); }
mthMat MthMatScalDivide(mthMat m, double x) { return mthMatScalMult(m, 1.0 / x); }

// The answer 0.0 stands both for a singular matrix and for a failure, which differs just by the
// line on stderr.
double mthMatDeterminant(mthMat a) {
    if (nrows(a) != ncols(a)) {
        mthReportNotSquare("mthMatDeterminant");
        return 0.0;
    }
    if (!a.values) {
        mthReportMatNil("mthMatDeterminant");
        return 0.0;
    }
    // The matrix is square, so one number serves as row count, column count and leading dimension
    // for either flag.
    const lapack_int n = a.rows;
    lapack_int* ipiv = static_cast<lapack_int*>(std::malloc(static_cast<std::size_t>(n) * sizeof(lapack_int)));
    if (!ipiv) {
        std::fprintf(stderr, "mthMatDeterminant: ipiv is NULL (maybe memory allocation failed)\n");
        return 0.0;
    }
    double* copy = static_cast<double*>(std::malloc(count(a) * sizeof(double)));
    if (!copy) {
        std::fprintf(stderr, "mthMatDeterminant: a is NULL (maybe memory allocation failed)\n");
        std::free(ipiv);
        return 0.0;
    }
    std::memcpy(copy, a.values, count(a) * sizeof(double));
    lapack_int info = 0;
    // det(A^T) = det(A): the storage order does not matter. An exactly singular matrix
    // shows as a zero on the factor's diagonal.
    LAPACK_dgetrf(&n, &n, copy, &n, ipiv, &info);
    double det = 1.0;
    // The determinant is the product of U's diagonal, as L has a unit diagonal, with one sign
    // change per row exchange. ipiv counts from 1, so ipiv[i] == i + 1 means no exchange. For the
    // rows (0 1), (1 0), ipiv is {2, 2}: the first step flips the sign, the second does not, and
    // the result is -1.
    for (lapack_int i = 0; i < n; ++i) {
        det *= copy[static_cast<std::size_t>(i) * n + i];
        if (ipiv[i] != i + 1)
            det = -det;
    }
    std::free(copy);
    std::free(ipiv);
    return det;
}

// R may use the same storage as A, because A is copied before the factorisation and R is written
// last.
int mthMatInverseRef(mthMat a, mthMat* r) {
    if (nrows(a) != ncols(a)) {
        mthReportNotSquare("mthMatInverseRef");
        return 0;
    }
    const lapack_int n = a.cols;
    if (!r || nrows(*r) != n || ncols(*r) != n) {
        std::fprintf(stderr, "mthMatInverseRef: result is of dimensions %dx%d instead of %dx%d\n", r ? nrows(*r) : 0,
                     r ? ncols(*r) : 0, n, n);
        return 0;
    }
    if (!r->values || !a.values) {
        mthReportMatNil("mthMatInverseRef");
        return 0;
    }
    lapack_int* ipiv = static_cast<lapack_int*>(std::malloc(static_cast<std::size_t>(n) * sizeof(lapack_int)));
    if (!ipiv) {
        std::fprintf(stderr, "mthMatInverseRef: ipiv is NULL (maybe memory allocation failed)\n");
        return 0;
    }
    // Factored in a private copy, so R keeps what it held when the matrix is singular.
    double* lu = static_cast<double*>(std::malloc(count(a) * sizeof(double)));
    if (!lu) {
        mthReportMatNil("mthMatInverseRef");
        std::free(ipiv);
        return 0;
    }
    std::memcpy(lu, a.values, count(a) * sizeof(double));
    lapack_int info = 0;
    LAPACK_dgetrf(&n, &n, lu, &n, ipiv, &info);
    // From here on all outcomes run down to the shared frees at the end. ok becomes 1 after dgetri
    // succeeds, and work stays null, which free accepts, if that stage is not reached.
    int ok = 0;
    double* work = nullptr;
    if (info < 0) {
        std::fprintf(stderr, "mthMatInverse: %d argument illegal in dgetrf\n", static_cast<int>(-info));
    } else if (info > 0) {
        std::fprintf(stderr, "mthMatInverse: The matrix is singular. Cannot invert matrices which are not of full rank\n");
    } else {
        // dgetri needs at least n elements of workspace; a larger array lets it work in blocks,
        // which is faster for large n.
        const lapack_int lwork = 100 * n;
        work = static_cast<double*>(std::malloc(static_cast<std::size_t>(lwork) * sizeof(double)));
        if (!work) {
            std::fprintf(stderr, "mthMatInverseRef: work is NULL (maybe memory allocation failed)\n");
        } else {
            LAPACK_dgetri(&n, lu, &n, ipiv, work, &lwork, &info);
            if (info < 0)
                std::fprintf(stderr, "mthMatInverse: %d argument illegal in dgetri\n", static_cast<int>(-info));
            else if (info > 0)
                std::fprintf(stderr,
                             "mthMatInverse: The matrix is singular. Cannot invert matrices which are not of full rank\n");
            else
                ok = 1;
        }
    }
    if (ok) {
        // The inverse of the stored array is the stored inverse in the same order.
        std::memcpy(r->values, lu, count(a) * sizeof(double));
        // R takes over the flag of A along with its layout. Its dimensions need no change, since R
        // was checked to be n x n.
        r->transposed = a.transposed;
    }
    std::free(work);
    std::free(lu);
    std::free(ipiv);
    return ok;
}

mthMat mthMatInverse(mthMat a) {
    if (!a.values) {
        mthReportMatNil("mthMatInverse");
        return MTH_MAT_NIL;
    }
    mthMat r = mthMatAllocZero(nrows(a), ncols(a));
    if (!r.values) {
        mthReportMatNil("mthMatInverse");
        return MTH_MAT_NIL;
    }
    // Whatever the reason for the failure, the caller receives a nil record and has nothing to
    // free.
    if (!mthMatInverseRef(a, &r))
        mthMatFree(&r);
    return r;
}
