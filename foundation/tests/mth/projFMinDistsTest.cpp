// Refinement of the fundamental matrix: the seven-parameter map, its derivatives,
// the four criteria with their covariance, and failures on degenerate data.
#include "foundation/mth/projFMinDists.h"
#include "foundation/mth/miniMEstimator.h"
#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"
#include "foundation/mth/projFUsingSVD.h"
#include "foundation/mth/projFund.h"
#include "foundation/mth/projReconsIter.h"
#include "foundation/mth/projTrans.h"
#include "foundation/tests/TwoViewScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace twoview;

namespace {

// Reading through mthMatCoeff gives row order whichever way the matrix is stored, so results in
// column order can be compared directly with the plain arrays.
Mat3 values3(mthMat m) {
    Mat3 v{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[3 * i + j] = *mthMatCoeff(m, i, j);
    return v;
}

// Each criterion's own sum of squares over the scene's correspondences.
double symmetricCost(const Mat3& f, const Scene& s, bool inliersOnly = false) {
    // With inliersOnly the marked outliers are skipped. That lets a robust fit be judged on the
    // good matches alone, where the outliers' own large residuals would hide its quality.
    double sum = 0.0;
    for (int i = 0; i < s.size(); ++i)
        if (!inliersOnly || !s.outlier[i])
            sum += std::pow(fundSymmetricResidualArray(f.data(), s.image1[i].data(), s.image2[i].data()), 2);
    return sum;
}

// One residual per correspondence, so the matching RMS divides by the number of points, not by
// twice that number.
double sampsonCost(const Mat3& f, const Scene& s) {
    double sum = 0.0;
    for (int i = 0; i < s.size(); ++i)
        sum += std::pow(fundSampsonResidualArray(f.data(), s.image1[i].data(), s.image2[i].data()), 2);
    return sum;
}

// Takes F by value because the matrix record refers to the array's memory and needs it writable. F
// is turned into a camera pair, each match is reconstructed as a space point, and the costs of the
// points are added up. The returned values are added without squaring, unlike the residuals above:
// they are already sums of squares.
double reprojectionCost(Mat3 f, const Scene& s) {
    mthMat fm = mthMatFromCArrayRef(f.data(), 3, 3);
    double a[12], b[12];
    mthMat p1 = mthMatFromCArrayRef(a, 3, 4), p2 = mthMatFromCArrayRef(b, 3, 4);
    EXPECT_EQ(projCanonicalCameras(fm, &p1, &p2), 0);
    double sum = 0.0;
    for (int i = 0; i < s.size(); ++i) {
        double x[4];
        mthVect xv = mthVectFromArrayRef(x, 4);
        sum += projReconsIterative(p1, p2, s.m1[i], s.m2[i], 2, &xv, nullptr);
    }
    return sum;
}

// A rank-2 matrix whose lower-right block of rows and columns 1, 2 dominates.
Mat3 dominatedByLowerRightBlock() {
    // The entries alone do not have rank 2. The matrix record refers to f itself, so projFRank2
    // corrects the array in place and f can be returned directly.
    Mat3 f{0.01, 0.02, 0.03, 0.015, 1.0, 0.2, 0.025, 0.3, 2.0};
    mthMat m = mthMatFromCArrayRef(f.data(), 3, 3);
    EXPECT_EQ(projFRank2(&m, 0), 0);
    return f;
}

TEST(FundParams, MapRoundTripGivesBackTheMatrix) {
    const Scene scene(1, 0.0);
    const Mat3 f = scene.fundamental();
    Mat3 permuted{};
    // A cyclic shift of rows and columns, for example permuted[0] = f[5]. It keeps the rank at 2
    // but moves the large entries and the epipole components, so the choice of map is tried from
    // another layout.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            permuted[3 * i + j] = f[3 * ((i + 1) % 3) + (j + 2) % 3];
    const Mat3 cases[] = {f, transpose(f), permuted, dominatedByLowerRightBlock()};
    // The loop copies each case, since the record needs writable memory and the cases are const.
    for (Mat3 c : cases) {
        mthMat m = mthMatFromCArrayRef(c.data(), 3, 3);
        double p[7], back[9];
        const int code = fundMatrixToParams(m, p);
        // The code names the chosen map and has to travel with the parameters: the same seven
        // numbers under another code describe another matrix. Negative values mean failure.
        ASSERT_GE(code, 0);
        ASSERT_EQ(fundParamsToMatrix(p, code, back), 0);
        // Seven parameters carry neither scale nor sign. The way back fixes the norm at 1, and the
        // comparison with the original is therefore only up to a factor.
        EXPECT_NEAR(frobenius(back), 1.0, 1e-14);
        EXPECT_LT(proportionalityError(back, c.data()), 1e-9) << "map code " << code;
    }
    // Rows and columns 0 left out, the block's largest entry at (2, 2).
    Mat3 d = dominatedByLowerRightBlock();
    double p[7];
    // The code packs four indices from 0 to 2, two bits each: left-out row, left-out column, then
    // row and column of the block's largest entry. Here that is 0 + 0 + 32 + 128 = 160.
    EXPECT_EQ(fundMatrixToParams(mthMatFromCArrayRef(d.data(), 3, 3), p), 0 + 4 * 0 + 16 * 2 + 64 * 2);
    EXPECT_NEAR(p[4], d[4] / d[8], 1e-15); // the other block entries in row order
    EXPECT_NEAR(p[6], d[7] / d[8], 1e-15);
    // Not a map.
    double out[9];
    EXPECT_EQ(fundParamsToMatrix(p, 0, out), -1); // (r1, c1) in the left-out row and column
    EXPECT_EQ(fundParamsToMatrix(p, 3, out), -1); // row 3
}

TEST(FundParams, NonFiniteParametersAreReported) {
    // The right epipole (0, 0, 1) has a zero component; a map that divides by it.
    Mat3 f{0, 1, 0, -1, 0, 0, 0, 0, 0};
    // Code 144 leaves out row 0 and column 0 and takes entry (1, 2) as the divisor of the block.
    // e[0], e2[0] and f[5] are all 0, so the epipole ratios and the block's scale both fail and
    // each has its own message.
    const double e[3] = {0, 0, 1}, e2[3] = {0, 0, 1};
    double p[7];
    testing::internal::CaptureStderr();
    fundCalculateParameters(f.data(), e, e2, 0 + 4 * 0 + 16 * 1 + 64 * 2, p);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("fundCalculateParameters(): infinite number 1 / 0 1 / 0\n"), std::string::npos) << err;
    EXPECT_NE(err.find("fundCalculateParameters(): not a number max 0\n"), std::string::npos) << err;
}

TEST(FundParams, JacobianOfTheMapMatchesDifferences) {
    const Scene scene(1, 0.0);
    Mat3 f = scene.fundamental();
    double p[7];
    const int code = fundMatrixToParams(mthMatFromCArrayRef(f.data(), 3, 3), p);
    ASSERT_GE(code, 0);
    double g[9], jac[63];
    // This is the map before scaling to unit norm, so the Jacobian holds no normalisation term. It
    // has nine rows of seven: the derivative of entry i by parameter k is at 7i + k.
    ASSERT_EQ(fundParamsToMatrixUnscaled(p, code, g, jac), 0);
    for (int k = 0; k < 7; ++k) {
        // The step grows with the parameter, 1e-3 for a value of 1000 but never below 1e-6, so
        // that rounding does not swamp the difference of large values.
        const double h = 1e-6 * std::max(1.0, std::fabs(p[k]));
        double plus[7], minus[7], gp[9], gm[9];
        std::copy(p, p + 7, plus);
        std::copy(p, p + 7, minus);
        plus[k] += h;
        minus[k] -= h;
        // The code stays that of the unperturbed point. Choosing the map anew for each side could
        // switch to another one and make the difference meaningless.
        fundParamsToMatrixUnscaled(plus, code, gp, nullptr);
        fundParamsToMatrixUnscaled(minus, code, gm, nullptr);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(jac[7 * i + k], (gp[i] - gm[i]) / (2 * h),
                        1e-6 * std::max(1.0, std::fabs(jac[7 * i + k])))
                << "entry " << i << " parameter " << k;
    }
}

TEST(FundParams, ResidualDerivativesMatchDifferences) {
    // The noise keeps the residuals away from zero. On exact data every derivative term with the
    // residual as a factor would vanish, and an error in it would go unnoticed.
    const Scene scene(3, 0.002);
    const Mat3 f = scene.fundamental();
    using Residual = double (*)(const double*, const double*, const double*);
    using Derivative = void (*)(const double*, const double*, const double*, double*);
    const std::pair<Residual, Derivative> kinds[] = {{fundSymmetricResidualArray, fundSymmetricDerivatives},
                                                     {fundSampsonResidualArray, fundSampsonDerivatives}};
    for (const auto& [residual, derivative] : kinds)
        for (int i = 0; i < scene.size(); ++i) {
            const double* a = scene.image1[i].data();
            const double* b = scene.image2[i].data();
            double d[9];
            derivative(f.data(), a, b, d);
            // The nine entries are varied one at a time as free variables, so the perturbed
            // matrices need not have rank 2. The derivatives are by entries of F; the step to the
            // seven parameters is the Jacobian tested above.
            for (int k = 0; k < 9; ++k) {
                Mat3 plus = f, minus = f;
                plus[k] += 1e-7;
                minus[k] -= 1e-7;
                const double numeric = (residual(plus.data(), a, b) - residual(minus.data(), a, b)) / 2e-7;
                EXPECT_NEAR(d[k], numeric, 1e-6 * std::max(1.0, std::fabs(numeric))) << i << " " << k;
            }
        }
}

TEST(FundParams, CovariancePropagatesThroughTheScaledMap) {
    const Scene scene(1, 0.0);
    Mat3 f = scene.fundamental();
    double p[7];
    const int code = fundMatrixToParams(mthMatFromCArrayRef(f.data(), 3, 3), p);
    // With C_p = e_k e_k^T the covariance is d d^T for d = dF/dp_k of the unit F.
    for (int k = 0; k < 7; ++k) {
        // covP must start at zero, as just one diagonal entry is set: 8k is the index 7k + k of
        // entry (k, k).
        double covP[49] = {}, unit[9], covF[81];
        covP[8 * k] = 1.0;
        ASSERT_EQ(fundParamsToMatrixCov(p, covP, code, unit, covF), 0);
        double plus[7], minus[7], fp[9], fm[9], d[9];
        std::copy(p, p + 7, plus);
        std::copy(p, p + 7, minus);
        plus[k] += 1e-6;
        minus[k] -= 1e-6;
        // The scaled map is used here, unlike in the Jacobian test, because the covariance belongs
        // to the unit-norm F and must include the effect of normalising.
        fundParamsToMatrix(plus, code, fp);
        fundParamsToMatrix(minus, code, fm);
        for (int i = 0; i < 9; ++i)
            d[i] = (fp[i] - fm[i]) / 2e-6;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                EXPECT_NEAR(covF[9 * i + j], d[i] * d[j], 1e-7) << k;
        EXPECT_LT(proportionalityError(unit, f.data()), 1e-9);
    }
}

struct CriterionCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int criterion;
};

