/*
 * Refines a fundamental matrix by non-linear least squares over seven parameters that keep its
 * determinant zero. A start matrix, from projFUsingSVD or copied from the caller, is turned into
 * parameters and a map code; fundMinParamsRefine minimises the chosen residual, and the result is
 * expanded back to a unit-norm matrix, with a covariance on request. The residual callbacks read
 * their points and map code from a file-wide record, and the criterion and robust settings are
 * file-wide too, so refinements must not run at the same time in several threads.
 */
#include "foundation/mth/projFMinDists.h"

#include "foundation/mth/miniMEstimator.h"
#include "foundation/mth/mthLeastSquares.h"
#include "foundation/mth/projEpipoles.h"
#include "foundation/mth/projFUsingSVD.h"
#include "foundation/mth/projFund.h"
#include "foundation/mth/projReconsIter.h"
#include "foundation/mth/projTrans.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Handed to miniMEstimator for the robust criterion. sigma goes in by address, and the robust
// entries copy it out after a successful refinement.
struct RobustSettings {
    int maxIter = 10;
    int weightCode = 1;
    double sigma = 0.0;
};

// RefineFundamentalMatrix and fundInitAndRefine take no criterion argument and read this instead.
// The projFMinDists entries set it and do not put it back, so the last choice also governs later
// direct calls to those two.
int criterionCode = FUND_CRITERION_SYMMETRIC;
RobustSettings robust;

// What the residual callbacks read during a refinement.
struct Problem {
    // The points are borrowed, so the caller's arrays must outlive the scope that installs them.
    const mthVect* m1 = nullptr;
    const mthVect* m2 = nullptr;
    int n = 0;
    int mapCode = 0;
};
Problem problem;

// Installs a problem for the callbacks and puts the previous one back on every exit.
class ProblemScope {
public:
    // The old problem is saved before the new one replaces it, so nested refinements unwind in
    // order. Copying is deleted because a second destructor would restore a problem at the wrong
    // moment.
    explicit ProblemScope(const Problem& p) : saved_(problem) { problem = p; }
    ~ProblemScope() { problem = saved_; }
    ProblemScope(const ProblemScope&) = delete;
    ProblemScope& operator=(const ProblemScope&) = delete;

private:
    Problem saved_;
};

// The buffer comes from malloc, so the default delete of unique_ptr must not be used on it.
struct FreeDeleter {
    void operator()(double* p) const { std::free(p); }
};

// The code packs four indices of two bits each: the left-out row and column, then the row and
// column of the pivot. 80 = 16 + 64 gives r0 = 0, c0 = 0, r1 = 1, c1 = 1. An index of 3 is
// refused, and so is a pivot in the left-out row or column, as the pivot must lie in the remaining
// 2x2 block.
bool decodeMap(int code, int* r0, int* c0, int* r1, int* c1) {
    if (code < 0 || code > 255)
        return false;
    *r0 = code & 3;
    *c0 = (code >> 2) & 3;
    *r1 = (code >> 4) & 3;
    *c1 = (code >> 6) & 3;
    return *r0 < 3 && *c0 < 3 && *r1 < 3 && *c1 < 3 && *r1 != *r0 && *c1 != *c0;
}

// The two indices of 0..2 other than k, increasing.
void others(int k, int* a, int* b) {
    *a = k == 0 ? 1 : 0;
    *b = k == 2 ? 1 : 2;
}

double norm9(const double f[9]) {
    double s = 0.0;
    for (int i = 0; i < 9; ++i)
        s += f[i] * f[i];
    return std::sqrt(s);
}

// Residual callbacks of the criteria.

void symmetricResiduals(int m, int, const double* x, double* fvec) {
    double f[9];
    // The map code stays fixed during a run, so the seven numbers in x keep the same meaning from
    // step to step.
    fundParamsToMatrix(x, problem.mapCode, f);
    for (int i = 0; i < m; ++i)
        fvec[i] = fundSymmetricResidualArray(f, problem.m1[i].values, problem.m2[i].values);
}

