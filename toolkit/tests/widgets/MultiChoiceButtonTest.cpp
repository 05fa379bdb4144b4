/*
 * Drives a multi-choice button inside a real tool bar and checks what comes out at the main
 * window, in the popup bar and among the bar's children. Mouse messages go straight to the group's
 * window, and a frame registered with the backend as main window collects the resulting commands.
 * The tests cover the click, triangle and hold gestures, expanding the group into the bar and
 * back, choosing the shown command by key or by bound data, and the colours of the triangle. The
 * backend's main window and the widget server are shared by the whole process, so whoever sets
 * them resets them.
 */
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdMCBCollapseButton.h"
#include "toolkit/toolbars/CgdMultiChoiceBitmapButton.h"
#include "toolkit/toolbars/CgdMultiChoiceButton.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/toolbars/CgdToolBarCtrl.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/RecordingDataPart.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfCmdTarget.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"
#include "platform/win/pfSystemMetrics.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The main window: records the commands it receives.
class CommandFrame : public CpfWndTarget, public CpfCmdTarget {
public:
    // The frame makes its own window the backend's main window, and the destructor undoes this.
    // The target is cleared there because the window member outlives the destructor body and would
    // otherwise still point at a frame that is half gone.
    CommandFrame() : wnd(nullptr, 0, 0, RECT{0, 0, 400, 300}, this) {
        CpfQtBackend::GetInstance().SetMainWindow(&wnd);
    }
    ~CommandFrame() override {
        CpfQtBackend::GetInstance().SetMainWindow(nullptr);
        wnd.SetTarget(nullptr);
    }
    // For WM_COMMAND the low-level wParam is stored as the command id. Other messages are reported
    // as unhandled.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT*) override {
        if (message == WM_COMMAND)
            commands.push_back(static_cast<int>(wParam));
        return message == WM_COMMAND;
    }
    CpfWnd wnd;
    std::vector<int> commands;
};

constexpr int kGroupId = 50;

// A bar with one ordinary button and one group of three commands, realised by the backend so that
// mouse messages, timers and painting work. The members are destroyed in reverse order: the bar
// goes before the frame it sends commands to, and the look handler goes last.
class MultiChoiceButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        pfSetScreenSize(800, 600);
        // The backend is shared between tests, so TearDown stops it only if it was not already
        // running here.
        wasStarted = backend.IsStarted();
        backend.Start();
        ASSERT_TRUE(bar.Create(nullptr, CqvRect(100, 100, 110, 110), 7));
        ASSERT_NE(bar.AddButton(501, CqvBitmapInfo(), CqvString(), -1), nullptr);
        group = new CgdMultiChoiceButton;
        // Keys 10, 20 and 30 get the commands 601, 602 and 603; for key 20 that is 600 + 20 / 10 =
        // 602.
        for (int key : {10, 20, 30})
            group->AddCommand(key, 600 + key / 10, CqvBitmapInfo(), CqvString("C"), -1);
        ASSERT_TRUE(group->Create(&bar, CqvString(), CqvRect(0, 0, 32, 32), kGroupId));
        bar.AddWidget(-1, group);
        group->SelectCommand(10);
        backend.Realise(bar.GetWnd());
    }
    void TearDown() override {
        if (!wasStarted)
            backend.Stop();
        pfSetScreenSize(0, 0);
    }
    // The coordinates are relative to the group's 32 x 32 window: (5, 5) lies on the body and (28,
    // 28) on the triangle.
    bool Press(int x, int y) {
        return group->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(x, y));
    }
    bool Release(int x, int y) {
        return group->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(x, y));
    }
    bool PopupOpen() const { return group->GetPopupToolBar() && group->GetPopupToolBar()->HasPopup(); }
    // Lists the popup's commands in the order of its children, with 0 standing for a separator.
    // The popup bar is used without a check, so call this after the popup has been opened.
    std::vector<int> PopupCommands() const {
        std::vector<int> found;
        CgdToolBarCtrl* popup = group->GetPopupToolBar();
        for (const auto& [id, child] : *popup->GetChildren())
            found.push_back(dynamic_cast<CgdSeparator*>(child) ? 0 : popup->GetCommand(id));
        return found;
    }

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    bool wasStarted = false;
    ClfLookAndFeelHandler looks;
    WindowLayerScope scope;
    CommandFrame frame;
    CgdToolBarCtrl bar;
    CgdMultiChoiceButton* group = nullptr;
};

} // namespace

