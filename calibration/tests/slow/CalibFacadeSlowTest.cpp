// The thirty-frame sequence with every frame a key shot: all thirty cameras
// through the whole run (some seconds).
#include "calibration/tests/FacadeScene.h"

using namespace facade_test;

TEST(CalibFacadeSlow, EveryFrameOfASequence) {
    FacadeScene f("pipe_walk", true);
    ASSERT_EQ(f.Calibrate(), 0);
    EXPECT_EQ(f.facade.m_keyShots.size(), 30u);
    ExpectAtTruth(f);
    std::map<std::int32_t, std::map<std::int32_t, double>> lengths;
    f.facade.ComputeResidualLengths(lengths);
    std::size_t count = 0;
    const double mean = MeanLength(lengths, count);
    EXPECT_EQ(count, f.scene.observations.size());
    EXPECT_GT(mean, 0.3);
    EXPECT_LT(mean, 0.8);
}