void sampsonResiduals(int m, int, const double* x, double* fvec) {
    double f[9];
    fundParamsToMatrix(x, problem.mapCode, f);
    for (int i = 0; i < m; ++i)
        fvec[i] = fundSampsonResidualArray(f, problem.m1[i].values, problem.m2[i].values);
}

// Column-order Jacobian (J[i + j m]) of residuals whose derivatives in F are given.
// The residuals do not change with the scale of F, so the unscaled F serves.
template <void (*Derivatives)(const double*, const double*, const double*, double*)>
void chainedJacobian(int m, int, const double* x, double* jac) {
    // dfdp is the 9x7 matrix of dF/dp in row order; each residual's nine derivatives in F are
    // multiplied by it to give seven in p.
    double g[9], dfdp[63];
    fundParamsToMatrixUnscaled(x, problem.mapCode, g, dfdp);
    for (int i = 0; i < m; ++i) {
        double d[9], row[7];
        Derivatives(g, problem.m1[i].values, problem.m2[i].values, d);
        fundChainParams(d, dfdp, row);
        // With m = 10, residual 3 and parameter 2 go to index 3 + 2 * 10 = 23.
        for (int j = 0; j < 7; ++j)
            jac[i + j * m] = row[j];
    }
}

// Four reprojection residuals a correspondence, after triangulating it with the
// canonical cameras of F.
void fundResidualsReprojection(int m, int, const double* x, double* fvec) {
    double f[9], a1[12], a2[12];
    fundParamsToMatrix(x, problem.mapCode, f);
    // These records only wrap the local arrays, so there is nothing to free on either way out.
    mthMat fm = mthMatFromCArrayRef(f, 3, 3);
    mthMat p1 = mthMatFromCArrayRef(a1, 3, 4), p2 = mthMatFromCArrayRef(a2, 3, 4);
    if (projCanonicalCameras(fm, &p1, &p2) != 0) {
        // NaN in every slot keeps a failed set of cameras from passing for a small error.
        for (int i = 0; i < m; ++i)
            fvec[i] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    for (int i = 0; i < problem.n; ++i) {
        double point[4];
        mthVect xv = mthVectFromArrayRef(point, 4);
        // Correspondence i fills fvec[4i] to fvec[4i + 3], so i = 2 writes 8 to 11 and m must be 4
        // n. The triangulated point itself is dropped.
        projReconsIterative(p1, p2, problem.m1[i], problem.m2[i], 2, &xv, fvec + 4 * i);
    }
}

void printParams(int mapCode, const double p[7]) {
    std::printf("Initial estimate of the fundamental parameters (%d):\n", mapCode);
    for (int k = 0; k < 7; ++k)
        std::printf("%g ", p[k]);
    std::printf("\n");
}

bool allFinite(const double* v, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// A new 3x3 copy of a start F; nil with a message when it is not 3x3.
mthMat copyStart(mthMat start) {
    // The start is copied because refineOrFree overwrites its matrix and may release it, while the
    // caller's own must stay as it was.
    double v[9];
    if (!fundMatToArray("projFMinDists", start, v))
        return MTH_MAT_NIL;
    return mthMatFromCArray(v, 3, 3);
}

// Takes over f: it comes back refined, or is released when the refinement fails. A nil f passes
// straight through, so callers can chain the start estimate without a test.
mthMat refineOrFree(mthMat f, const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                    mthMat* cov, double* rms) {
    if (f.values && RefineFundamentalMatrix(m1, m2, n, weights, verbose, &f, cov, rms) != 0)
        mthMatFree(&f);
    return f;
}

// Stores the robust settings, or warns and falls back to criterion 1.
void selectRobust(int maxIter, int weightCode) {
    // The fallback changes the criterion itself, so callers must look at criterionCode afterwards
    // to learn whether a robust sigma exists.
    if (maxIter <= 0) {
        std::printf("Warning: maxIter <= 0, the standard NLS is used.\n");
        criterionCode = FUND_CRITERION_SYMMETRIC;
        return;
    }
    robust.maxIter = maxIter;
    robust.weightCode = weightCode;
    criterionCode = FUND_CRITERION_ROBUST;
}

} // namespace

// Expands the parameters so that one column and one row are combinations of the others, which
// makes the determinant zero for any p. With map code 80 and p = (1, 1, 1, 1, 2, 3, 4) the block
// is (1, 2; 3, 4), column 0 below the corner is (-3, -7), row 0 is (10, -4, -6). An invalid code
// answers -1 and leaves f unwritten.
int fundParamsToMatrixUnscaled(const double p[7], int mapCode, double f[9], double jac[63]) {
    int r0, c0, r1, c1;
    if (!decodeMap(mapCode, &r0, &c0, &r1, &c1))
        return -1;
    int ra, rb, ca, cb;
    others(r0, &ra, &rb);
    others(c0, &ca, &cb);
    double d[9][7] = {};
    // The block: 1 at (r1, c1), p4..p6 at the others in row-then-column order.
    const int blockRows[4] = {ra, ra, rb, rb}, blockCols[4] = {ca, cb, ca, cb};
    // Parameters 4 to 6 skip the pivot, which is fixed at 1 to remove the free scale.
    // fundCalculateParameters must walk the block in the same order, or the values would change
    // places.
    int next = 4;
    for (int k = 0; k < 4; ++k) {
        const int idx = 3 * blockRows[k] + blockCols[k];
        if (blockRows[k] == r1 && blockCols[k] == c1) {
            f[idx] = 1.0;
        } else {
            f[idx] = p[next];
            d[idx][next] = 1.0;
            ++next;
        }
    }
    // target = -(pu x + pv y), with its derivatives.
    auto combine = [&](int target, int u, int v, int x, int y) {
        f[target] = -(p[u] * f[x] + p[v] * f[y]);
        for (int j = 0; j < 7; ++j)
            d[target][j] = -(p[u] * d[x][j] + p[v] * d[y][j]);
        // The product rule's second part: p[u] and p[v] are parameters themselves. It is
        // subtracted after the loop, which would otherwise overwrite it.
        d[target][u] -= f[x];
        d[target][v] -= f[y];
    };
    // The left-out column from the right epipole, in the two block rows.
    for (int r : {ra, rb})
        combine(3 * r + c0, 0, 1, 3 * r + ca, 3 * r + cb);
    // The left-out row from the left epipole, the corner last.
    for (int c : {ca, cb, c0})
        combine(3 * r0 + c, 2, 3, 3 * ra + c, 3 * rb + c);
    if (jac)
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 7; ++j)
                jac[7 * i + j] = d[i][j];
    return 0;
}

