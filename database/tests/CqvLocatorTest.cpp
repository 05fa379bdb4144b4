/*
 * Tests the initial state of locators, the byte order of their colour and the storing of six
 * locator ids in a calibration manipulator. Position and colour each have a flag of their own that
 * tells whether they are set.
 */
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvMonoCalibrationManip.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Locator, FreshLocatorHasNoPositionNorColour) {
    const CqvLocator locator;
    EXPECT_EQ(locator.GetId(), kNoElementId);
    EXPECT_EQ(locator.GetName(), CqvString(""));
    EXPECT_EQ(locator.m_type, 0);
    EXPECT_FALSE(locator.m_hasPosition);
    EXPECT_FALSE(locator.m_hasColor);
}

TEST(Locator, RedIsStoredBlueGreenRed) {
    CqvLocator locator;
    locator.m_hasColor = true;
    // Red 255, green 0, blue 0 in the display's order.
    locator.m_color[2] = 255;
    const unsigned char expected[3] = {0, 0, 255};
    // The comparison covers the two bytes not written above, so the colour must start out as
    // zeros.
    EXPECT_EQ(std::memcmp(locator.m_color, expected, 3), 0);
    EXPECT_EQ(sizeof(locator.m_color), 3u);
}

TEST(MonoCalibrationManip, SixLocatorsRoundTrip) {
    const std::int32_t ids[6] = {83886081, 83886082, 83886083, 83886084, 83886090, 83886091};
    // Filled with -1 so that the zeros expected below must come from GetLocators.
    std::int32_t out[6] = {-1, -1, -1, -1, -1, -1};

    const CqvMonoCalibrationManip fresh;
    fresh.GetLocators(out);
    for (std::int32_t id : out)
        EXPECT_EQ(id, 0);

    const CqvMonoCalibrationManip built(ids);
    built.GetLocators(out);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], ids[i]) << i;

    CqvMonoCalibrationManip manip;
    // By now the buffer holds the ids read from the manipulator built above, so constructor and
    // setter are checked with the same six values.
    manip.SetLocators(out);
    std::int32_t back[6] = {};
    manip.GetLocators(back);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back[i], ids[i]) << i;
    EXPECT_EQ(manip.GetId(), kNoElementId);
}

} // namespace
