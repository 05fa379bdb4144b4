// The committed scenes agree with the camera model the estimators use, so
// later tests may take their exact observations as ground truth.
#include "calibration/tests/SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

TEST(SyntheticScene, ExactObservationsAreTheProjectionsOfTheCameraModel) {
    for (const char* name : {"ring", "box"}) {
        SCOPED_TRACE(name);
        const SyntheticScene scene = SyntheticScene::Load(name);
        ASSERT_FALSE(scene.observations.empty());
        double squaredNoise = 0.0;
        for (const auto& o : scene.observations) {
            const SyntheticShot& s = scene.shots[static_cast<std::size_t>(o.shot)];
            const CqvVect3<double> xc =
                s.rotation.Transform(scene.points[static_cast<std::size_t>(o.point)] - s.centre);
            ASSERT_GT(xc.z, 0.0);
            const CqvPoint2d pixel = scene.Camera(o.shot).CameraToImage(xc);
            EXPECT_NEAR(pixel.x, o.exact.x, 1e-8);
            EXPECT_NEAR(pixel.y, o.exact.y, 1e-8);
            // The camera plane of the observed pixel is the ideal point.
            const CqvVect3<double> m = scene.CameraPlane(o.exact);
            EXPECT_NEAR(m.x, xc.x / xc.z, 1e-12);
            EXPECT_NEAR(m.y, xc.y / xc.z, 1e-12);
            squaredNoise += std::pow(o.noisy.x - o.exact.x, 2) + std::pow(o.noisy.y - o.exact.y, 2);
        }
        const double rms = std::sqrt(squaredNoise / (2.0 * static_cast<double>(scene.observations.size())));
        EXPECT_NEAR(rms, scene.sigma, 0.1 * scene.sigma);
        for (std::size_t shot = 0; shot < scene.shots.size(); ++shot)
            EXPECT_GE(scene.Pixels(static_cast<int>(shot), false).size(), 12u) << "shot " << shot;
        EXPECT_NE(scene.k1, 0.0);
        EXPECT_NE(scene.aspect, 1.0);
    }
}
