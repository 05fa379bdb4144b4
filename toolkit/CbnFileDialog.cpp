/*
 * Base dialog: every run is cancelled, and chosen names are read by checked index.
 */
#include "toolkit/CbnFileDialog.h"

CbnFileDialog::~CbnFileDialog() = default;

bool CbnFileDialog::DoModal(bool) {
    return false;
}

CqvString CbnFileDialog::GetFileName(int n) const {
    // Negative n must stop here: cast to size_t, -1 becomes a huge index.
    if (n < 0 || n >= static_cast<int>(chosen.size()))
        return CqvString();
    return chosen[static_cast<std::size_t>(n)];
}
