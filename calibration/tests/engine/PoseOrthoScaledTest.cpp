/*
 * Checks EstimatePoseOrthoScaled, which takes paired camera-plane points (x/z, y/z) and world
 * points and fills a 3x4 matrix [R | t]. The tests project known world points, pass both lists in
 * the same order, and mostly split the result into rotation and centre to measure an angle and a
 * distance. The inputs go from exact data through noisy scenes to coplanar points. An optional
 * last argument tells whether the iteration settled, separately from the returned success.
 */
#include "calibration/engine/PoseOrthoScaled.h"
#include "calibration/tests/LinearReferences.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

struct PoseOf {
    CqvMatrix33 r;
    V3 centre;
};

PoseOf Split(const CqvMthMatrix& p) {
    PoseOf pose;
    pose.r = Matrix33Of(p);
    // C = -R^T t.
    pose.centre = Transpose3x3(pose.r).Transform(V3(p.At(0, 3), p.At(1, 3), p.At(2, 3))) * -1.0;
    return pose;
}

} // namespace

TEST(PoseOrthoScaled, CameraAtDistanceTen) {
    // The camera looks along +z from (0, 0, -10): R = I, t = (0, 0, 10).
    const std::vector<V3> world = {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0.5, 0.3, 1.0),
                                   V3(-0.7, 0.4, -0.6)};
    std::vector<V2> image;
    for (const V3& x : world)
        image.emplace_back(x.x / (x.z + 10.0), x.y / (x.z + 10.0));
    CqvMthMatrix p;
    ASSERT_TRUE(EstimatePoseOrthoScaled(image, world, p));
    const double want[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 10};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(p.At(i / 4, i % 4), want[i], 1e-9) << i;
}

TEST(PoseOrthoScaled, ScaledOrthographicDataIsExact) {
    // Every point at the reference depth: the first pass is already exact.
    const CqvMatrix33 r = RotationAbout(V3(1, 2, 3), 0.4);
    const V3 centre(0.5, -1.0, -8.0);
    std::vector<V3> world;
    std::vector<V2> image;
    // These are camera x and y on the plane at depth 8, where perspective is one common scale of
    // 1/8: (1, 1) is seen at (0.125, 0.125).
    for (const V2& q : {V2(0, 0), V2(1, 0), V2(0, 1), V2(1, 1), V2(-0.5, 0.7)}) {
        const V3 xc(q.x, q.y, 8.0);
        // Inverse of xc = R (X - C), so the true pose maps this world point back to xc.
        world.push_back(Transpose3x3(r).Transform(xc) + centre);
        image.emplace_back(xc.x / xc.z, xc.y / xc.z);
    }
    CqvMthMatrix p;
    ASSERT_TRUE(EstimatePoseOrthoScaled(image, world, p));
    const PoseOf pose = Split(p);
    EXPECT_LT(RotationAngleBetween(pose.r, r), 1e-9);
    EXPECT_LT(Distance(pose.centre, centre), 1e-9);
}

// Every shot of both scenes from camera-plane points: the true pose without
// noise, OpenCV's solvePnP of the same points with noise.
TEST(PoseOrthoScaled, RecoversTheScenesPoses) {
    for (const auto& ref : ReferencesOf("solvepnp")) {
        const bool noisy = ref.keys[0] != 0;
        const int shot = ref.keys[1];
        SCOPED_TRACE(ref.scene + " noisy " + std::to_string(noisy) + " shot " + std::to_string(shot));
        const SyntheticScene scene = SyntheticScene::Load(ref.scene);
        std::vector<V2> image;
        std::vector<V3> world;
        for (const auto& [id, pixel] : scene.Pixels(shot, noisy)) {
            const V3 m = scene.CameraPlane(pixel);
            image.emplace_back(m.x, m.y);
            world.push_back(scene.points[static_cast<std::size_t>(id)]);
        }
        CqvMthMatrix p;
        ASSERT_TRUE(EstimatePoseOrthoScaled(image, world, p));
        const PoseOf pose = Split(p);
        const SyntheticShot& truth = scene.shots[static_cast<std::size_t>(shot)];
        // Centre errors are judged relative to the distance of the first marker: at a range of 10,
        // the factor 1e-5 allows 1e-4.
        const double range = Distance(truth.centre, world[0]);
        // Ten iterations at most: the depth corrections shrink by about the
        // scene's depth over its distance each time.
        if (!noisy) {
            EXPECT_LT(RotationAngleBetween(pose.r, truth.rotation), 1e-5);
            EXPECT_LT(Distance(pose.centre, truth.centre), 1e-5 * range);
        } else {
            // Values 0 to 8 of the reference hold the rotation, 9 to 11 the centre.
            const V3 pnpCentre(ref.values[9], ref.values[10], ref.values[11]);
            EXPECT_LT(RotationAngleBetween(pose.r, Matrix33Of(ref.values.data())), 1e-2);
            EXPECT_LT(Distance(pose.centre, pnpCentre), 1e-2 * range);
        }
    }
}

TEST(PoseOrthoScaled, CoplanarPointsStillGiveAPose) {
    const std::vector<V3> world = {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(-1, 0.5, 0)};
    std::vector<V2> image;
    for (const V3& x : world)
        image.emplace_back((x.x + 0.1) / (x.z + 10.0 + 0.2 * x.x), (x.y - 0.2) / (x.z + 10.0 + 0.2 * x.x));
    CqvMthMatrix p;
    ASSERT_TRUE(EstimatePoseOrthoScaled(image, world, p));
    const PoseOf pose = Split(p);
    // No rotation reproduces these images exactly: x adds (1, 0, 0.2) to the projection and y adds
    // (0, 1, 0), which differ in length. There is thus no true pose to compare with, and the test
    // asks only for determinant 1, which rules out a reflection.
    const double det = Determinant3x3(pose.r);
    EXPECT_NEAR(det, 1.0, 1e-9);
}

// Whether the depth corrections settled: they do for a camera far from its
// markers; four markers nearly on one plane seen at a slant keep them moving.
TEST(PoseOrthoScaled, ConvergenceIsReported) {
    const std::vector<V3> world = {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0.5, 0.3, 1.0),
                                   V3(-0.7, 0.4, -0.6)};
    std::vector<V2> image;
    for (const V3& x : world)
        image.emplace_back(x.x / (x.z + 10.0), x.y / (x.z + 10.0));
    CqvMthMatrix p;
    bool converged = false;
    ASSERT_TRUE(EstimatePoseOrthoScaled(image, world, p, &converged));
    EXPECT_TRUE(converged);

    const CqvMatrix33 r = RotationAbout(V3(1, 0.2, 0), 1.1);
    const V3 centre(0.3, -2.5, 1.6);
    const std::vector<V3> flat = {V3(-1.8, -1.8, 0.01), V3(1.8, -1.7, 0.0), V3(1.7, 1.8, 0.02),
                                  V3(-1.7, 1.7, 0.0)};
    // The vector still holds the five points of the first view; left in, they would be paired with
    // the wrong markers.
    image.clear();
    for (const V3& x : flat) {
        const V3 c = r.Transform(x - centre);
        image.emplace_back(c.x / c.z, c.y / c.z);
    }
    // Set to the opposite of the expected result, as before the first call, so the check passes
    // only if the call writes the flag.
    converged = true;
    ASSERT_TRUE(EstimatePoseOrthoScaled(image, flat, p, &converged));
    EXPECT_FALSE(converged);
}
