// The large ring and arc of shots around a column (about a minute and a
// half). As the set grows, a shot may come up while only a few of its
// markers are placed; a pose from so few can be wrong, and its other
// positions are then left out one by one as they are placed: a camera metres
// off (arc) or a solution that does not reproject (ring). Such a shot waits
// for more of its markers.
#include "calibration/tests/ColumnLayout.h"

#include <gtest/gtest.h>

TEST(CalibColumnSlow, EveryShotOfLargeScenesIsPlaced) {
    for (const bool ring : {false, true}) {
        SCOPED_TRACE(ring ? "ring 400/4000" : "arc 400/4000");
        const column_layout::Scene scene = column_layout::MakeScene(ring, 400, 4000);
        auto api = column_layout::MakeApi(scene);
        ASSERT_TRUE(api->SelectInitialPair());
        ASSERT_EQ(api->Run(nullptr), 0);
        std::map<int, CqvVect3<double>> centres;
        for (const auto& [shot, camera] : api->m_result.m_cameras)
            centres[shot] = CqvVect3<double>(camera.m_center[0], camera.m_center[1], camera.m_center[2]);
        EXPECT_EQ(centres.size(), 400u);
        // The worst centre after the similarity onto the truth.
        EXPECT_LT(column_layout::WorstCentreError(scene, centres), 1.5);
    }
}
