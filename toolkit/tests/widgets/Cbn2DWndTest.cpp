#include "toolkit/widgets/Cbn2DWnd.h"
#include "toolkit/core/CqvTool.h"
#include "toolkit/core/CqvToolController.h"

#include "image/model/CqvImageT.h"
#include "platform/gfx/CpfDC.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfWnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QRgb At(const CpfWnd* wnd, int x, int y) {
    return CpfWindowSurface::ImageOf(wnd)->pixel(x, y) & 0xFFFFFFu;
}

// Draws a picture of its whole extent: red and green from the logical
// position, blue the number of the paint, so moved pixels keep their paint.
class PictureWnd : public Cbn2DWnd {
public:
    PictureWnd() { picture = MakePicture(1); }
    void PaintContent(Cqv2DDraw* d) override {
        ++contents;
        picture = MakePicture(contents);
        d->BlitImage(0, 0, picture.GetWidth(), picture.GetHeight(), 0, 0, picture.GetWidth(),
                     picture.GetHeight(), picture, 0);
    }
    bool PrePaint(Cqv2DDraw*) override { return askFullRedraw; }
    void OnDetaching() override { ++detachings; }

    static CqvImageT<CqvColor> MakePicture(int paint) {
        CqvImageT<CqvColor> image(400, 300, false);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                image[y][x] = CqvColor(static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                       static_cast<unsigned char>(paint));
        return image;
    }

    CqvImageT<CqvColor> picture;
    int contents = 0;
    int detachings = 0;
    bool askFullRedraw = false;
};

// Rubber-band feedback over the present picture, or feedback drawn with the content.
class FeedbackTool : public CqvTool {
public:
    explicit FeedbackTool(bool withContent) { SetDrawsWithContent(withContent); }
    const char* GetClassName() const override { return "FeedbackTool"; }
    void Paint(Cqv2DDraw* d) override {
        ++paints;
        d->FillSolidRect(CqvRect(0, 0, 4, 4), CqvColor(0, 0, 255));
    }
    int paints = 0;
};

class FeedbackController : public CqvToolController {
public:
    CqvTool* GetToolDrawnInPane(CqvPane*) override { return feedback; }
    CqvTool* feedback = nullptr;
};

} // namespace

TEST(Cbn2DWndTest, PaintsItsPictureAndScrollsPixels) {
    PictureWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, 1, 0, CqvRect(0, 0, 100, 80)));
    wnd.SetExtent(400, 300);
    wnd.Redraw();
    ASSERT_EQ(wnd.contents, 1);
    EXPECT_EQ(At(wnd.GetWnd(), 10, 5), 0x0A0501u);
    EXPECT_EQ(At(wnd.GetWnd(), 99, 79), 0x634F01u);

    // Scrolling by (10, 5): the change is old minus new, the pixels move, the
    // uncovered strips (right and bottom) are painted at once by the second paint.
    const CqvPoint change = wnd.ScrollToPoint(CqvPoint(10, 5));
    EXPECT_EQ(change.x, -10);
    EXPECT_EQ(change.y, -5);
    EXPECT_EQ(wnd.contents, 2);
    EXPECT_EQ(At(wnd.GetWnd(), 0, 0), 0x0A0501u);   // moved: logical (10, 5) from the first paint
    EXPECT_EQ(At(wnd.GetWnd(), 89, 74), 0x634F01u); // moved
    EXPECT_EQ(At(wnd.GetWnd(), 90, 0), 0x640502u);  // strip: logical (100, 5), second paint
    EXPECT_EQ(At(wnd.GetWnd(), 0, 75), 0x0A5002u);  // strip: logical (10, 80)
    EXPECT_TRUE(CpfWindowSurface::GetUpdateRegion(wnd.GetWnd()).isEmpty());

    // Nothing changes, nothing is painted.
    EXPECT_EQ(wnd.ScrollToPoint(CqvPoint(10, 5)).x, 0);
    EXPECT_EQ(wnd.contents, 2);
}

TEST(Cbn2DWndTest, BlackDoubleBufferedBackgroundIsNotCleared) {
    struct Case {
        bool doubleBuffered;
        CqvColor back;
        QRgb expected;
    } cases[] = {
        {true, CqvColor(0, 0, 0), 0xFFFFFFu}, // not cleared
        {false, CqvColor(0, 0, 0), 0x000000u},
        {true, CqvColor(10, 20, 30), 0x0A141Eu},
    };
    for (const Case& c : cases) {
        PictureWnd wnd;
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        CpfDC dc(&image);
        wnd.SetDoubleBuffered(c.doubleBuffered);
        wnd.GetDraw()->SetBackColor(c.back);
        wnd.Cbn2DDisplay::SetDC(&dc);
        wnd.PaintBackground(CqvRect(0, 0, 20, 20));
        EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFFu, c.expected) << c.doubleBuffered;
        wnd.Cbn2DDisplay::SetDC(nullptr);
    }
}

