#include "toolkit/lists/CgdListCtrl.h"

#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"

#include "kernel/data/CqvDataControl.h"

#include <algorithm>
#include <cstdint>

namespace {

// Logical keys.
constexpr int kPageUp = 14, kPageDown = 15, kEnd = 16, kHome = 17, kLeft = 18, kUp = 19, kRight = 20,
              kDown = 21;

} // namespace

CgdListCtrl::CgdListCtrl()
    : indent(ClfLookAndFeelHandler::GetMetric(8)), rowHeight(ClfLookAndFeelHandler::GetMetric(9)) {
    marginFlag = true;
    SetTabStop(true);
    SetOptionFlag(false);
    ModifyStyle(0, 0xB10);
    if (rowHeight <= 0)
        rowHeight = 14;
}

CgdListCtrl::~CgdListCtrl() {
    Detach();
    ClearSelection();
    current = nullptr;
    focusItem = nullptr;
}

bool CgdListCtrl::Select(CgdItem* item) {
    // A disabled or unselectable row refuses.
    if (!item || item->IsSelected() || !item->SetSelected(true))
        return false;
    if (!selection)
        selection = std::make_unique<std::vector<CgdItem*>>();
    selection->push_back(item);
    return true;
}

bool CgdListCtrl::Deselect(CgdItem* item) {
    if (!item || !selection)
        return false;
    const auto it = std::find(selection->begin(), selection->end(), item);
    if (it == selection->end())
        return false;
    item->SetSelected(false);
    selection->erase(it);
    if (selection->empty())
        selection.reset();
    return true;
}

bool CgdListCtrl::ToggleSelection(CgdItem* item) {
    if (!item)
        return false;
    return item->IsSelected() ? Deselect(item) : Select(item);
}

bool CgdListCtrl::ClearSelection() {
    if (!selection)
        return false;
    for (CgdItem* item : *selection)
        item->SetSelected(false);
    const bool any = !selection->empty();
    selection.reset();
    return any;
}

bool CgdListCtrl::SelectRange(CgdItem* from, CgdItem* to) {
    if (!from || !to)
        return false;
    if (to->GetRowIndex() < from->GetRowIndex())
        std::swap(from, to);
    bool changed = false;
    for (CgdItem* item = from; item; item = item->GetNextInDisplay()) {
        if (acrossContainers || !current || item->GetContainer() == current->GetContainer())
            changed = Select(item) || changed;
        if (item == to)
            break;
    }
    return changed;
}

void CgdListCtrl::SetCurrent(CgdItem* item) {
    current = item;
    if (!multiple)
        focusItem = item;
}

CgdListItem* CgdListCtrl::SelectById(std::int32_t itemId) {
    for (CgdItem* item : GetItems()) {
        auto* row = dynamic_cast<CgdListItem*>(item);
        if (row && row->GetId() == itemId) {
            Select(row);
            return row;
        }
    }
    return nullptr;
}

void CgdListCtrl::OnItemRemoving(CgdItem* item) {
    Deselect(item);
    if (current == item)
        current = nullptr;
    if (focusItem == item)
        focusItem = nullptr;
    CgdItemContainer::OnItemRemoving(item);
}

void CgdListCtrl::RemoveAll() {
    ClearSelection();
    current = nullptr;
    focusItem = nullptr;
    CgdItemContainer::RemoveAll();
}

void CgdListCtrl::SetDirty(bool on) {
    CgdItemContainer::SetDirty(on);
    if (on)
        Invalidate();
}

void CgdListCtrl::ApplyFont(Cqv2DDraw* draw) {
    if (draw)
        draw->SetFontSize(HasStyle(kSmall) ? 5 : 4);
}

void CgdListCtrl::OnPaintPrepare() {
    CqvColor window(255, 255, 255);
    ClfLookAndFeelHandler::GetSysColor(0, window);
    GetDraw()->SetBackColor(window);
}

CqvRect CgdListCtrl::ContentViewport() const {
    CqvRect view;
    GetViewportRect(view);
    ClientToLogicalRect(view);
    return view;
}

