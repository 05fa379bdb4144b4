/*
 * Sends Windows messages to a test pane and compares the calls that arrive at a recording tool,
 * along with the menus shown, focus changes and timers. Keyboard state, cursor position and time
 * come from test doubles, so a test sets them before it sends a message and moves the clock
 * itself. Names gives the sequence of calls, while ownLog holds full lines with flags, positions,
 * key and wheel steps. Capture, focus and key state are shared by all panes, so tests that change
 * them put them back or check that they are released.
 */
#include "ToolkitTestSupport.h"

#include "platform/win/pfPopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Packs a point as mouse messages carry it in lParam. Button and move messages use client
// coordinates; the wheel and context menu messages use screen coordinates.
LPARAM Pt(std::int32_t x, std::int32_t y) {
    return pfMakePointParam(x, y);
}

struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int consumed; // 1, 0, or -1 when it does not matter
};

// One scripted run: the keys held from the start, the menu id the tool answers with, the messages
// to send, and then the expected tool calls and menus.
struct SequenceCase {
    const char* name;
    std::vector<int> keysDown;
    std::int32_t menu;
    std::vector<Step> steps;
    std::vector<std::string> calls;
    std::vector<int> menusShown;
};

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        pfSetPopupMenuHandler([this](int id, POINT) { menusShown.push_back(id); });
    }
    void TearDown() override { pfSetPopupMenuHandler(nullptr); }

    WindowLayerScope scope;
    std::vector<int> menusShown;
};

TEST_F(DispatchTest, MessageSequences) {
    // A plain right click isn't consumed and ends in a menu query; with Ctrl it becomes a normal
    // press. One press runs at a time, so a second button in between is consumed without a call.
    // System keys reach the tool but stay unconsumed, which leaves them to default handling.
    // WM_CONTEXTMENU carries the screen point 105,105, which is 5,5 in the pane.
    const std::vector<SequenceCase> cases = {
        {"lone right click asks for the menu only",
         {},
         7,
         {{WM_RBUTTONDOWN, MK_RBUTTON, Pt(5, 5), 0}, {WM_RBUTTONUP, 0, Pt(5, 5), 0}},
         {"GetContextMenu"},
         {7}},
        {"right click with Ctrl is a press and a release",
         {VK_CONTROL},
         7,
         {{WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, Pt(5, 5), 1}, {WM_RBUTTONUP, MK_CONTROL, Pt(5, 5), 1}},
         {"PrepareButtonDown", "GetCursor", "OnButtonDown", "OnButtonUp"},
         {}},
        {"menu id -1 shows nothing and is consumed",
         {},
         -1,
         {{WM_RBUTTONDOWN, MK_RBUTTON, Pt(5, 5), 0},
          {WM_RBUTTONUP, 0, Pt(5, 5), 0},
          {WM_CONTEXTMENU, 0, Pt(105, 105), 1}},
         {"GetContextMenu", "GetContextMenu"},
         {}},
        {"middle press during a left press is swallowed",
         {},
         -1,
         {{WM_LBUTTONDOWN, MK_LBUTTON, Pt(2, 2), 1},
          {WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, Pt(2, 2), 1},
          {WM_MBUTTONUP, MK_LBUTTON, Pt(2, 2), 1},
          {WM_LBUTTONUP, 0, Pt(2, 2), 1}},
         {"PrepareButtonDown", "GetCursor", "OnButtonDown", "OnButtonUp"},
         {}},
        {"two moves at one point give one event",
         {},
         -1,
         {{WM_MOUSEMOVE, 0, Pt(10, 10), 1}, {WM_MOUSEMOVE, 0, Pt(10, 10), 1}},
         {"OnMouseMove"},
         {}},
        {"a move with a button held is a drag",
         {},
         -1,
         {{WM_LBUTTONDOWN, MK_LBUTTON, Pt(2, 2), 1},
          {WM_MOUSEMOVE, MK_LBUTTON, Pt(4, 4), 1},
          {WM_LBUTTONUP, 0, Pt(4, 4), 1}},
         {"PrepareButtonDown", "GetCursor", "OnButtonDown", "OnMouseDrag", "GetCursor", "OnButtonUp"},
         {}},
        {"system keys reach the tool unconsumed",
         {},
         -1,
         {{WM_SYSKEYDOWN, VK_F1 + 9, 0, 0},
          {WM_SYSKEYUP, VK_F1 + 9, 0, 0},
          {WM_KEYDOWN, 'A', 0, 1},
          {WM_KEYUP, 'A', 0, 1}},
         {"OnKeyDown", "GetCursor", "OnKeyUp", "GetCursor", "OnKeyDown", "GetCursor", "OnKeyUp", "GetCursor"},
         {}},
        {"repeated keys and characters",
         {},
         -1,
         {{WM_KEYDOWN, 'A', KF_REPEAT_BIT, 1}, {WM_CHAR, 'a', 0, 1}, {WM_CHAR, 'a', KF_REPEAT_BIT, 1}},
         {"OnKeyRepeat", "OnChar", "OnCharRepeat"},
         {}},
        {"deactivation during a press ends it",
         {},
         -1,
         {{WM_LBUTTONDOWN, MK_LBUTTON, Pt(2, 2), 1},
          {WM_ACTIVATEAPP, 0, 0, 0},
          {WM_LBUTTONUP, 0, Pt(2, 2), 1}},
         {"PrepareButtonDown", "GetCursor", "OnButtonDown", "OnAppDeactivate"},
         {}},
        {"a double click clears the press, so its release is silent",
         {},
         -1,
         {{WM_LBUTTONDBLCLK, MK_LBUTTON, Pt(3, 3), 1}, {WM_LBUTTONUP, 0, Pt(3, 3), 1}},
         {"PrepareButtonDown", "GetCursor", "OnDoubleClick"},
         {}},
        {"other timers reach the pane, not the tool",
         {},
         -1,
         {{WM_TIMER, 77, 0, 0}, {WM_IDLEUPDATECMDUI, 0, 0, 0}},
         {},
         {}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int key : c.keysDown)
            CpfInputState::GetInstance().SetKeyDown(key, true);
        // The fixture lives through the whole table, so menus from the previous case must be
        // dropped. Tool and pane are built anew for each case.
        menusShown.clear();
        RecordingTool tool;
        tool.menu = c.menu;
        TestPane pane(&tool, RECT{100, 100, 200, 200});
        for (const Step& step : c.steps) {
            const bool consumed = pane.wnd.SendMessage(step.message, step.wParam, step.lParam);
            if (step.consumed >= 0) {
                EXPECT_EQ(consumed, step.consumed == 1) << "message 0x" << std::hex << step.message;
            }
        }
        EXPECT_EQ(tool.Names(), c.calls);
        EXPECT_EQ(menusShown, c.menusShown);
        // However a sequence ends, by release, double click or deactivation, no capture and no
        // press may be left over.
        EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
        EXPECT_FALSE(pane.IsPressInProgress());
        // Keys held for this case, such as Ctrl, would otherwise alter the next one.
        CpfInputState::GetInstance().Reset();
    }
}

