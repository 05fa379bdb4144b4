/*
 * Checks a magnifier window by reading back its drawn pixels and by feeding it scrolls, mouse
 * messages and pointer positions. The fixture opens a 100 x 100 window at 100,100 on the screen,
 * at zoom 4, with image point 0,0 in its centre over a red and blue checkerboard. Tests then
 * change zoom, point or image and compare pixels, the point or the window's place with values
 * worked out by hand. Pixels come from the window's surface, so a redraw has to come before they
 * are read.
 */
#include "toolkit/views/Cgd2DMagnifier.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/views/CqvMagnifierTool.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfClassRegistry.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CqvColor kRed(255, 0, 0), kBlue(0, 0, 255);

// Red where x + y is even, blue elsewhere.
std::unique_ptr<CqvImageT<CqvColor>> Checker(int width, int height) {
    auto image = std::make_unique<CqvImageT<CqvColor>>(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*image)[y][x] = (x + y) % 2 == 0 ? kRed : kBlue;
    return image;
}

// Packs a colour as 0xRRGGBB with no alpha, the form in which At returns a pixel.
QRgb Rgb(const CqvColor& c) {
    return (static_cast<QRgb>(c.red) << 16) | (static_cast<QRgb>(c.green) << 8) | c.blue;
}

// Counts paints through the overlay hook and keeps only the x of each reported point, so a purely
// vertical move would be recorded with an unchanged x.
class CountingMagnifier : public Cgd2DMagnifier {
public:
    void DrawOverlay(Cqv2DDraw*) override { ++paints; }
    void OnPointMoved(const CqvPoint2d& p) override { moves.push_back(p.x); }
    int paints = 0;
    std::vector<double> moves;
};

class Cgd2DMagnifierTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(mag.CreateMagnifier(nullptr, CqvRect(100, 100, 200, 200), 4.0, CqvPoint2d(0, 0),
                                        image.get(), false, "Zoom"));
    }
    QRgb At(int x, int y) { return CpfWindowSurface::ImageOf(mag.GetWnd())->pixel(x, y) & 0xFFFFFFu; }
    // Hides the three marks that are drawn over the image, then redraws, so that At sees the image
    // and the background alone.
    void Plain() {
        mag.HideCross();
        mag.HideZoom();
        mag.HidePosition();
        mag.Redraw();
    }

    ClfLookAndFeelHandler looks;
    // The magnifier is given a plain pointer to this image. Being declared before it, the image
    // outlives it.
    std::unique_ptr<CqvImageT<CqvColor>> image = Checker(64, 64);
    CountingMagnifier mag;
};

} // namespace

TEST_F(Cgd2DMagnifierTest, ZoomedImageFillsFromTheCentre) {
    Plain();
    EXPECT_EQ(mag.GetTargetRect().left, 50);
    EXPECT_EQ(mag.GetTargetRect().top, 50);
    EXPECT_EQ(mag.GetSourceRect().left, 0);
    EXPECT_EQ(mag.GetSourceRect().right, 13); // 50 / 4 pixels, and the partial one
    // Steps of 3 are shorter than the 4 screen pixels of one image pixel, so every magnified pixel
    // in view is sampled at least once.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3) {
            const QRgb seen = At(x, y);
            // Image point 0,0 lies at 50,50, so nothing of the image may appear left of or above
            // the centre.
            if (x < 50 || y < 50) {
                EXPECT_NE(seen, Rgb(kRed)) << x << "," << y;
                EXPECT_NE(seen, Rgb(kBlue)) << x << "," << y;
            } else {
                EXPECT_EQ(seen, Rgb((*image)[(y - 50) / 4][(x - 50) / 4])) << x << "," << y;
            }
        }
    // The mapping of image points agrees with the blit.
    for (const CqvPoint2d p : {CqvPoint2d(3, 5), CqvPoint2d(3.9, 5.2), CqvPoint2d(11.5, 0.25)}) {
        // View positions are cut off, not rounded: 3.9 at zoom 4 is 15.6 right of the centre,
        // giving x = 65, still in image pixel 3. At 66 it would be pixel 4, with the other colour.
        const CqvPoint v = mag.ImageToView(p);
        EXPECT_EQ(At(v.x, v.y), Rgb((*image)[static_cast<int>(p.y)][static_cast<int>(p.x)])) << p.x;
    }
}

