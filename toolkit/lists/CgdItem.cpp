#include "toolkit/lists/CgdItem.h"

#include "toolkit/lists/CgdItemContainer.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvRegion.h"

CgdItem::~CgdItem() = default;

CgdItem* CgdItem::GetPreviousSibling() const {
    return m_container ? m_container->GetItemBefore(this) : nullptr;
}

CgdItem* CgdItem::GetNextSibling() const {
    return m_container ? m_container->GetItemAfter(this) : nullptr;
}

CgdItem* CgdItem::GetPreviousItem() const {
    return m_container ? m_container->GetPrevious(this) : nullptr;
}

CgdItem* CgdItem::GetNextItem() const {
    return m_container ? m_container->GetNext(this) : nullptr;
}

std::uint32_t CgdItem::CellFlags(std::uint32_t flags) const {
    flags = IsSelected() ? (flags | kSelected) : (flags & ~kSelected);
    return IsEnabled() ? (flags | kEnabled) : (flags & ~kEnabled);
}

void CgdItem::DrawCells(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t cellFlags, int rowHeight) {
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    // A band taller than the row centres it.
    const int clipHeight = draw->GetClip().GetBoundingBox().Height();
    if (clipHeight > rowHeight)
        draw->OffsetOrigin(0, (clipHeight - rowHeight) / 2);
    for (const auto& [column, cell] : m_cells)
        cell->Draw(draw, look, cellFlags, rowHeight);
    draw->SetOrigin(x0, y0);
}

void CgdItem::Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect&, std::uint32_t flags,
                   int rowHeight) {
    DrawCells(draw, look, CellFlags(flags), rowHeight);
}

CqvRect CgdItem::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect&, std::uint32_t flags,
                         int rowHeight) {
    const std::uint32_t cellFlags = CellFlags(flags);
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    CqvRect bounds;
    bool first = true;
    for (const auto& [column, cell] : m_cells) {
        int x = 0, y = 0;
        draw->GetOrigin(x, y);
        CqvRect r = cell->Measure(draw, look, cellFlags, rowHeight);
        r.Set(r.left + x - x0, r.top + y - y0, r.right + x - x0, r.bottom + y - y0);
        if (first) {
            bounds = r;
            first = false;
        } else if (!r.IsEmpty()) {
            bounds = bounds.IsEmpty() ? r : bounds.Union(r);
        }
    }
    draw->SetOrigin(x0, y0);
    m_rect = CqvRect(bounds.left + x0, bounds.top + y0, bounds.right + x0, bounds.bottom + y0);
    return m_rect;
}

void CgdItem::Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                    int rowHeight, int, int) {
    Draw(draw, look, view, drawState, rowHeight);
}

CqvRect CgdItem::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                         int rowHeight, int, int) {
    return Measure(draw, look, view, drawState, rowHeight);
}

CgdItem* CgdItem::HitTest(const CqvPoint& point) {
    if (m_rect.IsEmpty())
        return nullptr;
    return m_rect.Contains(point) ? this : nullptr;
}

bool CgdItem::Compare(const CgdItem& other, int column, bool ascending) const {
    const CgdSubItem* mine = GetCell(column);
    if (!mine)
        return true;
    return mine->Compare(other.GetCell(column), ascending);
}

void CgdItem::SetSelectable(bool on) {
    if (!on)
        SetFlag(kSelected, false);
    m_selectable = on;
}

bool CgdItem::SetSelected(bool on) {
    if (!m_selectable || !IsEnabled())
        return false;
    SetFlag(kSelected, on);
    return true;
}

int CgdItem::GetRowIndex() const {
    return m_container ? m_container->IndexOf(this) : -1;
}

bool CgdItem::SetCell(int column, CgdSubItem* cell) {
    if (cell)
        m_cells[column].reset(cell);
    else
        m_cells.erase(column);
    if (!m_container)
        return true;
    m_container->SetDirty(true);
    return true;
}

CgdSubItem* CgdItem::GetCell(int column) const {
    const auto it = m_cells.find(column);
    return it == m_cells.end() ? nullptr : it->second.get();
}

void CgdItem::Assign(const CgdItem& other) {
    if (&other == this)
        return;
    m_cells.clear();
    for (const auto& [column, cell] : other.m_cells)
        m_cells[column].reset(cell->Clone());
    if (m_container)
        m_container->SetDirty(true);
    SetEnabled(other.IsEnabled());
    SetSelectable(other.IsSelectable());
    SetSelected(other.IsSelected());
}
