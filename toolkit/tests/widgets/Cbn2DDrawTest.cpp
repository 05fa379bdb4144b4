/*
 * Draws with Cbn2DDraw into an in-memory QImage and compares pixels, positions and clips with
 * values worked out by hand. Surface chains the pieces: the draw object writes through a CpfDC
 * into the image, and the tests read the image back directly, often after moving the origin so
 * that logical and device coordinates differ. Zoomed drawing is checked without pixels, by a
 * subclass that records the blits requested of it. Tests that need bitmaps first register a strip
 * in CpfResourceTable and remove it when they are done.
 */
#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/drawing/CqvBitmapList.h"

#include "image/model/CqvImageT.h"
#include "platform/gfx/CpfDC.h"
#include "platform/win/CpfResourceTable.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

// A drawing surface on a fresh white image.
struct Surface {
    // The context is attached before the pen, brush and font are applied, so the Apply calls find
    // a device to work on.
    explicit Surface(int w = 60, int h = 40) : image(w, h, QImage::Format_RGB32), dc(&image) {
        image.fill(0xFFFFFFFFu);
        draw.SetDC(&dc);
        draw.ApplyPen();
        draw.ApplyBrush();
        draw.ApplyFont();
    }
    // The mask drops the alpha byte, so expected values built with qRgb need the same mask before
    // they are compared.
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }
    QPoint Position() const { return dc.GetCurrentPosition(); }

    // The order of these members matters: dc holds a pointer to image and draw one to dc, and
    // members are destroyed in reverse, so neither pointer outlives its target.
    QImage image;
    CpfDC dc;
    Cbn2DDraw draw;
};

// Each pixel encodes its own source position: red is x * 10 and green is y * 10, so (6, 4) is (60,
// 40, 7). This holds for sizes up to 26, beyond which the cast to a byte wraps. The constant blue
// of 7 keeps the pixels distinct from black and white.
CqvImageT<CqvColor> Gradient(int w, int h) {
    CqvImageT<CqvColor> image(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image[y][x] = CqvColor(static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 10), 7);
    return image;
}

// Records the rectangles the zoomed drawing asks for.
class BlitRecorder : public Cbn2DDraw {
public:
    // Returns success without calling the base, so no context is needed. Declaring this override
    // hides the base's other BlitImage overloads, which the using-declaration brings back.
    bool BlitImage(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const CqvImage&,
                   int mode) override {
        // The order is destination x, y, width, height, then the same four for the source, then
        // the mode.
        calls.push_back({x, y, w, h, sx, sy, sw, sh, mode});
        return true;
    }
    using Cbn2DDraw::BlitImage;
    std::vector<std::array<int, 9>> calls;
};

} // namespace

TEST(Cbn2DDrawTest, TextCentredOnTheCurrentPosition) {
    Surface s(80, 40);
    s.draw.SetFont(CqvFont("Arial", 12, 0));
    s.draw.SetTextColor(CqvColor(0, 0, 0));
    s.draw.MoveTo(40, 20);
    const CqvSize size = s.draw.GetTextSize(CqvString("abc"));
    ASSERT_GT(size.width, 10);
    s.draw.DrawText(CqvString("abc"), 2, 2);
    // The position moves to the right end of the text and keeps its height. The halving is an
    // integer division, so a width of 21 starts at 40 - 10 = 30 and ends at 51.
    EXPECT_EQ(s.Position(), QPoint(40 - size.width / 2 + size.width, 20));
    // The start values lie outside the 80 x 40 image, so the first inked pixel replaces them. With
    // no ink at all the centre check below fails: (99 - 1) / 2 is 49, which is 9 away from 40.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (s.At(x, y) != 0xFFFFFFu) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // The ink lies in the centred box, and around the anchor.
    EXPECT_GE(minX, 40 - size.width / 2);
    EXPECT_LT(maxX, 40 - size.width / 2 + size.width);
    EXPECT_GE(minY, 20 - size.height / 2);
    EXPECT_LT(maxY, 20 - size.height / 2 + size.height);
    // The tolerance leaves room for glyphs that do not fill their advance width evenly.
    EXPECT_LT(std::abs((minX + maxX) / 2 - 40), 3);
    // Text is UTF-16 all the way: a character outside Latin-1 has width.
    EXPECT_GT(s.draw.GetTextSize(CqvString(u"\u0416")).width, 0);
}

