// Growable array with a built-in cursor. The cursor lives in the collection,
// so two walks over one collection at the same time share one position: a
// nested walk over the same collection goes by index instead. Pointed-to
// objects are never deleted.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T> class CqvCollection {
public:
    using reference = typename std::vector<T>::reference;
    using const_reference = typename std::vector<T>::const_reference;

    CqvCollection() = default;
    // Copies every element and takes over the source's cursor value.
    CqvCollection(const CqvCollection& other) : m_elements(other.m_elements), m_cursor(other.m_cursor) {}
    CqvCollection& operator=(const CqvCollection& other) {
        if (this != &other) {
            m_elements = other.m_elements;
            m_cursor = other.m_cursor;
        }
        return *this;
    }
    virtual ~CqvCollection() = default;

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Appends a copy; the cursor does not move.
    void Add(const T& element) { m_elements.push_back(element); }
    // Puts a copy at index (clamped to 0..count); later elements move up one
    // place. The cursor does not move.
    void Insert(int index, const T& element) {
        const int at = std::clamp(index, 0, GetCount());
        m_elements.insert(m_elements.begin() + at, element);
    }
    // Room for n elements in all, so appending up to there never reallocates.
    void Reserve(int n) {
        if (n > 0)
            m_elements.reserve(static_cast<std::size_t>(n));
    }
    // Keeps the storage and the cursor value.
    void Clear() { m_elements.clear(); }
    // Removes [first, last) (clamped to the elements) and gives first.
    int Erase(int first, int last) {
        const int count = GetCount();
        const int from = std::clamp(first, 0, count);
        const int to = std::clamp(last, from, count);
        m_elements.erase(m_elements.begin() + from, m_elements.begin() + to);
        return first;
    }

    reference operator[](int index) { return m_elements[static_cast<std::size_t>(index)]; }
    const_reference operator[](int index) const { return m_elements[static_cast<std::size_t>(index)]; }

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
    // No range check: IsValid tells whether the index designates an element.
    void Seek(int index) { m_cursor = index; }
    // The cursor's value, whether or not it designates an element.
    int GetPosition() const { return m_cursor; }

private:
    std::vector<T> m_elements;
    std::int32_t m_cursor = 0;
};
