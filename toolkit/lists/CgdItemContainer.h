// Keeps the rows of an owner-drawn list or tree in order, lays them out in
// bands of one row height, paints and measures them, and finds the row under
// a point. It owns its rows.
#pragma once

#include "foundation/geometry/CqvRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CgdItem;
class ClfLookAndFeel;
class Cqv2DDraw;

class CgdItemContainer {
public:
    CgdItemContainer() = default;
    CgdItemContainer(const CgdItemContainer&) = delete;
    CgdItemContainer& operator=(const CgdItemContainer&) = delete;
    virtual ~CgdItemContainer();

    virtual int GetCount() const;
    virtual void OnItemAdded(CgdItem*) {}
    virtual void OnItemRemoving(CgdItem* item) { OnItemRemoved(item); }
    virtual void RemoveAll();
    virtual CgdItem* GetPrevious(const CgdItem* item) const;
    virtual CgdItem* GetNext(const CgdItem* item) const;
    virtual CgdItem* GetItemAfter(const CgdItem* item) const;
    virtual CgdItem* GetItemBefore(const CgdItem* item) const;
    virtual CgdItem* GetLast() const;
    virtual CgdItem* ItemAtTop(int rowHeight, const CqvRect& rect, int offset) const;
    virtual CgdItem* ItemAtBottom(int rowHeight, const CqvRect& rect, int offset) const;
    virtual void OnItemRemoved(CgdItem*) {}
    virtual void Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                       int rowHeight, int width, int indent);
    virtual void PaintItem(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                           std::uint32_t drawState, int rowHeight, int width, int indent, CgdItem* item);
    virtual CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view,
                            std::uint32_t drawState, int rowHeight, int width, int indent);
    virtual CgdItem* HitTest(const CqvPoint& point) const;
    virtual void SetDirty(bool on) { m_dirty = on; }

    // Clips the draw to the band of one row at its origin (the whole width of
    // the view); false, and the clip untouched, when the band is out of view.
    static bool ClipToRow(Cqv2DDraw* draw, const CqvRect& view, int width, int rowHeight);

    void AddItem(CgdItem* item);
    void RemoveItem(CgdItem* item);
    bool IsEmpty() const { return GetCount() == 0; }
    CgdItem* GetFirst() const;
    // The rows in order; empty before the first add.
    const std::vector<CgdItem*>& GetItems() const;
    int IndexOf(const CgdItem* item) const;
    // Stable; a row goes before another only when its comparison says so and
    // the other's does not.
    void Sort();
    void SetSortColumn(int column) { m_sortColumn = column; }
    int GetSortColumn() const { return m_sortColumn; }
    void SetAscending(bool on) { m_ascending = on; }
    bool IsAscending() const { return m_ascending; }
    bool IsDirty() const { return m_dirty; }

private:
    std::unique_ptr<std::vector<CgdItem*>> m_items;
    bool m_dirty = true;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
