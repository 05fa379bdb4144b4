/*
 * Shows nested lists as a tree: a row can name a child list, and the answer for that list fills
 * the row with rows of its own. Answer sorts incoming data into a whole list, a single item or the
 * stored selection, and FindContainer finds the row, or the tree itself, that a list belongs to.
 * The other half turns mouse, keyboard and drag input into expanding, selecting and dropping. Rows
 * are held by plain pointers in m_namers, m_pending and m_dropTarget, so a row being removed has
 * to pass through ForgetRow.
 */
#include "toolkit/lists/CgdTreeCtrl.h"

#include "toolkit/controls/CbnIconChooser.h"
#include "toolkit/lists/CgdTreeItem.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CtkDragObject.h"

#include "kernel/data/CqvDataControl.h"
#include "platform/win/CpfClassRegistry.h"

#include "kernel/data/CqvItemData.h"

#include <algorithm>
#include <vector>

namespace {

// The constant exists for its initializer, which registers the class by name during static
// initialization.
const bool g_registered = CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdTreeCtrl>("CgdTreeCtrl");

constexpr int kLeftKey = 18;
constexpr int kRightKey = 20;

// Gives null for a null item too, so the result of a hit test can be passed straight in.
CgdAdvancedTreeItem* AsTree(CgdItem* item) {
    return dynamic_cast<CgdAdvancedTreeItem*>(item);
}

bool HasChildren(CgdItem* item) {
    CgdAdvancedTreeItem* tree = AsTree(item);
    return tree && tree->HasChildren();
}

// Lists a row before the rows below it and goes into collapsed rows as well.
void Descendants(CgdItem* item, std::vector<CgdItem*>& out) {
    out.push_back(item);
    if (CgdAdvancedTreeItem* tree = AsTree(item))
        for (CgdItem* child : tree->GetItems())
            Descendants(child, out);
}

} // namespace

CgdTreeCtrl::CgdTreeCtrl() {
    const int height = ClfLookAndFeelHandler::GetMetric(10);
    // Falls back to 16 when the look gives no usable height, since positions and the total height
    // are multiples of the row height.
    SetRowHeight(height > 0 ? height : 16);
}

CgdTreeCtrl::~CgdTreeCtrl() {
    m_dropTarget = nullptr;
    m_pending = nullptr;
}

// The two hooks enclose the change. They do not run for a row without children or one that is open
// already, so a caller need not test first.
void CgdTreeCtrl::ExpandRow(CgdAdvancedTreeItem* row) {
    if (!row || !row->HasChildren() || row->IsExpanded())
        return;
    OnExpandChanging(row);
    row->Expand();
    OnExpandChanged(row);
}

void CgdTreeCtrl::CollapseRow(CgdAdvancedTreeItem* row) {
    if (!row || !row->HasChildren() || row->IsCollapsed())
        return;
    OnExpandChanging(row);
    row->Collapse();
    OnExpandChanged(row);
}

void CgdTreeCtrl::ToggleRow(CgdAdvancedTreeItem* row) {
    if (!row || !row->HasChildren())
        return;
    OnExpandChanging(row);
    row->ToggleExpanded();
    OnExpandChanged(row);
}

CgdItemContainer* CgdTreeCtrl::FindContainer(int listId) {
    if (listId == GetCommandId())
        return this;
    // One row naming the list is the answer; with several, the first depth
    // first is, as the walk below finds it.
    const auto named = m_namers.find(listId);
    if (named != m_namers.end() && named->second.size() == 1 &&
        named->second.front()->GetChildListId() == listId)
        return named->second.front();
    for (CgdItem* item : GetItems()) {
        auto* row = dynamic_cast<CgdTreeItem*>(item);
        if (!row)
            continue;
        // A row is tested before its subtree, which makes the walk depth first, parents before
        // children.
        if (row->HasChildListId() && row->GetChildListId() == listId)
            return row;
        if (CgdItemContainer* found = row->FindChildContainer(listId))
            return found;
    }
    return nullptr;
}

CgdItem* CgdTreeCtrl::RowAt(CqvPoint point) {
    // Rows are measured first so that the hit test works on their present positions, and the point
    // is then turned into the logical coordinates it expects.
    CgdListCtrl::Measure();
    ClientToLogical(point);
    return CgdItemContainer::HitTest(point);
}