int fundParamsToMatrix(const double p[7], int mapCode, double f[9]) {
    if (fundParamsToMatrixUnscaled(p, mapCode, f, nullptr) != 0)
        return -1;
    // The pivot entry is 1, so for finite parameters the norm is at least 1. Dividing by a
    // positive number also keeps the pivot positive, which fixes the sign of F.
    const double nu = norm9(f);
    if (nu > 0.0)
        for (int i = 0; i < 9; ++i)
            f[i] /= nu;
    return 0;
}

int fundParamsToMatrixCov(const double p[7], const double covP[49], int mapCode, double f[9],
                          double covF[81]) {
    // The covariance is carried through two linearised steps: from the parameters to the unscaled
    // matrix, then through the division by its norm.
    double jac[63];
    if (fundParamsToMatrixUnscaled(p, mapCode, f, jac) != 0)
        return -1;
    // C' = J Cp J^T.
    double jc[63];
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 7; ++j) {
            double s = 0.0;
            for (int k = 0; k < 7; ++k)
                s += jac[7 * i + k] * covP[7 * k + j];
            jc[7 * i + j] = s;
        }
    double c[81];
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            double s = 0.0;
            for (int k = 0; k < 7; ++k)
                s += jc[7 * i + k] * jac[7 * j + k];
            c[9 * i + j] = s;
        }
    const double nu = norm9(f);
    // Written as a negated test so that a NaN norm is caught as well. The unscaled matrix and
    // covariance are then given out, and the answer is still 0.
    if (!(nu > 0.0)) {
        std::fprintf(stderr, "Warning: Something wrong with F-matrix (ZERO).\n");
        for (int i = 0; i < 81; ++i)
            covF[i] = c[i];
        return 0;
    }
    // The scaling f = g / |g| has the Jacobian (I - f f^T) / |g|.
    for (int i = 0; i < 9; ++i)
        f[i] /= nu;
    // This uses f after the division, so the scaling has to come first. The matrix maps f itself
    // to zero, so the final covariance has no spread along F, as fits a matrix held at unit norm.
    double nm[81];
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            nm[9 * i + j] = ((i == j ? 1.0 : 0.0) - f[i] * f[j]) / nu;
    double nc[81];
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            double s = 0.0;
            for (int k = 0; k < 9; ++k)
                s += nm[9 * i + k] * c[9 * k + j];
            nc[9 * i + j] = s;
        }
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            double s = 0.0;
            for (int k = 0; k < 9; ++k)
                s += nc[9 * i + k] * nm[9 * j + k];
            covF[9 * i + j] = s;
        }
    return 0;
}

