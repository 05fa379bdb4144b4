/*
 * Checks the summing kernels for grey and colour windows against slow loops that add up one pixel
 * at a time. BandOf lists window corners like those a search visits, and each template shape runs
 * over such lists at several slopes, sorted and shuffled. Result k must belong to window k, and
 * the three sums must match exactly, with no tolerance. A second test passes sizes outside the
 * kernel's range.
 */
#include "shots/CqvBandSums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

using GreyImage = CqvImageT<CqvGrayT<unsigned char>>;
using ColorImage = CqvImageT<CqvColor>;
using Windows = std::vector<std::pair<int, int>>;

// Reference sums for one grey window with its top left corner at x, y. The template is stored row
// by row, so pixel (i, j) pairs with t[j * w + i]. The window must lie inside the image, as
// nothing here checks it.
CqvWindowSums PlainGrey(const GreyImage& image, const std::vector<unsigned char>& t, int x, int y, int w,
                        int h) {
    CqvWindowSums s;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Widened to 64 bits before the products are formed, so the squares and totals cannot
            // overflow at these sizes.
            const std::int64_t v = image(x + i, y + j).value;
            s.sum += v;
            s.squares += v * v;
            s.dot += t[static_cast<std::size_t>(j * w + i)] * v;
        }
    return s;
}

CqvWindowSums PlainColour(const ColorImage& image, const std::vector<unsigned char>& t, int x, int y, int w,
                          int h) {
    CqvWindowSums s;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const CqvColor c = image(x + i, y + j);
            // The weights add up to 1000 and are not divided out, so the sums stay whole numbers:
            // white gives 255000, and its square, 65025000000, already needs more than 32 bits.
            const std::int64_t v = 299 * c.red + 587 * c.green + 114 * c.blue;
            s.sum += v;
            s.squares += v * v;
            s.dot += t[static_cast<std::size_t>(j * w + i)] * v;
        }
    return s;
}

// Windows of a search band at a slope (every corner it passes, rounded both
// ways), a run along the bottom and right edges, and a lone window far from
// the rest: rows without windows between parts of the band.
Windows BandOf(const CqvImage& image, int w, int h, double degrees, bool shuffled, std::mt19937& random) {
    // The largest corner that keeps the window inside the image: for a 181 x 181 window in the 230
    // x 220 image, 49 and 39.
    const int maxX = image.GetWidth() - w;
    const int maxY = image.GetHeight() - h;
    Windows windows;
    const double a = degrees * M_PI / 180.0;
    // Steps of a quarter pixel along the line. At the start, (2, 2), the offsets give the corners
    // (1, 2), (2, 2) and (2, 1), since the cast cuts off the fraction. A negative slope starts
    // near the bottom edge to have room to climb.
    for (int k = 0; k < 160; ++k) {
        const double cx = 2.0 + 0.25 * k * std::cos(a),
                     cy = (a < 0 ? maxY - 2.0 : 2.0) + 0.25 * k * std::sin(a);
        for (double o : {-0.5, 0.0, 0.5})
            windows.emplace_back(static_cast<int>(cx + o), static_cast<int>(cy - o));
    }
    for (int x = 0; x <= maxX; x += 3)
        windows.emplace_back(x, maxY);
    for (int y = 0; y <= maxY; y += 5)
        windows.emplace_back(maxX, y);
    windows.emplace_back(maxX / 2, 0);
    // The line can leave the image when the template is large. Such corners must go, because the
    // plain sums would read outside it.
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const std::pair<int, int>& p) {
                                     return p.first < 0 || p.second < 0 || p.first > maxX || p.second > maxY;
                                 }),
                  windows.end());
    // unique drops equal neighbours only, so the sort has to come first.
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    // In the order of a set (windows below each other in turn), or shuffled.
    if (shuffled)
        std::shuffle(windows.begin(), windows.end(), random);
    return windows;
}