TEST_F(MultiChoiceButtonTest, BodyTriangleAndHold) {
    EXPECT_EQ(group->GetRepeatDelay(), 150);
    EXPECT_TRUE(group->IsFlat());
    EXPECT_EQ(bar.GetCommand(kGroupId), 601);

    // The body: a plain button that runs the shown command.
    group->NotifyMouseEnter(CqvPoint(5, 5));
    Press(5, 5);
    Release(5, 5);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(frame.commands, (std::vector<int>{601}));

    // The triangle: the popup at once, and its release is no click.
    group->NotifyMouseEnter(CqvPoint(28, 28));
    // The command list still holds just the 601 of the body click, so opening the popup sends
    // nothing.
    Press(28, 28);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(frame.commands, (std::vector<int>{601}));
    EXPECT_EQ(PopupCommands(), (std::vector<int>{601, 602, 603, 0, CgdToolBarCtrl::kExpandCommand}));
    group->GetPopupToolBar()->ClosePopup();

    // The held body: the popup once the first repeat comes, one period after the delay.
    group->NotifyMouseEnter(CqvPoint(5, 5));
    Press(5, 5);
    // 140 is still short of the delay of 150. The next run brings the total to 210, which covers
    // the delay and the first period. No release is sent, so the button counts as held throughout.
    scope.Run(140);
    EXPECT_FALSE(PopupOpen());
    scope.Run(70);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(frame.commands, (std::vector<int>{601}));

    // A popup button runs its command and closes the popup.
    auto* second = dynamic_cast<CgdButton*>(group->GetPopupToolBar()->FindChild(4));
    ASSERT_NE(second, nullptr);
    second->Click();
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(frame.commands, (std::vector<int>{601, 602}));
}

TEST_F(MultiChoiceButtonTest, ExpandAndCollapseAreIdempotent) {
    auto* after = new CgdButton;
    ASSERT_TRUE(after->Create(&bar, CqvString(), CqvRect(0, 0, 32, 32), 200));
    // Counted before expanding and with the extra button already made, so the later checks can be
    // written as differences from it.
    const std::size_t before = bar.GetChildren()->size();

    // The expand button of the popup expands the group.
    group->NotifyMouseEnter(CqvPoint(28, 28));
    Press(28, 28);
    ASSERT_TRUE(PopupOpen());
    auto* expand = dynamic_cast<CgdButton*>(group->GetPopupToolBar()->FindChild(10));
    ASSERT_NE(expand, nullptr);
    expand->Click();
    EXPECT_FALSE(PopupOpen());
    ASSERT_TRUE(group->IsExpanded());

    // Three commands after the group, a separator before it and one before the next button.
    EXPECT_EQ(bar.GetCommand(kGroupId + 2), 601);
    EXPECT_EQ(bar.GetCommand(kGroupId + 3), 602);
    EXPECT_EQ(bar.GetCommand(kGroupId + 4), 603);
    CgdMCBCollapseButton* collapse = group->GetCollapseButton();
    ASSERT_NE(collapse, nullptr);
    EXPECT_EQ(collapse->GetId(), kGroupId + 5);
    // Filed under the inert command, the collapse button sends nothing to the frame when clicked.
    EXPECT_EQ(bar.GetCommand(kGroupId + 5), CgdToolBarCtrl::kInertCommand);
    EXPECT_NE(dynamic_cast<CgdSeparator*>(bar.FindChild(kGroupId - 1)), nullptr);
    EXPECT_NE(dynamic_cast<CgdSeparator*>(bar.FindChild(kGroupId + 6)), nullptr);
    // Three commands and two separators make five; the collapse button is not among them, yet it
    // is the sixth new child of the bar.
    EXPECT_EQ(group->GetExpandedWidgets().size(), 5u);
    EXPECT_EQ(bar.GetChildren()->size(), before + 6);
    EXPECT_FALSE(group->GetWnd()->IsVisible());
    EXPECT_FALSE(group->IsInLayout());
    EXPECT_EQ(bar.GetLayoutMode(), 1);

    // A second call must not insert the widgets again.
    group->Expand();
    EXPECT_EQ(bar.GetChildren()->size(), before + 6);

    // The collapse button collapses; collapsing again changes nothing.
    collapse->Click();
    EXPECT_FALSE(group->IsExpanded());
    EXPECT_EQ(bar.GetChildren()->size(), before + 1);
    EXPECT_EQ(bar.FindChild(kGroupId + 2), nullptr);
    EXPECT_TRUE(group->GetWnd()->IsVisible());
    EXPECT_FALSE(collapse->GetWnd()->IsVisible());
    group->Collapse();
    EXPECT_EQ(bar.GetChildren()->size(), before + 1);

    // Expanded anew, the collapse button comes back.
    group->Expand();
    EXPECT_EQ(group->GetCollapseButton(), collapse);
    EXPECT_TRUE(collapse->GetWnd()->IsVisible());
    EXPECT_TRUE(collapse->IsInLayout());
    group->Collapse();
    EXPECT_FALSE(collapse->GetWnd()->IsVisible());
    EXPECT_FALSE(collapse->IsInLayout());
}

