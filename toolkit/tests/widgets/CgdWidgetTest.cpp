/*
 * Exercises the base widget on real window records: creation styles, child ownership, scrolling,
 * tab order, painting, hover and tool tips, then data binding and the replacement of dialog items.
 * Children made with new belong to the parent they are created in, which deletes them, so the
 * tests delete one only to check that it leaves its parent or when it has no parent widget. In the
 * data tests a part answers a CqvDataControl, the data server finds the part by id, and the widget
 * server carries the answer to the widget. These tests register their widgets with a local server
 * and unregister them before it goes.
 */
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/controls/CbnToolTip.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"

#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfWnd.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts destructor runs, so a parent's teardown can be checked for double deletes.
class CountedWidget : public CgdWidget {
public:
    explicit CountedWidget(int* deaths) : deaths(deaths) {}
    ~CountedWidget() override { ++*deaths; }
    // Borrowed from the test, and written in the destructor, so the counter has to outlive the
    // widget.
    int* deaths;
};

// Records child events as "id:code:x,y".
class RecordingParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int x, int y, void* data) override {
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x) +
                         "," + std::to_string(y));
        // Still passes the event to the base class, so recording does not change how the parent
        // behaves.
        CgdWidget::OnChildEvent(childId, code, x, y, data);
    }
    std::vector<std::string> events;
};

class CgdWidgetTest : public ::testing::Test {
protected:
    // Constructed before each test body and destroyed after it, so the widgets made there have a
    // look and its metrics for their whole life.
    ClfLookAndFeelHandler looks;
};

std::string Str(const CqvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The window's rectangle in its parent's client pixels, as "left,top,right,bottom". The widget
// must have a window, since the pointer is used unchecked.
std::string Placed(const CgdWidget* w) {
    const RECT r = w->GetWnd()->GetRect();
    return Str(CqvRect(r.left, r.top, r.right, r.bottom));
}

} // namespace

TEST_F(CgdWidgetTest, DefaultsAndCreationStyles) {
    CgdWidget fresh;
    EXPECT_EQ(fresh.GetStyle(), 0x1000u);
    EXPECT_EQ(fresh.GetId(), -1);
    EXPECT_EQ(fresh.GetParent(), nullptr);
    EXPECT_EQ(fresh.GetChildren(), nullptr);
    EXPECT_TRUE(fresh.GetName().IsEmpty());
    EXPECT_TRUE(fresh.GetOptionFlag());
    EXPECT_EQ(fresh.GetTool(), &fresh);

    // The default 0x1000 is kept in each result. Create adds 0x1 and 0x4, giving 0x1005. With 0x2
    // the widget is hidden and the 0x4 asked for is dropped, leaving 0x1002. 0x8 disables but
    // leaves the widget visible: 0x1000 + 0x1 + 0x4 + 0x8 = 0x100D.
    struct Case {
        const char* name;
        std::uint32_t style; // 0: Create (parent, id)
        std::uint32_t expected;
        bool visible;
        bool enabled;
    } cases[] = {
        {"Create", 0, 0x1005, true, true},
        {"hidden child", 0x2 | 0x4, 0x1002, false, true},
        {"disabled", 0x1 | 0x4 | 0x8, 0x100D, true, false},
    };
    for (const Case& c : cases) {
        CgdWidget parent;
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 200, 100), 1));
        auto* child = new CgdWidget;
        const bool made =
            c.style ? child->CreateWidget(c.style, &parent, CqvString("x"), CqvRect(0, 0, 10, 10), 7)
                    : child->Create(&parent, 7);
        ASSERT_TRUE(made) << c.name;
        EXPECT_EQ(child->GetStyle(), c.expected) << c.name;
        EXPECT_EQ(child->IsVisible(), c.visible) << c.name;
        EXPECT_EQ(child->IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(child->GetParent(), &parent) << c.name;
        EXPECT_EQ(parent.FindChild(7), child) << c.name;
    }
}

