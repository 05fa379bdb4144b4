// The names in use in one document, over every element kind, so that no two
// elements share a name. Names are case-sensitive.
#pragma once

#include "foundation/text/CqvString.h"

#include <map>
#include <set>

class CqvNameServer {
public:
    CqvNameServer() = default;
    virtual ~CqvNameServer() = default;

    bool Contains(const CqvString& name) const { return m_names.count(name) != 0; }
    // The name itself when free, else the name with "_2", "_3", ... appended
    // (the first free one, counted from 2 on every call); recorded as in use.
    CqvString MakeUnique(const CqvString& name);
    // False, and nothing changes, when the name was not in use.
    bool Release(const CqvString& name) {
        // A freed name may make a lower number free again.
        m_next.clear();
        return m_names.erase(name) != 0;
    }
    void Clear() {
        m_names.clear();
        m_next.clear();
    }

private:
    std::set<CqvString> m_names;
    // Per name, the number after the one it was last given: every number
    // below is in use while nothing is released, so many equal names take
    // linear time and get the same numbers.
    std::map<CqvString, int> m_next;
};
