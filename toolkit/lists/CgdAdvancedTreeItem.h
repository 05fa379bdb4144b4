// A tree row: a row and the container of its child rows at once. It adds the
// expanded state (new rows are expanded), the expand glyph, the connecting
// lines, and the walk over the visible rows that the arrow keys use.
#pragma once

#include "toolkit/lists/CgdItem.h"
#include "toolkit/lists/CgdItemContainer.h"

class CgdAdvancedTreeItem : public CgdItem, public CgdItemContainer {
public:
    CgdAdvancedTreeItem();
    ~CgdAdvancedTreeItem() override;

    // The visible walk, which descends into expanded rows only.
    CgdItem* GetPreviousRow() const override;
    CgdItem* GetNextRow() const override;
    // The same walk, whatever is expanded.
    CgdItem* GetPreviousItem() const override;
    CgdItem* GetNextItem() const override;
    void Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t flags,
              int rowHeight) override;
    CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t flags,
                    int rowHeight) override;
    CgdItem* HitTest(const CqvPoint& point) override;
    // Draws the children below the row, indented; leaves the origin below the
    // last drawn descendant.
    virtual void DrawChildren(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t flags,
                              int rowHeight, int indent);
    virtual CqvRect MeasureChildren(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                                    std::uint32_t flags, int rowHeight, int indent);

    bool HasChildren() const { return !GetItems().empty(); }
    bool IsExpanded() const { return (GetState() & kExpanded) != 0; }
    bool IsCollapsed() const { return !IsExpanded(); }
    void Expand();
    void Collapse();
    void ToggleExpanded();
    bool IsContainerRow() const { return m_containerRow; }
    void SetContainerRow(bool on) { m_containerRow = on; }
    void SetDropHighlight(bool on) { SetFlag(kDropHighlight, on); }
    bool IsDropHighlighted() const { return (GetState() & kDropHighlight) != 0; }
    bool IsInGlyph(const CqvPoint& point) const { return !m_glyph.IsEmpty() && m_glyph.Contains(point); }
    const CqvRect& GetGlyphRect() const { return m_glyph; }
    // The tree row that holds this one, null at the top level.
    CgdAdvancedTreeItem* GetParentRow() const { return dynamic_cast<CgdAdvancedTreeItem*>(GetOwner()); }

    // The container part.
    int GetCount() const override;
    void OnItemAdded(CgdItem* item) override;
    void OnItemRemoving(CgdItem* item) override;
    void SetDirty(bool on) override;
    CgdItem* GetLast() const override;
    CgdItem* ItemAtTop(int rowHeight, const CqvRect& rect, int offset) const override;
    CgdItem* ItemAtBottom(int rowHeight, const CqvRect& rect, int offset) const override;

    // Visible rows below the rows of a container (expanded rows with children add theirs).
    static int CountVisible(const CgdItemContainer& container);
    // The deepest last visible row of a container.
    static CgdItem* LastVisible(const CgdItemContainer& container);
    // The visible row whose band n·h + 1 < y ≤ (n + 1)·h holds y, the first
    // row being row n; null when none does.
    static CgdItem* RowAt(const CgdItemContainer& container, int rowHeight, long long y, long long& n);

private:
    CqvRect m_glyph;
    bool m_containerRow = false;
};
