/*
 * Computes a singular value decomposition by passing a copy of the stored array to LAPACK's
 * DGESVD. The transposed flag tells whether that array, read in column order, is A or its
 * transpose, and so which of U and V receives LAPACK's left factor. Output records may be supplied
 * filled with storage or left empty to be allocated, and flags remember which ones were made here.
 * Failures after the workspace request meet at one exit that releases exactly those.
 */
#include "foundation/mth/mthSVD.h"

#include "foundation/mth/mthReport.h"

#include <cstdlib>
#include <cstring>
#include <lapacke.h>

namespace {

// Other values also map to 'N', so mthSVD has to check the range of both jobs before this is used.
char lapackJob(int job) { return job == MTH_SVD_ALL ? 'A' : job == MTH_SVD_SINGULAR ? 'S' : 'N'; }

// One factor record: checks or allocates it for an expected logical shape.
// Answers false after printing the line for a wrong shape.
bool prepare(int job, mthMat* f, int expRows, int expCols, const char* label, bool* allocated) {
    *allocated = false;
    if (job == MTH_SVD_NONE)
        return true;
    if (f->values) {
        if (nrows(*f) != expRows || ncols(*f) != expCols) {
            std::fprintf(stderr, "mthSVD: *%s is of dimensions %dx%d instead of %dx%d\n", label, nrows(*f), ncols(*f),
                         expRows, expCols);
            return false;
        }
        // A record that brings its own storage is reused, and allocated stays false so that a
        // later failure doesn't free the caller's memory.
        return true;
    }
    *f = mthMatAlloc(expRows, expCols, 0);
    if (!f->values)
        return false;
    *allocated = true;
    return true;
}

// Turns a record into column order (transposed set) or row order, keeping its logical shape.
void setOrder(mthMat* f, int transposed) {
    // Only the description changes, no element moves, so this fits records about to be
    // overwritten. A 5 x 3 matrix in row order becomes rows = 3, cols = 5 with the flag set, still
    // 5 x 3 logically.
    if (f->transposed != transposed) {
        const int t = f->rows;
        f->rows = f->cols;
        f->cols = t;
        f->transposed = transposed;
    }
}

} // namespace