// The inverse of fundParamsToMatrix for a singular F. A bad map code fills p with NaN, since there
// is no return value to report it.
void fundCalculateParameters(const double f[9], const double e[3], const double e2[3], int mapCode,
                             double p[7]) {
    int r0, c0, r1, c1;
    if (!decodeMap(mapCode, &r0, &c0, &r1, &c1)) {
        for (int k = 0; k < 7; ++k)
            p[k] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    int ra, rb, ca, cb;
    others(r0, &ra, &rb);
    others(c0, &ca, &cb);
    // F e = 0 lets the left-out column be written from the other two with these ratios, and e2^T F
    // = 0 does the same for the row. Being ratios, they do not depend on the sign or length of the
    // epipoles.
    p[0] = e[ca] / e[c0];
    p[1] = e[cb] / e[c0];
    p[2] = e2[ra] / e2[r0];
    p[3] = e2[rb] / e2[r0];
    // Dividing the block by its pivot makes that entry 1, as the expansion expects.
    const double pivot = f[3 * r1 + c1];
    const int blockRows[4] = {ra, ra, rb, rb}, blockCols[4] = {ca, cb, ca, cb};
    int next = 4;
    for (int k = 0; k < 4; ++k)
        if (blockRows[k] != r1 || blockCols[k] != c1)
            p[next++] = f[3 * blockRows[k] + blockCols[k]] / pivot;
    // A zero divisor is only reported; the non-finite values stay in p, and the caller must test
    // for them.
    if (!allFinite(p, 4))
        std::fprintf(stderr, "fundCalculateParameters(): infinite number 1 / %g 1 / %g\n", e[c0], e2[r0]);
    if (!allFinite(p + 4, 3))
        std::fprintf(stderr, "fundCalculateParameters(): not a number max %g\n", pivot);
}

// Chooses the parameterisation that divides by the largest numbers and answers its map code,
// without which p cannot be read. A failure answers -1, which no valid code can equal.
int fundMatrixToParams(mthMat fm, double p[7]) {
    double f[9];
    if (!fundMatToArray("fundMatrixToParams", fm, f))
        return -1;
    mthVect e = MTH_VECT_NIL, e2 = MTH_VECT_NIL;
    if (projEpipoles(fm, &e, &e2) != 0)
        return -1;
    const double right[3] = {e.values[0], e.values[1], e.values[2]};
    const double left[3] = {e2.values[0], e2.values[1], e2.values[2]};
    mthVectorFree(&e);
    mthVectorFree(&e2);

    int r0 = 0, c0 = 0;
    double best = -1.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int ra, rb, ca, cb;
            others(r, &ra, &rb);
            others(c, &ca, &cb);
            // For a matrix of rank 2 the minor left by row r and column c is proportional to e2[r]
            // * e[c]. The largest minor therefore keeps both epipole divisors away from zero.
            const double det = std::fabs(f[3 * ra + ca] * f[3 * rb + cb] - f[3 * ra + cb] * f[3 * rb + ca]);
            if (det > best) {
                best = det;
                r0 = r;
                c0 = c;
            }
        }
    int ra, rb, ca, cb;
    others(r0, &ra, &rb);
    others(c0, &ca, &cb);
    const int blockRows[4] = {ra, ra, rb, rb}, blockCols[4] = {ca, cb, ca, cb};
    int r1 = ra, c1 = ca;
    // Starting below zero lets the first entry win even in a block of zeros, so the pivot always
    // lies inside the block.
    double largest = -1.0;
    for (int k = 0; k < 4; ++k) {
        const double v = std::fabs(f[3 * blockRows[k] + blockCols[k]]);
        if (v > largest) {
            largest = v;
            r1 = blockRows[k];
            c1 = blockCols[k];
        }
    }
    // Must match the bit layout that decodeMap reads. Leaving out row 2 and column 2 with the
    // pivot at (0, 1) gives 2 + 8 + 0 + 64 = 74.
    const int mapCode = r0 + 4 * c0 + 16 * r1 + 64 * c1;
    fundCalculateParameters(f, right, left, mapCode, p);
    return mapCode;
}

