/*
 * Reads chosen with a bounds check, so a negative or too large index answers an empty string.
 */
#include "toolkit/CbnImageBrowser.h"

CbnImageBrowser::~CbnImageBrowser() = default;

bool CbnImageBrowser::DoModalOpen() {
    return false;
}

CqvString CbnImageBrowser::GetFileName(int n) const {
    if (n < 0 || n >= static_cast<int>(chosen.size()))
        return CqvString();
    return chosen[static_cast<std::size_t>(n)];
}
