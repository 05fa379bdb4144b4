#include "toolkit/lists/CgdComboBoxListCtrl.h"

#include "toolkit/lists/CgdItem.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"

#include "platform/win/CpfClassRegistry.h"

namespace {

const bool g_registered =
    CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdComboBoxListCtrl>("CgdComboBoxListCtrl");

constexpr int kEnterKey = 10;
constexpr int kEscapeKey = 12;
constexpr int kExecuteKey = 23;

} // namespace

CgdComboBoxListCtrl::CgdComboBoxListCtrl() {
    SetSingleSelection(true);
    ModifyStyle(0x30, 0x40);
    ModifyStyle(kHorzScroll, 0);
}

void CgdComboBoxListCtrl::OnCreated() {
    CgdListCtrl::OnCreated();
    zoneHeight = 0;
    zoneFlags = 0;
}

CgdItem* CgdComboBoxListCtrl::FirstSelected() const {
    const std::vector<CgdItem*> selected = GetSelection();
    return selected.empty() ? nullptr : selected.front();
}

void CgdComboBoxListCtrl::SendOwnerValue() {
    // The combo box sends its value; a list on its own sends its own.
    if (CgdWidget* owner = GetParent())
        owner->SendToServer();
    else
        SendToServer();
}

void CgdComboBoxListCtrl::OnPopupOpening() {
    restoreOnClose = true;
    itemAtOpen = nullptr;
    SetCurrent(nullptr);
    if (CgdItem* selected = FirstSelected()) {
        itemAtOpen = selected;
        SetCurrent(selected);
        EnsureVisible(selected);
    }
}

void CgdComboBoxListCtrl::OnPopupClosed() {
    CgdItem* selected = FirstSelected();
    if (selected == itemAtOpen && !restoreOnClose)
        return;
    if (selected != itemAtOpen && !restoreOnClose) {
        SendOwnerValue();
        return;
    }
    ClearSelection();
    if (itemAtOpen)
        Select(itemAtOpen);
}

CqvRect CgdComboBoxListCtrl::VisibleRect() const {
    CqvRect view = ContentViewport();
    if (zoneFlags & kTopZone)
        view.top += zoneHeight;
    if (zoneFlags & kBottomZone)
        view.bottom -= zoneHeight;
    return view;
}

void CgdComboBoxListCtrl::EnsureVisible(CgdItem* item) {
    if (!item || item->GetRect().IsEmpty())
        return;
    const CqvRect view = VisibleRect();
    const CqvRect& r = item->GetRect();
    const int visible = std::min(r.bottom, view.bottom) - std::max(r.top, view.top);
    if (visible >= r.Height())
        return;
    const CqvPoint at = GetScrollPosition();
    if (r.top < view.top)
        ScrollTo(CqvPoint(at.x, at.y - (view.top - r.top + 4)));
    else if (r.bottom > view.bottom)
        ScrollTo(CqvPoint(at.x, at.y + (r.bottom - view.bottom)));
}

void CgdComboBoxListCtrl::EndTracking(bool tracking) {
    EnsureVisible(GetCurrent());
    OnSelectionChanging();
    NotifyParent(tracking ? kEventTracked : kEventSelectionChanged);
    RedrawNow(nullptr);
}

void CgdComboBoxListCtrl::CentreItemAt(CgdItem* item, int y) {
    if (!item)
        return;
    Measure();
    const CqvPoint at = GetScrollPosition();
    ScrollTo(CqvPoint(at.x, at.y + item->GetCenterY() - y));
}

void CgdComboBoxListCtrl::CentreItem(CgdItem* item) {
    const CqvRect view = VisibleRect();
    CentreItemAt(item, (view.top + view.bottom) / 2);
}

CgdItem* CgdComboBoxListCtrl::GetWidestItem() const {
    CgdItem* widest = nullptr;
    for (CgdItem* item : GetItems())
        if (!widest || item->GetRect().Width() > widest->GetRect().Width())
            widest = item;
    return widest;
}

void CgdComboBoxListCtrl::Track(const CqvToolEvent& event) {
    Measure();
    CqvPoint at = event.GetPosition();
    ClientToLogical(at);
    CgdItem* item = CgdItemContainer::HitTest(at);
    if (!item || item->IsSelected())
        return;
    ClearSelection();
    Select(item);
    SetCurrent(item);
    EndTracking(true);
}

void CgdComboBoxListCtrl::OnMouseMove(const CqvToolEvent& event) {
    Track(event);
}

void CgdComboBoxListCtrl::OnMouseDrag(const CqvToolEvent& event) {
    Track(event);
}

bool CgdComboBoxListCtrl::PressZone(const CqvToolEvent& event) {
    CqvPoint at = event.GetPosition();
    ClientToLogical(at);
    const CqvRect view = ContentViewport();
    const CqvPoint scroll = GetScrollPosition();
    if ((zoneFlags & kTopZone) && at.y >= view.top && at.y < view.top + zoneHeight) {
        ScrollTo(CqvPoint(scroll.x, scroll.y - zoneHeight));
        return true;
    }
    if ((zoneFlags & kBottomZone) && at.y >= view.bottom - zoneHeight && at.y < view.bottom) {
        ScrollTo(CqvPoint(scroll.x, scroll.y + zoneHeight));
        return true;
    }
    return false;
}

void CgdComboBoxListCtrl::OnButtonDown(const CqvToolEvent& event) {
    if (PressZone(event))
        return;
    restoreOnClose = false;
    CgdListCtrl::OnButtonDown(event);
}

void CgdComboBoxListCtrl::OnDoubleClick(const CqvToolEvent& event) {
    if (PressZone(event))
        return;
    CgdListCtrl::OnDoubleClick(event);
}

void CgdComboBoxListCtrl::OnButtonUp(const CqvToolEvent& event) {
    restoreOnClose = false;
    ClosePopup();
    EndTracking(false);
    CgdListCtrl::OnButtonUp(event);
}

void CgdComboBoxListCtrl::OnKeyDown(const CqvToolEvent& event) {
    if (event.IsLogicalKey(kEscapeKey)) {
        ClosePopup();
    } else if (event.IsLogicalKey(kEnterKey) || event.IsLogicalKey(kExecuteKey)) {
        restoreOnClose = false;
        ClosePopup();
    } else {
        OnKeyRepeat(event);
    }
}

void CgdComboBoxListCtrl::OnKeyRepeat(const CqvToolEvent& event) {
    CgdItem* before = FirstSelected();
    CgdListCtrl::OnKeyDown(event);
    CgdItem* after = FirstSelected();
    if (after == before)
        return;
    if (HasPopup()) {
        SetCurrent(after);
        EnsureVisible(after);
    }
    SendOwnerValue();
}

void CgdComboBoxListCtrl::ApplyFont(Cqv2DDraw* draw) {
    if (draw)
        draw->SetFontSize(HasStyle(kSmall) ? 2 : 0);
}

void CgdComboBoxListCtrl::PaintItem(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                                    std::uint32_t drawState, int rowHeight, int width, int indent,
                                    CgdItem* item) {
    std::uint32_t flags = drawState | 0x1;
    if (item->IsSelected())
        flags |= 0x40000;
    CgdListCtrl::PaintItem(draw, look, view, flags, rowHeight, width, indent, item);
}

void CgdComboBoxListCtrl::OnItemRemoving(CgdItem* item) {
    if (item == itemAtOpen)
        itemAtOpen = nullptr;
    CgdListCtrl::OnItemRemoving(item);
}

void CgdComboBoxListCtrl::RemoveAll() {
    itemAtOpen = nullptr;
    CgdListCtrl::RemoveAll();
}
