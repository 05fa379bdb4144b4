// Decompositions and solvers against closed forms and the NIST StRD linear
// regression data sets Norris and Longley (data and certified values from NIST's
// Statistical Reference Datasets, www.itl.nist.gov/div898/strd).
#include "foundation/mth/mthMatMult.h"
#include "foundation/mth/mthMatScalM.h"
#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthPseudoInverse.h"
#include "foundation/mth/mthSVD.h"
#include "foundation/mth/mthSolve.h"
#include "foundation/mth/mthVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

double at(mthMat m, int i, int j) { return *mthMatCoeff(m, i, j); }

// Relative agreement to 'digits' significant digits.
void expectDigits(double value, double certified, double digits) {
    EXPECT_LE(std::fabs(value - certified), std::fabs(certified) * std::pow(10.0, -digits))
        << "value " << value << " certified " << certified;
}

TEST(MthSVD, RowOrderTwoByThreeWithAllVectors) {
    const double a[6] = {3, 2, 2, 2, 3, -2};
    for (int order = 0; order < 2; ++order) {
        mthMat m = mthMatFromCArray(a, 2, 3);
        if (order)
            mthMatFortranify(&m);
        mthVect s = MTH_VECT_NIL;
        mthMat u = MTH_MAT_NIL, v = MTH_MAT_NIL;
        ASSERT_EQ(mthSVD(MTH_SVD_ALL, MTH_SVD_ALL, m, &s, &u, &v), 0);
        ASSERT_EQ(s.dim, 2);
        EXPECT_EQ(nrows(u), 2);
        EXPECT_EQ(ncols(u), 2);
        EXPECT_EQ(nrows(v), 3);
        EXPECT_EQ(ncols(v), 3);
        // Closed form: singular values 5 and 3.
        EXPECT_NEAR(s.values[0], 5.0, 1e-14);
        EXPECT_NEAR(s.values[1], 3.0, 1e-14);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) {
                double sum = 0;
                for (int k = 0; k < 2; ++k)
                    sum += at(u, i, k) * s.values[k] * at(v, j, k);
                EXPECT_NEAR(sum, a[i * 3 + j], 1e-13);
            }
        // V is orthogonal.
        mthMat vt = mthMatTranspose(v);
        mthMat vtv = mthMatMult(vt, v);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(at(vtv, i, j), i == j ? 1.0 : 0.0, 1e-14);
        for (mthMat* x : {&m, &u, &v, &vt, &vtv})
            mthMatFree(x);
        mthVectorFree(&s);
    }
}

TEST(MthSVD, SingularVectorsIntoGivenRecords) {
    const double a[6] = {1, 0, 0, 2, 0, 0}; // 3x2
    mthMat m = mthMatFromCArray(a, 3, 2);
    mthVect s = mthVectorAlloc(2, 0);
    mthMat u = mthMatAlloc(3, 2, 0), v = mthMatAlloc(2, 2, 0);
    ASSERT_EQ(mthSVD(MTH_SVD_SINGULAR, MTH_SVD_SINGULAR, m, &s, &u, &v), 0);
    EXPECT_NEAR(s.values[0], 2.0, 1e-15);
    EXPECT_NEAR(s.values[1], 1.0, 1e-15);
    EXPECT_NEAR(std::fabs(at(u, 1, 0)), 1.0, 1e-15);
    EXPECT_NEAR(std::fabs(at(v, 1, 0)), 1.0, 1e-15);
    for (mthMat* x : {&m, &u, &v})
        mthMatFree(x);
    mthVectorFree(&s);
}

