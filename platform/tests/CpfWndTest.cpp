#include "platform/win/CpfWnd.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfCmdTarget.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfManualClock.h"
#include "platform/win/CpfTimers.h"
#include "platform/win/CpfWndTarget.h"
#include "platform/win/pfCommandRouting.h"
#include "platform/win/pfKeyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the messages of a window; consumes what it is told to.
class Recorder : public CpfWndTarget {
public:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) override {
        messages.push_back({message, wParam, lParam});
        if (onMessage)
            onMessage(message, wParam);
        return consume;
    }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;
    bool consume = true;
    std::function<void(UINT, WPARAM)> onMessage;
};

TEST(Wnd, ScreenConversionAndWindowFromPoint) {
    CpfWnd top(nullptr, 0, 0, RECT{100, 50, 300, 250});
    CpfWnd child(&top, 7, 0, RECT{10, 20, 60, 70});
    CpfWnd grandChild(&child, 8, 0, RECT{5, 5, 15, 15});
    POINT p{1, 2};
    grandChild.ClientToScreen(p);
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 77);
    grandChild.ScreenToClient(p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(top.GetChild(7), &child);

    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{116, 77}), &grandChild);
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{111, 71}), &child);
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{299, 249}), &top);
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{300, 250}), nullptr);
    grandChild.Show(false);
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{116, 77}), &child);
    child.Enable(false);
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{116, 77}), &top);
    // A later top-level window lies in front.
    CpfWnd front(nullptr, 0, 0, RECT{0, 0, 500, 500});
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{116, 77}), &front);
}

TEST(Wnd, CaptureAndFocus) {
    Recorder ra, rb;
    CpfWnd a(nullptr, 1, 0, RECT{0, 0, 10, 10}, &ra);
    {
        CpfWnd b(nullptr, 2, 0, RECT{20, 0, 30, 10}, &rb);
        a.SetCapture();
        b.ReleaseCapture();
        EXPECT_EQ(CpfWnd::GetCapture(), &a);
        a.SetFocus();
        b.SetFocus();
        ASSERT_EQ(ra.messages.size(), 2u);
        EXPECT_EQ(ra.messages[0].message, WM_SETFOCUS);
        EXPECT_EQ(ra.messages[0].wParam, 0u);
        EXPECT_EQ(ra.messages[1].message, WM_KILLFOCUS);
        EXPECT_EQ(pfWndFromParam(ra.messages[1].wParam), &b);
        EXPECT_EQ(pfWndFromParam(rb.messages.back().wParam), &a);
        b.SetCapture();
    }
    // A destroyed window holds neither capture nor focus.
    EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
    EXPECT_EQ(CpfWnd::GetFocus(), nullptr);
    a.ReleaseCapture();
}

TEST(Wnd, UnconsumedRightReleaseBecomesContextMenu) {
    Recorder r;
    r.consume = false;
    CpfWnd wnd(nullptr, 1, 0, RECT{100, 200, 300, 400}, &r);
    EXPECT_FALSE(wnd.SendMessage(WM_RBUTTONUP, 0, pfMakePointParam(5, 6)));
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[1].message, WM_CONTEXTMENU);
    const POINT screen = pfPointFromParam(r.messages[1].lParam);
    EXPECT_EQ(screen.x, 105);
    EXPECT_EQ(screen.y, 206);
    // Negative coordinates survive the packing.
    const POINT negative = pfPointFromParam(pfMakePointParam(-3, -32768));
    EXPECT_EQ(negative.x, -3);
    EXPECT_EQ(negative.y, -32768);
    EXPECT_EQ(pfWheelDelta(pfMakeWheelParam(-240, MK_CONTROL)), -240);
}

TEST(Timers, FireOnTheInjectedClock) {
    CpfManualClock clock;
    CpfTimers& timers = CpfTimers::GetInstance();
    timers.SetClock(&clock);
    Recorder r;
    CpfWnd wnd(nullptr, 1, 0, RECT{0, 0, 10, 10}, &r);
    timers.SetTimer(&wnd, 5, 100);
    timers.SetTimer(&wnd, 6, 30);
    clock.Advance(29);
    EXPECT_EQ(timers.ProcessDue(), 0);
    clock.Advance(1);
    EXPECT_EQ(timers.ProcessDue(), 1);
    EXPECT_EQ(r.messages.back().wParam, 6u);
    // Several periods late: one message, and the next period counts from now.
    clock.Advance(100);
    EXPECT_EQ(timers.ProcessDue(), 2);
    EXPECT_EQ(*timers.NextDue(), 160);
    // A timer killed by an earlier message of the same pass stays silent.
    r.onMessage = [&](UINT, WPARAM id) {
        if (id == 6)
            timers.KillTimer(&wnd, 5);
    };
    clock.Advance(200);
    EXPECT_EQ(timers.ProcessDue(), 1);
    EXPECT_FALSE(timers.HasTimer(&wnd, 5));
    EXPECT_TRUE(timers.HasTimer(&wnd, 6));
    timers.SetClock(nullptr);
}

