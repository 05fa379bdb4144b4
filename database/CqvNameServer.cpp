/*
 * Hands out names not yet held and records each one; with "Box" and "Box_2" taken, "Box" gives
 * "Box_3".
 */
#include "database/CqvNameServer.h"

CqvString CqvNameServer::MakeUnique(const CqvString& name) {
    CqvString candidate = name;
    CqvString number;
    for (int n = 2; Contains(candidate); ++n) {
        number.Format("%d", n);
        candidate = name + CqvString("_") + number;
    }
    m_names.insert(candidate);
    return candidate;
}
