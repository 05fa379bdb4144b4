/*
 * Checks shapes and storage, then leaves the arithmetic to dgemm, dgemv and dsyrk, which are
 * called in column order throughout. The functions ending in Ref write into storage the caller
 * already has and answer 1 or 0. Their counterparts allocate a result of the right shape, call the
 * Ref function and free that storage again if it refuses. No state is kept between calls, and a
 * result that comes back with values belongs to the caller.
 */
#include "foundation/mth/mthMatMult.h"

#include "foundation/mth/mthReport.h"

#include <cblas.h>
#include <cstring>

// The storage of C must not overlap that of A or B, as dgemm requires. All checks come before the
// first write, so a refused call leaves C as it was.
int mthMatMultRef(mthMat a, mthMat b, mthMat* c) {
    if (ncols(a) != nrows(b)) {
        std::fprintf(stderr, "%s: matrices have incompatible dimensions for multiplication\n", "mthMatMultRef");
        return 0;
    }
    if (!a.values) {
        mthReportMatNil("mthMatMultRef");
        return 0;
    }
    if (!b.values) {
        mthReportMatNil("mthMatMultRef");
        return 0;
    }
    if (!c || nrows(*c) != nrows(a) || ncols(*c) != ncols(b)) {
        std::fprintf(stderr, "mthMatMultRef: result is of dimensions %dx%d instead of %dx%d\n", c ? nrows(*c) : 0,
                     c ? ncols(*c) : 0, nrows(a), ncols(b));
        return 0;
    }
    if (!c->values) {
        mthReportMatNil("mthMatMultRef");
        return 0;
    }
    // With A 2x3 and B 3x4, m is 2, n is 4 and k is 3. A row-order C then has cols 4, and dgemm
    // sees a 4x2 column-order array of leading dimension 4. The final factor 0.0 makes dgemm
    // overwrite C without reading it, so its old contents may be uninitialised.
    const int m = nrows(a), n = ncols(b), k = ncols(a);
    // A row-order operand seen in column order is its transpose.
    if (!c->transposed) {
        // C in row order is C^T in column order: C^T = B^T A^T.
        cblas_dgemm(CblasColMajor, b.transposed ? CblasTrans : CblasNoTrans, a.transposed ? CblasTrans : CblasNoTrans,
                    n, m, k, 1.0, b.values, b.cols, a.values, a.cols, 0.0, c->values, c->cols);
    } else {
        // A result held in column order is written as such, so its logical value is right.
        cblas_dgemm(CblasColMajor, a.transposed ? CblasNoTrans : CblasTrans, b.transposed ? CblasNoTrans : CblasTrans,
                    m, n, k, 1.0, a.values, a.cols, b.values, b.cols, 0.0, c->values, c->cols);
    }
    return 1;
}

// The result is in row order whatever the flags of A and B. The inner dimensions are compared
// after the allocation, in mthMatMultRef; on a mismatch mthMatFree turns c into the nil record
// that is returned.
mthMat mthMatMult(mthMat a, mthMat b) {
    mthMat c = mthMatAllocZero(nrows(a), ncols(b));
    if (!c.values) {
        mthReportMatNil("mthMatMult");
        return MTH_MAT_NIL;
    }
    if (!mthMatMultRef(a, b, &c))
        mthMatFree(&c);
    return c;
}

// r = op(M) v with op the identity (transpose false) or the transpose.
static void gemv(const mthMat& m, const double* v, double* r, bool transpose) {
    // The stored array in column order is M^T for a row-order M.
    const bool storedIsLogical = m.transposed != 0;
    // The two conditions cancel when they differ. A row-order M with transpose false gives false
    // == false, so BLAS transposes the stored M^T back to M; a column-order M with transpose false
    // gives CblasNoTrans.
    const bool trans = storedIsLogical == transpose;
    // BLAS is given the stored shape, not the logical one: a row-order 2x3 M goes in as 3x2 with
    // leading dimension 3. The caller must have checked the lengths of v and r.
    cblas_dgemv(CblasColMajor, trans ? CblasTrans : CblasNoTrans, m.cols, m.rows, 1.0, m.values, m.cols, v, 1, 0.0, r,
                1);
}

