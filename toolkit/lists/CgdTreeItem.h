// The row of the owner-drawn trees: the item list it came from (column 0), its
// key there (1), the item list of its children (2), its context menu (4), its
// icon (5) and its text (6). Its children sort by text.
#pragma once

#include "toolkit/lists/CgdAdvancedTreeItem.h"

#include "image/model/CqvColor.h"

class CgdTreeItem : public CgdAdvancedTreeItem {
public:
    static constexpr int kListIdColumn = 0;
    static constexpr int kKeyColumn = 1;
    static constexpr int kChildListColumn = 2;
    static constexpr int kContextMenuColumn = 4;
    static constexpr int kIconColumn = 5;
    static constexpr int kTextColumn = 6;

    CgdTreeItem();

    // The container of the first row, depth first, whose children come from the list.
    virtual CgdItemContainer* FindChildContainer(int listId);

    void SetListId(int id) { SetInt(kListIdColumn, id); }
    int GetListId() const { return GetInt(kListIdColumn); }
    bool HasListId() const { return HasCell(kListIdColumn); }
    void SetKey(int key) { SetInt(kKeyColumn, key); }
    int GetKey() const { return GetInt(kKeyColumn); }
    bool HasKey() const { return HasCell(kKeyColumn); }
    void SetChildListId(int id) { SetInt(kChildListColumn, id); }
    int GetChildListId() const { return GetInt(kChildListColumn); }
    bool HasChildListId() const { return HasCell(kChildListColumn); }
    void SetContextMenu(int id) { SetInt(kContextMenuColumn, id); }
    int GetContextMenu() const { return GetInt(kContextMenuColumn); }
    bool HasContextMenu() const { return HasCell(kContextMenuColumn); }
    void SetText(const CqvString& text);
    CqvString GetText() const;
    bool HasText() const { return HasCell(kTextColumn); }

    void SetIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth);
    void SetIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth,
                 const CqvColor& transparentColor);
    void SetIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth, int alternateId);
    void SetIcon(int expandedId, int normalId);
    void SetIcon(int expandedId, int normalId, const CqvColor& transparentColor);
    void SetIcon(int resourceId);
    void SetIcon(int resourceId, const CqvColor& transparentColor);
    bool HasIcon() const { return HasCell(kIconColumn); }

    // The child list the tree filed the row under in its index, -1 when none.
    int GetFiledListId() const { return m_filedListId; }
    void SetFiledListId(int id) { m_filedListId = id; }

private:
    void SetInt(int column, int value);
    int GetInt(int column) const;
    void SetIconCell(const CgdIcon& icon);

    int m_filedListId = -1;
};
