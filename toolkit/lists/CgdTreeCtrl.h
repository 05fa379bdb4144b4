// The owner-drawn tree: a list control whose rows expand, bound to hierarchical
// item lists. Its data id carries the selection, its second data id names the
// top-level item list; the entries name the item lists of their children,
// which the tree loads eagerly, each list once.
#pragma once

#include "toolkit/lists/CgdListCtrl.h"

#include <map>
#include <set>
#include <vector>

class CgdAdvancedTreeItem;
class CgdTreeItem;
class CqvData;
class CqvDragObject;

class CgdTreeCtrl : public CgdListCtrl {
public:
    CgdTreeCtrl();
    ~CgdTreeCtrl() override;
    const char* GetClassName() const override { return "CgdTreeCtrl"; }

    virtual void OnExpandChanged(CgdAdvancedTreeItem*) {}
    virtual void OnExpandChanging(CgdAdvancedTreeItem*) {}
    virtual void StartDrag(const CqvToolEvent& event);
    virtual CqvDragObject* CreateDragObject();
    // Whether a drop on the target (with the parent of the row under the
    // pointer) is accepted; the plain tree accepts none.
    virtual bool AcceptsDrop(CgdAdvancedTreeItem*, CgdAdvancedTreeItem*) { return false; }
    virtual void Drop(CgdAdvancedTreeItem*, CgdAdvancedTreeItem*) {}

    void ExpandRow(CgdAdvancedTreeItem* row);
    void CollapseRow(CgdAdvancedTreeItem* row);
    void ToggleRow(CgdAdvancedTreeItem* row);
    void SetDragThreshold(int pixels) { m_dragThreshold = pixels; }
    int GetDragThreshold() const { return m_dragThreshold; }
    void SetContextMenu(int resourceId) { m_contextMenu = resourceId; }
    int GetContextMenu() const { return m_contextMenu; }
    void SetDragEnabled(bool on) { m_dragEnabled = on; }
    bool IsDragEnabled() const { return m_dragEnabled; }
    CgdItem* GetPendingRow() const { return m_pending; }
    CgdAdvancedTreeItem* GetDropTarget() const { return m_dropTarget; }
    // The container of an item list's rows; null when no row names the list.
    CgdItemContainer* FindContainer(int listId);
    // The row under a point of the pane.
    CgdItem* RowAt(CqvPoint panePoint);

    // The list.
    void FillFromControl() override { ReloadItems(); }
    virtual void ReloadItems();
    void OnSelectionChanged() override;
    void Refresh(std::uint32_t mask) override;
    void PaintContent(Cqv2DDraw* draw) override;
    using CgdItemContainer::Measure;
    CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                    int rowHeight, int width, int indent) override;

    // The tool.
    std::int32_t GetContextMenu(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override { OnKeyRepeat(event); }
    void OnKeyRepeat(const CqvToolEvent& event) override;
    bool CanAcceptDrop(CqvDragEvent& event) override;
    void AcceptDrop(CqvDragEvent& event) override;

    // The widget.
    bool IsVisible() override { return true; }
    void OnFirstRefresh() override;
    void UpdateValue() override;

    // The container: visible rows only.
    int GetCount() const override;
    CgdItem* GetPrevious(const CgdItem* item) const override;
    CgdItem* GetNext(const CgdItem* item) const override;
    CgdItem* GetLast() const override;
    CgdItem* ItemAtTop(int rowHeight, const CqvRect& rect, int offset) const override;
    CgdItem* ItemAtBottom(int rowHeight, const CqvRect& rect, int offset) const override;
    void OnItemRemoving(CgdItem* item) override;
    void OnItemAdded(CgdItem* item) override;

    // The multi-data handler: an item list or the selection answered.
    void Answer(std::int32_t dataId, std::int32_t parameter) override;

protected:
    bool StoreValue() override;

private:
    CgdTreeItem* MakeRow(std::int32_t listId, std::int32_t key, const CqvData* entry);
    // Reduces the selection as a click does, then makes the row the focused,
    // selected current row; answers whether anything changed.
    bool SelectOnly(CgdItem* row, const CqvToolEvent& event);
    void ForgetRow(CgdItem* item);
    void Unfile(CgdTreeItem* row);
    void RestoreSelection();

    CgdAdvancedTreeItem* m_dropTarget = nullptr;
    CgdItem* m_pending = nullptr;
    int m_dragThreshold = 4;
    int m_contextMenu = -1;
    bool m_dragEnabled = true;
    // The lists asked for during the outermost load, so each is asked once.
    std::set<std::int32_t> m_asked;
    int m_loadDepth = 0;
    // The rows that name each child list, so finding a list's container
    // needs no walk over every row.
    std::map<std::int32_t, std::vector<CgdTreeItem*>> m_namers;
};
