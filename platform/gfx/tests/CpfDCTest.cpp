/*
 * Checks the drawing context against results worked out separately, pixel by pixel. Most tests
 * draw on a small in-memory image and then compare it with a copy taken before, with the geometry
 * of the shape, or with a truth table or sampling formula evaluated in the test. Random images,
 * polygons and rectangles come from generators with fixed seeds, so a failure repeats with the
 * same trial number. The region and raster operation functions are also called directly.
 */
#include "platform/gfx/CpfDC.h"
#include "platform/gfx/pfRegion.h"
#include "platform/gfx/pfRop.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The same seed gives the same image, so a test can name its input by a number. Alpha is set to
// opaque, which is what an RGB32 image reports when a pixel is read back.
QImage Noise(int w, int h, unsigned seed) {
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
    return image;
}

// Walks the size of a, so b must be at least as large.
int CountDifferences(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

// Exclusive-or is its own inverse, so a second identical drawing must bring back the noise. This
// holds only if both passes touch the same pixels the same number of times, for lines, outlines,
// hatched fills and pattern blits alike.
TEST(CpfDCTest, ExclusiveOrDrawnTwiceRestoresEveryPixel) {
    const QImage before = Noise(40, 30, 1);
    QImage image = before;
    CpfDC dc(&image);
    dc.SetViewportOrg(QPoint(2, 3));
    dc.SetROP2(R2_XORPEN);
    dc.SetPen(1, qRgb(200, 100, 50));
    dc.SetBrush(CpfDC::kForwardDiagonal, qRgb(10, 220, 30));
    // Both passes must start alike: MoveTo resets the current position that the last LineTo moved,
    // and the null brush is switched off again before the end.
    auto draw = [&] {
        dc.MoveTo(1, 1);
        dc.LineTo(30, 17);
        dc.LineTo(5, 25);
        dc.SetNullBrush(true);
        dc.Rectangle(QRect(4, 4, 20, 12));
        dc.SetNullBrush(false);
        dc.Rectangle(QRect(10, 2, 9, 9));
        dc.PatBlt(0, 14, 37, 5, PATINVERT);
    };
    draw();
    // Without this check a context that draws nothing would pass the test.
    EXPECT_GT(CountDifferences(before, image), 100);
    draw();
    EXPECT_EQ(CountDifferences(before, image), 0);
}

// Rectangles, ellipses and rounded rectangles must keep a wide pen inside the given frame instead
// of centring it on the edge, which for width 3 would spill one pixel outside.
TEST(CpfDCTest, OutlinesStayInsideTheFrame) {
    for (int width : {1, 3}) {
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        CpfDC dc(&image);
        dc.SetPen(width, qRgb(0, 0, 0));
        dc.SetNullBrush(true);
        const QRect r(5, 6, 15, 12); // pixels 5..19, 6..17
        for (int shape = 0; shape < 3; ++shape) {
            image.fill(0xFFFFFFFFu);
            if (shape == 0)
                dc.Rectangle(r);
            else if (shape == 1)
                dc.Ellipse(r);
            else
                dc.RoundRect(r, 6, 6);
            int inside = 0, outside = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x)
                    if (image.pixel(x, y) != 0xFFFFFFFFu)
                        (r.contains(x, y) ? inside : outside)++;
            EXPECT_EQ(outside, 0) << "width " << width << " shape " << shape;
            EXPECT_GT(inside, 0) << "width " << width << " shape " << shape;
        }
        image.fill(0xFFFFFFFFu);
        dc.Rectangle(r);
        // A rectangle's outline is exactly the band of the pen's width.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                // For width 3 the untouched interior is columns 8 to 16 and rows 9 to 14; all
                // other pixels of r must be black.
                const bool band =
                    r.contains(x, y) && !r.adjusted(width, width, -width, -width).contains(x, y);
                EXPECT_EQ(image.pixel(x, y) == 0xFF000000u, band) << x << "," << y << " width " << width;
            }
    }
}