// An entry that is no item data gets child list -1, meaning none, and one without text an empty
// string. The new row is in no container yet; both callers add it.
CgdTreeItem* CgdTreeCtrl::MakeRow(std::int32_t listId, std::int32_t key, const CqvData* entry) {
    auto* row = new CgdTreeItem;
    const auto* item = dynamic_cast<const CqvItemData*>(entry);
    const auto* text = dynamic_cast<const CqvStringData*>(entry);
    row->SetKey(key);
    row->SetText(text ? text->GetText() : CqvString());
    row->SetChildListId(item ? item->GetLink() : -1);
    row->SetListId(listId);
    return row;
}

void CgdTreeCtrl::ReloadItems() {
    CqvDataControl* control = GetCurrentControl();
    // An answer without items leaves the present rows as they are.
    if (!control || control->HasNoItems())
        return;
    const std::int32_t listId = control->GetId();
    CgdItemContainer* container = FindContainer(listId);
    if (!container)
        return;
    // RefreshId may answer before it returns and so come back here one level deeper. The set of
    // lists asked for is therefore emptied at the outermost level alone. If list 5 names 7 and 7
    // names 5, loading 5 asks for 7, and the nested load finds 5 in the set and stops.
    if (m_loadDepth == 0)
        m_asked.clear();
    ++m_loadDepth;
    m_asked.insert(listId);
    container->RemoveAll();
    std::vector<std::int32_t> toAsk;
    for (auto it = control->ItemsBegin(); it != control->ItemsEnd(); ++it) {
        CgdTreeItem* row = MakeRow(listId, it->first, it->second.get());
        container->AddItem(row);
        const std::int32_t child = row->GetChildListId();
        if (child < 0)
            continue;
        // The child list is registered so that Answer recognizes its id when the rows arrive.
        if (!Handles(child))
            AddValue(child, -1);
        // Requests are collected and sent after the loop, because an immediate answer would
        // otherwise load rows while this loop is still walking the control's items. Two rows
        // naming the same list give one request.
        if (!m_asked.count(child) && std::find(toAsk.begin(), toAsk.end(), child) == toAsk.end())
            toAsk.push_back(child);
    }
    // Each list once per load, so lists that name each other end.
    for (std::int32_t child : toAsk)
        if (m_asked.insert(child).second)
            RefreshId(child);
    --m_loadDepth;
    Invalidate();
}

// A negative parameter for a handled list means the whole list, another value the key of one item.
// An answer for the data id that is not a handled list carries the stored selection.
void CgdTreeCtrl::Answer(std::int32_t dataId, std::int32_t parameter) {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    if (Handles(dataId) && parameter < 0) {
        ReloadItems();
        return;
    }
    if (Handles(dataId)) {
        CgdItemContainer* container = FindContainer(dataId);
        if (!container)
            return;
        // Matching rows are gathered first, since removing them during the walk would change the
        // list being walked.
        std::vector<CgdItem*> gone;
        for (CgdItem* item : container->GetItems())
            if (auto* row = dynamic_cast<CgdTreeItem*>(item); row && row->GetKey() == parameter)
                gone.push_back(row);
        for (CgdItem* row : gone)
            container->RemoveItem(row);
        // An answer for one key replaces its row: Answer(7, 3) drops the rows with key 3 from list
        // 7 and adds a new one if the control holds an item. Without an item the row is simply
        // gone.
        if (!control->HasNoItems()) {
            CgdTreeItem* row = MakeRow(dataId, parameter, control->ItemsBegin()->second.get());
            container->AddItem(row);
            const std::int32_t child = row->GetChildListId();
            if (child >= 0 && !Handles(child))
                AddValue(child, -1);
        }
        Invalidate();
        return;
    }
    if (control->GetId() == GetDataId())
        RestoreSelection();
}