// Derivatives of s * sqrt(1/a + 1/a2), where s = m2^T F m1 and a, a2 are the squared lengths of
// the normals of the two epipolar lines. Both must be non-zero.
void fundSymmetricDerivatives(const double f[9], const double m1[3], const double m2[3], double d[9]) {
    double l[3], l2[3];
    for (int r = 0; r < 3; ++r) {
        l[r] = f[3 * r] * m1[0] + f[3 * r + 1] * m1[1] + f[3 * r + 2] * m1[2];
        l2[r] = f[r] * m2[0] + f[3 + r] * m2[1] + f[6 + r] * m2[2];
    }
    const double s = m2[0] * l[0] + m2[1] * l[1] + m2[2] * l[2];
    const double a = l[0] * l[0] + l[1] * l[1];
    const double a2 = l2[0] * l2[0] + l2[1] * l2[1];
    const double g = 1.0 / a2 + 1.0 / a;
    const double root = std::sqrt(g);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double ds = m2[r] * m1[c];
            // Entry (r, c) of F touches only l[r] and l2[c]. The third component of a line is not
            // part of its normal, so row 2 adds nothing to a and column 2 nothing to a2.
            const double da = r < 2 ? 2.0 * l[r] * m1[c] : 0.0;
            const double da2 = c < 2 ? 2.0 * l2[c] * m2[r] : 0.0;
            const double dg = -da2 / (a2 * a2) - da / (a * a);
            d[3 * r + c] = ds * root + s * dg / (2.0 * root);
        }
}

