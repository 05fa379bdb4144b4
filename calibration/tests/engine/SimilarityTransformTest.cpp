/*
 * Checks the estimate of scale, rotation and shift that carry one point set onto another, q = s R
 * p + t, and of a rotation alone from paired directions. The tests make the second set from the
 * first with a known transform and compare the 4x4 result, stored by rows in 16 doubles. Further
 * tests cover a point at the mean, noise with the sets exchanged and, where Eigen is available,
 * agreement with its umeyama.
 */
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#ifdef TF_HAVE_EIGEN
#include <Eigen/Geometry>
#endif

namespace {

using V3 = CqvVect3<double>;

// The shift comes last and is not scaled: with s = 2, no rotation and t = (3, -4, 5), the point
// (1, 0, 0) goes to (5, -4, 5).
std::vector<V3> Transformed(const std::vector<V3>& p, double s, const CqvMatrix33& r, const V3& t) {
    std::vector<V3> q;
    for (const V3& x : p)
        q.push_back(r.Transform(x) * s + t);
    return q;
}

// Row i has s R in elements 4 i to 4 i + 2 and the shift in 4 i + 3. The last row must be exactly
// (0, 0, 0, 1), whatever the tolerance.
void ExpectSimilarity(const double* got, double s, const CqvMatrix33& r, const V3& t, double tolerance) {
    const double rv[9] = {r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22};
    const double tv[3] = {t.x, t.y, t.z};
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[4 * row + c], s * rv[3 * row + c], tolerance) << row << "," << c;
        EXPECT_NEAR(got[4 * row + 3], tv[row], tolerance) << row;
    }
    EXPECT_EQ(got[12], 0.0);
    EXPECT_EQ(got[13], 0.0);
    EXPECT_EQ(got[14], 0.0);
    EXPECT_EQ(got[15], 1.0);
}

} // namespace

TEST(SimilarityTransform, WorkedCaseTwiceRotatedAndShifted) {
    const CqvMatrix33 r0 = RotationAbout(V3(1, -2, 0.5), 1.1);
    const V3 t0(3, -4, 5);
    const std::vector<V3> p = {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)};
    double t[16];
    ASSERT_TRUE(EstimateSimilarityTransform(p, Transformed(p, 2.0, r0, t0), t));
    ExpectSimilarity(t, 2.0, r0, t0, 1e-12);
}

TEST(SimilarityTransform, PointAtTheMeanOnlyMovesTheMean) {
    // Integer points and a quarter turn: every mean is exact.
    std::vector<V3> p = {V3(1, 2, 3), V3(3, 2, 3), V3(2, 5, 3), V3(2, -1, 3), V3(2, 2, 7), V3(2, 2, -1)};
    const CqvMatrix33 quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
    std::vector<V3> q = Transformed(p, 2.0, quarter, V3(4, 0, -8));
    double before[16], after[16];
    ASSERT_TRUE(EstimateSimilarityTransform(p, q, before));
    ExpectSimilarity(before, 2.0, quarter, V3(4, 0, -8), 1e-12);
    // The mean of the six points is (2, 2, 3), which maps to 2 * (-2, 2, 3) + (4, 0, -8) = (0, 4,
    // -2). The new pair is thus the mean of both sets, adds nothing to the centred sums, and every
    // element must stay identical.
    p.push_back(V3(2, 2, 3));
    q.push_back(V3(0, 4, -2));
    ASSERT_TRUE(EstimateSimilarityTransform(p, q, after));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
}