TEST_F(CgdWidgetTest, SmallParentMakesSmallChildrenAndDuplicateIdsStayOut) {
    CgdWidget parent;
    // The style is set before the child is created, because the child takes it over on creation;
    // its draw state then carries the bit 0x800000 as well.
    parent.ModifyStyle(0, CgdWidget::kSmall);
    ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 200, 100), 1));
    auto* child = new CgdWidget;
    ASSERT_TRUE(child->Create(&parent, 3));
    EXPECT_TRUE(child->HasStyle(CgdWidget::kSmall));
    EXPECT_NE(child->GetDrawState() & 0x800000u, 0u);

    // A second child under the same id still gets a window but not a place.
    CgdWidget twin;
    EXPECT_TRUE(twin.Create(&parent, 3));
    EXPECT_EQ(parent.FindChild(3), child);
    EXPECT_EQ(parent.GetTabOrder()->size(), 1u);
}

TEST_F(CgdWidgetTest, ScrollBarsFollowTheContent) {
    const int t = ClfLookAndFeelHandler::GetMetric(0);
    ASSERT_GT(t, 0);
    // t is the thickness of a bar. One bar can bring on the other: content 100 - t + 1 wide fits
    // the 100 pixel window, but not once the vertical bar has taken t from it. At exactly 100 - t,
    // or 80 - t in height, the second bar stays away.
    struct Case {
        const char* name;
        int width, height;
        bool horizontal, vertical;
    } cases[] = {
        {"fits", 100, 80, false, false},
        {"taller", 100 - t, 200, false, true},
        {"taller, then too narrow for the bar", 100 - t + 1, 200, true, true},
        {"wider", 300, 80 - t, true, false},
        {"both", 300, 200, true, true},
    };
    for (const Case& c : cases) {
        CgdWidget w;
        w.ModifyStyle(0, CgdWidget::kHorzScroll | CgdWidget::kVertScroll);
        ASSERT_TRUE(w.Create(nullptr, CqvRect(0, 0, 100, 80), 1));
        w.SetExtent(c.width, c.height);
        EXPECT_EQ(w.HasScrollBar(CgdWidget::kHorizontal), c.horizontal) << c.name;
        EXPECT_EQ(w.HasScrollBar(CgdWidget::kVertical), c.vertical) << c.name;
        // Each bar shortens the view in the other direction. Were t 16, "both" would leave a view
        // of 84 by 64, with maxima of 300 - 84 = 216 and 200 - 64 = 136. The page is the view
        // itself, and neither bar reaches into the corner.
        const int viewWidth = 100 - (c.vertical ? t : 0);
        const int viewHeight = 80 - (c.horizontal ? t : 0);
        if (CgdScrollBar* bar = w.GetScrollBar(CgdWidget::kHorizontal)) {
            // Bars are ordinary children under ids 10000 and 10001, so a widget's own children
            // have to keep clear of these.
            EXPECT_EQ(bar->GetId(), 10000) << c.name;
            EXPECT_TRUE(bar->IsScrollBar());
            EXPECT_EQ(Placed(bar), Str(CqvRect(0, viewHeight, viewWidth, viewHeight + t))) << c.name;
            EXPECT_EQ(bar->GetMaximum(), c.width - viewWidth) << c.name;
            EXPECT_EQ(bar->GetPageSize(), viewWidth) << c.name;
            EXPECT_EQ(bar->GetOrientation(), 1);
        }
        if (CgdScrollBar* bar = w.GetScrollBar(CgdWidget::kVertical)) {
            EXPECT_EQ(bar->GetId(), 10001) << c.name;
            EXPECT_EQ(Placed(bar), Str(CqvRect(viewWidth, 0, viewWidth + t, viewHeight))) << c.name;
            EXPECT_EQ(bar->GetMaximum(), c.height - viewHeight) << c.name;
            EXPECT_EQ(bar->GetPageSize(), viewHeight) << c.name;
            EXPECT_EQ(bar->GetOrientation(), 0);
        }
        // The content shrinks again: the bars go.
        w.SetExtent(10, 10);
        EXPECT_FALSE(w.HasScrollBar(CgdWidget::kHorizontal)) << c.name;
        EXPECT_FALSE(w.HasScrollBar(CgdWidget::kVertical)) << c.name;
        EXPECT_EQ(w.FindChild(10000), nullptr);
        EXPECT_EQ(w.FindChild(10001), nullptr);
    }
}