// Derivatives of s / sqrt(h), where h sums the squared normals of both lines. Since h is shared,
// an entry of the upper left 2x2 block changes it through both lines at once.
void fundSampsonDerivatives(const double f[9], const double m1[3], const double m2[3], double d[9]) {
    double l[3], l2[3];
    for (int r = 0; r < 3; ++r) {
        l[r] = f[3 * r] * m1[0] + f[3 * r + 1] * m1[1] + f[3 * r + 2] * m1[2];
        l2[r] = f[r] * m2[0] + f[3 + r] * m2[1] + f[6 + r] * m2[2];
    }
    const double s = m2[0] * l[0] + m2[1] * l[1] + m2[2] * l[2];
    const double h = l[0] * l[0] + l[1] * l[1] + l2[0] * l2[0] + l2[1] * l2[1];
    const double root = std::sqrt(h);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double ds = m2[r] * m1[c];
            const double dh = (r < 2 ? 2.0 * l[r] * m1[c] : 0.0) + (c < 2 ? 2.0 * l2[c] * m2[r] : 0.0);
            d[3 * r + c] = ds / root - s * dh / (2.0 * h * root);
        }
}

// The vector-matrix product d * jac, with jac laid out as fundParamsToMatrixUnscaled writes it:
// seven columns to each entry of F.
void fundChainParams(const double d[9], const double jac[63], double row[7]) {
    for (int j = 0; j < 7; ++j) {
        double s = 0.0;
        for (int k = 0; k < 9; ++k)
            s += d[k] * jac[7 * k + j];
        row[j] = s;
    }
}

// Refines p in place for a fixed map code. The residual buffer and the installed problem are both
// released by their destructors, so the returns below need no clean-up.
int fundMinParamsRefine(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                        int mapCode, double p[7], double* covP, double* rms, int criterion) {
    if (criterion < FUND_CRITERION_SYMMETRIC || criterion > FUND_CRITERION_SAMPSON) {
        std::fprintf(stderr, "fundMinParamsRefine: Function `%d' not recognized. Please check.\n", criterion);
        return -1;
    }
    if (!fundCheckPoints("fundMinParamsRefine", m1, m2, n))
        return -1;
    // The reprojection criterion has two image coordinates in each of two images for a point,
    // hence four residuals; the others have one.
    const int count = criterion == FUND_CRITERION_REPROJECTION ? 4 * n : n;
    std::unique_ptr<double, FreeDeleter> buffer(static_cast<double*>(std::malloc(sizeof(double) * count)));
    if (!buffer) {
        std::fprintf(stderr, "Error: Not enough memory in `projFMinDists'!\n");
        return -1;
    }
    double* fvec = buffer.get();
    const int nprint = verbose ? 1 : -1;
    // The driver only reads the weights.
    double* w = const_cast<double*>(weights);
    ProblemScope scope(Problem{m1, m2, n, mapCode});

    int ok = 0;
    switch (criterion) {
    case FUND_CRITERION_SYMMETRIC:
        ok = miniMinpackSolve(n, 7, p, w, fvec, covP, symmetricResiduals,
                              chainedJacobian<fundSymmetricDerivatives>, nullptr, 0.0, nprint);
        break;
    case FUND_CRITERION_ROBUST:
        // The plain solution serves as the start for the M-estimator, which runs only if this
        // succeeds. No covariance is asked for here, because the second run supplies it.
        ok = miniMinpackSolve(n, 7, p, w, fvec, nullptr, symmetricResiduals,
                              chainedJacobian<fundSymmetricDerivatives>, nullptr, 0.001, nprint);
        if (ok)
            ok = miniMEstimator(n, 7, p, weights, fvec, covP, symmetricResiduals,
                                chainedJacobian<fundSymmetricDerivatives>, nullptr, 0.0, nprint,
                                robust.maxIter, robust.weightCode, &robust.sigma);
        break;
    case FUND_CRITERION_REPROJECTION:
        // No weights are passed for this criterion or for Sampson, so the weights argument has no
        // effect on either. This one also has no Jacobian callback.
        ok = miniMinpackSolve(count, 7, p, nullptr, fvec, covP, fundResidualsReprojection, nullptr, nullptr,
                              0.0, nprint);
        break;
    case FUND_CRITERION_SAMPSON:
        ok = miniMinpackSolve(n, 7, p, nullptr, fvec, covP, sampsonResiduals,
                              chainedJacobian<fundSampsonDerivatives>, nullptr, 0.0, nprint);
        break;
    }
    if (!ok) {
        std::fprintf(stderr, "fundMinParamsRefine: the minimisation failed (%d correspondences).\n", n);
        return -1;
    }
    if (rms) {
        // A squared symmetric residual is the sum of two squared distances, one in each image, so
        // it counts twice. For 10 points the divisor is 20 for criteria up to the robust one, 40
        // for reprojection and 10 for Sampson.
        const int k = criterion <= FUND_CRITERION_ROBUST ? 2 : 1;
        double sum = 0.0;
        for (int i = 0; i < count; ++i)
            sum += fvec[i] * fvec[i];
        *rms = std::sqrt(sum / (k * count));
    }
    return 0;
}

