// The least-squares drivers on classic test problems (Moré, Garbow and Hillstrom,
// "Testing unconstrained optimization software", ACM TOMS 7, 1981, and the MINPACK-1
// test set), with MINPACK's method and the changed method side by side.
#include "foundation/mth/mthLeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- Problems: residuals and column-order Jacobians ----

void rosenbrock(int, int, const double* x, double* f) {
    f[0] = 10 * (x[1] - x[0] * x[0]);
    f[1] = 1 - x[0];
}
void rosenbrockJ(int m, int, const double* x, double* J) {
    J[0] = -20 * x[0], J[1] = -1;
    J[m] = 10, J[m + 1] = 0;
}

void powell(int, int, const double* x, double* f) {
    f[0] = x[0] + 10 * x[1];
    f[1] = std::sqrt(5.0) * (x[2] - x[3]);
    f[2] = (x[1] - 2 * x[2]) * (x[1] - 2 * x[2]);
    f[3] = std::sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3]);
}
void powellJ(int m, int, const double* x, double* J) {
    for (int i = 0; i < 16; ++i)
        J[i] = 0;
    J[0] = 1, J[m] = 10;
    J[1 + 2 * m] = std::sqrt(5.0), J[1 + 3 * m] = -std::sqrt(5.0);
    J[2 + m] = 2 * (x[1] - 2 * x[2]), J[2 + 2 * m] = -4 * (x[1] - 2 * x[2]);
    J[3] = 2 * std::sqrt(10.0) * (x[0] - x[3]), J[3 + 3 * m] = -2 * std::sqrt(10.0) * (x[0] - x[3]);
}

void freudenstein(int, int, const double* x, double* f) {
    f[0] = -13 + x[0] + ((5 - x[1]) * x[1] - 2) * x[1];
    f[1] = -29 + x[0] + ((x[1] + 1) * x[1] - 14) * x[1];
}
void freudensteinJ(int m, int, const double* x, double* J) {
    J[0] = 1, J[1] = 1;
    J[m] = x[1] * (10 - 3 * x[1]) - 2;
    J[m + 1] = x[1] * (3 * x[1] + 2) - 14;
}

// MINPACK-1 problem 1, linear function of full rank, m = 10, n = 5: minimum at x = -1, sum m - n.
void linearFull(int m, int n, const double* x, double* f) {
    double sum = 0;
    for (int j = 0; j < n; ++j)
        sum += x[j];
    for (int i = 0; i < m; ++i)
        f[i] = (i < n ? x[i] : 0.0) - 2.0 * sum / m - 1.0;
}
void linearFullJ(int m, int n, const double*, double* J) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            J[i + j * m] = (i == j ? 1.0 : 0.0) - 2.0 / m;
}

// Bard, m = 15, n = 3: minimum sum of squares 8.21487...e-3.
const double kBardY[15] = {0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39,
                           0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};
void bard(int m, int, const double* x, double* f) {
    for (int i = 0; i < m; ++i) {
        const double u = i + 1, v = 15 - i, w = std::min(u, v);
        f[i] = kBardY[i] - (x[0] + u / (v * x[1] + w * x[2]));
    }
}
void bardJ(int m, int, const double* x, double* J) {
    for (int i = 0; i < m; ++i) {
        const double u = i + 1, v = 15 - i, w = std::min(u, v);
        const double d = v * x[1] + w * x[2];
        J[i] = -1;
        J[i + m] = u * v / (d * d);
        J[i + 2 * m] = u * w / (d * d);
    }
}

struct Problem {
    const char* name;
    int m, n;
    miniFcn fcn;
    miniJac jac;
    std::vector<double> start;
    double sumsq;  // the known minimum
    double sumTol; // how close the drivers get
};

