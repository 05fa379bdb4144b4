// Five photographs from one place, one focal length and distortion each, of
// 220 points: their markers do not hold the depths, and the runs' centres
// come apart anyway. Minimised on as a problem with a baseline, such a
// solution ran for tens of seconds to one that fitted the markers' noise
// with a focal length twice the truth, was judged precise and installed.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace calibration_table;

TEST(CalibrationPan, PanOfManyPointsWithAFocalEachIsNotInstalled) {
    TableScene pan;
    for (const TableScene& scene : TableScenes())
        if (scene.name == "pan-220")
            pan = scene;
    ASSERT_TRUE(pan.noBaseline);
    // The seed and start that installed a camera.
    std::vector<std::string> broken;
    const RowCounts row = RunRow(pan, Focal::kPerPhotograph, 1.5, 2.0, 1, 3, &broken);
    EXPECT_EQ(row.InstalledOrAsked(), 0) << Line(row);
    EXPECT_TRUE(broken.empty()) << Joined(broken);
}

} // namespace
