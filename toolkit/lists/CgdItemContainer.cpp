#include "toolkit/lists/CgdItemContainer.h"

#include "toolkit/lists/CgdAdvancedTreeItem.h"
#include "toolkit/lists/CgdItem.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvRegion.h"

#include <algorithm>

namespace {

const std::vector<CgdItem*>& NoItems() {
    static const std::vector<CgdItem*> none;
    return none;
}

} // namespace

CgdItemContainer::~CgdItemContainer() {
    // Rows go without the hooks of a derived container, which is gone by now.
    if (m_items)
        for (CgdItem* item : *m_items)
            delete item;
}

int CgdItemContainer::GetCount() const {
    return m_items ? static_cast<int>(m_items->size()) : 0;
}

const std::vector<CgdItem*>& CgdItemContainer::GetItems() const {
    return m_items ? *m_items : NoItems();
}

int CgdItemContainer::IndexOf(const CgdItem* item) const {
    const std::vector<CgdItem*>& items = GetItems();
    const auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void CgdItemContainer::AddItem(CgdItem* item) {
    if (!item)
        return;
    if (!m_items)
        m_items = std::make_unique<std::vector<CgdItem*>>();
    item->SetContainer(this);
    m_items->push_back(item);
    OnItemAdded(item);
    SetDirty(true);
}

void CgdItemContainer::RemoveItem(CgdItem* item) {
    if (!item || !m_items || IndexOf(item) < 0)
        return;
    OnItemRemoving(item);
    m_items->erase(std::find(m_items->begin(), m_items->end(), item));
    delete item;
    SetDirty(true);
}

void CgdItemContainer::RemoveAll() {
    while (m_items && !m_items->empty())
        RemoveItem(m_items->back());
    m_items.reset();
    SetDirty(true);
}

CgdItem* CgdItemContainer::GetPrevious(const CgdItem* item) const {
    return item ? item->GetPreviousSibling() : nullptr;
}

CgdItem* CgdItemContainer::GetNext(const CgdItem* item) const {
    return item ? item->GetNextSibling() : nullptr;
}

CgdItem* CgdItemContainer::GetItemAfter(const CgdItem* item) const {
    const int at = IndexOf(item);
    return at < 0 || at + 1 >= static_cast<int>(GetItems().size())
               ? nullptr
               : (*m_items)[static_cast<std::size_t>(at + 1)];
}

CgdItem* CgdItemContainer::GetItemBefore(const CgdItem* item) const {
    const int at = IndexOf(item);
    return at <= 0 ? nullptr : (*m_items)[static_cast<std::size_t>(at - 1)];
}

CgdItem* CgdItemContainer::GetFirst() const {
    return GetItems().empty() ? nullptr : m_items->front();
}

CgdItem* CgdItemContainer::GetLast() const {
    return GetItems().empty() ? nullptr : m_items->back();
}

CgdItem* CgdItemContainer::ItemAtTop(int rowHeight, const CqvRect& rect, int offset) const {
    if (rect.top == 0)
        return GetFirst();
    return ItemAtBottom(rowHeight, CqvRect(rect.left, rect.top, rect.right, rect.top), offset);
}

CgdItem* CgdItemContainer::ItemAtBottom(int rowHeight, const CqvRect& rect, int offset) const {
    const std::vector<CgdItem*>& items = GetItems();
    const long long edge = rect.bottom;
    for (std::size_t r = 0; r < items.size(); ++r) {
        const long long above = static_cast<long long>(rowHeight) * (offset + static_cast<long long>(r));
        if (above + 1 < edge && edge <= above + rowHeight)
            return items[r];
    }
    return nullptr;
}

bool CgdItemContainer::ClipToRow(Cqv2DDraw* draw, const CqvRect& view, int width, int rowHeight) {
    int x = 0, y = 0;
    draw->GetOrigin(x, y);
    const CqvRect band(x, y, x + width, y + rowHeight);
    const CqvRect hit(std::max(band.left, view.left), std::max(band.top, view.top),
                      std::min(band.right, view.right), std::min(band.bottom, view.bottom));
    if (hit.left >= hit.right || hit.top >= hit.bottom)
        return false;
    // The band is where the origin stands; the clip is given in drawing
    // coordinates, which the draw moves by that same origin.
    draw->SetClip(CqvRegion(CqvRect(view.left - x, hit.top - y, view.right - x, hit.bottom - y), 0));
    return true;
}

void CgdItemContainer::Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                             std::uint32_t drawState, int rowHeight, int width, int indent) {
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    const CqvRegion oldClip = draw->GetClip();
    for (CgdItem* item : GetItems()) {
        if (ClipToRow(draw, view, width, rowHeight))
            PaintItem(draw, look, view, drawState, rowHeight, width, indent, item);
        // A row scrolled away may still have children in view.
        if (auto* tree = dynamic_cast<CgdAdvancedTreeItem*>(item))
            tree->DrawChildren(draw, look, view, drawState, rowHeight, indent);
        draw->OffsetOrigin(0, rowHeight);
    }
    draw->SetClip(oldClip);
    draw->SetOrigin(x0, y0);
}

void CgdItemContainer::PaintItem(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                                 std::uint32_t drawState, int rowHeight, int width, int indent,
                                 CgdItem* item) {
    item->Paint(draw, look, view, drawState, rowHeight, width, indent);
}

CqvRect CgdItemContainer::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                                  std::uint32_t drawState, int rowHeight, int width, int indent) {
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    CqvRect bounds;
    bool first = true;
    for (CgdItem* item : GetItems()) {
        const CqvRect r = item->Measure(draw, look, view, drawState, rowHeight, width, indent);
        if (first) {
            bounds = r;
            first = false;
        } else {
            bounds = CqvRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                             std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom));
        }
        draw->OffsetOrigin(0, rowHeight);
    }
    draw->SetOrigin(x0, y0);
    return bounds;
}

CgdItem* CgdItemContainer::HitTest(const CqvPoint& point) const {
    for (CgdItem* item : GetItems())
        if (CgdItem* hit = item->HitTest(point))
            return hit;
    return nullptr;
}

void CgdItemContainer::Sort() {
    if (!m_items)
        return;
    const int column = m_sortColumn;
    const bool ascending = m_ascending;
    std::stable_sort(m_items->begin(), m_items->end(),
                     [column, ascending](const CgdItem* a, const CgdItem* b) {
                         return a->Compare(*b, column, ascending) && !b->Compare(*a, column, ascending);
                     });
    SetDirty(true);
}