// Reverses StoreValue: the entry's key is the row's key and its link the row's list, so key 3 with
// link 7 selects row 3 of list 7. Entries whose row is not loaded are skipped, and the last match
// ends up current and focused. It relies on a current control, which Answer has checked.
void CgdTreeCtrl::RestoreSelection() {
    CqvDataControl* control = GetCurrentControl();
    ClearSelection();
    for (auto it = control->ItemsBegin(); it != control->ItemsEnd(); ++it) {
        const auto* entry = dynamic_cast<const CqvItemData*>(it->second.get());
        if (!entry)
            continue;
        CgdItemContainer* container = FindContainer(entry->GetLink());
        if (!container)
            continue;
        for (CgdItem* item : container->GetItems()) {
            auto* row = dynamic_cast<CgdTreeItem*>(item);
            if (row && row->GetKey() == it->first && row->GetListId() == entry->GetLink()) {
                Select(row);
                SetCurrent(row);
                SetFocusItem(row);
                break;
            }
        }
    }
    Invalidate();
}

bool CgdTreeCtrl::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return false;
    // One entry per selected row: its key, with its list in the first integer.
    control->ClearItems();
    for (CgdItem* item : GetSelection())
        if (auto* row = dynamic_cast<CgdTreeItem*>(item))
            control->SetItem(row->GetKey(), new CqvItemData(row->GetText(), row->GetListId()));
    return true;
}

void CgdTreeCtrl::OnFirstRefresh() {
    CqvDataControl* control = GetCurrentControl();
    if (!control || control->GetId() != GetCommandId())
        return;
    // The top list counts as handled: a child naming it is not asked again.
    if (!Handles(control->GetId()))
        AddValue(control->GetId(), -1);
    ReloadItems();
}

void CgdTreeCtrl::UpdateValue() {
    AnswerCurrent();
}

void CgdTreeCtrl::Refresh(std::uint32_t mask) {
    // The rows come from the item lists, not from the selection's answer.
    CgdWidget::Refresh(mask);
}

// The current row is scrolled into view before the hook and the parent are told. Callers use this
// when the selection really changed and a plain Redraw otherwise.
void CgdTreeCtrl::OnSelectionChanged() {
    EnsureVisible(GetCurrent());
    OnSelectionChanging();
    NotifyParent(kEventSelectionChanged);
    Redraw();
}

// Makes the row the whole selection, or adds it to the selection when Shift is held and several
// rows are allowed. The result says whether the selection changed, which callers need to choose
// between OnSelectionChanged and a redraw.
bool CgdTreeCtrl::SelectOnly(CgdItem* row, const CqvToolEvent& event) {
    bool changed = false;
    if (!(AllowsMultiple() && (event.GetFlags() & CqvToolEvent::kShift))) {
        const int count = GetSelectedCount();
        if (count >= 2)
            changed = ClearSelection();
        else if (count == 1 && GetFocusItem() && GetSelection().front() == GetFocusItem() &&
                 GetFocusItem() != row)
            changed = Deselect(GetFocusItem());
        else if (count == 1 && GetSelection().front() != row)
            changed = ClearSelection();
    }
    SetFocusItem(row);
    // Select comes first in the expression because the short circuit would skip it once something
    // had been deselected.
    changed = Select(row) || changed;
    SetCurrent(row);
    SetFocusItem(row);
    return changed;
}

void CgdTreeCtrl::OnButtonDown(const CqvToolEvent& event) {
    if (event.GetFlags() & CqvToolEvent::kAlt)
        return;
    CgdItem* row = RowAt(event.GetPosition());
    CgdAdvancedTreeItem* tree = AsTree(row);
    CqvPoint at = event.GetPosition();
    ClientToLogical(at);
    // A click on the expand glyph opens or closes the row and leaves the selection alone.
    if (tree && tree->IsEnabled() && tree->IsInGlyph(at)) {
        ToggleRow(tree);
        Redraw();
        return;
    }
    const bool modified = (event.GetFlags() & (CqvToolEvent::kCtrl | CqvToolEvent::kShift)) != 0;
    // A plain press on a selected row may begin a drag of the whole selection, so narrowing it to
    // this row waits for the release. With three rows selected, press and release on one leaves
    // that one; a drag started in between clears m_pending and the release narrows nothing.
    if (!modified && m_dragEnabled && row && row->IsEnabled() && row->IsSelected())
        m_pending = row;
    CgdListCtrl::OnButtonDown(event);
}

