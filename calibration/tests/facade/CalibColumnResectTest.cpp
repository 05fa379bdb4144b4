// Shots close to a deep set of markers: a column's shell 3 m deep seen from
// 8 m, the focal length known. Scaled orthography may not settle on all of a
// shot's markers at once there, although samples of them give a pose that
// reprojects every one; such a shot must still be placed.
#include "calibration/tests/ArcSceneChecks.h"
#include "calibration/tests/ColumnLayout.h"

#include <gtest/gtest.h>

namespace {

using ring_facade::ArcScene;

TEST(CalibColumnResect, ShotsCloseToDeepMarkersArePlaced) {
    struct Case {
        const char* name;
        int shots, markers;
        // Positions of this shot moved 40 px off their place (-1: none).
        int movedShot;
    };
    for (const Case& c : {Case{"arc", 40, 200, -1}, Case{"arc, outliers in a close shot", 40, 200, 5}}) {
        SCOPED_TRACE(c.name);
        ArcScene scene = column_layout::ArcSceneOf(false, c.shots, c.markers);
        auto api = scene.Observe();
        if (c.movedShot >= 0) {
            int moved = 0;
            for (auto& [id, o] : api->m_observations) {
                const auto at = o.m_positions.find(c.movedShot);
                if (at == o.m_positions.end() || id % 10 != 0)
                    continue;
                at->second.x += 40.0;
                scene.moved.insert({id, c.movedShot});
                ++moved;
            }
            ASSERT_GE(moved, 5);
        }
        ASSERT_TRUE(api->SelectInitialPair());
        ASSERT_EQ(api->Run(nullptr), 0);
        for (int s = 0; s < c.shots; ++s)
            EXPECT_TRUE(api->m_result.m_cameras.count(s)) << "shot " << s;
        EXPECT_LT(ring_facade::Rms(scene, *api), 0.71);
        EXPECT_LT(ring_facade::CentreError(scene, *api), 0.003);
    }
}

} // namespace
