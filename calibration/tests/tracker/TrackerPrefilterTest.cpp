#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "calibration/tracker/PatternPrefilter.h"

namespace {

using GrayImage = CqvImageT<CqvGrayT<unsigned char>>;
using ColorImage = CqvImageT<CqvColor>;

// The texture the reference values were computed on (make_log_reference.py).
unsigned char Texture(int x, int y) {
    const double v = 128 + 60 * std::sin(x / 3.0) * std::cos(y / 4.0) + 40 * std::sin((x + y) / 5.0);
    return static_cast<unsigned char>(std::lround(v));
}

std::vector<double> Impulse(int order, int len, int at) {
    std::vector<double> in(static_cast<std::size_t>(len), 0.0), out(in.size());
    in[static_cast<std::size_t>(at)] = 1.0;
    RecursiveFilterSequence(in.data(), in.data() + len, out.data(), DericheFilter(2.0, order));
    return out;
}

} // namespace

TEST(Prefilter, ImpulseResponsesFollowTheGaussian) {
    const double sigma = 2.0;
    const auto gauss = [&](double x) {
        return std::exp(-x * x / (2 * sigma * sigma)) / (std::sqrt(2 * std::numbers::pi) * sigma);
    };
    const int len = 81, at = 40;
    const std::vector<double> g0 = Impulse(0, len, at);
    const std::vector<double> g2 = Impulse(2, len, at);
    const double peak0 = gauss(0), peak2 = gauss(0) / (sigma * sigma);
    for (int k = 0; k < len; ++k) {
        const double x = k - at;
        EXPECT_NEAR(g0[k], gauss(x), 0.01 * peak0) << "G0 at " << x;
        EXPECT_NEAR(g2[k], (x * x / std::pow(sigma, 4) - 1 / (sigma * sigma)) * gauss(x), 0.01 * peak2)
            << "G2 at " << x;
    }
    // Odd orders run the anticausal part with the opposite sign: an odd response.
    const std::vector<double> g1 = Impulse(1, len, at);
    EXPECT_NEAR(g1[at + 3], -g1[at - 3], 1e-9);
    EXPECT_LT(g1[at + 3], 0.0);
}

TEST(Prefilter, BrightPixelGivesNegativeCentreAndPositiveRing) {
    GrayImage image(41, 41, true);
    image[20][20].value = 255;
    CqvChannelImage log(25, 25, true);
    ASSERT_TRUE(LaplacianOfGaussianGray(image, 8, 8, log, 25, 25));
    const float centre = log[12][12].value;
    EXPECT_LT(centre, 0.0f);
    for (int i = 0; i < 16; ++i) {
        // The LoG of sigma 2 changes sign at radius 2 sqrt(2); the ring lies beyond it.
        const double a = i * std::numbers::pi / 8;
        const int x = 12 + static_cast<int>(std::lround(4 * std::cos(a)));
        const int y = 12 + static_cast<int>(std::lround(4 * std::sin(a)));
        EXPECT_GT(log[y][x].value, 0.0f) << x << "," << y;
        EXPECT_LT(std::fabs(log[y][x].value), std::fabs(centre));
    }
    // Symmetric about the pixel.
    EXPECT_NEAR(log[12][9].value, log[12][15].value, 1e-3 * std::fabs(centre));
    EXPECT_NEAR(log[9][12].value, log[15][12].value, 1e-3 * std::fabs(centre));
}

TEST(Prefilter, RegionsThatLeaveTheImageAreRefused) {
    GrayImage image(30, 30, true);
    CqvChannelImage log(10, 10, true);
    log[0][0].value = 5.0f;
    EXPECT_FALSE(LaplacianOfGaussianGray(image, 7, 8, log, 10, 10));
    EXPECT_FALSE(LaplacianOfGaussianGray(image, 13, 8, log, 10, 10));
    EXPECT_FALSE(LaplacianOfGaussianGray(image, 8, 8, log, 9, 10));
    EXPECT_EQ(log[0][0].value, 5.0f);
    EXPECT_TRUE(LaplacianOfGaussianGray(image, 12, 12, log, 10, 10));
    EXPECT_EQ(log[0][0].value, 0.0f);
}