const Problem kProblems[] = {
    {"Rosenbrock", 2, 2, rosenbrock, rosenbrockJ, {-1.2, 1}, 0.0, 1e-20},
    // The changed method's extra test stops once the RMS is below 1 and no longer improves.
    {"PowellSingular", 4, 4, powell, powellJ, {3, -1, 0, 1}, 0.0, 1e-16},
    // From this start both methods settle in the local minimum (11.41..., -0.8968...).
    {"FreudensteinRoth", 2, 2, freudenstein, freudensteinJ, {0.5, -2}, 48.98425367924, 1e-8},
    {"LinearFullRank", 10, 5, linearFull, linearFullJ, {1, 1, 1, 1, 1}, 5.0, 1e-10},
    {"Bard", 15, 3, bard, bardJ, {1, 1, 1}, 8.214877306578e-3, 1e-12},
};

double sumOfSquares(const std::vector<double>& f) {
    double s = 0;
    for (double v : f)
        s += v * v;
    return s;
}

void silentTrace(int, int, const double*, const double*, const double*) {}

class Drivers : public testing::TestWithParam<Problem> {};

TEST_P(Drivers, MinpackAndChangedMethodReachTheSameMinimum) {
    const Problem& p = GetParam();
    std::vector<double> results[4];
    int k = 0;
    for (int method : {0, 2})
        for (bool analytic : {true, false}) {
            std::vector<double> x = p.start, f(p.m);
            ASSERT_TRUE(MinimizeNonLinear(p.m, p.n, x.data(), nullptr, f.data(), nullptr, p.fcn,
                                          analytic ? p.jac : nullptr, silentTrace, nullptr, 0.0, 0, method))
                << p.name;
            EXPECT_NEAR(sumOfSquares(f), p.sumsq, p.sumTol + 1e-9 * p.sumsq)
                << p.name << " method " << method << (analytic ? " analytic" : " differenced");
            results[k++] = x;
        }
    // The same point from both methods (Powell's minimum is only found to the square root
    // of the sum of squares, its Jacobian being singular there).
    const double pointTol = std::string(p.name) == "PowellSingular" ? 1e-4 : 1e-5;
    for (int j = 0; j < p.n; ++j) {
        EXPECT_NEAR(results[0][j], results[2][j], pointTol * (1 + std::fabs(results[0][j]))) << p.name;
        EXPECT_NEAR(results[1][j], results[3][j], pointTol * (1 + std::fabs(results[1][j]))) << p.name;
    }
    // The C driver is MINPACK's method.
    std::vector<double> x = p.start, f(p.m);
    EXPECT_GE(miniMinpackSolve(p.m, p.n, x.data(), nullptr, f.data(), nullptr, p.fcn, p.jac, silentTrace, 0, 0), 1);
    for (int j = 0; j < p.n; ++j)
        EXPECT_EQ(x[j], results[0][j]);
}

INSTANTIATE_TEST_SUITE_P(Classic, Drivers, testing::ValuesIn(kProblems),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Covariance ----

// f = A x - b with a fixed A (6 x 3).
const double kA[6][3] = {{1, 0, 1}, {1, 1, 0}, {1, 2, 1}, {1, 3, 0}, {1, 4, 1}, {1, 5, 2}};
const double kB[6] = {1.1, 1.9, 3.2, 3.8, 5.3, 6.1};
int g_calls = 0;
void linear(int m, int n, const double* x, double* f) {
    ++g_calls;
    for (int i = 0; i < m; ++i) {
        f[i] = -kB[i];
        for (int j = 0; j < n; ++j)
            f[i] += kA[i][j] * x[j];
    }
}
void linearJ(int m, int n, const double*, double* J) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            J[i + j * m] = kA[i][j];
}
void linearJT(int m, int n, const double*, double* J) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            J[i * n + j] = kA[i][j];
}

