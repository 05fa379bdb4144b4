// A splitter of two stacked panes: a tree of data items in a margin above,
// and the sheet container below, which shows the property sheet of the
// chosen item. Derived choosers supply the items and sheets and answer the
// hooks.
#pragma once

#include "toolkit/frames/CgdSplitter.h"

#include <cstdint>

class CbnPageContainer;
class CbnSheetContainer;
class CgdItem;
class CgdItemContainer;
class CgdMargin;
class CgdTreeCtrl;

class CbnDataChooser : public CgdSplitter {
public:
    static constexpr int kMarginId = 20904;
    static constexpr int kSheetsId = 20905;
    // Child codes of the tree.
    static constexpr int kSelectionChanged = 11;
    static constexpr int kItemActivated = 14;

    CbnDataChooser();
    ~CbnDataChooser() override;
    const char* GetClassName() const override { return "CbnDataChooser"; }

    virtual void ShowSheet(std::int32_t key);
    virtual void LayoutSheet();
    virtual void OnItemActivated(CgdItem*) {}
    virtual void OnItemsCleared() {}
    virtual void OnSelectionChanged() {}
    virtual void OnSelectionCleared() {}
    // The tree of the first pane; a derived chooser may make another kind.
    virtual CgdTreeCtrl* CreateTree();
    virtual bool CreatePanes(CbnWnd* parent, const CqvRect& rect);

    void OnCreated() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;

    // Adds a row under the parent (null: the root).
    void AddItem(CgdItem* item, CgdItemContainer* parent);
    void ClearItems();
    // Forwarded to the sheet container (nothing, or -1, without one).
    void AddSheet(std::int32_t key, CbnPageContainer* sheet);
    std::int32_t GetCurrentKey() const;
    // The kind of the sheet shown, -1 when none is.
    std::int32_t GetShownSheetKind() const { return GetCurrentKey(); }
    void RefreshCurrentSheet();

    CgdTreeCtrl* GetTree() const { return m_tree; }
    CgdMargin* GetMargin() const { return m_margin; }
    CbnSheetContainer* GetSheetContainer() const { return m_sheets; }

private:
    CgdTreeCtrl* m_tree = nullptr;
    CgdMargin* m_margin = nullptr;
    CbnSheetContainer* m_sheets = nullptr;
};