TEST_F(CgdWidgetTest, ScrollingMovesChildrenButNotTheBars) {
    const int t = ClfLookAndFeelHandler::GetMetric(0);
    CgdWidget w;
    w.ModifyStyle(0, CgdWidget::kVertScroll);
    ASSERT_TRUE(w.Create(nullptr, CqvRect(0, 0, 100, 80), 1));
    auto* child = new CgdWidget;
    ASSERT_TRUE(child->Create(&w, CqvRect(10, 50, 30, 60), 2));
    w.SetExtent(50, 300);
    ASSERT_TRUE(w.HasScrollBar(CgdWidget::kVertical));
    // The child's window is moved to its own position less the scroll position: 50 - 40 = 10. The
    // limit is 300 - 80 = 220, so neither 40 nor 100 is clamped here.
    w.SetScrollPos(CgdWidget::kVertical, 40, false);
    EXPECT_EQ(Placed(child), "10,10,30,20");
    EXPECT_EQ(w.GetScrollBar(CgdWidget::kVertical)->GetValue(), 40);
    EXPECT_EQ(Placed(w.GetScrollBar(CgdWidget::kVertical)), Str(CqvRect(100 - t, 0, 100, 80)));

    // The bar reports a new value: the content follows.
    w.GetScrollBar(CgdWidget::kVertical)->SetValue(100, false);
    // The bar was set quietly, so its event is delivered by hand. The event carries no position;
    // the widget reads the new 100 from the bar, and the child goes to 50 - 100 = -50.
    w.OnChildEvent(10001, 0, 0, 0, nullptr);
    EXPECT_EQ(w.GetScrollPosition().y, 100);
    EXPECT_EQ(Placed(child), "10,-50,30,-40");

    // Alt and the left button drag the content with the mouse.
    const CqvToolEvent drag(&w, CqvToolEvent::kAlt | CqvToolEvent::kLeft, CqvPoint(5, 20), CqvPoint(5, 40),
                            CqvPoint(5, 20));
    EXPECT_EQ(w.GetCursor(drag), 10001);
    // The same id as the vertical bar's comes back as the cursor. A delta of -20 scrolls on to 100
    // + 20 = 120, within the limit of 220.
    w.OnMouseDrag(drag); // the pointer went up by 20: the content follows it
    EXPECT_EQ(w.GetScrollPosition().y, 100 - drag.GetMoveDelta().y);
}

TEST_F(CgdWidgetTest, TabWalksTheTabStopsAndWraps) {
    CgdWidget parent;
    ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 200, 100), 1));
    // Added in the order 30, 10, 20, 40; 40 is not a tab stop.
    const int ids[] = {30, 10, 20, 40};
    CgdWidget* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Buttons are tab stops by default and a plain widget is not. The array keeps the order of
        // adding, so made[0] is id 30 and made[3] is id 40.
        made[i] = i < 3 ? new CgdButton : new CgdWidget;
        ASSERT_TRUE(made[i]->Create(&parent, CqvRect(0, 0, 10, 10), ids[i]));
    }
    // The walk follows the order of adding, not the ids: 30 leads to 10. Backwards from 30 it
    // wraps to the end, passes over 40 and finds 20.
    struct Case {
        int from;
        bool back;
        int to;
    } cases[] = {
        {30, false, 10}, {10, false, 20}, {20, false, 30}, // wraps past the non-stop 40
        {30, true, 20},  {20, true, 10},  {10, true, 30},
    };
    for (const Case& c : cases) {
        CgdWidget* from = parent.FindChild(c.from);
        CgdWidget* to = c.back ? from->GetPreviousTabStop() : from->GetNextTabStop();
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->GetId(), c.to) << c.from << (c.back ? " back" : " forward");
    }
    // Tab through the key handling moves the focus.
    made[0]->SetFocus();
    // 0x09 is the Tab key, sent without modifiers, so the focus goes forward from 30 to 10.
    made[0]->OnRawKeyDown(CqvToolEvent(made[0], 0, 0x09, CqvPoint(0, 0)));
    EXPECT_TRUE(made[1]->HasFocus());

    // Disabled and hidden stops are skipped; a single stop answers itself.
    made[1]->Enable(false);
    made[2]->ShowWidget(false);
    EXPECT_EQ(made[0]->GetNextTabStop(), made[0]);
    EXPECT_EQ(made[0]->GetPreviousTabStop(), made[0]);
    // A widget that is no stop itself can still be the starting point. Without a parent, as below,
    // there is no order to walk and the answer is null.
    EXPECT_EQ(made[3]->GetNextTabStop(), made[0]);

    CgdWidget orphan;
    EXPECT_EQ(orphan.GetNextTabStop(), nullptr);
}

