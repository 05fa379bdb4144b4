/*
 * Passes the current path to the browse function of the set kind and hands the result to SetPath
 * only when a path was chosen.
 */
#include "toolkit/controls/CqvBrowserButton.h"

CqvBrowserButton::~CqvBrowserButton() = default;

bool CqvBrowserButton::Browse() {
    CqvString path;
    GetPath(path);
    bool chosen = false;
    switch (m_kind) {
    case 0:
        chosen = BrowseKind0(path);
        break;
    case 1:
        chosen = BrowseKind1(path);
        break;
    case 2:
        chosen = BrowseKind2(path);
        break;
    case 3:
        chosen = BrowseKind3(path);
        break;
    default:
        return false;
    }
    if (chosen)
        SetPath(path);
    return chosen;
}

CqvString CqvBrowserButton::GetFileDisplayName() const {
    CqvString path;
    GetPath(path);
    // Stored paths may come from another platform: either separator counts.
    const int cut = path.ReverseFindOneOf(CqvString("/\\"));
    // For "dir/a\b.txt" the cut is 5 and the name "b.txt"; without a separator the whole path is
    // the name.
    return cut < 0 ? path : path.Mid(cut + 1);
}

bool CqvBrowserButton::ShowsFileName() const {
    return m_showFileName && (m_kind & 3) == 0;
}
