/*
 * Drives a scroll bar through window messages and checks its geometry, its value and what it
 * reports. The bar is made of two arrow buttons and a slider, which in turn holds the thumb; input
 * to any of these parts ends up as a change of the bar's one value. Reports go two ways, as child
 * events to the parent and as sends to the data part, and the fixture records both. The last two
 * tests turn to Cgd2DWidget, which creates such bars from the size of its content and stops the
 * search for an inherited background.
 */
#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/widgets/Cgd2DWidget.h"
#include "toolkit/widgets/CgdScrollBarButton.h"
#include "toolkit/widgets/CgdScrollBarSlider.h"
#include "toolkit/widgets/CgdSliderButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/ScrollTestSupport.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfResourceTable.h"

#include <gtest/gtest.h>

namespace {

// The bar is bound to this id and the recording part is registered for it, so a change of value
// reaches the part.
constexpr int kDataId = 901;

std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Holds the chain from bar to data: the widgets ask the widget server, which asks the data server,
// which asks the part. A test builds its bar with Make and may do so several times.
class CgdScrollBarTest : public ::testing::Test {
public:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        // The server is set for all widget groups and not for one object, so it has to be cleared
        // again in TearDown.
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 400, 300), 1));
    }
    void TearDown() override {
        // The bar goes first, while its parent and the servers are still alive; the members are
        // destroyed only after TearDown.
        delete bar;
        bar = nullptr;
        CgdWidgetGroup::SetServer(nullptr);
    }
    // A horizontal bar of that length with a track of length - 2 × 17.
    CgdScrollBar* Make(int length, int orientation = 1) {
        // Replaces the bar of an earlier call, so that loops over cases start with a fresh one and
        // never have two children with the id 10000.
        delete bar;
        bar = new CgdScrollBar;
        const int t = ClfLookAndFeelHandler::GetMetric(0);
        // Orientation 1 lies along x, 0 along y; the thickness t is the same for both.
        const CqvRect rect = orientation == 1 ? CqvRect(0, 0, length, t) : CqvRect(0, 0, t, length);
        bar->SetOrientation(orientation, false);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(bar->Create(&parent, CqvString(), rect, 10000));
        EXPECT_NE(bar->GetSlider(), nullptr);
        bar->BindData(kDataId);
        // Drops whatever creation and binding reported, so a test sees only the events it causes
        // itself.
        parent.events.clear();
        return bar;
    }

    // Declared first, so it is built before the widgets and destroyed after them.
    ClfLookAndFeelHandler looks;
    RecordingPart part{kDataId};
    CqvDataServer dataServer;
    CqvWidgetServer server;
    RecordingParent parent;
    CgdScrollBar* bar = nullptr;
};

} // namespace

// The thumb takes the share page / (range + page) of the track: 100 * 100 / (300 + 100) = 25. With
// a page of 1 the share is below one pixel and the minimum of 8 applies. On a track of 5 that
// minimum does not fit, so the length is 0.
TEST_F(CgdScrollBarTest, ThumbLengths) {
    struct Case {
        int track;
        double minimum, maximum, page;
        int thumb;
    } cases[] = {
        {100, 0, 300, 100, 25}, // the page within the whole
        {100, 0, 300, 1, 8},    // never below 8 pixels
        {5, 0, 300, 100, 0},    // a track shorter than the thumb shows none
        {100, 0, 0, 0, 100},    // nothing to divide by: the thumb fills the track
        {100, 0, 0, -5, 100},   // nor with a negative page
        {100, 0, 300, 0, 8},
    };
    for (const Case& c : cases) {
        // Adds the two arrows to the wanted track, so a track of 100 needs a bar of 134.
        Make(c.track + 2 * ClfLookAndFeelHandler::GetMetric(0));
        bar->SetRange(c.minimum, c.maximum, false);
        bar->SetPageSize(c.page, false);
        CgdScrollBarSlider* slider = bar->GetSlider();
        EXPECT_EQ(slider->GetSize().width, c.track);
        EXPECT_EQ(slider->GetThumbLength(c.track), c.thumb) << c.track << " page " << c.page;
        const RECT thumb = slider->GetThumb()->GetWnd()->GetRect();
        EXPECT_EQ(thumb.right - thumb.left, c.thumb) << c.track << " page " << c.page;
        // The value plays no part in the length.
        bar->SetValue(c.maximum, false);
        EXPECT_EQ(slider->GetThumb()->GetWnd()->GetRect().right -
                      slider->GetThumb()->GetWnd()->GetRect().left,
                  c.thumb);
        // No value of a pixel is ever a number that is not one.
        for (int p : {-10, 0, 50, 200})
            EXPECT_TRUE(std::isfinite(slider->PixelToValue(p)));
    }
}