// (A^T A)^-1 by Gauss-Jordan, for the comparison.
std::vector<double> inverseGram(int m, int n) {
    std::vector<double> g(n * 2 * n, 0.0);
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b)
            for (int i = 0; i < m; ++i)
                g[a * 2 * n + b] += kA[i][a] * kA[i][b];
        g[a * 2 * n + n + a] = 1;
    }
    for (int c = 0; c < n; ++c) {
        const double piv = g[c * 2 * n + c];
        for (int k = 0; k < 2 * n; ++k)
            g[c * 2 * n + k] /= piv;
        for (int r = 0; r < n; ++r)
            if (r != c) {
                const double f = g[r * 2 * n + c];
                for (int k = 0; k < 2 * n; ++k)
                    g[r * 2 * n + k] -= f * g[c * 2 * n + k];
            }
    }
    std::vector<double> inv(n * n);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            inv[a * n + b] = g[a * 2 * n + n + b];
    return inv;
}

TEST(DriverCovariance, EqualsResidualVarianceTimesInverseGram) {
    const int m = 6, n = 3;
    const std::vector<double> inv = inverseGram(m, n);
    for (int variant = 0; variant < 5; ++variant) {
        std::vector<double> x(n, 0.0), f(m), covar(n * n, -1.0);
        bool ok = false;
        switch (variant) {
        case 0: ok = miniMinpackSolve(m, n, x.data(), nullptr, f.data(), covar.data(), linear, linearJ, silentTrace, 0, 0) == 1; break;
        case 1: ok = miniMinpackSolveT(m, n, x.data(), nullptr, f.data(), covar.data(), linear, linearJT, silentTrace, 0, 0) == 1; break;
        case 2: ok = miniMinpackSolve(m, n, x.data(), nullptr, f.data(), covar.data(), linear, nullptr, silentTrace, 0, 0) == 1; break;
        case 3: ok = MinimizeNonLinear(m, n, x.data(), nullptr, f.data(), covar.data(), linear, linearJ, silentTrace, nullptr, 0, 0, 2); break;
        case 4: ok = MinimizeNonLinear(m, n, x.data(), nullptr, f.data(), covar.data(), linear, nullptr, silentTrace, nullptr, 0, 0, 2); break;
        }
        ASSERT_TRUE(ok) << variant;
        const double s2 = sumOfSquares(f) / (m - n);
        for (int k = 0; k < n * n; ++k)
            EXPECT_NEAR(covar[k], s2 * inv[k], 1e-6 * s2 * std::fabs(inv[k]) + 1e-12) << variant << " " << k;
    }
}

TEST(DriverCovariance, AsManyResidualsAsParametersIsFinite) {
    const int m = 3, n = 3;
    std::vector<double> x(n, 0.0), f(m), covar(n * n);
    ASSERT_EQ(miniMinpackSolve(m, n, x.data(), nullptr, f.data(), covar.data(), linear, linearJ, silentTrace, 0, 0), 1);
    for (double c : covar)
        EXPECT_TRUE(std::isfinite(c));
}

// ---- Arguments, weights, layouts ----

TEST(Drivers, TooFewResidualsCallsNothing) {
    g_calls = 0;
    double x[3] = {0, 0, 0}, f[2];
    EXPECT_EQ(miniMinpackSolve(2, 3, x, nullptr, f, nullptr, linear, linearJ, nullptr, 0, 0), 0);
    EXPECT_FALSE(MinimizeNonLinear(2, 3, x, nullptr, f, nullptr, linear, linearJ, nullptr, nullptr, 0, 0, 2));
    EXPECT_EQ(miniMinpackSolve(6, 3, x, nullptr, f, nullptr, nullptr, linearJ, nullptr, 0, 0), 0);
    EXPECT_FALSE(MinimizeNonLinear(6, 3, x, nullptr, nullptr, nullptr, linear, linearJ, nullptr, nullptr, 0, 0, 1));
    EXPECT_EQ(g_calls, 0);
}