// Each strip holds three images side by side: 48 x 16 is three of 16 x 16, 96 x 12 three of 32 x
// 12, and 36 x 32 three of 12 x 32.
TEST(MultiChoicePicturesTest, StripsHoldThreeImages) {
    struct Case {
        int id, width, height;
    } cases[] = {{814, 48, 16},   {10044, 48, 16}, {10035, 96, 12},
                 {10045, 96, 12}, {10034, 36, 32}, {10046, 36, 32}};
    for (const Case& c : cases) {
        const CpfResourceBitmap* strip = CpfResourceTable::FindBitmap(c.id);
        ASSERT_NE(strip, nullptr) << c.id;
        EXPECT_EQ(strip->width, c.width) << c.id;
        EXPECT_EQ(strip->height, c.height) << c.id;
    }
}

TEST_F(MultiChoiceButtonTest, GroupThatCannotExpand) {
    // Compared with the expandable group, the popup loses both the expand button and the separator
    // in front of it.
    group->SetExpandable(false);
    group->NotifyMouseEnter(CqvPoint(28, 28));
    Press(28, 28);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupCommands(), (std::vector<int>{601, 602, 603}));
}

TEST_F(MultiChoiceButtonTest, ShownCommandFollowsTheKey) {
    auto* fresh = new CgdMultiChoiceBitmapButton;
    // The four bitmaps differ in their index alone. The second command takes them in reverse
    // order, so a normal index of 1 means key 5 is shown and 4 means key 6.
    const CqvBitmapInfo a(10043, 24, 1), b(10043, 24, 2), c(10043, 24, 3), d(10043, 24, 4);
    fresh->AddCommand(5, 701, a, b, c, d, -1);
    fresh->AddCommand(6, 702, d, c, b, a, -1);
    ASSERT_TRUE(fresh->Create(&bar, CqvString(), CqvRect(0, 0, 32, 32), 300));
    const CqvBitmapInfo* normal = nullptr;
    // An unknown key shows the first command when none was shown.
    fresh->SelectCommand(99);
    EXPECT_EQ(fresh->GetCurrentKey(), 5);
    EXPECT_EQ(bar.GetCommand(300), 701);
    // Null may be passed for the bitmaps that are not wanted.
    fresh->GetBitmaps(&normal, nullptr, nullptr, nullptr);
    EXPECT_EQ(normal->index, 1);
    fresh->SelectCommand(6);
    // Once a command is shown, an unknown key leaves it in place instead of falling back to the
    // first.
    fresh->SelectCommand(99);
    EXPECT_EQ(fresh->GetCurrentKey(), 6);
    fresh->GetBitmaps(&normal, nullptr, nullptr, nullptr);
    EXPECT_EQ(normal->index, 4);

    // The bound data id's answer picks the command; an unserved one nothing.
    RecordingDataPart part;
    part.valueIds = {880};
    // The answer is a key, not a command id: 20 selects command 602.
    part.answers[880] = [](CqvDataControl& request) { request.SetChoice(20); };
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CgdWidgetGroup::SetServer(&server);
    group->BindData(880, -1);
    group->NotifyChange(0xffff, false, false);
    EXPECT_EQ(group->GetCurrentKey(), 20);
    EXPECT_EQ(bar.GetCommand(kGroupId), 602);
    // No part lists 881, so the request stays unanswered and the key remains 20.
    group->BindData(881, -1);
    group->NotifyChange(0xffff, false, false);
    EXPECT_EQ(group->GetCurrentKey(), 20);
    // The server is a local object behind a static pointer, so the pointer is cleared before the
    // object goes.
    CgdWidgetGroup::SetServer(nullptr);
}

TEST_F(MultiChoiceButtonTest, TriangleColours) {
    struct Case {
        const char* what;
        bool enabled;
        bool hot;
        unsigned outline, fill;
    } cases[] = {
        {"enabled", true, false, 0xFFFFFF, 0x000000},
        {"over the triangle", true, true, 0x606060, 0xFF8040},
        {"disabled", false, false, 0xFFFFFF, 0x808080},
    };
    for (const Case& c : cases) {
        group->Enable(c.enabled);
        // Leaving first clears the hover state of the case before, so that each case starts cold.
        group->NotifyMouseLeave();
        if (c.hot)
            group->NotifyMouseEnter(CqvPoint(28, 28));
        group->Redraw();
        const QImage* image = CpfWindowSurface::ImageOf(group->GetWnd());
        ASSERT_NE(image, nullptr);
        // The mask drops alpha, leaving red, green and blue as in the table. Pixel (28, 28) lies
        // within the triangle and (30, 27) on its outline.
        EXPECT_EQ(image->pixel(28, 28) & 0xFFFFFFu, c.fill) << c.what;
        EXPECT_EQ(image->pixel(30, 27) & 0xFFFFFFu, c.outline) << c.what;
    }
    // Hovering off the triangle cools it.
    group->Enable(true);
    group->NotifyMouseEnter(CqvPoint(28, 28));
    EXPECT_TRUE(group->IsArrowHot());
    group->NotifyMouseHover(CqvPoint(5, 5));
    EXPECT_FALSE(group->IsArrowHot());
}