int mthSVD(int jobU, int jobV, mthMat a, mthVect* s, mthMat* u, mthMat* v) {
    if (!a.values) {
        mthReportMatNil("mthSVD");
        return -1;
    }
    const int bigM = nrows(a), bigN = ncols(a);
    const int k = bigM < bigN ? bigM : bigN;
    const std::size_t size = static_cast<std::size_t>(a.rows) * static_cast<std::size_t>(a.cols);
    if (!mthAllFinite(a.values, size)) {
        mthReportNotFinite("mthSVD");
        return -1;
    }

    // DGESVD destroys its input matrix, so the caller's values must not be passed directly.
    double* copy = static_cast<double*>(std::malloc(size * sizeof(double)));
    if (!copy) {
        std::fprintf(stderr, "mthSVD: a is NULL (maybe memory allocation failed)\n");
        return -1;
    }
    std::memcpy(copy, a.values, size * sizeof(double));

    if (!s) {
        std::fprintf(stderr, "mthSVD: S is NULL (maybe memory allocation failed)\n");
        std::free(copy);
        return -1;
    }
    bool sAllocated = false;
    if (s->values && s->dim != k) {
        std::fprintf(stderr, "mthSVD: *S is of length %d instead of %d\n", s->dim, k);
        std::free(copy);
        return -1;
    }
    if (!s->values) {
        *s = mthVectorAlloc(k, 0);
        if (!s->values) {
            std::free(copy);
            return -1;
        }
        sAllocated = true;
    }

    // Covers DGESVD's minimum, max(3 min + max, 5 min) of the two dimensions, whichever is larger.
    // With 4 columns and 3 rows it is 19 against a minimum of 15.
    const lapack_int lwork = static_cast<lapack_int>(a.cols) + 5 * static_cast<lapack_int>(a.rows);
    double* work = static_cast<double*>(std::malloc(static_cast<std::size_t>(lwork) * sizeof(double)));
    // Declared ahead of the first goto, because C++ forbids jumping past an initialised variable
    // into its scope; the later constants sit in their own block for the same reason.
    bool uAllocated = false, vAllocated = false;
    int result = -1;
    mthMat* left = nullptr;  // receives LAPACK's left factor
    mthMat* right = nullptr; // receives LAPACK's right factor transposed
    int jobLeft = 0, jobRight = 0;
    if (!work) {
        std::fprintf(stderr, "mthSVD: work is NULL (maybe memory allocation failed)\n");
        goto done;
    }
    if (jobU < MTH_SVD_NONE || jobU > MTH_SVD_ALL) {
        std::fprintf(stderr, "mthSVD: jobU must be one of MTH_SVD_NONE MTH_SVD_SINGULAR MTH_SVD_ALL\n");
        goto done;
    }
    if (jobV < MTH_SVD_NONE || jobV > MTH_SVD_ALL) {
        std::fprintf(stderr, "mthSVD: jobV must be one of MTH_SVD_NONE MTH_SVD_SINGULAR MTH_SVD_ALL\n");
        goto done;
    }
    if ((jobU != MTH_SVD_NONE && !u) || (jobV != MTH_SVD_NONE && !v)) {
        mthReportMatNil("mthSVD");
        goto done;
    }
    // If U fails, V is never touched and vAllocated remains false.
    if (!prepare(jobU, u, bigM, jobU == MTH_SVD_ALL ? bigM : k, "U", &uAllocated) ||
        !prepare(jobV, v, bigN, jobV == MTH_SVD_ALL ? bigN : k, "V", &vAllocated))
        goto done;

    // LAPACK sees the stored array in column order: A itself when the flag is set, else A^T,
    // whose left factor is the caller's V and whose right factor the caller's U.
    if (a.transposed) {
        left = u, right = v, jobLeft = jobU, jobRight = jobV;
    } else {
        left = v, right = u, jobLeft = jobV, jobRight = jobU;
    }
    {
        // The left factor is written in column order, which the set flag describes.
        if (jobLeft != MTH_SVD_NONE)
            setOrder(left, 1);
        // LAPACK delivers the right factor transposed and in column order, which is the same
        // memory layout as the untransposed factor in row order. Clearing the flag therefore
        // replaces a transposition.
        if (jobRight != MTH_SVD_NONE)
            setOrder(right, 0);
        const char jobl = lapackJob(jobLeft), jobr = lapackJob(jobRight);
        // The stored cols is the length of a contiguous run, which LAPACK counts as its row
        // dimension.
        const lapack_int m = a.cols, n = a.rows;
        const lapack_int lda = m, ldu = m;
        // The leading dimension must be at least 1 even when no right factor is wanted; dummy then
        // fills the unused pointer.
        const lapack_int ldvt = jobRight == MTH_SVD_ALL ? n : jobRight == MTH_SVD_SINGULAR ? k : 1;
        double dummy = 0.0;
        double* lvals = jobLeft != MTH_SVD_NONE ? left->values : &dummy;
        double* rvals = jobRight != MTH_SVD_NONE ? right->values : &dummy;
        lapack_int info = 0;
        LAPACK_dgesvd(&jobl, &jobr, &m, &n, copy, &lda, s->values, lvals, &ldu, rvals, &ldvt, work, &lwork, &info);
        // A positive code means the iteration did not converge. Storage supplied by the caller may
        // already be overwritten by then.
        if (info != 0)
            std::fprintf(stderr, "mthSVD: LAPACK routine DGESVD returned error IERR=%d\n", static_cast<int>(info));
        else
            result = 0;
    }

done:
    // result starts at -1, so an early jump also takes this cleanup.
    if (result != 0) {
        // A failed run leaves no half-made records behind.
        if (sAllocated)
            mthVectorFree(s);
        if (uAllocated)
            mthMatFree(u);
        if (vAllocated)
            mthMatFree(v);
    }
    std::free(work);
    std::free(copy);
    return result;
}