TEST_F(CgdWidgetTest, PaintRegionLeavesOutVisibleChildren) {
    CgdWidget parent;
    ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 100, 80), 1));
    auto* shown = new CgdWidget;
    ASSERT_TRUE(shown->Create(&parent, CqvRect(10, 10, 30, 30), 2));
    auto* hidden = new CgdWidget;
    ASSERT_TRUE(hidden->CreateWidget(CgdWidget::kHidden, &parent, CqvString(), CqvRect(50, 10, 70, 30), 3));
    // The three points lie in the visible child, in the hidden one and in neither. A hidden child
    // draws nothing, so its area has to stay with the parent or nobody would paint it.
    const CqvRegion region = parent.GetPaintRegion(CqvRect(0, 0, 100, 80));
    EXPECT_FALSE(region.Contains(CqvPoint(15, 15)));
    EXPECT_TRUE(region.Contains(CqvPoint(55, 15)));
    EXPECT_TRUE(region.Contains(CqvPoint(5, 5)));

    // Without clipping the children are painted over.
    parent.ModifyStyle(CgdWidget::kClipChildren, 0);
    EXPECT_TRUE(parent.GetPaintRegion(CqvRect(0, 0, 100, 80)).Contains(CqvPoint(15, 15)));
}

TEST_F(CgdWidgetTest, DestroyingAParentDeletesEveryChildOnce) {
    int deaths = 0;
    {
        // The inner block makes the root's destructor run before the last check. The root itself
        // is not counted: one for b, deleted early, one for a and three for its children make 5. A
        // second delete of b by the root would show as 6 or crash.
        CgdWidget root;
        ASSERT_TRUE(root.Create(nullptr, CqvRect(0, 0, 100, 80), 1));
        auto* a = new CountedWidget(&deaths);
        ASSERT_TRUE(a->Create(&root, CqvRect(0, 0, 50, 50), 1));
        for (int i = 0; i < 3; ++i) {
            auto* grandchild = new CountedWidget(&deaths);
            ASSERT_TRUE(grandchild->Create(a, CqvRect(0, 0, 5, 5), 10 + i));
        }
        auto* b = new CountedWidget(&deaths);
        ASSERT_TRUE(b->Create(&root, CqvRect(0, 0, 5, 5), 2));
        // A child deleted on its own leaves its parent.
        delete b;
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(root.FindChild(2), nullptr);
    }
    EXPECT_EQ(deaths, 5);
}

TEST_F(CgdWidgetTest, HoverIsReportedOnlyWhenAsked) {
    RecordingParent parent;
    ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 100, 80), 1));
    auto* child = new CgdWidget;
    ASSERT_TRUE(child->Create(&parent, CqvRect(0, 0, 10, 10), 4));
    child->NotifyMouseEnter(CqvPoint(2, 3));
    child->NotifyMouseLeave();
    EXPECT_TRUE(parent.events.empty());
    child->SetReportsHover(true);
    // The entry is told to the parent with its point under code 1, the leaving under code 2 with
    // 0,0.
    child->NotifyMouseEnter(CqvPoint(2, 3));
    child->NotifyMouseLeave();
    EXPECT_EQ(parent.events, (std::vector<std::string>{"4:1:2,3", "4:2:0,0"}));
}

