#include "ToolkitTestSupport.h"

#include "toolkit/views/CbnView.h"
#include "toolkit/core/CbnWnd.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A window with a frame of its own size and a placement offset.
class FramedWnd : public CbnWnd {
public:
    int placementOffset = 0;
    int GetPlacementOffset() const override { return placementOffset; }
};

constexpr std::int32_t kCommand = 32770;
constexpr std::int32_t kData = 500;
constexpr std::int32_t kUnservedData = 501;

// Serves kData with the answers a case asks for and logs the values it is sent.
class CommandPart : public CqvDataServerPart {
public:
    void RegisterIds() override { RegisterValueId(kData); }
    void GetValue(CqvDataControl& r) override {
        if (answerEnabled)
            r.SetEnabled(enabled);
        if (answerBool)
            r.SetBool(true);
        if (answerCheck)
            r.SetCheckState(2);
        if (answerChoice)
            r.SetChoice(choice);
        if (answerText)
            r.SetString(CqvString("Undo Move"));
        if (!answerEnabled && !answerBool && !answerCheck && !answerChoice && !answerText)
            r.SetInt(0); // served, with nothing a command shows
    }
    void SetValue(CqvDataControl& r) override { sent.push_back(r.GetIndex()); }
    bool answerEnabled = false, enabled = true, answerBool = false, answerCheck = false, answerChoice = false,
         answerText = false;
    std::int32_t choice = 0;
    std::vector<std::int32_t> sent;
};

std::string Show(const CpfCmdUI& ui) {
    return std::string(ui.IsEnabled() ? "enabled" : "disabled") + " check " + std::to_string(ui.GetCheck()) +
           (ui.IsRadio() ? " radio" : "") + (ui.HasText() ? " text " + ui.GetText() : "");
}

} // namespace

TEST(CbnWndTest, ScrollRangesClampAndFollowTheSize) {
    CbnWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, 1, 0, CqvRect(0, 0, 100, 80)));
    EXPECT_TRUE(wnd.IsCreated());
    wnd.SetExtent(300, 50);
    EXPECT_EQ(wnd.GetScrollRange(CbnWnd::kHorizontal), 200);
    EXPECT_EQ(wnd.GetScrollRange(CbnWnd::kVertical), 0); // content smaller than the window
    EXPECT_EQ(wnd.GetScrollRange(7), 0);
    EXPECT_EQ(wnd.GetExtent(CbnWnd::kHorizontal), 300);
    EXPECT_EQ(wnd.GetExtent(CbnWnd::kVertical), 50);
    EXPECT_EQ(wnd.SetScrollPos(CbnWnd::kVertical, -5, false), 0);
    EXPECT_EQ(wnd.GetScrollPosition().y, 0);
    EXPECT_EQ(wnd.SetScrollPos(CbnWnd::kHorizontal, 500, false), -200);
    EXPECT_EQ(wnd.GetScrollPosition().x, 200);
    // A wider window has less to scroll: the position follows on the size message.
    wnd.SetWindowRect(CqvRect(0, 0, 250, 80), false);
    EXPECT_EQ(wnd.GetScrollPosition().x, 50);
    // A smaller extent clamps at once.
    wnd.SetExtent(260, 50);
    EXPECT_EQ(wnd.GetScrollPosition().x, 10);
    // ScrollTo answers old minus new, per axis, and ScrollBy goes the other way.
    wnd.SetExtent(400, 300);
    EXPECT_EQ(wnd.ScrollToPoint(CqvPoint(30, 500)).x, -20);
    EXPECT_EQ(wnd.GetScrollPosition().y, 220);
    wnd.ScrollBy(CqvPoint(5, 20));
    EXPECT_EQ(wnd.GetScrollPosition().x, 25);
    EXPECT_EQ(wnd.GetScrollPosition().y, 200);
    EXPECT_EQ(wnd.GetLastScrollChange().x, 5);
    EXPECT_EQ(wnd.GetLastScrollChange().y, 20);
}

