// The right-angle mark: the points the user has not placed are made up and
// written back, and the segments (two legs, the corner square's far sides)
// come out truncated to integers.
#include "tools/core/tfRightAngleMark.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Seg = std::array<int, 4>;

struct Case {
    const char* what;
    std::array<double, 3> x, y;
    bool placed[3];
    std::array<double, 3> wantX, wantY;
    Seg legA, legB, square1, square2;
};

TEST(RightAngleMarkTest, CompletesMissingPointsAndDrawsTheCornerSquare) {
    const Case cases[] = {
        // Only the corner: a leg 50 down (-y), one 50 to +x, a square of 20.
        {"corner only", {10, 10, 0}, {20, 20, 0}, {false, true, false}, {10, 10, 60}, {-30, 20, 20},
         {10, -30, 10, 20}, {10, 20, 60, 20}, {10, 0, 30, 0}, {30, 0, 30, 20}},
        {"first only", {0, 7, 7}, {0, 7, 7}, {true, false, false}, {0, 0, 50}, {0, 50, 50},
         {0, 0, 0, 50}, {0, 50, 50, 50}, {0, 30, 20, 30}, {20, 30, 20, 50}},
        {"last only", {0, 0, 100}, {0, 0, 0}, {false, false, true}, {50, 50, 100}, {-50, 0, 0},
         {50, -50, 50, 0}, {50, 0, 100, 0}, {50, -20, 70, -20}, {70, -20, 70, 0}},
        // P0 and P1: P2 turns 90 degrees from P0 - P1 = (0, 100).
        {"first two", {0, 0, 0}, {100, 0, 0}, {true, true, false}, {0, 0, -50}, {100, 0, 0},
         {0, 100, 0, 0}, {0, 0, -50, 0}, {0, 20, -20, 20}, {-20, 20, -20, 0}},
        // P1 and P2: P0 turns the other way from P2 - P1 = (100, 0).
        {"last two", {0, 0, 100}, {0, 0, 0}, {false, true, true}, {0, 0, 100}, {-50, 0, 0},
         {0, -50, 0, 0}, {0, 0, 100, 0}, {0, -20, 20, -20}, {20, -20, 20, 0}},
        // Legs under 2.5 units: a square of 1.
        {"short legs", {1, 0, 0}, {0, 0, 2}, {true, true, true}, {1, 0, 0}, {0, 0, 2},
         {1, 0, 0, 0}, {0, 0, 0, 2}, {1, 0, 1, 1}, {1, 1, 0, 1}},
        // Both ends on the corner: fixed unit sides.
        {"degenerate", {3, 3, 3}, {4, 4, 4}, {true, true, true}, {3, 3, 3}, {4, 4, 4},
         {3, 4, 3, 4}, {3, 4, 3, 4}, {3, 5, 2, 5}, {2, 5, 2, 4}},
    };
    for (const Case& c : cases) {
        std::array<double, 3> x = c.x, y = c.y;
        RightAngleSegments s;
        ASSERT_TRUE(ComputeRightAngleMark(x.data(), y.data(), c.placed[0], c.placed[1], c.placed[2], s)) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(x[i], c.wantX[i], 1e-9) << c.what << " x" << i;
            EXPECT_NEAR(y[i], c.wantY[i], 1e-9) << c.what << " y" << i;
        }
        EXPECT_EQ(s[0], c.legA) << c.what;
        EXPECT_EQ(s[1], c.legB) << c.what;
        EXPECT_EQ(s[2], c.square1) << c.what;
        EXPECT_EQ(s[3], c.square2) << c.what;
    }
}

TEST(RightAngleMarkTest, MiddleMissingAndTruncationTowardsZero) {
    // P1 between P0 and P2, 50 off their middle: P0 - P2 = (-100, 0) turns
    // to (0, 100) scaled to 50.
    double x[3] = {-50.0, 0.0, 50.0}, y[3] = {0.0, 0.0, 0.0};
    RightAngleSegments s;
    ASSERT_TRUE(ComputeRightAngleMark(x, y, true, false, true, s));
    EXPECT_NEAR(x[1], 0.0, 1e-12);
    EXPECT_NEAR(y[1], 50.0, 1e-12);
    // P0 and P2 on top of each other: P1 is 50 to +x of them.
    double x2[3] = {-2.7, 0.0, -2.7}, y2[3] = {-3.9, 0.0, -3.9};
    ASSERT_TRUE(ComputeRightAngleMark(x2, y2, true, false, true, s));
    EXPECT_NEAR(x2[1], 47.3, 1e-12);
    EXPECT_NEAR(y2[1], -3.9, 1e-12);
    // Negative coordinates truncate towards zero, not downwards.
    EXPECT_EQ(s[0][0], -2);
    EXPECT_EQ(s[0][1], -3);
    EXPECT_EQ(s[0][2], 47);
}

TEST(RightAngleMarkTest, NothingPlacedLeavesThePointsAlone) {
    double x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
    RightAngleSegments s{};
    EXPECT_FALSE(ComputeRightAngleMark(x, y, false, false, false, s));
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(y[2], 6);
}

} // namespace