TEST_F(DispatchTest, EventFieldsOfPressDragAndRelease) {
    RecordingTool tool;
    TestPane pane(&tool, RECT{100, 100, 200, 200});
    // Alt comes from the keyboard state, because mouse messages have no flag for it in wParam;
    // Shift arrives there as MK_SHIFT.
    CpfInputState::GetInstance().SetKeyDown(VK_LMENU, true);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 10, 20);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 15, 25);
    pane.Send(WM_LBUTTONUP, MK_SHIFT, 17, 27);
    // Flags are in hex: c1 is 0x80 for Alt, 0x40 for Shift and 0x1 for the left button, and the
    // release drops the last to give c0. The previous point follows each move, while the press
    // point stays at 10,20 until the button is up.
    const std::vector<std::string> expected = {
        "PrepareButtonDown flags=c1 pos=10,20 prev=10,20 press=10,20 key=0 steps=0",
        "GetCursor flags=c1 pos=10,20 prev=10,20 press=10,20 key=0 steps=0",
        "OnButtonDown flags=c1 pos=10,20 prev=10,20 press=10,20 key=0 steps=0",
        "OnMouseDrag flags=c1 pos=15,25 prev=10,20 press=10,20 key=0 steps=0",
        "GetCursor flags=c1 pos=15,25 prev=10,20 press=10,20 key=0 steps=0",
        "OnButtonUp flags=c0 pos=17,27 prev=15,25 press=10,20 key=0 steps=0",
    };
    EXPECT_EQ(tool.ownLog, expected);
    // The key event sits at the last mouse position.
    tool.ownLog.clear();
    pane.Send(WM_KEYDOWN, VK_RETURN);
    ASSERT_FALSE(tool.ownLog.empty());
    // The position 15,25 comes from the last move, not from the release at 17,27. Shift was known
    // just from the mouse messages, so 80 for Alt is all that remains.
    EXPECT_EQ(tool.ownLog[0], "OnKeyDown flags=80 pos=15,25 prev=0,0 press=0,0 key=13 steps=0");
}

