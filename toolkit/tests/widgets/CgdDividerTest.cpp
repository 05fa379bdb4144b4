/*
 * Drives dividers and grips with direct calls and hand-built tool events, then compares what they
 * drew, where their buttons stand and what they told their parent. Three records carry the
 * evidence: the grip drawings logged by a substitute look, the child events logged by the parent,
 * and the pixels of the window surfaces. The look maker is installed once for the suite, while the
 * look handler and the parent are built anew for each test. Drawing has to be triggered before the
 * log or the pixels are read, by Redraw or by a hover that repaints.
 */
#include "toolkit/widgets/CgdDivider.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdGripOwner.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/ClfWindowsLAF.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/core/CqvToolEvent.h"

#include "platform/gfx/CpfWindowSurface.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A global, because the look is built by a plain function that knows nothing of the test. It
// outlives a single test, so SetUp empties it, and it is cleared again before each later Redraw
// whose drawings are compared.
std::vector<std::string> g_grips;

// Records every grip it is asked to draw as "x,y wxh o".
class GripRecordingLook : public ClfWindowsLAF {
public:
    void DrawGrip(Cqv2DDraw* draw, int x, int y, int width, int height, int orientation) override {
        g_grips.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                          std::to_string(height) + " " + std::to_string(orientation));
        // Passing the call on keeps the real painting, so logging does not change what ends up on
        // the surface.
        ClfWindowsLAF::DrawGrip(draw, x, y, width, height, orientation);
    }
};
// Ignores both arguments, so every look asked for while this maker is installed is a recording
// one.
ClfLookAndFeel* MakeGripRecordingLook(int, const char*) {
    return new GripRecordingLook;
}

// "id:code:x,y" for every child event.
class EventParent : public CgdWidget {
public:
    // Events stop here: nothing is handed to the base class, and the last argument is left out of
    // the log.
    void OnChildEvent(int childId, int code, int x, int y, void*) override {
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x) +
                         "," + std::to_string(y));
    }
    std::vector<std::string> events;
};

// A holder of three grips that stands in for a splitter.
class FakeGripOwner : public EventParent, public CgdGripOwner {
public:
    CgdGrip* GetMainGrip() const override { return main; }
    CgdGrip* GetFirstHandle() const override { return first; }
    CgdGrip* GetSecondHandle() const override { return second; }
    // Plain pointers that own nothing. A test that sets them has to null them before its grips are
    // destroyed, since the fixture's parent lives longer than the test's locals.
    CgdGrip* main = nullptr;
    CgdGrip* first = nullptr;
    CgdGrip* second = nullptr;
};

// Writes edges, not sizes: "0,6-6,12" is a square of 6 whose top is at 6.
std::string Str(const CqvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string RectOf(CgdWidget* w) {
    CqvRect r;
    w->GetRectInParent(r);
    return Str(r);
}

// Gives 0 both for a missing button and for a button without a picture.
int PictureOf(const CgdBitmapButton* button) {
    return button && button->GetImage() ? button->GetImage()->resourceId : 0;
}

// Masks off the top byte, so the result compares directly with Colour13. The widget must already
// have a window with an image behind it.
QRgb PixelOf(CgdWidget& w, int x, int y) {
    return CpfWindowSurface::ImageOf(w.GetWnd())->pixel(x, y) & 0xFFFFFFu;
}

// Packs red, green and blue in the order PixelOf returns them. The colour is read from the current
// look at each call, so it needs a live look handler.
QRgb Colour13() {
    const CqvColor c = ClfLookAndFeelHandler::GetLookAndFeel()->Color(13);
    return (static_cast<QRgb>(c.red) << 16) | (static_cast<QRgb>(c.green) << 8) | c.blue;
}

CqvToolEvent Press(CqvPane* pane, int x, int y) {
    return CqvToolEvent(pane, CqvToolEvent::kLeft, CqvPoint(x, y));
}

class CgdDividerTest : public ::testing::Test {
public:
    // Runs before the first fixture is constructed, so the maker is in place when the looks member
    // is built. The null on tear-down withdraws it from suites that run later in the same program.
    static void SetUpTestSuite() { ClfLookAndFeelHandler::SetLookMaker(MakeGripRecordingLook); }
    static void TearDownTestSuite() { ClfLookAndFeelHandler::SetLookMaker(nullptr); }
    void SetUp() override {
        g_grips.clear();
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 200), 1));
    }

    // Declared before the parent and therefore destroyed after it, so the look handler is still
    // there while the widgets go.
    ClfLookAndFeelHandler looks;
    FakeGripOwner parent;
};

} // namespace

