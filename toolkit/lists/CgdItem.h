// A row of an owner-drawn list or tree: its owner container, its state flags,
// its typed cells filed by column, and the rectangle it was last measured at.
#pragma once

#include "toolkit/lists/CgdSubItemT.h"

#include "foundation/geometry/CqvRect.h"

#include <cstdint>
#include <map>
#include <memory>

class CgdItemContainer;
class ClfLookAndFeel;
class Cqv2DDraw;

class CgdItem {
public:
    // State flags.
    static constexpr std::uint32_t kEnabled = 0x2;
    static constexpr std::uint32_t kSelected = 0x8;
    static constexpr std::uint32_t kExpanded = 0x8000;
    static constexpr std::uint32_t kContainerRow = 0x10000;
    static constexpr std::uint32_t kDropHighlight = 0x20000;

    CgdItem() = default;
    CgdItem(const CgdItem&) = delete;
    CgdItem& operator=(const CgdItem&) = delete;
    virtual ~CgdItem();

    // Rows in the owner, and the visible walk (the same for a flat list).
    virtual CgdItem* GetPreviousRow() const { return GetPreviousSibling(); }
    virtual CgdItem* GetNextRow() const { return GetNextSibling(); }
    virtual CgdItem* GetPreviousItem() const;
    virtual CgdItem* GetNextItem() const;
    // Draws the cells from left to right at the drawing origin.
    virtual void Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t flags,
                      int rowHeight);
    // The union of the cells' rectangles at the origin; kept as the row's rectangle.
    virtual CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t flags,
                            int rowHeight);
    // The row when its kept rectangle holds the point.
    virtual CgdItem* HitTest(const CqvPoint& point);

    // The container's calls; a plain row draws and measures as above.
    virtual void Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                       int rowHeight, int width, int indent);
    virtual CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                            std::uint32_t drawState, int rowHeight, int width, int indent);

    CgdItem* GetPreviousSibling() const;
    CgdItem* GetNextSibling() const;
    CgdItem* GetPreviousInDisplay() const { return GetPreviousRow(); }
    CgdItem* GetNextInDisplay() const { return GetNextRow(); }

    // Whether this row's cell of the column sorts before the other row's; a
    // missing cell on either side answers true.
    bool Compare(const CgdItem& other, int column, bool ascending) const;

    CgdItemContainer* GetOwner() const { return m_container; }
    void SetOwner(CgdItemContainer* owner) { m_container = owner; }
    CgdItemContainer* GetContainer() const { return m_container; }
    void SetContainer(CgdItemContainer* container) { m_container = container; }

    void SetEnabled(bool on) { SetFlag(kEnabled, on); }
    bool IsEnabled() const { return (m_state & kEnabled) != 0; }
    void SetSelectable(bool on);
    bool IsSelectable() const { return m_selectable; }
    // Refused (false, nothing changes) unless the row is selectable and enabled.
    bool SetSelected(bool on);
    bool IsSelected() const { return (m_state & kSelected) != 0; }
    std::uint32_t GetState() const { return m_state; }

    // The position among the owner's rows.
    int GetRowIndex() const;
    // Takes ownership; a cell already under the column is replaced. Tells the owner.
    bool SetCell(int column, CgdSubItem* cell);
    CgdSubItem* GetCell(int column) const;
    bool HasCell(int column) const { return GetCell(column) != nullptr; }
    // Copies of the other row's cells, then its enabled, selectable and selected states.
    void Assign(const CgdItem& other);

    // Empty until measured.
    const CqvRect& GetRect() const { return m_rect; }
    int GetCenterY() const { return (m_rect.top + m_rect.bottom) / 2; }

protected:
    void SetFlag(std::uint32_t flag, bool on) { m_state = on ? (m_state | flag) : (m_state & ~flag); }
    // The cells with the row's selected and enabled bits in the flags.
    void DrawCells(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t cellFlags, int rowHeight);
    std::uint32_t CellFlags(std::uint32_t flags) const;

    CqvRect m_rect;

private:
    CgdItemContainer* m_container = nullptr;
    bool m_selectable = true;
    std::uint32_t m_state = kEnabled;
    std::map<int, std::unique_ptr<CgdSubItem>> m_cells;
};
