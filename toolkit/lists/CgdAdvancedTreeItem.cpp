#include "toolkit/lists/CgdAdvancedTreeItem.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvRegion.h"

#include <algorithm>

namespace {

CgdAdvancedTreeItem* AsTree(CgdItem* item) {
    return dynamic_cast<CgdAdvancedTreeItem*>(item);
}

bool ShowsChildren(const CgdItem* item) {
    const auto* tree = dynamic_cast<const CgdAdvancedTreeItem*>(item);
    return tree && tree->HasChildren() && tree->IsExpanded();
}

CqvRect Join(const CqvRect& a, const CqvRect& b) {
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return a.Union(b);
}

} // namespace

CgdAdvancedTreeItem::CgdAdvancedTreeItem() {
    SetFlag(kExpanded, true);
    SetFlag(kDropHighlight, false);
}

CgdAdvancedTreeItem::~CgdAdvancedTreeItem() = default;

int CgdAdvancedTreeItem::CountVisible(const CgdItemContainer& container) {
    int count = 0;
    for (CgdItem* child : container.GetItems()) {
        ++count;
        if (ShowsChildren(child))
            count += CountVisible(*AsTree(child));
    }
    return count;
}

CgdItem* CgdAdvancedTreeItem::LastVisible(const CgdItemContainer& container) {
    const std::vector<CgdItem*>& rows = container.GetItems();
    if (rows.empty())
        return nullptr;
    CgdItem* last = rows.back();
    return ShowsChildren(last) ? LastVisible(*AsTree(last)) : last;
}

CgdItem* CgdAdvancedTreeItem::RowAt(const CgdItemContainer& container, int rowHeight, long long y,
                                    long long& n) {
    const long long h = rowHeight;
    for (CgdItem* child : container.GetItems()) {
        if (n * h + 1 < y && y <= (n + 1) * h)
            return child;
        if (ShowsChildren(child)) {
            long long inner = n + 1;
            if (CgdItem* hit = RowAt(*AsTree(child), rowHeight, y, inner))
                return hit;
            n += 1 + CountVisible(*AsTree(child));
        } else {
            ++n;
        }
    }
    return nullptr;
}

int CgdAdvancedTreeItem::GetCount() const {
    return CountVisible(*this);
}

void CgdAdvancedTreeItem::OnItemAdded(CgdItem* item) {
    m_containerRow = true;
    if (CgdItemContainer* owner = GetOwner())
        owner->OnItemAdded(item);
}

void CgdAdvancedTreeItem::OnItemRemoving(CgdItem* item) {
    // The control above forgets every pointer to the row and its descendants.
    if (CgdItemContainer* owner = GetOwner())
        owner->OnItemRemoving(item);
}

void CgdAdvancedTreeItem::SetDirty(bool on) {
    CgdItemContainer::SetDirty(on);
    if (CgdItemContainer* owner = GetOwner())
        owner->SetDirty(on);
}

CgdItem* CgdAdvancedTreeItem::GetLast() const {
    return LastVisible(*this);
}

CgdItem* CgdAdvancedTreeItem::ItemAtTop(int rowHeight, const CqvRect& rect, int offset) const {
    long long n = offset;
    return RowAt(*this, rowHeight, rect.top, n);
}

CgdItem* CgdAdvancedTreeItem::ItemAtBottom(int rowHeight, const CqvRect& rect, int offset) const {
    long long n = offset;
    return RowAt(*this, rowHeight, rect.bottom, n);
}

void CgdAdvancedTreeItem::Expand() {
    if (IsCollapsed())
        SetDirty(true);
    SetFlag(kExpanded, true);
}

void CgdAdvancedTreeItem::Collapse() {
    if (IsExpanded())
        SetDirty(true);
    SetFlag(kExpanded, false);
}

void CgdAdvancedTreeItem::ToggleExpanded() {
    if (IsExpanded())
        Collapse();
    else
        Expand();
}

CgdItem* CgdAdvancedTreeItem::GetPreviousRow() const {
    CgdItem* previous = GetPreviousSibling();
    if (!previous)
        return GetParentRow();
    return ShowsChildren(previous) ? LastVisible(*AsTree(previous)) : previous;
}

CgdItem* CgdAdvancedTreeItem::GetNextRow() const {
    if (HasChildren() && IsExpanded())
        return GetFirst();
    for (const CgdItem* row = this; row;) {
        if (CgdItem* next = row->GetNextSibling())
            return next;
        row = dynamic_cast<const CgdAdvancedTreeItem*>(row)->GetParentRow();
    }
    return nullptr;
}

CgdItem* CgdAdvancedTreeItem::GetPreviousItem() const {
    CgdItem* previous = GetPreviousSibling();
    if (!previous)
        return GetParentRow();
    // The deepest last descendant, expanded or not.
    while (CgdAdvancedTreeItem* tree = AsTree(previous)) {
        if (!tree->HasChildren())
            break;
        previous = tree->GetItems().back();
    }
    return previous;
}

CgdItem* CgdAdvancedTreeItem::GetNextItem() const {
    if (HasChildren())
        return GetFirst();
    for (const CgdItem* row = this; row;) {
        if (CgdItem* next = row->GetNextSibling())
            return next;
        row = dynamic_cast<const CgdAdvancedTreeItem*>(row)->GetParentRow();
    }
    return nullptr;
}