TEST(Drivers, WeightsScaleResidualsAndRows) {
    const int m = 6, n = 3;
    std::vector<double> plain(n, 0.0), ones(n, 0.0), f(m);
    std::vector<double> w(m, 1.0);
    miniMinpackSolve(m, n, plain.data(), nullptr, f.data(), nullptr, linear, linearJ, silentTrace, 0, 0);
    miniMinpackSolve(m, n, ones.data(), w.data(), f.data(), nullptr, linear, linearJ, silentTrace, 0, 0);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(plain[j], ones[j], 1e-12);
    // A zero weight removes a residual: the fit equals the one without that row, so the
    // remaining five rows with three parameters keep the same x whatever b[5] is.
    w[5] = 0.0;
    std::vector<double> x(n, 0.0), y(n, 0.0);
    ASSERT_EQ(miniMinpackSolve(m, n, x.data(), w.data(), f.data(), nullptr, linear, linearJ, silentTrace, 0, 0), 1);
    EXPECT_EQ(f[5], 0.0);
    ASSERT_TRUE(MinimizeNonLinear(m, n, y.data(), w.data(), f.data(), nullptr, linear, linearJ, silentTrace, nullptr, 0, 0, 2));
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(x[j], y[j], 1e-10);
    // Compare with the 5-row problem solved directly.
    std::vector<double> z(n, 0.0), f5(5);
    miniMinpackSolve(5, n, z.data(), nullptr, f5.data(), nullptr, linear, linearJ, silentTrace, 0, 0);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(x[j], z[j], 1e-10);
}

std::vector<std::string> g_traceSeen;
void recordingTrace(int m, int n, const double*, const double*, const double* J) {
    // Row 1 of the residual-major layout is (1, 1, 0): its first entries tell the layout.
    g_traceSeen.push_back(J ? std::to_string(J[n]) + "," + std::to_string(J[n + 1]) : "null");
    (void)m;
}

TEST(Drivers, ResidualMajorLayoutGivesTheSameSolutionAndTrace) {
    const int m = 6, n = 3;
    std::vector<double> a(n, 0.0), b(n, 0.0), f(m);
    g_traceSeen.clear();
    ASSERT_EQ(miniMinpackSolveT(m, n, b.data(), nullptr, f.data(), nullptr, linear, linearJT, recordingTrace, 0, 1), 1);
    ASSERT_FALSE(g_traceSeen.empty());
    // The user's trace sees J as its jac wrote it: residual-major, J[1 n + 0] = 1, J[1 n + 1] = 1.
    EXPECT_EQ(g_traceSeen.front(), std::to_string(1.0) + "," + std::to_string(1.0));
    miniMinpackSolve(m, n, a.data(), nullptr, f.data(), nullptr, linear, linearJ, silentTrace, 0, 0);
    for (int j = 0; j < n; ++j)
        EXPECT_EQ(a[j], b[j]);
}

