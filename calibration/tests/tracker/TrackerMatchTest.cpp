#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "calibration/tracker/CqvPatternTracker.h"

namespace {

using GrayImage = CqvImageT<CqvGrayT<unsigned char>>;
using ColorImage = CqvImageT<CqvColor>;

double Smooth(double x, double y, int channel) {
    return 128 + 50 * std::sin(0.7 * x + 0.3 * y + channel) +
           40 * std::cos(0.45 * y - 0.2 * x + 2 * channel) + 25 * std::sin(0.9 * x) * std::cos(0.8 * y);
}

unsigned char Byte(double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// The smooth texture moved by (dx, dy).
GrayImage GrayTexture(int size, double dx, double dy) {
    GrayImage image(size, size, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image[y][x].value = Byte(Smooth(x - dx, y - dy, 0));
    return image;
}

ColorImage ColorTexture(int size, double dx, double dy) {
    ColorImage image(size, size, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image[y][x] = CqvColor(Byte(Smooth(x - dx, y - dy, 0)), Byte(Smooth(x - dx, y - dy, 1)),
                                   Byte(Smooth(x - dx, y - dy, 2)));
    return image;
}

// The integer texture of make_match_reference.py.
GrayImage IntegerTexture(int size, int shift) {
    GrayImage image(size, size, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image[y][x].value = static_cast<unsigned char>(
                (x * 37 + y * 91 + (x * y + shift) * 13 + ((x + 3 * y) * (x + 3 * y)) % 29) % 256);
    return image;
}

} // namespace

TEST(PatternTracker, RecoversSubPixelShifts) {
    struct Case {
        double dx, dy;
        bool prefilter;
    };
    const Case cases[] = {
        {3.0, -2.0, true},   {1.25, -0.5, true},  {0.375, 2.625, true}, {-4.875, 0.125, true},
        {1.25, -0.5, false}, {-2.75, 3.5, false}, {0.0, 0.0, true},     {0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        const GrayImage grayPattern = GrayTexture(64, 0, 0), graySearch = GrayTexture(64, c.dx, c.dy);
        const ColorImage colorPattern = ColorTexture(64, 0, 0), colorSearch = ColorTexture(64, c.dx, c.dy);
        for (int colour = 0; colour < 2; ++colour) {
            CqvPatternTracker tracker;
            tracker.m_prefilter = c.prefilter;
            const float point[2] = {31.0f, 30.0f};
            float position[2] = {32.0f, 29.0f};
            float score = -1;
            const bool ok = colour ? tracker.Track(colorPattern, colorSearch, point, position, &score)
                                   : tracker.Track(grayPattern, graySearch, point, position, &score);
            ASSERT_TRUE(ok) << c.dx << "," << c.dy << " colour " << colour;
            EXPECT_NEAR(position[0], point[0] + c.dx, 0.125) << c.dx << "," << c.dy << " colour " << colour;
            EXPECT_NEAR(position[1], point[1] + c.dy, 0.125) << c.dx << "," << c.dy << " colour " << colour;
            EXPECT_GE(score, 0.0f);
            if (c.dx == 0 && c.dy == 0) {
                // Raw values match exactly; filtered windows of two sizes differ
                // by what the filter carries over their margins.
                if (c.prefilter)
                    EXPECT_LT(score, 0.05f);
                else
                    EXPECT_EQ(score, 0.0f);
                EXPECT_EQ(position[0], point[0]);
                EXPECT_EQ(position[1], point[1]);
            }
        }
    }
}

TEST(PatternTracker, WholePixelsWithoutRefinement) {
    const GrayImage pattern = GrayTexture(64, 0, 0), search = GrayTexture(64, 2, -3);
    CqvPatternTracker tracker(1, 5, 5, 5, 5, 10, 10, 10, 10, false, 0.017, 7, 0.01, 5, 4, 4, 0.9);
    const float point[2] = {30.5f, 30.25f};
    float position[2] = {30.0f, 30.0f};
    float score = -1;
    ASSERT_TRUE(tracker.Track(pattern, search, point, position, &score));
    EXPECT_EQ(position[0], 32.5f);
    EXPECT_EQ(position[1], 27.25f);
    // The plain sum of squares over the 10 x 10 compared area at that position.
    double shift[2];
    const double plain = CqvPatternTracker::OffsetDissimilarityBytes(1, &pattern, 25, 25, &search, 27, 22, 10,
                                                                     10, 1, 1, shift);
    EXPECT_EQ(score, static_cast<float>(plain));
}

TEST(PatternTracker, WindowRules) {
    const GrayImage pattern = GrayTexture(64, 0, 0), search = GrayTexture(64, 0, 0);
    const ColorImage colour = ColorTexture(64, 0, 0);
    struct Case {
        const char* name;
        float px, py, qx, qy;
        bool prefilter;
        int searchMargin;
        bool ok;
    };
    const Case cases[] = {
        // Pattern extents 5 plus the filter's border of 8.
        {"pattern near the edge, filtered", 12.0f, 30.0f, 30.0f, 30.0f, true, 10, false},
        {"pattern near the edge, raw", 12.0f, 30.0f, 12.0f, 30.0f, false, 10, true},
        {"pattern at the filter border", 13.0f, 30.0f, 13.0f, 30.0f, true, 10, true},
        {"pattern past the right edge", 58.0f, 30.0f, 30.0f, 30.0f, false, 10, false},
        // Clamped at the edge: still larger than the pattern.
        {"prediction near the edge", 30.0f, 30.0f, 2.0f, 30.0f, false, 10, true},
        // Clamped to exactly the pattern's width: no position to examine.
        {"clamped to the pattern width", 30.0f, 30.0f, -40.0f, 30.0f, false, 10, false},
        {"no margin", 30.0f, 30.0f, 30.0f, 30.0f, false, 0, false},
        {"margin of one", 30.0f, 30.0f, 30.0f, 30.0f, false, 1, true},
        {"not a number", NAN, 30.0f, 30.0f, 30.0f, false, 10, false},
        {"huge prediction", 30.0f, 30.0f, 3e30f, 30.0f, false, 10, false},
    };
    for (const Case& c : cases) {
        CqvPatternTracker tracker(8, 5, 5, 5, 5, c.searchMargin, c.searchMargin, c.searchMargin,
                                  c.searchMargin, c.prefilter, 0.017, 7, 0.01, 5, 4, 4, 0.9);
        const float point[2] = {c.px, c.py};
        float position[2] = {c.qx, c.qy};
        float score = -7;
        EXPECT_EQ(tracker.Track(pattern, search, point, position, &score), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(score, -7.0f) << c.name;
            EXPECT_EQ(position[0], c.qx) << c.name;
        }
    }
    // Images of different kinds.
    CqvPatternTracker tracker;
    const float point[2] = {30, 30};
    float position[2] = {30, 30};
    EXPECT_FALSE(tracker.Track(pattern, colour, point, position, nullptr));
    CqvChannelImage a[3], b[3];
    EXPECT_FALSE(CqvPatternTracker::MatchTranslation(colour, a, false, pattern, b, false, point, position, 8,
                                                     5, 5, 5, 5, 10, 10, 10, 10, true, nullptr));
    EXPECT_EQ(position[0], 30.0f);
}

TEST(PatternTracker, FirstMinimumInRowOrderWins) {
    // A flat search window: every position has the same dissimilarity.
    GrayImage pattern(40, 40, true), search(40, 40, true);
    double offset[2] = {-1, -1};
    const double e =
        CqvPatternTracker::FindBestOffsetBytes(1, &pattern, 5, 5, &search, 7, 9, 6, 4, 5, 5, 1, 1, offset);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(offset[0], 7.0);
    EXPECT_EQ(offset[1], 9.0);
    // No position to examine: nothing found, offset untouched.
    offset[0] = offset[1] = -1;
    EXPECT_EQ(
        CqvPatternTracker::FindBestOffsetBytes(1, &pattern, 5, 5, &search, 7, 9, 0, 4, 5, 5, 8, 8, offset),
        std::numeric_limits<double>::max());
    EXPECT_EQ(offset[0], -1.0);
}

// Reference: OpenCV 4.6 matchTemplate, from tests/data/make_match_reference.py.
TEST(PatternTracker, MatchesOpenCv) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/match-reference.txt");
    ASSERT_TRUE(in) << "missing fixture";
    int nx = 0, ny = 0;
    in >> nx >> ny;
    ASSERT_EQ(nx, 13);
    ASSERT_EQ(ny, 15);
    const GrayImage a = IntegerTexture(48, 0), b = IntegerTexture(48, 5);
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            double expected = 0, shift[2];
            in >> expected;
            const double e = CqvPatternTracker::OffsetDissimilarityBytes(1, &a, 20, 22, &b, 10 + x, 12 + y,
                                                                         10, 8, 1, 1, shift);
            EXPECT_NEAR(e, expected, 1e-6 * expected + 1) << x << "," << y;
        }
    double ccoeff = 0;
    in >> ccoeff;
    ASSERT_TRUE(in);
    const float pa[2] = {24.3f, 24.6f}, pb[2] = {25.5f, 21.4f};
    EXPECT_NEAR(CqvPatternTracker::CorrelationScore(a, pa, b, pb, 5, 4, 5, 4, nullptr), (1 + ccoeff) / 2,
                1e-5);
}

TEST(PatternTracker, CorrelationScore) {
    const GrayImage gray = GrayTexture(40, 0, 0);
    const ColorImage colour = ColorTexture(40, 0, 0);
    CqvImageT<CqvRGBA> rgba(40, 40, false);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const CqvColor& c = colour[y][x];
            rgba[y][x] = CqvRGBA(c.red, c.green, c.blue, static_cast<unsigned char>(x * 5));
        }
    const float p[2] = {20, 20}, q[2] = {21, 20}, edge[2] = {2, 20};
    EXPECT_NEAR(CqvPatternTracker::CorrelationScore(gray, p, gray, p, 5, 5, 5, 5, nullptr), 1.0, 1e-5);
    EXPECT_NEAR(CqvPatternTracker::CorrelationScore(colour, p, rgba, p, 5, 5, 5, 5, nullptr), 1.0, 1e-5);
    EXPECT_LT(CqvPatternTracker::CorrelationScore(colour, p, colour, q, 5, 5, 5, 5, nullptr), 0.99);
    EXPECT_EQ(CqvPatternTracker::CorrelationScore(gray, p, colour, p, 5, 5, 5, 5, nullptr), 0.0);
    EXPECT_EQ(CqvPatternTracker::CorrelationScore(gray, edge, gray, p, 5, 5, 5, 5, nullptr), -1.0);
    const CqvChannelImage floats(40, 40, true);
    EXPECT_EQ(CqvPatternTracker::CorrelationScore(floats, p, floats, p, 5, 5, 5, 5, nullptr), -1.0);

    // A flat window correlates with nothing: its channel scores one half.
    const GrayImage flat(40, 40, true);
    EXPECT_NEAR(CqvPatternTracker::CorrelationScore(flat, p, gray, p, 5, 5, 5, 5, nullptr), 0.5, 1e-3);

    // A track in mode 2 or 3 weights the channels.
    ColorImage mixed = ColorTexture(40, 0, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            mixed[y][x].blue = 7;
    CqvPointTrack track;
    track.m_colorMode = 2;
    track.m_colorWeights[2] = 0.0;
    EXPECT_NEAR(CqvPatternTracker::CorrelationScore(colour, p, mixed, p, 5, 5, 5, 5, &track), 1.0, 1e-5);
    track.m_colorMode = 0;
    EXPECT_NEAR(CqvPatternTracker::CorrelationScore(colour, p, mixed, p, 5, 5, 5, 5, &track), 2.5 / 3, 1e-3);
}