// The arc starts at 30 degrees and sweeps 120, so it ends at 150. Angles run counter-clockwise
// from the right, with y growing downwards, which is why the helper subtracts the sine.
TEST(CpfDCTest, ArcEndsAtTheParametricPoints) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    CpfDC dc(&image);
    dc.SetPen(1, qRgb(0, 0, 0));
    const QRect r(4, 4, 50, 30); // left 4, top 4, right 54, bottom 34
    dc.Arc(r, 30, 120);
    // Point on the ellipse inscribed in r, truncated to a pixel. For 30 degrees: x = (43.3 + 58) /
    // 2 = 50.65 and y = 19 - 7.5 = 11.5, giving (50, 11).
    auto point = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        return QPoint(int(std::trunc((50 * std::cos(a) + 4 + 54) * 0.5)),
                      int(std::trunc((4 + 34) * 0.5 - 30 * std::sin(a) * 0.5)));
    };
    for (double end : {30.0, 150.0}) {
        const QPoint p = point(end);
        bool near = false;
        // The ends may land one pixel off through rounding, so the neighbouring pixels count as
        // well.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                near = near || image.pixel(p.x() + dx, p.y() + dy) == 0xFF000000u;
        EXPECT_TRUE(near) << end;
    }
    EXPECT_EQ(image.pixel(point(90)), 0xFF000000u); // on the way
    // At 270 degrees the helper gives y = 34, one past the last row of the frame, so the check
    // looks at row 33.
    const QPoint below = point(270);
    EXPECT_EQ(image.pixel(below.x(), below.y() - 1), 0xFFFFFFFFu); // the other side is not drawn
    EXPECT_EQ(image.pixel(point(0)), 0xFFFFFFFFu);
}

// First compares blits with five named codes against pfApplyRop3, then runs random truth tables
// against an evaluation done bit by bit here, so that the second part does not lean on
// pfApplyRop3.
TEST(CpfDCTest, TruthTableMatchesQPainterForTheNamedCodesAndDefinesTheOthers) {
    const QImage dst0 = Noise(16, 16, 2), src = Noise(16, 16, 3);
    const CpfPixelRows rows = CpfPixelRows::FromImage(src);
    const QRgb brush = qRgb(0x3C, 0xA5, 0x0F);
    for (std::uint32_t rop : {SRCCOPY, SRCAND, SRCINVERT, SRCPAINT, PATINVERT}) {
        QImage dst = dst0;
        CpfDC dc(&dst);
        dc.SetBrush(CpfDC::kSolid, brush);
        // PATINVERT combines only pattern and destination, so it goes through the call that takes
        // no source.
        if (rop == PATINVERT)
            dc.PatBlt(0, 0, 16, 16, rop);
        else
            dc.BitBlt(0, 0, 16, 16, rows, 0, 0, rop);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(dst.pixel(x, y) & 0xFFFFFFu,
                          pfApplyRop3(rop, brush, src.pixel(x, y), dst0.pixel(x, y)))
                    << std::hex << rop << " at " << std::dec << x << "," << y;
    }
    // Codes run by our loop: the result is the boolean function of the code's byte.
    std::mt19937 rng(7);
    for (int k = 0; k < 12; ++k) {
        const std::uint32_t table = rng() & 0xFFu;
        // Only bits 16 to 23 select the truth table; the low word must not change the result.
        const std::uint32_t rop = (table << 16) | 0x1234u;
        QImage dst = dst0;
        CpfDC dc(&dst);
        dc.SetBrush(CpfDC::kSolid, brush);
        dc.BitBlt(2, 2, 10, 10, rows, 1, 1, rop);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Pixels outside the 10 by 10 target must keep their old value. Inside, the target
                // starts at (2, 2) and the source at (1, 1), so destination x reads source x - 1.
                std::uint32_t expected = dst0.pixel(x, y) & 0xFFFFFFu;
                if (x >= 2 && x < 12 && y >= 2 && y < 12) {
                    expected = 0;
                    const std::uint32_t p = brush & 0xFFFFFFu, s = src.pixel(x - 1, y - 1) & 0xFFFFFFu,
                                        d = dst0.pixel(x, y) & 0xFFFFFFu;
                    for (int bit = 0; bit < 24; ++bit) {
                        // Pattern, source and destination bits form the table index in that order:
                        // 1, 0, 1 gives entry 5.
                        const unsigned i =
                            (((p >> bit) & 1u) << 2) | (((s >> bit) & 1u) << 1) | ((d >> bit) & 1u);
                        expected |= ((table >> i) & 1u) << bit;
                    }
                }
                ASSERT_EQ(dst.pixel(x, y) & 0xFFFFFFu, expected)
                    << "table " << table << " at " << x << "," << y;
            }
    }
    // Two-operand codes: not-pen, and the pen merged with the destination.
    EXPECT_EQ(pfApplyRop2(R2_NOTCOPYPEN, 0x00FF00u, 0x123456u), 0xFF00FFu);
    EXPECT_EQ(pfApplyRop2(R2_MERGEPEN, 0x00FF00u, 0x120056u), 0x12FF56u);
    // R2_NOT is 6, so its table is 5: entries 0 and 2 are set, both with a destination bit of 0.
    // The pen therefore has no influence.
    EXPECT_EQ(pfApplyRop2(R2_NOT, 0u, 0x0000FFu), 0xFFFF00u);
}

