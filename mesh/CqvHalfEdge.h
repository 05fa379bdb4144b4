// One side of an edge: the corner of a face loop, with its texture
// coordinates per mapping channel.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityLink.h"
#include "mesh/CqvSideStore.h"
#include "mesh/CqvUVSlots.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class CqvEdge;
class CqvFace;
class CqvUV;
class CqvVertex;

template <> struct CqvSideEntryVacant<CqvUVSlots> {
    static bool Of(const CqvUVSlots& uvs) { return uvs.empty(); }
};
template <> struct CqvSideEntryVacant<std::int32_t> {
    static bool Of(std::int32_t channel) { return channel == 0; }
};

struct CqvHalfEdgeUVsOwner {
    static const CqvHalfEdge* Of(const void* member);
};
struct CqvHalfEdgeChannelOwner {
    static const CqvHalfEdge* Of(const void* member);
};

// The texture records of a half-edge in their store, read and written like
// the CqvUVSlots they stand for (an absent entry holds none). Most
// half-edges of a mesh built or edited without texture have none.
template <class Owner> class CqvHalfEdgeSideUVs {
    using Store = CqvSideStore<CqvHalfEdge, CqvUVSlots>;

public:
    using value_type = CqvUVSlots::value_type;
    using const_iterator = CqvUVSlots::const_iterator;
    using iterator = const_iterator;

    CqvHalfEdgeSideUVs() = default;
    CqvHalfEdgeSideUVs(const CqvHalfEdgeSideUVs&) = delete;
    CqvHalfEdgeSideUVs& operator=(const CqvHalfEdgeSideUVs& other) {
        if (this != &other)
            *this = static_cast<CqvUVSlots>(other);
        return *this;
    }
    CqvHalfEdgeSideUVs& operator=(const CqvUVSlots& other) {
        if (!other.empty())
            Make() = other;
        else
            clear();
        return *this;
    }
    operator CqvUVSlots() const { return Read(); }

    bool empty() const { return Read().empty(); }
    std::size_t size() const { return Read().size(); }
    const_iterator begin() const { return Read().begin(); }
    const_iterator end() const { return Read().end(); }
    const_iterator find(int channel) const { return Read().find(channel); }
    std::size_t count(int channel) const { return Read().count(channel); }
    CqvUV* Get(int channel) const {
        const CqvUVSlots* held = Find();
        return held ? held->Get(channel) : nullptr;
    }
    // Whether any half-edge ever held a record (none does otherwise).
    static bool AnyHeld() { return Store::Instance().Used(); }
    void Set(int channel, CqvUV* uv) { Make().Set(channel, uv); }
    CqvUV*& operator[](int channel) { return Make()[channel]; }
    std::size_t erase(int channel) {
        CqvUVSlots* held = Find();
        return held ? held->erase(channel) : 0;
    }
    void clear() {
        if (CqvUVSlots* held = Find())
            held->clear();
    }
    // Clears and gives up the entry, for the half-edge made or going.
    void Reset() { Store::Instance().Drop(Owner::Of(this)); }

private:
    CqvUVSlots* Find() const { return Store::Instance().Find(Owner::Of(this)); }
    CqvUVSlots& Make() { return Store::Instance().Make(Owner::Of(this)); }
    const CqvUVSlots& Read() const {
        static const CqvUVSlots none;
        const CqvUVSlots* held = Find();
        return held ? *held : none;
    }
};

// The current mapping channel of a half-edge in its store, read and written
// like the integer it stands for (0 where none was set).
template <class Owner> class CqvHalfEdgeSideChannel {
    using Store = CqvSideStore<CqvHalfEdge, std::int32_t>;

public:
    CqvHalfEdgeSideChannel() = default;
    CqvHalfEdgeSideChannel(const CqvHalfEdgeSideChannel&) = delete;
    CqvHalfEdgeSideChannel& operator=(const CqvHalfEdgeSideChannel& other) {
        return *this = static_cast<std::int32_t>(other);
    }
    CqvHalfEdgeSideChannel& operator=(std::int32_t channel) {
        if (channel != 0)
            Store::Instance().Make(Owner::Of(this)) = channel;
        else
            Store::Instance().Drop(Owner::Of(this));
        return *this;
    }
    operator std::int32_t() const {
        const std::int32_t* entry = Store::Instance().Find(Owner::Of(this));
        return entry ? *entry : 0;
    }
};

class CqvHalfEdge {
public:
    CqvHalfEdge(CqvEdge* e, CqvVertex* from);
    ~CqvHalfEdge();
    CqvHalfEdge(const CqvHalfEdge&) = delete;
    CqvHalfEdge& operator=(const CqvHalfEdge&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Init();
    CqvUV* FindUV(int ch) const { return uvs.Get(ch); }
    // Inline only the answer for a process that never made a record.
    CqvUV* GetCurrentUV() const { return decltype(uvs)::AnyHeld() ? FindCurrentUV() : nullptr; }
    void SetUV(int ch, CqvUV* uv);
    bool GetUVCoords(int ch, CqvVect3<double>& out) const;
    bool GetCurrentUVCoords(CqvVect3<double>& out) const { return GetUVCoords(channel, out); }
    void CopyUVFrom(const CqvHalfEdge* other);

    // A free half-edge keeps its pool link in place of previous.
    union {
        CqvLink<CqvHalfEdge> previous;
        std::uint32_t poolLink;
    };
    CqvLink<CqvHalfEdge> next;
    CqvLink<CqvHalfEdge> twin;
    CqvLink<CqvFace> face;
    CqvLink<CqvEdge> edge;
    CqvLink<CqvVertex> origin;
    // Kept in their stores: no room in the half-edge.
    [[no_unique_address]] CqvHalfEdgeSideUVs<CqvHalfEdgeUVsOwner> uvs;
    [[no_unique_address]] CqvHalfEdgeSideChannel<CqvHalfEdgeChannelOwner> channel;

private:
    friend class CqvEdge;
    // Leaves every member for the edge's constructor, which makes both
    // halves of a new edge and writes them whole.
    struct Unwritten {};
    explicit CqvHalfEdge(Unwritten) {}

    CqvUV* FindCurrentUV() const;
};

// Inline: every half-edge made runs it.
inline void CqvHalfEdge::Init() {
    channel = 0;
    previous = nullptr;
    next = nullptr;
    twin = nullptr;
    face = nullptr;
    edge = nullptr;
    origin = nullptr;
}

// The half-edge whose member lies at member: half-edges are standard-layout,
// so the member's offset is fixed.
inline const CqvHalfEdge* CqvHalfEdgeUVsOwner::Of(const void* member) {
    static_assert(std::is_standard_layout_v<CqvHalfEdge>);
    return reinterpret_cast<const CqvHalfEdge*>(static_cast<const char*>(member) - offsetof(CqvHalfEdge, uvs));
}
inline const CqvHalfEdge* CqvHalfEdgeChannelOwner::Of(const void* member) {
    return reinterpret_cast<const CqvHalfEdge*>(static_cast<const char*>(member) - offsetof(CqvHalfEdge, channel));
}