TEST_F(Cgd2DMagnifierTest, SmallImageIsStretchedOverTheClient) {
    auto small = Checker(20, 20);
    mag.SetZoom(2.0, false);
    mag.SetPoint(CqvPoint2d(10, 10), false);
    mag.SetImage(small.get(), false);
    Plain();
    // At zoom 2 the image would cover just 40 of the 100 pixels. It is stretched over the whole
    // client instead, so each image pixel takes 5 screen pixels: x = 7 shows column 1 and y = 99
    // shows row 19.
    EXPECT_EQ(mag.GetTargetRect().right, 100);
    EXPECT_EQ(mag.GetSourceRect().right, 20);
    EXPECT_EQ(At(0, 0), Rgb((*small)[0][0]));
    EXPECT_EQ(At(99, 0), Rgb((*small)[0][19]));
    EXPECT_EQ(At(7, 99), Rgb((*small)[19][1]));
    EXPECT_EQ(mag.ImageToView(CqvPoint2d(10, 10)).x, 50);
}

TEST_F(Cgd2DMagnifierTest, PanningMovesThePointByTheZoom) {
    mag.SetZoom(5.0, false);
    mag.SetPoint(CqvPoint2d(20, 20), false);
    // A scroll is given in screen pixels and divided by the zoom, so 10 at zoom 5 moves the point
    // by 2.
    mag.ScrollBy(CqvPoint(10, 0));
    EXPECT_DOUBLE_EQ(mag.GetPoint().x, 22.0);
    mag.ScrollBy(CqvPoint(-500, 0));
    // The point is held within the image: 20 - 100 stops at 0, and 20 + 1000 stops at 64, the
    // image's height rather than its last row.
    EXPECT_DOUBLE_EQ(mag.GetPoint().x, 0.0);
    mag.ScrollBy(CqvPoint(0, 5000));
    EXPECT_DOUBLE_EQ(mag.GetPoint().y, 64.0);
    // Moves are reported only once that is switched on; the three scrolls above left no entry.
    EXPECT_TRUE(mag.moves.empty());
    mag.SetReportMoves(true);
    mag.ScrollBy(CqvPoint(5, 0));
    EXPECT_EQ(mag.moves, (std::vector<double>{1.0}));
    // A zoom of no size pans nothing.
    mag.SetZoom(0.0, false);
    mag.ScrollBy(CqvPoint(5, 0));
    EXPECT_DOUBLE_EQ(mag.GetPoint().x, 1.0);
}

TEST_F(Cgd2DMagnifierTest, DragPansAndKeepsThePointerOffTheEdges) {
    WindowLayerScope scope;
    CpfInputState& input = CpfInputState::GetInstance();
    mag.SetZoom(5.0, false);
    mag.SetPoint(CqvPoint2d(20, 20), false);
    // Positions are written in screen coordinates. The window's corner is at 100,100, so
    // subtracting it gives the client position that the message carries. The cursor position is
    // separate state and is set to match before each press or move.
    const auto send = [this](UINT message, WPARAM buttons, POINT screen) {
        mag.GetWnd()->SendMessage(message, buttons, pfMakePointParam(screen.x - 100, screen.y - 100));
    };
    input.SetCursorPos(POINT{150, 160});
    send(WM_LBUTTONDOWN, MK_LBUTTON, POINT{150, 160});
    ASSERT_NE(mag.GetPanTool(), nullptr);
    EXPECT_EQ(mag.GetCursor(CqvToolEvent(&mag, 0, CqvPoint(0, 0))), CqvMagnifierTool::kCursor);
    const POINT middle{630, 502}; // half the screen less its 10-pixel margins
    // Pressing moves the pointer to the middle of the screen, which leaves room to drag in all
    // directions. The figures fit a screen of 1280 x 1024: (1280 - 20) / 2 = 630 and (1024 - 20) /
    // 2 = 502.
    EXPECT_EQ(input.GetCursorPos().x, middle.x);
    EXPECT_EQ(input.GetCursorPos().y, middle.y);

    // Near the left edge: back to the middle, nothing panned.
    input.SetCursorPos(POINT{5, 500});
    send(WM_MOUSEMOVE, MK_LBUTTON, POINT{5, 500});
    EXPECT_DOUBLE_EQ(mag.GetPoint().x, 20.0);
    EXPECT_EQ(input.GetCursorPos().x, middle.x);
    EXPECT_EQ(input.GetCursorPos().y, middle.y);
    // Ten pixels right of the middle: two image pixels at zoom 5.
    input.SetCursorPos(POINT{middle.x + 10, middle.y});
    send(WM_MOUSEMOVE, MK_LBUTTON, POINT{middle.x + 10, middle.y});
    EXPECT_DOUBLE_EQ(mag.GetPoint().x, 22.0);
    EXPECT_DOUBLE_EQ(mag.GetPoint().y, 20.0);

    // The release puts the pointer back where it was pressed and lets the image go.
    send(WM_LBUTTONUP, 0, POINT{middle.x + 10, middle.y});
    EXPECT_EQ(input.GetCursorPos().x, 150);
    EXPECT_EQ(input.GetCursorPos().y, 160);
    EXPECT_EQ(mag.GetPanTool(), nullptr);
    // After a pan the magnifier holds no image, so it needs SetImage before it can show one again.
    EXPECT_EQ(mag.GetImage(), nullptr);
}