TEST(CpfDCTest, OtherTwoOperandCodesRunOverTheShape) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(qRgb(0x10, 0x20, 0x30));
    CpfDC dc(&image);
    // SetROP2 returns the mode it replaces, so this also fixes R2_COPYPEN as the mode of a new
    // context.
    EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
    EXPECT_EQ(dc.SetROP2(99), R2_NOT); // not a code: the mode stays
    EXPECT_EQ(dc.GetROP2(), R2_NOT);
    dc.SetBrush(CpfDC::kSolid, qRgb(1, 2, 3));
    dc.SetNullPen(true);
    dc.Rectangle(QRect(5, 5, 4, 4));
    // Each channel is inverted (0x10 becomes 0xEF) and the brush colour plays no part. The
    // rectangle covers pixels 5 to 8, so (9, 9) stays as it was.
    EXPECT_EQ(image.pixel(6, 6), qRgb(0xEF, 0xDF, 0xCF));
    EXPECT_EQ(image.pixel(9, 9), qRgb(0x10, 0x20, 0x30));
}

// Compares the scanline conversion with a point-in-polygon test for each pixel centre. The random
// points may repeat and the edges may cross, which is where the two fill rules differ.
TEST(CpfDCTest, PolygonRegionsHoldThePixelCentresInside) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 3 + int(rng() % 6);
        std::vector<QPoint> pts;
        for (int i = 0; i < n; ++i)
            pts.emplace_back(int(rng() % 40), int(rng() % 40));
        for (bool winding : {false, true}) {
            const QRegion region = pfPolygonRegion(pts.data(), n, winding);
            // Points lie in 0 to 39; the extra pixel on each side shows that nothing leaks out of
            // the bounds.
            for (int y = -1; y < 41; ++y)
                for (int x = -1; x < 41; ++x) {
                    const double cx = x + 0.5, cy = y + 0.5;
                    int wind = 0, crossings = 0;
                    bool onEdge = false;
                    for (int i = 0; i < n; ++i) {
                        const QPoint a = pts[i], b = pts[(i + 1) % n];
                        // A cross product of zero puts the centre on the edge's line, and the y
                        // range limits that to the edge itself. Such centres are skipped, since
                        // rounding could place them on either side.
                        const double cross = (b.x() - a.x()) * (cy - a.y()) - (b.y() - a.y()) * (cx - a.x());
                        if (std::abs(cross) < 1e-9 && std::min(a.y(), b.y()) <= cy &&
                            cy <= std::max(a.y(), b.y()))
                            onEdge = true;
                        // Counts the edges to the right of the centre, while pfPolygonRegion
                        // counts from the left. Along a row the directions of a closed polygon add
                        // up to zero and the crossings are even in number, so both counts agree on
                        // inside.
                        if ((a.y() <= cy) != (b.y() <= cy)) {
                            const double xi = a.x() + (cy - a.y()) * (b.x() - a.x()) / double(b.y() - a.y());
                            if (xi > cx) {
                                ++crossings;
                                wind += a.y() < b.y() ? 1 : -1;
                            }
                        }
                    }
                    if (onEdge)
                        continue;
                    const bool inside = winding ? wind != 0 : (crossings % 2) == 1;
                    ASSERT_EQ(region.contains(QPoint(x, y)), inside)
                        << "trial " << trial << " winding " << winding << " at " << x << "," << y;
                }
        }
    }
}

