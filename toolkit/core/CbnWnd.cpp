/*
 * Connects one window-layer record to the framework's pane, scrolling and messages. Create makes
 * the record with this object as its target and pane and sends WM_CREATE; messages then enter
 * through OnWndMsg, which offers them to the dispatcher before WindowProc. Scroll positions are
 * stored through SetScrollPos, which clamps them to extent minus client size. SetRect and MoveTo
 * meet in Place, whose WM_SIZE leads to OnSize and a new clamping. DestroyWindow detaches the
 * record and may be called without a window.
 */
#include "toolkit/core/CbnWnd.h"

#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfTimers.h"
#include "platform/win/CpfWnd.h"

#include <QRect>
#include <QRegion>

#include <algorithm>

namespace {

QRect ToQRect(const CqvRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

CbnWnd::CbnWnd() = default;

CbnWnd::~CbnWnd() {
    // Virtual calls made from here stop at this class, so a derived class that needs its own
    // OnDestroy must call DestroyWindow in its own destructor.
    DestroyWindow();
}

bool CbnWnd::Create(CpfWnd* parent, int id, std::uint32_t style, const CqvRect& rect) {
    if (wnd)
        return false;
    wnd =
        std::make_unique<CpfWnd>(parent, id, style, RECT{rect.left, rect.top, rect.right, rect.bottom}, this);
    wnd->SetPane(this);
    LRESULT result = 0;
    wnd->SendMessage(WM_CREATE, 0, 0, &result);
    // A refused window goes without WM_DESTROY, so OnDestroy is not called after a failed
    // OnCreate.
    if (result == -1) {
        CpfWindowSurface::Release(wnd.get());
        wnd->SetTarget(nullptr);
        wnd.reset();
        created = false;
        return false;
    }
    // A new window has its whole client area still to paint, as on the
    // platform: nothing else may ever ask for its first picture.
    Invalidate();
    return true;
}

void CbnWnd::DestroyWindow() {
    if (!wnd)
        return;
    // WM_DESTROY is sent while wnd is still valid, so OnDestroy can use the window; clearing
    // target and pane then keeps the record from pointing at this object as it goes.
    wnd->SendMessage(WM_DESTROY, 0, 0);
    CpfWindowSurface::Release(wnd.get());
    wnd->SetTarget(nullptr);
    wnd->SetPane(nullptr);
    wnd.reset();
    created = false;
}

bool CbnWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // WM_CREATE therefore reaches the dispatcher without a tool, since created is set only once
    // OnCreate has agreed.
    CqvTool* tool = created ? GetTool() : nullptr;
    if (Dispatch(this, tool, message, wParam, lParam, result))
        return true;
    return WindowProc(message, wParam, lParam, result);
}

bool CbnWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT answer = OnCreate();
        if (answer == -1) {
            if (result)
                *result = -1;
            return true;
        }
        created = true;
        if (result)
            *result = 0;
        return true;
    }
    case WM_SIZE:
        // Both sizes are signed 16-bit halves of lParam, so a low word of 0xFFFF arrives as -1.
        OnSize(static_cast<std::int16_t>(pfLoWord(static_cast<std::uintptr_t>(lParam))),
               static_cast<std::int16_t>(pfHiWord(static_cast<std::uintptr_t>(lParam))));
        return true;
    case WM_SHOWWINDOW:
        if (wnd)
            wnd->Show(wParam != 0);
        if (wParam != 0)
            Invalidate();
        OnShowWindow(wParam != 0);
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    default:
        return false;
    }
}

// A larger client means a smaller range: with extent 1000, position 600 fits a client of 400 but
// drops to 300 when the client grows to 700. An override that does not call this version loses the
// clamping.
void CbnWnd::OnSize(int, int) {
    // The scroll position stays within the new range.
    SetScrollPos(kHorizontal, scrollPosition.x, false);
    SetScrollPos(kVertical, scrollPosition.y, false);
}

bool CbnWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    return CbnCommandWidget::OnCmdMsg(id, code, extra, handlerInfo);
}

