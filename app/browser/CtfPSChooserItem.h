// A row of the property-sheet choosers: a tree row that names the kind of
// property sheet its element is shown with.
#pragma once

#include "toolkit/lists/CgdTreeItem.h"

class CtfPSChooserItem : public CgdTreeItem {
public:
    static constexpr int kSheetKindColumn = 10;

    // Negative kinds are ignored: a row either has a kind or none.
    void SetSheetKind(int kind);
    // -1 when no kind was stored.
    int GetSheetKind() const;
};