TEST_F(Cgd2DMagnifierTest, PointerEnteringAndLeavingDuringAPan) {
    WindowLayerScope scope;
    mag.GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(50, 50));
    mag.NotifyMouseEnter(CqvPoint(50, 50));
    // Being open and having a window are separate: entering during the pan ends the open state,
    // while the window and the pan tool last until the pointer leaves.
    EXPECT_FALSE(mag.IsOpen());
    ASSERT_NE(mag.GetWnd(), nullptr);
    ASSERT_NE(mag.GetPanTool(), nullptr);

    // Leaving closes the magnifier from inside its pan tool.
    mag.NotifyMouseLeave();
    EXPECT_EQ(mag.GetWnd(), nullptr);
    EXPECT_EQ(mag.GetPanTool(), nullptr);
    EXPECT_FALSE(mag.IsOpen());
    EXPECT_FALSE(mag.IsVisible());
    // A closed magnifier can be created again on the same object, here with no image and an empty
    // title, and counts as open once more.
    ASSERT_TRUE(
        mag.CreateMagnifier(nullptr, CqvRect(0, 0, 50, 50), 2.0, CqvPoint2d(1, 1), nullptr, false, ""));
    EXPECT_TRUE(mag.IsOpen());
    mag.Close();
    EXPECT_FALSE(mag.IsOpen());
}

TEST_F(Cgd2DMagnifierTest, ShowFlagsRedrawOnlyOnChange) {
    // Creation may already have painted, so the counts are taken relative to this one.
    const int before = mag.paints;
    mag.SetShowCross(true);
    mag.SetShowZoom(true);
    mag.SetShowPosition(true);
    // The three marks are on from the start, so setting them to true changes nothing and must not
    // repaint.
    EXPECT_EQ(mag.paints, before);
    mag.SetShowCross(false);
    EXPECT_EQ(mag.paints, before + 1);
    EXPECT_TRUE(mag.IsCrossHidden());
    mag.UseAlternateCross(true); // the cross is hidden: no redraw
    EXPECT_EQ(mag.paints, before + 1);
    EXPECT_EQ(mag.GetCrossPicture()->resourceId, Cgd2DMagnifier::kAlternateCrossPicture);
    mag.SetShowCross(true);
    EXPECT_EQ(mag.paints, before + 2);

    // The coordinates are written in black, edged in white, in the bottom-left corner.
    const auto inks = [this] {
        int black = 0, white = 0;
        for (int y = 80; y < 100; ++y)
            for (int x = 0; x < 50; ++x) {
                black += At(x, y) == 0u;
                white += At(x, y) == 0xFFFFFFu;
            }
        return std::make_pair(black, white);
    };
    Plain();
    EXPECT_EQ(inks(), std::make_pair(0, 0));
    mag.SetShowPosition(true);
    EXPECT_GT(inks().first, 10);
    EXPECT_GT(inks().second, 10);
}

