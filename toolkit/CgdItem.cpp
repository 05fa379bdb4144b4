/*
 * Keeps a row's cells in a map ordered by index and leaves sibling and position questions to its
 * container. Measure stores the rectangle that HitTest later reads, so a row must be measured
 * before a point can hit it. A row without a container has no siblings and the row index -1.
 */
#include "toolkit/CgdItem.h"

#include "toolkit/CgdItemContainer.h"
#include "toolkit/ClfLookAndFeel.h"
#include "toolkit/Cqv2DDraw.h"

CgdItem::~CgdItem() = default;

CgdItem* CgdItem::GetPreviousSibling() const {
    return m_container ? m_container->GetItemBefore(this) : nullptr;
}

CgdItem* CgdItem::GetNextSibling() const {
    return m_container ? m_container->GetItemAfter(this) : nullptr;
}

void CgdItem::Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect&, std::uint32_t drawState,
                    int rowHeight, int, int) {
    if (!look)
        return;
    // The cells in index order, the text cells as the row's label.
    for (const auto& [index, cell] : m_cells)
        if (dynamic_cast<const CgdSubItemT<CqvString>*>(cell.get()))
            look->DrawListText(draw, cell->GetDisplayText(), static_cast<int>(drawState), rowHeight);
}

// With the origin at (10, 40), width 200 and row height 18, the kept rectangle is (10, 40, 210,
// 58). Without a drawing object the origin is (0, 0).
CqvRect CgdItem::Measure(Cqv2DDraw* draw, ClfLookAndFeel*, const CqvRect&, std::uint32_t, int rowHeight,
                         int width, int) {
    int x = 0, y = 0;
    if (draw)
        draw->GetOrigin(x, y);
    m_rect = CqvRect(x, y, x + width, y + rowHeight);
    return m_rect;
}

CgdItem* CgdItem::HitTest(const CqvPoint& point) {
    if (m_rect.IsEmpty())
        return nullptr;
    return point.x >= m_rect.left && point.x <= m_rect.right && point.y >= m_rect.top &&
                   point.y <= m_rect.bottom
               ? this
               : nullptr;
}

bool CgdItem::IsBefore(const CgdItem& other, int column, bool ascending) const {
    const CgdSubItem* mine = GetCell(column);
    const CgdSubItem* theirs = other.GetCell(column);
    if (!mine || !theirs)
        return true;
    return mine->IsBefore(*theirs, ascending);
}

int CgdItem::GetRowIndex() const {
    return m_container ? m_container->IndexOf(this) : -1;
}

// Replacing or erasing an entry deletes the cell it held, so pointers got earlier from GetCell for
// that index must not be used afterwards.
void CgdItem::SetCell(int index, CgdSubItem* cell) {
    if (cell)
        m_cells[index].reset(cell);
    else
        m_cells.erase(index);
}

CgdSubItem* CgdItem::GetCell(int index) const {
    const auto it = m_cells.find(index);
    return it == m_cells.end() ? nullptr : it->second.get();
}