void CgdListCtrl::UpdateExtent(Cqv2DDraw* draw) {
    ApplyFont(draw);
    // A scroll bar that the new extent brings narrows the rows: measure again
    // at the width that results.
    for (int pass = 0; pass < 3; ++pass) {
        const CqvRect view = ContentViewport();
        viewportWidth = view.Width();
        viewportHeight = view.Height();
        int x0 = 0, y0 = 0;
        draw->GetOrigin(x0, y0);
        draw->SetOrigin(0, 0);
        // Through the container's virtual measure, which a tree replaces.
        CgdItemContainer* rows = this;
        const CqvRect measured = rows->Measure(draw, ClfLookAndFeelHandler::GetLookAndFeel(), view,
                                               GetDrawState(), rowHeight, viewportWidth, indent);
        draw->SetOrigin(x0, y0);
        SetExtent(measured.right, measured.bottom);
        if (ContentViewport().Width() == viewportWidth)
            break;
    }
    CgdItemContainer::SetDirty(false);
    for (int axis : {kVertical, kHorizontal})
        if (CgdScrollBar* bar = GetScrollBar(axis))
            bar->SetStep(rowHeight);
}

void CgdListCtrl::Measure() {
    if (!CgdItemContainer::IsDirty() || !GetWnd())
        return;
    if (Cqv2DDraw* draw = BeginDirectDraw()) {
        UpdateExtent(draw);
        EndDirectDraw();
    }
}

bool CgdListCtrl::PrePaint(Cqv2DDraw* draw) {
    if (CgdItemContainer::IsDirty())
        UpdateExtent(draw);
    return false;
}

void CgdListCtrl::PaintContent(Cqv2DDraw* draw) {
    ApplyFont(draw);
    CqvColor frame(0, 0, 0);
    ClfLookAndFeelHandler::GetSysColor(1, frame);
    draw->SetTextColor(frame);
    const CqvRect view = ContentViewport();
    viewportWidth = view.Width();
    viewportHeight = view.Height();
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    CgdItemContainer::Paint(draw, ClfLookAndFeelHandler::GetLookAndFeel(), view, GetDrawState(), rowHeight,
                            viewportWidth, indent);
    draw->SetOrigin(x0, y0);
}

void CgdListCtrl::EnsureVisible(CgdItem* item) {
    if (!item || item->GetRect().IsEmpty())
        return;
    const CqvRect view = ContentViewport();
    const CqvRect& r = item->GetRect();
    const int visible = std::min(r.bottom, view.bottom) - std::max(r.top, view.top);
    if (visible >= r.Height())
        return;
    const CqvPoint at = GetScrollPosition();
    if (r.top < view.top)
        ScrollTo(CqvPoint(at.x, r.top - 4));
    else if (r.bottom > view.bottom)
        ScrollTo(CqvPoint(at.x, r.bottom - view.Height()));
}

void CgdListCtrl::OnSelectionChanged() {
    EnsureVisible(focusItem);
    OnSelectionChanging();
    NotifyParent(kEventSelectionChanged);
    SendToServer();
    Redraw();
}

void CgdListCtrl::OnItemDoubleClicked(CgdItem*) {
    NotifyParent(kEventDoubleClicked);
}

void CgdListCtrl::Press(const CqvToolEvent& event) {
    Measure();
    dragPending = false;
    CqvPoint at = event.GetPosition();
    ClientToLogical(at);
    CgdItem* item = CgdItemContainer::HitTest(at);
    OnItemPressed(item);
    OnBeforeInput();
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    if (!item) {
        if (clearsOnEmptyClick && !(multiple && (shift || ctrl)))
            if (ClearSelection())
                OnSelectionChanged();
        return;
    }
    bool changed = false;
    if (item->IsSelected() && multiple && !shift && !ctrl && GetSelectedCount() > 1) {
        // A drag may start from the selection; the release decides.
        focusItem = item;
        dragPending = true;
        return;
    }
    if (current && multiple && shift) {
        changed = ClearSelection();
        changed = SelectRange(current, item) || changed;
    } else if (current && multiple && ctrl) {
        if (!acrossContainers && selection) {
            if (item->GetContainer() == (*selection)[0]->GetContainer())
                changed = ToggleSelection(item);
        } else {
            changed = ToggleSelection(item);
        }
    } else if (current) {
        const int count = GetSelectedCount();
        if (count >= 2 || (count == 1 && !item->IsSelected()))
            changed = ClearSelection();
        SetCurrent(item);
        changed = Select(item) || changed;
    } else {
        changed = ClearSelection();
        SetCurrent(item);
        changed = Select(item) || changed;
    }
    focusItem = item;
    if (changed)
        OnSelectionChanged();
}

void CgdListCtrl::OnButtonDown(const CqvToolEvent& event) {
    if (event.GetFlags() & CqvToolEvent::kLeft)
        Press(event);
}