TEST(CbnWndTest, CursorIds) {
    CpfInputState::GetInstance().Reset();
    CbnWnd wnd;
    struct Case {
        std::int32_t id;
        int shape;
    } cases[] = {
        {-1, 10005},
        {1000001, 10005},
        {5, 5},
        {70000, 70000 & 0xFFFF},
        {1000002, CpfInputState::kTextCursor},
        {1000004, CpfInputState::kTextCursor}, // changes nothing
        {1000003, CpfInputState::kWaitCursor},
        {0, 0},
    };
    for (const Case& c : cases) {
        wnd.SetCursor(c.id);
        EXPECT_EQ(CpfInputState::GetInstance().GetCursorShape(), c.shape) << c.id;
    }
    CpfInputState::GetInstance().Reset();
}

TEST(CbnWndTest, CommandUpdatesFromTheServer) {
    struct Case {
        const char* name;
        std::int32_t dataId;
        std::function<void(CommandPart&)> answers;
        std::string state;
    } cases[] = {
        // Enabled before the server is asked: no enabled answer leaves it enabled.
        {"nothing answered", kData, [](CommandPart&) {}, "enabled check 0"},
        {"disabled", kData, [](CommandPart& p) { p.answerEnabled = true, p.enabled = false; },
         "disabled check 0"},
        {"unserved", kUnservedData, [](CommandPart&) {}, "disabled check 0"},
        {"bool", kData, [](CommandPart& p) { p.answerBool = true; }, "enabled check 1"},
        {"check state", kData, [](CommandPart& p) { p.answerCheck = true; }, "enabled check 2"},
        {"radio on the command's value", kData, [](CommandPart& p) { p.answerChoice = true, p.choice = 3; },
         "enabled check 0 radio"},
        {"radio on another value", kData, [](CommandPart& p) { p.answerChoice = true, p.choice = 4; },
         "enabled check 0"},
        {"text", kData, [](CommandPart& p) { p.answerText = true; }, "enabled check 0 text Undo Move"},
        // Bool, then check state: they run in order, the later one wins.
        {"bool and check", kData, [](CommandPart& p) { p.answerBool = true, p.answerCheck = true; },
         "enabled check 2"},
    };
    for (const Case& c : cases) {
        CommandPart answers;
        c.answers(answers);
        CqvDataServer dataServer;
        dataServer.AddPart(&answers);
        CqvWidgetServer server;
        server.SetDataServer(&dataServer);
        CbnWnd wnd;
        server.RegisterWidgetUnbound(&wnd);
        wnd.RegisterCommand(kCommand, c.dataId, 3);
        CpfCmdUI ui(kCommand);
        EXPECT_TRUE(wnd.OnCmdMsg(kCommand, CbnCommandWidget::kUpdateCmdUI, &ui, nullptr)) << c.name;
        EXPECT_EQ(Show(ui), c.state) << c.name;
        EXPECT_EQ(wnd.GetCurrentCmdUI(), nullptr);
        server.UnregisterWidget(&wnd);
    }
}

TEST(CbnWndTest, CommandsRunOnlyWithoutAnExtraArgument) {
    CommandPart answers;
    CqvDataServer dataServer;
    dataServer.AddPart(&answers);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CbnWnd wnd;
    server.RegisterWidgetUnbound(&wnd);
    wnd.RegisterCommand(kCommand, kData, 3);
    // An id nobody registered is left to the window layer.
    CpfCmdUI other(kCommand + 1);
    EXPECT_FALSE(wnd.OnCmdMsg(kCommand + 1, CbnCommandWidget::kUpdateCmdUI, &other, nullptr));
    EXPECT_FALSE(other.WasEnableChanged());
    EXPECT_FALSE(wnd.OnCmdMsg(kCommand + 1, CbnCommandWidget::kCommand, nullptr, nullptr));

    EXPECT_TRUE(wnd.OnCmdMsg(kCommand, CbnCommandWidget::kCommand, nullptr, nullptr));
    EXPECT_EQ(answers.sent, (std::vector<std::int32_t>{3}));
    int extra = 0;
    EXPECT_TRUE(wnd.OnCmdMsg(kCommand, CbnCommandWidget::kCommand, &extra, nullptr));
    EXPECT_TRUE(wnd.OnCmdMsg(kCommand, 7, nullptr, nullptr));
    EXPECT_EQ(answers.sent.size(), 1u);
    // Outside an update the state calls reach nothing.
    wnd.Enable(false);
    wnd.SetText(CqvString("x"));
    server.UnregisterWidget(&wnd);
}

