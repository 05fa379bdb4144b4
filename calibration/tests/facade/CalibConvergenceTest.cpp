// Calibrations that converge from any start: the house scenes and the
// distorted board, both focal settings, start focal lengths from half to
// twice the truth, one seed each (more in the slow table).
#include "calibration/tests/ConvergenceTable.h"

TEST(CalibConvergence, HouseScenesFromEveryStart) {
    std::vector<convergence_table::Row> rows = convergence_table::Rows({1.0});
    convergence_table::Run(rows, 1, 1, true);
}

TEST(CalibConvergence, DistortedBoardFromEveryStart) {
    convergence_table::RunBoard(1, 1);
}

// Eight places, a focal length per photograph started 1.5 times too long:
// this seed's minimisation once took one focal length across zero into the
// mirror solution (the camera turned half round, the markers reprojected).
TEST(CalibConvergence, FocalLengthNeverCrossesZero) {
    using namespace house_scene;
    const Scene scene = EightPlaceHouse();
    auto api = scene.Observe(Range(8), Range(30), 1.0, 2, false, true, 1.5 * scene.focal);
    api->SelectInitialPair();
    ASSERT_EQ(api->Run(GoOn), 0);
    const Outcome o = Judge(scene, Range(8), 0, *api);
    EXPECT_EQ(o.cameras, 8);
    EXPECT_LT(o.centreError, 0.02);
    EXPECT_LT(o.rotationError, 2.0);
    for (const auto& [id, camera] : api->m_result.m_cameras)
        EXPECT_GT(camera.m_focalLength, 0.0) << id;
}