void CgdAdvancedTreeItem::Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t,
                               int rowHeight) {
    const int h = rowHeight, half = h / 2;
    std::uint32_t flags = 0;
    if (HasChildren() && IsExpanded())
        flags |= kExpanded;
    if (m_containerRow)
        flags |= kContainerRow;
    if (IsEnabled())
        flags |= kEnabled;
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    if (look) {
        // The background spans the visible width, whatever the indent.
        draw->SetOrigin(view.left, y0);
        look->DrawListBack(draw, CqvRect(x0 - view.left, 0, view.Width(), h), static_cast<int>(flags), h);
        draw->SetOrigin(x0, y0);
        // Only the very first row starts its line in the middle; the last of
        // a container ends there.
        if (!GetPreviousRow())
            look->DrawTreeLine(draw, half - 1, half, 0, half + 1, true);
        else if (!GetNextSibling())
            look->DrawTreeLine(draw, half - 1, 0, 0, half, true);
        else
            look->DrawTreeLine(draw, half - 1, 0, 0, h + 1, true);
        look->DrawTreeLine(draw, half - 1, half - 1, half + 1, 0, true);
    }
    m_glyph = CqvRect();
    if (HasChildren() && look)
        m_glyph = look->DrawTreeGlyph(draw, 0, 0, h, h, IsCollapsed());
    draw->OffsetOrigin(h, 0);
    std::uint32_t rowFlags = IsDropHighlighted() ? (flags | kDropHighlight) : (flags & ~kDropHighlight);
    DrawCells(draw, look, CellFlags(rowFlags), rowHeight);
    draw->SetOrigin(x0, y0);
}

void CgdAdvancedTreeItem::DrawChildren(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                                       std::uint32_t flags, int rowHeight, int indent) {
    if (!HasChildren() || !IsExpanded())
        return;
    const int h = rowHeight, half = h / 2;
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    const CqvRegion saved = draw->GetClip();
    draw->SetOrigin(x0 + indent, y0 + h);
    for (CgdItem* child : GetItems()) {
        // Each child in its own band, as the container draws its rows.
        if (CgdItemContainer::ClipToRow(draw, view, view.Width(), h))
            child->Draw(draw, look, view, flags, rowHeight);
        if (CgdAdvancedTreeItem* tree = AsTree(child))
            tree->DrawChildren(draw, look, view, flags, rowHeight, indent);
        draw->OffsetOrigin(0, h);
    }
    draw->SetClip(saved);
    int x1 = 0, y1 = 0;
    draw->GetOrigin(x1, y1);
    const int childrenHeight = y1 - (y0 + h);
    // The row's line goes on past its children to its next sibling.
    if (GetNextSibling() && look) {
        draw->SetOrigin(x0, y0 + h);
        CqvRect clip(x0, y0 + h, x0 + view.Width() - 1, y0 + h + childrenHeight + 1);
        clip = CqvRect(std::max(clip.left, view.left), std::max(clip.top, view.top),
                       std::min(clip.right, view.right), std::min(clip.bottom, view.bottom));
        if (clip.left < clip.right && clip.top < clip.bottom) {
            // In drawing coordinates of the origin just set.
            draw->SetClip(CqvRegion(CqvRect(clip.left - x0, clip.top - y0 - h, clip.right - x0,
                                            clip.bottom - y0 - h),
                                    0));
            look->DrawTreeLine(draw, half - 1, 0, 0, childrenHeight + 1, true);
        }
        draw->SetClip(saved);
    }
    // On the band of the last drawn descendant.
    draw->SetOrigin(x0, y1 - h);
}

CqvRect CgdAdvancedTreeItem::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                                     std::uint32_t flags, int rowHeight) {
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    draw->OffsetOrigin(rowHeight, 0);
    CgdItem::Measure(draw, look, view, flags, rowHeight);
    draw->SetOrigin(x0, y0);
    m_rect = Join(m_rect, m_glyph);
    return m_rect;
}

CqvRect CgdAdvancedTreeItem::MeasureChildren(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                                             std::uint32_t flags, int rowHeight, int indent) {
    if (!HasChildren() || !IsExpanded())
        return CqvRect();
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    draw->SetOrigin(x0 + indent, y0 + rowHeight);
    CqvRect bounds;
    for (CgdItem* child : GetItems()) {
        bounds = Join(bounds, child->Measure(draw, look, view, flags, rowHeight));
        if (CgdAdvancedTreeItem* tree = AsTree(child)) {
            int cx = 0, cy = 0;
            draw->GetOrigin(cx, cy);
            bounds = Join(bounds, tree->MeasureChildren(draw, look, view, flags, rowHeight, indent));
            const int below = tree->HasChildren() && tree->IsExpanded() ? tree->GetCount() : 0;
            draw->SetOrigin(cx, cy + rowHeight * below);
        }
        draw->OffsetOrigin(0, rowHeight);
    }
    draw->SetOrigin(x0, y0);
    return bounds;
}

CgdItem* CgdAdvancedTreeItem::HitTest(const CqvPoint& point) {
    if (!m_rect.IsEmpty() && m_rect.Contains(point))
        return this;
    if (HasChildren() && IsInGlyph(point))
        return this;
    if (HasChildren() && IsExpanded())
        for (CgdItem* child : GetItems())
            if (CgdItem* hit = child->HitTest(point))
                return hit;
    return nullptr;
}