// An arrow is as long as the bar is thick, but at most half the bar. At a length of 20 two arrows
// of 17 do not fit, so they get 10 each and the track is empty, from 10 to 10. At 100 the track
// runs from 17 to 100 - 17 = 83.
TEST_F(CgdScrollBarTest, LayoutOfArrowsAndTrack) {
    const int t = ClfLookAndFeelHandler::GetMetric(0);
    struct Case {
        int length, orientation;
        const char *back, *forward, *track;
        int backArrow, forwardArrow;
    } cases[] = {
        {20, 1, "0,0,10,17", "10,0,20,17", "10,0,10,17", 0, 2},
        {100, 1, "0,0,17,17", "83,0,100,17", "17,0,83,17", 0, 2},
        {100, 0, "0,0,17,17", "0,83,17,100", "0,17,17,83", 1, 3},
    };
    // The rectangles in the table are written out for a thickness of 17, so with another metric
    // the comparisons would mean nothing.
    ASSERT_EQ(t, 17);
    for (const Case& c : cases) {
        Make(c.length, c.orientation);
        EXPECT_EQ(Str(bar->GetBackButton()->GetWnd()->GetRect()), c.back);
        EXPECT_EQ(Str(bar->GetForwardButton()->GetWnd()->GetRect()), c.forward);
        EXPECT_EQ(Str(bar->GetSlider()->GetWnd()->GetRect()), c.track);
        EXPECT_EQ(bar->GetBackButton()->GetArrow(), c.backArrow);
        EXPECT_EQ(bar->GetForwardButton()->GetArrow(), c.forwardArrow);
        EXPECT_EQ(bar->GetSlider()->IsHorizontal(), c.orientation == 1);
    }
    // The layout keeps the length and takes the thickness; small bars are 13 pixels.
    Make(100);
    bar->ModifyStyle(0, CgdWidget::kSmall);
    bar->UpdateLayout();
    EXPECT_EQ(bar->GetSize().width, 100);
    EXPECT_EQ(bar->GetSize().height, 13);
    // The arrows shrink with the thickness: the forward one now starts at 100 - 13 = 87.
    EXPECT_EQ(Str(bar->GetForwardButton()->GetWnd()->GetRect()), "87,0,100,13");
}

TEST_F(CgdScrollBarTest, RangeEnablesTheBar) {
    Make(134);
    // A range whose ends are equal leaves nothing to scroll and disables the bar; a real range
    // enables it again.
    bar->SetRange(5, 5, false);
    EXPECT_FALSE(bar->IsEnabled());
    bar->SetRange(0, 10, false);
    EXPECT_TRUE(bar->IsEnabled());
    // A reversed range is refused and the old one stays. It is set on the slider and read from the
    // bar, so this also shows that the two share one range.
    bar->GetSlider()->SetRange(6, 5, false);
    EXPECT_DOUBLE_EQ(bar->GetMin(), 0);
    EXPECT_DOUBLE_EQ(bar->GetMax(), 10);
}

