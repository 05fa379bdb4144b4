// A typed cell of a list or tree row. The list item keeps an integer cell (its
// id) and a string cell (its text).
#pragma once

#include "foundation/CqvString.h"

class CgdSubItem {
public:
    CgdSubItem() = default;
    CgdSubItem(const CgdSubItem&) = delete;
    CgdSubItem& operator=(const CgdSubItem&) = delete;
    virtual ~CgdSubItem() = default;
    // Whether this cell sorts before the other in the direction; cells of
    // another type never do.
    virtual bool IsBefore(const CgdSubItem& other, bool ascending) const = 0;
    // The cell as the row draws it.
    virtual CqvString GetDisplayText() const = 0;
};

template <class T> class CgdSubItemT : public CgdSubItem {
public:
    explicit CgdSubItemT(const T& value) : m_value(value) {}
    const T& GetValue() const { return m_value; }
    void SetValue(const T& value) { m_value = value; }

    bool IsBefore(const CgdSubItem& other, bool ascending) const override {
        const auto* same = dynamic_cast<const CgdSubItemT<T>*>(&other);
        if (!same)
            return false;
        return ascending ? m_value < same->m_value : same->m_value < m_value;
    }
    CqvString GetDisplayText() const override;

private:
    T m_value;
};

template <> inline CqvString CgdSubItemT<CqvString>::GetDisplayText() const {
    return m_value;
}

template <> inline CqvString CgdSubItemT<int>::GetDisplayText() const {
    return CqvString(std::to_string(m_value));
}