TEST(Timers, DieWithTheirWindow) {
    CpfTimers& timers = CpfTimers::GetInstance();
    CpfWnd* wnd = new CpfWnd(nullptr, 1, 0, RECT{0, 0, 10, 10});
    timers.SetTimer(wnd, 1, 10);
    delete wnd;
    EXPECT_FALSE(timers.HasTimer(wnd, 1));
}

class Handler : public CpfCmdTarget {
public:
    explicit Handler(UINT id) : m_id(id) {}
    bool OnCommand(UINT id) override { return id == m_id && ++runs; }
    bool OnUpdateCmdUI(CpfCmdUI& ui) override {
        if (ui.GetId() != m_id)
            return false;
        ui.SetCheck(1);
        ui.SetText("Checked");
        return true;
    }
    int runs = 0;

private:
    UINT m_id;
};

TEST(CommandRouting, UpdateAndCommand) {
    Handler view(10), frame(20);
    const std::vector<CpfCmdTarget*> route = {&view, nullptr, &frame};
    CpfCmdUI answered(20);
    EXPECT_TRUE(answered.DoUpdate(route, true));
    EXPECT_TRUE(answered.IsEnabled());
    EXPECT_EQ(answered.GetCheck(), 1);
    EXPECT_EQ(answered.GetText(), "Checked");
    CpfCmdUI orphan(30), kept(30);
    EXPECT_FALSE(orphan.DoUpdate(route, true));
    EXPECT_FALSE(orphan.IsEnabled());
    EXPECT_FALSE(kept.DoUpdate(route, false));
    EXPECT_TRUE(kept.IsEnabled());
    EXPECT_TRUE(pfRouteCommand(route, 20));
    EXPECT_FALSE(pfRouteCommand(route, 30));
    EXPECT_EQ(frame.runs, 1);
}

TEST(CommandRouting, IdlePassReachesVisibleWindows) {
    Recorder r;
    CpfWnd top(nullptr, 0, 0, RECT{0, 0, 100, 100}, &r);
    CpfWnd shown(&top, 1, 0, RECT{0, 0, 10, 10}, &r);
    CpfWnd hidden(&top, 2, 0, RECT{0, 0, 10, 10}, &r);
    CpfWnd underHidden(&hidden, 3, 0, RECT{0, 0, 5, 5}, &r);
    hidden.Show(false);
    EXPECT_EQ(pfIdleUpdate(&top), 2);
    EXPECT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].message, WM_IDLEUPDATECMDUI);
}

struct Shape {
    virtual ~Shape() = default;
    virtual std::string Name() const = 0;
};
struct Square : Shape {
    std::string Name() const override { return "Square"; }
};

TEST(ClassRegistry, NamesAreExplicit) {
    auto& registry = CpfClassRegistry<Shape>::GetInstance();
    EXPECT_TRUE(registry.Register<Square>("Square"));
    EXPECT_FALSE(registry.Register<Square>("Square"));
    EXPECT_FALSE(registry.Register("", [] { return static_cast<Shape*>(new Square); }));
    std::unique_ptr<Shape> made(registry.Create("Square"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Square");
    EXPECT_EQ(registry.Create("Circle"), nullptr);
}

TEST(Keyboard, UsLayoutScanValues) {
    const struct {
        char ch;
        std::int16_t scan;
    } cases[] = {{'a', 0x41}, {'A', 0x141}, {'7', 0x37}, {'*', 0x138}, {'+', 0x1BB}, {'=', 0xBB},
                 {'-', 0xBD}, {'.', 0xBE},  {'/', 0xBF}, {'?', 0x1BF}, {'\t', 0x09}, {'\x01', -1}};
    for (const auto& c : cases)
        EXPECT_EQ(pfVkKeyScan(c.ch), c.scan) << int(c.ch);
}

TEST(InputState, SidedModifiersCount) {
    CpfInputState& input = CpfInputState::GetInstance();
    input.Reset();
    input.SetKeyDown(VK_RMENU, true);
    input.SetKeyDown(VK_LCONTROL, true);
    EXPECT_TRUE(input.IsKeyDown(VK_MENU));
    EXPECT_TRUE(input.IsKeyDown(VK_CONTROL));
    EXPECT_FALSE(input.IsKeyDown(VK_SHIFT));
    EXPECT_FALSE(input.IsKeyDown(300));
    input.Reset();
    EXPECT_FALSE(input.IsKeyDown(VK_MENU));
}

} // namespace