void CgdListCtrl::OnButtonUp(const CqvToolEvent& event) {
    if (dragPending) {
        dragPending = false;
        ClearSelection();
        CqvPoint at = event.GetPosition();
        ClientToLogical(at);
        if (CgdItem* item = CgdItemContainer::HitTest(at)) {
            SetCurrent(item);
            Select(item);
            focusItem = item;
        }
        OnSelectionChanged();
    }
    Redraw();
}

void CgdListCtrl::OnDoubleClick(const CqvToolEvent& event) {
    Measure();
    CqvPoint at = event.GetPosition();
    ClientToLogical(at);
    if (CgdItem* item = CgdItemContainer::HitTest(at))
        OnItemDoubleClicked(item);
    if (event.GetFlags() & CqvToolEvent::kLeft)
        Press(event);
}

void CgdListCtrl::OnMouseWheel(const CqvToolEvent& event) {
    if (event.GetPane() != this)
        return;
    ScrollBy(CqvPoint(0, rowHeight * event.GetWheelSteps() * 3));
}

void CgdListCtrl::OnKeyDown(const CqvToolEvent& event) {
    Measure();
    OnBeforeInput();
    CgdItem* from = focusItem ? focusItem : current;
    CgdItem* target = nullptr;
    if (event.IsLogicalKey(kUp) || event.IsLogicalKey(kLeft)) {
        target = from ? GetPrevious(from) : GetFirst();
    } else if (event.IsLogicalKey(kDown) || event.IsLogicalKey(kRight)) {
        target = from ? GetNext(from) : GetFirst();
    } else if (event.IsLogicalKey(kHome)) {
        target = GetFirst();
    } else if (event.IsLogicalKey(kEnd)) {
        target = GetLast();
    } else if (event.IsLogicalKey(kPageUp) || event.IsLogicalKey(kPageDown)) {
        const bool up = event.IsLogicalKey(kPageUp);
        CqvRect view = ContentViewport();
        if (from && !from->GetRect().IsEmpty()) {
            const CqvRect& r = from->GetRect();
            const int top = up ? r.bottom + 2 - view.Height() : r.top - 2;
            ScrollTo(CqvPoint(GetScrollPosition().x, top));
            view = ContentViewport();
        }
        target = up ? ItemAtTop(rowHeight, view, 0) : ItemAtBottom(rowHeight, view, 0);
        // A list shorter than the page ends at its last row.
        if (!up && !target && view.bottom > 0)
            target = GetLast();
    }
    if (!target)
        return;
    focusItem = target;
    bool changed = false;
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    if (current) {
        if (multiple && ctrl) {
            // Only the focus row moves.
            Redraw();
            return;
        }
        if (multiple && shift) {
            changed = ClearSelection();
            changed = SelectRange(current, target) || changed;
        } else {
            const int count = GetSelectedCount();
            if (count >= 2)
                changed = ClearSelection();
            else if (count == 1 && (*selection)[0] != target)
                changed = Deselect(current) || changed;
            SetCurrent(target);
            changed = Select(target) || changed;
        }
    } else {
        SetCurrent(target);
        changed = Select(target);
    }
    if (changed)
        OnSelectionChanged();
}

void CgdListCtrl::FillFromControl() {
    RemoveAll();
    CqvDataControl* control = GetCurrentControl();
    if (!control || control->HasNoItems())
        return;
    for (auto it = control->ItemsBegin(); it != control->ItemsEnd(); ++it)
        AddItem(new CgdListItem(it->first, control->GetItemString(it->first)));
}

void CgdListCtrl::Refresh(std::uint32_t mask) {
    CgdWidget::Refresh(mask);
    CqvDataControl* control = GetCurrentControl();
    if (!control || control->IsUnserved())
        return;
    FillFromControl();
    if (IsEmpty())
        return;
    ClearSelection();
    if (!multiple) {
        const auto wanted = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(control->GetPointer()));
        if (CgdListItem* row = SelectById(wanted)) {
            SetCurrent(row);
            Measure();
            EnsureVisible(row);
        }
    } else if (control->HasIndexList()) {
        for (std::int32_t wanted : control->GetIndexList())
            SelectById(wanted);
    }
    Redraw();
}

bool CgdListCtrl::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return false;
    if (multiple)
        control->ClearIndexList();
    if (selection) {
        for (CgdItem* item : *selection) {
            const auto* row = dynamic_cast<const CgdListItem*>(item);
            const std::int32_t itemId = row ? row->GetId() : -1;
            if (multiple)
                control->AddListIndex(itemId);
            else
                control->SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(itemId)));
        }
    } else if (!multiple) {
        control->SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)));
    }
    return true;
}
