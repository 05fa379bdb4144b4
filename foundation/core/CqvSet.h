// Ordered set of unique values with a built-in cursor that is either on an
// element or at the end; the cursor never moves before the first element.
// Pointed-to objects are never deleted.
#pragma once

#include <iterator>
#include <set>

template <class T> class CqvSet {
public:
    CqvSet() : m_cursor(m_elements.end()) {}
    template <class It> CqvSet(It first, It last) : m_elements(first, last), m_cursor(m_elements.begin()) {}
    // The copy's cursor stands on the same value as the source's (or the end);
    // it never points into the source.
    CqvSet(const CqvSet& other) : m_elements(other.m_elements), m_cursor(m_elements.end()) {
        CopyCursor(other);
    }
    CqvSet& operator=(const CqvSet& other) {
        if (this != &other) {
            m_elements = other.m_elements;
            m_cursor = m_elements.end();
            CopyCursor(other);
        }
        return *this;
    }
    virtual ~CqvSet() = default;

    virtual int GetCount() const { return static_cast<int>(m_elements.size()); }
    virtual void RemoveAll() {
        m_elements.clear();
        m_cursor = m_elements.end();
    }
    virtual void First() { m_cursor = m_elements.begin(); }
    virtual void Last() {
        m_cursor = m_elements.end();
        Previous();
    }
    virtual bool IsValid() const { return m_cursor != m_elements.end(); }
    virtual bool IsLast() const { return !m_elements.empty() && m_cursor == std::prev(m_elements.end()); }
    virtual bool IsFirst() const { return m_cursor == m_elements.begin(); }
    virtual void Next() {
        if (m_cursor != m_elements.end())
            ++m_cursor;
    }
    virtual void Previous() {
        if (m_cursor != m_elements.begin())
            --m_cursor;
    }
    virtual void Find(const T& element) { m_cursor = m_elements.find(element); }

    // Inserts unless an equal element is present; the cursor does not move.
    void Add(const T& element) { m_elements.insert(element); }
    // Only while IsValid.
    const T& GetCurrent() const { return *m_cursor; }

private:
    void CopyCursor(const CqvSet& other) {
        if (other.m_cursor != other.m_elements.end())
            m_cursor = m_elements.find(*other.m_cursor);
    }

    std::set<T> m_elements;
    typename std::set<T>::const_iterator m_cursor;
};
