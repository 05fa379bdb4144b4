// Mesh face: a loop of half-edges. Corners are listed by following the
// previous links from halfEdge; the normal is right-handed about that order.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityLink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <type_traits>
#include <vector>

class CqvEdge;
class CqvHalfEdge;
class CqvVertex;

// A list that most faces leave empty (materials, texture coordinates): one
// pointer, null while empty, to a heap block of count, capacity and the
// elements. Reads and converts like the collection it stands for.
template <class T> class CqvFaceList {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);

public:
    CqvFaceList() = default;
    CqvFaceList(const CqvFaceList& other) { Assign(other.Data(), other.GetCount()); }
    CqvFaceList& operator=(const CqvFaceList& other) {
        if (this != &other)
            Assign(other.Data(), other.GetCount());
        return *this;
    }
    CqvFaceList& operator=(const CqvCollection<T>& other) {
        const int n = other.GetCount();
        Assign(n > 0 ? &other[0] : nullptr, n);
        return *this;
    }
    ~CqvFaceList() { std::free(m_block); }

    operator CqvCollection<T>() const {
        CqvCollection<T> out;
        out.Reserve(GetCount());
        for (int i = 0; i < GetCount(); ++i)
            out.Add(Data()[i]);
        return out;
    }

    int GetCount() const { return m_block ? m_block->count : 0; }
    T& operator[](int index) { return Data()[index]; }
    const T& operator[](int index) const { return Data()[index]; }
    void Add(const T& element) {
        const T copy = element; // element may live in the block that grows
        if (GetCount() == Capacity())
            Grow(std::max(4, 2 * Capacity()));
        Data()[m_block->count++] = copy;
    }
    void Reserve(int n) {
        if (n > Capacity())
            Grow(n);
    }
    void Clear() {
        std::free(m_block);
        m_block = nullptr;
    }
    // Removes [first, last), clamped to the list; returns first.
    int Erase(int first, int last) {
        const int count = GetCount();
        const int from = std::clamp(first, 0, count);
        const int to = std::clamp(last, from, count);
        if (to > from) {
            std::memmove(Data() + from, Data() + to, sizeof(T) * static_cast<std::size_t>(count - to));
            m_block->count -= to - from;
            if (m_block->count == 0)
                Clear();
        }
        return first;
    }

private:
    struct alignas(8) Header {
        int count;
        int capacity;
    };
    int Capacity() const { return m_block ? m_block->capacity : 0; }
    T* Data() const { return m_block ? reinterpret_cast<T*>(m_block + 1) : nullptr; }
    void Grow(int capacity) {
        void* block = std::realloc(m_block, sizeof(Header) + sizeof(T) * static_cast<std::size_t>(capacity));
        if (!block)
            throw std::bad_alloc();
        const bool fresh = !m_block;
        m_block = static_cast<Header*>(block);
        if (fresh)
            m_block->count = 0;
        m_block->capacity = capacity;
    }
    void Assign(const T* data, int n) {
        if (n <= 0) {
            Clear();
            return;
        }
        if (m_block)
            m_block->count = 0;
        Reserve(n);
        std::memcpy(static_cast<void*>(Data()), data, sizeof(T) * static_cast<std::size_t>(n));
        m_block->count = n;
    }

    Header* m_block = nullptr;
};

class CqvFace {
public:
    CqvFace();
    CqvFace(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2);
    explicit CqvFace(const CqvCollection<CqvEdge*>& chain);
    // The same on n edges in a row.
    CqvFace(CqvEdge* const* edges, int n);
    ~CqvFace();
    CqvFace(const CqvFace&) = delete;
    CqvFace& operator=(const CqvFace&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Init();
    void SetTriangle(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2);
    void SetEdgeChain(const CqvCollection<CqvEdge*>& chain);

    void GetVertices(CqvCollection<CqvVertex*>& out) const;
    void GetVerticesInto(std::vector<CqvVertex*>& out) const;
    void GetVerticesInto(std::set<CqvVertex*>& out) const;
    void GetEdges(CqvCollection<CqvEdge*>& out) const;
    void GetHalfEdges(CqvCollection<CqvHalfEdge*>& out) const;
    void GetNeighbourFaces(CqvCollection<CqvFace*>& out) const;
    void GetNeighbourFacesInto(std::set<CqvFace*>& out) const;
    void GetOppositeCorners(CqvCollection<CqvVertex*>& out) const;
    CqvVect3<double> GetNormal() const;
    CqvVect3<double> GetCentroid() const;
    double GetArea() const;
    void UpdateUVCache();

    void AddMaterialId(int id);
    void SetMaterialId(int id);
    void SetMaterialIds(const CqvCollection<int>& ids);
    bool RemoveMaterialId(int id);
    bool HasMaterialId(int id) const;
    bool HasNoMaterial() const { return materialIds.GetCount() == 0; }
    CqvCollection<int> GetMaterialIds() const { return materialIds; }

    // A free face keeps its pool link in place of halfEdge.
    union {
        CqvLink<CqvHalfEdge> halfEdge;
        std::uint32_t poolLink;
    };
    std::int32_t stamp;
    std::int32_t sideCount;
    std::int32_t index;
    // Position in the owning mesh's face list, kept by the mesh.
    std::int32_t meshSlot = -1;
    // Here, in the room before the pointers.
    bool selected;
    bool secondarySelected;
    bool reservedFlag;
    std::unique_ptr<unsigned char[]> auxBuffer;
    CqvFaceList<int> materialIds;
    CqvFaceList<CqvVect3<double>> uvCache;

private:
    void LinkChain(CqvEdge* const* edges, int n);
};

// Area of the triangle p0, p1, p2 (loop order p1, p2, p0) measured as a fan
// around its centroid, summed in the order a face built on the edges
// (p0, p1), (p1, p2), (p2, p0) measures itself.
double TriangleFanArea(const CqvVect3<double>& p0, const CqvVect3<double>& p1, const CqvVect3<double>& p2);
