// A pane on a window record of the neutral window layer, dispatching its
// messages to a tool, and a tool that records what reaches it. Both serve the
// dispatcher, controller and drag tests; nothing here needs a display.
#pragma once

#include "toolkit/core/CqvTool.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/core/CtkDispatchMessage.h"

#include "platform/win/CpfInputState.h"
#include "platform/win/CpfManualClock.h"
#include "platform/win/CpfTimers.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"

#include <sstream>
#include <string>
#include <vector>

// One line per call: "<operation> flags=<hex> pos=x,y prev=x,y press=x,y key=k steps=s".
class RecordingTool : public CqvTool {
public:
    explicit RecordingTool(std::string name = "RecordingTool", std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log ? log : &ownLog) {}
    const char* GetClassName() const override { return m_name.c_str(); }

    std::int32_t GetCursor(const CqvToolEvent& e) override {
        Log("GetCursor", e);
        return cursor;
    }
    std::int32_t GetContextMenu(const CqvToolEvent& e) override {
        Log("GetContextMenu", e);
        return menu;
    }
    void PrepareButtonDown(const CqvToolEvent& e) override { Log("PrepareButtonDown", e); }
    void OnButtonDown(const CqvToolEvent& e) override { Log("OnButtonDown", e); }
    void OnAutoRepeat(const CqvToolEvent& e) override { Log("OnAutoRepeat", e); }
    void OnButtonUp(const CqvToolEvent& e) override { Log("OnButtonUp", e); }
    void OnDoubleClick(const CqvToolEvent& e) override { Log("OnDoubleClick", e); }
    void OnMouseMove(const CqvToolEvent& e) override { Log("OnMouseMove", e); }
    void OnMouseDrag(const CqvToolEvent& e) override { Log("OnMouseDrag", e); }
    void OnMouseWheel(const CqvToolEvent& e) override { Log("OnMouseWheel", e); }
    void OnKeyDown(const CqvToolEvent& e) override { Log("OnKeyDown", e); }
    void OnKeyRepeat(const CqvToolEvent& e) override { Log("OnKeyRepeat", e); }
    void OnKeyUp(const CqvToolEvent& e) override { Log("OnKeyUp", e); }
    void OnChar(const CqvToolEvent& e) override { Log("OnChar", e); }
    void OnCharRepeat(const CqvToolEvent& e) override { Log("OnCharRepeat", e); }
    bool OnAppActivate(CqvPane*) override {
        Plain("OnAppActivate");
        return true;
    }
    void OnAppDeactivate(CqvPane*) override { Plain("OnAppDeactivate"); }
    void Activate() override { Plain("Activate"); }
    void Deactivate() override { Plain("Deactivate"); }
    bool CanDeactivate() override { return canDeactivate; }
    bool AcceptsEvent(const CqvToolEvent& e) override {
        return acceptAll ? true : (acceptNone ? false : CqvTool::AcceptsEvent(e));
    }

    // Only the operation names, for short comparisons.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::string& line : *m_log)
            names.push_back(line.substr(0, line.find(' ')));
        return names;
    }

    std::vector<std::string> ownLog;
    std::int32_t cursor = -1;
    std::int32_t menu = -1;
    bool canDeactivate = true;
    bool acceptAll = false;
    bool acceptNone = false;
    bool detailed = true;

private:
    void Plain(const char* what) {
        m_log->push_back(m_log == &ownLog ? std::string(what) : m_name + " " + what);
    }
    void Log(const char* what, const CqvToolEvent& e) {
        std::ostringstream line;
        line << what;
        if (detailed)
            line << " flags=" << std::hex << e.GetFlags() << std::dec << " pos=" << e.GetPosition().x << ","
                 << e.GetPosition().y << " prev=" << e.GetPreviousPosition().x << ","
                 << e.GetPreviousPosition().y << " press=" << e.GetPressPosition().x << ","
                 << e.GetPressPosition().y << " key=" << e.GetKeyCode() << " steps=" << e.GetWheelSteps();
        m_log->push_back(m_log == &ownLog ? line.str() : m_name + " " + line.str());
    }

    std::string m_name;
    std::vector<std::string>* m_log;
};

