// Small scenes of a house photographed from around it, as a first project
// looks: they calibrate whenever the geometry determines them, and a run
// that does not calibrate answers the reason, never a wrong solution.
#include "calibration/tests/HouseScene.h"
#include "calibration/engine/CqvCalibDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace house_scene;

// Eight places around the house, 30 corners, 0.5 px of noise, focal length
// started 20.7 % off: places, seeds and distortion models on which the run
// once kept only its initial pair, with the start's focal length.
TEST(HouseScenes, EightPlacesCalibrate) {
    struct Case {
        double offset, lift;
        unsigned seed;
        bool distortionEstimated;
    };
    const Case cases[] = {{0.0, 0.0, 1, false}, {0.0, 0.3, 1, false}, {0.0, 0.3, 2, true},
                          {0.4, 0.0, 3, true},  {0.4, 0.8, 2, true},  {0.2, 0.3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + ", lift " + std::to_string(c.lift) + ", seed " +
                     std::to_string(c.seed));
        const Scene scene = EightPlaceHouse(c.offset, c.lift);
        const Outcome o = Calibrate(scene, Range(8), Range(30), 0.5, c.seed, c.distortionEstimated);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.cameras, 8);
        EXPECT_LT(o.centreError, 0.01);
        EXPECT_LT(o.rotationError, 0.5);
        EXPECT_LT(o.focalError, 0.01);
        EXPECT_LT(o.rms, 2.0 * 0.5);
    }
}

// The sample's four cameras, 3 and 4 of them, 8, 10 and 14 corners, 0 to
// 2 px of noise: a run calibrates or answers its reason; four photographs of
// the 14 corners up to 1 px always calibrate, and so does every scene of 10
// corners or more without noise. (40 seeds a row under the slow label.)
TEST(HouseScenes, SmallScenesTable) {
    std::vector<TableRow> rows = SmallSceneRows();
    RunTable(rows, 4);
    PrintTable(rows);
    ExpectTable(rows);
}

// Photographs whose few markers allow a solution far from the truth that
// fits them as well (focal length 60 % off, centres 10 to 15 % off, turned
// 16 to 23 degrees), or whose few spare residuals came out small by chance
// (centres 1.3 to 2.2 % off, turned 2 to 2.7 degrees): the run answers that
// the markers do not determine the cameras, or hands the result up as
// imprecise, never as a success.
TEST(HouseScenes, UndeterminedCamerasAreNoSuccess) {
    struct Case {
        std::vector<int> shots;
        int corners;
        double noise;
        unsigned seed;
    };
    const Case cases[] = {{{0, 1, 2}, 10, 2.0, 4},    {{0, 1, 2}, 14, 1.0, 30},   {{0, 1, 2}, 10, 2.0, 29},
                          {{0, 1, 2}, 10, 2.0, 7},    {{0, 1, 2}, 14, 2.0, 1},    {{0, 1, 3}, 10, 2.0, 31},
                          {{0, 1, 2, 3}, 14, 2.0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.corners) + " corners, noise " + std::to_string(c.noise) + ", seed " +
                     std::to_string(c.seed));
        auto api = SampleHouse().Observe(c.shots, Range(c.corners), c.noise, c.seed);
        api->SelectInitialPair();
        const int code = api->Run(GoOn);
        const Outcome o = Judge(SampleHouse(), c.shots, code, *api);
        const CqvCalibDriver& driver = *api->GetDriver();
        const auto precision =
            CqvCalibDriver::JudgePrecision(driver.m_centreUncertainty, driver.m_turnUncertainty);
        if (code == 0) {
            EXPECT_EQ(precision, CqvCalibDriver::Precision::kImprecise);
            // What the question says: not far off.
            EXPECT_LT(o.centreError, 2.0 * driver.m_centreUncertainty + 0.01);
        } else {
            EXPECT_EQ(code, CqvCalibDriver::kNotDetermined);
            EXPECT_EQ(precision, CqvCalibDriver::Precision::kUndetermined);
            EXPECT_EQ(o.cameras, 0);
        }
    }
}
