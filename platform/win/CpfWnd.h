// A window record of the toolkit-neutral window layer: its place in the window
// tree, id, style, visibility, enabled state and rectangle, the object that
// gets its messages and the pane it stands for. The process-wide capture and
// focus live here too. A backend mirrors real windows into these records; tests
// use them alone.
#pragma once

#include "platform/win/pfWinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CpfWndTarget;
class CqvPane;

class CpfWnd {
public:
    // rect is in the parent's client coordinates, or the screen's for a
    // top-level window; the client area is the whole window.
    CpfWnd(CpfWnd* parent, int id, std::uint32_t style, const RECT& rect, CpfWndTarget* target = nullptr);
    CpfWnd(const CpfWnd&) = delete;
    CpfWnd& operator=(const CpfWnd&) = delete;
    // Children become top-level windows; capture, focus and timers of this
    // window are dropped.
    virtual ~CpfWnd();

    CpfWnd* GetParent() const { return m_parent; }
    // Moves the window under another parent (null: top level), in front of its
    // new siblings; the rectangle is kept as it is. Refused (false) for a
    // parent that is the window itself or one of its descendants.
    bool SetParent(CpfWnd* parent);
    // Back to front.
    const std::vector<CpfWnd*>& GetChildren() const { return m_children; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    std::uint32_t GetStyle() const { return m_style; }
    void SetStyle(std::uint32_t style) { m_style = style; }
    bool IsVisible() const { return m_visible; }
    void Show(bool visible) { m_visible = visible; }
    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enabled) { m_enabled = enabled; }
    CpfWndTarget* GetTarget() const { return m_target; }
    void SetTarget(CpfWndTarget* target) { m_target = target; }
    CqvPane* GetPane() const { return m_pane; }
    void SetPane(CqvPane* pane) { m_pane = pane; }
    CpfWnd* GetChild(int id) const;
    // The caption of a top-level window (a dialog's title).
    const std::u16string& GetText() const { return m_text; }
    void SetText(std::u16string text) { m_text = std::move(text); }
    // The window a top-level window belongs to (a dialog's owner): it stays
    // above it and is centred on it. Cleared when the owner goes.
    CpfWnd* GetOwner() const { return m_owner; }
    void SetOwner(CpfWnd* owner) { m_owner = owner != this ? owner : nullptr; }

    void MoveWindow(const RECT& rect) { m_rect = rect; }
    // In the parent's client coordinates.
    const RECT& GetRect() const { return m_rect; }
    RECT GetClientRect() const;
    RECT GetWindowRect() const; // screen coordinates
    void ClientToScreen(POINT& point) const;
    void ScreenToClient(POINT& point) const;
    // A top-level window held inside another (a toolkit's widget) has its
    // rectangle relative to that holder; the source gives the holder's screen
    // position, asked at every conversion so that moves need no message. Null
    // (the default): the rectangle is in screen coordinates. The optional
    // second source tells whether the holder is shown; a record in a hidden
    // holder is never under a screen point.
    void SetScreenOriginSource(std::function<POINT()> source, std::function<bool()> holderShown = nullptr) {
        m_screenOrigin = std::move(source);
        m_holderShown = std::move(holderShown);
    }

    // Delivers the message to the target; what it does not consume gets the
    // default handling (a right-button release becomes a context-menu message).
    bool SendMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
    void DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The deepest visible, enabled window under a screen point, front first.
    static CpfWnd* WindowFromPoint(POINT screen);
    static const std::vector<CpfWnd*>& GetTopLevelWindows();

    void SetCapture();
    // Only the window that holds the capture releases it.
    void ReleaseCapture();
    static CpfWnd* GetCapture();
    // The window losing the focus gets WM_KILLFOCUS and this one WM_SETFOCUS,
    // each with the other window as first parameter.
    void SetFocus();
    static CpfWnd* GetFocus();
    static void ClearFocus();

    // Called at the start of every window's destruction, so that a backend
    // lets go of the real window it made for it.
    using DestroyHook = void (*)(CpfWnd*);
    static void SetDestroyHook(DestroyHook hook);

private:
    static CpfWnd* ChildFromPoint(CpfWnd* wnd, POINT screen);
    // Where the top-level window above this one has its origin on the screen.
    POINT ScreenOrigin() const;

    CpfWnd* m_parent = nullptr;
    CpfWnd* m_owner = nullptr;
    std::u16string m_text;
    std::vector<CpfWnd*> m_children;
    int m_id = 0;
    std::uint32_t m_style = 0;
    bool m_visible = true;
    bool m_enabled = true;
    RECT m_rect{0, 0, 0, 0};
    CpfWndTarget* m_target = nullptr;
    CqvPane* m_pane = nullptr;
    std::function<POINT()> m_screenOrigin;
    std::function<bool()> m_holderShown;
};

// The window handle of the message parameters.
using HWND = CpfWnd*;
inline WPARAM pfWndParam(HWND wnd) {
    return reinterpret_cast<WPARAM>(wnd);
}
inline HWND pfWndFromParam(WPARAM w) {
    return reinterpret_cast<HWND>(w);
}