void CgdTreeCtrl::OnButtonUp(const CqvToolEvent& event) {
    if (CgdItem* row = m_pending) {
        // Cleared before use, so one press narrows the selection at most once.
        m_pending = nullptr;
        ClearSelection();
        Select(row);
        SetCurrent(row);
        SetFocusItem(row);
    }
    CgdListCtrl::OnButtonUp(event);
}

void CgdTreeCtrl::OnDoubleClick(const CqvToolEvent& event) {
    OnBeforeInput();
    CgdItem* row = RowAt(event.GetPosition());
    CgdAdvancedTreeItem* tree = AsTree(row);
    CqvPoint at = event.GetPosition();
    ClientToLogical(at);
    if (tree && tree->IsEnabled() && tree->IsInGlyph(at)) {
        ToggleRow(tree);
        Redraw();
        return;
    }
    if (!row)
        return;
    // The hook runs before the double click changes the selection or opens the row.
    OnItemDoubleClicked(row);
    const bool changed = SelectOnly(row, event);
    CgdItem* focus = GetFocusItem();
    // SelectOnly has put the focus on the row. An enabled row with children is toggled, and the
    // one update that follows covers both changes, since OnSelectionChanged redraws too.
    if (focus && HasChildren(focus) && focus->IsEnabled()) {
        ToggleRow(AsTree(focus));
        if (changed)
            OnSelectionChanged();
        else
            Redraw();
    } else if (changed) {
        OnSelectionChanged();
    }
}

std::int32_t CgdTreeCtrl::GetContextMenu(const CqvToolEvent& event) {
    OnBeforeInput();
    CgdItem* row = RowAt(event.GetPosition());
    SetCurrent(row);
    // A row that is already selected keeps the whole selection, so the menu can apply to several
    // rows; another row becomes the sole selection first. Outside the rows the selection stays,
    // while the current and the focused row are cleared.
    if (row && !row->IsSelected()) {
        ClearSelection();
        Select(row);
        OnSelectionChanged();
    }
    SetFocusItem(row);
    auto* tree = dynamic_cast<CgdTreeItem*>(row);
    // The row's own menu goes before the tree's default one.
    return tree && tree->HasContextMenu() ? tree->GetContextMenu() : m_contextMenu;
}

void CgdTreeCtrl::OnMouseDrag(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    if (flags & CqvToolEvent::kAlt)
        CgdListCtrl::OnMouseDrag(event);
    // Dragging needs the left button without the right or middle one, and a press that began over
    // a row.
    if (!(flags & CqvToolEvent::kLeft) || (flags & (CqvToolEvent::kRight | CqvToolEvent::kMiddle)))
        return;
    if (!m_dragEnabled || GetSelectedCount() == 0 || !RowAt(event.GetPressPosition()))
        return;
    const long long dx = event.GetPosition().x - event.GetPressPosition().x;
    const long long dy = event.GetPosition().y - event.GetPressPosition().y;
    // Compares squared distances, which needs no root: a threshold of 5 is reached by a move of 3
    // and 4, as 9 + 16 = 25. The 64-bit type keeps the squares from overflowing.
    if (dx * dx + dy * dy >= static_cast<long long>(m_dragThreshold) * m_dragThreshold)
        StartDrag(event);
}

void CgdTreeCtrl::StartDrag(const CqvToolEvent&) {
    if (!m_dragEnabled)
        return;
    CqvDragManager::GetInstance().BeginDrag(CreateDragObject());
    if (m_dropTarget)
        m_dropTarget->SetDropHighlight(false);
    // Marks left from an earlier drag are dropped, and so is the pending row, so that the release
    // does not narrow the selection that was dragged.
    m_dropTarget = nullptr;
    m_pending = nullptr;
}

CqvDragObject* CgdTreeCtrl::CreateDragObject() {
    return new CtkDragObject;
}