TEST_F(DispatchTest, WheelStepsAreTruncatedTowardZero) {
    RecordingTool tool;
    TestPane pane(&tool, RECT{100, 100, 200, 200});
    // One step is 120 units: 60 and -60 both give 0, -240 gives -2 and 360 gives 3. Rounding down
    // would turn -60 into -1. The tool is called even when the step count is 0.
    const struct {
        std::int16_t delta;
        const char* line;
    } cases[] = {
        {60, "OnMouseWheel flags=8 pos=150,160 prev=150,160 press=150,160 key=0 steps=0"},
        {-60, "OnMouseWheel flags=8 pos=150,160 prev=150,160 press=150,160 key=0 steps=0"},
        {-240, "OnMouseWheel flags=8 pos=150,160 prev=150,160 press=150,160 key=0 steps=-2"},
        {360, "OnMouseWheel flags=28 pos=150,160 prev=150,160 press=150,160 key=0 steps=3"},
    };
    for (const auto& c : cases) {
        tool.ownLog.clear();
        // The 360 case also holds Ctrl, which turns flags 8 into 28, that is 0x8 for the wheel
        // plus 0x20.
        const WPARAM keys = c.delta == 360 ? MK_CONTROL : 0;
        // The wheel position is the screen position as delivered.
        EXPECT_TRUE(pane.wnd.SendMessage(WM_MOUSEWHEEL, pfMakeWheelParam(c.delta, keys), Pt(150, 160)));
        ASSERT_EQ(tool.ownLog.size(), 1u);
        EXPECT_EQ(tool.ownLog[0], c.line) << c.delta;
    }
}

TEST_F(DispatchTest, WindowMovedUnderStillCursorGivesNoMove) {
    RecordingTool tool;
    TestPane pane(&tool, RECT{100, 100, 200, 200});
    pane.Send(WM_MOUSEMOVE, 0, 10, 10);
    // The cursor stays at screen point 110,110: client 10,10 before the move of the window and 5,5
    // after it. Moves are compared on the screen, so this message is consumed without a call.
    pane.wnd.MoveWindow(RECT{105, 105, 205, 205});
    EXPECT_TRUE(pane.Send(WM_MOUSEMOVE, 0, 5, 5));
    EXPECT_EQ(tool.Names(), std::vector<std::string>{"OnMouseMove"});
    // Client 6,5 is now screen 111,110, a real move of one pixel.
    pane.Send(WM_MOUSEMOVE, 0, 6, 5);
    EXPECT_EQ(tool.Names().size(), 2u);
}

