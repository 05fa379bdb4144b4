// The owner-drawn list: a scrolling column of rows with single or multiple
// selection by mouse and keyboard, bound to a data id that supplies the rows
// (item id to text) and the selection (one id, or a list of ids).
#pragma once

#include "toolkit/lists/CgdItemContainer.h"
#include "toolkit/widgets/CgdWidget.h"

#include <memory>
#include <vector>

class CgdItem;
class CgdListItem;

class CgdListCtrl : public CgdWidget, public CgdItemContainer {
public:
    static constexpr int kEventSelectionChanged = 11;
    static constexpr int kEventDoubleClicked = 14;

    CgdListCtrl();
    ~CgdListCtrl() override;
    const char* GetClassName() const override { return "CgdListCtrl"; }

    virtual void EnsureVisible(CgdItem* item);
    virtual void FillFromControl();
    virtual void UpdateExtent(Cqv2DDraw* draw);
    virtual void OnSelectionChanging() {}
    virtual void OnBeforeInput() {}
    virtual void OnSelectionChanged();
    virtual void OnItemDoubleClicked(CgdItem* item);
    virtual void OnItemPressed(CgdItem*) {}

    bool Select(CgdItem* item);
    bool Deselect(CgdItem* item);
    bool ToggleSelection(CgdItem* item);
    bool ClearSelection();
    bool SelectRange(CgdItem* from, CgdItem* to);
    int GetSelectedCount() const { return selection ? static_cast<int>(selection->size()) : 0; }
    // In the order selected; empty without a selection.
    std::vector<CgdItem*> GetSelection() const { return selection ? *selection : std::vector<CgdItem*>(); }
    void SetCurrent(CgdItem* item);
    CgdItem* GetCurrent() const { return current; }
    CgdItem* GetFocusItem() const { return focusItem; }
    CgdListItem* SelectById(std::int32_t itemId);
    void SetSingleSelection(bool on) { multiple = !on; }
    bool IsSingleSelection() const { return !multiple; }
    void SetSingleContainerSelection(bool on) { acrossContainers = !on; }
    bool IsSingleContainerSelection() const { return !acrossContainers; }
    void SetClearsOnEmptyClick(bool on) { clearsOnEmptyClick = on; }
    bool GetClearsOnEmptyClick() const { return clearsOnEmptyClick; }
    void SetTreeOption(bool on) { treeOption = on; }
    bool GetTreeOption() const { return treeOption; }
    int GetRowHeight() const { return rowHeight; }

    // The rows.
    void OnItemRemoving(CgdItem* item) override;
    void RemoveAll() override;

    // The widget.
    void ApplyFont(Cqv2DDraw* draw) override;
    void OnPaintPrepare() override;
    bool PrePaint(Cqv2DDraw* draw) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Refresh(std::uint32_t mask) override;
    std::int32_t GetContextMenu(const CqvToolEvent&) override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyRepeat(const CqvToolEvent& event) override { OnKeyDown(event); }
    void SetDirty(bool on) override;

protected:
    bool StoreValue() override;

protected:
    void SetRowHeight(int height) { rowHeight = height; }
    int GetIndent() const { return indent; }
    void SetFocusItem(CgdItem* item) { focusItem = item; }
    bool AllowsMultiple() const { return multiple; }
    // The rows measured, when they changed since.
    void Measure();
    CqvRect ContentViewport() const;

private:
    void Press(const CqvToolEvent& event);

    std::unique_ptr<std::vector<CgdItem*>> selection;
    CgdItem* current = nullptr;
    bool treeOption = false;
    bool clearsOnEmptyClick = false;
    bool multiple = false;
    bool acrossContainers = true;
    bool dragPending = false;
    int indent;
    int viewportHeight = -1;
    int viewportWidth = -1;
    CgdItem* focusItem = nullptr;
    int rowHeight;
};