TEST_F(CgdDividerTest, ButtonsAtTheStartAndLinesPastThem) {
    CgdDivider divider;
    divider.SetDrawLines(true);
    ASSERT_TRUE(divider.Create(&parent, CqvRect(40, 0, 46, 100), 12));
    ASSERT_NE(divider.GetFirstButton(), nullptr);
    ASSERT_NE(divider.GetSecondButton(), nullptr);
    // The buttons take the two ids after the divider's own: 12 gives 13 and 14.
    EXPECT_EQ(divider.GetFirstButton()->GetId(), 13);
    EXPECT_EQ(divider.GetSecondButton()->GetId(), 14);
    // Buttons are made hidden and never take the focus.
    EXPECT_FALSE(divider.GetFirstButton()->IsVisible());
    EXPECT_FALSE(divider.GetFirstButton()->TakesFocusOnClick());
    // The cursor id stays at -1 until an orientation has been set, even though the divider already
    // has its window.
    EXPECT_EQ(divider.GetCursorId(), -1);
    divider.SetOrientation(0);
    EXPECT_EQ(divider.GetCursor(Press(&divider, 0, 0)), 10028);

    // Hidden buttons: the lines take the whole divider.
    divider.Redraw();
    // The log uses the divider's own coordinates, so the lines start at 0 although the divider
    // stands at 40 in the parent.
    ASSERT_EQ(g_grips, std::vector<std::string>{"0,0 6x100 0"});

    divider.ShowButtons(true);
    EXPECT_TRUE(divider.GetFirstButton()->IsVisible());
    EXPECT_TRUE(divider.GetSecondButton()->IsVisible());
    // Each button is a square as wide as the divider is thick, here 6, and the second follows the
    // first without a gap.
    EXPECT_EQ(RectOf(divider.GetFirstButton()), "0,0-6,6");
    EXPECT_EQ(RectOf(divider.GetSecondButton()), "0,6-6,12");
    g_grips.clear();
    divider.Redraw();
    // The lines begin 2 past the buttons: 6 + 6 + 2 = 14, which leaves 100 - 14 = 86 of the
    // length.
    EXPECT_EQ(g_grips, std::vector<std::string>{"0,14 6x86 0"});

    // Turned across, the buttons stand side by side at the left and the lines follow.
    divider.SetOrientation(1);
    EXPECT_EQ(divider.GetCursor(Press(&divider, 0, 0)), 10027);
    // The new rectangle swaps length and thickness, so the button places are checked only after
    // both the orientation and the size have changed.
    divider.SetWindowRect(CqvRect(0, 40, 100, 46), false);
    EXPECT_EQ(RectOf(divider.GetFirstButton()), "0,0-6,6");
    EXPECT_EQ(RectOf(divider.GetSecondButton()), "6,0-12,6");
    g_grips.clear();
    divider.Redraw();
    EXPECT_EQ(g_grips, std::vector<std::string>{"14,0 86x6 1"});
}