// A pane backed by a window record; its messages go through its dispatcher to its tool.
class TestPane : public CqvView, public CpfWndTarget, public CtkDispatchMessage {
public:
    TestPane(CqvTool* tool, RECT rect, CpfWnd* parent = nullptr) : tool(tool), wnd(parent, 1, 0, rect, this) {
        wnd.SetPane(this);
    }
    ~TestPane() override { wnd.SetTarget(nullptr); }

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        return Dispatch(this, tool, message, wParam, lParam, result);
    }
    void CaptureMouse() override { wnd.SetCapture(); }
    void ReleaseMouse() override { wnd.ReleaseCapture(); }
    bool WantsEveryButtonUp() const override { return everyButtonUp; }

    void GetClientRect(CqvRect& rect) const override {
        const RECT r = wnd.GetClientRect();
        rect.Set(r.left, r.top, r.right, r.bottom);
    }
    void GetClientArea(CqvRect& rect) const override { GetClientRect(rect); }
    void Invalidate() override {}
    void InvalidateRect(const CqvRect&) override {}
    void ValidateRect(const CqvRect&) override {}
    void RedrawNow(const CqvRect*) override {}
    void GetCursorPos(CqvPoint& point) const override {
        const POINT p = CpfInputState::GetInstance().GetCursorPos();
        point = CqvPoint(p.x, p.y);
    }
    CqvPane* PaneFromScreenPoint(CqvPoint point) override {
        CpfWnd* under = CpfWnd::WindowFromPoint(POINT{point.x, point.y});
        return under ? under->GetPane() : nullptr;
    }
    void ClientToScreen(CqvPoint& point) const override {
        POINT p{point.x, point.y};
        wnd.ClientToScreen(p);
        point = CqvPoint(p.x, p.y);
    }
    void ScreenToClient(CqvPoint& point) const override {
        POINT p{point.x, point.y};
        wnd.ScreenToClient(p);
        point = CqvPoint(p.x, p.y);
    }
    void ScrollBy(CqvPoint offset) override { scroll = scroll + offset; }
    void SetScrollArea(const CqvRect&, std::int32_t) override {}
    void GetScrollOrigin(CqvPoint& point) const override { point = scroll; }
    void ScrollTo(CqvPoint point) override { scroll = point; }
    void SetScrollPositions(CqvPoint point) override { scroll = point; }
    void SetFocus() override {
        if (IsFocusable())
            wnd.SetFocus();
    }
    void SetRect(const CqvRect& rect, bool) override {
        wnd.MoveWindow(RECT{rect.left, rect.top, rect.right, rect.bottom});
    }
    void MoveTo(std::int32_t x, std::int32_t y, bool) override {
        const RECT r = wnd.GetRect();
        wnd.MoveWindow(RECT{x, y, x + r.right - r.left, y + r.bottom - r.top});
    }
    void GetPositionInParent(CqvPoint& point) const override {
        point = CqvPoint(wnd.GetRect().left, wnd.GetRect().top);
    }
    void SetCursor(std::int32_t id) override { cursors.push_back(id); }
    CqvPane* GetParentPane() const override { return wnd.GetParent() ? wnd.GetParent()->GetPane() : nullptr; }
    void SetTimer(std::uint32_t id, std::uint32_t ms) override {
        CpfTimers::GetInstance().SetTimer(&wnd, id, ms);
    }
    void KillTimer(std::uint32_t id) override { CpfTimers::GetInstance().KillTimer(&wnd, id); }
    void OnTimer(std::uint32_t id) override { paneTimers.push_back(id); }
    void OnIdleUpdate() override { ++idleUpdates; }
    void OnGotFocus(CqvPane* other) override { focusLog.push_back(other == nullptr ? "in:none" : "in:pane"); }
    void OnLostFocus(CqvPane* other) override {
        focusLog.push_back(other == nullptr ? "out:none" : "out:pane");
    }

    // Sends a message with a client point packed in the second parameter.
    bool Send(UINT message, WPARAM wParam, std::int32_t x = 0, std::int32_t y = 0) {
        return wnd.SendMessage(message, wParam, pfMakePointParam(x, y));
    }

    CqvTool* tool;
    CpfWnd wnd;
    CqvPoint scroll;
    bool everyButtonUp = false;
    std::vector<std::int32_t> cursors;
    std::vector<std::uint32_t> paneTimers;
    std::vector<std::string> focusLog;
    int idleUpdates = 0;
};

// Puts a hand-driven clock and a clean input state in place for one test.
class WindowLayerScope {
public:
    WindowLayerScope() {
        CpfTimers::GetInstance().SetClock(&clock);
        CpfInputState::GetInstance().Reset();
    }
    ~WindowLayerScope() {
        CpfTimers::GetInstance().SetClock(nullptr);
        CpfInputState::GetInstance().Reset();
        CqvPane::SetMousePane(nullptr);
    }
    // Moves the clock in steps of 10 ms, firing due timers at each step.
    void Run(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 10) {
            clock.Advance(10);
            CpfTimers::GetInstance().ProcessDue();
        }
    }

    CpfManualClock clock;
};
