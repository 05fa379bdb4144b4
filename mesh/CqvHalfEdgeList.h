// The half-edges that start at one vertex, in the order they arrived. Most
// vertices have few, so the first ones live inside the vertex and only a
// busy vertex reaches the heap. Reads like CqvCollection (GetCount, [i]).
#pragma once

#include "mesh/CqvEntityLink.h"

#include <algorithm>
#include <cstring>

class CqvHalfEdgeList {
public:
    using Link = CqvLink<CqvHalfEdge>;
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
        if (OnHeap())
            delete[] m_heap;
    }

    int GetCount() const { return m_count; }
    Link& operator[](int index) { return Data()[index]; }
    const Link& operator[](int index) const { return Data()[index]; }

    void Add(CqvHalfEdge* h) {
        if (m_count == m_capacity)
            Grow(m_capacity * 2);
        Data()[m_count++] = h;
    }
    // Keeps the storage.
    void Clear() { m_count = 0; }
    // Removes [first, last) (clamped to the elements) and gives first.
    int Erase(int first, int last) {
        const int from = std::clamp(first, 0, m_count);
        const int to = std::clamp(last, from, m_count);
        Link* data = Data();
        std::memmove(data + from, data + to, sizeof(Link) * static_cast<unsigned>(m_count - to));
        m_count -= to - from;
        return first;
    }

private:
    bool OnHeap() const { return m_capacity > kInline; }
    Link* Data() { return OnHeap() ? m_heap : m_inline; }
    const Link* Data() const { return OnHeap() ? m_heap : m_inline; }
    void Grow(int capacity) {
        Link* data = new Link[static_cast<unsigned>(capacity)];
        std::memcpy(data, Data(), sizeof(Link) * static_cast<unsigned>(m_count));
        if (OnHeap())
            delete[] m_heap;
        m_heap = data;
        m_capacity = capacity;
    }
    void Assign(const CqvHalfEdgeList& other) {
        if (other.m_count > m_capacity)
            Grow(other.m_count);
        std::memcpy(Data(), other.Data(), sizeof(Link) * static_cast<unsigned>(other.m_count));
        m_count = other.m_count;
    }

    int m_count = 0;
    int m_capacity = kInline;
    // The inline links, or once they overflow the heap's.
    union {
        Link m_inline[kInline];
        Link* m_heap;
    };
};
