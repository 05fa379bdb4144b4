// Sets of more shots than every addition minimises whole: the shots added
// between two whole minimisations are minimised with their neighbourhood
// only, and the run must still place every shot where the truth has it.
#include "calibration/tests/ArcSceneChecks.h"

#include <gtest/gtest.h>

namespace {

using ring_facade::ArcOptions;
using ring_facade::ArcScene;
using ring_facade::CentreError;
using ring_facade::Rms;

TEST(CalibLargeSet, EveryShotPlacedBesideTheTruth) {
    struct Case {
        const char* name;
        int shots;
        bool planar;
        bool focalLocked;
    };
    for (const Case& c :
         {Case{"box, focal estimated", 30, false, false}, Case{"wall, focal known", 36, true, true}}) {
        SCOPED_TRACE(c.name);
        ArcOptions options;
        options.shots = c.shots;
        options.markers = 50;
        options.k1 = 0.0;
        options.planar = c.planar;
        options.focalLocked = c.focalLocked;
        ArcScene scene(options);
        auto api = scene.Observe();
        ASSERT_TRUE(api->SelectInitialPair());
        ASSERT_EQ(api->Run(nullptr), 0);
        EXPECT_EQ(static_cast<int>(api->m_result.m_cameras.size()), c.shots);
        EXPECT_EQ(api->m_result.m_points.size(), 50u);
        // 0.5 px of noise in each axis: the fitted residual lengths stay
        // below its length, 0.71 px.
        EXPECT_LT(Rms(scene, *api), 0.71);
        EXPECT_LT(CentreError(scene, *api), 0.003);
    }
}

} // namespace