TEST(Drivers, DefaultTracePrintsSolutionAndSums) {
    const int m = 6, n = 3;
    std::vector<double> x(n, 0.0), f(m);
    testing::internal::CaptureStdout();
    miniMinpackSolve(m, n, x.data(), nullptr, f.data(), nullptr, linear, nullptr, nullptr, 0, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Solution: 0 0 0 \n Sumsq: ", 0), 0u) << out;
    testing::internal::CaptureStdout();
    std::vector<double> y(n, 0.0);
    miniMinpackSolve(m, n, y.data(), nullptr, f.data(), nullptr, linear, linearJ, nullptr, 0, 100);
    const std::string withJ = testing::internal::GetCapturedStdout();
    EXPECT_EQ(withJ.rfind("*Solution:  0.00000e+00  0.00000e+00  0.00000e+00 \n Gradient: ", 0), 0u) << withJ;
    // g = 2 J^T f at x = 0, f = -b: the first component is -2 sum b.
    char expect[64];
    std::snprintf(expect, sizeof expect, "%12.5e ", -2 * (1.1 + 1.9 + 3.2 + 3.8 + 5.3 + 6.1));
    EXPECT_NE(withJ.find(std::string("Gradient: ") + expect), std::string::npos) << withJ;
}

// ---- Running out of evaluations ----

void exponential(int, int, const double* x, double* f) { f[0] = std::exp(x[0]); }
void exponentialJ(int, int, const double* x, double* J) { J[0] = std::exp(x[0]); }

TEST(Drivers, UsedUpEvaluationsAreReportedAsSuch) {
    // exp(x) has no minimum: the run ends only by its evaluation limit.
    double x = 0, f = 0;
    EXPECT_EQ(miniMinpackSolve(1, 1, &x, nullptr, &f, nullptr, exponential, exponentialJ, silentTrace, 0, 0), 2);
    EXPECT_LT(x, -10);
    double y = 0;
    EXPECT_TRUE(MinimizeNonLinear(1, 1, &y, nullptr, &f, nullptr, exponential, exponentialJ, silentTrace, nullptr, 0, 0, 2));
    EXPECT_LT(y, -10);
}

// ---- Nesting ----

// The outer problem's residual runs an inner fit of a line to points that depend on x.
double g_innerSlope = 0;
int g_innerResult = -1;
double g_shift = 0;
void innerLine(int m, int, const double* p, double* f) {
    for (int i = 0; i < m; ++i)
        f[i] = p[0] + p[1] * i - (g_shift + 2.0 * i);
}
void outerWithInnerFit(int, int, const double* x, double* f) {
    g_shift = x[0];
    double p[2] = {0, 0}, r[5];
    g_innerResult = miniMinpackSolve(5, 2, p, nullptr, r, nullptr, innerLine, nullptr, silentTrace, 0, 0);
    g_innerSlope = p[1];
    f[0] = p[0] - 3.0; // the inner intercept equals x: drives x to 3
    f[1] = 0.5 * (x[0] - 3.0);
}

TEST(Drivers, NestedRunsKeepTheirOwnCallbacks) {
    for (int method : {0, 2}) {
        double x = 10, f[2];
        ASSERT_TRUE(MinimizeNonLinear(2, 1, &x, nullptr, f, nullptr, outerWithInnerFit, nullptr, silentTrace, nullptr, 0, 0, method));
        EXPECT_NEAR(x, 3.0, 1e-8);
        EXPECT_EQ(g_innerResult, 1);
        EXPECT_NEAR(g_innerSlope, 2.0, 1e-10);
        // Same through the C driver nested in itself.
        double y = 10;
        ASSERT_GE(miniMinpackSolve(2, 1, &y, nullptr, f, nullptr, outerWithInnerFit, nullptr, silentTrace, 0, 0), 1);
        EXPECT_NEAR(y, 3.0, 1e-8);
    }
}

// Each level runs one more level inside its first residual evaluation.
int g_level = 0, g_deepest = 0;
std::vector<int> g_levelResults;
void recursive(int, int, const double* x, double* f) {
    ++g_level;
    g_deepest = std::max(g_deepest, g_level);
    if (g_level < 12 && static_cast<int>(g_levelResults.size()) < 12) {
        double y = 1, r[1];
        g_levelResults.push_back(0);
        const std::size_t mine = g_levelResults.size() - 1;
        g_levelResults[mine] = miniMinpackSolve(1, 1, &y, nullptr, r, nullptr, recursive, nullptr, silentTrace, 0, 0);
    }
    f[0] = x[0] - 2.0;
    --g_level;
}

TEST(Drivers, NestingDeeperThanTenLevelsFailsCleanly) {
    g_levelResults.clear();
    g_level = g_deepest = 0;
    double x = 0, f[1];
    // The outermost run plus nine nested ones fill the ten-entry stack; the eleventh is refused.
    ASSERT_EQ(miniMinpackSolve(1, 1, &x, nullptr, f, nullptr, recursive, nullptr, silentTrace, 0, 0), 1);
    EXPECT_NEAR(x, 2.0, 1e-10);
    ASSERT_GE(g_levelResults.size(), 10u);
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(g_levelResults[k], 1) << "level " << k + 2;
    EXPECT_EQ(g_levelResults[9], 0) << "level 11";
    EXPECT_EQ(g_deepest, 10);
}

// ---- Step constraint of the changed method ----

// Rosenbrock in the box x0 in [-2, 0.5], x1 in [-1, 2] unless a case sets another:
// the constrained minimum is (0.5, 0.25), where only 1 - x0 is left.
double kLower[2] = {-2.0, -1.0};
double kUpper[2] = {0.5, 2.0};
double g_slack = 0.0; // how far past a bound a trial point may round
int g_steps = 0, g_residualCalls = 0, g_jacobianCalls = 0, g_traces = 0;
bool g_leftTheBox = false;

void boxRosenbrock(int m, int n, const double* x, double* f) {
    ++g_residualCalls;
    for (int i = 0; i < 2; ++i)
        g_leftTheBox = g_leftTheBox || x[i] < kLower[i] - g_slack || x[i] > kUpper[i] + g_slack;
    rosenbrock(m, n, x, f);
}
void boxRosenbrockJ(int m, int n, const double* x, double* J) {
    ++g_jacobianCalls;
    rosenbrockJ(m, n, x, J);
}
void clampStep(int n, double* x, double* p) {
    ++g_steps;
    for (int i = 0; i < n; ++i)
        p[i] = std::min(std::max(p[i], x[i] - kUpper[i]), x[i] - kLower[i]);
}
void identityStep(int, double*, double*) { ++g_steps; }
void countingTrace(int, int, const double*, const double*, const double*) { ++g_traces; }

void ResetCounts() {
    g_steps = g_residualCalls = g_jacobianCalls = g_traces = 0;
    g_leftTheBox = false;
}

TEST(StepConstraint, ClampingKeepsEveryTrialPointInTheBox) {
    ResetCounts();
    double x[2] = {-1.2, 1.0}, f[2];
    ASSERT_TRUE(MinimizeNonLinear(2, 2, x, nullptr, f, nullptr, boxRosenbrock, boxRosenbrockJ, countingTrace,
                                  clampStep, 1e-14, 1, 2));
    EXPECT_FALSE(g_leftTheBox);
    // On the bound, and at the constrained minimum along it.
    EXPECT_EQ(x[0], 0.5);
    EXPECT_NEAR(x[1], 0.25, 1e-12);
    EXPECT_NEAR(f[0] * f[0] + f[1] * f[1], 0.25, 1e-14);
    // Once per proposed step: every residual call but the first is a trial point.
    EXPECT_EQ(g_steps, g_residualCalls - 1);
    EXPECT_GT(g_steps, 3);
    // The trace at the start of every iteration, and not once more at the end.
    EXPECT_EQ(g_traces, g_jacobianCalls);

    // Without the constraint the same start leaves the box for (1, 1).
    ResetCounts();
    double free[2] = {-1.2, 1.0};
    ASSERT_TRUE(MinimizeNonLinear(2, 2, free, nullptr, f, nullptr, boxRosenbrock, boxRosenbrockJ, countingTrace,
                                  nullptr, 0, 1, 2));
    EXPECT_TRUE(g_leftTheBox);
    EXPECT_NEAR(free[0], 1.0, 1e-8);
}

// Other boxes from the same start: the run ends where the gradient of the sum,
// g = J^T f, vanishes along every coordinate off its bound and pushes every
// coordinate on a bound outwards.
TEST(StepConstraint, ClampingEndsAtTheConstrainedMinimum) {
    struct Case {
        const char* what;
        double lower[2], upper[2];
        double x0, x1; // the minimum
        double tol;    // on x; on g, 100 times it
    };
    const Case cases[] = {
        {"x0 on its upper bound", {-2, -1}, {0.9, 2}, 0.9, 0.81, 1e-10},
        {"x1 held for a while, then let go", {-2, 0.9}, {2, 2}, 1.0, 1.0, 1e-10},
        // x0 is the root of 400 t^3 - 198 t - 2 near -0.7; the sum is flat there and
        // the run stops on its relative reduction (sqrt of the machine precision).
        {"x1 on its lower bound, a local minimum", {-1.5, 0.5}, {2, 2}, -0.6984564103311026, 0.5, 1e-7},
    };
    const double saved[4] = {kLower[0], kLower[1], kUpper[0], kUpper[1]};
    // x - (x - bound) may round one unit past the bound.
    g_slack = 1e-15;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 2; ++i)
            kLower[i] = c.lower[i], kUpper[i] = c.upper[i];
        ResetCounts();
        double x[2] = {-1.2, 1.0}, f[2];
        ASSERT_TRUE(MinimizeNonLinear(2, 2, x, nullptr, f, nullptr, boxRosenbrock, boxRosenbrockJ, countingTrace,
                                      clampStep, 1e-14, 1, 2));
        EXPECT_FALSE(g_leftTheBox);
        EXPECT_NEAR(x[0], c.x0, c.tol);
        EXPECT_NEAR(x[1], c.x1, c.tol);
        const double g[2] = {-20 * x[0] * f[0] - f[1], 10 * f[0]};
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(x[i] - kLower[i]) < 1e-12) {
                EXPECT_GT(g[i], 0.0) << i;
            } else if (std::fabs(x[i] - kUpper[i]) < 1e-12) {
                EXPECT_LT(g[i], 0.0) << i;
            } else {
                EXPECT_NEAR(g[i], 0.0, 100 * c.tol) << i;
            }
        }
    }
    g_slack = 0.0;
    kLower[0] = saved[0], kLower[1] = saved[1], kUpper[0] = saved[2], kUpper[1] = saved[3];
}

