/*
 * Scrolls a window over content of a given size, with a bar on an axis only while its limit is
 * above zero. New sizes and window resizes both lead to UpdateBars, which sets the bar styles from
 * the limits and pulls a stranded position back into range. The scrolling methods clamp to those
 * same limits.
 */
#include "toolkit/views/CbnView.h"

#include "platform/win/CpfWnd.h"

#include <algorithm>

CbnView::CbnView() = default;

CbnView::~CbnView() = default;

void CbnView::SetScrollSizes(int mode, CqvSize totalSize, CqvSize pageSize, CqvSize lineSize) {
    const bool modeChanged = mode != mapMode;
    mapMode = mode;
    total = CqvSize(std::max(0, totalSize.width), std::max(0, totalSize.height));
    page = CqvSize(pageSize.width > 0 ? pageSize.width : total.width / 10,
                   pageSize.height > 0 ? pageSize.height : total.height / 10);
    line = CqvSize(lineSize.width > 0 ? lineSize.width : page.width / 10,
                   lineSize.height > 0 ? lineSize.height : page.height / 10);
    extent = total;
    if (GetWnd())
        UpdateBars();
    if (modeChanged)
        Invalidate();
}

int CbnView::Limit(int axis) const {
    return GetScrollRange(axis);
}

bool CbnView::HasScrollBar(int axis) const {
    if (!GetWnd())
        return false;
    const std::uint32_t style = GetWnd()->GetStyle();
    if (axis == kHorizontal)
        return (style & WS_HSCROLL) != 0;
    if (axis == kVertical)
        return (style & WS_VSCROLL) != 0;
    return false;
}

void CbnView::UpdateBars() {
    CpfWnd* w = GetWnd();
    if (!w)
        return;
    std::uint32_t style = w->GetStyle() & ~(WS_HSCROLL | WS_VSCROLL);
    if (Limit(kHorizontal) > 0)
        style |= WS_HSCROLL;
    if (Limit(kVertical) > 0)
        style |= WS_VSCROLL;
    w->SetStyle(style);
    // The corrected position goes through the pane, not by scrolling pixels.
    const CqvPoint corrected(std::clamp(scrollPosition.x, 0, Limit(kHorizontal)),
                             std::clamp(scrollPosition.y, 0, Limit(kVertical)));
    if (corrected.x != scrollPosition.x || corrected.y != scrollPosition.y)
        SetScrollPosition(corrected);
}

void CbnView::ScrollBy(CqvPoint delta) {
    CqvPoint target = scrollPosition;
    bool moves = false;
    if (HasScrollBar(kHorizontal)) {
        // The delta is subtracted: at position 50 a delta of 20 asks for 30. SetScrollPosition
        // does the clamping.
        target.x -= delta.x;
        moves = true;
    }
    if (HasScrollBar(kVertical)) {
        target.y -= delta.y;
        moves = true;
    }
    if (moves)
        SetScrollPosition(target);
}

void CbnView::SetExtent(int width, int height) {
    SetScrollSizes(kTextMode, CqvSize(width, height));
}

CqvPoint CbnView::ScrollToPoint(CqvPoint point) {
    const CqvPoint old = scrollPosition;
    scrollPosition =
        CqvPoint(std::clamp(point.x, 0, Limit(kHorizontal)), std::clamp(point.y, 0, Limit(kVertical)));
    // The shift comes from the clamped position, so the pixels move only as far as the position
    // did: at 90 with a limit of 100, a request for 130 shifts by -10.
    ScrollWindowBy(CqvPoint(old.x - scrollPosition.x, old.y - scrollPosition.y));
    return CqvPoint(0, 0);
}

void CbnView::SetScrollPosition(CqvPoint point) {
    scrollPosition =
        CqvPoint(std::clamp(point.x, 0, Limit(kHorizontal)), std::clamp(point.y, 0, Limit(kVertical)));
    Invalidate();
}

LRESULT CbnView::OnCreate() {
    SetScrollSizes(kTextMode, CqvSize(0, 0));
    return 0;
}

void CbnView::OnSize(int, int) {
    UpdateBars();
}

void CbnView::OnShowWindow(bool shown) {
    if (shown)
        RefreshAll();
}
