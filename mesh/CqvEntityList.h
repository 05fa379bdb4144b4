// One of a mesh's own element lists: a collection of elements with a
// built-in cursor, as CqvCollection<T*> is, each entry a 32-bit link
// (CqvEntityLink.h) instead of a pointer. An entry reads and assigns like
// the pointer it stands for.
//
// Only elements of the kind's range have a link: Add and Insert refuse one
// made anywhere else (on the stack, inside another object) and say so.
// Every element made with new is in the range.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "mesh/CqvEntityLink.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T> class CqvEntityList {
    static_assert(sizeof(CqvLink<T>) == 4, "an entry is a 32-bit link");

public:
    using reference = CqvLink<T>&;
    using const_reference = const CqvLink<T>&;

    int GetCount() const { return static_cast<int>(m_links.size()); }
    // Appends; false, and nothing added, for an element outside the range.
    // The cursor does not move.
    bool Add(T* element) {
        if (!Linkable(element))
            return false;
        m_links.emplace_back(element);
        return true;
    }
    // Puts an element at index (clamped to 0..count); later entries move up
    // one place. False, and nothing inserted, outside the range.
    bool Insert(int index, T* element) {
        if (!Linkable(element))
            return false;
        m_links.emplace(m_links.begin() + std::clamp(index, 0, GetCount()), element);
        return true;
    }
    void Reserve(int n) {
        if (n > 0)
            m_links.reserve(static_cast<std::size_t>(n));
    }
    // Keeps the storage and the cursor value.
    void Clear() { m_links.clear(); }
    // Removes [first, last) (clamped to the entries) and gives first.
    int Erase(int first, int last) {
        const int from = std::clamp(first, 0, GetCount());
        const int to = std::clamp(last, from, GetCount());
        m_links.erase(m_links.begin() + from, m_links.begin() + to);
        return first;
    }

    reference operator[](int index) { return m_links[static_cast<std::size_t>(index)]; }
    const_reference operator[](int index) const { return m_links[static_cast<std::size_t>(index)]; }

    // The cursor moves as CqvCollection's does.
    void First() { m_cursor = 0; }
    void Last() { m_cursor = GetCount() - 1; }
    void Next() {
        if (m_cursor != GetCount() && m_cursor != INT32_MAX)
            ++m_cursor;
    }
    void Previous() {
        if (m_cursor >= 0)
            --m_cursor;
    }
    bool IsValid() const { return m_cursor >= 0 && m_cursor < GetCount(); }
    // Only while IsValid.
    reference GetCurrent() { return (*this)[m_cursor]; }
    const_reference GetCurrent() const { return (*this)[m_cursor]; }
    void Seek(int index) { m_cursor = index; }

    // A copy of the whole list as pointers, taking over the cursor value as
    // a copy of a collection does.
    CqvCollection<T*> ToCollection() const {
        CqvCollection<T*> out;
        out.Reserve(GetCount());
        for (const CqvLink<T>& link : m_links)
            out.Add(link.Get());
        out.Seek(m_cursor);
        return out;
    }

    // Whether an element can be listed: null (link 0) or one of the range.
    static bool Linkable(const T* element) { return !element || CqvEntitySpace<T>::Holds(element); }

private:
    std::vector<CqvLink<T>> m_links;
    std::int32_t m_cursor = 0;
};
