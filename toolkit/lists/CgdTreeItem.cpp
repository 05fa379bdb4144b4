/*
 * Stores a row's properties as typed cells, one per column, and searches the rows below for the
 * one that names a given item list. The setters update a cell in place when it already has the
 * right type and otherwise put a new one in the column. The getters fall back to a default when
 * the cell is missing or of another type.
 */
#include "toolkit/lists/CgdTreeItem.h"

CgdTreeItem::CgdTreeItem() {
    SetSortColumn(kTextColumn);
    SetAscending(true);
}

void CgdTreeItem::SetInt(int column, int value) {
    // The cast gives null both for an empty column and for a cell of another type, so either case
    // ends in a fresh integer cell.
    if (auto* cell = dynamic_cast<CgdIntSubItem*>(GetCell(column)))
        cell->SetValue(value);
    else
        SetCell(column, new CgdIntSubItem(value));
}

int CgdTreeItem::GetInt(int column) const {
    const auto* cell = dynamic_cast<const CgdIntSubItem*>(GetCell(column));
    // A stored -1 reads the same as no cell; the Has methods tell the two apart.
    return cell ? cell->GetValue() : -1;
}

void CgdTreeItem::SetText(const CqvString& text) {
    if (auto* cell = dynamic_cast<CgdStringSubItem*>(GetCell(kTextColumn)))
        cell->SetValue(text);
    else
        SetCell(kTextColumn, new CgdStringSubItem(text));
}

CqvString CgdTreeItem::GetText() const {
    const auto* cell = dynamic_cast<const CgdStringSubItem*>(GetCell(kTextColumn));
    return cell ? cell->GetValue() : CqvString();
}

void CgdTreeItem::SetIconCell(const CgdIcon& icon) {
    if (auto* cell = dynamic_cast<CgdIconSubItem*>(GetCell(kIconColumn)))
        cell->SetValue(icon);
    else
        SetCell(kIconColumn, new CgdIconSubItem(icon));
}

void CgdTreeItem::SetIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth) {
    SetIconCell(CgdIcon(resourceId, expandedIndex, normalIndex, imageWidth));
}

void CgdTreeItem::SetIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth,
                          const CqvColor& transparentColor) {
    SetIconCell(CgdIcon(resourceId, expandedIndex, normalIndex, imageWidth, transparentColor));
}

void CgdTreeItem::SetIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth,
                          int alternateId) {
    SetIconCell(CgdIcon(resourceId, expandedIndex, normalIndex, imageWidth, alternateId));
}

void CgdTreeItem::SetIcon(int expandedId, int normalId) {
    SetIconCell(CgdIcon(expandedId, normalId));
}

void CgdTreeItem::SetIcon(int expandedId, int normalId, const CqvColor& transparentColor) {
    SetIconCell(CgdIcon(expandedId, normalId, transparentColor));
}

void CgdTreeItem::SetIcon(int resourceId) {
    // One id serves as both the expanded and the normal image, so the icon stays the same when the
    // row opens.
    SetIconCell(CgdIcon(resourceId, resourceId));
}

void CgdTreeItem::SetIcon(int resourceId, const CqvColor& transparentColor) {
    SetIconCell(CgdIcon(resourceId, resourceId, transparentColor));
}

// Looks only below this row, never at the row itself. Each child is tested before its own subtree,
// and that subtree before the next sibling: if A names list 3 and has a child C naming 7, and A's
// later sibling B also names 7, a search for 7 returns C.
CgdItemContainer* CgdTreeItem::FindChildContainer(int listId) {
    for (CgdItem* child : GetItems()) {
        auto* row = dynamic_cast<CgdTreeItem*>(child);
        if (!row)
            continue;
        // Without the first test, a search for -1 would match rows that have no child list, since
        // their id reads as -1.
        if (row->HasChildListId() && row->GetChildListId() == listId)
            return row;
        if (row->HasChildren())
            if (CgdItemContainer* found = row->FindChildContainer(listId))
                return found;
    }
    return nullptr;
}
