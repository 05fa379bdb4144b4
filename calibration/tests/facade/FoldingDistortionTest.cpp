// A lens distortion whose radial map stops growing before the photograph's
// farthest corner folds the photograph: no lens does that, and the
// photograph's own check refuses such a camera. The driver tells one from
// the shot's image size and holds it at 0, leaving a sound one free.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/tests/DriverScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A distortion estimated for every shot of its own; the markers as a
// camera without distortion sees them.
CameraStates PerShotDistortion() {
    CameraStates states;
    states.distortion = 1;
    states.distortionFlag = 1;
    return states;
}

// Whether the directions that the camera gives the photograph's pixels,
// along the line from its principal point to the farthest corner, turn back
// inwards at that corner: two pixels there would see one direction.
// Measured through the camera's own back-projection, not through the
// distortion's formula.
bool BackProjectionTurnsAtCorner(const CqvDisto1Camera& camera, int width, int height) {
    const CqvMatrix23 k = camera.GetIntrinsic();
    const CqvPoint2d centre(k.a02, k.a12);
    CqvPoint2d corner = centre;
    for (const double x : {0.0, static_cast<double>(width)})
        for (const double y : {0.0, static_cast<double>(height)}) {
            const double du = (x - centre.x) / k.a00, dv = (y - centre.y) / k.a11;
            const double cu = (corner.x - centre.x) / k.a00, cv = (corner.y - centre.y) / k.a11;
            if (du * du + dv * dv > cu * cu + cv * cv)
                corner = CqvPoint2d(x, y);
        }
    // Signed: far beyond the turn the directions cross over to the other side.
    const double du = corner.x - centre.x, dv = corner.y - centre.y;
    auto radius = [&](double s) {
        const CqvVect3<double> ray = camera.ImageToCamera(CqvPoint2d(centre.x + s * du, centre.y + s * dv));
        return (ray.x * du + ray.y * dv) / ray.z;
    };
    return radius(1.001) <= radius(0.999);
}

bool Locked(CqvCalibDriver& driver, int shot) {
    bool locked = false;
    return driver.IsShotParameterLocked(shot, CqvENodeCamera::kDistortion, locked) == 0 && locked;
}

TEST(FoldingDistortion, ToldFromTheImageSizeWhereTheBackProjectionTurns) {
    DriverScene s("ring", PerShotDistortion(), false, true);
    s.Build();
    s.SetAllTruth();
    // Barrel distortions well either side of where the ring's 1280 x 960
    // photographs fold, a pincushion one that never folds.
    for (const double k : {0.0, 0.3, -0.05, -0.3, -0.6, -1.0, -3.0}) {
        SCOPED_TRACE("k " + std::to_string(k));
        ASSERT_EQ(s.driver.SetShotParameter(0, CqvENodeCamera::kDistortion, &k), 0);
        const bool folds = BackProjectionTurnsAtCorner(s.Camera(0), s.scene.width, s.scene.height);
        EXPECT_EQ(s.driver.DistortionFolds(0), folds);
        EXPECT_EQ(s.driver.FoldingDistortions(s.AllShots()), folds ? std::set<int>{0} : std::set<int>{});
    }
}

TEST(FoldingDistortion, AFoldingOneIsHeldAtZeroAndTheSoundOnesStayFree) {
    DriverScene s("ring", PerShotDistortion(), false, true);
    s.Build();
    s.SetAllTruth();
    const double folding = -1.0, sound = -0.1;
    ASSERT_EQ(s.driver.SetShotParameter(0, CqvENodeCamera::kDistortion, &folding), 0);
    ASSERT_EQ(s.driver.SetShotParameter(1, CqvENodeCamera::kDistortion, &sound), 0);
    ASSERT_TRUE(s.driver.DistortionFolds(0));
    ASSERT_FALSE(s.driver.DistortionFolds(1));

    const std::set<int> shots = s.AllShots(), features = s.AllFeatures();
    EXPECT_EQ(s.driver.HoldFoldingDistortions(shots, features), 1);
    double k = 1.0;
    ASSERT_EQ(s.driver.GetShotParameter(0, CqvENodeCamera::kDistortion, &k), 0);
    EXPECT_EQ(k, 0.0);
    EXPECT_TRUE(Locked(s.driver, 0));
    // The sound one was minimised with the rest, back to the markers' lens.
    for (int shot : shots)
        if (shot != 0) {
            EXPECT_FALSE(Locked(s.driver, shot)) << "shot " << shot;
            ASSERT_EQ(s.driver.GetShotParameter(shot, CqvENodeCamera::kDistortion, &k), 0);
            EXPECT_NEAR(k, 0.0, 1e-3) << "shot " << shot;
        }
    EXPECT_LT(s.MeanResidualOf(shots, features), 1e-3);
    // Nothing folds any more: nothing to hold.
    EXPECT_TRUE(s.driver.FoldingDistortions(shots).empty());
    EXPECT_EQ(s.driver.HoldFoldingDistortions(shots, features), 0);
}

} // namespace