int CbnWnd::GetExtent(int axis) const {
    return axis == kVertical ? extent.height : axis == kHorizontal ? extent.width : 0;
}

int CbnWnd::GetScrollRange(int axis) const {
    if (axis != kVertical && axis != kHorizontal)
        return 0;
    CqvRect client;
    GetClientRect(client);
    const int size = axis == kVertical ? client.Height() : client.Width();
    return std::max(0, GetExtent(axis) - size);
}

int CbnWnd::SetScrollPos(int axis, int position, bool redraw) {
    if (axis != kVertical && axis != kHorizontal)
        return 0;
    // std::clamp needs an upper bound of 0 or more, so an override of GetScrollRange must not
    // answer less.
    const int clamped = std::clamp(position, 0, GetScrollRange(axis));
    int& stored = axis == kVertical ? scrollPosition.y : scrollPosition.x;
    const int old = stored;
    stored = clamped;
    if (redraw)
        RedrawNow(nullptr);
    // This is how far the picture has to move: going from 100 to 130 answers -30, and a position
    // that did not change answers 0.
    return old - clamped;
}

CqvPoint CbnWnd::ScrollToPoint(CqvPoint point) {
    const int dx = SetScrollPos(kHorizontal, point.x, false);
    const int dy = SetScrollPos(kVertical, point.y, false);
    const CqvPoint change(dx, dy);
    ScrollWindowBy(change);
    return change;
}

void CbnWnd::ScrollWindowBy(CqvPoint delta) {
    if (!wnd || (delta.x == 0 && delta.y == 0))
        return;
    CqvRect area;
    GetClientRect(area);
    if (HasFrame()) {
        // The area is shifted by the frame width and keeps its size: 0,0,100,50 with a frame of 2
        // becomes 2,2,102,52.
        const int f = GetFrameWidth();
        area = CqvRect(area.left + f, area.top + f, area.right + f, area.bottom + f);
    }
    const QRegion uncovered = CpfWindowSurface::Scroll(wnd.get(), delta.x, delta.y, ToQRect(area));
    CpfWindowSurface::InvalidateRegion(wnd.get(), uncovered, false);
    CpfWindowSurface::UpdateWindow(wnd.get());
}

void CbnWnd::SetExtent(int width, int height) {
    extent = CqvSize(width, height);
    // Neither call repaints; a caller that needs the new picture has to ask for it.
    SetScrollPos(kHorizontal, scrollPosition.x, false);
    SetScrollPos(kVertical, scrollPosition.y, false);
}

void CbnWnd::SetScrollPosition(CqvPoint point) {
    // Only the second call redraws, so one repaint covers both axes.
    SetScrollPos(kHorizontal, point.x, false);
    SetScrollPos(kVertical, point.y, true);
}

void CbnWnd::ScrollBy(CqvPoint delta) {
    // The delta has the sign of the answered change, so it is subtracted: -30 at position 100
    // scrolls to 130.
    ScrollTo(CqvPoint(scrollPosition.x - delta.x, scrollPosition.y - delta.y));
}

void CbnWnd::GetClientRect(CqvRect& rect) const {
    if (!wnd) {
        rect = CqvRect();
        return;
    }
    const RECT r = wnd->GetClientRect();
    rect = CqvRect(r.left, r.top, r.right, r.bottom);
}

void CbnWnd::Invalidate() {
    CpfWindowSurface::Invalidate(wnd.get(), nullptr, true);
}

void CbnWnd::InvalidateRect(const CqvRect& rect) {
    const QRect r = ToQRect(rect);
    CpfWindowSurface::Invalidate(wnd.get(), &r, true);
}

void CbnWnd::ValidateRect(const CqvRect& rect) {
    const QRect r = ToQRect(rect);
    CpfWindowSurface::Validate(wnd.get(), &r);
}

void CbnWnd::RedrawNow(const CqvRect* rect) {
    if (!wnd)
        return;
    if (rect)
        InvalidateRect(*rect);
    else
        Invalidate();
    CpfWindowSurface::UpdateWindow(wnd.get());
}

