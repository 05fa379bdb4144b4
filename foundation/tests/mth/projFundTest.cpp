// Linear estimation of the fundamental matrix, the seven-point route, residuals and
// epipoles on a synthetic two-camera scene.
#include "foundation/mth/projFund.h"
#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"
#include "foundation/mth/projEpipoles.h"
#include "foundation/mth/projFFrom7Pts.h"
#include "foundation/mth/projFUsingSVD.h"
#include "foundation/tests/TwoViewScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace twoview;

namespace {

// Copies the entries row by row through mthMatCoeff, so entry (i, j) of a 3x3 matrix lands at 3 *
// i + j whatever storage order m uses. The copy stays usable after the matrix is freed; m itself
// is not freed here.
std::vector<double> values(mthMat m) {
    std::vector<double> v;
    for (int i = 0; i < nrows(m); ++i)
        for (int j = 0; j < ncols(m); ++j)
            v.push_back(*mthMatCoeff(m, i, j));
    return v;
}

// Releases what the estimators hand to their caller. The matrices go first because their records
// live inside the array, which comes from the C heap and so goes back with free. A count of 0 with
// a null array does nothing.
void freeSolutions(mthMat* solutions, int count) {
    for (int k = 0; k < count; ++k)
        mthMatFree(&solutions[k]);
    std::free(solutions);
}

// RMS of the symmetric distances (in pixels) of the noise-free images under F.
double rmsPixels(const double* f, const Scene& s) {
    // Halving symmetricSquared averages the two images' squared distances. The factor 1000 turns
    // image units into pixels, so a noise of 0.0005 reads as 0.5 pixel.
    double sum = 0.0;
    for (int i = 0; i < s.size(); ++i)
        sum += symmetricSquared(f, s.exact1[i], s.exact2[i]) / 2.0;
    return std::sqrt(sum / s.size()) * 1000.0;
}

TEST(EstimateFundamentalMatrix, ExactCorrespondencesGiveTheTrueMatrix) {
    const Scene scene(50, 0.0);
    const Mat3 truth = scene.fundamental();
    // Eight is the smallest count for the linear route: nine entries known only up to scale leave
    // eight unknowns, one equation for each correspondence.
    for (int n : {8, 12, 50}) {
        mthMat* solutions = nullptr;
        ASSERT_EQ(EstimateFundamentalMatrix(scene.m1.data(), scene.m2.data(), n, nullptr, 0, &solutions), 1)
            << n;
        const std::vector<double> f = values(solutions[0]);
        // The unit norm fixes the scale but not the sign, and truth has a scale of its own, so the
        // next check compares the two only up to a factor.
        EXPECT_NEAR(frobenius(f.data()), 1.0, 1e-12);
        EXPECT_LT(proportionalityError(f.data(), truth.data()), 1e-8) << n;
        freeSolutions(solutions, 1);
    }
}

TEST(EstimateFundamentalMatrix, NoisyCorrespondencesStayWithinTheNoise) {
    const Scene scene(50, 0.0005);
    const Mat3 truth = scene.fundamental();
    mthMat* solutions = nullptr;
    ASSERT_EQ(EstimateFundamentalMatrix(scene.m1.data(), scene.m2.data(), 50, nullptr, 0, &solutions), 1);
    const std::vector<double> f = values(solutions[0]);
    // The determinant is the product of the three singular values, so a zero here means that the
    // smallest was removed. With entries of a unit-norm matrix, 1e-12 is an absolute rounding
    // tolerance.
    EXPECT_NEAR(det3(f.data()), 0.0, 1e-12); // made rank 2
    // The bound on the entries is loose. The pixel check below is the one that ties the estimate
    // to the size of the noise, and it uses the exact images rather than the noisy input.
    EXPECT_LT(proportionalityError(f.data(), truth.data()), 0.1);
    // The estimate puts the noise-free images within a pixel of their epipolar lines.
    EXPECT_LT(rmsPixels(f.data(), scene), 1.0);
    freeSolutions(solutions, 1);

    // projFUsingSVD estimates the same matrix.
    mthMat g = projFUsingSVD(scene.m1.data(), scene.m2.data(), 50, nullptr, 0);
    // The result comes back as a single matrix by value, nil on failure, so it has to be checked
    // before its entries are read. It is released with mthMatFree, with no array around it.
    ASSERT_FALSE(mthMatIsNil(g));
    const std::vector<double> gv = values(g);
    EXPECT_LT(proportionalityError(gv.data(), f.data()), 1e-6);
    EXPECT_NEAR(det3(gv.data()), 0.0, 1e-12);
    mthMatFree(&g);
}

TEST(EstimateFundamentalMatrix, PerComponentWeightsScaleTheUnknowns) {
    // Weighting component k by w_k solves for w_k f_k: the estimate is the true F
    // divided component-wise by the weights.
    const Scene scene(20, 0.0);
    // One weight for each entry of F in row order, nine whatever the number of correspondences.
    // projFUsingSVD is given an array in the same argument position below, but with one weight for
    // each correspondence.
    const double weights[9] = {2, 1, 3, 1, 0.5, 1, 4, 1, 1};
    mthMat* solutions = nullptr;
    ASSERT_EQ(EstimateFundamentalMatrix(scene.m1.data(), scene.m2.data(), 20, weights, 0, &solutions), 1);
    std::vector<double> f = values(solutions[0]);
    Mat3 truth = scene.fundamental();
    // A weight of 2 halves its entry and 0.5 doubles it. The division needs every weight to be
    // non-zero.
    for (int k = 0; k < 9; ++k)
        truth[k] /= weights[k];
    // F / w is no longer of rank 2: the estimate is its rank-2 truncation.
    mthMat expected = mthMatFromCArrayRef(truth.data(), 3, 3);
    // expected only refers to the storage of truth, so the rank-2 truncation rewrites truth in
    // place. That is why the next line compares with truth, and why this step must come before it.
    ASSERT_EQ(projFRank2(&expected, 0), 0);
    EXPECT_LT(proportionalityError(f.data(), truth.data()), 1e-8);
    freeSolutions(solutions, 1);
}

TEST(EstimateFundamentalMatrix, SevenCorrespondencesTakeTheSevenPointRoute) {
    for (double noise : {0.0, 0.0005}) {
        // Each seed gives another set of seven points, and each set has a cubic of its own with
        // one or three real roots.
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            const Scene scene(7, noise, 0.0, seed);
            mthMat* solutions = nullptr;
            const int count =
                EstimateFundamentalMatrix(scene.m1.data(), scene.m2.data(), 7, nullptr, 0, &solutions);
            // Three real roots give three matrices, one real root gives one. This must hold before
            // the loops below use count as an array length.
            ASSERT_TRUE(count == 1 || count == 3) << count;
            double best = 1e9;
            const Mat3 truth = scene.fundamental();
            // EpipolarResidual is a sum of squared distances, so the bound of 1e-18 below allows
            // about 1e-9 in image units, or a millionth of a pixel.
            for (int k = 0; k < count; ++k) {
                const std::vector<double> f = values(solutions[k]);
                EXPECT_NEAR(frobenius(f.data()), 1.0, 1e-12);
                EXPECT_NEAR(det3(f.data()), 0.0, 1e-10);
                // Every solution satisfies all seven constraints.
                for (int i = 0; i < 7; ++i)
                    EXPECT_LT(std::fabs(EpipolarResidual(solutions[k], scene.m1[i], scene.m2[i])), 1e-18);
                best = std::min(best, proportionalityError(f.data(), truth.data()));
            }
            // With noise, the seven constraints no longer pass through the true F, so none of the
            // solutions needs to match it closely.
            if (noise == 0.0) {
                EXPECT_LT(best, 1e-7) << "the true F is one of the solutions";
            }

            // The direct call returns an array of its own, separate from solutions, so both have
            // to be released at the end of the round.
            mthMat* direct = nullptr;
            EXPECT_EQ(projFFrom7Pts(scene.m1.data(), scene.m2.data(), &direct), count);
            // The same solutions, perhaps in another order.
            for (int k = 0; k < count; ++k) {
                // Each solution looks for its closest partner instead of the one at the same
                // index: three solutions mean nine comparisons.
                const std::vector<double> a = values(solutions[k]);
                double nearest = 1e9;
                for (int j = 0; j < count; ++j) {
                    const std::vector<double> b = values(direct[j]);
                    nearest = std::min(nearest, proportionalityError(a.data(), b.data()));
                }
                EXPECT_LT(nearest, 1e-6);
            }
            freeSolutions(solutions, count);
            freeSolutions(direct, count);
        }
    }
}

