// The robust M-estimator: weight functions, the robust standard deviation, a line
// fit with gross outliers, and failures reported to the caller.
#include "foundation/mth/miniMEstimator.h"
#include "foundation/mth/mthLeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// A line y = a x + b through points with 0.01 noise and 20 % gross outliers.
struct LineData {
    // The vectors run in parallel: index i names the same point in all three, and the residual
    // callbacks read x and y up to the m they are given.
    std::vector<double> x, y;
    std::vector<bool> outlier;
};
// Carries the data to the callbacks, whose signature has no context argument. Each test points it
// at its own local LineData before a run, and the pointer dangles once that test returns.
const LineData* line = nullptr;

// Needs m of at least 2, because the spacing divides by m - 1. The seed is fixed, but the standard
// leaves the distributions' algorithms open, so tests compare fits with tolerances, not exact
// values.
LineData makeLine(int m) {
    LineData d;
    std::mt19937 random(99);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::uniform_real_distribution<double> offset(2.0, 5.0);
    for (int i = 0; i < m; ++i) {
        const double x = -1.0 + 2.0 * i / (m - 1);
        // One point in five, starting at index 2: m = 20 spoils 2, 7, 12 and 17. The offsets are
        // all positive, so the outliers cannot cancel each other.
        const bool bad = i % 5 == 2;
        d.x.push_back(x);
        d.y.push_back(1.5 * x - 0.5 + noise(random) + (bad ? offset(random) : 0.0));
        d.outlier.push_back(bad);
    }
    return d;
}

void lineResiduals(int m, int, const double* p, double* f) {
    for (int i = 0; i < m; ++i)
        f[i] = p[0] * line->x[i] + p[1] - line->y[i];
}

// Column order: the m slopes come first, then the m ones for the intercept. With m = 50, point 3
// fills j[3] and j[53].
void lineJacobian(int m, int, const double*, double* j) {
    for (int i = 0; i < m; ++i) {
        j[i] = line->x[i];
        j[i + m] = 1.0;
    }
}

// A hard cut at three robust deviations.
double userCut(double x) {
    return std::fabs(x) < 3.0 ? 1.0 : 0.0;
}

TEST(MiniMEstimator, UserCodeWithoutFunctionFails) {
    // The registered function outlives a call, so one left by another test, such as userCut, must
    // be cleared here.
    miniSetWeightFunction(nullptr);
    const LineData d = makeLine(20);
    line = &d;
    double p[2] = {0, 0};
    testing::internal::CaptureStderr();
    EXPECT_EQ(miniMEstimator(20, 2, p, nullptr, nullptr, nullptr, lineResiduals, lineJacobian, nullptr, 0.0,
                             -1, 5, MINI_WEIGHT_USER, nullptr),
              0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: User-defined weight function is not supplied.\n"
                                                      "     Please first call \"miniSetWeightFunction\".\n");
}