// Works out the drop target afresh from the pointer, taking the highlight off the old one first. A
// container row is its own target; for another row the target is its parent. The choice stays in
// m_dropTarget, where AcceptDrop picks it up.
bool CgdTreeCtrl::CanAcceptDrop(CqvDragEvent& event) {
    if (!m_dragEnabled || !event.GetToolEvent())
        return false;
    CgdAdvancedTreeItem* row = AsTree(RowAt(event.GetToolEvent()->GetPosition()));
    if (m_dropTarget)
        m_dropTarget->SetDropHighlight(false);
    m_dropTarget = nullptr;
    if (!row) {
        Redraw();
        return false;
    }
    // Scrolling the row into view lets a drag reach rows beyond the edge.
    EnsureVisible(row);
    bool accepted = false;
    CgdAdvancedTreeItem* target = nullptr;
    if (row->IsContainerRow()) {
        accepted = AcceptsDrop(row, nullptr);
        target = row;
    } else {
        target = row->GetParentRow();
        accepted = AcceptsDrop(row, target);
    }
    if (target) {
        target->SetDropHighlight(true);
        m_dropTarget = target;
    }
    Redraw();
    return accepted;
}

void CgdTreeCtrl::AcceptDrop(CqvDragEvent&) {
    CgdAdvancedTreeItem* target = m_dropTarget;
    if (!target)
        return;
    target->SetDropHighlight(false);
    // The highlight and the pointer are cleared before Drop runs, so neither is left over whatever
    // Drop does with the rows.
    m_dropTarget = nullptr;
    if (target->IsContainerRow())
        Drop(target, nullptr);
    else
        Drop(target, target->GetParentRow());
    Redraw();
}

// Left closes an open row and otherwise goes to the parent; Right opens a closed row and otherwise
// goes to the first child. From an open row, Left pressed twice therefore closes it and then moves
// up. Other keys are treated by the list as a fresh press.
void CgdTreeCtrl::OnKeyRepeat(const CqvToolEvent& event) {
    const bool left = event.IsLogicalKey(kLeftKey), right = event.IsLogicalKey(kRightKey);
    if (!left && !right) {
        CgdListCtrl::OnKeyDown(event);
        return;
    }
    CgdListCtrl::Measure();
    CgdAdvancedTreeItem* focus = AsTree(GetFocusItem());
    if (!focus)
        return;
    CgdItem* target = nullptr;
    if (left) {
        if (focus->HasChildren() && focus->IsExpanded() && focus->IsEnabled()) {
            CollapseRow(focus);
            Redraw();
            return;
        }
        target = focus->GetParentRow();
    } else {
        if (focus->HasChildren() && focus->IsCollapsed() && focus->IsEnabled()) {
            ExpandRow(focus);
            Redraw();
            return;
        }
        target = focus->GetFirst();
    }
    // A top row has no parent and a leaf no first child, so the focus stays where it is.
    if (!target)
        return;
    if (SelectOnly(target, event))
        OnSelectionChanged();
    else
        Redraw();
}

// Together with GetPrevious, GetNext and GetLast this presents the visible rows of the tree as one
// flat list. Measure takes the scroll height from this count.
int CgdTreeCtrl::GetCount() const {
    return CgdAdvancedTreeItem::CountVisible(*this);
}

CgdItem* CgdTreeCtrl::GetPrevious(const CgdItem* item) const {
    return item ? item->GetPreviousRow() : nullptr;
}

CgdItem* CgdTreeCtrl::GetNext(const CgdItem* item) const {
    return item ? item->GetNextRow() : nullptr;
}

CgdItem* CgdTreeCtrl::GetLast() const {
    return CgdAdvancedTreeItem::LastVisible(*this);
}

// A position that meets no row falls back to the first row, so a tree with rows still has a place
// to start from.
CgdItem* CgdTreeCtrl::ItemAtTop(int rowHeight, const CqvRect& rect, int offset) const {
    long long n = offset;
    CgdItem* row = CgdAdvancedTreeItem::RowAt(*this, rowHeight, rect.top, n);
    return row ? row : GetFirst();
}

CgdItem* CgdTreeCtrl::ItemAtBottom(int rowHeight, const CqvRect& rect, int offset) const {
    long long n = offset;
    CgdItem* row = CgdAdvancedTreeItem::RowAt(*this, rowHeight, rect.bottom, n);
    // An empty tree is tested for because back() needs at least one item.
    return row ? row : (GetItems().empty() ? nullptr : GetItems().back());
}