TEST(EstimateFundamentalMatrix, DegenerateDataGiveNoSolution) {
    const Scene scene(10, 0.0);
    // Points of one 3D line: their images lie on lines too.
    std::vector<Vec3> a, b;
    // The points step by (0.2, -0.1, 0.3) from (-1, 0.5, 5) to (0.8, -0.4, 7.7). They are all
    // distinct, so the failure comes from their lying on one line and not from repetition.
    for (int i = 0; i < 10; ++i) {
        const Vec3 x{-1.0 + 0.2 * i, 0.5 - 0.1 * i, 5.0 + 0.3 * i};
        a.push_back(scene.project1(x));
        b.push_back(scene.project2(x));
    }
    std::vector<mthVect> la, lb, same1, same2;
    // The vectors in la and lb refer to the arrays held by a and b. Both must be complete before
    // this loop, since a later push_back could move the arrays and leave those references
    // dangling.
    for (int i = 0; i < 10; ++i) {
        la.push_back(mthVectFromArrayRef(a[i].data(), 3));
        lb.push_back(mthVectFromArrayRef(b[i].data(), 3));
        same1.push_back(scene.m1[0]);
        same2.push_back(scene.m2[0]);
    }
    struct Case {
        const char* name;
        const mthVect* m1;
        const mthVect* m2;
        int n;
    };
    // The first two cases have enough correspondences, but their equations depend on each other;
    // ten copies of one match count as a single equation. The last two fall below the seven that
    // the shortest route needs.
    const Case cases[] = {{"collinear", la.data(), lb.data(), 10},
                          {"identical", same1.data(), same2.data(), 10},
                          {"six correspondences", scene.m1.data(), scene.m2.data(), 6},
                          {"none", scene.m1.data(), scene.m2.data(), 0}};
    for (const Case& c : cases) {
        // The preset address is a marker that must never be read or freed. It makes the null check
        // below prove that a failing call writes the output, which a pointer that started as null
        // could not show.
        mthMat* solutions = reinterpret_cast<mthMat*>(&a); // must be overwritten
        // Captured to keep the messages of the expected failures out of the test log; the text is
        // dropped, not checked.
        testing::internal::CaptureStderr();
        EXPECT_EQ(EstimateFundamentalMatrix(c.m1, c.m2, c.n, nullptr, 0, &solutions), 0) << c.name;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(solutions, nullptr) << c.name;
    }
    // Seven points of which six coincide determine no pencil.
    std::vector<mthVect> seven1(same1.begin(), same1.begin() + 7), seven2(same2.begin(), same2.begin() + 7);
    // Six copies of match 0 and one of match 1 give two independent equations. The nine entries
    // are then left with seven free directions, where the pencil needs exactly two.
    seven1[6] = scene.m1[1];
    seven2[6] = scene.m2[1];
    mthMat* solutions = nullptr;
    EXPECT_EQ(projFFrom7Pts(seven1.data(), seven2.data(), &solutions), 0);
    // projFFrom7Pts takes no count and uses seven entries, so the ten collinear points can be
    // passed as they are.
    EXPECT_EQ(projFFrom7Pts(la.data(), lb.data(), &solutions), 0);
    EXPECT_EQ(solutions, nullptr);
}

