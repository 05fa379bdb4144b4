// The half-edges that start at one vertex, in the order they arrived. Most
// vertices have few, so the first ones live inside the vertex and only a
// busy vertex reaches the heap. Reads like CqvCollection (GetCount, [i]).
//
// 17 bytes of 4-byte alignment: four links, or once they overflow the heap
// block's address, count and capacity, then the inline count (kOnHeap past
// the inline room). The owner may place members in the tail padding.
#pragma once

#include "mesh/CqvEntityLink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

class CqvHalfEdgeList {
public:
    using Link = CqvLink<CqvHalfEdge>;
    static constexpr int kInline = 4;

    CqvHalfEdgeList() = default;
    CqvHalfEdgeList(const CqvHalfEdgeList& other) { Assign(other); }
    CqvHalfEdgeList& operator=(const CqvHalfEdgeList& other) {
        if (this != &other) {
            SetCount(0);
            Assign(other);
        }
        return *this;
    }
    ~CqvHalfEdgeList() {
        if (OnHeap())
            delete[] HeapData();
    }

    int GetCount() const { return OnHeap() ? HeapWord(kCountWord) : m_tag; }
    Link& operator[](int index) { return Data()[index]; }
    const Link& operator[](int index) const { return Data()[index]; }

    void Add(CqvHalfEdge* h) {
        const int count = GetCount();
        if (count == Capacity())
            Grow(Capacity() * 2);
        Data()[count] = h;
        SetCount(count + 1);
    }
    // Keeps the storage.
    void Clear() { SetCount(0); }
    // Removes [first, last) (clamped to the elements) and gives first.
    int Erase(int first, int last) {
        const int count = GetCount();
        const int from = std::clamp(first, 0, count);
        const int to = std::clamp(last, from, count);
        Link* data = Data();
        std::memmove(data + from, data + to, sizeof(Link) * static_cast<unsigned>(count - to));
        SetCount(count - (to - from));
        return first;
    }

private:
    static constexpr std::uint8_t kOnHeap = 0xFF;
    // On the heap the links' room holds the block's address (two words),
    // the count and the capacity.
    static constexpr int kCountWord = 2;
    static constexpr int kCapacityWord = 3;

    bool OnHeap() const { return m_tag == kOnHeap; }
    int Capacity() const { return OnHeap() ? HeapWord(kCapacityWord) : kInline; }
    int HeapWord(int word) const {
        std::int32_t value;
        std::memcpy(&value, Bytes() + sizeof(std::int32_t) * word, sizeof value);
        return value;
    }
    void SetHeapWord(int word, int value) {
        const std::int32_t v = value;
        std::memcpy(Bytes() + sizeof(std::int32_t) * word, &v, sizeof v);
    }
    Link* HeapData() const {
        Link* data;
        std::memcpy(&data, Bytes(), sizeof data);
        return data;
    }
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(m_links); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_links); }
    Link* Data() { return OnHeap() ? HeapData() : m_links; }
    const Link* Data() const { return OnHeap() ? HeapData() : m_links; }
    void SetCount(int count) {
        if (OnHeap())
            SetHeapWord(kCountWord, count);
        else
            m_tag = static_cast<std::uint8_t>(count);
    }
    void Grow(int capacity) {
        const int count = GetCount();
        Link* data = new Link[static_cast<unsigned>(capacity)];
        std::memcpy(static_cast<void*>(data), Data(), sizeof(Link) * static_cast<unsigned>(count));
        if (OnHeap())
            delete[] HeapData();
        std::memcpy(Bytes(), &data, sizeof data);
        m_tag = kOnHeap;
        SetHeapWord(kCountWord, count);
        SetHeapWord(kCapacityWord, capacity);
    }
    void Assign(const CqvHalfEdgeList& other) {
        const int count = other.GetCount();
        if (count > Capacity())
            Grow(count);
        std::memcpy(static_cast<void*>(Data()), other.Data(), sizeof(Link) * static_cast<unsigned>(count));
        SetCount(count);
    }

    // The inline links, or the heap's fields in their bytes.
    Link m_links[kInline];
    std::uint8_t m_tag = 0;
};