// Every template shape the kernel treats apart: whole blocks of 8 or not,
// a rest of 1 to 3 columns or of 4 to 7, the searches' 9 and 17, 16-bit sums
// flushed past 32 rows, the largest window whose sums stay exact.
TEST(BandSums, EqualPlainSumsForEveryTemplateShape) {
    const struct Shape {
        int w, h;
    } shapes[] = {{1, 1},  {3, 5},   {7, 7},   {8, 8},  {9, 9},   {12, 4},  {16, 3}, {17, 17},  {20, 20},
                  {25, 9}, {27, 11}, {33, 33}, {9, 40}, {17, 64}, {28, 40}, {40, 2}, {181, 181}};
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    GreyImage noise(230, 220, true);
    GreyImage white(230, 220, true);
    ColorImage colour(230, 220, true);
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 230; ++x) {
            // Square brackets take the row first, while the call operator in the plain sums takes
            // x first.
            noise[y][x].value = static_cast<unsigned char>(byte(random));
            white[y][x].value = 255;
            colour[y][x] =
                CqvColor(static_cast<unsigned char>(byte(random)), static_cast<unsigned char>(byte(random)),
                         static_cast<unsigned char>(byte(random)));
        }
    for (const Shape& shape : shapes) {
        const int w = shape.w, h = shape.h;
        std::vector<unsigned char> t(static_cast<std::size_t>(w * h));
        std::vector<unsigned char> full(t.size(), 255);
        for (unsigned char& v : t)
            v = static_cast<unsigned char>(byte(random));
        for (double degrees : {0.0, 20.0, 45.0, 80.0, 90.0, -20.0, -80.0})
            for (bool shuffled : {false, true}) {
                SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " at " +
                             std::to_string(degrees) + (shuffled ? ", shuffled" : ""));
                const Windows windows = BandOf(noise, w, h, degrees, shuffled, random);
                ASSERT_FALSE(windows.empty());
                // White against a template of 255s gives the largest sums a shape can have: 181 x
                // 181 pixels make 32761 * 65025 = 2130284025, just under 2 to the 31st.
                const struct {
                    const GreyImage* image;
                    const std::vector<unsigned char>* templ;
                } greys[] = {{&noise, &t}, {&white, &full}};
                for (const auto& g : greys) {
                    std::vector<CqvWindowSums> out;
                    SumGreyWindows(*g.image, windows, g.templ->data(), w, h, out);
                    ASSERT_EQ(out.size(), windows.size());
                    for (std::size_t k = 0; k < windows.size(); ++k) {
                        const auto [x, y] = windows[k];
                        const CqvWindowSums e = PlainGrey(*g.image, *g.templ, x, y, w, h);
                        ASSERT_EQ(out[k].sum, e.sum) << x << "," << y;
                        ASSERT_EQ(out[k].squares, e.squares) << x << "," << y;
                        ASSERT_EQ(out[k].dot, e.dot) << x << "," << y;
                    }
                }
                std::vector<CqvWindowSums> out;
                SumColourWindows(colour, windows, t.data(), w, h, out);
                ASSERT_EQ(out.size(), windows.size());
                for (std::size_t k = 0; k < windows.size(); ++k) {
                    const auto [x, y] = windows[k];
                    const CqvWindowSums e = PlainColour(colour, t, x, y, w, h);
                    ASSERT_EQ(out[k].sum, e.sum) << x << "," << y;
                    ASSERT_EQ(out[k].squares, e.squares) << x << "," << y;
                    ASSERT_EQ(out[k].dot, e.dot) << x << "," << y;
                }
            }
    }
}

TEST(BandSums, NothingForAnEmptyOrOversizedWindow) {
    GreyImage image(300, 300, true);
    const std::vector<unsigned char> t(182 * 181, 1);
    // 182 x 181 is one column more than the largest shape tested above. The template has 182 * 181
    // values and the image is 300 wide and high, so neither runs short in that case.
    const struct { int w, h; } cases[] = {{0, 5}, {5, 0}, {-1, 3}, {182, 181}, {1, kBandSumsMaxPixels + 1}};
    for (const auto& c : cases) {
        std::vector<CqvWindowSums> out(1);
        SumGreyWindows(image, {{0, 0}}, t.data(), c.w, c.h, out);
        EXPECT_EQ(out.size(), 1u) << c.w << " x " << c.h;
    }
}

} // namespace