TEST(EstimateFundamentalMatrix, MalformedPointsAreRefused) {
    const Scene scene(8, 0.0);
    std::vector<mthVect> bad = scene.m2;
    double two[2] = {0.1, 0.2};
    // Only this record in the copied list changes; scene.m2 keeps its own. The vector has two
    // components where a homogeneous image point needs three.
    bad[3] = mthVectFromArrayRef(two, 2);
    mthMat* solutions = nullptr;
    testing::internal::CaptureStderr();
    // One malformed point among eight makes the whole call fail. It is not skipped, which would
    // leave seven points and another route.
    EXPECT_EQ(EstimateFundamentalMatrix(scene.m1.data(), bad.data(), 8, nullptr, 0, &solutions), 0);
    EXPECT_TRUE(mthMatIsNil(projFUsingSVD(scene.m1.data(), bad.data(), 8, nullptr, 0)));
    // A nil vector is a different kind of bad input from one of the wrong length, so it gets a
    // call of its own.
    bad[3] = MTH_VECT_NIL;
    EXPECT_TRUE(mthMatIsNil(projFUsingSVD(scene.m1.data(), bad.data(), 8, nullptr, 0)));
    // The capture spans all three calls, so this shows that at least one of them reported
    // something, not which.
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST(ProjFUsingSVD, VerbosePrintsConditionAndSingularValues) {
    const Scene scene(12, 0.0005);
    testing::internal::CaptureStdout();
    // The last argument, 1, turns the printing on. The noise gives the third singular value
    // something to lose when it is set to 0.
    mthMat f = projFUsingSVD(scene.m1.data(), scene.m2.data(), 12, nullptr, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    // Only the fixed text is searched for, so the printed numbers may vary. Spaces and line breaks
    // are part of the match.
    EXPECT_NE(out.find("Condition number in estimating F with SVD: "), std::string::npos);
    EXPECT_NE(out.find("The three singular values are: "), std::string::npos);
    EXPECT_NE(out.find("\n   and the last is now set to 0 for rank 2 constraint.\n"), std::string::npos);
    mthMatFree(&f);
}

TEST(ProjFUsingSVD, RowWeightsOfZeroDropCorrespondences) {
    // Outliers with weight 0 do not disturb the estimate from the others.
    Scene scene(30, 0.0, 0.3, 7);
    // One weight for each correspondence. A zero turns that row of the linear system into zeros,
    // so at least eight rows must keep their weight for F to be determined.
    std::vector<double> weights(30);
    for (int i = 0; i < 30; ++i)
        weights[i] = scene.outlier[i] ? 0.0 : 1.0;
    mthMat f = projFUsingSVD(scene.m1.data(), scene.m2.data(), 30, weights.data(), 0);
    ASSERT_FALSE(mthMatIsNil(f));
    const std::vector<double> v = values(f);
    const Mat3 truth = scene.fundamental();
    EXPECT_LT(proportionalityError(v.data(), truth.data()), 1e-7);
    mthMatFree(&f);
}

TEST(ProjSolveCubic, RootsOfEachCase) {
    // An empty roots list means that the count and order are not checked in the loop, only that
    // each returned value solves the cubic.
    struct Case {
        double c3, c2, c1, c0;
        std::vector<double> roots; // in the order returned
    };
    // Coefficients run from the cube down to the constant. The second cubic, 2a^3 + 2a + 2, has
    // the derivative 6a^2 + 2, which is positive everywhere, so it crosses zero once, near -0.68.
    const Case cases[] = {
        {1, -6, 11, -6, {}},        // (a-1)(a-2)(a-3): three roots
        {2, 0, 2, 2, {}},           // one real root
        {1, 0, -3, 2, {-2.0, 1.0}}, // (a-1)^2 (a+2): simple root first, double root once
        {1, -3, 3, -1, {1.0}},      // (a-1)^3
    };
    for (const Case& c : cases) {
        double roots[3];
        const int count = projSolveCubic(c.c3, c.c2, c.c1, c.c0, roots);
        if (!c.roots.empty()) {
            ASSERT_EQ(count, static_cast<int>(c.roots.size()));
            for (int k = 0; k < count; ++k)
                EXPECT_NEAR(roots[k], c.roots[k], 1e-9);
        }
        for (int k = 0; k < count; ++k) {
            const double a = roots[k];
            // Evaluated by Horner's rule. For {1, 0, -3, 2} at a = -2: 1 * -2 + 0 = -2, then -2 *
            // -2 - 3 = 1, then 1 * -2 + 2 = 0.
            EXPECT_NEAR(((c.c3 * a + c.c2) * a + c.c1) * a + c.c0, 0.0, 1e-9);
        }
    }
    // The loop above would accept a count of 0 for the first two cubics, so their counts are
    // checked here. Sorting makes the comparison independent of the order in which the three roots
    // come back.
    double roots[3];
    ASSERT_EQ(projSolveCubic(1, -6, 11, -6, roots), 3);
    std::sort(roots, roots + 3);
    EXPECT_NEAR(roots[0], 1.0, 1e-12);
    EXPECT_NEAR(roots[1], 2.0, 1e-12);
    EXPECT_NEAR(roots[2], 3.0, 1e-12);
    EXPECT_EQ(projSolveCubic(2, 0, 2, 2, roots), 1);
}

TEST(ProjSolveQuadratic, NoneTwoOrOneRoot) {
    double roots[2];
    // The discriminant of a^2 + 1 is -4, so there is no real root.
    EXPECT_EQ(projSolveQuadratic(1, 0, 1, roots), 0);
    // The discriminant of a^2 - 3a + 2 is 1, giving (3 + 1) / 2 = 2 and (3 - 1) / 2 = 1, with the
    // larger root first.
    ASSERT_EQ(projSolveQuadratic(1, -3, 2, roots), 2);
    EXPECT_DOUBLE_EQ(roots[0], 2.0);
    EXPECT_DOUBLE_EQ(roots[1], 1.0);
    // The discriminant is 16 - 16 = 0, and the double root 4 / 4 = 1 is returned once.
    ASSERT_EQ(projSolveQuadratic(2, -4, 2, roots), 1);
    EXPECT_DOUBLE_EQ(roots[0], 1.0);
}

TEST(ProjFCubicCoefficients, MatchTheDeterminantOfThePencil) {
    const double f1[9] = {0.3, -1.2, 0.5, 2.0, 0.1, -0.7, 0.4, 0.9, 1.1};
    const double f2[9] = {-0.6, 0.2, 1.3, 0.8, -1.5, 0.05, 0.7, -0.3, 0.2};
    double c[4];
    // c runs from the constant up to the cube, the reverse of projSolveCubic's arguments. At a = 0
    // the cubic is c[0] = det(f2), and at a = 1 the four coefficients add up to det(f1).
    projFCubicCoefficients(f1, f2, c);
    // Four values determine a cubic, so six leave no room for a wrong coefficient to fit by
    // chance.
    for (double a : {-2.0, -0.5, 0.0, 0.3, 1.0, 2.5}) {
        double m[9];
        for (int i = 0; i < 9; ++i)
            m[i] = a * f1[i] + (1.0 - a) * f2[i];
        EXPECT_NEAR(((c[3] * a + c[2]) * a + c[1]) * a + c[0], det3(m), 1e-12) << a;
    }
}

TEST(FundResiduals, DistancesToTheEpipolarLines) {
    const Scene scene(5, 0.0);
    const Mat3 truth = scene.fundamental();
    // f refers to fv, while truth stays untouched and supplies the expected values even after fv
    // is scaled below.
    Mat3 fv = truth;
    mthMat f = mthMatFromCArrayRef(fv.data(), 3, 3);
    // Exact correspondences lie on their lines.
    for (int i = 0; i < 5; ++i) {
        // This residual is squared and the Sampson one is not, so 1e-24 and 1e-12 allow distances
        // of the same order.
        EXPECT_NEAR(EpipolarResidual(f, scene.m1[i], scene.m2[i]), 0.0, 1e-24);
        EXPECT_NEAR(fundSampsonResidual(f, scene.m1[i], scene.m2[i]), 0.0, 1e-12);
    }
    // Moved off its line: the residuals against the geometric distances.
    Vec3 a = scene.exact1[0], b = scene.exact2[0];
    // A shift of 10 and -4 pixels. Only b moves, yet both distances change, because b also
    // determines the line in image 1.
    b[0] += 0.01;
    b[1] -= 0.004;
    mthVect va = mthVectFromArrayRef(a.data(), 3), vb = mthVectFromArrayRef(b.data(), 3);
    const Vec3 l = times(truth, a), l2 = times(transpose(truth), b);
    // b^T F a is the same number as a^T F^T b, so s is the numerator of both distances. Dividing
    // by the length of a line's first two components gives a distance when the point's third
    // coordinate is 1.
    const double s = b[0] * l[0] + b[1] * l[1] + b[2] * l[2];
    const double d2 = s / std::hypot(l[0], l[1]);   // b to its line in image 2
    const double d1 = s / std::hypot(l2[0], l2[1]); // a to its line in image 1
    EXPECT_NEAR(EpipolarResidual(f, va, vb), d1 * d1 + d2 * d2, 1e-15);
    // The symmetric residual carries a sign, so it is squared to compare it with the sum.
    EXPECT_NEAR(std::pow(fundSymmetricResidual(f, va, vb), 2), d1 * d1 + d2 * d2, 1e-15);
    EXPECT_NEAR(fundEpipolarDistance(f, va, vb), d2, 1e-15);
    EXPECT_NEAR(fundSampsonResidual(f, va, vb),
                s / std::sqrt(l[0] * l[0] + l[1] * l[1] + l2[0] * l2[0] + l2[1] * l2[1]), 1e-15);
    // Scaling F leaves the squared residuals alone.
    const double before = fundSymmetricResidual(f, va, vb);
    // Writing to fv changes f as well. The factor -3 multiplies s by -3 but the line lengths by 3,
    // so signed residuals flip their sign and squared ones stay the same.
    for (double& x : fv)
        x *= -3.0;
    EXPECT_NEAR(fundSymmetricResidual(f, va, vb), -before, 1e-15);
    EXPECT_NEAR(EpipolarResidual(f, va, vb), d1 * d1 + d2 * d2, 1e-15);
}

TEST(ProjFNormalize, UnitNormOrLeftAlone) {
    double v[9] = {3, 0, 0, 0, 4, 0, 0, 0, 0};
    mthMat f = mthMatFromCArrayRef(v, 3, 3);
    // The norm of 3 and 4 is 5, so the entries become 0.6 and 0.8, written straight into v through
    // the reference.
    projFNormalize(&f);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[4], 0.8);
    double tiny[9] = {1e-21, 0, 0, 0, 0, 0, 0, 0, 0};
    mthMat t = mthMatFromCArrayRef(tiny, 3, 3);
    // A norm of 1e-21 counts as zero: the matrix is left exactly as it was instead of being
    // divided by almost nothing.
    projFNormalize(&t);
    EXPECT_EQ(tiny[0], 1e-21);

    mthMat copy = fundNormalizedFromArray(v);
    ASSERT_FALSE(mthMatIsNil(copy));
    // The result must own storage of its own, since it is freed two lines below while v lives on
    // the stack.
    EXPECT_NE(copy.values, v);
    EXPECT_DOUBLE_EQ(*mthMatCoeff(copy, 1, 1), 0.8);
    mthMatFree(&copy);
    // For the same tiny input that projFNormalize leaves alone, this function returns nil, so
    // callers have to check the result.
    EXPECT_TRUE(mthMatIsNil(fundNormalizedFromArray(tiny)));
}

TEST(ProjEpipoles, ImagesOfTheOtherCameraCentre) {
    const Scene scene(1, 0.0);
    Mat3 fv = scene.fundamental();
    mthMat f = mthMatFromCArrayRef(fv.data(), 3, 3);
    // e: the second centre -R^T t seen by camera 1; e2: the first centre seen by camera 2.
    Vec3 c2 = times(transpose(scene.R), scene.t);
    for (double& x : c2)
        x = -x;
    const Vec3 e = times(scene.K, c2), e2 = times(scene.K, scene.t);

    // Nil vectors ask the call to allocate the results, which then belong to the caller.
    mthVect right = MTH_VECT_NIL, left = MTH_VECT_NIL;
    ASSERT_EQ(projEpipoles(f, &right, &left), 0);
    EXPECT_NEAR(MthVectNormF(right), 1.0, 1e-14);
    EXPECT_NEAR(MthVectNormF(left), 1.0, 1e-14);
    EXPECT_LT(proportionalityError(right.values, e.data(), 3), 1e-10);
    EXPECT_LT(proportionalityError(left.values, e2.data(), 3), 1e-10);
    mthVectorFree(&right);
    mthVectorFree(&left);

    // Only what is asked for.
    ASSERT_EQ(projEpipoles(f, nullptr, &left), 0);
    EXPECT_LT(proportionalityError(left.values, e2.data(), 3), 1e-10);
    mthVectorFree(&left);

    ASSERT_EQ(projEpipolesFromRows(f, &right, &left), 0);
    EXPECT_LT(proportionalityError(right.values, e.data(), 3), 1e-8);
    EXPECT_LT(proportionalityError(left.values, e2.data(), 3), 1e-8);
    // The third component of the cross product of F's first two rows is this 2x2 minor. The first
    // two columns give the same minor, so both epipoles share it. The exact match also shows that
    // this variant does not normalise its results, unlike projEpipoles.
    const double third = fv[0] * fv[4] - fv[1] * fv[3];
    EXPECT_DOUBLE_EQ(right.values[2], third);
    EXPECT_DOUBLE_EQ(left.values[2], third);
    mthVectorFree(&right);
    mthVectorFree(&left);

    // Not a 3x3 matrix.
    mthMat wrong = mthMatAllocZero(3, 4);
    testing::internal::CaptureStderr();
    EXPECT_EQ(projEpipoles(wrong, &right, nullptr), -1);
    EXPECT_EQ(projEpipolesFromRows(wrong, &right, nullptr), -1);
    testing::internal::GetCapturedStderr();
    // Holds only if the last mthVectorFree left right nil and neither failing call allocated into
    // it.
    EXPECT_TRUE(mthVectIsNil(right));
    mthMatFree(&wrong);
}

} // namespace