// With noise the scale is sqrt(sum |q - cq|^2 / sum |p - cp|^2), the same
// whichever set is taken as the source.
TEST(SimilarityTransform, SymmetricScale) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    const std::vector<V3> p = scene.points;
    std::vector<V3> q = Transformed(p, 3.0, RotationAbout(V3(1, 1, 0), 0.2), V3(0, 0, 2));
    // Fixed sine and cosine offsets act as noise that is the same on every run.
    for (std::size_t i = 0; i < q.size(); ++i)
        q[i] += V3(0.01 * std::sin(3.0 * i), 0.01 * std::cos(5.0 * i), 0.02 * std::sin(7.0 * i));
    V3 cp, cq;
    for (std::size_t i = 0; i < p.size(); ++i)
        cp += p[i], cq += q[i];
    cp *= 1.0 / p.size();
    cq *= 1.0 / q.size();
    double sp = 0.0, sq = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
        sp += (p[i] - cp).Dot(p[i] - cp), sq += (q[i] - cq).Dot(q[i] - cq);
    double forward[16], backward[16];
    ASSERT_TRUE(EstimateSimilarityTransform(p, q, forward));
    ASSERT_TRUE(EstimateSimilarityTransform(q, p, backward));
    // A rotation has columns of unit length, so the first column of s R, elements 0, 4 and 8, has
    // length s.
    const double s = std::sqrt(forward[0] * forward[0] + forward[4] * forward[4] + forward[8] * forward[8]);
    const double sBack =
        std::sqrt(backward[0] * backward[0] + backward[4] * backward[4] + backward[8] * backward[8]);
    EXPECT_NEAR(s, std::sqrt(sq / sp), 1e-12);
    // A one-sided least-squares scale would fail here: with noise, its forward and backward values
    // multiply to less than 1.
    EXPECT_NEAR(s * sBack, 1.0, 1e-12);
}

TEST(SimilarityTransform, RotationFromDirections) {
    const CqvMatrix33 r0 = RotationAbout(V3(-1, 0.5, 2), 2.5);
    const std::vector<V3> a = {V3(1, 0, 0), V3(0, 0.6, 0.8), V3(0, 0, -1)};
    std::vector<V3> b;
    for (const V3& x : a)
        b.push_back(r0.Transform(x));
    double r[9];
    ASSERT_TRUE(RotationFromDirectionPairs(a, b, r));
    EXPECT_LT(RotationAngleBetween(Matrix33Of(r), r0), 1e-12);
    // Two non-parallel directions are enough.
    ASSERT_TRUE(RotationFromDirectionPairs(std::span(a).first(2), std::span(b).first(2), r));
    // Two directions fix the rotation because the third axis follows from requiring a proper
    // rotation, without reflection.
    EXPECT_LT(RotationAngleBetween(Matrix33Of(r), r0), 1e-12);
}

#ifdef TF_HAVE_EIGEN
// Eigen's umeyama on noise-free scene markers gives the same transform.
TEST(SimilarityTransform, MatchesEigenUmeyama) {
    for (const char* name : {"ring", "box"}) {
        const SyntheticScene scene = SyntheticScene::Load(name);
        const std::vector<V3>& p = scene.points;
        const std::vector<V3> q =
            Transformed(p, 0.37, RotationAbout(V3(0.3, -0.9, 0.2), 2.9), V3(12, -7, 0.5));
        // Eigen's umeyama expects one point per column, hence 3 rows and as many columns as
        // markers.
        Eigen::Matrix3Xd src(3, p.size()), dst(3, q.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            src.col(static_cast<Eigen::Index>(i)) << p[i].x, p[i].y, p[i].z;
            dst.col(static_cast<Eigen::Index>(i)) << q[i].x, q[i].y, q[i].z;
        }
        // The last argument turns on scale estimation. That scale is the least-squares one, which
        // equals the symmetric scale only for data without noise, so the markers are left exact.
        const Eigen::Matrix4d reference = Eigen::umeyama(src, dst, true);
        double t[16];
        ASSERT_TRUE(EstimateSimilarityTransform(p, q, t));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(t[i], reference(i / 4, i % 4), 1e-10) << name << " " << i;
    }
}
#else
TEST(SimilarityTransform, MatchesEigenUmeyama) {
    // Keeps the test's name in builds without Eigen and reports it as skipped.
    GTEST_SKIP() << "Eigen (libeigen3-dev) not found";
}
#endif
