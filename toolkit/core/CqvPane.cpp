#include "toolkit/core/CqvPane.h"

namespace {
CqvPane* g_mousePane = nullptr;
}

CqvPane::~CqvPane() {
    if (g_mousePane == this)
        g_mousePane = nullptr;
}

std::int32_t CqvPane::HitTest(CqvPoint) {
    return -1;
}

void CqvPane::GetRectInParent(CqvRect& rect) {
    CqvPane* parent = GetParentPane();
    if (!parent)
        return;
    GetClientRect(rect);
    ClientToScreenRect(rect);
    parent->ScreenToClientRect(rect);
    parent->ClientToLogicalRect(rect);
}

void CqvPane::GetScreenRect(CqvRect& rect) {
    GetClientRect(rect);
    ClientToScreenRect(rect);
}

void CqvPane::ClientToScreenRect(CqvRect& rect) {
    CqvPoint a(rect.left, rect.top), b(rect.right, rect.bottom);
    ClientToScreen(a);
    ClientToScreen(b);
    rect.Set(a.x, a.y, b.x, b.y);
}

void CqvPane::ScreenToClientRect(CqvRect& rect) {
    CqvPoint a(rect.left, rect.top), b(rect.right, rect.bottom);
    ScreenToClient(a);
    ScreenToClient(b);
    rect.Set(a.x, a.y, b.x, b.y);
}

void CqvPane::UpdateArea(const CqvRect&) {}

void CqvPane::ClientToLogical(CqvPoint& point) const {
    CqvPoint origin;
    GetScrollOrigin(origin);
    point = point + origin;
}

void CqvPane::LogicalToClient(CqvPoint& point) const {
    CqvPoint origin;
    GetScrollOrigin(origin);
    point = point - origin;
}

void CqvPane::OnGotFocus(CqvPane*) {}
void CqvPane::OnLostFocus(CqvPane*) {}
void CqvPane::OnChildGotFocus(CqvPane*) {}
void CqvPane::OnMouseEnter(CqvPoint) {}
void CqvPane::OnMouseHover(CqvPoint) {}
void CqvPane::OnMouseLeave() {}
bool CqvPane::IsMouseInside() const {
    return m_mouseInside;
}
bool CqvPane::CanAcceptDrop(CqvDragEvent&) {
    return false;
}
void CqvPane::AcceptDrop(CqvDragEvent&) {}
void CqvPane::OnTimer(std::uint32_t) {}
void CqvPane::OnIdleUpdate() {}

std::int32_t CqvPane::ResolveCursorId(std::int32_t cursorId) {
    if (cursorId < 0 || cursorId == kDefaultCursorId)
        return kDefaultCursorResource;
    if (cursorId <= 1000000)
        return cursorId & 0xFFFF;
    if (cursorId == kTextCursorId || cursorId == kWaitCursorId)
        return cursorId;
    return -1;
}

void CqvPane::SetMousePane(CqvPane* pane) {
    g_mousePane = pane;
}

CqvPane* CqvPane::GetMousePane() {
    return g_mousePane;
}

bool CqvPane::MayTakeMouse() const {
    return !g_mousePane || g_mousePane == this;
}

void CqvPane::NotifyMouseEnter(CqvPoint point) {
    m_mouseInside = true;
    if (MayTakeMouse())
        OnMouseEnter(point);
}

void CqvPane::NotifyMouseHover(CqvPoint point) {
    m_mouseInside = true;
    if (MayTakeMouse())
        OnMouseHover(point);
}

void CqvPane::NotifyMouseLeave() {
    const bool wasInside = IsMouseInside();
    m_mouseInside = false;
    if (MayTakeMouse() || wasInside)
        OnMouseLeave();
}

void CqvPane::NotifyGotFocus(CqvPane* other) {
    OnGotFocus(other);
    if (CqvPane* parent = GetParentPane())
        parent->OnChildGotFocus(this);
}

void CqvPane::NotifyLostFocus(CqvPane* other) {
    OnLostFocus(other);
}

void CqvPane::ClientToLogicalRect(CqvRect& rect) const {
    CqvPoint a(rect.left, rect.top), b(rect.right, rect.bottom);
    ClientToLogical(a);
    ClientToLogical(b);
    rect.Set(a.x, a.y, b.x, b.y);
}

void CqvPane::LogicalToClientRect(CqvRect& rect) const {
    CqvPoint a(rect.left, rect.top), b(rect.right, rect.bottom);
    LogicalToClient(a);
    LogicalToClient(b);
    rect.Set(a.x, a.y, b.x, b.y);
}
