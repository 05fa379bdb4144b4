/*
 * Finds the singular 3x3 matrices that satisfy seven point correspondences. The seven linear
 * equations leave a two-dimensional null space, whose basis F1, F2 comes from a singular value
 * decomposition. The zero-determinant condition then becomes a cubic in the mixing factor a, and
 * its real roots are turned into normalised matrices.
 */
#include "foundation/mth/projFFrom7Pts.h"

#include "foundation/mth/mthSVD.h"
#include "foundation/mth/projFund.h"

#include <cmath>
#include <cstdlib>

namespace {

double det3(const double m[9]) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// adj(M), so that adj(M) M = det(M) I.
void adjugate(const double m[9], double a[9]) {
    a[0] = m[4] * m[8] - m[5] * m[7];
    a[1] = m[2] * m[7] - m[1] * m[8];
    a[2] = m[1] * m[5] - m[2] * m[4];
    a[3] = m[5] * m[6] - m[3] * m[8];
    a[4] = m[0] * m[8] - m[2] * m[6];
    a[5] = m[2] * m[3] - m[0] * m[5];
    a[6] = m[3] * m[7] - m[4] * m[6];
    a[7] = m[1] * m[6] - m[0] * m[7];
    a[8] = m[0] * m[4] - m[1] * m[3];
}

// trace(A B) of row-order 3x3 matrices.
double traceOfProduct(const double a[9], const double b[9]) {
    double t = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            t += a[3 * i + k] * b[3 * k + i];
    return t;
}

} // namespace

// The four values follow from one difference matrix, so no polynomial fit through sampled
// determinants is needed.
void projFCubicCoefficients(const double f1[9], const double f2[9], double c[4]) {
    // det(F2 + a D) with D = F1 - F2 expands as
    // det F2 + a tr(adj(F2) D) + a^2 tr(adj(D) F2) + a^3 det D.
    double d[9], adjF2[9], adjD[9];
    for (int i = 0; i < 9; ++i)
        d[i] = f1[i] - f2[i];
    adjugate(f2, adjF2);
    adjugate(d, adjD);
    c[0] = det3(f2);
    c[1] = traceOfProduct(adjF2, d);
    c[2] = traceOfProduct(adjD, f2);
    c[3] = det3(d);
}

// Divides by c3 and uses Cardano's formulas, where the sign of disc tells the number of distinct
// real roots. A repeated root is given once.
int projSolveCubic(double c3, double c2, double c1, double c0, double roots[3]) {
    const double b = c2 / c3, c = c1 / c3, d = c0 / c3;
    const double q = (3.0 * c - b * b) / 9.0;
    const double r = (9.0 * b * c - 27.0 * d - 2.0 * b * b * b) / 54.0;
    const double disc = q * q * q + r * r;
    if (disc > 0.0) {
        const double sq = std::sqrt(disc);
        roots[0] = std::cbrt(r + sq) + std::cbrt(r - sq) - b / 3.0;
        return 1;
    }
    // Three real roots would need complex cube roots, so they are taken by angle. For a^3 - 6a^2 +
    // 11a - 6, r is 0, theta is 30 degrees, u is 1 and t is 0.5, giving 3, 2 and 1.
    if (disc < 0.0) {
        const double rho = std::sqrt(r * r - disc);
        const double theta = std::atan2(std::sqrt(-disc), r) / 3.0;
        const double rho3 = std::cbrt(rho);
        const double u = 2.0 * rho3 * std::cos(theta);
        const double t = std::sqrt(3.0) * rho3 * std::sin(theta);
        roots[0] = u - b / 3.0;
        roots[1] = t - u / 2.0 - b / 3.0;
        roots[2] = -u / 2.0 - b / 3.0 - t;
        return 3;
    }
    if (r == 0.0) {
        roots[0] = -b / 3.0;
        return 1;
    }
    // A double root beside a single one: a^3 - 6a^2 + 9a - 4 has q = -1 and r = 1, so the roots
    // are 4 and the double root 1.
    const double cr = std::cbrt(r);
    roots[0] = 2.0 * cr - b / 3.0;
    roots[1] = -cr - b / 3.0;
    return 2;
}

int projSolveQuadratic(double a, double b, double c, double roots[2]) {
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return 0;
    if (disc > 0.0) {
        const double sq = std::sqrt(disc);
        roots[0] = (sq - b) / (2.0 * a);
        roots[1] = (-b - sq) / (2.0 * a);
        return 2;
    }
    roots[0] = -b / (2.0 * a);
    return 1;
}

int projFFromPencil(const double f1[9], const double f2[9], mthMat solutions[3]) {
    double c[4], roots[3];
    projFCubicCoefficients(f1, f2, c);
    int count = 0;
    // The solvers divide by the leading coefficient, so the highest non-zero one picks the solver.
    // If only c[0] is left, the determinant does not depend on a and no member is singled out.
    if (c[3] != 0.0) {
        count = projSolveCubic(c[3], c[2], c[1], c[0], roots);
    } else if (c[2] != 0.0) {
        count = projSolveQuadratic(c[2], c[1], c[0], roots);
    } else if (c[1] != 0.0) {
        roots[0] = -c[0] / c[1];
        count = 1;
    }
    for (int k = 0; k < count; ++k) {
        double f[9];
        for (int i = 0; i < 9; ++i)
            f[i] = (1.0 - roots[k]) * f2[i] + roots[k] * f1[i];
        solutions[k] = fundNormalizedFromArray(f);
        if (!solutions[k].values) {
            // The matrices already made are released, so an answer of 0 leaves the caller nothing
            // to free.
            for (int j = 0; j < k; ++j)
                mthMatFree(&solutions[j]);
            return 0;
        }
    }
    return count;
}

int projFFrom7Pts(const mthVect* m1, const mthVect* m2, mthMat** solutions) {
    *solutions = nullptr;
    if (!fundCheckPoints("projFFrom7Pts", m1, m2, 7))
        return 0;
    mthMat design = mthMatAlloc(7, 9, 0);
    if (!design.values)
        return 0;
    // Row i holds the products m2[r] * m1[c], so its product with F in row order is m2^T F m1,
    // which must vanish.
    for (int i = 0; i < 7; ++i)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                design.values[9 * i + 3 * r + c] = m2[i].values[r] * m1[i].values[c];

    int count = 0;
    mthVect s = MTH_VECT_NIL;
    mthMat v = MTH_MAT_NIL;
    mthMat* out = nullptr;
    // Index 6 is the smallest of the seven singular values. If it is nearly zero, the equations
    // are dependent, the null space has more than two dimensions, and columns 7 and 8 of V no
    // longer span all solutions.
    if (mthSVD(MTH_SVD_NONE, MTH_SVD_ALL, design, &s, nullptr, &v) == 0 && s.values[6] >= 1e-10) {
        double f1[9], f2[9];
        for (int k = 0; k < 9; ++k) {
            f1[k] = *mthMatCoeff(v, k, 8);
            f2[k] = *mthMatCoeff(v, k, 7);
        }
        out = static_cast<mthMat*>(std::calloc(3, sizeof(mthMat)));
        if (out)
            count = projFFromPencil(f1, f2, out);
    }
    mthVectorFree(&s);
    mthMatFree(&v);
    mthMatFree(&design);
    // No solution and failure end alike: the array is released and *solutions stays null.
    // Otherwise the caller owns both the array and the matrices in it.
    if (count == 0) {
        std::free(out);
        return 0;
    }
    *solutions = out;
    return count;
}