void CgdTreeCtrl::ForgetRow(CgdItem* item) {
    // The row and everything below it go together.
    std::vector<CgdItem*> rows;
    // The rows are collected before anything is dropped. Rows below the removed one need the same
    // care, since m_namers, m_pending or m_dropTarget may point to one of them.
    Descendants(item, rows);
    for (CgdItem* row : rows) {
        if (auto* named = dynamic_cast<CgdTreeItem*>(row); named && named->GetFiledListId() >= 0)
            Unfile(named);
        if (row == m_pending)
            m_pending = nullptr;
        if (row == m_dropTarget)
            m_dropTarget = nullptr;
        CgdListCtrl::OnItemRemoving(row);
    }
}

void CgdTreeCtrl::OnItemRemoving(CgdItem* item) {
    ForgetRow(item);
}

void CgdTreeCtrl::OnItemAdded(CgdItem* item) {
    CgdListCtrl::OnItemAdded(item);
    auto* row = dynamic_cast<CgdTreeItem*>(item);
    if (!row || !row->HasChildListId())
        return;
    // A row that is added again leaves its old entry first; filed twice, it would look like two
    // rows naming the list and FindContainer would lose its shortcut.
    if (row->GetFiledListId() >= 0)
        Unfile(row);
    // The row remembers the id it is filed under, so Unfile finds the right entry even if its
    // child list changes later.
    row->SetFiledListId(row->GetChildListId());
    m_namers[row->GetChildListId()].push_back(row);
}

void CgdTreeCtrl::Unfile(CgdTreeItem* row) {
    const auto it = m_namers.find(row->GetFiledListId());
    row->SetFiledListId(-1);
    if (it == m_namers.end())
        return;
    std::erase(it->second, row);
    // Empty entries are removed, so the map holds just lists that some filed row names.
    if (it->second.empty())
        m_namers.erase(it);
}

void CgdTreeCtrl::PaintContent(Cqv2DDraw* draw) {
    ApplyFont(draw);
    CqvColor frame(0, 0, 0);
    ClfLookAndFeelHandler::GetSysColor(1, frame);
    draw->SetTextColor(frame);
    const CqvRect view = ContentViewport();
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    // Each row clipped to its own band, so that its cells sit in it.
    CgdItemContainer::Paint(draw, look, view, GetDrawState(), GetRowHeight(), view.Width(), GetIndent());
}

// Walks the top rows with the drawing origin as a cursor and unites the rectangles of rows and
// their children. The origin is put back at the end, so the caller's drawing is not shifted.
CqvRect CgdTreeCtrl::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                             std::uint32_t drawState, int rowHeight, int width, int indent) {
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    CqvRect bounds;
    bool first = true;
    const auto join = [&](const CqvRect& r) {
        // Empty rectangles are skipped, and the first real one replaces the default, which would
        // otherwise pull the bounds to the zero corner.
        if (r.IsEmpty())
            return;
        bounds = first ? r : bounds.Union(r);
        first = false;
    };
    for (CgdItem* item : GetItems()) {
        join(item->Measure(draw, look, view, drawState, rowHeight, width, indent));
        int x = 0, y = 0;
        // The origin is read before the children are measured, so the next row's place does not
        // depend on where they leave it. With a row height of 20 and an open row whose count is 3,
        // the next row starts 60 + 20 = 80 lower.
        draw->GetOrigin(x, y);
        if (CgdAdvancedTreeItem* tree = AsTree(item)) {
            join(tree->MeasureChildren(draw, look, view, drawState, rowHeight, indent));
            if (tree->HasChildren() && tree->IsExpanded())
                y += rowHeight * tree->GetCount();
        }
        draw->SetOrigin(x, y + rowHeight);
    }
    draw->SetOrigin(x0, y0);
    // The whole height of the visible rows, so the last one can be scrolled to.
    const int bottom = y0 + rowHeight * GetCount();
    // If nothing had an area, the result has no width but still the full height, for example 200
    // for ten rows of 20.
    if (first)
        return CqvRect(x0, y0, x0, bottom);
    return CqvRect(bounds.left, bounds.top, bounds.right, std::max(bounds.bottom, bottom));
}