TEST(Cbn2DDrawTest, TahomaEightIsLaidOutAtEightAndAHalf) {
    Surface s;
    struct Case {
        const char* face;
        int size;
        double expected;
    };
    // The second and third cases show that both the face and the size must match for the extra
    // half point.
    const Case cases[] = {{"Tahoma", 8, 8.5}, {"Tahoma", 9, 9.0}, {"Arial", 8, 8.0}};
    for (const Case& c : cases)
        for (int antialiased : {0, 1}) {
            s.draw.SetTextAntialiased(antialiased);
            ASSERT_TRUE(s.draw.SetFont(CqvFont(c.face, c.size, 0)));
            EXPECT_DOUBLE_EQ(s.dc.GetFont().pointSizeF(), c.expected) << c.face << " " << c.size;
            // The reference is measured by Qt for the same image, so both widths use the same
            // resolution. Kerning is off because the widths would otherwise differ for pairs of
            // letters that kern.
            QFont reference(c.face);
            reference.setPointSizeF(c.expected);
            reference.setKerning(false);
            const QString text = QStringLiteral("The quick brown fox");
            EXPECT_EQ(s.draw.GetTextSize(CqvString("The quick brown fox")).width,
                      QFontMetrics(reference, &s.image).horizontalAdvance(text))
                << c.face << " " << c.size;
        }
    // Measuring also works before a context is attached.
    Cbn2DDraw detached;
    detached.SetFont(CqvFont("Tahoma", 8, 0));
    EXPECT_EQ(detached.GetTextSize(CqvString("abc")).width, [&] {
        // The loop above left Arial 8 selected, so the font has to be set again before the two
        // widths can be compared.
        s.draw.SetFont(CqvFont("Tahoma", 8, 0));
        return s.draw.GetTextSize(CqvString("abc")).width;
    }());
}

TEST(Cbn2DDrawTest, RasterModesAndExclusiveOrShapes) {
    Surface s;
    // The fixed seed makes the noise repeatable. A noisy ground tests the restoring pass against
    // many colours instead of one.
    std::mt19937 rng(3);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            s.image.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
    const QImage before = s.image;
    // SetRasterMode returns the mode it replaces, which the later calls use to check the whole
    // chain 0, 1, 0, 6.
    EXPECT_EQ(s.draw.SetRasterMode(1), 0);
    s.draw.SetPen(CqvPen(1, 0x00FF80u));
    s.draw.SetOrigin(3, 2);
    // The second pass undoes the first because p ^ c ^ c is p: 0x123456 ^ 0x00FF80 is 0x12CBD6,
    // and the same step again gives 0x123456. This needs both passes to touch exactly the same
    // pixels.
    for (int pass = 0; pass < 2; ++pass) {
        s.draw.MoveTo(0, 0);
        s.draw.LineTo(40, 30);
        s.draw.DrawRect(CqvRect(5, 5, 30, 20));
        if (pass == 0) {
            EXPECT_NE(s.image, before);
        }
    }
    EXPECT_EQ(s.image, before);
    EXPECT_EQ(s.draw.SetRasterMode(0), 1);
    EXPECT_EQ(s.draw.SetRasterMode(6), 0); // handed on: not the destination
    s.draw.DrawRect(CqvRect(0, 0, 4, 4));
    // Under the origin (3, 2) this pixel is the logical corner (0, 0). It is the complement of the
    // noise there, so the pen colour has no part in it.
    EXPECT_EQ(s.image.pixel(3, 2) & 0xFFFFFFu, ~before.pixel(3, 2) & 0xFFFFFFu);
}