// Reference: scipy.ndimage.gaussian_laplace(sigma=2) of the texture, from
// tests/data/make_log_reference.py (scipy 1.10, Debian 12).
TEST(Prefilter, MatchesScipyInTheInterior) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/log-reference.txt");
    ASSERT_TRUE(in) << "missing fixture";
    int width = 0, height = 0, left = 0, top = 0, w = 0, h = 0, inset = 0;
    in >> width >> height >> left >> top >> w >> h >> inset;
    GrayImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image[y][x].value = Texture(x, y);
    CqvChannelImage log(w, h, true);
    ASSERT_TRUE(LaplacianOfGaussianGray(image, left, top, log, w, h));
    double peak = 0;
    std::vector<double> expected;
    for (double v; in >> v;) {
        expected.push_back(v);
        peak = std::max(peak, std::fabs(v));
    }
    const int n = w - 2 * inset, m = h - 2 * inset;
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(n) * m);
    // The tabled coefficients leave the second derivative a DC gain of about
    // -0.001, so over a texture of mean near 128 the whole region sits about
    // 0.24 lower: compare the shape apart from that shift.
    double shift = 0;
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            shift += log[r + inset][c + inset].value - expected[static_cast<std::size_t>(r) * n + c];
    shift /= static_cast<double>(n) * m;
    EXPECT_NEAR(shift, -0.24, 0.03);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            EXPECT_NEAR(log[r + inset][c + inset].value - shift,
                        expected[static_cast<std::size_t>(r) * n + c], 0.01 * peak)
                << r << "," << c;
}

TEST(Prefilter, ColourModes) {
    // Bytes stored blue, green, red.
    ColorImage image(40, 40, true);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image[y][x] = CqvColor(Texture(x, y), 0, 0);
    CqvChannelImage pattern[3] = {CqvChannelImage(9, 9, true), CqvChannelImage(9, 9, true),
                                  CqvChannelImage(9, 9, true)};
    CqvChannelImage search[3] = {CqvChannelImage(15, 15, true), CqvChannelImage(15, 15, true),
                                 CqvChannelImage(15, 15, true)};
    CqvPointTrack track;
    track.m_colorMode = 3;
    ASSERT_TRUE(PrefilterColorChannels(image, 10, 10, pattern, 9, 9, image, 9, 9, search, 15, 15, track));
    EXPECT_NEAR(track.m_colorWeights[0], 1.0, 1e-12);
    EXPECT_NEAR(track.m_colorWeights[1], 0.0, 1e-12);
    EXPECT_NEAR(track.m_colorWeights[2], 0.0, 1e-12);
    // One filtered sum written into all three channels; the pattern is the search one pixel in.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(pattern[i][4][4].value, pattern[0][4][4].value);
    // The same pixel through regions of other sizes differs only by what carries over the margins.
    EXPECT_NEAR(pattern[0][4][4].value, search[0][5][5].value, 0.01 * std::fabs(search[0][5][5].value));
    const float redOnly = pattern[0][3][3].value;

    // Mode 2 reuses stored weights; all ones filter the channels one by one.
    track.m_colorMode = 2;
    track.m_colorWeights[0] = 0.5;
    ASSERT_TRUE(PrefilterColorChannels(image, 10, 10, pattern, 9, 9, image, 9, 9, search, 15, 15, track));
    EXPECT_NEAR(pattern[2][3][3].value, 0.5f * redOnly, 1e-5f * std::fabs(redOnly));
    track.m_colorWeights[0] = track.m_colorWeights[1] = track.m_colorWeights[2] = 1.0;
    ASSERT_TRUE(PrefilterColorChannels(image, 10, 10, pattern, 9, 9, image, 9, 9, search, 15, 15, track));
    EXPECT_NE(pattern[0][3][3].value, 0.0f);
    EXPECT_NEAR(pattern[1][3][3].value, 0.0f, 1e-6);
    EXPECT_NEAR(pattern[2][3][3].value, 0.0f, 1e-6);

    image[2][3] = CqvColor(30, 20, 10);
    CqvChannelImage raw[3] = {CqvChannelImage(2, 2, true), CqvChannelImage(2, 2, true),
                              CqvChannelImage(2, 2, true)};
    ASSERT_TRUE(CopyColorChannels(image, 2, 1, raw, 2, 2));
    EXPECT_EQ(raw[0][1][1].value, 30.0f);
    EXPECT_EQ(raw[1][1][1].value, 20.0f);
    EXPECT_EQ(raw[2][1][1].value, 10.0f);
    EXPECT_FALSE(CopyColorChannels(image, 39, 1, raw, 2, 2));
}
