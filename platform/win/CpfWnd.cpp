/*
 * Keeps the window tree, in which each record is listed either by its parent or in the top-level
 * list, with the frontmost last. Coordinates are converted by walking up the parents, and hit
 * tests walk down from the front. Messages go to the target first and then to the default
 * handling. Records do not own one another, so the destructor removes every pointer to the dying
 * window that the lists, owners, capture, focus and timers hold.
 */
#include "platform/win/CpfWnd.h"

#include "platform/win/CpfTimers.h"
#include "platform/win/CpfWndTarget.h"

#include <algorithm>

namespace {

std::vector<CpfWnd*>& TopLevel() {
    static std::vector<CpfWnd*> windows;
    return windows;
}
CpfWnd* g_capture = nullptr;
CpfWnd* g_focus = nullptr;
CpfWnd::DestroyHook g_destroyHook = nullptr;

// Right and bottom edges are outside, so adjoining windows never both claim a point.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void Remove(std::vector<CpfWnd*>& list, CpfWnd* wnd) {
    list.erase(std::remove(list.begin(), list.end(), wnd), list.end());
}

} // namespace

CpfWnd::CpfWnd(CpfWnd* parent, int id, std::uint32_t style, const RECT& rect, CpfWndTarget* target)
    : m_parent(parent), m_id(id), m_style(style), m_rect(rect), m_target(target) {
    if (m_parent)
        m_parent->m_children.push_back(this);
    else
        TopLevel().push_back(this);
}

CpfWnd::~CpfWnd() {
    // Runs while parent, children and target are still in place, but parts of derived classes are
    // already gone.
    if (g_destroyHook)
        g_destroyHook(this);
    // The children are not deleted. They keep their rectangles, which from now on count as
    // top-level ones.
    for (CpfWnd* child : m_children) {
        child->m_parent = nullptr;
        TopLevel().push_back(child);
    }
    if (m_parent)
        Remove(m_parent->m_children, this);
    else
        Remove(TopLevel(), this);
    for (CpfWnd* owned : TopLevel())
        if (owned->m_owner == this)
            owned->m_owner = nullptr;
    if (g_capture == this)
        g_capture = nullptr;
    if (g_focus == this)
        g_focus = nullptr;
    CpfTimers::GetInstance().KillAll(this);
}

bool CpfWnd::SetParent(CpfWnd* parent) {
    // A cycle would make every walk up the parents endless.
    for (const CpfWnd* w = parent; w; w = w->m_parent)
        if (w == this)
            return false;
    // With the same parent the window also keeps its place among its siblings.
    if (parent == m_parent)
        return true;
    if (m_parent)
        Remove(m_parent->m_children, this);
    else
        Remove(TopLevel(), this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
    else
        TopLevel().push_back(this);
    return true;
}

CpfWnd* CpfWnd::GetChild(int id) const {
    for (CpfWnd* child : m_children)
        if (child->m_id == id)
            return child;
    return nullptr;
}

RECT CpfWnd::GetClientRect() const {
    return RECT{0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
}

// The window's own origin is (0, 0) in its client area, so converting that point gives the top
// left corner. A child at (10, 20) in a top-level window at (100, 50) without an origin source
// lands at (110, 70).
RECT CpfWnd::GetWindowRect() const {
    POINT topLeft{0, 0};
    ClientToScreen(topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + (m_rect.right - m_rect.left),
                topLeft.y + (m_rect.bottom - m_rect.top)};
}

POINT CpfWnd::ScreenOrigin() const {
    const CpfWnd* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top->m_screenOrigin ? top->m_screenOrigin() : POINT{0, 0};
}

void CpfWnd::ClientToScreen(POINT& point) const {
    for (const CpfWnd* w = this; w; w = w->m_parent) {
        point.x += w->m_rect.left;
        point.y += w->m_rect.top;
    }
    const POINT origin = ScreenOrigin();
    point.x += origin.x;
    point.y += origin.y;
}

void CpfWnd::ScreenToClient(POINT& point) const {
    for (const CpfWnd* w = this; w; w = w->m_parent) {
        point.x -= w->m_rect.left;
        point.y -= w->m_rect.top;
    }
    const POINT origin = ScreenOrigin();
    point.x -= origin.x;
    point.y -= origin.y;
}

// True means only that the target consumed the message; the default handling leaves the answer
// false and result unwritten.
bool CpfWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (m_target && m_target->OnWndMsg(message, wParam, lParam, result))
        return true;
    DefWindowProc(message, wParam, lParam);
    return false;
}

void CpfWnd::DefWindowProc(UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_RBUTTONUP) {
        // The release carries client coordinates, the context-menu message screen coordinates. The
        // nested send ends there, as that message has no default handling.
        POINT p = pfPointFromParam(lParam);
        ClientToScreen(p);
        SendMessage(WM_CONTEXTMENU, pfWndParam(this), pfMakePointParam(p.x, p.y));
    }
}

CpfWnd* CpfWnd::ChildFromPoint(CpfWnd* wnd, POINT screen) {
    // A hidden or disabled child is passed over with its whole subtree, and the point goes to a
    // sibling behind it or to wnd.
    for (auto it = wnd->m_children.rbegin(); it != wnd->m_children.rend(); ++it) {
        CpfWnd* child = *it;
        if (child->m_visible && child->m_enabled && Inside(child->GetWindowRect(), screen))
            return ChildFromPoint(child, screen);
    }
    return wnd;
}

CpfWnd* CpfWnd::WindowFromPoint(POINT screen) {
    const std::vector<CpfWnd*>& windows = TopLevel();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->m_visible && (!(*it)->m_holderShown || (*it)->m_holderShown()) &&
            Inside((*it)->GetWindowRect(), screen))
            return ChildFromPoint(*it, screen);
    return nullptr;
}

const std::vector<CpfWnd*>& CpfWnd::GetTopLevelWindows() {
    return TopLevel();
}

void CpfWnd::SetCapture() {
    g_capture = this;
}

void CpfWnd::ReleaseCapture() {
    if (g_capture == this)
        g_capture = nullptr;
}

CpfWnd* CpfWnd::GetCapture() {
    return g_capture;
}

void CpfWnd::SetFocus() {
    CpfWnd* old = g_focus;
    if (old == this)
        return;
    // Set before any message goes out, so that handlers already see the new focus.
    g_focus = this;
    if (old)
        old->SendMessage(WM_KILLFOCUS, pfWndParam(this), 0);
    // The handler of the loss may have moved the focus elsewhere; this window then must not be
    // told that it has it.
    if (g_focus == this)
        SendMessage(WM_SETFOCUS, pfWndParam(old), 0);
}

CpfWnd* CpfWnd::GetFocus() {
    return g_focus;
}

void CpfWnd::ClearFocus() {
    CpfWnd* old = g_focus;
    g_focus = nullptr;
    if (old)
        old->SendMessage(WM_KILLFOCUS, 0, 0);
}

void CpfWnd::SetDestroyHook(DestroyHook hook) {
    g_destroyHook = hook;
}
