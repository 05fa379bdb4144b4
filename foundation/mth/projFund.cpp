/*
 * Measures how well point pairs fit a fundamental matrix and estimates such matrices from the
 * pairs' 9x9 normal matrix. The residual functions share one computation of s, a and a', and
 * differ only in how they scale s. The versions that take records first check and copy F into a
 * row-order array, while the array versions do no checks and suit inner loops. The estimator picks
 * its method by the numerical rank of the normal matrix: a single rank-2 solution, or the
 * solutions of a two-matrix pencil.
 */
#include "foundation/mth/projFund.h"

#include "foundation/mth/mthReport.h"
#include "foundation/mth/mthSVD.h"
#include "foundation/mth/projFFrom7Pts.h"
#include "foundation/mth/projFUsingSVD.h"

#include <cmath>
#include <cstdlib>

namespace {

// Compared with singular values of the normal matrix, which are squares of those of the design
// rows, so it corresponds to about 1e-5 there. It is absolute, so the scale of the coordinates
// affects the rank decision.
constexpr double kRankTolerance = 1e-10;

double& element(mthMat m, int i, int j) {
    // For a transposed record the stored rows are the logical columns, so the indices swap roles
    // while cols stays the stored row length.
    return m.values[m.transposed ? j * m.cols + i : i * m.cols + j];
}

// s = m2^T F m1, a = |(F m1)_0,1|^2, a' = |(F^T m2)_0,1|^2.
void epipolarTerms(const double f[9], const double m1[3], const double m2[3], double* s, double* a,
                   double* a2) {
    // l is the line of m1 in the second image and l2 the line of m2 in the first. For F = (0 0 0;
    // 0 0 -1; 0 1 0), m1 = (0, 0, 1) and m2 = (0, 2, 1), l = (0, -1, 0) and l2 = (0, 1, -2),
    // giving s = -2 and a = a' = 1.
    double l[3], l2[3];
    for (int r = 0; r < 3; ++r) {
        l[r] = f[3 * r] * m1[0] + f[3 * r + 1] * m1[1] + f[3 * r + 2] * m1[2];
        l2[r] = f[r] * m2[0] + f[3 + r] * m2[1] + f[6 + r] * m2[2];
    }
    *s = m2[0] * l[0] + m2[1] * l[1] + m2[2] * l[2];
    *a = l[0] * l[0] + l[1] * l[1];
    *a2 = l2[0] * l2[0] + l2[1] * l2[1];
}

// Residuals of records; NaN when F or a point is not of the right shape.
bool residualInputs(mthMat f, mthVect m1, mthVect m2, double fv[9]) {
    if (!fundMatToArray("fundResidual", f, fv))
        return false;
    // Longer vectors pass, but only their first three components are used; fundCheckPoints is
    // stricter and demands exactly three.
    if (!m1.values || !m2.values || m1.dim < 3 || m2.dim < 3) {
        mthReportVectNil("fundResidual");
        return false;
    }
    return true;
}

} // namespace

bool fundMatToArray(const char* op, mthMat f, double values[9]) {
    if (!f.values) {
        mthReportMatNil(op);
        return false;
    }
    if (nrows(f) != 3 || ncols(f) != 3) {
        std::fprintf(stderr, "%s: F is of dimensions %dx%d instead of 3x3\n", op, nrows(f), ncols(f));
        return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            values[3 * i + j] = element(f, i, j);
    return true;
}

// Writes through element(), so the storage order of f is kept; f must already be 3x3 with values,
// as nothing is checked here.
void fundArrayToMat(const double values[9], mthMat f) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            element(f, i, j) = values[3 * i + j];
}

bool fundCheckPoints(const char* op, const mthVect* m1, const mthVect* m2, int n) {
    if (n < 1 || !m1 || !m2) {
        std::fprintf(stderr, "%s: no correspondences\n", op);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!m1[i].values || !m2[i].values) {
            mthReportVectNil(op);
            return false;
        }
        if (m1[i].dim != 3 || m2[i].dim != 3) {
            std::fprintf(stderr, "%s: point %d is not a homogeneous 3-vector\n", op, i);
            return false;
        }
    }
    return true;
}

// Keeps the sign of s; its square is the sum of the squared point-to-line distances in both images
// when the third coordinates are 1. The pair with s = -2 and a = a' = 1 gives -2.83.
double fundSymmetricResidualArray(const double f[9], const double m1[3], const double m2[3]) {
    double s, a, a2;
    epipolarTerms(f, m1, m2, &s, &a, &a2);
    return s * std::sqrt(1.0 / a2 + 1.0 / a);
}

// Also signed, and unchanged when F is multiplied by a positive factor, since s and the root grow
// alike. The same pair gives -2 / sqrt(2) = -1.41.
double fundSampsonResidualArray(const double f[9], const double m1[3], const double m2[3]) {
    double s, a, a2;
    epipolarTerms(f, m1, m2, &s, &a, &a2);
    return s / std::sqrt(a + a2);
}

double fundSymmetricResidual(mthMat f, mthVect m1, mthVect m2) {
    double fv[9];
    if (!residualInputs(f, m1, m2, fv))
        return NAN;
    return fundSymmetricResidualArray(fv, m1.values, m2.values);
}