class Refinement : public testing::TestWithParam<CriterionCase> {};

// The linear estimate f0 is the yardstick: each refinement must end below the cost f0 has under
// the same criterion. The costs are recomputed here from the returned matrix, independently of the
// reported RMS.
TEST_P(Refinement, LowersItsCriterionAndGivesACovariance) {
    const Scene scene(50, 0.0005);
    const int criterion = GetParam().criterion;
    mthMat start = projFUsingSVD(scene.m1.data(), scene.m2.data(), 50, nullptr, 0);
    ASSERT_FALSE(mthMatIsNil(start));
    const Mat3 f0 = values3(start);

    // Starts as nil so that the refinement supplies the 9 by 9 matrix, which the test then has to
    // free.
    mthMat cov = MTH_MAT_NIL;
    double rms = -1.0;
    mthMat f = MTH_MAT_NIL;
    if (criterion == FUND_CRITERION_SYMMETRIC)
        f = projFMinDistsSymmetric(scene.m1.data(), scene.m2.data(), 50, nullptr, 0, &cov, &rms);
    else if (criterion == FUND_CRITERION_REPROJECTION)
        f = projFMinDistsReprojection(scene.m1.data(), scene.m2.data(), 50, nullptr, 0, &cov, &rms);
    else
        f = projFMinDistsSampson(scene.m1.data(), scene.m2.data(), 50, nullptr, 0, &cov, &rms);
    ASSERT_FALSE(mthMatIsNil(f));
    const Mat3 f1 = values3(f);
    EXPECT_NEAR(frobenius(f1.data()), 1.0, 1e-12);
    // Rank 2 comes from the parametrisation itself, so the determinant is zero up to rounding and
    // needs no later correction.
    EXPECT_NEAR(det3(f1.data()), 0.0, 1e-12);

    // Lower under its own criterion, and the RMS is that criterion's.
    double before = 0.0, after = 0.0;
    // Number of scalar distances behind the RMS: two per match for the symmetric criterion (one in
    // each image), four for reprojection (two coordinates in each image), one for Sampson. With 50
    // matches, an RMS of 0.0005 under the symmetric criterion means a cost of 2.5e-7 * 100 =
    // 2.5e-5.
    int divisor = 0;
    if (criterion == FUND_CRITERION_SYMMETRIC) {
        before = symmetricCost(f0, scene);
        after = symmetricCost(f1, scene);
        divisor = 2 * 50;
    } else if (criterion == FUND_CRITERION_REPROJECTION) {
        before = reprojectionCost(f0, scene);
        after = reprojectionCost(f1, scene);
        divisor = 4 * 50;
    } else {
        before = sampsonCost(f0, scene);
        after = sampsonCost(f1, scene);
        divisor = 50;
    }
    EXPECT_LT(after, before);
    EXPECT_NEAR(rms * rms * divisor, after, 1e-6 * after);
    // The residuals are at the 0.5 px noise level.
    EXPECT_LT(rms, 0.0007);
    EXPECT_LT(proportionalityError(f1.data(), scene.fundamental().data()), 0.1);

    // The covariance of unit-norm F: symmetric, positive on its diagonal, F in its
    // null space, and of the size of the actual error.
    ASSERT_EQ(nrows(cov), 9);
    ASSERT_EQ(ncols(cov), 9);
    double trace = 0.0;
    for (int i = 0; i < 9; ++i) {
        // Row i of the covariance times F. With the norm held at 1, a small change of F is
        // orthogonal to F to first order, so there is no variance along F and the product
        // vanishes.
        double cf = 0.0;
        for (int j = 0; j < 9; ++j) {
            const double cij = *mthMatCoeff(cov, i, j);
            ASSERT_TRUE(std::isfinite(cij));
            EXPECT_NEAR(cij, *mthMatCoeff(cov, j, i), 1e-12);
            cf += cij * f1[j];
        }
        EXPECT_GE(*mthMatCoeff(cov, i, i), 0.0);
        trace += *mthMatCoeff(cov, i, i);
        EXPECT_NEAR(cf, 0.0, 1e-9);
    }
    Mat3 truth = scene.fundamental();
    // F is defined only up to sign. The diagonal entries decide whether the truth is flipped;
    // otherwise a good estimate of opposite sign would count as a large error.
    const double sign = f1[0] * truth[0] + f1[4] * truth[4] + f1[8] * truth[8] < 0 ? -1.0 : 1.0;
    double err2 = 0.0;
    for (int i = 0; i < 9; ++i)
        err2 += std::pow(f1[i] - sign * truth[i], 2);
    EXPECT_GT(trace, 0.0);
    // The trace is the expected squared error, and this is a single sample of it, so only the
    // order of magnitude is tested: a factor of 100 in the square is a factor of 10 in the error
    // itself.
    EXPECT_GT(err2 / trace, 0.01);
    EXPECT_LT(err2 / trace, 100.0);

    mthMatFree(&start);
    mthMatFree(&f);
    mthMatFree(&cov);
}