TEST(Cbn2DWndTest, FeedbackOverThePictureDrawsThatToolAlone) {
    PictureWnd wnd;
    FeedbackController controller;
    FeedbackTool band(false);
    controller.feedback = &band;
    wnd.SetTool(&controller);
    ASSERT_TRUE(wnd.Create(nullptr, 1, 0, CqvRect(0, 0, 100, 80)));
    wnd.SetExtent(400, 300);
    wnd.Redraw();
    EXPECT_EQ(wnd.contents, 0);
    EXPECT_EQ(band.paints, 1);
    EXPECT_EQ(At(wnd.GetWnd(), 1, 1), 0x0000FFu);
    EXPECT_EQ(At(wnd.GetWnd(), 50, 50), 0xFFFFFFu);

    // A tool drawn with the content comes after it.
    FeedbackTool marker(true);
    controller.feedback = &marker;
    wnd.Redraw();
    EXPECT_EQ(wnd.contents, 1);
    EXPECT_EQ(marker.paints, 1);
    EXPECT_EQ(At(wnd.GetWnd(), 1, 1), 0x0000FFu);
    EXPECT_EQ(At(wnd.GetWnd(), 50, 50), 0x323201u);
    wnd.SetTool(nullptr);
}

TEST(Cbn2DWndTest, PrePaintAsksAFullRedrawAndDrawsNothing) {
    PictureWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, 1, 0, CqvRect(0, 0, 100, 80)));
    wnd.askFullRedraw = true;
    wnd.Redraw();
    EXPECT_EQ(wnd.contents, 0);
    EXPECT_EQ(At(wnd.GetWnd(), 10, 10), 0xFFFFFFu);
    // The whole window waits for the next paint.
    EXPECT_EQ(CpfWindowSurface::GetUpdateRegion(wnd.GetWnd()).boundingRect(), QRect(0, 0, 100, 80));
    wnd.askFullRedraw = false;
    EXPECT_TRUE(CpfWindowSurface::UpdateWindow(wnd.GetWnd()));
    EXPECT_EQ(wnd.contents, 1);
}

TEST(Cbn2DWndTest, DetachRunsItsHookOnce) {
    PictureWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, 1, 0, CqvRect(0, 0, 10, 10)));
    EXPECT_EQ(wnd.GetDevice(), wnd.GetWnd());
    wnd.Detach();
    wnd.Detach();
    EXPECT_EQ(wnd.detachings, 1);
    EXPECT_EQ(wnd.GetDevice(), nullptr);
    wnd.DestroyWindow(); // detaches again, without effect
    EXPECT_EQ(wnd.detachings, 1);
}

TEST(Cbn2DWndTest, DoubleBufferCopiesOnEndAndPrintsStraight) {
    for (bool printer : {false, true}) {
        PictureWnd area;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        CpfDC dc(&image, printer);
        area.Cbn2DDisplay::SetDC(&dc);
        ASSERT_TRUE(area.BeginDoubleBuffer(CqvRect(10, 5, 30, 25)));
        area.GetDraw()->FillSolidRect(CqvRect(12, 7, 16, 11), CqvColor(0, 128, 0));
        // On a printer the drawing is already there; on a window only after the copy.
        EXPECT_EQ(image.pixel(13, 8) & 0xFFFFFFu, printer ? 0x008000u : 0xFFFFFFu) << printer;
        area.EndDoubleBuffer();
        EXPECT_EQ(image.pixel(13, 8) & 0xFFFFFFu, 0x008000u) << printer;
        // The copy covers the buffered rectangle only.
        EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu) << printer;
        EXPECT_EQ(image.pixel(29, 24) & 0xFFFFFFu, printer ? 0xFFFFFFu : 0u) << printer;
        EXPECT_EQ(area.GetDraw()->GetDC(), &dc);
        area.Cbn2DDisplay::SetDC(nullptr);
    }
    // A rectangle no bitmap can hold: the paint goes on into the window.
    PictureWnd area;
    QImage image(4, 4, QImage::Format_RGB32);
    CpfDC dc(&image);
    area.Cbn2DDisplay::SetDC(&dc);
    EXPECT_FALSE(area.BeginDoubleBuffer(CqvRect(0, 0, 100000, 100000)));
    EXPECT_EQ(area.GetDraw()->GetDC(), &dc);
    area.Cbn2DDisplay::SetDC(nullptr);
}

TEST(Cbn2DWndTest, DirectDrawingOutsideAPaint) {
    PictureWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, 1, 0, CqvRect(0, 0, 30, 30)));
    Cqv2DDraw* draw = wnd.BeginDirectDraw();
    draw->FillSolidRect(CqvRect(2, 2, 6, 6), CqvColor(200, 0, 0));
    wnd.EndDirectDraw();
    EXPECT_EQ(At(wnd.GetWnd(), 3, 3), 0xC80000u);
    EXPECT_EQ(wnd.GetWindowDC(), nullptr);
}