namespace {

// A 4 x 4 tile whose pixel (x, y) is red 40 x, green 40 y.
constexpr int kTileId = 9301;

QRgb TilePixel(int x, int y) {
    // C++ keeps the sign in %, so 4 is added before the second %: for x = -1, -1 + 4 = 3, the last
    // column. Without it a negative offset would give a negative colour.
    const int tx = ((x % 4) + 4) % 4, ty = ((y % 4) + 4) % 4;
    return (static_cast<QRgb>(tx * 40) << 16) | (static_cast<QRgb>(ty * 40) << 8) | 7u;
}

} // namespace

TEST_F(CgdWidgetTest, BackgroundTilesContinueAcrossNestingAndScrolling) {
    CpfResourceBitmap tile;
    tile.width = tile.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Three bytes a pixel in the order blue, green, red, row by row; the constant 7 is the
            // blue that TilePixel expects.
            tile.bgr.push_back(7);
            tile.bgr.push_back(static_cast<std::uint8_t>(y * 40));
            tile.bgr.push_back(static_cast<std::uint8_t>(x * 40));
        }
    ASSERT_TRUE(CpfResourceTable::AddBitmap(kTileId, tile));

    CgdWidget parent;
    parent.SetBackgroundBitmap(kTileId);
    ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 40, 40), 1));
    auto* child = new CgdWidget;
    ASSERT_TRUE(child->Create(&parent, CqvRect(5, 6, 25, 26), 2));
    // The extent of 80 in a 40 pixel window leaves room to scroll by 2 and 1.
    parent.SetExtent(80, 80); // no bars asked for: scrolled by hand below

    struct Step {
        const char* name;
        CqvPoint scroll;
    } steps[] = {{"unscrolled", CqvPoint(0, 0)}, {"scrolled", CqvPoint(2, 1)}};
    for (const Step& s : steps) {
        // Scrolling comes before both redraws, since it moves the child's window and with it the
        // tile offset the child has to paint with.
        parent.ScrollTo(s.scroll);
        parent.Redraw();
        child->Redraw();
        const QImage* outer = CpfWindowSurface::ImageOf(parent.GetWnd());
        const QImage* inner = CpfWindowSurface::ImageOf(child->GetWnd());
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
        // Read after the scroll, as the child has moved. Its corner is 5,6 at first and 3,5 after
        // scrolling by 2,1; adding the scroll gives 5,6 again. So the child keeps its pattern,
        // starting at tile pixel 1,2, while the pattern in the parent's window moves with the
        // content.
        const RECT at = child->GetWnd()->GetRect();
        // A step of 3 shares no factor with the tile size 4, so the samples reach each row and
        // column of the tile. The mask drops the alpha byte, which TilePixel leaves at 0.
        for (int y = 0; y < 20; y += 3)
            for (int x = 0; x < 20; x += 3)
                ASSERT_EQ(inner->pixel(x, y) & 0xFFFFFFu,
                          TilePixel(x + at.left + s.scroll.x, y + at.top + s.scroll.y))
                    << s.name << " child " << x << "," << y;
        // The parent around the child.
        for (int x = 0; x < 40; x += 5)
            ASSERT_EQ(outer->pixel(x, 35) & 0xFFFFFFu, TilePixel(x + s.scroll.x, 35 + s.scroll.y))
                << s.name << " parent " << x;
    }
    // The table is shared by the whole process, so the tile is taken out again for the tests that
    // follow.
    CpfResourceTable::RemoveBitmap(kTileId);
}

TEST_F(CgdWidgetTest, ToolTipIsMadeOnlyWhenAsked) {
    CgdWidget plain;
    ASSERT_TRUE(plain.Create(nullptr, CqvRect(0, 0, 20, 20), 1));
    EXPECT_EQ(plain.GetToolTip(), nullptr);
    CgdWidget tipped;
    // Asked for before creation here; the tip is there once the window is made, and it points back
    // to the widget it serves.
    tipped.EnableToolTips();
    ASSERT_TRUE(tipped.Create(nullptr, CqvRect(0, 0, 20, 20), 2));
    ASSERT_NE(tipped.GetToolTip(), nullptr);
    EXPECT_EQ(tipped.GetToolTip()->GetPane(), &tipped);
}