INSTANTIATE_TEST_SUITE_P(Criteria, Refinement,
                         testing::Values(CriterionCase{"Symmetric", FUND_CRITERION_SYMMETRIC},
                                         CriterionCase{"Reprojection", FUND_CRITERION_REPROJECTION},
                                         CriterionCase{"Sampson", FUND_CRITERION_SAMPSON}),
                         [](const testing::TestParamInfo<CriterionCase>& info) { return info.param.name; });

// Every fifth match of the second image moved 20 to 100 px off its epipolar line,
// alternately to either side: 20 % gross outliers.
void addGrossOutliers(Scene& scene) {
    // The fixed seed gives the same outliers on every run, which the thresholds of the robust test
    // depend on.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> distance(0.02, 0.1);
    const Mat3 f = scene.fundamental();
    // Indices 2, 7, ..., 47 for 50 matches: ten outliers and 40 inliers, the number the robust
    // test uses as a constant.
    for (int i = 2; i < scene.size(); i += 5) {
        // F times the first image's point is its epipolar line in the second image. Dividing (l0,
        // l1) by its length gives the unit normal, so the shift of d below moves the point by
        // exactly d across the line. A shift along the line would leave the epipolar residual
        // unchanged.
        const Vec3 l = times(f, scene.image1[i]);
        const double n = std::hypot(l[0], l[1]);
        // i / 5 counts the outliers: i = 2 gives 0 and a negative shift, i = 7 gives 1 and a
        // positive one. Alternating sides keeps them from agreeing on one common displacement.
        const double d = distance(random) * ((i / 5) % 2 ? 1.0 : -1.0);
        scene.image2[i][0] += d * l[0] / n;
        scene.image2[i][1] += d * l[1] / n;
        scene.outlier[i] = true;
    }
}