TEST_F(CgdScrollBarTest, HeldArrowRepeatsAfterTheDelay) {
    WindowLayerScope scope;
    Make(134);
    bar->SetRange(0, 100, false);
    bar->SetPageSize(10, false);
    CgdScrollBarButton* forward = bar->GetForwardButton();
    CpfInputState::GetInstance().SetCursorPos(ScreenOf(*forward, 5, 5));
    forward->NotifyMouseEnter(CqvPoint(5, 5));
    forward->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(5, 5));
    // The press itself makes the first step, before any time has passed.
    EXPECT_DOUBLE_EQ(bar->GetValue(), 1);
    EXPECT_NE(bar->GetDrawState() & CgdScrollBar::kForwardPressed, 0u);
    // The times add up: nothing happens at 190 and 240 ms, the first repeat comes at 250 ms, and
    // from then on there is one each 50 ms. That gives 3 at 300 ms and, two repeats later, 5 at
    // 400 ms.
    struct Step {
        int ms;
        double value;
    } steps[] = {{190, 1}, {50, 1}, {10, 2}, {40, 2}, {10, 3}, {100, 5}};
    for (const Step& s : steps) {
        scope.Run(s.ms);
        EXPECT_DOUBLE_EQ(bar->GetValue(), s.value) << s.ms;
    }
    forward->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(5, 5));
    // Far longer than the delay, so a timer still running after the release would show.
    scope.Run(500);
    EXPECT_DOUBLE_EQ(bar->GetValue(), 5);
    EXPECT_EQ(bar->GetDrawState() & CgdScrollBar::kForwardPressed, 0u);
    // Each step is reported once, with code 20 and the new value, and the data part gets one send
    // for each as well.
    EXPECT_EQ(parent.events, (std::vector<std::string>{"10000:20=1", "10000:20=2", "10000:20=3", "10000:20=4",
                                                       "10000:20=5"}));
    EXPECT_EQ(part.sent.size(), 5u);

    // The back arrow steps back; the track pages; a page of no size moves nothing.
    bar->GetBackButton()->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(5, 5));
    bar->GetBackButton()->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(5, 5));
    EXPECT_DOUBLE_EQ(bar->GetValue(), 4);
    CgdScrollBarSlider* slider = bar->GetSlider();
    // The track is 134 - 34 = 100 pixels long and the thumb sits near its start at value 4, so 95
    // lies beyond the thumb and the click pages forward: 4 + 10 = 14.
    CpfInputState::GetInstance().SetCursorPos(ScreenOf(*slider, 95, 5));
    slider->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(95, 5));
    slider->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(95, 5));
    EXPECT_DOUBLE_EQ(bar->GetValue(), 14);
    bar->SetPageSize(0, false);
    slider->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(95, 5));
    // Holding the button must not move the value either, however many repeats fall due.
    scope.Run(1000);
    slider->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(95, 5));
    EXPECT_DOUBLE_EQ(bar->GetValue(), 14);
}

TEST_F(CgdScrollBarTest, ThumbDragReportsByTheTrackNotifyFlag) {
    for (bool notify : {false, true}) {
        Make(134);
        bar->SetRange(0, 300, false);
        bar->SetPageSize(100, false); // thumb 25 of a 100-pixel track: 4 units a pixel
        bar->SetTrackNotify(notify);
        CgdSliderButton* thumb = bar->GetSlider()->GetThumb();
        // The pointer in track pixels, sent in the thumb's own (moving) coordinates.
        const auto at = [thumb](int x, int y) {
            // The thumb's rectangle is read anew on each call, since the thumb moves under the
            // pointer. After the move to 12 its left edge is at 10, so track pixel 12 is then sent
            // as 2.
            return pfMakePointParam(x - thumb->GetWnd()->GetRect().left, y);
        };
        // Grabs the thumb 2 pixels from its left edge. The move to 12 puts that edge at 10, which
        // is 10 * 4 = 40, and the move to 17 puts it at 15, which is 60.
        thumb->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(2, 5));
        thumb->GetWnd()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(12, 5));
        thumb->GetWnd()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(12, 6)); // no change along the track
        thumb->GetWnd()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(17, 6));
        EXPECT_DOUBLE_EQ(bar->GetValue(), 60);
        // With the flag set, each change during the drag is sent with code 23 and the release adds
        // nothing. Without it the parent hears nothing until the release, which sends the final
        // value once with code 22.
        const std::vector<std::string> during =
            notify ? std::vector<std::string>{"10000:23=40", "10000:23=60"} : std::vector<std::string>{};
        EXPECT_EQ(parent.events, during) << notify;
        thumb->GetWnd()->SendMessage(WM_LBUTTONUP, 0, at(17, 6));
        std::vector<std::string> after = during;
        if (!notify)
            after.push_back("10000:22=60");
        EXPECT_EQ(parent.events, after) << notify;
    }
}

