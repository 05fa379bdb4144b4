/*
 * Gives out names that are not yet in use, by numbering those already taken.
 */
#include "database/elements/CqvNameServer.h"

CqvString CqvNameServer::MakeUnique(const CqvString& name) {
    CqvString candidate = name;
    if (Contains(candidate)) {
        int& next = m_next[name];
        // A first clash finds 0 here, since the map creates a missing entry as zero.
        int n = next < 2 ? 2 : next;
        CqvString number;
        for (;; ++n) {
            number.Format("%d", n);
            candidate = name + CqvString("_") + number;
            if (!Contains(candidate))
                break;
        }
        next = n + 1;
    }
    m_names.insert(candidate);
    return candidate;
}