TEST(MthSolve, NullVectorOfRankTwoMatrix) {
    // Rows span the plane orthogonal to (1, -2, 1).
    const double a[12] = {1, 1, 1, 2, 1, 0, 3, 2, 1, 0, 1, 2};
    mthMat m = mthMatFromCArray(a, 4, 3);
    mthVect x = mthVectorAlloc(3, 1);
    const double measure = mthSolveAxEqualsZero(m, &x, 0);
    const double scale = x.values[0];
    EXPECT_NEAR(std::fabs(scale), 1.0 / std::sqrt(6.0), 1e-14);
    EXPECT_NEAR(x.values[1] / scale, -2.0, 1e-12);
    EXPECT_NEAR(x.values[2] / scale, 1.0, 1e-12);
    // The smallest eigenvalue of A^T A comes out at rounding level, not exactly 0.
    EXPECT_GT(measure, 1e10);
    // An exactly zero eigenvalue: a diagonal symmetric matrix.
    const double d[9] = {2, 0, 0, 0, 0, 0, 0, 0, 5};
    mthMat dm = mthMatFromCArray(d, 3, 3);
    EXPECT_EQ(mthSolveAxEqualsZero(dm, &x, 1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(std::fabs(x.values[1]), 1.0);
    // A well separated one: |l1 / l0| = 2 / 0.5.
    const double e[4] = {0.5, 0, 0, 2};
    mthMat em = mthMatFromCArray(e, 2, 2);
    mthVect y = mthVectorAlloc(2, 1);
    EXPECT_DOUBLE_EQ(mthSolveAxEqualsZero(em, &y, 1), 4.0);
    for (mthMat* p : {&m, &dm, &em})
        mthMatFree(p);
    mthVectorFree(&x);
    mthVectorFree(&y);
}

TEST(MthSolve, NormalizedNullVectorMinimisesUnderPartialNorm) {
    // Minimise |A x| with x0^2 + x1^2 = 1: the x2 column is projected out.
    const double a[12] = {1, 0, 1, 0, 2, 1, 1, 1, 1, 3, 0, 2};
    mthMat m = mthMatFromCArray(a, 4, 3);
    mthVect x = mthVectFromList(3, 1.0, 1.0, 0.0);
    ASSERT_EQ(mthSolveAxEqualsZeroNormalized(m, &x), 0);
    EXPECT_NEAR(x.values[0] * x.values[0] + x.values[1] * x.values[1], 1.0, 1e-14);
    // x2 is the least-squares answer for the chosen (x0, x1), so A^T A x has a zero third entry.
    mthVect ax = mthMatVectMult(m, x);
    mthVect g = mthVectMatMult(ax, m);
    EXPECT_NEAR(g.values[2], 0.0, 1e-12);
    // And no unit (x0, x1) on a fine circle does better.
    const double best = MthVectNormF(ax);
    for (int k = 0; k < 360; ++k) {
        const double t = k * M_PI / 180;
        const double c0 = std::cos(t), c1 = std::sin(t);
        double num = 0, den = 0; // optimal x2 for this direction
        for (int i = 0; i < 4; ++i) {
            num += (a[i * 3] * c0 + a[i * 3 + 1] * c1) * a[i * 3 + 2];
            den += a[i * 3 + 2] * a[i * 3 + 2];
        }
        const double x2 = -num / den;
        double r = 0;
        for (int i = 0; i < 4; ++i) {
            const double e = a[i * 3] * c0 + a[i * 3 + 1] * c1 + a[i * 3 + 2] * x2;
            r += e * e;
        }
        EXPECT_GE(std::sqrt(r), best - 1e-12);
    }
    // The whole vector selected: the plain null vector, with the warning.
    mthVect all = mthVectFromList(3, 1.0, 1.0, 1.0);
    testing::internal::CaptureStderr();
    EXPECT_GE(mthSolveAxEqualsZeroNormalized(m, &all), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: mthSolveAxEqualsZeroNormalized calling mthSolveAxEqualsZero\n");
    EXPECT_NEAR(MthVectNormF(all), 1.0, 1e-14);
    mthMatFree(&m);
    for (mthVect* p : {&x, &ax, &g, &all})
        mthVectorFree(p);
}

TEST(MthSolve, SquareAndRankDeficientSystems) {
    const double a[4] = {2, 0, 0, 0.5};
    mthMat m = mthMatFromCArray(a, 2, 2);
    mthVect b = mthVectFromList(2, 4.0, 1.0);
    mthVect x = mthVectorAlloc(2, 1);
    EXPECT_DOUBLE_EQ(mthSolveAxEqualsB(m, &x, b), 4.0);
    EXPECT_DOUBLE_EQ(x.values[0], 2.0);
    EXPECT_DOUBLE_EQ(x.values[1], 2.0);
    // Rank 1: x0 + x1 = 2 twice; the minimum-norm solution is (1, 1).
    const double r[4] = {1, 1, 1, 1};
    mthMat rm = mthMatFromCArray(r, 2, 2);
    mthVect rb = mthVectFromList(2, 2.0, 2.0);
    EXPECT_EQ(mthSolveAxEqualsB(rm, &x, rb), std::numeric_limits<double>::infinity());
    EXPECT_NEAR(x.values[0], 1.0, 1e-14);
    EXPECT_NEAR(x.values[1], 1.0, 1e-14);
    mthMatFree(&m);
    mthMatFree(&rm);
    for (mthVect* p : {&b, &x, &rb})
        mthVectorFree(p);
}

TEST(MthSolve, DeterminantAndInverse) {
    // One row exchange: the determinant is the negated product of the factor's diagonal.
    const double a[9] = {0, 2, 1, 3, 1, 0, 1, 0, 4};
    mthMat m = mthMatFromCArray(a, 3, 3);
    EXPECT_DOUBLE_EQ(mthMatDeterminant(m), 0 * (4 - 0) - 2 * (12 - 0) + 1 * (0 - 1));
    const double singular[4] = {1, 2, 2, 4};
    mthMat s = mthMatFromCArray(singular, 2, 2);
    EXPECT_EQ(mthMatDeterminant(s), 0.0);
    for (int order = 0; order < 2; ++order) {
        mthMat mm = mthMatFromCArray(a, 3, 3);
        if (order)
            mthMatFortranify(&mm);
        mthMat inv = mthMatInverse(mm);
        ASSERT_FALSE(mthMatIsNil(inv));
        EXPECT_EQ(inv.transposed, order);
        mthMat prod = mthMatMult(mm, inv);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(at(prod, i, j), i == j ? 1.0 : 0.0, 1e-15);
        for (mthMat* p : {&mm, &inv, &prod})
            mthMatFree(p);
    }
    mthMatFree(&m);
    mthMatFree(&s);
}

TEST(MthSolve, PseudoInverseOfRankOneMatrix) {
    // A = sigma u v^T with sigma = 6, u = (1, 2, 2)/3, v = (2, 1, 2)/3.
    double a[9];
    const double u[3] = {1 / 3.0, 2 / 3.0, 2 / 3.0}, v[3] = {2 / 3.0, 1 / 3.0, 2 / 3.0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i * 3 + j] = 6 * u[i] * v[j];
    mthMat m = mthMatFromCArray(a, 3, 3);
    mthMat p = MTH_MAT_NIL, uu = MTH_MAT_NIL;
    mthVect s = MTH_VECT_NIL;
    // The two zero singular values come out at rounding level, under the cut S[0] * 2^-52.
    const int rank = mthPseudoInverse(m, &p, &uu, nullptr, &s);
    ASSERT_EQ(rank, 1) << s.values[1];
    EXPECT_EQ(nrows(uu), 3);
    EXPECT_NEAR(s.values[0], 6.0, 1e-14);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(at(p, i, j), v[i] * u[j] / 6.0, 1e-15);
    // Full rank: every singular value counts and the scan ends at K.
    const double d[6] = {4, 0, 0, 0, 2, 0};
    mthMat dm = mthMatFromCArray(d, 2, 3);
    mthMat dp = MTH_MAT_NIL;
    EXPECT_EQ(mthPseudoInverse(dm, &dp, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(nrows(dp), 3);
    EXPECT_DOUBLE_EQ(at(dp, 0, 0), 0.25);
    EXPECT_DOUBLE_EQ(at(dp, 1, 1), 0.5);
    EXPECT_EQ(at(dp, 2, 1), 0.0);
    for (mthMat* x : {&m, &p, &uu, &dm, &dp})
        mthMatFree(x);
    mthVectorFree(&s);
}

// NIST StRD Norris: y = B0 + B1 x, 36 observations (y, x).
const double kNorris[36][2] = {
    {0.1, 0.2},     {338.8, 337.4}, {118.1, 118.2}, {888.0, 884.6}, {9.2, 10.1},    {228.1, 226.5},
    {668.5, 666.3}, {998.5, 996.3}, {449.1, 448.6}, {778.9, 777.0}, {559.2, 558.2}, {0.3, 0.4},
    {0.1, 0.6},     {778.1, 775.5}, {668.8, 666.9}, {339.3, 338.0}, {448.9, 447.5}, {10.8, 11.6},
    {557.7, 556.0}, {228.3, 228.1}, {998.0, 995.8}, {888.8, 887.6}, {119.6, 120.2}, {0.3, 0.3},
    {0.6, 0.3},     {557.6, 556.8}, {339.3, 339.1}, {888.0, 887.2}, {998.5, 999.0}, {778.9, 779.0},
    {10.2, 11.1},   {117.6, 118.3}, {228.9, 229.2}, {668.4, 669.1}, {449.2, 448.9}, {0.2, 0.5}};

// NIST StRD Longley: y = B0 + B1 x1 + ... + B6 x6, 16 observations (y, x1..x6).
const double kLongley[16][7] = {
    {60323, 83.0, 234289, 2356, 1590, 107608, 1947},  {61122, 88.5, 259426, 2325, 1456, 108632, 1948},
    {60171, 88.2, 258054, 3682, 1616, 109773, 1949},  {61187, 89.5, 284599, 3351, 1650, 110929, 1950},
    {63221, 96.2, 328975, 2099, 3099, 112075, 1951},  {63639, 98.1, 346999, 1932, 3594, 113270, 1952},
    {64989, 99.0, 365385, 1870, 3547, 115094, 1953},  {63761, 100.0, 363112, 3578, 3350, 116219, 1954},
    {66019, 101.2, 397469, 2904, 3048, 117388, 1955}, {67857, 104.6, 419180, 2822, 2857, 118734, 1956},
    {68169, 108.4, 442769, 2936, 2798, 120445, 1957}, {66513, 110.8, 444546, 4681, 2637, 121950, 1958},
    {68655, 112.6, 482704, 3813, 2552, 123366, 1959}, {69564, 114.2, 502601, 3931, 2514, 125368, 1960},
    {69331, 115.7, 518173, 4806, 2572, 127852, 1961}, {70551, 116.9, 554894, 4007, 2827, 130081, 1962}};

// Design matrix with an intercept column and the right-hand side.
void design(const double* rows, int m, int k, mthMat* a, mthVect* b) {
    *a = mthMatAlloc(m, k + 1, 0);
    *b = mthVectorAlloc(m, 0);
    for (int i = 0; i < m; ++i) {
        b->values[i] = rows[i * (k + 1)];
        a->values[i * (k + 1)] = 1.0;
        for (int j = 1; j <= k; ++j)
            a->values[i * (k + 1) + j] = rows[i * (k + 1) + j];
    }
}

TEST(MthSolveNist, NorrisByLeastSquaresAndPseudoInverse) {
    mthMat a;
    mthVect b;
    design(&kNorris[0][0], 36, 1, &a, &b);
    mthVect x = mthVectorAlloc(2, 0);
    ASSERT_GT(mthSolveAxEqualsB(a, &x, b), 0.0);
    // Certified to 15 digits; twelve survive in double for the intercept, 13 for the slope.
    expectDigits(x.values[0], -0.262323073774029, 12);
    expectDigits(x.values[1], 1.00211681802045, 13);
    mthMat p = MTH_MAT_NIL;
    ASSERT_EQ(mthPseudoInverse(a, &p, nullptr, nullptr, nullptr), 2);
    mthVect px = mthMatVectMult(p, b);
    expectDigits(px.values[0], -0.262323073774029, 11);
    expectDigits(px.values[1], 1.00211681802045, 13);
    // Residual standard deviation, certified 0.884796396144373.
    mthVect fit = mthMatVectMult(a, x);
    const double rsd = mthVectDist(fit, b) / std::sqrt(34.0);
    expectDigits(rsd, 0.884796396144373, 12);
    mthMatFree(&a);
    mthMatFree(&p);
    for (mthVect* v : {&b, &x, &px, &fit})
        mthVectorFree(v);
}

TEST(MthSolveNist, LongleyByLeastSquares) {
    mthMat a;
    mthVect b;
    design(&kLongley[0][0], 16, 6, &a, &b);
    mthVect x = mthVectorAlloc(7, 0);
    const double cond = mthSolveAxEqualsB(a, &x, b);
    EXPECT_GT(cond, 1e8); // the data set is nearly collinear
    const double certified[7] = {-3482258.63459582,  15.0618722713733,     -0.358191792925910E-01,
                                 -2.02022980381683,  -1.03322686717359,    -0.511041056535807E-01,
                                 1829.15146461355};
    // With a condition number near 1e9, nine of double's digits survive through the SVD.
    for (int j = 0; j < 7; ++j)
        expectDigits(x.values[j], certified[j], 9);
    mthMatFree(&a);
    mthVectorFree(&b);
    mthVectorFree(&x);
}

TEST(MthSolveNist, LongleyNullVectorOfTheAugmentedSystem) {
    // [A | -y] z = 0 with z normalised to 1 in its last component is the regression;
    // with the last component selected alone, the normalised null vector gives B.
    const int m = 16, k = 7;
    mthMat a = mthMatAlloc(m, k + 1, 0);
    for (int i = 0; i < m; ++i) {
        a.values[i * (k + 1)] = 1.0;
        for (int j = 1; j < k; ++j)
            a.values[i * (k + 1) + j] = kLongley[i][j];
        a.values[i * (k + 1) + k] = -kLongley[i][0];
    }
    mthVect z = mthVectorAlloc(k + 1, 1);
    z.values[k] = 1.0;
    ASSERT_EQ(mthSolveAxEqualsZeroNormalized(a, &z), 0);
    const double sign = z.values[k] > 0 ? 1.0 : -1.0;
    EXPECT_NEAR(std::fabs(z.values[k]), 1.0, 1e-15);
    // Through A^T A the conditioning is squared: seven digits remain.
    expectDigits(sign * z.values[1], 15.0618722713733, 7);
    expectDigits(sign * z.values[6], 1829.15146461355, 7);
    mthMatFree(&a);
    mthVectorFree(&z);
}

} // namespace