TEST(RobustRefinement, InliersStayAtTheNoiseLevelWithEachWeightFunction) {
    Scene scene(50, 0.0005, 0.0, 11);
    addGrossOutliers(scene);
    const int inliers = 40;
    // RMS distance in pixels, with two distances per inlier and 1000 pixels to the unit: a cost of
    // 2e-5 gives sqrt(2e-5 / 80) * 1000 = 0.5.
    auto pixels = [&](double cost) { return std::sqrt(cost / (2 * inliers)) * 1000.0; };
    // Measured with the true F on this very scene, so the limits below follow the noise actually
    // drawn and not its nominal size.
    const double noiseLevel = pixels(symmetricCost(scene.fundamental(), scene, true));

    // A start from the inliers alone, as a sampling step would give it.
    std::vector<double> inlierWeights(50);
    for (int i = 0; i < 50; ++i)
        inlierWeights[i] = scene.outlier[i] ? 0.0 : 1.0;
    mthMat start = projFUsingSVD(scene.m1.data(), scene.m2.data(), 50, inlierWeights.data(), 0);
    ASSERT_FALSE(mthMatIsNil(start));

    // Least squares over all data is pulled far away by the outliers.
    testing::internal::CaptureStdout();
    // An iteration limit of 0 selects the plain symmetric least squares, and no weights are
    // passed, so the outliers count in full. The warning this prints is captured and dropped.
    mthMat plain = projFMinDistsRobustFrom(start, scene.m1.data(), scene.m2.data(), 50, nullptr, 0, nullptr,
                                           nullptr, 0, MINI_WEIGHT_HUBER, nullptr);
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(mthMatIsNil(plain));
    const double plainCost = symmetricCost(values3(plain), scene, true);
    EXPECT_GT(pixels(plainCost), 10.0 * noiseLevel);
    mthMatFree(&plain);

    // Each weight function begins from the same start matrix, so the results do not depend on the
    // order of the codes.
    for (int code = 1; code <= 5; ++code) {
        mthMat cov = MTH_MAT_NIL;
        double rms = -1.0, sigma = -1.0;
        mthMat f = projFMinDistsRobustFrom(start, scene.m1.data(), scene.m2.data(), 50, nullptr, 0, &cov,
                                           &rms, 20, code, &sigma);
        ASSERT_FALSE(mthMatIsNil(f)) << code;
        const double cost = symmetricCost(values3(f), scene, true);
        EXPECT_LT(cost, plainCost) << code;
        EXPECT_GT(sigma, 0.0) << code;
        EXPECT_FALSE(mthMatIsNil(cov)) << code;
        EXPECT_TRUE(std::isfinite(rms)) << code;
        // The inliers at the noise level, as from the true F.
        EXPECT_LT(pixels(cost), 1.5 * noiseLevel) << code;
        // In pixels this is 2, four times the noise: the scale estimate must not be inflated by
        // outliers of 20 pixels and more.
        EXPECT_LT(sigma, 0.002) << code;
        mthMatFree(&f);
        mthMatFree(&cov);
    }
    mthMatFree(&start);
}