TEST_F(CgdDividerTest, OrientationPicksCursorAndPictures) {
    CgdDivider divider;
    ASSERT_TRUE(divider.Create(&parent, CqvRect(0, 0, 6, 100), 11));
    // The order of the rows matters. Returning to 1 shows that a switch can be undone, and it
    // leaves 10027 as the cursor that orientation 2 must keep, while the pictures for 2 are those
    // of orientation 0.
    struct Case {
        int orientation, cursor, first, second;
    } cases[] = {
        {1, 10027, 10031, 10032},
        {0, 10028, 10033, 10030},
        {1, 10027, 10031, 10032},
        {2, 10027, 10033, 10030}, // an unknown orientation keeps the cursor
    };
    for (const Case& c : cases) {
        divider.SetOrientation(c.orientation, 99);
        EXPECT_EQ(divider.GetCursorId(), c.cursor) << c.orientation;
        EXPECT_EQ(PictureOf(divider.GetFirstButton()), c.first) << c.orientation;
        EXPECT_EQ(PictureOf(divider.GetSecondButton()), c.second) << c.orientation;
    }
    // The four states of the strip, with the magenta key.
    const CqvBitmapInfo *normal = nullptr, *disabled = nullptr, *hot = nullptr, *pressed = nullptr;
    divider.GetFirstButton()->GetBitmaps(&normal, &disabled, &hot, &pressed);
    ASSERT_TRUE(normal && disabled && hot && pressed);
    EXPECT_EQ(normal->index, 0);
    EXPECT_EQ(disabled->index, 1);
    EXPECT_EQ(hot->index, 2);
    EXPECT_EQ(pressed->index, 3);
    EXPECT_EQ(pressed->transparentColor, CqvColor(255, 0, 255));
    EXPECT_NE(pressed->transparent, 0);
    // The strips are in the resource table.
    for (int resourceId : {10030, 10031, 10032, 10033}) {
        const CqvBitmap strip(resourceId, false);
        // Four pictures of 7 by 7 side by side, one for each state index from 0 to 3, make a strip
        // of 28 by 7.
        EXPECT_EQ(strip.GetWidth(), 4 * 7) << resourceId;
        EXPECT_EQ(strip.GetHeight(), 7) << resourceId;
    }
}

TEST_F(CgdDividerTest, ButtonClicksReachTheParentAsTheirOwnCodes) {
    CgdDivider divider;
    ASSERT_TRUE(divider.Create(&parent, CqvRect(0, 0, 6, 100), 11));
    divider.ShowButtons(true);
    // Each button gets a whole click: the pointer enters, presses, releases and leaves.
    for (CgdBitmapButton* button : {divider.GetFirstButton(), divider.GetSecondButton()}) {
        button->NotifyMouseEnter(CqvPoint(2, 2));
        button->OnButtonDown(Press(button, 2, 2));
        button->OnButtonUp(Press(button, 2, 2));
        button->NotifyMouseLeave();
    }
    // Press and release of the buttons stay inside the divider.
    EXPECT_EQ(parent.events, (std::vector<std::string>{"11:30:0,0", "11:31:0,0"}));
}

TEST_F(CgdDividerTest, GripReportsPressAndDragPositions) {
    CgdGrip grip;
    grip.SetCursorId(10029);
    ASSERT_TRUE(grip.Create(&parent, CqvRect(0, 0, 8, 8), 10));
    EXPECT_EQ(grip.GetCursor(Press(&grip, 0, 0)), 10029);
    // The mask leaves just the two bits that tell rest (0x800) from pressed (0x1000); other state
    // bits may vary.
    EXPECT_EQ(grip.GetDrawState() & 0x1800u, 0x800u);
    grip.OnButtonDown(Press(&grip, 3, 4));
    // Pressed, even with the pointer outside.
    EXPECT_EQ(grip.GetDrawState() & 0x1800u, 0x1000u);
    // The first point is the current position and is the one reported, even though it lies outside
    // the 8 by 8 grip.
    grip.OnMouseDrag(
        CqvToolEvent(&grip, CqvToolEvent::kLeft, CqvPoint(-20, 50), CqvPoint(3, 4), CqvPoint(1, 4)));
    grip.OnButtonUp(CqvToolEvent(&grip, 0, CqvPoint(-20, 50), CqvPoint(3, 4), CqvPoint(-20, 50)));
    // Press (6) and drag (0) carry the pointer position, while release (8) reports 0,0 although
    // the pointer was at -20,50.
    EXPECT_EQ(parent.events, (std::vector<std::string>{"10:6:3,4", "10:0:-20,50", "10:8:0,0"}));
    EXPECT_EQ(grip.GetDrawState() & 0x1800u, 0x800u);
}

