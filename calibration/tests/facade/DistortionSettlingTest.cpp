// A distortion estimated from markers that leave few spare numbers: kept
// only where it lowers the residuals beyond what their noise would, counted
// with the noise estimate's own looseness (an F test), never one that
// merely fits the noise of a lens without any.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/tests/HouseScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace house_scene;

TEST(DistortionSettling, NoiseFromFewSpareNumbersKeepsNoLens) {
    // The sample's four photographs of the 14 corners clicked 2 px off, one
    // lens without distortion, its distortion estimated: seed 22 once kept
    // k = -0.32 for the noise.
    int calibrated = 0;
    for (unsigned seed = 18; seed <= 26; ++seed) {
        auto api = SampleHouse().Observe({0, 1, 2, 3}, Range(14), 2.0, seed, true, false);
        api->SelectInitialPair();
        if (api->Run(GoOn) != 0)
            continue;
        ++calibrated;
        for (const auto& [shot, camera] : api->m_result.m_cameras)
            EXPECT_EQ(camera.m_distortion, 0.0) << "seed " << seed << ", shot " << shot;
    }
    EXPECT_GT(calibrated, 4);
}
