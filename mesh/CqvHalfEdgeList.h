// The half-edges that start at one vertex, in the order they arrived. Most
// vertices have few, so the first ones live inside the vertex and only a
// busy vertex reaches the heap. Reads like CqvCollection (GetCount, [i]).
#pragma once

#include <algorithm>
#include <cstring>

class CqvHalfEdge;

class CqvHalfEdgeList {
public:
    static constexpr int kInline = 4;

    CqvHalfEdgeList() = default;
    CqvHalfEdgeList(const CqvHalfEdgeList& other) { Assign(other); }
    CqvHalfEdgeList& operator=(const CqvHalfEdgeList& other) {
        if (this != &other) {
            m_count = 0;
            Assign(other);
        }
        return *this;
    }
    ~CqvHalfEdgeList() {
        if (m_data != m_inline)
            delete[] m_data;
    }

    int GetCount() const { return m_count; }
    CqvHalfEdge*& operator[](int index) { return m_data[index]; }
    CqvHalfEdge* const& operator[](int index) const { return m_data[index]; }

    void Add(CqvHalfEdge* h) {
        if (m_count == m_capacity)
            Grow(m_capacity * 2);
        m_data[m_count++] = h;
    }
    // Keeps the storage.
    void Clear() { m_count = 0; }
    // Removes [first, last) (clamped to the elements) and gives first.
    int Erase(int first, int last) {
        const int from = std::clamp(first, 0, m_count);
        const int to = std::clamp(last, from, m_count);
        std::memmove(m_data + from, m_data + to, sizeof(CqvHalfEdge*) * static_cast<unsigned>(m_count - to));
        m_count -= to - from;
        return first;
    }
private:
    void Grow(int capacity) {
        CqvHalfEdge** data = new CqvHalfEdge*[static_cast<unsigned>(capacity)];
        std::memcpy(data, m_data, sizeof(CqvHalfEdge*) * static_cast<unsigned>(m_count));
        if (m_data != m_inline)
            delete[] m_data;
        m_data = data;
        m_capacity = capacity;
    }
    void Assign(const CqvHalfEdgeList& other) {
        if (other.m_count > m_capacity)
            Grow(other.m_count);
        std::memcpy(m_data, other.m_data, sizeof(CqvHalfEdge*) * static_cast<unsigned>(other.m_count));
        m_count = other.m_count;
    }

    CqvHalfEdge** m_data = m_inline;
    int m_count = 0;
    int m_capacity = kInline;
    CqvHalfEdge* m_inline[kInline];
};