TEST(MiniMEstimator, WeightFunctionValues) {
    struct Case {
        int code;
        double x, weight;
    };
    // The expected values are square roots of the textbook weights, as suits a factor applied to a
    // residual before squaring. Huber at 10 gives sqrt(1.345 / 10), about 0.367; L1-L2 at x * x =
    // 30 gives 1 / sqrt(1 + 15) = 0.25, whose root is 0.5.
    const Case cases[] = {
        {MINI_WEIGHT_TUKEY, 0.0, 1.0},
        {MINI_WEIGHT_TUKEY, 2.0, 1.0 - std::pow(2.0 / 4.6851, 2)},
        {MINI_WEIGHT_TUKEY, 4.6851, 0.0},
        {MINI_WEIGHT_TUKEY, -10.0, 0.0},
        {MINI_WEIGHT_TUKEY, 10.0, 0.0},
        {MINI_WEIGHT_HUBER, 1.0, 1.0},
        {MINI_WEIGHT_HUBER, -10.0, std::sqrt(1.345 / 10.0)},
        {MINI_WEIGHT_HUBER, 10.0, std::sqrt(1.345 / 10.0)},
        {MINI_WEIGHT_CAUCHY, 2.3849, 1.0 / std::sqrt(2.0)},
        {MINI_WEIGHT_CAUCHY, -2.3849, 1.0 / std::sqrt(2.0)},
        {MINI_WEIGHT_FAIR, 1.3998, 1.0 / std::sqrt(2.0)},
        {MINI_WEIGHT_FAIR, -1.3998, 1.0 / std::sqrt(2.0)},
        {MINI_WEIGHT_L1L2, std::sqrt(30.0), 0.5},
        {MINI_WEIGHT_L1L2, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        const miniWeightFunction w = miniWeightFunctionByCode(c.code);
        // Must be an ASSERT: the next line calls through the pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w(c.x), c.weight, 1e-15) << c.code << " at " << c.x;
    }
    // Zero exactly from the cut on, also for the stored reciprocal.
    EXPECT_EQ(miniWeightFunctionByCode(MINI_WEIGHT_TUKEY)(4.6851), 0.0);
    EXPECT_EQ(miniWeightFunctionByCode(6), nullptr);
    // Infinitely far residuals get finite zero weights.
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(miniWeightFunctionByCode(code)(HUGE_VAL), 0.0) << code;
}

TEST(MiniMEstimator, RobustLineFitWithEachWeightFunction) {
    const LineData d = makeLine(50);
    line = &d;
    miniSetWeightFunction(userCut);
    // Plain least squares is pulled away by the outliers.
    double plain[2] = {0, 0};
    ASSERT_EQ(miniMinpackSolve(50, 2, plain, nullptr, nullptr, nullptr, lineResiduals, lineJacobian, nullptr,
                               0.0, -1),
              1);
    // The x values are symmetric about 0, so the plain intercept is the mean of y. A fifth of the
    // points raised by at least 2 shift it by at least 0.4, apart from the small noise.
    EXPECT_GT(std::fabs(plain[1] + 0.5), 0.3);

    for (int code : {1, 2, 3, 4, 5, 10}) {
        // Every code starts again from zero, so no fit profits from the one before. The negative
        // sigma would fail the lower bound below if it were never written.
        double p[2] = {0, 0}, sigma = -1.0, covar[4];
        std::vector<double> fvec(50);
        ASSERT_EQ(miniMEstimator(50, 2, p, nullptr, fvec.data(), covar, lineResiduals, lineJacobian, nullptr,
                                 0.0, -1, 20, code, &sigma),
                  1)
            << code;
        // The margin is three times the noise, leaving room for weight functions that only damp
        // the one-sided outliers and so keep a small bias.
        EXPECT_NEAR(p[0], 1.5, 0.03) << code;
        EXPECT_NEAR(p[1], -0.5, 0.03) << code;
        // The inliers' residuals at the noise level.
        double sum = 0.0;
        int count = 0;
        std::vector<double> r(50);
        // Evaluated afresh at the returned p, so these residuals carry no weights.
        lineResiduals(50, 2, p, r.data());
        for (int i = 0; i < 50; ++i)
            if (!d.outlier[i]) {
                sum += r[i] * r[i];
                ++count;
            }
        EXPECT_LT(std::sqrt(sum / count), 0.02) << code;
        EXPECT_GT(sigma, 0.005) << code;
        EXPECT_LT(sigma, 0.04) << code;
        EXPECT_TRUE(std::isfinite(covar[0]) && covar[0] > 0.0) << code;
    }
}

// f_i = p - d_i: the median absolute residual at p = 0 is a median of |d|.
const double* dataValues = nullptr;
// Reads m values from dataValues, which must be set before the run. The tests pass no Jacobian
// with it.
void offsets(int m, int, const double* p, double* f) {
    for (int i = 0; i < m; ++i)
        f[i] = p[0] - dataValues[i];
}

TEST(MiniMEstimator, RobustStandardDeviationFromTheLowerMedian) {
    static const double d[6] = {-0.4, 0.1, 0.3, -0.2, 5.0, 0.25};
    dataValues = d;
    double p[1] = {0.0}, sigma = 0.0;
    // One run: sigma from the start residuals. |d| sorted: 0.1 0.2 0.25 0.3 0.4 5;
    // the lower middle value of six is 0.25.
    ASSERT_EQ(miniMEstimator(6, 1, p, nullptr, nullptr, nullptr, offsets, nullptr, nullptr, 0.0, -1, 1,
                             MINI_WEIGHT_HUBER, &sigma),
              1);
    // Here m - n = 5, so the small-sample factor is 1 + 5/5 = 2 and sigma is about 0.741. Taking
    // the upper middle value, 0.3, would give about 0.890.
    EXPECT_DOUBLE_EQ(sigma, 1.482602218 * (1.0 + 5.0 / 5.0) * 0.25);

    // Prior weights multiply the residuals before the median.
    const double prior[6] = {2, 2, 2, 2, 2, 2};
    // The previous run moved p; the expected median holds only for residuals taken at 0.
    p[0] = 0.0;
    ASSERT_EQ(miniMEstimator(6, 1, p, prior, nullptr, nullptr, offsets, nullptr, nullptr, 0.0, -1, 1,
                             MINI_WEIGHT_HUBER, &sigma),
              1);
    // The prior weight doubles the median from 0.25 to 0.5; the 2.0 is still the factor 1 + 5/5.
    EXPECT_DOUBLE_EQ(sigma, 1.482602218 * 2.0 * 0.5);
}

TEST(MiniMEstimator, ZeroSigmaGivesFiniteWeights) {
    // More than half of the data fit exactly: sigma is 0 at the start.
    static const double d[7] = {1.0, 1.0, 1.0, 1.0, 1.0, 3.0, -2.0};
    dataValues = d;
    // At p = 1 five residuals are 0 and the others are -2 and 3. Scaling by a zero sigma would
    // turn them into 0/0 or infinity, which must not reach the solution.
    for (int code = 1; code <= 5; ++code) {
        double p[1] = {1.0}, sigma = -1.0;
        std::vector<double> fvec(7);
        ASSERT_EQ(miniMEstimator(7, 1, p, nullptr, fvec.data(), nullptr, offsets, nullptr, nullptr, 0.0, -1,
                                 3, code, &sigma),
                  1);
        EXPECT_EQ(p[0], 1.0) << code;
        EXPECT_EQ(sigma, 0.0) << code;
        for (double f : fvec)
            EXPECT_FALSE(std::isnan(f)) << code;
    }
}

TEST(MiniMEstimator, PrintLevelReportsIterationsAndOutliers) {
    static const double d[6] = {0.1, -0.1, 0.05, -0.05, 0.0, 50.0};
    dataValues = d;
    double p[1] = {0.0};
    testing::internal::CaptureStdout();
    // The start residuals have the lower median 0.05, so sigma is about 0.148 and the value 50
    // lies far past Tukey's cut. The trace callback prints nothing, so it cannot supply the text
    // sought below.
    ASSERT_EQ(miniMEstimator(
                  6, 1, p, nullptr, nullptr, nullptr, offsets, nullptr,
                  [](int, int, const double*, const double*, const double*) {}, 0.0, 1, 1, MINI_WEIGHT_TUKEY,
                  nullptr),
              1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\nM-estimator, iteration 0 ...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Robust standard deviation: "), std::string::npos) << out;
    // Data are numbered from 0: 5 is the value 50, and 4 is the exact fit 0.0.
    EXPECT_NE(out.find("Data 5 is an outlier.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Data 4 is an outlier."), std::string::npos) << out;
}

TEST(MiniMEstimator, FailuresAreReportedNotFatal) {
    const LineData d = makeLine(20);
    line = &d;
    struct Case {
        int m, code;
        std::string message;
    };
    // As many data as parameters is refused too, since the factor 1 + 5/(m - n) would divide by
    // zero.
    const Case cases[] = {
        {2, MINI_WEIGHT_HUBER, "Error: Two few data (2 < Nbr of Param 2)!\n"},
        {1, MINI_WEIGHT_HUBER, "Error: Two few data (1 < Nbr of Param 2)!\n"},
        {20, 7, "Error: Weight function 7 does not exist.\n"},
        {20, 0, "Error: Weight function 0 does not exist.\n"},
    };
    for (const Case& c : cases) {
        // Recognisable start values, exact in binary, show that a refused call leaves both the
        // parameters and sigma untouched.
        double p[2] = {0.25, 0.75}, sigma = 42.0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(miniMEstimator(c.m, 2, p, nullptr, nullptr, nullptr, lineResiduals, lineJacobian, nullptr,
                                 0.0, -1, 5, c.code, &sigma),
                  0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(p[0], 0.25);
        EXPECT_EQ(p[1], 0.75);
        EXPECT_EQ(sigma, 42.0);
    }
}

} // namespace
