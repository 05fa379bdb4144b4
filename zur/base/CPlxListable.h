// An item of an intrusive list: the one link that chains it into a list.
#pragma once

#include <cassert>

namespace AvZur {

class CPlxList;

class CPlxListable {
public:
    CPlxListable() = default;
    CPlxListable(const CPlxListable&) = delete;
    CPlxListable& operator=(const CPlxListable&) = delete;
    // Every owner unlinks its item before destroying it; a destructor must
    // not throw, so a still-listed item is a programming error only.
    virtual ~CPlxListable() { assert(!m_listed && "Listable détruit avant d'être retiré"); }

    bool IsListed() const { return m_listed; }
    // The next item of the list; null for the last one and when not listed.
    CPlxListable* NextListed() const { return m_next; }

private:
    friend class CPlxList;
    CPlxListable* m_next = nullptr;
    bool m_listed = false;
};

} // namespace AvZur
