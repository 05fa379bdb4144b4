/*
 * Solves three linear problems: the unit vector that makes A x smallest, the same with only part
 * of x normalised, and A x = b in the least-squares sense. The first works on eigenvectors from
 * dsyev, and the second eliminates the free part of x by projection and calls the first on what
 * remains. The third goes through dgelss. Each checks its input before the numerical work, writes
 * x only after that work has succeeded, and reports failure with a negative value.
 */
#include "foundation/mth/mthSolve.h"

#include "foundation/mth/mthMatMult.h"
#include "foundation/mth/mthMatScalM.h"
#include "foundation/mth/mthReport.h"

#include <cblas.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <lapacke.h>
#include <limits>

// x supplies the length and receives a unit eigenvector, whose sign is arbitrary. The answer is a
// ratio of eigenvalues that tells how well separated the solution is: with 1 and 9 it is 9, and a
// value near 1 means another direction fits almost as well.
double mthSolveAxEqualsZero(mthMat a, mthVect* x, int symmetric) {
    if (!x || !x->values) {
        mthReportVectNil("mthSolveAxEqualsZero");
        return -1.0;
    }
    const int n = x->dim;
    if (ncols(a) != n) {
        std::fprintf(stderr, "mthSolveAxEqualsZero: bad sizes \n");
        return -1.0;
    }
    if (!a.values) {
        mthReportMatNil("mthSolveAxEqualsZero");
        return -1.0;
    }
    if (!mthAllFinite(a.values, static_cast<std::size_t>(a.rows) * static_cast<std::size_t>(a.cols))) {
        mthReportNotFinite("mthSolveAxEqualsZero");
        return -1.0;
    }
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    double* eigenvalues = static_cast<double*>(std::malloc(static_cast<std::size_t>(n) * sizeof(double)));
    if (!eigenvalues) {
        std::fprintf(stderr, "mthSolveAxEqualsZero: eigenvalues is NULL (maybe memory allocation failed)\n");
        return -1.0;
    }
    double* vectors = static_cast<double*>(std::malloc(nn * sizeof(double)));
    if (!vectors) {
        std::fprintf(stderr, "mthSolveAxEqualsZero: eigenvectors is NULL (maybe memory allocation failed)\n");
        std::free(eigenvalues);
        return -1.0;
    }
    if (symmetric) {
        if (nrows(a) != n) {
            std::fprintf(stderr, "mthSolveAxEqualsZero: bad sizes for symmetric matrix\n");
            std::free(vectors);
            std::free(eigenvalues);
            return -1.0;
        }
        // Row and column order agree for a symmetric matrix, so the storage flag needs no look.
        // The eigenvalues are then those of A itself, not of A^T A, and may be negative.
        std::memcpy(vectors, a.values, nn * sizeof(double));
    } else {
        // Upper triangle of A^T A in column order; a row-order A seen in column order is A^T.
        std::memset(vectors, 0, nn * sizeof(double));
        // The eigenvector of A^T A with the smallest eigenvalue minimises |A x| over unit vectors.
        // a.cols is the leading dimension in both storage orders, as it is the length of a
        // contiguous run.
        cblas_dsyrk(CblasColMajor, CblasUpper, a.transposed ? CblasTrans : CblasNoTrans, n, nrows(a), 1.0, a.values,
                    a.cols, 0.0, vectors, n);
    }
    // dsyev needs at least 3n - 1 doubles, which 10n exceeds for each positive n.
    const lapack_int ln = n, lwork = 10 * static_cast<lapack_int>(n);
    double* work = static_cast<double*>(std::malloc(static_cast<std::size_t>(lwork) * sizeof(double)));
    if (!work) {
        std::fprintf(stderr, "mthSolveAxEqualsZero: work is NULL (maybe memory allocation failed)\n");
        std::free(vectors);
        std::free(eigenvalues);
        return -1.0;
    }
    lapack_int info = 0;
    const char jobz = 'V', uplo = 'U';
    // Overwrites vectors with the eigenvectors, column i belonging to eigenvalue i.
    LAPACK_dsyev(&jobz, &uplo, &ln, vectors, &ln, eigenvalues, work, &lwork, &info);
    std::free(work);
    if (info != 0) {
        if (info < 0)
            std::fprintf(stderr, "mthSolveAxEqualsZero: argument %d incorrect in dsyev_\n", static_cast<int>(-info));
        else
            std::fprintf(stderr,
                         "mthSolveAxEqualsZero: the algorithm failed to converge; %d off-diagonal elements of an "
                         "intermediate tridiagonal form did not converge to zero.\n",
                         static_cast<int>(info));
        std::free(vectors);
        std::free(eigenvalues);
        return -1.0;
    }
    // Absolute values matter because the symmetric case, or rounding, can give negative
    // eigenvalues. On a tie the later index wins.
    int chosen = 0;
    for (int i = 1; i < n; ++i)
        if (std::fabs(eigenvalues[i]) <= std::fabs(eigenvalues[chosen]))
            chosen = i;
    // With a single unknown there is no other eigenvalue, so this stays infinite and so does the
    // answer.
    double runnerUp = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i)
        if (i != chosen && eigenvalues[i] < runnerUp)
            runnerUp = eigenvalues[i];
    // Eigenvectors are stored as columns in column order, so the chosen one is a contiguous run of
    // n doubles.
    std::memcpy(x->values, vectors + static_cast<std::size_t>(chosen) * n, static_cast<std::size_t>(n) * sizeof(double));
    const double l0 = eigenvalues[chosen];
    std::free(vectors);
    std::free(eigenvalues);
    // An exact zero can't be divided by. Eigenvalues 0 and 5 answer infinity, while 0 and 0 answer
    // 1, since the null vector is then not unique.
    if (l0 != 0.0)
        return std::fabs(runnerUp / l0);
    return runnerUp != 0.0 ? std::numeric_limits<double>::infinity() : 1.0;
}

