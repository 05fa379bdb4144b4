// Five photographs from one place, one focal length and distortion each, of
// 220 points: their markers do not hold the depths, and the runs' centres
// come apart anyway. Minimised on as a problem with a baseline, such a
// solution ran for tens of seconds to one that fitted the markers' noise
// with a focal length twice the truth, was judged precise and installed.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace calibration_table;

TableScene Pan() {
    return SceneNamed("pan-220");
}

TEST(CalibrationPan, PanOfManyPointsWithAFocalEachIsNotInstalled) {
    const TableScene pan = Pan();
    ASSERT_TRUE(pan.noBaseline);
    // The seed and start that installed a camera.
    std::vector<std::string> broken;
    const RowCounts row = RunRow(pan, Focal::kPerPhotograph, 1.5, 2.0, 1, 3, &broken);
    EXPECT_EQ(row.InstalledOrAsked(), 0) << Line(row);
    EXPECT_TRUE(broken.empty()) << Joined(broken);
}

} // namespace

namespace {

// Runs that ended with a baseline above a twentieth of the depth: one with
// a figure in the asking range (asked about and installed), one refused as
// not determined, for the wrong reason. The markers fit cameras at one
// centre as well: the baseline is the noise's. And one whose first F9 run
// found the photographs taken from one place, where a retry from a longer
// start found a baseline with a focal length 3.4 times the truth and the
// points 150 m off, and was asked about and installed.
struct PanRun {
    Focal focal;
    double start, noise;
    unsigned seed;
};

class CalibrationPanRun : public ::testing::TestWithParam<PanRun> {};

TEST_P(CalibrationPanRun, BaselineTheMarkersDoNotNeedIsNoBaseline) {
    const TableScene pan = Pan();
    ASSERT_TRUE(pan.noBaseline);
    const PanRun run = GetParam();
    TableDocument d(pan, run.focal, run.start, run.noise, run.seed);
    d.Calibrate(CqvMessagePromptNotifier::kYes);
    const Verdict v = Judge(d);
    EXPECT_FALSE(v.installed) << v.message;
    EXPECT_FALSE(v.asked) << v.message;
    ASSERT_FALSE(d.codes.empty());
    EXPECT_EQ(d.codes.back(), CqvCalibDriver::kNoBaseline) << v.message;
    EXPECT_EQ(d.doc.Actions().GetUndoCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CalibrationPanRun,
                         ::testing::Values(PanRun{Focal::kShared, 1.5, 0.5, 12},
                                           PanRun{Focal::kPerPhotograph, 1.2, 0.5, 1},
                                           PanRun{Focal::kShared, 1.2, 0.5, 26}));

} // namespace

namespace {

// Baselines that the markers need, with a figure that is not precise: the
// close trio (one to two metres apart at nine, the nearest to a pan) is
// refused as not determined, never as taken from one place, and the house
// is asked about and installed.
struct BaselineRun {
    const char* scene;
    Focal focal;
    double start, noise;
    unsigned seed;
    std::int32_t code;
    bool asked;
};

class CalibrationBaselineRun : public ::testing::TestWithParam<BaselineRun> {};

TEST_P(CalibrationBaselineRun, BaselineTheMarkersNeedIsKept) {
    const BaselineRun run = GetParam();
    const TableScene scene = SceneNamed(run.scene);
    ASSERT_FALSE(scene.name.empty()) << run.scene;
    ASSERT_FALSE(scene.noBaseline);
    TableDocument d(scene, run.focal, run.start, run.noise, run.seed);
    d.Calibrate(CqvMessagePromptNotifier::kYes);
    const Verdict v = Judge(d);
    ASSERT_FALSE(d.codes.empty());
    EXPECT_NE(d.codes.back(), CqvCalibDriver::kNoBaseline) << v.message;
    EXPECT_EQ(d.codes.back(), run.code) << v.message;
    EXPECT_EQ(v.asked, run.asked) << v.message;
    EXPECT_EQ(v.installed, run.code == 0) << v.message;
    EXPECT_FALSE(v.wrong) << v.message;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CalibrationBaselineRun,
                         ::testing::Values(BaselineRun{"trio-220", Focal::kShared, 1.5, 0.5, 1,
                                                       CqvCalibDriver::kNotDetermined, false},
                                           BaselineRun{"wall-220", Focal::kPerPhotograph, 1.5, 1.0, 1,
                                                       CqvCalibDriver::kNotDetermined, false},
                                           BaselineRun{"house4-14", Focal::kPerPhotograph, 1.5, 2.0, 1, 0,
                                                       true}));

} // namespace
