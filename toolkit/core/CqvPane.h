// A rectangular area on the screen (a window or a view): coordinate
// conversion, invalidation, scrolling, focus, timers, the cursor and the entry
// points of drag and drop. The window layer implements the abstract
// operations on real windows.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"

#include <cstdint>

class CqvDragEvent;

class CqvPane {
public:
    // Cursor ids of SetCursor (and of the tools' GetCursor).
    static constexpr std::int32_t kDefaultCursorId = 1000001;
    static constexpr std::int32_t kTextCursorId = 1000002;
    static constexpr std::int32_t kWaitCursorId = 1000003;
    static constexpr std::int32_t kDefaultCursorResource = 10005;

    CqvPane() = default;
    CqvPane(const CqvPane&) = delete;
    CqvPane& operator=(const CqvPane&) = delete;
    // A pane that holds the mouse gives it up.
    virtual ~CqvPane();

    virtual std::int32_t HitTest(CqvPoint point);
    virtual void GetClientRect(CqvRect& rect) const = 0;
    virtual void GetClientArea(CqvRect& rect) const = 0;
    virtual void GetRectInParent(CqvRect& rect);
    virtual void GetScreenRect(CqvRect& rect);
    virtual void Invalidate() = 0;
    virtual void InvalidateRect(const CqvRect& rect) = 0;
    virtual void ValidateRect(const CqvRect& rect) = 0;
    virtual void RedrawNow(const CqvRect* rect) = 0;
    virtual void GetCursorPos(CqvPoint& point) const = 0;
    virtual CqvPane* PaneFromScreenPoint(CqvPoint point) = 0;
    virtual void ClientToScreenRect(CqvRect& rect);
    virtual void ClientToScreen(CqvPoint& point) const = 0;
    virtual void ScreenToClientRect(CqvRect& rect);
    virtual void ScreenToClient(CqvPoint& point) const = 0;
    virtual void ScrollBy(CqvPoint offset) = 0;
    // Receives the rectangle of the rubber-band tracker.
    virtual void UpdateArea(const CqvRect& rect);
    virtual void SetScrollArea(const CqvRect& rect, std::int32_t value) = 0;
    virtual void GetScrollOrigin(CqvPoint& point) const = 0;
    virtual void ScrollTo(CqvPoint point) = 0;
    virtual void SetScrollPositions(CqvPoint point) = 0;
    virtual void ClientToLogical(CqvPoint& point) const;
    virtual void LogicalToClient(CqvPoint& point) const;
    // Takes the keyboard focus when focusable.
    virtual void SetFocus() = 0;
    virtual void SetRect(const CqvRect& rect, bool redraw) = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y, bool redraw) = 0;
    virtual void GetPositionInParent(CqvPoint& point) const = 0;
    virtual void SetCursor(std::int32_t cursorId) = 0;
    virtual void OnGotFocus(CqvPane* other);
    virtual void OnLostFocus(CqvPane* other);
    virtual CqvPane* GetParentPane() const = 0;
    virtual void OnChildGotFocus(CqvPane* child);
    virtual void OnMouseEnter(CqvPoint point);
    virtual void OnMouseHover(CqvPoint point);
    virtual void OnMouseLeave();
    virtual bool IsMouseInside() const;
    virtual bool CanAcceptDrop(CqvDragEvent& event);
    virtual void AcceptDrop(CqvDragEvent& event);
    // A platform timer without callback; it arrives as OnTimer.
    virtual void SetTimer(std::uint32_t id, std::uint32_t milliseconds) = 0;
    virtual void KillTimer(std::uint32_t id) = 0;
    virtual void OnTimer(std::uint32_t id);
    virtual void OnIdleUpdate();

    // What SetCursor shows for a cursor id: the cursor resource to load (a
    // negative id or 1000001 the default resource 10005, 0 to 1000000 the low
    // 16 bits), kTextCursorId or kWaitCursorId for the system cursors, or -1
    // for an id that changes nothing.
    static std::int32_t ResolveCursorId(std::int32_t cursorId);

    // The pane that holds the mouse during a drag; the others keep away from
    // the enter, hover and leave notices meanwhile.
    static void SetMousePane(CqvPane* pane);
    static CqvPane* GetMousePane();
    bool MayTakeMouse() const;
    void NotifyMouseEnter(CqvPoint point);
    void NotifyMouseHover(CqvPoint point);
    void NotifyMouseLeave();
    void NotifyGotFocus(CqvPane* other);
    void NotifyLostFocus(CqvPane* other);
    bool IsFocusable() const { return m_focusable; }
    void SetFocusable(bool focusable) { m_focusable = focusable; }
    void ClientToLogicalRect(CqvRect& rect) const;
    void LogicalToClientRect(CqvRect& rect) const;

    // The names the window layer was written with.
    void OnFocusIn(CqvPane* other) { OnGotFocus(other); }
    void OnFocusOut(CqvPane* other) { OnLostFocus(other); }
    void NotifyFocusIn(CqvPane* other) { NotifyGotFocus(other); }
    void OnChildFocusIn(CqvPane* child) { OnChildGotFocus(child); }
    void OnRectTracked(const CqvRect& rect) { UpdateArea(rect); }
    bool TakesFocusOnClick() const { return IsFocusable(); }
    void SetTakesFocusOnClick(bool on) { SetFocusable(on); }
    static void SetDragOwner(CqvPane* pane) { SetMousePane(pane); }
    CqvPoint GetScrollPosition() const {
        CqvPoint origin;
        GetScrollOrigin(origin);
        return origin;
    }
    void Redraw() { RedrawNow(nullptr); }
    CqvPoint GetWindowPosition() const {
        CqvPoint point;
        GetPositionInParent(point);
        return point;
    }
    void MoveWindow(std::int32_t x, std::int32_t y, bool redraw) { MoveTo(x, y, redraw); }
    void SetWindowRect(const CqvRect& rect, bool redraw) { SetRect(rect, redraw); }

private:
    bool m_mouseInside = false;
    bool m_focusable = true;
};