// Overwrites f only after the refinement, the finiteness test and any allocation have succeeded,
// so a failure leaves the start matrix intact. rms is written earlier and may already be set when
// -1 is answered.
int RefineFundamentalMatrix(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                            mthMat* f, mthMat* cov, double* rms) {
    if (!f || !fundCheckPoints("RefineFundamentalMatrix", m1, m2, n))
        return -1;
    // A cov record without values is accepted and filled by an allocation further down; one that
    // has values must already be 9x9.
    if (cov && cov->values && (nrows(*cov) != 9 || ncols(*cov) != 9)) {
        std::fprintf(stderr, "RefineFundamentalMatrix: covariance is of dimensions %dx%d instead of 9x9\n",
                     nrows(*cov), ncols(*cov));
        return -1;
    }
    double p[7];
    const int mapCode = fundMatrixToParams(*f, p);
    if (mapCode < 0)
        return -1;
    if (verbose)
        printParams(mapCode, p);

    double covP[49];
    if (fundMinParamsRefine(m1, m2, n, weights, verbose, mapCode, p, cov ? covP : nullptr, rms,
                            criterionCode) != 0)
        return -1;

    double refined[9], covF[81];
    // covP is filled only when cov was given, so the covariance route must be taken under the same
    // condition.
    if (cov)
        fundParamsToMatrixCov(p, covP, mapCode, refined, covF);
    else
        fundParamsToMatrix(p, mapCode, refined);
    // Infinite or NaN parameters, as from an epipole with a zero component, end here instead of
    // reaching the caller's matrix.
    if (!allFinite(refined, 9) || !(norm9(refined) > 0.0) || (cov && !allFinite(covF, 81))) {
        std::fprintf(stderr, "RefineFundamentalMatrix: the refinement gave no usable matrix\n");
        return -1;
    }
    // Left until the result is known to be usable, so the failures above never leave a new matrix
    // behind. The caller owns it from here on.
    if (cov && !cov->values) {
        *cov = mthMatAlloc(9, 9, 0);
        if (!cov->values) {
            std::fprintf(stderr, "Error: Not enough memory in `projFMinDists'!\n");
            return -1;
        }
    }
    // The refined F goes into the caller's record, which may wrap memory it does not own.
    fundArrayToMat(refined, *f);
    if (cov)
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                *mthMatCoeff(*cov, i, j) = covF[9 * i + j];
    if (verbose) {
        std::printf("Final estimate of Fundamental matrix:\n");
        mthMatDisplay(*f);
        if (cov) {
            std::printf("Covariance matrix of the F matrix:\n");
            mthMatDisplay(*cov);
        }
    }
    return 0;
}

mthMat projFMinDistsSymmetric(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                              mthMat* cov, double* rms) {
    // Has to be set before refineOrFree, because RefineFundamentalMatrix picks the criterion up
    // from here.
    criterionCode = FUND_CRITERION_SYMMETRIC;
    return refineOrFree(projFUsingSVD(m1, m2, n, weights, verbose), m1, m2, n, weights, verbose, cov, rms);
}

