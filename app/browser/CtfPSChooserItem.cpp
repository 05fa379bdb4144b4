/*
 * Keeps a row's sheet kind as an integer cell in column 10, created on the first valid store and
 * overwritten in place by later ones.
 */
#include "app/browser/CtfPSChooserItem.h"

#include "toolkit/lists/CgdSubItemT.h"

void CtfPSChooserItem::SetSheetKind(int kind) {
    if (kind < 0)
        return;
    if (auto* cell = dynamic_cast<CgdIntSubItem*>(GetCell(kSheetKindColumn)))
        cell->SetValue(kind);
    else
        SetCell(kSheetKindColumn, new CgdIntSubItem(kind));
}

int CtfPSChooserItem::GetSheetKind() const {
    const auto* cell = dynamic_cast<const CgdIntSubItem*>(GetCell(kSheetKindColumn));
    return cell != nullptr ? cell->GetValue() : -1;
}
