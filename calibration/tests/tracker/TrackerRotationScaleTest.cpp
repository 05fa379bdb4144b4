/*
 * Checks the search for rotation and scale on textures computed from a formula, so the true
 * position, angle and scale are known. The helpers sample one continuous pattern, upright or
 * turned and scaled about a chosen point, and the tests hand two samples to the tracker. Where the
 * result does not show how much was searched, the size of the pattern cache is read, as it grows
 * by one for a region warped at a new angle or scale. The last test covers the warp itself and a
 * call that has to leave its outputs alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calibration/tracker/CqvPatternTracker.h"

namespace {

using GrayImage = CqvImageT<CqvGrayT<unsigned char>>;
using ColorImage = CqvImageT<CqvColor>;

// Waves of unrelated directions and lengths: no repeat within a window.
double Smooth(double x, double y, int channel) {
    // The amplitudes add up to 35 + 30 + 25 + 20 + 15 = 125, so values stay within 3 to 253 and
    // Byte never has to cut a peak flat. The channel shifts the phases, which makes the three
    // colour planes differ.
    return 128 + 35 * std::sin(0.31 * x + 0.17 * y + channel) +
           30 * std::sin(-0.23 * x + 0.41 * y + 1 + channel) +
           25 * std::sin(0.53 * x - 0.11 * y + 2 * channel) + 20 * std::cos(0.13 * x + 0.67 * y + channel) +
           15 * std::sin(0.05 * (x - 30) * (y - 20) / 7);
}

unsigned char Byte(double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// The texture seen through x -> p + s R(angle) (x - q): the pattern around p
// stands around q turned and scaled.
template <class Image>
Image Texture(int size, double px, double py, double qx, double qy, double angle, double s) {
    Image image(size, size, false);
    const double c = s * std::cos(angle), sn = s * std::sin(angle);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The mapping runs from output pixel to texture, so no output pixel is left unset. At
            // (qx, qy) both differences vanish and the texture at (px, py) is read; with angle 0
            // and s = 1.05, the next pixel to the right reads 1.05 further on.
            const double u = px + c * (x - qx) - sn * (y - qy);
            const double v = py + sn * (x - qx) + c * (y - qy);
            if constexpr (std::is_same_v<Image, ColorImage>)
                image[y][x] = CqvColor(Byte(Smooth(u, v, 0)), Byte(Smooth(u, v, 1)), Byte(Smooth(u, v, 2)));
            else
                image[y][x].value = Byte(Smooth(u, v, 0));
        }
    return image;
}

} // namespace

TEST(RotationScale, RecoversAngleAndScale) {
    struct Case {
        double angle, scale;
        bool colour;
    };
    const double degree = std::numbers::pi / 180;
    const Case cases[] = {
        {10 * degree, 1.0, false},
        {-6 * degree, 1.04, true},
        {3 * degree, 0.95, false},
        {-10 * degree, 1.05, true},
    };
    for (const Case& c : cases) {
        const float point[2] = {40.0f, 41.0f};
        // Whole-pixel positions: the correlation compares windows at rounded centres.
        const double qx = 43, qy = 39;
        // Starts one pixel off the true place in both directions, so the position has to be found
        // as well.
        float position[2] = {42.0f, 40.0f};
        double angle = 0, scale = 1;
        float score = 0;
        // A 21 x 21 window and one finer level: the last steps are 0.035 / 7 in
        // angle and 0.0125 / 5 in scale.
        const double angleStep = 0.035, scaleStep = 0.0125;
        const auto run = [&](const auto& pattern, const auto& search) {
            return CqvPatternTracker::TrackPattern(pattern, search, point, position, true, angle, true, scale,
                                                   8, 10, 10, 10, 10, 10, 10, 10, 10, true, angleStep, 7,
                                                   scaleStep, 5, 1, 1, 0.999, &score);
        };
        bool ok = false;
        if (c.colour)
            ok = run(Texture<ColorImage>(80, 0, 0, 0, 0, 0, 1),
                     Texture<ColorImage>(80, point[0], point[1], qx, qy, c.angle, c.scale));
        else
            ok = run(Texture<GrayImage>(80, 0, 0, 0, 0, 0, 1),
                     Texture<GrayImage>(80, point[0], point[1], qx, qy, c.angle, c.scale));
        ASSERT_TRUE(ok) << c.angle << " " << c.scale;
        EXPECT_NEAR(angle, c.angle, angleStep / 7) << c.angle << " " << c.scale;
        EXPECT_NEAR(scale, c.scale, scaleStep / 5) << c.angle << " " << c.scale;
        // One eighth of a pixel is one step of the sub-pixel grid asked for by the 8 above.
        EXPECT_NEAR(position[0], qx, 0.125) << c.angle << " " << c.scale;
        EXPECT_NEAR(position[1], qy, 0.125) << c.angle << " " << c.scale;
        EXPECT_GT(score, 0.99f);
    }
}

TEST(RotationScale, PerfectMatchScoresOneAndStopsAtOnce) {
    const GrayImage image = Texture<GrayImage>(64, 0, 0, 0, 0, 0, 1);
    CqvPatternTracker tracker;
    tracker.m_prefilter = false;
    const float point[2] = {30.0f, 30.0f};
    float position[2] = {31.0f, 29.0f};
    double angle = 0, scale = 1;
    float score = 0;
    ASSERT_TRUE(tracker.TrackRotationScale(image, image, point, position, true, angle, true, scale, &score));
    EXPECT_NEAR(score, 1.0f, 1e-5);
    EXPECT_EQ(position[0], 30.0f);
    EXPECT_EQ(position[1], 30.0f);
    // Exact comparison works because neither value was stepped. The single cache entry below shows
    // the same: a grid search would have warped more regions than the first one.
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(tracker.GetPatternCacheSize(), 1u);
}

// Counts the regions warped by one grid level for the four combinations of searched directions.
// Counts of 7 and 5 give 2 * 7 - 1 = 13 angles and 2 * 5 - 1 = 9 scales. Both together make 117
// regions, the centre among them, which the first search has already put into the cache; hence the
// 1 added and the 1 taken off in the table.
TEST(RotationScale, GridShapes) {
    const GrayImage pattern = Texture<GrayImage>(64, 0, 0, 0, 0, 0, 1);
    struct Case {
        bool rotation, scale;
        std::size_t warped; // the first region and one level of the grid
        bool angleMoves, scaleMoves;
    };
    const Case cases[] = {
        {true, true, 1 + 13 * 9 - 1, true, true},
        {true, false, 1 + 12, true, false},
        {false, true, 1 + 8, false, true},
        {false, false, 1, false, false},
    };
    for (const Case& c : cases) {
        // Turned by 0.05 and scaled by 1.02 where searched: the first score stays below 0.9999.
        const GrayImage search =
            Texture<GrayImage>(64, 30, 30, 30, 30, c.rotation ? 0.05 : 0.001, c.scale ? 1.02 : 1.001);
        CqvPatternTracker tracker(8, 5, 5, 5, 5, 10, 10, 10, 10, false, 0.017, 7, 0.01, 5, 0, 0, 0.9999);
        const float point[2] = {30.0f, 30.0f};
        float position[2] = {30.0f, 30.0f};
        // The unsearched direction keeps the value given, not 0 or 1.
        double angle = 0.001, scale = 1.001;
        float score = 0;
        ASSERT_TRUE(tracker.TrackRotationScale(pattern, search, point, position, c.rotation, angle, c.scale,
                                               scale, &score));
        EXPECT_EQ(tracker.GetPatternCacheSize(), c.warped) << c.rotation << c.scale;
        EXPECT_EQ(angle != 0.001, c.angleMoves) << c.rotation << c.scale;
        EXPECT_EQ(scale != 1.001, c.scaleMoves) << c.rotation << c.scale;
        // With no finer level the answer is no closer than the grid, so one whole step is allowed
        // as error.
        if (c.angleMoves) {
            EXPECT_NEAR(angle, 0.05, 0.017);
        }
        if (c.scaleMoves) {
            EXPECT_NEAR(scale, 1.02, 0.01);
        }
    }
}

TEST(RotationScale, CacheIsEmptiedAbove500Entries) {
    const GrayImage image = Texture<GrayImage>(48, 0, 0, 0, 0, 0, 1);
    CqvPatternTracker tracker(1, 3, 3, 3, 3, 2, 2, 2, 2, false, 0.017, 7, 0.01, 5, 4, 4, 0.9);
    const float point[2] = {24.0f, 24.0f};
    for (int i = 0; i < 501; ++i) {
        float position[2] = {24.0f, 24.0f};
        double angle = i * 1e-3, scale = 1;
        ASSERT_TRUE(
            tracker.TrackRotationScale(image, image, point, position, false, angle, false, scale, nullptr));
        if (i == 499) {
            EXPECT_EQ(tracker.GetPatternCacheSize(), 500u);
        }
    }
    // 501 entries now; the next call starts from an empty cache.
    EXPECT_EQ(tracker.GetPatternCacheSize(), 501u);
    // Angle 0 was the first entry made above, so a cache that had been kept would still report 501
    // here; 1 shows that it was emptied and filled again.
    float position[2] = {24.0f, 24.0f};
    double angle = 0, scale = 1;
    ASSERT_TRUE(
        tracker.TrackRotationScale(image, image, point, position, false, angle, false, scale, nullptr));
    EXPECT_EQ(tracker.GetPatternCacheSize(), 1u);
}

TEST(RotationScale, WarpAndFailures) {
    const ColorImage image = Texture<ColorImage>(40, 0, 0, 0, 0, 0, 1);
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    // The region starts at source column -3 and row 5 and is 10 wide and 4 high. Under the
    // identity map, warped[1][5] shows source row 5 + 1 = 6 and column -3 + 5 = 2, while region
    // columns 2 and 3 fall on source columns -1 and 0.
    std::unique_ptr<CqvImage> region = CqvPatternTracker::WarpPatternRegion(image, -3, 5, 10, 4, identity);
    ASSERT_NE(region, nullptr);
    const auto& warped = dynamic_cast<const ColorImage&>(*region);
    // Outside the source (and on its first column, which is not strictly inside): black.
    EXPECT_EQ(warped[0][2].red, 0);
    EXPECT_EQ(warped[0][3].red, 0);
    EXPECT_EQ(warped[1][5].red, image[6][2].red);
    EXPECT_EQ(warped[1][5].blue, image[6][2].blue);
    const CqvChannelImage floats(10, 10, true);
    EXPECT_EQ(CqvPatternTracker::WarpPatternRegion(floats, 0, 0, 4, 4, identity), nullptr);

    // A pattern point near the edge still gives a region; the window rules decide.
    CqvPatternTracker tracker;
    tracker.m_prefilter = false;
    float point[2] = {3.0f, 20.0f};
    float position[2] = {20.0f, 20.0f};
    double angle = 0, scale = 1;
    // CorrelationScore returns -1 or, with equal weights, a value from 0 to 1, so -3 shows whether
    // the score was written at all.
    float score = -3;
    EXPECT_TRUE(
        tracker.TrackRotationScale(image, image, point, position, false, angle, false, scale, &score));
    EXPECT_GE(score, 0.0f);

    // Failing first search: nothing written.
    const GrayImage gray(40, 40, true);
    // The successful call above may have moved the position, so it is set again before checking
    // that a failure leaves it alone.
    position[0] = position[1] = 20.0f;
    score = -3;
    EXPECT_FALSE(tracker.TrackRotationScale(image, gray, point, position, true, angle, true, scale, &score));
    EXPECT_EQ(score, -3.0f);
    EXPECT_EQ(position[0], 20.0f);
}