TEST(Cbn2DDrawTest, ClipSaveAndRestore) {
    Surface s;
    // No clip: an empty region, which removes the clip again.
    const CqvRegion none = s.draw.GetClip();
    EXPECT_TRUE(none.IsEmptyOrUnbounded());
    EXPECT_FALSE(s.dc.HasClip());
    s.draw.SetClipRect(CqvRect(0, 0, 5, 5));
    EXPECT_TRUE(s.dc.HasClip());
    s.draw.SetClip(none);
    EXPECT_FALSE(s.dc.HasClip());

    // A clip set under an origin comes back unmoved after the origin changed.
    s.draw.SetOrigin(10, 10);
    // CqvRect takes left, top, right, bottom while QRect takes x, y, width, height, so the logical
    // rectangle 0..20 by 0..10 becomes the device rectangle (10, 10) of size 20 x 10.
    s.draw.SetClipRect(CqvRect(0, 0, 20, 10));
    const QRegion device = s.dc.GetClip();
    EXPECT_EQ(device.boundingRect(), QRect(10, 10, 20, 10));
    EXPECT_EQ(s.draw.SaveState(), 1);
    // Origin, clip, pen and raster mode are all changed here, so that RestoreState has something
    // to undo in each.
    s.draw.OffsetOrigin(5, 5);
    s.draw.SetClipRect(CqvRect(0, 0, 3, 3));
    s.draw.SetPen(CqvPen(3, 0xFF0000u));
    s.draw.SetRasterMode(1);
    s.draw.RestoreState();
    // Both regions are in device coordinates, so a restore that applied the origin a second time
    // would show up as a shift.
    EXPECT_EQ(s.dc.GetClip(), device);
    EXPECT_EQ(s.draw.GetPen(), CqvPen());
    EXPECT_EQ(s.draw.GetRasterMode(), 0);
    int ox = 0, oy = 0;
    s.draw.GetOrigin(ox, oy);
    EXPECT_EQ(ox, 10);
    EXPECT_EQ(oy, 10);

    // The text clip is intersected with the base clip, not the current one.
    s.draw.SetOrigin(0, 0);
    s.draw.SetBaseClip(CqvRegion(CqvRect(0, 0, 30, 40), 0));
    // This current clip ends far left of the text at x = 20. Any ink found there proves that the
    // text was not clipped by it.
    s.draw.SetClipRect(CqvRect(0, 0, 2, 2));
    s.draw.SetFont(CqvFont("Arial", 14, 0));
    s.draw.SetTextColor(CqvColor(0, 0, 0));
    s.draw.MoveTo(20, 10);
    // The text rectangle 0..60 meets the base clip 0..30, which leaves 0..30. The text must be
    // wide enough to cross x = 30, or the missing ink on the right would prove nothing.
    s.draw.DrawTextClipped(CqvString("WWWW"), CqvRect(0, 0, 60, 40), 0, 0);
    EXPECT_EQ(s.dc.GetClip().boundingRect(), QRect(0, 0, 2, 2)); // restored
    bool inkLeft = false, inkRight = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 60; ++x)
            if (s.At(x, y) == 0)
                (x < 30 ? inkLeft : inkRight) = true;
    EXPECT_TRUE(inkLeft);
    EXPECT_FALSE(inkRight);
}