// x is both input and output. Its nonzero entries on entry mark the part x1 that shall have unit
// length, and its zeros mark the free part x2; their magnitudes don't matter. The method minimises
// |A1 x1 + A2 x2| with A's columns split the same way, and leaves x unchanged on failure.
int mthSolveAxEqualsZeroNormalized(mthMat a, mthVect* x) {
    if (!x || !x->values) {
        mthReportVectNil("mthSolveAxEqualsZeroNormalized");
        return -1;
    }
    if (!a.values) {
        mthReportMatNil("mthSolveAxEqualsZeroNormalized");
        return -1;
    }
    const int n = x->dim;
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (x->values[i] != 0.0)
            ++k;
    if (k == 0) {
        std::fprintf(stderr,
                     "mthSolveAxEqualsZeroNormalized: normalization subvector should have nonzero dimension\n");
        return -1;
    }
    if (ncols(a) != n) {
        // A's columns are read by x's positions below.
        std::fprintf(stderr, "mthSolveAxEqualsZeroNormalized: bad sizes \n");
        return -1;
    }
    // With nothing free there would be no A2 to project out, so the plain solver does the work.
    // The answer is then its measure cut to an int, not the 0 of the general path.
    if (k == n) {
        std::fprintf(stderr, "WARNING: mthSolveAxEqualsZeroNormalized calling mthSolveAxEqualsZero\n");
        const double measure = mthSolveAxEqualsZero(a, x, 0);
        if (measure < 0.0)
            return -1;
        // An exactly determined null vector measures +infinity: the largest int stands for it.
        return measure >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(measure);
    }
    const int m = nrows(a);
    mthMat a1 = mthMatAlloc(m, k, 0);
    mthMat a2 = mthMatAlloc(m, n - k, 0);
    // These start out nil so that the common exit can release the whole set, however far the work
    // got.
    mthMat p = MTH_MAT_NIL, q = MTH_MAT_NIL, qa1 = MTH_MAT_NIL, nmat = MTH_MAT_NIL, inv = MTH_MAT_NIL,
           negGram = MTH_MAT_NIL, a2t = MTH_MAT_NIL, pa1 = MTH_MAT_NIL;
    mthVect x1 = mthVectorAlloc(k, 0), x2 = MTH_VECT_NIL;
    int result = -1;
    if (!a1.values || !a2.values || !x1.values)
        goto done;
    {
        const std::size_t cols = static_cast<std::size_t>(a.cols);
        int c1 = 0, c2 = 0;
        for (int j = 0; j < n; ++j) {
            // Columns keep their relative order within each part: x = {1, 0, 1} puts columns 0 and
            // 2 in A1 and column 1 in A2. The copy back into x relies on this order.
            mthMat& dst = x->values[j] != 0.0 ? a1 : a2;
            const int c = x->values[j] != 0.0 ? c1++ : c2++;
            for (int i = 0; i < m; ++i)
                dst.values[static_cast<std::size_t>(i) * dst.cols + c] =
                    a.transposed ? a.values[static_cast<std::size_t>(j) * cols + i]
                                 : a.values[static_cast<std::size_t>(i) * cols + j];
        }
    }
    // P = -(A2^T A2)^-1 A2^T; Q = I + A2 P projects onto the complement of A2's columns.
    negGram = mthAlphaMtM(a2, -1.0);
    // The minus sign of P is carried by the Gram matrix through the inversion. A2 needs linearly
    // independent columns for that inverse to exist.
    if (!negGram.values)
        goto done;
    inv = mthMatInverse(negGram);
    if (!inv.values)
        goto done;
    a2t = mthMatTranspose(a2);
    if (!a2t.values)
        goto done;
    p = mthMatMult(inv, a2t);
    if (!p.values)
        goto done;
    q = mthMatMult(a2, p);
    if (!q.values)
        goto done;
    // q is m x m and holds A2 P so far; adding 1 along the diagonal completes the projector.
    for (int i = 0; i < m; ++i)
        q.values[static_cast<std::size_t>(i) * q.cols + i] += 1.0;
    qa1 = mthMatMult(q, a1);
    if (!qa1.values)
        goto done;
    // Q is symmetric and equals its own square, so the product below, A1^T Q A1, has x1^T N x1 =
    // |Q A1 x1|^2, the residual left after the best x2.
    mthMatTransposeRef(&qa1);
    nmat = mthMatMult(qa1, a1);
    if (!nmat.values)
        goto done;
    // The matrix is symmetric by construction, hence the last argument. With A1 = (1, 0) and A2 =
    // (1, 1) as columns, P = (-0.5, -0.5), the 1 x 1 matrix is 0.5, and x1 = 1 leads to x2 = -0.5.
    if (mthSolveAxEqualsZero(nmat, &x1, 1) < 0.0)
        goto done;
    pa1 = mthMatMult(p, a1);
    if (!pa1.values)
        goto done;
    // For a fixed x1 the best free part is x2 = P A1 x1.
    x2 = mthMatVectMult(pa1, x1);
    if (!x2.values)
        goto done;
    {
        int i1 = 0, i2 = 0;
        // Each entry is tested for its mark before it is overwritten, and later marks are still
        // intact, so no separate copy of the pattern is needed.
        for (int j = 0; j < n; ++j)
            x->values[j] = x->values[j] != 0.0 ? x1.values[i1++] : x2.values[i2++];
    }
    result = 0;
done:
    mthMatFree(&a1);
    mthMatFree(&a2);
    mthMatFree(&negGram);
    mthMatFree(&inv);
    mthMatFree(&a2t);
    mthMatFree(&p);
    mthMatFree(&q);
    mthMatFree(&qa1);
    mthMatFree(&nmat);
    mthMatFree(&pa1);
    mthVectorFree(&x1);
    mthVectorFree(&x2);
    return result;
}

