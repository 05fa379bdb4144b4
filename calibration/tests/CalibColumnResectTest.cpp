// Shots close to a deep set of markers: a column's shell 3 m deep seen from
// 8 m, the focal length known. Scaled orthography may not settle on all of a
// shot's markers at once there, although samples of them give a pose that
// reprojects every one; such a shot must still be placed.
#include "calibration/tests/ArcSceneChecks.h"
#include "calibration/tests/ColumnLayout.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using ring_facade::ArcOptions;
using ring_facade::ArcScene;

ArcScene ColumnScene(bool ring, int shots, int markers) {
    ArcOptions options;
    options.shots = 0;
    options.markers = 0;
    options.k1 = 0.0;
    options.focalLocked = true;
    ArcScene scene(options);
    std::mt19937 random(static_cast<unsigned>(20261219 + shots * 31 + markers));
    const column_layout::Layout layout = column_layout::Make(ring, shots, markers, random);
    for (int s = 0; s < shots; ++s)
        scene.AddShot(layout.centres[static_cast<std::size_t>(s)], layout.targets[static_cast<std::size_t>(s)]);
    for (const auto& p : layout.points)
        scene.AddPoint(p);
    for (int s = 0; s < shots; ++s)
        for (int i = 0; i < markers; ++i)
            if (column_layout::Faces(scene.points[static_cast<std::size_t>(i)],
                                     scene.centres[static_cast<std::size_t>(s)]))
                scene.seenBy[s].insert(i);
    return scene;
}

TEST(CalibColumnResect, ShotsCloseToDeepMarkersArePlaced) {
    struct Case {
        const char* name;
        int shots, markers;
        // Positions of this shot moved 40 px off their place (-1: none).
        int movedShot;
    };
    for (const Case& c : {Case{"arc", 40, 200, -1}, Case{"arc, outliers in a close shot", 40, 200, 5}}) {
        SCOPED_TRACE(c.name);
        ArcScene scene = ColumnScene(false, c.shots, c.markers);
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
