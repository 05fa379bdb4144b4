// The grid of an object movie: pan per column, tilt per row (the first row
// at the tilt maximum), the full-turn step, and the viewer settings that
// follow from the ranges and autoplay.
#include "app/movie/CtfRenderQTVRWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds rows of inputs to MakePlan, called without a window object, and compares the angle lists
// and viewer numbers of the returned plan with the expected ones. The pans and tilts of a case are
// its whole grid. Two more tests take a larger grid and the time scale under autoplay.
struct PlanCase {
    const char* name;
    int columns, rows;
    bool autoplay;
    double panMin, panMax, tiltMin, tiltMax;
    std::vector<double> pans, tilts;
    std::uint32_t animation, control;
    int timeScale;
};

TEST(ObjectMoviePlanTest, GridAndViewerSettings) {
    const PlanCase cases[] = {
        {"one frame", 1, 1, false, -180, 180, -90, 90, {0}, {0}, 0, 69, 25},
        {"one column pans 0", 1, 3, false, -90, 90, -60, 60, {0}, {60, 0, -60}, 0, 68, 25},
        {"one row tilts 0", 3, 1, false, -90, 90, -60, 60, {-90, 0, 90}, {0}, 0, 68, 25},
        // A full turn: four columns a quarter turn apart, none repeated.
        {"full turn", 4, 2, false, -180, 180, -90, 90, {-180, -90, 0, 90}, {90, -90}, 0, 69, 25},
        {"full turn the other way", 4, 1, true, 180, -180, 0, 0, {180, 90, 0, -90}, {0}, 8, 69, 1},
        {"half turn with autoplay", 3, 1, true, -90, 90, 0, 0, {-90, 0, 90}, {0}, 24, 68, 1},
        {"autoplay off", 3, 1, false, -90, 90, 0, 0, {-90, 0, 90}, {0}, 0, 68, 25},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A range short of a full turn reaches both its ends: three columns from -90 to 90 step by
        // 180 / 2 = 90. A full turn divides by the count instead, so four columns from 180 to -180
        // step by -360 / 4 and stop at -90.
        const CtfRenderQTVRWnd::Plan plan = CtfRenderQTVRWnd::MakePlan(
            c.columns, c.rows, c.autoplay, c.panMin, c.panMax, c.tiltMin, c.tiltMax);
        ASSERT_EQ(plan.pans.size(), c.pans.size());
        for (std::size_t i = 0; i < c.pans.size(); ++i)
            EXPECT_NEAR(plan.pans[i], c.pans[i], 1e-9) << i;
        ASSERT_EQ(plan.tilts.size(), c.tilts.size());
        for (std::size_t i = 0; i < c.tilts.size(); ++i)
            EXPECT_NEAR(plan.tilts[i], c.tilts[i], 1e-9) << i;
        EXPECT_EQ(plan.animationSettings, c.animation);
        EXPECT_EQ(plan.controlSettings, c.control);
        EXPECT_EQ(plan.timeScale, c.timeScale);
    }
}

TEST(ObjectMoviePlanTest, ThirtySixColumnsOfAFullTurnStepTenDegrees) {
    const CtfRenderQTVRWnd::Plan plan = CtfRenderQTVRWnd::MakePlan(36, 18, false, -180, 180, -90, 90);
    ASSERT_EQ(plan.pans.size(), 36u);
    // The step is 360 / 36, so the last column stands at -180 + 35 * 10 = 170. The tilts do reach
    // both ends, in 17 steps of 180 / 17 degrees.
    EXPECT_NEAR(plan.pans.back(), 170.0, 1e-9);
    ASSERT_EQ(plan.tilts.size(), 18u);
    EXPECT_NEAR(plan.tilts.front(), 90.0, 1e-9);
    EXPECT_NEAR(plan.tilts.back(), -90.0, 1e-9);
    EXPECT_TRUE(plan.wrap);
}

TEST(ObjectMoviePlanTest, AutoplayTimeScaleFollowsTheColumns) {
    const struct {
        int columns;
        int timeScale;
    } cases[] = {{40, 6}, {36, 6}, {12, 2}, {6, 1}, {5, 1}, {1, 1}};
    // The expected values follow columns / 6 cut to an integer, but no less than 1: 40 gives 6,
    // and 5 gives 1 rather than 0.
    for (const auto& c : cases)
        EXPECT_EQ(CtfRenderQTVRWnd::MakePlan(c.columns, 1, true, -90, 90, 0, 0).timeScale, c.timeScale)
            << c.columns;
}

} // namespace
