// Links between mesh entities as 32-bit indices. Each entity kind lives in
// one reserved address range (see CqvEntityPool.h), so an entity is its
// index there: entity i at base + i * stride, index 0 standing for null and
// never handed out. A link reads and writes like the pointer it stands for
// (h->next->twin, h->next = x, h->next == y) at half its size.
#pragma once

#include <cstddef>
#include <cstdint>

class CqvEdge;
class CqvFace;
class CqvHalfEdge;
class CqvUV;
class CqvVertex;

// Bytes per entity of each kind kept in a range, known where the kind is
// only declared; each kind's source checks it against sizeof.
template <class T> struct CqvEntityStride;
template <> struct CqvEntityStride<CqvHalfEdge> {
    static constexpr std::size_t value = 24;
};
template <> struct CqvEntityStride<CqvVertex> {
    static constexpr std::size_t value = 56;
};
template <> struct CqvEntityStride<CqvEdge> {
    static constexpr std::size_t value = 12;
};
template <> struct CqvEntityStride<CqvFace> {
    static constexpr std::size_t value = 20;
};
template <> struct CqvEntityStride<CqvUV> {
    static constexpr std::size_t value = 32;
};

// The largest position in a mesh's list of a kind that the kind's meshSlot
// holds; past it the mesh refuses to list one more (std::bad_alloc, as a
// pool refuses past its range). A kind with a narrower slot says so beside
// its class.
template <class T> struct CqvMeshSlotBound {
    static constexpr std::int32_t largest = INT32_MAX;
};

template <class T> struct CqvEntitySpace {
    static constexpr std::size_t kStride = CqvEntityStride<T>::value;
    // Address of index 0 and the range's size, set by the kind's pool when
    // it reserves the range.
    static inline std::uintptr_t base = 0;
    static inline std::uintptr_t bytes = 0;

    static T* At(std::uint32_t index) { return index ? AtNonZero(index) : nullptr; }
    // The same for an index known not to be 0, without the test; from is
    // the range's base, for a loop that holds it in a local.
    static T* AtNonZero(std::uint32_t index, std::uintptr_t from = base) {
        return reinterpret_cast<T*>(from + std::uintptr_t(index) * kStride);
    }
    static std::uint32_t IndexOf(const T* p) {
        return p ? static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(p) - base) / kStride) : 0;
    }
    // Whether p is an entity of the range (not null, not elsewhere).
    static bool Holds(const T* p) {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) - base;
        return offset != 0 && offset < bytes && offset % kStride == 0;
    }
};

template <class T> class CqvLink {
public:
    CqvLink() = default;
    constexpr CqvLink(std::nullptr_t) : m_index(0) {}
    CqvLink(T* p) : m_index(CqvEntitySpace<T>::IndexOf(p)) {}
    // The link to entity index, for a writer that holds the index already.
    static constexpr CqvLink FromIndex(std::uint32_t index) {
        CqvLink link;
        link.m_index = index;
        return link;
    }

    operator T*() const { return CqvEntitySpace<T>::At(m_index); }
    T* operator->() const { return CqvEntitySpace<T>::At(m_index); }
    T& operator*() const { return *CqvEntitySpace<T>::At(m_index); }
    T* Get() const { return CqvEntitySpace<T>::At(m_index); }
    std::uint32_t Index() const { return m_index; }

private:
    std::uint32_t m_index;
};