TEST(Cbn2DDrawTest, BlitCopiesStretchesAndPassesCodesOn) {
    const CqvImageT<CqvColor> image = Gradient(8, 6);
    Surface s;
    s.draw.SetOrigin(1, 1);
    ASSERT_TRUE(s.draw.BlitImage(2, 3, image, 0));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(s.At(3 + x, 4 + y), qRgb(x * 10, y * 10, 7) & 0xFFFFFFu) << x << "," << y;
    // Twice the size: every source pixel becomes a 2 x 2 block, nothing blended.
    ASSERT_TRUE(s.draw.BlitImage(20, 0, 16, 12, 0, 0, 8, 6, image, 0));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(s.At(21 + x, 1 + y), qRgb((x / 2) * 10, (y / 2) * 10, 7) & 0xFFFFFFu) << x << "," << y;
    // Mode 7 is the ternary code 7, whose table is all zero: black.
    ASSERT_TRUE(s.draw.BlitImage(40, 20, 4, 4, 0, 0, 4, 4, image, 7));
    // The target covers x from 41 to 44, so (42, 22) is inside it and (46, 22) is just beyond.
    EXPECT_EQ(s.At(42, 22), 0u);
    EXPECT_EQ(s.At(46, 22), 0xFFFFFFu);
    // Mode 2 inverts in, twice restores.
    const QImage before = s.image;
    // The same source is combined with the target twice, so the second blit cancels the first.
    s.draw.BlitImage(0, 20, image, 2);
    EXPECT_NE(s.image, before);
    s.draw.BlitImage(0, 20, image, 2);
    EXPECT_EQ(s.image, before);

    // Blits keep to the clip, and one outside the visible part draws nothing.
    s.image.fill(0xFFFFFFFFu);
    s.draw.SetOrigin(0, 0);
    s.draw.SetClipRect(CqvRect(0, 0, 3, 3));
    ASSERT_TRUE(s.draw.BlitImage(0, 0, 16, 12, 0, 0, 8, 6, image, 0));
    // Pixel (2, 2) is the last one inside the clip and comes from source (1, 1). Pixel (3, 3)
    // would get the same colour if the clip were ignored.
    EXPECT_EQ(s.At(2, 2), qRgb(10, 10, 7) & 0xFFFFFFu);
    EXPECT_EQ(s.At(3, 3), 0xFFFFFFu);
    // The 3 x 3 clip has to go first, because it would hide the blits that follow whatever the
    // visible rectangle says.
    s.draw.SetClip(CqvRegion(false));
    // The result is true although nothing is drawn: being out of view does not count as a failure.
    EXPECT_TRUE(s.draw.BlitImageIfVisible(50, 30, 8, 6, 0, 0, 8, 6, image, 0, CqvRect(0, 0, 40, 20)));
    EXPECT_EQ(s.At(52, 32), 0xFFFFFFu);
    // The target spans 36..44 by 16..22, so only its corner lies in the visible 40 x 20. Pixel
    // (42, 20) is outside that part and shows source (6, 4).
    EXPECT_TRUE(s.draw.BlitImageIfVisible(36, 16, 8, 6, 0, 0, 8, 6, image, 0, CqvRect(0, 0, 40, 20)));
    EXPECT_EQ(s.At(42, 20), qRgb(60, 40, 7) & 0xFFFFFFu); // drawn whole once partly visible

    Cbn2DDraw detached;
    EXPECT_FALSE(detached.BlitImage(0, 0, image, 0));
}

TEST(Cbn2DDrawTest, CheckerFillsVersusHatchedFillRect) {
    Surface s(40, 40);
    s.draw.SetTextColor(CqvColor(0, 0, 0));
    s.dc.SetBkColor(qRgb(255, 255, 255));
    // The brush is blue, yet the round rectangle shows the text and background colours set above.
    // FillRect further down does use the blue.
    s.draw.SetBrush(CqvBrush(0x0000FFu, 3, 255));
    s.draw.FillRoundRect(CqvRect(0, 0, 40, 20), 2, 2);
    int black = 0, white = 0;
    // Staying 4 pixels from the edges avoids the rounded corners. The area is 32 x 12 = 384
    // pixels, so 192 of each colour are expected.
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 36; ++x)
            (s.At(x, y) == 0 ? black : white)++;
    EXPECT_EQ(black, white); // 50 % checkerboard
    EXPECT_NE(s.At(5, 5), s.At(6, 5));

    s.draw.FillRect(CqvRect(0, 20, 40, 40));
    int blue = 0, other = 0;
    // These 8 x 8 = 64 pixels should hold 16 blue ones and 48 others.
    for (int y = 24; y < 32; ++y)
        for (int x = 8; x < 16; ++x)
            (s.At(x, y) == 0x0000FFu ? blue : other)++;
    EXPECT_EQ(blue * 3, other); // 25 percent
}