double fundSampsonResidual(mthMat f, mthVect m1, mthVect m2) {
    double fv[9];
    if (!residualInputs(f, m1, m2, fv))
        return NAN;
    return fundSampsonResidualArray(fv, m1.values, m2.values);
}

// The square of fundSymmetricResidual, hence without a sign: 8 for the pair above.
double EpipolarResidual(mthMat f, mthVect m1, mthVect m2) {
    double fv[9];
    if (!residualInputs(f, m1, m2, fv))
        return NAN;
    double s, a, a2;
    epipolarTerms(fv, m1.values, m2.values, &s, &a, &a2);
    return s * s * (1.0 / a2 + 1.0 / a);
}

// One-sided: the signed distance of m2 from the line F m1, for a third coordinate of 1. Swapping
// the images requires passing the transpose of F.
double fundEpipolarDistance(mthMat f, mthVect m1, mthVect m2) {
    double fv[9];
    if (!residualInputs(f, m1, m2, fv))
        return NAN;
    double s, a, a2;
    epipolarTerms(fv, m1.values, m2.values, &s, &a, &a2);
    return s / std::sqrt(a);
}

void projFNormalize(mthMat* f) {
    if (!f || !f->values)
        return;
    // The norm doesn't depend on element order, so the stored values are walked directly, whether
    // transposed or not.
    const int count = f->rows * f->cols;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += f->values[i] * f->values[i];
    const double norm = std::sqrt(sum);
    // A near-zero matrix is left as it is, with no report to the caller; fundNormalizedFromArray
    // answers nil in that case.
    if (norm < 1e-20)
        return;
    for (int i = 0; i < count; ++i)
        f->values[i] /= norm;
}

mthMat fundNormalizedFromArray(const double values[9]) {
    double sum = 0.0;
    for (int i = 0; i < 9; ++i)
        sum += values[i] * values[i];
    const double norm = std::sqrt(sum);
    if (norm < 1e-20)
        return MTH_MAT_NIL;
    mthMat f = mthMatAlloc(3, 3, 0);
    if (!f.values)
        return MTH_MAT_NIL;
    for (int i = 0; i < 9; ++i)
        f.values[i] = values[i] / norm;
    return f;
}

// Answers the number of solutions, or -1 when the result array can't be allocated. *solutions is
// set only for a nonzero count, and the caller then owns the calloc'ed array; otherwise it stays
// null.
int EstimateFundamentalMatrix(const mthVect* m1, const mthVect* m2, int n, const double* weights, int,
                              mthMat** solutions) {
    *solutions = nullptr;
    // Three slots are enough because det(x F1 + y F2) = 0 is a cubic in the ratio of x and y, with
    // at most three real roots.
    mthMat* out = static_cast<mthMat*>(std::calloc(3, sizeof(mthMat)));
    if (!out)
        return -1;
    if (!fundCheckPoints("EstimateFundamentalMatrix", m1, m2, n)) {
        std::free(out);
        return 0;
    }

    // The normal matrix M = sum r r^T of the design rows.
    mthMat normal = mthMatAllocZero(9, 9);
    int count = 0;
    if (normal.values) {
        for (int i = 0; i < n; ++i) {
            double row[9];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    row[3 * r + c] = m2[i].values[r] * m1[i].values[c] * (weights ? weights[3 * r + c] : 1.0);
            for (int a = 0; a < 9; ++a)
                for (int b = 0; b < 9; ++b)
                    normal.values[9 * a + b] += row[a] * row[b];
        }
        mthVect s = MTH_VECT_NIL;
        mthMat v = MTH_MAT_NIL;
        // M is symmetric, so the right singular vectors alone span its null space and U isn't
        // requested.
        if (mthSVD(MTH_SVD_NONE, MTH_SVD_ALL, normal, &s, nullptr, &v) == 0) {
            double f1[9], f2[9];
            for (int k = 0; k < 9; ++k) {
                // Singular values come in descending order, so column 8 belongs to the smallest
                // and column 7 to the next.
                f1[k] = element(v, k, 8);
                f2[k] = element(v, k, 7);
            }
            // Rank 6 or less leaves a null space of three or more dimensions. Six correspondences
            // always end here, rounding aside, and repeated points add no rank.
            if (s.values[6] < kRankTolerance) {
                // Rank 8 or 9 gives one best vector, which must still be forced to rank 2.
                count = 0; // too few independent constraints
            } else if (s.values[7] >= kRankTolerance) {
                mthMat f = mthMatFromCArray(f1, 3, 3);
                if (f.values && projFRank2(&f, 0) == 0) {
                    // Dropping a singular value shortens the unit vector, so the norm is restored
                    // afterwards.
                    projFNormalize(&f);
                    out[0] = f;
                    count = 1;
                } else {
                    mthMatFree(&f);
                }
            } else {
                // At rank 7 every mix of f1 and f2 satisfies the equations, and the
                // zero-determinant condition selects the valid ones.
                count = projFFromPencil(f1, f2, out);
            }
        }
        mthVectorFree(&s);
        mthMatFree(&v);
        mthMatFree(&normal);
    }
    if (count == 0) {
        std::free(out);
        return 0;
    }
    *solutions = out;
    return count;
}