TEST_F(CgdDividerTest, HoveringAHandleLightsTheMainGrip) {
    auto main = std::make_unique<CgdGrip>();
    auto row = std::make_unique<CgdDivider>();
    auto column = std::make_unique<CgdDivider>();
    parent.main = main.get();
    parent.first = row.get();
    parent.second = column.get();
    for (CgdGrip* g : {parent.main, parent.first, parent.second})
        g->SetHotFeedback(true);
    ASSERT_TRUE(main->Create(&parent, CqvRect(98, 48, 104, 54), 10));
    ASSERT_TRUE(row->Create(&parent, CqvRect(0, 49, 300, 53), 11));
    ASSERT_TRUE(column->Create(&parent, CqvRect(99, 0, 103, 200), 12));
    // Paints all three unlit first, so that the later pixel checks have a dark picture to differ
    // from.
    for (CgdGrip* g : {parent.main, parent.first, parent.second})
        g->Redraw();
    const QRgb hot = Colour13();
    ASSERT_NE(PixelOf(*main, 3, 3), hot);

    // The main grip is repainted lit at once; the other handle stays dark.
    row->NotifyMouseEnter(CqvPoint(10, 1));
    EXPECT_EQ(PixelOf(*main, 3, 3), hot);
    EXPECT_NE(main->GetDrawState() & 0x20u, 0u);
    EXPECT_NE(row->GetDrawState() & 0x20u, 0u);
    EXPECT_EQ(column->GetDrawState() & 0x20u, 0u);
    // Only the hovered row reports an event; the main grip is lit through the shared owner without
    // an enter event of its own.
    EXPECT_EQ(parent.events, std::vector<std::string>{"11:1:10,1"});
    row->NotifyMouseLeave();
    EXPECT_NE(PixelOf(*main, 3, 3), hot);
    EXPECT_EQ(main->GetDrawState() & 0x20u, 0u);

    // The main grip lights both handles.
    main->NotifyMouseEnter(CqvPoint(2, 2));
    // The sample points lie mid-thickness on each handle: the row is 300 by 4 and the column 4 by
    // 200.
    EXPECT_EQ(PixelOf(*row, 150, 2), hot);
    EXPECT_EQ(PixelOf(*column, 2, 150), hot);
    main->NotifyMouseLeave();
    EXPECT_NE(PixelOf(*row, 150, 2), hot);

    // Without hot feedback nothing else is repainted, though the state still says hot.
    row->SetHotFeedback(false);
    main->SetHotFeedback(false);
    row->NotifyMouseEnter(CqvPoint(10, 1));
    EXPECT_NE(PixelOf(*main, 3, 3), hot);
    EXPECT_NE(main->GetDrawState() & 0x20u, 0u);
    row->NotifyMouseLeave();
    // The grips are destroyed when the test returns, before the fixture's parent, so the owner
    // must stop handing out their addresses.
    parent.main = parent.first = parent.second = nullptr;
}

TEST_F(CgdDividerTest, GripOutsideAnOwnerLightsAlone) {
    // This parent is no grip owner, so a hovered grip finds no partners to light.
    EventParent plain;
    ASSERT_TRUE(plain.Create(nullptr, CqvRect(0, 0, 100, 100), 2));
    CgdGrip a, b;
    ASSERT_TRUE(a.Create(&plain, CqvRect(0, 0, 8, 8), 10));
    ASSERT_TRUE(b.Create(&plain, CqvRect(10, 0, 18, 8), 11));
    a.SetHotFeedback(true);
    a.NotifyMouseEnter(CqvPoint(1, 1));
    EXPECT_EQ(a.GetGripOwner(), nullptr);
    EXPECT_NE(a.GetDrawState() & 0x20u, 0u);
    EXPECT_EQ(b.GetDrawState() & 0x20u, 0u);
    a.Redraw();
    EXPECT_EQ(PixelOf(a, 4, 4), Colour13());
    EXPECT_NE(PixelOf(a, 0, 0), Colour13()); // inset by one pixel
    a.NotifyMouseLeave();
}
