// A row of an owner-drawn list or tree: its container, its selected flag, its
// typed cells filed by index, and the rectangle it was last measured at.
#pragma once

#include "toolkit/CgdSubItemT.h"

#include "foundation/CqvRect.h"

#include <cstdint>
#include <map>
#include <memory>

class CgdItemContainer;
class ClfLookAndFeel;
class Cqv2DDraw;

class CgdItem {
public:
    CgdItem() = default;
    CgdItem(const CgdItem&) = delete;
    CgdItem& operator=(const CgdItem&) = delete;
    virtual ~CgdItem();

    virtual CgdItem* GetPreviousSibling() const;
    virtual CgdItem* GetNextSibling() const;
    // Display order: the same as the siblings for a flat list.
    virtual CgdItem* GetPreviousInDisplay() const { return GetPreviousSibling(); }
    virtual CgdItem* GetNextInDisplay() const { return GetNextSibling(); }
    // Paints the row in its band at the drawing object's origin.
    virtual void Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                       int rowHeight, int width, int indent);
    // Answers the row's rectangle for its band at the origin and keeps it.
    virtual CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                            std::uint32_t drawState, int rowHeight, int width, int indent);
    // The item when the point lies in its kept rectangle (edges included).
    virtual CgdItem* HitTest(const CqvPoint& point);
    // Whether this row sorts before the other on the cell; a missing cell
    // sorts first.
    virtual bool IsBefore(const CgdItem& other, int column, bool ascending) const;

    CgdItemContainer* GetContainer() const { return m_container; }
    void SetContainer(CgdItemContainer* container) { m_container = container; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    // The position among all rows, for ordering the ends of a range.
    int GetRowIndex() const;
    // Takes ownership; replaces what the index held.
    void SetCell(int index, CgdSubItem* cell);
    CgdSubItem* GetCell(int index) const;
    bool HasCell(int index) const { return GetCell(index) != nullptr; }
    // Empty until measured.
    const CqvRect& GetRect() const { return m_rect; }

protected:
    CqvRect m_rect;

private:
    CgdItemContainer* m_container = nullptr;
    bool m_selected = false;
    std::map<int, std::unique_ptr<CgdSubItem>> m_cells;
};