TEST(Cbn2DDrawTest, TranslucentFillsAndOpaqueDeviceFills) {
    Surface s(40, 40);
    s.image.fill(qRgb(0, 0, 0));
    s.draw.SetBrush(CqvBrush(0xFFFFFFu, 0, 128));
    s.draw.FillRect(CqvRect(0, 0, 10, 10));
    // White at 128 of 255 over black gives about 128; the bounds allow for rounding in the blend.
    const int half = qRed(s.image.pixel(5, 5));
    EXPECT_GT(half, 110);
    EXPECT_LT(half, 145);
    const CqvPoint triangle[] = {{10, 0}, {30, 0}, {10, 20}};
    s.draw.FillPolygon(triangle, 3);
    // The triangle does not overlap the rectangle filled before, so this pixel is blended once and
    // must match it exactly.
    EXPECT_EQ(qRed(s.image.pixel(12, 2)), half);
    s.draw.FillEllipse(CqvRect(0, 20, 20, 40));
    // The ellipse comes out fully white with the same half-opaque brush, so its fill ignores the
    // opacity.
    EXPECT_EQ(s.At(10, 30), 0xFFFFFFu);
    EXPECT_EQ(s.At(1, 21), 0u); // outside the ellipse
}

TEST(Cbn2DDrawTest, ZoomedImageRectangles) {
    CqvImageT<CqvColor> image(100, 100, true);
    struct Case {
        double zoom;
        CqvRect visible;
        std::array<int, 9> call;
    };
    // The visible edges are divided by the zoom and widened to whole source pixels. At zoom 2,
    // 3..9 is 1.5..4.5, widened to 1..5: 4 pixels from 1, drawn 8 wide at 2. A far edge that falls
    // exactly on a pixel still takes one more: at zoom 4 the bottom 8 is source 2, yet 3 rows are
    // drawn, 12 high. The result stops at the image's 100 pixels.
    const Case cases[] = {
        {2.0, CqvRect(3, 3, 9, 9), {2, 2, 8, 8, 1, 1, 4, 4, 0}},
        {1.0, CqvRect(0, 0, 500, 500), {0, 0, 100, 100, 0, 0, 100, 100, 0}},
        // Snapping outwards reaches 20.5, which is 41 source pixels.
        {0.5, CqvRect(0, 0, 20, 20), {0, 0, 20, 20, 0, 0, 41, 41, 0}},
        {4.0, CqvRect(10, 0, 30, 8), {8, 0, 24, 12, 2, 0, 6, 3, 0}},
    };
    for (const Case& c : cases) {
        BlitRecorder recorder;
        recorder.DrawImageZoomed(c.zoom, c.visible, &image);
        // This has to be an ASSERT, since the next line reads calls[0].
        ASSERT_EQ(recorder.calls.size(), 1u) << c.zoom;
        EXPECT_EQ(recorder.calls[0], c.call) << c.zoom;
    }
    BlitRecorder recorder;
    recorder.DrawImageZoomed(2.0, CqvRect(0, 0, 10, 10), nullptr);
    recorder.DrawImageZoomed(0.0, CqvRect(0, 0, 10, 10), &image);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(Cbn2DDrawTest, BitmapsAtTheCurrentPositionAndTransparentCopies) {
    CpfResourceBitmap strip;
    // The strip is 6 pixels wide and holds two images of 3, which the list below cuts apart by
    // that width.
    strip.width = 6;
    strip.height = 2;
    // Columns: magenta (transparent), red, magenta | green, blue, magenta.
    const std::uint8_t columns[6][3] = {{255, 0, 255}, {0, 0, 255}, {255, 0, 255},
                                        {0, 255, 0},   {255, 0, 0}, {255, 0, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            strip.bgr.insert(strip.bgr.end(), columns[x], columns[x] + 3);
    ASSERT_TRUE(CpfResourceTable::AddBitmap(9201, strip));
    const CqvBitmapList list(9201, 3, CqvColor(255, 0, 255));

    Surface s(20, 10);
    s.image.fill(qRgb(10, 20, 30));
    s.draw.MoveTo(2, 2);
    s.draw.DrawListBitmapTransparent(list, 1, 0, 0);
    // The position advances by the image width, from 2 to 5, so a following image would join on.
    EXPECT_EQ(s.Position(), QPoint(5, 2));
    EXPECT_EQ(s.At(2, 2), qRgb(0, 255, 0) & 0xFFFFFFu);
    EXPECT_EQ(s.At(3, 3), qRgb(0, 0, 255) & 0xFFFFFFu);
    EXPECT_EQ(s.At(4, 2), qRgb(10, 20, 30) & 0xFFFFFFu); // transparent: untouched
    // Image 0 ends at x = 5 and so covers 2..4 again. This plain copy also paints the magenta, and
    // the position stays.
    s.draw.DrawListBitmap(list, 0, 1, 0);                // ends at the position
    EXPECT_EQ(s.At(2, 2), qRgb(255, 0, 255) & 0xFFFFFFu);
    EXPECT_EQ(s.At(3, 2), qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_EQ(s.Position(), QPoint(5, 2));

    // An image attached to the bitmap is drawn instead of the bitmap.
    CqvBitmap whole(9201, false);
    whole.MakeImage();
    s.draw.MoveTo(10, 5);
    // The bitmap starts at x = 10 but its two rows end at y = 5, so they are rows 3 and 4. Pixel
    // (11, 3) is the red column 1, and the position advances by the full width of 6.
    s.draw.DrawBitmap(whole, 0, 1);
    EXPECT_EQ(s.At(11, 3), qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_EQ(s.Position(), QPoint(16, 5));

    // Nothing for a bitmap that did not load; the position stays.
    s.draw.DrawBitmap(CqvBitmap(987654, false), 0, 0);
    EXPECT_EQ(s.Position(), QPoint(16, 5));
    CpfResourceTable::RemoveBitmap(9201);
}

TEST(Cbn2DDrawTest, BitmapInfoChoosesTheDrawing) {
    CpfResourceBitmap strip;
    strip.width = 4;
    strip.height = 1;
    strip.bgr = {0, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255}; // red, red, green, magenta
    ASSERT_TRUE(CpfResourceTable::AddBitmap(9202, strip));
    // The bitmap's own transparent colour is left out.
    const CqvBitmap whole(9202, CqvColor(255, 0, 255), false);
    Surface s(10, 4);
    s.image.fill(qRgb(1, 1, 1));
    s.draw.MoveTo(0, 0);
    // Image 1 of width 2 is columns 2 and 3 of the strip, green and magenta.
    s.draw.DrawBitmapInfo(whole, CqvBitmapInfo(9202, CqvColor(255, 0, 255), 2, 1), 0, 0);
    EXPECT_EQ(s.At(0, 0), qRgb(0, 255, 0) & 0xFFFFFFu); // image 1 of width 2
    EXPECT_EQ(s.At(1, 0), qRgb(1, 1, 1) & 0xFFFFFFu);   // transparent
    EXPECT_EQ(s.Position(), QPoint(2, 0));
    // Without a width the whole strip is drawn, over x from 2 to 5. The magenta at 5 is painted
    // although the bitmap itself names it transparent: the info decides.
    s.draw.DrawBitmapInfo(whole, CqvBitmapInfo(9202, -1), 0, 0);
    EXPECT_EQ(s.At(2, 0), qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_EQ(s.At(5, 0), qRgb(255, 0, 255) & 0xFFFFFFu);
    EXPECT_EQ(s.Position(), QPoint(6, 0));
    CpfResourceTable::RemoveBitmap(9202);
}
