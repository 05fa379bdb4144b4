// Seeds of the calibration table whose runs once went wrong from their
// start: a shot of its own focal length resected from a few markers at a
// start focal length far from where the placed shots went (a negative focal
// length, a solution hundreds of pixels off), a shared focal length moved
// by the resection of one shot, distortions estimated from markers that
// hardly outnumber the unknowns, and a wrong minimum or a run that left a
// shot out refused as not determined without a run from another start.
// Clean markers must never end in "did not converge", no run installs a
// wrong camera, and where the markers determine the cameras they are
// installed or asked about.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace calibration_table;

struct HardStart {
    const char* scene;
    Focal focal;
    double noise, start;
    unsigned seed;
    // The markers determine the cameras: installed or asked about.
    bool kept;
};

const HardStart kHardStarts[] = {
    {"house4-14", Focal::kPerPhotograph, 2.0, 0.5, 101, false},
    {"house4-10", Focal::kPerPhotograph, 2.0, 0.5, 3, false},
    {"house4-14", Focal::kShared, 2.0, 0.5, 3, false},
    // The fourth photograph sees six placed corners: from its start focal
    // length the projection matrix gives it a pose 250 px off.
    {"house4-14", Focal::kPerPhotograph, 0.5, 2.0, 1, true},
    // From twice the focal length the first run stops in a wrong minimum
    // (two corners' views 60 px apart), judged not determined.
    {"house3-14", Focal::kShared, 0.5, 2.0, 101, true},
    // The fourth photograph finds no pose at the shared focal length; the
    // projection matrix of its six markers set that focal length for every
    // placed photograph, and the minimisation went off thousands of pixels.
    {"house4-14", Focal::kShared, 2.0, 1.5, 3, true},
    {"house4-14", Focal::kShared, 2.0, 2.0, 3, true},
    // The first run leaves a photograph out and is judged not determined
    // with the other three; from another start all four are placed.
    {"quad-30", Focal::kPerPhotograph, 2.0, 1.2, 2, true},
};

TEST(CalibrationHardStarts, CleanMarkersConvergeAndNothingWrongIsInstalled) {
    for (const HardStart& c : kHardStarts) {
        const TableScene scene = SceneNamed(c.scene);
        std::vector<std::string> broken;
        const RowCounts row = RunRow(scene, c.focal, c.noise, c.start, 1, c.seed, &broken);
        SCOPED_TRACE(row.name + " seed " + std::to_string(c.seed));
        EXPECT_EQ(row.Refused(CsgCalibrator::kNotReprojected), 0) << Line(row);
        EXPECT_EQ(row.wrong + row.askedWrong, 0) << Line(row);
        EXPECT_TRUE(broken.empty()) << Joined(broken);
        if (c.kept) {
            EXPECT_EQ(row.InstalledOrAsked(), 1) << Line(row);
        }
    }
}

} // namespace