TEST_F(DispatchTest, AutoRepeatFollowsTheInjectedClock) {
    RecordingTool tool;
    tool.SetAutoRepeat(true);
    tool.detailed = true;
    TestPane pane(&tool, RECT{100, 100, 200, 200});
    // Ticks read the cursor in screen coordinates, so 110,110 matches the press at client 10,10.
    CpfInputState::GetInstance().SetCursorPos(POINT{110, 110});
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    tool.ownLog.clear();

    // Picks the lines that start with OnAutoRepeat, since other calls may land in the same log. It
    // reads the log anew on each call, so the counts below are running totals.
    const auto repeats = [&tool] {
        std::vector<std::string> lines;
        for (const std::string& line : tool.ownLog)
            if (line.rfind("OnAutoRepeat", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    // The defaults are a delay of 200 and a period of 50. The first tick falls at 250, so nothing
    // may show at 240.
    scope.Run(240);
    EXPECT_TRUE(repeats().empty()) << "nothing before delay + period";
    scope.Run(10);
    ASSERT_EQ(repeats().size(), 1u);
    EXPECT_EQ(repeats()[0], "OnAutoRepeat flags=0 pos=10,10 prev=10,10 press=10,10 key=0 steps=0");

    // Each tick is at the cursor of that moment.
    CpfInputState::GetInstance().SetCursorPos(POINT{130, 120});
    // Screen 130,120 is client 30,20. The tick moves to that point but keeps 10,10 as its previous
    // and press points.
    scope.Run(50);
    ASSERT_EQ(repeats().size(), 2u);
    EXPECT_EQ(repeats()[1], "OnAutoRepeat flags=0 pos=30,20 prev=10,10 press=10,10 key=0 steps=0");
    // Two more periods of 50 bring the total from 2 to 4.
    scope.Run(100);
    EXPECT_EQ(repeats().size(), 4u);

    pane.Send(WM_LBUTTONUP, 0, 30, 20);
    // The release must stop the timer; otherwise the 500 that follow would add ten more ticks.
    EXPECT_FALSE(CpfTimers::GetInstance().HasTimer(&pane.wnd, CtkDispatchMessage::kRepeatPeriodTimer));
    scope.Run(500);
    EXPECT_EQ(repeats().size(), 4u);
    EXPECT_TRUE(pane.paneTimers.empty()) << "auto-repeat timers never reach the pane";
}

TEST_F(DispatchTest, RepeatDelayComesFromTheTool) {
    RecordingTool tool;
    tool.SetAutoRepeat(true);
    tool.SetRepeatDelay(400);
    tool.SetRepeatPeriod(80);
    TestPane pane(&tool, RECT{0, 0, 100, 100});
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 1, 1);
    // The first tick is due at 400 + 80 = 480, so 470 shows none and the next 10 bring it.
    scope.Run(470);
    int ticks = 0;
    for (const std::string& name : tool.Names())
        ticks += name == "OnAutoRepeat";
    EXPECT_EQ(ticks, 0);
    scope.Run(10);
    // The names cover the log from its start, so the count begins again at zero.
    ticks = 0;
    for (const std::string& name : tool.Names())
        ticks += name == "OnAutoRepeat";
    EXPECT_EQ(ticks, 1);
    pane.Send(WM_LBUTTONUP, 0, 1, 1);
}

TEST_F(DispatchTest, SetCursorByHitTestCode) {
    RecordingTool tool;
    tool.cursor = 10018;
    TestPane pane(&tool, RECT{100, 100, 200, 200});
    CpfInputState::GetInstance().SetCursorPos(POINT{120, 130});
    for (int hit = 0; hit <= 22; ++hit) {
        pane.cursors.clear();
        // Codes 10 to 17 are the sizing edges and corners. They stay unhandled, so default
        // processing can show its own cursors there; HTBORDER and HTCLOSE are handled although
        // they lie above 9.
        const bool handled = (hit <= 9) || hit == HTBORDER || hit == HTCLOSE;
        EXPECT_EQ(pane.wnd.SendMessage(WM_SETCURSOR, pfWndParam(&pane.wnd), hit), handled) << hit;
        EXPECT_EQ(pane.cursors.size(), handled ? 1u : 0u) << hit;
    }
    // WM_SETCURSOR carries no position, so the event takes the cursor's: screen 120,130 less the
    // pane's corner at 100,100 gives 20,30.
    EXPECT_EQ(tool.ownLog.back(), "GetCursor flags=0 pos=20,30 prev=20,30 press=20,30 key=0 steps=0");
}

TEST_F(DispatchTest, FocusTimerAndIdleMessagesWithoutTool) {
    TestPane first(nullptr, RECT{0, 0, 50, 50});
    TestPane second(nullptr, RECT{60, 0, 110, 50});
    first.wnd.SetFocus();
    // Moving the focus informs both sides: the first pane hears where it goes, the second where it
    // came from.
    second.wnd.SetFocus();
    EXPECT_EQ(first.focusLog, (std::vector<std::string>{"in:none", "out:pane"}));
    EXPECT_EQ(second.focusLog, (std::vector<std::string>{"in:pane"}));
    // The pane sees the timer and the idle message, yet both return false and so remain open to
    // other handling.
    EXPECT_FALSE(first.Send(WM_TIMER, 5));
    EXPECT_EQ(first.paneTimers, std::vector<std::uint32_t>{5});
    EXPECT_FALSE(first.Send(WM_IDLEUPDATECMDUI, 0));
    EXPECT_EQ(first.idleUpdates, 1);
    // Without a tool there is nobody to take the press, so it isn't consumed.
    EXPECT_FALSE(first.Send(WM_LBUTTONDOWN, MK_LBUTTON, 1, 1));
    // The focus is shared state and would otherwise still refer to a pane that is about to be
    // destroyed.
    CpfWnd::ClearFocus();
}

TEST_F(DispatchTest, ButtonsAlwaysReportTheirRelease) {
    RecordingTool tool;
    TestPane pane(&tool, RECT{0, 0, 50, 50});
    // A double click clears the press, so normally its release is silent; with this switch the
    // release reaches the tool all the same.
    pane.everyButtonUp = true;
    pane.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 3, 3);
    pane.Send(WM_LBUTTONUP, 0, 3, 3);
    EXPECT_EQ(tool.Names().back(), "OnButtonUp");
}

TEST_F(DispatchTest, PressTakesTheFocusOnlyWhenFocusable) {
    RecordingTool tool;
    TestPane pane(&tool, RECT{0, 0, 50, 50});
    pane.SetTakesFocusOnClick(false);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 3, 3);
    pane.Send(WM_LBUTTONUP, 0, 3, 3);
    // The press and release ran through as usual, but the focus was left where it was, here
    // nowhere.
    EXPECT_EQ(CpfWnd::GetFocus(), nullptr);
    pane.SetTakesFocusOnClick(true);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 3, 3);
    pane.Send(WM_LBUTTONUP, 0, 3, 3);
    EXPECT_EQ(CpfWnd::GetFocus(), &pane.wnd);
    CpfWnd::ClearFocus();
}

} // namespace