namespace {

constexpr std::int32_t kCommand = 32790;
constexpr std::int32_t kCommandData = 9400;
constexpr std::int32_t kValueData = 9401;
constexpr std::int32_t kUnservedData = 9402;

// Answers the command's data id as a case asks and the value id with 17.
class CommandAnswers : public CqvDataServerPart {
public:
    // Two ids are registered and kUnservedData is not, which gives the tests an id that no part
    // answers.
    void RegisterIds() override {
        RegisterValueId(kCommandData);
        RegisterValueId(kValueData);
    }
    void GetValue(CqvDataControl& r) override {
        if (r.GetId() == kValueData) {
            r.SetInt(17);
            return;
        }
        answer(r);
    }
    void SetValue(CqvDataControl&) override {}
    std::function<void(CqvDataControl&)> answer = [](CqvDataControl& r) { r.SetInt(0); };
};

// Records the values its value update reads.
class ValueWidget : public CgdWidget {
public:
    void UpdateValue() override {
        // The control is there only while an answer is being delivered, so an update without one
        // records nothing.
        if (CqvDataControl* control = GetCurrentControl())
            values.push_back(control->GetInt());
    }
    std::vector<int> values;
};

} // namespace

TEST_F(CgdWidgetTest, CommandStateReachesTheUpdateRecord) {
    // The update request goes from the widget to the part under the command's data id, and the
    // answer comes back in the CpfCmdUI record. A boolean becomes the check mark, a string the
    // text, and an answer that does not mention the enabled state leaves the command enabled. A
    // command whose id is not served comes out disabled.
    struct Case {
        const char* name;
        std::int32_t dataId;
        std::function<void(CqvDataControl&)> answer;
        bool enabled;
        int check;
        std::string text;
    } cases[] = {
        {"disabled", kCommandData, [](CqvDataControl& r) { r.SetEnabled(false); }, false, 0, ""},
        {"checked", kCommandData, [](CqvDataControl& r) { r.SetBool(true); }, true, 1, ""},
        {"text", kCommandData, [](CqvDataControl& r) { r.SetString(CqvString("Redo")); }, true, 0, "Redo"},
        {"unserved", kUnservedData, [](CqvDataControl&) {}, false, 0, ""},
    };
    for (const Case& c : cases) {
        CommandAnswers answers;
        answers.answer = c.answer;
        CqvDataServer dataServer;
        dataServer.AddPart(&answers);
        CqvWidgetServer server;
        server.SetDataServer(&dataServer);
        ValueWidget w;
        ASSERT_TRUE(w.Create(nullptr, CqvRect(0, 0, 20, 20), 1));
        // Makes the widget known to the server without a data id of its own; the command brings
        // its id with it.
        server.RegisterWidgetUnbound(&w);
        w.RegisterCommand(kCommand, c.dataId, 3);
        CpfCmdUI ui(kCommand);
        ASSERT_TRUE(w.OnCmdMsg(kCommand, CbnCommandWidget::kUpdateCmdUI, &ui, nullptr)) << c.name;
        EXPECT_EQ(ui.IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(ui.GetCheck(), c.check) << c.name;
        EXPECT_EQ(ui.HasText() ? ui.GetText() : std::string(), c.text) << c.name;
        // A command's answer is no value of the widget.
        EXPECT_TRUE(w.values.empty()) << c.name;
        // Done while both are alive, so the server is not left with a pointer to a destroyed
        // widget.
        server.UnregisterWidget(&w);
    }

    // A value answer still reaches the widget's value update.
    CommandAnswers answers;
    CqvDataServer dataServer;
    dataServer.AddPart(&answers);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    ValueWidget w;
    ASSERT_TRUE(w.Create(nullptr, CqvRect(0, 0, 20, 20), 1));
    server.RegisterWidgetUnbound(&w);
    w.RegisterCommand(kCommand, kCommandData, 3);
    w.SetDataId(kValueData);
    server.RefreshWidget(&w, 0xffff);
    // The command's id would be answered with 0 by default. One entry of 17 therefore shows that
    // the value id alone reached the value update, though the mask asked for everything.
    EXPECT_EQ(w.values, (std::vector<int>{17}));
    server.UnregisterWidget(&w);
}

// Answers one boolean id as a case prepares it; unserved when not registered.
class StatePart : public CqvDataServerPart {
public:
    void RegisterIds() override { RegisterValueId(kValueData); }
    void GetValue(CqvDataControl& r) override { answer(r); }
    void SetValue(CqvDataControl&) override {}
    std::function<void(CqvDataControl&)> answer = [](CqvDataControl& r) { r.SetBool(true); };
};

TEST_F(CgdWidgetTest, AnOwnerDrawnWidgetTakesTheAnsweredEnabledAndVisibleStates) {
    using Answer = std::function<void(CqvDataControl&)>;
    // Says nothing about enabled or visible. The steps show the difference: a full refresh with
    // this answer enables the box again, but leaves a hidden box hidden.
    const Answer on = [](CqvDataControl& r) { r.SetBool(true); };
    const Answer off = [](CqvDataControl& r) {
        r.SetBool(false);
        r.SetEnabled(false);
    };
    const Answer hidden = [](CqvDataControl& r) {
        r.SetBool(true);
        r.SetVisible(false);
    };
    const Answer shown = [](CqvDataControl& r) {
        r.SetBool(true);
        r.SetVisible(true);
    };
    // The steps share one check box and build on each other, so their order matters. "value only"
    // takes the unchecked state but keeps the box enabled from the step before; "enabled only"
    // then disables it. "no visibility answered" needs the box hidden by "hidden". In the last
    // step the id has no part: the box is disabled and unchecked, yet stays visible from "shown".
    struct Step {
        const char* name;
        std::int32_t dataId;
        Answer answer;
        std::uint32_t mask;
        bool enabled, visible;
        int checked;
    } steps[] = {
        {"disabled", kValueData, off, 31, false, true, 0},
        {"enabled again", kValueData, on, 31, true, true, 1},
        {"value only keeps the state", kValueData, off, CqvDataControl::kAspectValue, true, true, 0},
        {"enabled only", kValueData, off, CqvDataControl::kAspectEnabled, false, true, 0},
        {"hidden", kValueData, hidden, 31, true, false, 1},
        // Visibility changes only when answered.
        {"no visibility answered", kValueData, on, 31, true, false, 1},
        {"shown", kValueData, shown, 31, true, true, 1},
        {"unserved", kUnservedData, on, 31, false, true, 0},
    };
    StatePart part;
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CgdWidget parent;
    ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 200, 100), 1));
    auto* box = new CgdCheckBox;
    ASSERT_TRUE(box->Create(&parent, CqvString("Markers"), CqvRect(10, 10, 110, 30), 18));
    for (const Step& step : steps) {
        part.answer = step.answer;
        // Registering the same widget again moves it to the step's data id.
        server.RegisterWidget(box, -1, step.dataId, -1, -1, -1);
        server.RefreshWidget(box, step.mask);
        EXPECT_EQ(box->IsEnabled(), step.enabled) << step.name;
        EXPECT_EQ(box->IsVisible(), step.visible) << step.name;
        EXPECT_EQ(box->IsChecked(), step.checked) << step.name;
    }
    // A data notice takes the same road.
    part.answer = off;
    server.RegisterWidget(box, -1, kValueData, -1, -1, -1);
    // The last step left the box disabled and bound to the unserved id. It is bound and enabled
    // anew, so that the false below can come only from the notice, which names the data id and not
    // the widget.
    box->Enable(true);
    server.RefreshValues(kValueData, 31);
    EXPECT_FALSE(box->IsEnabled());
    server.UnregisterWidget(box);
}