mthMat projFMinDistsReprojection(const mthVect* m1, const mthVect* m2, int n, const double* weights,
                                 int verbose, mthMat* cov, double* rms) {
    criterionCode = FUND_CRITERION_REPROJECTION;
    return refineOrFree(projFUsingSVD(m1, m2, n, weights, verbose), m1, m2, n, weights, verbose, cov, rms);
}

// weights still shape the linear start estimate, though the Sampson minimisation itself does not
// use them.
mthMat projFMinDistsSampson(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                            mthMat* cov, double* rms) {
    criterionCode = FUND_CRITERION_SAMPSON;
    return refineOrFree(projFUsingSVD(m1, m2, n, weights, verbose), m1, m2, n, weights, verbose, cov, rms);
}

mthMat projFMinDistsRobust(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                           mthMat* cov, double* rms, int maxIter, int weightCode, double* sigma) {
    // With maxIter <= 0 this becomes the plain symmetric refinement, and the call still gives a
    // matrix.
    selectRobust(maxIter, weightCode);
    mthMat f =
        refineOrFree(projFUsingSVD(m1, m2, n, weights, verbose), m1, m2, n, weights, verbose, cov, rms);
    // After the fallback robust.sigma could be left from an earlier call, so the caller's sigma is
    // then not touched.
    if (f.values && sigma && criterionCode == FUND_CRITERION_ROBUST)
        *sigma = robust.sigma;
    return f;
}

// Skips the linear estimate and starts from the caller's matrix. A start that is not 3x3 gives
// nil.
mthMat projFMinDistsReprojectionFrom(mthMat start, const mthVect* m1, const mthVect* m2, int n,
                                     const double* weights, int verbose, mthMat* cov, double* rms) {
    criterionCode = FUND_CRITERION_REPROJECTION;
    return refineOrFree(copyStart(start), m1, m2, n, weights, verbose, cov, rms);
}

mthMat projFMinDistsSampsonFrom(mthMat start, const mthVect* m1, const mthVect* m2, int n,
                                const double* weights, int verbose, mthMat* cov, double* rms) {
    criterionCode = FUND_CRITERION_SAMPSON;
    return refineOrFree(copyStart(start), m1, m2, n, weights, verbose, cov, rms);
}

mthMat projFMinDistsRobustFrom(mthMat start, const mthVect* m1, const mthVect* m2, int n,
                               const double* weights, int verbose, mthMat* cov, double* rms, int maxIter,
                               int weightCode, double* sigma) {
    selectRobust(maxIter, weightCode);
    mthMat f = refineOrFree(copyStart(start), m1, m2, n, weights, verbose, cov, rms);
    // sigma is handed out only if the refinement succeeded and the robust criterion was really in
    // force.
    if (f.values && sigma && criterionCode == FUND_CRITERION_ROBUST)
        *sigma = robust.sigma;
    return f;
}

// Stops before any refinement: p receives the linear estimate as parameters, and the map code is
// answered, or -1. The matrix itself is only a step on the way and is released here.
int fundInitialParams(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                      double p[7]) {
    mthMat f = projFUsingSVD(m1, m2, n, weights, verbose);
    if (!f.values)
        return -1;
    const int mapCode = fundMatrixToParams(f, p);
    mthMatFree(&f);
    if (mapCode >= 0 && verbose)
        printParams(mapCode, p);
    return mapCode;
}

// Works on the parameters throughout and never builds the final matrix; the caller can do so with
// fundParamsToMatrix, using p and the code answered here. After a failed refinement p may no
// longer hold the start values.
int fundInitAndRefine(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                      double p[7], double* covP, double* rms) {
    const int mapCode = fundInitialParams(m1, m2, n, weights, verbose, p);
    if (mapCode < 0)
        return -1;
    if (fundMinParamsRefine(m1, m2, n, weights, verbose, mapCode, p, covP, rms, criterionCode) != 0)
        return -1;
    return mapCode;
}