void CbnWnd::GetCursorPos(CqvPoint& point) const {
    const POINT p = CpfInputState::GetInstance().GetCursorPos();
    point = CqvPoint(p.x, p.y);
}

CqvPane* CbnWnd::PaneFromScreenPoint(CqvPoint point) {
    CpfWnd* under = CpfWnd::WindowFromPoint(POINT{point.x, point.y});
    return under ? under->GetPane() : nullptr;
}

void CbnWnd::ClientToScreen(CqvPoint& point) const {
    if (!wnd)
        return;
    POINT p{point.x, point.y};
    wnd->ClientToScreen(p);
    point = CqvPoint(p.x, p.y);
}

void CbnWnd::ScreenToClient(CqvPoint& point) const {
    if (!wnd)
        return;
    POINT p{point.x, point.y};
    wnd->ScreenToClient(p);
    point = CqvPoint(p.x, p.y);
}

void CbnWnd::SetFocus() {
    if (wnd && IsFocusable())
        wnd->SetFocus();
}

void CbnWnd::Place(int x, int y, int width, int height, bool redraw) {
    if (!wnd)
        return;
    // Read before the move, since both the shift and the size test compare with the old place.
    const RECT old = wnd->GetRect();
    // A window dragging itself keeps its dispatcher's positions on the same
    // screen points: they shift back by the real movement.
    ShiftPositions(CqvPoint(x - old.left, y - old.top));
    wnd->MoveWindow(RECT{x, y, x + width, y + height});
    // WM_SIZE follows MoveWindow so that OnSize measures the new client; a plain move sends none.
    if (width != old.right - old.left || height != old.bottom - old.top)
        wnd->SendMessage(WM_SIZE, SIZE_RESTORED, pfMakePointParam(width, height));
    if (redraw)
        Invalidate();
}

void CbnWnd::SetRect(const CqvRect& rect, bool redraw) {
    const int offset = GetPlacementOffset();
    Place(rect.left + offset, rect.top + offset, rect.Width(), rect.Height(), redraw);
}

void CbnWnd::MoveTo(std::int32_t x, std::int32_t y, bool redraw) {
    if (!wnd)
        return;
    const int offset = GetPlacementOffset();
    const RECT r = wnd->GetRect();
    Place(x + offset, y + offset, r.right - r.left, r.bottom - r.top, redraw);
}

void CbnWnd::GetPositionInParent(CqvPoint& point) const {
    if (!wnd) {
        point = CqvPoint(0, 0);
        return;
    }
    const RECT screen = wnd->GetWindowRect();
    POINT p{screen.left, screen.top};
    // Without a parent that has a pane the point stays in screen coordinates.
    if (CpfWnd* parent = wnd->GetParent(); parent && parent->GetPane())
        parent->ScreenToClient(p);
    // The offset added by SetRect and MoveTo is taken off again: with an offset of 3, MoveTo to 10
    // places the window at 13 and reads back 10.
    const int offset = GetPlacementOffset();
    point = CqvPoint(p.x - offset, p.y - offset);
}

void CbnWnd::SetCursor(std::int32_t cursorId) {
    // An id that resolves to -1 leaves the current cursor alone.
    const std::int32_t shape = ResolveCursorId(cursorId);
    if (shape != -1)
        CpfInputState::GetInstance().SetCursorShape(shape);
}

CqvPane* CbnWnd::GetParentPane() const {
    return wnd && wnd->GetParent() ? wnd->GetParent()->GetPane() : nullptr;
}

void CbnWnd::SetTimer(std::uint32_t id, std::uint32_t milliseconds) {
    if (wnd)
        CpfTimers::GetInstance().SetTimer(wnd.get(), id, milliseconds);
}

void CbnWnd::KillTimer(std::uint32_t id) {
    if (wnd)
        CpfTimers::GetInstance().KillTimer(wnd.get(), id);
}

void CbnWnd::CaptureMouse() {
    if (wnd)
        wnd->SetCapture();
}

void CbnWnd::ReleaseMouse() {
    if (wnd)
        wnd->ReleaseCapture();
}