TEST_F(CgdWidgetTest, DialogItemsAreReplacedInPlace) {
    // The dialog does not start at 0,0, so a new widget placed in screen pixels instead of client
    // pixels would be off by 100 and 50.
    CpfWnd dialog(nullptr, 0, 0, RECT{100, 50, 400, 300});
    CpfWnd plainItem(&dialog, 7, WS_CHILD, RECT{20, 30, 80, 50});
    CbnWnd frameworkItem;
    ASSERT_TRUE(frameworkItem.Create(&dialog, 8, WS_CHILD, CqvRect(120, 10, 200, 40)));
    auto* widgetItem = new CgdWidget; // owned by the test below
    ASSERT_TRUE(widgetItem->CreateWidgetIn(CgdWidget::kChild | CgdWidget::kVisible, &dialog, CqvString(),
                                           CqvRect(5, 200, 65, 223), 9));

    // Three kinds of window are replaced: a bare record, one owned by a framework object and one
    // owned by a widget. The new widget takes over place and id, so the dialog finds it under the
    // item's id. A missing item or a null dialog makes the call return false.
    struct Case {
        const char* name;
        CpfWnd* dialog;
        int itemId;
        std::string rect; // in the dialog's client coordinates; empty: not made
    } cases[] = {
        {"plain item", &dialog, 7, "20,30,80,50"},
        {"framework window", &dialog, 8, "120,10,200,40"},
        {"widget", &dialog, 9, "5,200,65,223"},
        {"no such item", &dialog, 99, ""},
        {"no dialog", nullptr, 7, ""},
    };
    // Keeps the new widgets alive to the end of the test; destroyed inside the loop, they would
    // take their windows out of the dialog before the checks that follow.
    std::vector<std::unique_ptr<CgdWidget>> made;
    for (const Case& c : cases) {
        auto w = std::make_unique<CgdWidget>();
        const bool ok = w->CreateFromDialogItem(c.itemId, c.dialog);
        EXPECT_EQ(ok, !c.rect.empty()) << c.name;
        if (ok) {
            EXPECT_EQ(Placed(w.get()), c.rect) << c.name;
            EXPECT_EQ(w->GetId(), c.itemId) << c.name;
            EXPECT_EQ(c.dialog->GetChild(c.itemId), w->GetWnd()) << c.name;
            EXPECT_TRUE(w->IsVisible()) << c.name;
        }
        made.push_back(std::move(w));
    }
    // The plain record is the caller's: it is hidden and gives up its id.
    EXPECT_FALSE(plainItem.IsVisible());
    EXPECT_EQ(plainItem.GetId(), -1);
    // The two owning objects have lost their windows but still exist themselves. That is why
    // widgetItem is deleted here by hand: no parent widget owns it.
    EXPECT_EQ(frameworkItem.GetWnd(), nullptr);
    EXPECT_EQ(widgetItem->GetWnd(), nullptr);
    delete widgetItem;
    // A widget that has a window already is not created again.
    EXPECT_FALSE(made[0]->CreateFromDialogItem(8, &dialog));
}