TEST(CbnWndTest, ViewScrollsOnlyAlongItsBars) {
    CbnView view;
    ASSERT_TRUE(view.Create(nullptr, 1, 0, CqvRect(0, 0, 100, 80)));
    EXPECT_EQ(view.GetMapMode(), CbnView::kTextMode);
    EXPECT_FALSE(view.HasScrollBar(CbnWnd::kHorizontal));
    view.ScrollBy(CqvPoint(-10, -10));
    EXPECT_EQ(view.GetScrollPosition().x, 0);
    EXPECT_EQ(view.GetScrollPosition().y, 0);

    // Content wider than the window: a horizontal bar only.
    view.SetExtent(300, 60);
    EXPECT_TRUE(view.HasScrollBar(CbnWnd::kHorizontal));
    EXPECT_FALSE(view.HasScrollBar(CbnWnd::kVertical));
    EXPECT_EQ(view.GetPageSize().width, 30);
    view.ScrollBy(CqvPoint(-10, -10));
    EXPECT_EQ(view.GetScrollPosition().x, 10);
    EXPECT_EQ(view.GetScrollPosition().y, 0);
    view.SetScrollPosition(CqvPoint(1000, 1000));
    EXPECT_EQ(view.GetScrollPosition().x, 200);
    EXPECT_EQ(view.GetScrollPosition().y, 0);
    EXPECT_EQ(view.ScrollToPoint(CqvPoint(50, 0)).x, 0);
    EXPECT_EQ(view.GetScrollPosition().x, 50);
    // Shrinking the content hides the bar and brings the position back.
    view.SetExtent(80, 60);
    EXPECT_FALSE(view.HasScrollBar(CbnWnd::kHorizontal));
    EXPECT_EQ(view.GetScrollPosition().x, 0);
}

TEST(CbnWndTest, PlacementAndSelfMovingDrags) {
    FramedWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, 1, 0, CqvRect(100, 100, 400, 300)));
    FramedWnd child;
    ASSERT_TRUE(child.Create(parent.GetWnd(), 2, 0, CqvRect(10, 10, 60, 40)));
    EXPECT_EQ(child.GetWindowPosition().x, 10);
    EXPECT_EQ(child.GetParentPane(), static_cast<CqvPane*>(&parent));

    // A press, then the window moves itself by (15, -4): the recorded positions follow.
    WindowLayerScope scope;
    RecordingTool tool;
    tool.acceptAll = true;
    child.SetTool(&tool);
    child.GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(5, 6));
    child.MoveWindow(25, 6, false);
    EXPECT_EQ(child.GetWnd()->GetRect().left, 25);
    EXPECT_EQ(child.GetWnd()->GetRect().right, 75); // the size is kept
    EXPECT_EQ(child.GetPressPosition().x, 5 - 15);
    EXPECT_EQ(child.GetPressPosition().y, 6 + 4);
    child.GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(5, 6));

    // With a placement offset the window lands beside the given point and reports it back.
    child.placementOffset = 2;
    child.SetWindowRect(CqvRect(30, 30, 50, 50), false);
    EXPECT_EQ(child.GetWnd()->GetRect().left, 32);
    EXPECT_EQ(child.GetWindowPosition().x, 30);
    EXPECT_EQ(child.GetWindowPosition().y, 30);

    CbnWnd none;
    EXPECT_EQ(none.GetWindowPosition().x, 0);
    EXPECT_EQ(none.GetParentPane(), nullptr);
}

TEST(CbnWndTest, CreationThatFailsLeavesNoWindow) {
    class Refusing : public CbnWnd {
    protected:
        LRESULT OnCreate() override { return -1; }
    } wnd;
    EXPECT_FALSE(wnd.Create(nullptr, 1, 0, CqvRect(0, 0, 10, 10)));
    EXPECT_EQ(wnd.GetWnd(), nullptr);
    EXPECT_FALSE(wnd.IsCreated());
}