int mthMatVectMultRef(mthMat m, mthVect v, mthVect* r) {
    if (ncols(m) != v.dim) {
        std::fprintf(stderr, "mthMatVectMultRef: incompatible dimensions, ncols(M)=%d != dim(v)=%d\n", ncols(m), v.dim);
        return 0;
    }
    if (!r || nrows(m) != r->dim) {
        std::fprintf(stderr, "mthMatVectMultRef: incompatible dimensions, nrows(M)=%d != dim(result)=%d\n", nrows(m),
                     r ? r->dim : 0);
        return 0;
    }
    if (!m.values) {
        mthReportMatNil("mthMatVectMultRef");
        return 0;
    }
    if (!v.values || !r->values) {
        mthReportVectNil("mthMatVectMultRef");
        return 0;
    }
    // r must not share storage with v, since dgemv writes r while it still reads v.
    gemv(m, v.values, r->values, false);
    return 1;
}

mthVect mthMatVectMult(mthMat m, mthVect v) {
    mthVect r = mthVectorAlloc(nrows(m), 0);
    if (!r.values) {
        mthReportVectNil("mthMatVectMult");
        return MTH_VECT_NIL;
    }
    if (!mthMatVectMultRef(m, v, &r))
        mthVectorFree(&r);
    return r;
}

int mthVectMatMultRef(mthVect v, mthMat m, mthVect* r) {
    if (nrows(m) != v.dim) {
        std::fprintf(stderr, "mthVectMatMultRef: incompatible dimensions, nrows(M)=%d != dim(v)=%d\n", nrows(m), v.dim);
        return 0;
    }
    if (!r || ncols(m) != r->dim) {
        std::fprintf(stderr, "mthVectMatMultRef: incompatible dimensions, ncols(M)=%d != dim(result)=%d\n", ncols(m),
                     r ? r->dim : 0);
        return 0;
    }
    if (!m.values) {
        mthReportMatNil("mthVectMatMultRef");
        return 0;
    }
    if (!v.values || !r->values) {
        mthReportVectNil("mthVectMatMultRef");
        return 0;
    }
    // Here v has nrows(M) elements and r has ncols(M), the reverse of mthMatVectMultRef, hence the
    // exchanged checks above.
    gemv(m, v.values, r->values, true);
    return 1;
}

mthVect mthVectMatMult(mthVect v, mthMat m) {
    mthVect r = mthVectorAlloc(ncols(m), 0);
    if (!r.values) {
        mthReportVectNil("mthVectMatMult");
        return MTH_VECT_NIL;
    }
    if (!mthVectMatMultRef(v, m, &r))
        mthVectorFree(&r);
    return r;
}

// R must not overlap M. Its flag is neither read nor changed, because a symmetric matrix has the
// same layout in both orders.
int mthAlphaMtMRef(mthMat m, double alpha, mthMat* r) {
    if (!m.values) {
        mthReportMatNil("mthAlphaMtMRef");
        return 0;
    }
    const int n = ncols(m);
    if (!r || nrows(*r) != n || ncols(*r) != n) {
        std::fprintf(stderr, "mthAlphaMtMRef: result is of dimensions %dx%d instead of %dx%d\n", r ? nrows(*r) : 0,
                     r ? ncols(*r) : 0, n, n);
        return 0;
    }
    if (!r->values) {
        mthReportMatNil("mthAlphaMtMRef");
        return 0;
    }
    double* out = r->values;
    std::memset(out, 0, static_cast<std::size_t>(n) * n * sizeof(double));
    // The product is M^T M for both layouts: a column-order M is stored as itself and needs A^T A,
    // while a row-order M is seen as M^T and needs A A^T. The order is n and the summed dimension
    // is nrows(M).
    cblas_dsyrk(CblasColMajor, CblasUpper, m.transposed ? CblasTrans : CblasNoTrans, n, nrows(m), alpha, m.values,
                m.cols, 0.0, out, n);
    // dsyrk fills just the upper triangle, so the other half is mirrored from it. For n = 3, i = 0
    // and j = 2, the value at index 6 is copied to index 2.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < j; ++i)
            out[static_cast<std::size_t>(i) * n + j] = out[static_cast<std::size_t>(j) * n + i];
    return 1;
}

mthMat mthAlphaMtM(mthMat m, double alpha) {
    mthMat r = mthMatAllocZero(ncols(m), ncols(m));
    if (!r.values) {
        mthReportMatNil("mthAlphaMtM");
        return MTH_MAT_NIL;
    }
    if (!mthAlphaMtMRef(m, alpha, &r))
        mthMatFree(&r);
    return r;
}