TEST_F(CgdWidgetTest, WindowRegionShapesTheWindow) {
    const CqvRegion shape(CqvRect(0, 0, 12, 8), 0);
    CgdWidget early;
    early.SetWindowRegion(shape); // no window yet: only kept
    EXPECT_EQ(early.GetRegion().GetHandle(), QRegion(0, 0, 12, 8));

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // The backend is shared, so it is stopped at the end only if this test started it.
    const bool wasStarted = backend.IsStarted();
    backend.Start();
    {
        // The block ends the widget's life before the backend may be stopped.
        CgdWidget w;
        ASSERT_TRUE(w.Create(nullptr, CqvRect(0, 0, 40, 30), 1));
        w.SetWindowRegion(shape);
        EXPECT_EQ(w.GetRegion().GetHandle(), QRegion(0, 0, 12, 8));
        QWidget* real = backend.WidgetOf(w.GetWnd());
        ASSERT_NE(real, nullptr);
        // Once a real window exists, the region has to arrive there as the Qt mask, not only in
        // the widget's own copy.
        EXPECT_EQ(real->mask(), QRegion(0, 0, 12, 8));
        // An empty region gives the whole window back.
        w.SetWindowRegion(CqvRegion());
        // In Qt an empty mask means no mask at all, so the widget shows in full and does not
        // vanish.
        EXPECT_TRUE(real->mask().isEmpty());
    }
    if (!wasStarted)
        backend.Stop();
}