TEST_F(CgdScrollBarTest, TwoDWidgetShowsBarsOnlyForContentBeyondTheView) {
    Cgd2DWidget view;
    ASSERT_TRUE(view.Create(&parent, CqvRect(0, 0, 120, 90), 5));
    EXPECT_FALSE(view.GetOptionFlag());
    EXPECT_TRUE(view.HasStyle(CgdWidget::kHorzScroll | CgdWidget::kVertScroll | CgdWidget::kSmallBars));
    // Content exactly as high as the view, 90, still counts as fitting.
    view.SetExtent(110, 90);
    EXPECT_FALSE(view.HasScrollBar(CgdWidget::kHorizontal));
    EXPECT_FALSE(view.HasScrollBar(CgdWidget::kVertical));

    view.SetExtent(400, 50);
    ASSERT_TRUE(view.HasScrollBar(CgdWidget::kHorizontal));
    EXPECT_FALSE(view.HasScrollBar(CgdWidget::kVertical));
    CgdScrollBar* horizontal = view.GetScrollBar(CgdWidget::kHorizontal);
    EXPECT_EQ(horizontal->GetSize().height, 13); // the thin kind
    // The range ends where the last part of the content is in view: 400 - 120 = 280. A page is the
    // width of the view.
    EXPECT_DOUBLE_EQ(horizontal->GetMax(), 280);
    EXPECT_DOUBLE_EQ(horizontal->GetPageSize(), 120);

    // Using the bar moves the origin of the view.
    horizontal->Scroll(CgdSlider::kPageForward, 0);
    CqvPoint origin;
    view.GetScrollOrigin(origin);
    EXPECT_EQ(origin.x, 120);
    // One press and release of the arrow moves the origin by a single pixel, from 120 to 121.
    horizontal->GetForwardButton()->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(3, 3));
    horizontal->GetForwardButton()->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(3, 3));
    view.GetScrollOrigin(origin);
    EXPECT_EQ(origin.x, 121);
    EXPECT_EQ(origin.y, 0);
}

TEST_F(CgdScrollBarTest, TwoDWidgetEndsTheBackgroundSearch) {
    constexpr int kTileId = 9311;
    CpfResourceBitmap tile;
    tile.width = tile.height = 2;
    // Four pixels of three bytes each, in the order blue, green, red; byte 2 is thus the red of
    // the first pixel.
    tile.bgr.assign(12, 0);
    tile.bgr[2] = 250; // one red pixel in the corner
    ASSERT_TRUE(CpfResourceTable::AddBitmap(kTileId, tile));
    CgdWidget owner;
    owner.SetBackgroundBitmap(kTileId);
    ASSERT_TRUE(owner.Create(nullptr, CqvRect(0, 0, 60, 60), 1));
    auto* plain = new CgdWidget;
    ASSERT_TRUE(plain->Create(&owner, CqvRect(0, 0, 20, 20), 2));
    auto* view = new Cgd2DWidget;
    // Placed at 30, a multiple of the tile's 2 pixels, so a background passed through from the
    // owner would put the red pixel right in this corner too.
    ASSERT_TRUE(view->Create(&owner, CqvRect(30, 30, 50, 50), 3));
    auto* inside = new CgdWidget;
    ASSERT_TRUE(inside->Create(view, CqvRect(0, 0, 10, 10), 4));
    // The corners are read from what the widgets have painted, so all three are drawn first.
    for (CgdWidget* w : {static_cast<CgdWidget*>(plain), static_cast<CgdWidget*>(view), inside})
        w->Redraw();
    const auto corner = [](CgdWidget* w) {
        // The mask drops the alpha byte and leaves red, green and blue; 250 of red reads as
        // 0xFA0000.
        return CpfWindowSurface::ImageOf(w->GetWnd())->pixel(0, 0) & 0xFFFFFFu;
    };
    // The plain child shows its owner's tile, but the view does not, nor does a widget inside the
    // view: the search upwards ends at the view.
    EXPECT_EQ(corner(plain), 0xFA0000u);
    EXPECT_NE(corner(view), 0xFA0000u);
    EXPECT_NE(corner(inside), 0xFA0000u);
    // The table is shared by the whole program, so the entry must not stay behind for other tests.
    CpfResourceTable::RemoveBitmap(kTileId);
}