TEST(StepConstraint, IdentityCallbackChangesNothing) {
    double plain[2] = {-1.2, 1.0}, f[2];
    ASSERT_TRUE(MinimizeNonLinear(2, 2, plain, nullptr, f, nullptr, rosenbrock, rosenbrockJ, silentTrace, nullptr,
                                  0, 0, 2));
    ResetCounts();
    double seen[2] = {-1.2, 1.0};
    ASSERT_TRUE(MinimizeNonLinear(2, 2, seen, nullptr, f, nullptr, rosenbrock, rosenbrockJ, silentTrace,
                                  identityStep, 0, 0, 2));
    EXPECT_EQ(seen[0], plain[0]);
    EXPECT_EQ(seen[1], plain[1]);
    EXPECT_GT(g_steps, 0);
    // Method 0 never calls it.
    ResetCounts();
    double minpack[2] = {-1.2, 1.0};
    ASSERT_TRUE(MinimizeNonLinear(2, 2, minpack, nullptr, f, nullptr, rosenbrock, rosenbrockJ, silentTrace,
                                  identityStep, 0, 0, 0));
    EXPECT_EQ(g_steps, 0);
}

TEST(StepConstraint, TraceOncePerInterval) {
    for (int interval : {1, 2, 3, 5}) {
        ResetCounts();
        double x[2] = {-1.2, 1.0}, f[2];
        ASSERT_TRUE(MinimizeNonLinear(2, 2, x, nullptr, f, nullptr, boxRosenbrock, boxRosenbrockJ, countingTrace,
                                      nullptr, 0, interval, 2));
        EXPECT_EQ(g_traces, (g_jacobianCalls + interval - 1) / interval) << interval;
    }
}

// Residuals that cannot be computed beyond x = 1 (as a point reaching a
// camera's plane): such trial points are refused and the run ends finite.
void poleAtOne(int, int, const double* x, double* f) {
    f[0] = x[0] >= 1.0 ? std::nan("") : 1.0 / (1.0 - x[0]) - 0.5 * x[0];
    f[1] = x[0] - 3.0;
}

TEST(StepConstraint, NonFiniteTrialResidualsAreRefused) {
    double x = 0.0, f[2];
    ASSERT_TRUE(MinimizeNonLinear(2, 1, &x, nullptr, f, nullptr, poleAtOne, nullptr, silentTrace, nullptr, 0, 0, 2));
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_LT(x, 1.0);
    EXPECT_TRUE(std::isfinite(f[0]));
    EXPECT_TRUE(std::isfinite(f[1]));
}

} // namespace