TEST_F(Cgd2DMagnifierTest, PlacementOnTheScreen) {
    const int screenWidth = ClfLookAndFeelHandler::GetMetric(11);
    const int screenHeight = ClfLookAndFeelHandler::GetMetric(12);
    struct Case {
        CqvRect rect;
        CqvPoint2d point;
        bool follow;
        int left, top;

    } cases[] = {
        {CqvRect(30, 40, 130, 140), CqvPoint2d(0, 0), false, 30, 40},
        {CqvRect(-30, 40, 70, 140), CqvPoint2d(0, 0), false, 0, 40},
        {CqvRect(screenWidth - 20, 0, screenWidth + 80, 100), CqvPoint2d(0, 0), false, screenWidth - 100, 0},
        {CqvRect(0, screenHeight, 100, screenHeight + 100), CqvPoint2d(0, 0), false, 0, screenHeight - 100},
    };
    // Without following, the window keeps its size and is shifted just far enough to lie on the
    // screen: a left edge of -30 becomes 0, and one 20 pixels short of the right edge becomes the
    // width less 100.
    for (const Case& c : cases) {
        Cgd2DMagnifier m;
        ASSERT_TRUE(m.CreateMagnifier(nullptr, c.rect, 1.0, c.point, nullptr, c.follow, "t"));
        const RECT r = m.GetWnd()->GetRect();
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right - r.left, 100);
        EXPECT_NE(m.GetWnd()->GetStyle() & WS_POPUP, 0u);
    }
    // Following the pointer keeps the window centred on it, inside the screen,
    // from the creation on.
    WindowLayerScope scope;
    // Set before creation, because the window is already placed by the pointer then and the given
    // rectangle supplies only the size. Left is 300 - 50 = 250; top would be 20 - 50 = -30 and is
    // held at 0.
    CpfInputState::GetInstance().SetCursorPos(POINT{300, 20});
    Cgd2DMagnifier m;
    ASSERT_TRUE(
        m.CreateMagnifier(nullptr, CqvRect(0, 0, 100, 100), 1.0, CqvPoint2d(1e12, 0), nullptr, true, "t"));
    EXPECT_EQ(m.GetWnd()->GetRect().left, 250);
    EXPECT_EQ(m.GetWnd()->GetRect().top, 0);
    CpfInputState::GetInstance().SetCursorPos(POINT{600, 400});
    m.SetPoint(CqvPoint2d(3, 3), false);
    EXPECT_EQ(m.GetWnd()->GetRect().left, 550);
    EXPECT_EQ(m.GetWnd()->GetRect().top, 350);
    CpfInputState::GetInstance().SetCursorPos(POINT{screenWidth - 2, 3});
    // The point is the same as in the call before, yet the window must still move to the pointer,
    // so SetPoint can't return early on an unchanged point.
    m.SetPoint(CqvPoint2d(3, 3), false);
    EXPECT_EQ(m.GetWnd()->GetRect().left, screenWidth - 100);
    EXPECT_EQ(m.GetWnd()->GetRect().top, 0);
}

TEST_F(Cgd2DMagnifierTest, CreatedByClassName) {
    // The registry hands back a base class pointer that the caller owns. No CreateMagnifier call
    // follows, so the checks below show the constructor's defaults: open, zoom 1 and the ordinary
    // cross picture.
    std::unique_ptr<CgdWidget> made(CpfClassRegistry<CgdWidget>::GetInstance().Create("Cgd2DMagnifier"));
    auto* magnifier = dynamic_cast<Cgd2DMagnifier*>(made.get());
    ASSERT_NE(magnifier, nullptr);
    EXPECT_TRUE(magnifier->IsOpen());
    EXPECT_DOUBLE_EQ(magnifier->GetZoom(), 1.0);
    ASSERT_NE(magnifier->GetCrossPicture(), nullptr);
    EXPECT_EQ(magnifier->GetCrossPicture()->resourceId, Cgd2DMagnifier::kCrossPicture);
    EXPECT_EQ(magnifier->GetZoomPicture()->resourceId, Cgd2DMagnifier::kZoomPicture);
}