TEST(CpfDCTest, InterfaceFacesMapToTheShippedFonts) {
    CpfDC dc(8, 8);
    const std::pair<const char*, const char*> cases[] = {
        {"Tahoma", "DejaVu Sans"}, {"Small Fonts", "DejaVu Sans"}, {"Arial", "Liberation Sans"}};
    for (auto [face, family] : cases) {
        ASSERT_TRUE(dc.SetFont(face, 8, false, false, false));
        // QFontInfo reports the family really used after matching, while GetFont().family() below
        // gives the name that was asked for.
        EXPECT_EQ(QFontInfo(dc.GetFont()).family().toStdString(), family) << face;
    }
    // Sizes of zero or less are refused and must leave the selected font alone.
    EXPECT_FALSE(dc.SetFont("Arial", 0, false, false, false));
    EXPECT_FALSE(dc.SetFont("Arial", -3, false, false, false));
    EXPECT_EQ(dc.GetFont().family().toStdString(), "Arial"); // the previous font stays
}

// Random positions, sizes, origins and clips are checked against nearest-sample scaling: each
// target pixel takes exactly one source pixel. Two trials in three set a clip, and one in four
// copies without scaling.
TEST(CpfDCTest, StretchedBlitsSampleWholeRowsAndColumnsUnderAnyClip) {
    // A 24-bit source stored bottom-up, as images keep it, read through row pointers.
    const int sw0 = 23, sh0 = 17;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(sw0 * sh0 * 3));
    std::mt19937 rng(21);
    for (auto& p : pixels)
        p = static_cast<unsigned char>(rng());
    CpfPixelRows rows;
    rows.format = CpfPixelRows::kBGR24;
    rows.width = sw0;
    rows.height = sh0;
    // Row 0 points at the last stored row, 16 * 69 bytes into the buffer. The rows are pointers
    // into pixels, so that vector must neither grow nor go away while they are used.
    for (int y = 0; y < sh0; ++y)
        rows.rows.push_back(pixels.data() + static_cast<std::ptrdiff_t>(sh0 - 1 - y) * sw0 * 3);
    auto sourcePixel = [&](int x, int y) {
        const unsigned char* p = rows.rows[static_cast<std::size_t>(y)] + 3 * x;
        return qRgb(p[2], p[1], p[0]);
    };
    for (int trial = 0; trial < 60; ++trial) {
        const QImage before = Noise(40, 30, 100 + trial);
        QImage image = before;
        CpfDC dc(&image);
        dc.SetViewportOrg(QPoint(int(rng() % 5), int(rng() % 5)));
        const QRect clip(int(rng() % 20), int(rng() % 15), 5 + int(rng() % 30), 5 + int(rng() % 20));
        const QRegion clipRegion(clip);
        if (trial % 3)
            dc.SelectClip(&clipRegion);
        // Negative positions and source rectangles that reach past the 23 by 17 source are
        // intended: they exercise the cutting at both ends.
        const int x = int(rng() % 30) - 5, y = int(rng() % 20) - 5;
        int w = 1 + int(rng() % 40), h = 1 + int(rng() % 30);
        const int sx = int(rng() % 26) - 3, sy = int(rng() % 20) - 3;
        int sw = 1 + int(rng() % 25), sh = 1 + int(rng() % 20);
        if (trial % 4 == 0) // plain copies take the row converters
            sw = w = 1 + int(rng() % 25), sh = h;
        ASSERT_TRUE(dc.StretchBlt(x, y, w, h, rows, sx, sy, sw, sh, SRCCOPY));
        const QPoint org = dc.GetViewportOrg();
        for (int py = 0; py < 30; ++py)
            for (int px = 0; px < 40; ++px) {
                QRgb expected = before.pixel(px, py);
                const int dx = px - org.x() - x, dy = py - org.y() - y;
                // The clip is compared with px and py directly, since it is in device pixels and
                // does not move with the viewport origin.
                if (dx >= 0 && dx < w && dy >= 0 && dy < h && (trial % 3 == 0 || clip.contains(px, py))) {
                    // Sampling counts from the blit's own corner, not from the clipped part:
                    // stretching 2 columns to 4 reads 0, 0, 1, 1 whatever the clip hides.
                    const int fx = sx + dx * sw / w, fy = sy + dy * sh / h;
                    // Where the sample falls outside the source, the destination keeps its old
                    // pixel.
                    if (fx >= 0 && fx < sw0 && fy >= 0 && fy < sh0)
                        expected = sourcePixel(fx, fy);
                }
                ASSERT_EQ(image.pixel(px, py), expected) << "trial " << trial << " at " << px << "," << py;
            }
    }
}
