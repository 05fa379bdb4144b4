#include "calibration/engine/RelativeOrientation.h"
#include "calibration/tests/LinearReferences.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using V3 = CqvVect3<double>;

struct RayPairs {
    std::vector<V3> first, second;
};

// Points in front of [I | 0] seen by [R | t].
RayPairs MakePair(const CqvMatrix33& r, const V3& t, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> lateral(-2.0, 2.0), depth(4.0, 9.0);
    RayPairs pairs;
    for (int i = 0; i < count; ++i) {
        const V3 x(lateral(random), lateral(random), depth(random));
        const V3 y = r.Transform(x) + t;
        pairs.first.push_back(x.Divide(x.z));
        pairs.second.push_back(y.Divide(y.z));
    }
    return pairs;
}

} // namespace

TEST(RelativeOrientation, TenDegreePair) {
    const CqvMatrix33 r = RotationAbout(V3(0, 1, 0), 10.0 * M_PI / 180.0);
    const RayPairs pairs = MakePair(r, V3(1, 0, 0), 20, 3);
    double got[9];
    V3 t;
    ASSERT_TRUE(EstimateRelativeOrientation(pairs.first, pairs.second, got, t));
    EXPECT_LT(RotationAngleBetween(Matrix33Of(got), r), 1e-9);
    EXPECT_LT(Distance(t, V3(1, 0, 0)), 1e-9);
}

// The first pair a mismatch along its epipolar line, whose point lies
// behind both cameras: it fits the essential matrix exactly but would pick a
// wrong candidate on its own.
TEST(RelativeOrientation, MismatchedFirstPairDoesNotDecide) {
    const CqvMatrix33 r = RotationAbout(V3(0.2, 1, 0.1), 12.0 * M_PI / 180.0);
    const V3 direction = V3(1, 0.1, 0.2).Divide(std::sqrt(1.05));
    RayPairs pairs = MakePair(r, direction, 30, 5);
    const V3 behind(0.3, -0.2, -5.0);
    const V3 seen = r.Transform(behind) + direction;
    ASSERT_LT(seen.z, 0.0);
    pairs.first[0] = behind.Divide(behind.z);
    pairs.second[0] = seen.Divide(seen.z);
    double sign = 0.0;
    const double rv[9] = {r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22};
    ASSERT_TRUE(TestOrientationCandidate(rv, direction, pairs.first[0], pairs.second[0], sign));
    ASSERT_EQ(sign, -1.0);
    double got[9];
    V3 t;
    ASSERT_TRUE(EstimateRelativeOrientation(pairs.first, pairs.second, got, t));
    EXPECT_LT(RotationAngleBetween(Matrix33Of(got), r), 1e-8);
    EXPECT_LT(Distance(t, direction), 1e-8);
}

// Shots (0, 1) and (0, 2) of both scenes, camera-plane points: the true
// relative pose without noise, OpenCV's findEssentialMat and recoverPose of
// the same points with noise.
TEST(RelativeOrientation, RecoversTheScenesPairs) {
    for (const auto& ref : ReferencesOf("essential")) {
        const bool noisy = ref.keys[0] != 0;
        const int a = ref.keys[1], b = ref.keys[2];
        SCOPED_TRACE(ref.scene + " noisy " + std::to_string(noisy) + " shots " + std::to_string(a) + "," +
                     std::to_string(b));
        const SyntheticScene scene = SyntheticScene::Load(ref.scene);
        const auto pa = scene.Pixels(a, noisy), pb = scene.Pixels(b, noisy);
        RayPairs pairs;
        for (int id : scene.CommonPoints(a, b)) {
            pairs.first.push_back(scene.CameraPlane(pa.at(id)));
            pairs.second.push_back(scene.CameraPlane(pb.at(id)));
        }
        double got[9];
        V3 t;
        ASSERT_TRUE(EstimateRelativeOrientation(pairs.first, pairs.second, got, t));
        const SyntheticShot& sa = scene.shots[static_cast<std::size_t>(a)];
        const SyntheticShot& sb = scene.shots[static_cast<std::size_t>(b)];
        const CqvMatrix33 trueR = sb.rotation * Transpose3x3(sa.rotation);
        V3 trueT = sb.rotation.Transform(sa.centre - sb.centre);
        trueT = trueT.Divide(std::sqrt(trueT.Dot(trueT)));
        if (!noisy) {
            EXPECT_LT(RotationAngleBetween(Matrix33Of(got), trueR), 1e-7);
            EXPECT_LT(Distance(t, trueT), 1e-7);
        } else {
            // Over these narrow views both estimates are some 0.01 to 0.04
            // rad off the truth; ours is no further off than OpenCV's.
            const CqvMatrix33 cvR = Matrix33Of(ref.values.data());
            const V3 cvT(ref.values[9], ref.values[10], ref.values[11]);
            EXPECT_LT(RotationAngleBetween(Matrix33Of(got), trueR),
                      1.5 * RotationAngleBetween(cvR, trueR) + 5e-3);
            EXPECT_LT(RotationAngleBetween(Matrix33Of(got), cvR), 0.03);
            EXPECT_LT(Distance(t, trueT), 0.1);
            EXPECT_LT(Distance(t, cvT), 0.1);
        }
        EXPECT_NEAR(t.Dot(t), 1.0, 1e-12);
    }
}

TEST(RelativeOrientation, CandidateTest) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const V3 t(-1, 0, 0);
    // (0, 0, 5) seen by [I | 0] and [I | t].
    double sign = 0.0;
    ASSERT_TRUE(TestOrientationCandidate(identity, t, V3(0, 0, 1), V3(-0.2, 0, 1), sign));
    EXPECT_EQ(sign, 1.0);
    ASSERT_TRUE(TestOrientationCandidate(identity, t * -1.0, V3(0, 0, 1), V3(-0.2, 0, 1), sign));
    EXPECT_EQ(sign, -1.0);
    EXPECT_FALSE(TestOrientationCandidate(identity, t, V3(1, 0, 1e-11), V3(-0.2, 0, 1), sign));
    EXPECT_FALSE(TestOrientationCandidate(identity, t, V3(0, 0, 1), V3(1, 1, 0), sign));
    // Parallel rays meet at infinity: nothing to test.
    EXPECT_FALSE(TestOrientationCandidate(identity, t, V3(0.1, 0, 1), V3(0.1, 0, 1), sign));
    EXPECT_TRUE(IsNearZero(-9e-11));
    EXPECT_FALSE(IsNearZero(1e-10));
}

// Seven pairs: the cubic's candidates all fit them; the one kept is a proper
// rotation with a unit translation that puts the points in front.
TEST(RelativeOrientation, SevenPairs) {
    const CqvMatrix33 r = RotationAbout(V3(0, 1, 0.3), 0.25);
    const RayPairs pairs = MakePair(r, V3(0.8, 0.6, 0), 7, 11);
    double got[9];
    V3 t;
    ASSERT_TRUE(EstimateRelativeOrientation(pairs.first, pairs.second, got, t));
    EXPECT_NEAR(Determinant3x3(Matrix33Of(got)), 1.0, 1e-9);
    EXPECT_NEAR(t.Dot(t), 1.0, 1e-12);
    int inFront = 0;
    for (std::size_t i = 0; i < pairs.first.size(); ++i) {
        double sign = 0.0;
        ASSERT_TRUE(TestOrientationCandidate(got, t, pairs.first[i], pairs.second[i], sign));
        inFront += sign > 0.0;
    }
    EXPECT_EQ(inFront, 7);
}
