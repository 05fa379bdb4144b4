// Mesh face: a loop of half-edges. Corners are listed by following the
// previous links from halfEdge; the normal is right-handed about that order.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityLink.h"
#include "mesh/CqvSideStore.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <type_traits>
#include <unordered_map>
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


// What most faces leave empty (their lists, the auxiliary buffer) is kept
// beside the faces rather than in them, by the face's index.
template <class V> using CqvFaceSideStore = CqvSideStore<CqvFace, V>;

// A face's list in its store. Owner finds the face the member belongs to.
// Reads and writes like CqvFaceList (an absent entry is an empty list).
template <class T, class Owner> class CqvFaceSideList {
    using Store = CqvFaceSideStore<CqvFaceList<T>>;

public:
    CqvFaceSideList() = default;
    CqvFaceSideList(const CqvFaceSideList&) = delete;
    CqvFaceSideList& operator=(const CqvFaceSideList& other) {
        if (this != &other)
            *this = static_cast<CqvCollection<T>>(other);
        return *this;
    }
    CqvFaceSideList& operator=(const CqvCollection<T>& other) {
        if (other.GetCount() > 0)
            Make() = other;
        else
            Clear();
        return *this;
    }

    operator CqvCollection<T>() const {
        const CqvFaceList<T>* list = Find();
        return list ? static_cast<CqvCollection<T>>(*list) : CqvCollection<T>();
    }

    int GetCount() const {
        const CqvFaceList<T>* list = Find();
        return list ? list->GetCount() : 0;
    }
    T& operator[](int index) { return (*Find())[index]; }
    const T& operator[](int index) const { return (*Find())[index]; }
    void Add(const T& element) { Make().Add(element); }
    void Reserve(int n) {
        if (n > 0)
            Make().Reserve(n);
    }
    void Clear() {
        if (CqvFaceList<T>* list = Find())
            list->Clear();
    }
    int Erase(int first, int last) {
        if (CqvFaceList<T>* list = Find())
            return list->Erase(first, last);
        return first;
    }

private:
    CqvFaceList<T>* Find() const { return Store::Instance().Find(Owner::Of(this)); }
    CqvFaceList<T>& Make() { return Store::Instance().Make(Owner::Of(this)); }
};

// The face's auxiliary buffer in its store, read like the owned pointer it
// stands for.
template <class Owner> class CqvFaceSideBuffer {
    using Buffer = std::unique_ptr<unsigned char[]>;
    using Store = CqvFaceSideStore<Buffer>;

public:
    CqvFaceSideBuffer() = default;
    CqvFaceSideBuffer(const CqvFaceSideBuffer&) = delete;
    CqvFaceSideBuffer& operator=(const CqvFaceSideBuffer&) = delete;

    unsigned char* get() const {
        const Buffer* buffer = Store::Instance().Find(Owner::Of(this));
        return buffer ? buffer->get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    unsigned char& operator[](std::size_t i) const { return get()[i]; }
    void reset(unsigned char* p = nullptr) {
        if (p)
            Store::Instance().Make(Owner::Of(this)).reset(p);
        else if (Buffer* buffer = Store::Instance().Find(Owner::Of(this)))
            buffer->reset();
    }
    unsigned char* release() {
        Buffer* buffer = Store::Instance().Find(Owner::Of(this));
        return buffer ? buffer->release() : nullptr;
    }
};

struct CqvFaceAuxBufferOwner {
    static const CqvFace* Of(const void* member);
};
struct CqvFaceMaterialIdsOwner {
    static const CqvFace* Of(const void* member);
};
struct CqvFaceUVCacheOwner {
    static const CqvFace* Of(const void* member);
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
    // GetNormal's sum one edge at a time, for a caller that walks the loop
    // itself (corner p, the corner before it q) and wants the same bits.
    template <class Vertex> static void AddNormalTerm(CqvVect3<double>& n, const Vertex& p, const Vertex& q) {
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    // The sum made unit; a zero sum stays zero.
    static CqvVect3<double> UnitNormal(const CqvVect3<double>& n) {
        if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0)
            return n;
        const double length = std::sqrt(n.Dot(n));
        return CqvVect3<double>(n.x / length, n.y / length, n.z / length);
    }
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
    // The corners of the loop, in one word with the flags. A loop's sides are
    // distinct half-edges, two an edge, so only a face going round both sides
    // of every edge of a full mesh (CqvMeshSlotBound) would pass
    // kSideCountLargest; a face refuses more sides (std::bad_alloc).
    static constexpr int kSideCountBits = 29;
    static constexpr std::int32_t kSideCountLargest = (std::int32_t(1) << (kSideCountBits - 1)) - 1;
    std::int32_t sideCount : kSideCountBits;
    bool selected : 1;
    bool secondarySelected : 1;
    bool reservedFlag : 1;
    std::int32_t index;
    // Position in the owning mesh's face list, kept by the mesh.
    std::int32_t meshSlot = -1;
    // Kept in their stores: no room in the face.
    [[no_unique_address]] CqvFaceSideBuffer<CqvFaceAuxBufferOwner> auxBuffer;
    [[no_unique_address]] CqvFaceSideList<int, CqvFaceMaterialIdsOwner> materialIds;
    [[no_unique_address]] CqvFaceSideList<CqvVect3<double>, CqvFaceUVCacheOwner> uvCache;

private:
    void LinkChain(CqvEdge* const* edges, int n);
};

// The face whose member lies at member: faces are standard-layout, so the
// member's offset is fixed.
inline const CqvFace* CqvFaceAuxBufferOwner::Of(const void* member) {
    static_assert(std::is_standard_layout_v<CqvFace>);
    return reinterpret_cast<const CqvFace*>(static_cast<const char*>(member) - offsetof(CqvFace, auxBuffer));
}
inline const CqvFace* CqvFaceMaterialIdsOwner::Of(const void* member) {
    return reinterpret_cast<const CqvFace*>(static_cast<const char*>(member) - offsetof(CqvFace, materialIds));
}
inline const CqvFace* CqvFaceUVCacheOwner::Of(const void* member) {
    return reinterpret_cast<const CqvFace*>(static_cast<const char*>(member) - offsetof(CqvFace, uvCache));
}

// Area of the triangle p0, p1, p2 (loop order p1, p2, p0) measured as a fan
// around its centroid, summed in the order a face built on the edges
// (p0, p1), (p1, p2), (p2, p0) measures itself.
double TriangleFanArea(const CqvVect3<double>& p0, const CqvVect3<double>& p1, const CqvVect3<double>& p2);