// Finds the least-squares solution of smallest norm, for more or fewer equations than unknowns.
// The answer on success is the ratio of the largest to the smallest singular value, the condition
// number of A: values 4 and 0.5 give 8.
double mthSolveAxEqualsB(mthMat a, mthVect* x, mthVect b) {
    const int bigM = nrows(a), bigN = ncols(a);
    // The null test has to stand first, since the last comparison reads x->dim.
    if (!x || bigM != b.dim || bigN != x->dim) {
        std::fprintf(stderr, "mthSolveAxEqualsB: Improper dimensions\n");
        return -1.0;
    }
    if (!a.values) {
        mthReportMatNil("mthSolveAxEqualsB");
        return -1.0;
    }
    if (!b.values || !x->values) {
        mthReportVectNil("mthSolveAxEqualsB");
        return -1.0;
    }
    if (!mthAllFinite(a.values, static_cast<std::size_t>(a.rows) * static_cast<std::size_t>(a.cols)) ||
        !mthAllFinite(b.values, static_cast<std::size_t>(b.dim))) {
        mthReportNotFinite("mthSolveAxEqualsB");
        return -1.0;
    }
    mthMat colOrder = MTH_MAT_NIL;
    // dgelss overwrites its matrix, so even an array already in column order is copied.
    if (a.transposed) {
        const std::size_t size = static_cast<std::size_t>(a.rows) * static_cast<std::size_t>(a.cols);
        colOrder.values = static_cast<double*>(std::malloc(size * sizeof(double)));
        if (!colOrder.values) {
            std::fprintf(stderr, "mthSolveAxEqualsB: a is NULL (maybe memory allocation failed)\n");
            return -1.0;
        }
        std::memcpy(colOrder.values, a.values, size * sizeof(double));
    } else {
        colOrder = mthMatForceTranspose(a);
        if (!colOrder.values) {
            mthReportMatNil("mthSolveAxEqualsB");
            return -1.0;
        }
    }
    const lapack_int m = bigM, n = bigN, nrhs = 1;
    // dgelss takes b and returns x in the same array, so it must hold the longer of the two: 2
    // equations in 5 unknowns need 5 entries.
    const lapack_int ldb = m > n ? m : n;
    const lapack_int kmin = m < n ? m : n;
    double* rhs = static_cast<double*>(std::calloc(static_cast<std::size_t>(ldb), sizeof(double)));
    double* s = nullptr;
    double* work = nullptr;
    double result = -1.0;
    // A workspace length of -1 makes the first call a size query, which only writes the wanted
    // length into query; the second call solves.
    lapack_int rank = 0, info = 0, lwork = -1;
    // Singular values up to 1e-10 times the largest count as zero in the solution. The ratio
    // answered at the end uses the unfiltered values and can exceed 1e10.
    const double rcond = 1e-10;
    double query = 0.0;
    if (!rhs) {
        std::fprintf(stderr, "mthSolveAxEqualsB: bLapack is NULL (maybe memory allocation failed)\n");
        goto done;
    }
    std::memcpy(rhs, b.values, static_cast<std::size_t>(m) * sizeof(double));
    s = static_cast<double*>(std::malloc(static_cast<std::size_t>(kmin) * sizeof(double)));
    if (!s) {
        std::fprintf(stderr, "mthSolveAxEqualsB: s is NULL (maybe memory allocation failed)\n");
        goto done;
    }
    // The workspace is what LAPACK asks for, not a fixed multiple of the matrix size.
    LAPACK_dgelss(&m, &n, &nrhs, colOrder.values, &m, rhs, &ldb, s, &rcond, &rank, &query, &lwork, &info);
    if (info == 0) {
        lwork = static_cast<lapack_int>(query);
        work = static_cast<double*>(std::malloc(static_cast<std::size_t>(lwork) * sizeof(double)));
        if (!work) {
            std::fprintf(stderr, "mthSolveAxEqualsB: work is NULL (maybe memory allocation failed)\n");
            goto done;
        }
        LAPACK_dgelss(&m, &n, &nrhs, colOrder.values, &m, rhs, &ldb, s, &rcond, &rank, work, &lwork, &info);
    }
    // Checks the query and the solving call alike, since a failed query skips the block above with
    // its code kept in info.
    if (info < 0) {
        std::fprintf(stderr, "mthSolveAxEqualsB: The %d argument is illegal in dgelss", static_cast<int>(-info));
        goto done;
    }
    if (info > 0) {
        std::fprintf(stderr, "mthSolveAxEqualsB: the algorithm for computing the SVDfailed to converge; %d "
                             "off-diagonal elements of an intermediate bidiagonalform  did not converge to zero.",
                     static_cast<int>(info));
        goto done;
    }
    // The solution fills the first n entries; with more equations than unknowns the rest is not
    // part of x.
    std::memcpy(x->values, rhs, static_cast<std::size_t>(n) * sizeof(double));
    result = s[0] / s[kmin - 1];
// Pointers not yet allocated are still null here, which free accepts.
done:
    std::free(work);
    std::free(s);
    std::free(rhs);
    std::free(colOrder.values);
    return result;
}