TEST(RobustRefinement, NoIterationsWarnsAndUsesTheSymmetricCriterion) {
    const Scene scene(30, 0.0005);
    mthMat a = projFMinDistsSymmetric(scene.m1.data(), scene.m2.data(), 30, nullptr, 0, nullptr, nullptr);
    // An arbitrary mark: the fallback estimates no scale and must leave the caller's variable as
    // it was.
    double sigma = 42.0;
    testing::internal::CaptureStdout();
    mthMat b =
        projFMinDistsRobust(scene.m1.data(), scene.m2.data(), 30, nullptr, 0, nullptr, nullptr, 0, 1, &sigma);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: maxIter <= 0, the standard NLS is used.\n");
    ASSERT_FALSE(mthMatIsNil(a));
    ASSERT_FALSE(mthMatIsNil(b));
    // Exact equality is intended. The fallback runs the same computation on the same data, so even
    // the last bit has to agree.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a.values[i], b.values[i]);
    EXPECT_EQ(sigma, 42.0);
    mthMatFree(&a);
    mthMatFree(&b);
}

TEST(RefineFundamentalMatrix, RefinesIntoTheCallersOwnMemory) {
    // RefineFundamentalMatrix has no argument for the criterion and uses the one left set by the
    // last refinement. The Sampson call therefore has to come before it; another refinement in
    // between would change what is minimised.
    const Scene scene(40, 0.0005);
    // The criterion stays in force: Sampson distances for what follows.
    mthMat first = projFMinDistsSampson(scene.m1.data(), scene.m2.data(), 40, nullptr, 0, nullptr, nullptr);
    ASSERT_FALSE(mthMatIsNil(first));

    // A start in column order over a local array: refined where it lies.
    mthMat linear = projFUsingSVD(scene.m1.data(), scene.m2.data(), 40, nullptr, 0);
    double local[9];
    // The record views local in column order. Copying goes entry by entry through mthMatCoeff,
    // since a raw copy between different storage orders would transpose F.
    mthMat f = mthMatFromFArrayRef(local, 3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            *mthMatCoeff(f, i, j) = *mthMatCoeff(linear, i, j);
    double cov[81] = {};
    mthMat c = mthMatFromCArrayRef(cov, 9, 9);
    double rms = -1.0;
    ASSERT_EQ(RefineFundamentalMatrix(scene.m1.data(), scene.m2.data(), 40, nullptr, 0, &f, &c, &rms), 0);
    // Equal pointers show that the results were written into the caller's arrays and that the
    // records were not redirected to new memory. Neither f nor c is freed here.
    EXPECT_EQ(f.values, local);
    EXPECT_EQ(c.values, cov);
    EXPECT_LT(proportionalityError(values3(f).data(), values3(first).data()), 1e-6);
    EXPECT_NEAR(rms * rms * 40, sampsonCost(values3(f), scene), 1e-12);
    // Indices 0, 40 and 80 are the diagonal entries (0, 0), (4, 4) and (8, 8) of the 9 by 9
    // matrix.
    EXPECT_GT(cov[0] + cov[40] + cov[80], 0.0);
    mthMatFree(&first);
    mthMatFree(&linear);
}

TEST(RefineFundamentalMatrix, FromAGivenStart) {
    const Scene scene(40, 0.0005);
    Mat3 truth = scene.fundamental();
    // A start off the truth: rows mixed a little, still rank 2.
    Mat3 s = truth;
    // Adding a multiple of row 1 to row 0 is an invertible row operation, so the rank stays 2
    // while the epipolar geometry changes.
    for (int j = 0; j < 3; ++j)
        s[j] += 0.05 * truth[3 + j];
    mthMat start = mthMatFromCArrayRef(s.data(), 3, 3);
    // start refers to the memory of s, so a refinement that wrote into its start would show up as
    // a difference from this copy.
    const Mat3 kept = s;
    mthMat a =
        projFMinDistsSampsonFrom(start, scene.m1.data(), scene.m2.data(), 40, nullptr, 0, nullptr, nullptr);
    mthMat b = projFMinDistsReprojectionFrom(start, scene.m1.data(), scene.m2.data(), 40, nullptr, 0, nullptr,
                                             nullptr);
    double sigma = 0.0;
    mthMat c = projFMinDistsRobustFrom(start, scene.m1.data(), scene.m2.data(), 40, nullptr, 0, nullptr,
                                       nullptr, 10, MINI_WEIGHT_HUBER, &sigma);
    EXPECT_EQ(s, kept) << "the start stays as it was";
    for (mthMat* m : {&a, &b, &c}) {
        ASSERT_FALSE(mthMatIsNil(*m));
        // The Sampson cost serves as a common measure for all three results, though two of them
        // minimise something else. Each must still improve on the disturbed start.
        EXPECT_LT(sampsonCost(values3(*m), scene), sampsonCost(s, scene));
        EXPECT_LT(proportionalityError(values3(*m).data(), truth.data()), 0.1);
        mthMatFree(m);
    }
    EXPECT_GT(sigma, 0.0);
}

TEST(RefineFundamentalMatrix, WeightsOfZeroDropCorrespondences) {
    Scene scene(40, 0.0005, 0.2, 5);
    std::vector<double> weights(40);
    // A zero weight removes a match from the sum without changing the arrays or the count passed
    // in.
    for (int i = 0; i < 40; ++i)
        weights[i] = scene.outlier[i] ? 0.0 : 1.0;
    mthMat f =
        projFMinDistsSymmetric(scene.m1.data(), scene.m2.data(), 40, weights.data(), 0, nullptr, nullptr);
    ASSERT_FALSE(mthMatIsNil(f));
    // Counted from the scene's flags because the number of outliers is not fixed here; the RMS
    // below needs the true number of inliers.
    int inliers = 0;
    for (bool o : scene.outlier)
        inliers += !o;
    EXPECT_LT(std::sqrt(symmetricCost(values3(f), scene, true) / (2 * inliers)) * 1000.0, 0.75);
    mthMatFree(&f);
}

TEST(RefineFundamentalMatrix, InitAndRefineWorkOnParameters) {
    const Scene scene(30, 0.0005);
    mthMat f = projFMinDistsSymmetric(scene.m1.data(), scene.m2.data(), 30, nullptr, 0, nullptr, nullptr);
    ASSERT_FALSE(mthMatIsNil(f));
    double p[7], covP[49], rms;
    // No criterion is passed here either; the result is compared with the symmetric fit made just
    // before, so the two calls belong together in this order.
    const int code = fundInitAndRefine(scene.m1.data(), scene.m2.data(), 30, nullptr, 0, p, covP, &rms);
    ASSERT_GE(code, 0);
    double g[9];
    ASSERT_EQ(fundParamsToMatrix(p, code, g), 0);
    EXPECT_LT(proportionalityError(g, values3(f).data()), 1e-6);
    for (int k = 0; k < 7; ++k)
        EXPECT_GT(covP[8 * k], 0.0);
    mthMatFree(&f);
}

TEST(RefineFundamentalMatrix, VerbosePrintsTheEstimates) {
    const Scene scene(20, 0.0005);
    testing::internal::CaptureStdout();
    mthMat cov = MTH_MAT_NIL;
    // The covariance is requested so that its printout can be checked as well.
    mthMat f = projFMinDistsSymmetric(scene.m1.data(), scene.m2.data(), 20, nullptr, 1, &cov, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Initial estimate of the fundamental parameters ("), std::string::npos);
    EXPECT_NE(out.find("Final estimate of Fundamental matrix:\n"), std::string::npos);
    EXPECT_NE(out.find("Covariance matrix of the F matrix:\n"), std::string::npos);
    EXPECT_NE(out.find("Sumsq"), std::string::npos) << "the driver's trace";
    mthMatFree(&f);
    mthMatFree(&cov);
}

TEST(RefineFundamentalMatrix, DegenerateDataFailWithoutHarm) {
    const Scene scene(12, 0.0005);
    Mat3 truth = scene.fundamental();
    // f refers to truth, so this copy reveals any write to the caller's matrix by a call that
    // fails.
    const Mat3 kept = truth;
    mthMat f = mthMatFromCArrayRef(truth.data(), 3, 3);
    testing::internal::CaptureStderr();
    // Too few correspondences for seven parameters.
    EXPECT_EQ(RefineFundamentalMatrix(scene.m1.data(), scene.m2.data(), 5, nullptr, 0, &f, nullptr, nullptr),
              -1);
    EXPECT_EQ(truth, kept);
    // The robust criterion needs more residuals than parameters.
    EXPECT_TRUE(mthMatIsNil(projFMinDistsRobust(scene.m1.data(), scene.m2.data(), 7, nullptr, 0, nullptr,
                                                nullptr, 5, MINI_WEIGHT_HUBER, nullptr)));
    // A weight-function code that does not exist.
    EXPECT_TRUE(mthMatIsNil(projFMinDistsRobust(scene.m1.data(), scene.m2.data(), 12, nullptr, 0, nullptr,
                                                nullptr, 5, 9, nullptr)));
    // A wrong covariance record.
    mthMat small = mthMatAllocZero(7, 7);
    // The covariance of F is 9 by 9. A 7 by 7 record, the size for the parameters, must be refused
    // before anything is written to it.
    EXPECT_EQ(RefineFundamentalMatrix(scene.m1.data(), scene.m2.data(), 12, nullptr, 0, &f, &small, nullptr),
              -1);
    mthMatFree(&small);
    // Not a criterion.
    double p[7];
    const int code = fundMatrixToParams(f, p);
    EXPECT_EQ(
        fundMinParamsRefine(scene.m1.data(), scene.m2.data(), 12, nullptr, 0, code, p, nullptr, nullptr, 5),
        -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: Two few data (7 < Nbr of Param 7)!\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Error: Weight function 9 does not exist.\n"), std::string::npos) << err;
    EXPECT_NE(err.find("fundMinParamsRefine: Function `5' not recognized. Please check.\n"),
              std::string::npos);
    EXPECT_EQ(truth, kept);

    // Identical and collinear correspondences: a failure or a finite unit-norm
    // matrix, never a crash.
    std::vector<mthVect> same1(12, scene.m1[0]), same2(12, scene.m2[0]);
    std::vector<Vec3> a, b;
    for (int i = 0; i < 12; ++i) {
        // Points on one straight line in space project onto a line in each image, and such matches
        // do not determine F.
        const Vec3 x{-1.0 + 0.2 * i, 0.5 - 0.1 * i, 5.0 + 0.3 * i};
        a.push_back(scene.project1(x));
        b.push_back(scene.project2(x));
    }
    // The records refer to the elements of a and b, so they are made only after both vectors are
    // complete: a later push_back could move the elements and leave the records dangling.
    std::vector<mthVect> line1, line2;
    for (int i = 0; i < 12; ++i) {
        line1.push_back(mthVectFromArrayRef(a[i].data(), 3));
        line2.push_back(mthVectFromArrayRef(b[i].data(), 3));
    }
    for (const auto& [m1, m2] :
         {std::pair{same1.data(), same2.data()}, std::pair{line1.data(), line2.data()}}) {
        // These numbers only select the call in the chain below: symmetric, robust, reprojection,
        // Sampson.
        for (int criterion = 1; criterion <= 4; ++criterion) {
            mthMat cov = MTH_MAT_NIL;
            mthMat r = MTH_MAT_NIL;
            // Failures may report to stderr; the text is dropped because either outcome is
            // acceptable here.
            testing::internal::CaptureStderr();
            if (criterion == 1)
                r = projFMinDistsSymmetric(m1, m2, 12, nullptr, 0, &cov, nullptr);
            else if (criterion == 2)
                r = projFMinDistsRobust(m1, m2, 12, nullptr, 0, &cov, nullptr, 5, MINI_WEIGHT_TUKEY, nullptr);
            else if (criterion == 3)
                r = projFMinDistsReprojection(m1, m2, 12, nullptr, 0, &cov, nullptr);
            else
                r = projFMinDistsSampson(m1, m2, 12, nullptr, 0, &cov, nullptr);
            testing::internal::GetCapturedStderr();
            if (!mthMatIsNil(r)) {
                const Mat3 v = values3(r);
                for (double x : v)
                    EXPECT_TRUE(std::isfinite(x)) << criterion;
                EXPECT_NEAR(frobenius(v.data()), 1.0, 1e-9) << criterion;
            } else {
                EXPECT_TRUE(mthMatIsNil(cov)) << "nothing is left allocated on failure";
            }
            // Reached after success and failure alike, so both matrices may still be nil at this
            // point.
            mthMatFree(&r);
            mthMatFree(&cov);
        }
    }
}

} // namespace
