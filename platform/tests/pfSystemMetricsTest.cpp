#include "platform/win/pfSystemMetrics.h"
#include "platform/win/pfMulDiv.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndRefusesWhatCannotBeAnswered) {
    struct Case {
        int a, b, c, expected;
    };
    const int maxInt = std::numeric_limits<int>::max();
    const Case cases[] = {
        {10, 3, 4, 8},                    // 7.5
        {-10, 3, 4, -8},                  // -7.5
        {10, -3, 4, -8},                  //
        {10, 3, -4, -8},                  //
        {-10, -3, -4, -8},                //
        {7, 1, 3, 2},                     // 2.33
        {8, 1, 3, 3},                     // 2.67
        {-11, 72, 96, -8},                // -8.25
        {11, 72, 96, 8},                  //
        {13, 72, 96, 10},                 // 9.75
        {maxInt, maxInt, maxInt, maxInt}, // product needs 64 bits
        {maxInt, 2, 1, -1},               // result beyond 32 bits
        {5, 5, 0, -1},                    // no divisor
        {0, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(SystemMetricsTest, FixedTableAndReplaceableScreen) {
    EXPECT_EQ(pfGetSysColor(COLOR_BTNFACE), pfRGB(212, 208, 200));
    EXPECT_EQ(pfGetSysColor(COLOR_WINDOW), pfRGB(255, 255, 255));
    EXPECT_EQ(pfGetSysColor(-1), 0u);
    EXPECT_EQ(pfGetSysColor(99), 0u);
    EXPECT_EQ(pfGetRValue(pfRGB(1, 2, 3)), 1);
    EXPECT_EQ(pfGetGValue(pfRGB(1, 2, 3)), 2);
    EXPECT_EQ(pfGetBValue(pfRGB(1, 2, 3)), 3);

    for (int m : {SM_CXVSCROLL, SM_CYHSCROLL, SM_CXHTHUMB, SM_CYVTHUMB})
        EXPECT_EQ(pfGetSystemMetrics(m), 17) << m;
    EXPECT_EQ(pfGetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(pfGetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(pfGetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(pfGetSystemMetrics(-5), 0);

    EXPECT_EQ(pfGetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(pfGetSystemMetrics(SM_CYSCREEN), 1024);
    pfSetScreenSize(1920, 1080);
    EXPECT_EQ(pfGetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(pfGetSystemMetrics(SM_CYSCREEN), 1080);
    pfSetScreenSize(0, 0);
    EXPECT_EQ(pfGetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(pfGetSystemMetrics(SM_CYSCREEN), 1024);
}
