#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvHalfEdgeList.h"
#include "mesh/CqvVertex.h"

#include <cstdint>
#include <cstring>

// A vertex's fan read from its list of half-edges, whose loads do not wait on
// one another, and then swept as CqvVertex::GetSmoothNormal sweeps it, in
// its order, so that the sum is the same to the bit. Stepping from face to
// face instead waits on each half-edge in turn, which is most of the cost of
// a large mesh's normals.
class CsgVertexFan {
public:
    // The number of faces around the vertex, or -1 when one of its edges is
    // sharp or missing: GetSmoothNormal itself then has to stop at creases.
    // slotOf(h, face) is called for every half-edge of the list and its face,
    // in the list's order, whatever the answer: it gives the place of the
    // face in the caller's tables (-1 for none), which the sweep hands to
    // faceNormal. Each link is read once, in the same walk as the caller's.
    template <class SlotOf> int Read(const CqvVertex& vertex, SlotOf&& slotOf) {
        const CqvHalfEdgeList& around = vertex.halfEdges;
        m_count = around.GetCount();
        // The list's links lie side by side: found once, not per entry.
        const CqvLink<CqvHalfEdge>* links = m_count > 0 ? &around[0] : nullptr;
        const std::uintptr_t halfEdges = CqvEntitySpace<CqvHalfEdge>::base;
        const std::uintptr_t edges = CqvEntitySpace<CqvEdge>::base;
        int faces = 0;
        bool smooth = true;
        std::memset(m_at, 0, sizeof m_at);
        for (int j = 0; j < m_count; ++j) {
            // The steps are kept as the links' indices, and a link is turned
            // into an address only where a field of it is read, tested for
            // null once, by its index.
            const CqvLink<CqvHalfEdge> link = links[j];
            const CqvHalfEdge* h = link.Get();
            const std::uint32_t previous = h->previous.Index();
            const std::uint32_t twin = h->twin.Index();
            const std::uint32_t e = h->edge.Index();
            CqvFace* face = h->face;
            const std::uint32_t forward = previous != 0 ? At<CqvHalfEdge>(halfEdges, previous)->twin.Index() : 0;
            const std::uint32_t backward = twin != 0 ? At<CqvHalfEdge>(halfEdges, twin)->next.Index() : 0;
            smooth = smooth && e != 0 && !At<CqvEdge>(edges, e)->sharp;
            faces += face != nullptr ? 1 : 0;
            const int slot = slotOf(h, face);
            if (j < kMost) {
                m_out[j] = link.Index();
                m_sides[j] = {face, slot, previous != 0, forward, backward};
                unsigned char& at = m_at[link.Index() % kPlaces];
                at = at == 0 ? static_cast<unsigned char>(j + 1) : kShared;
            }
        }
        return smooth ? faces : -1;
    }

    // False when the fan is not one this can follow (too many sides, or a
    // step leaves the vertex's list); the caller sweeps it the usual way.
    // faceNormal(face, slot) gives a face's normal, slot as slotOf gave it.
    template <class FaceNormal>
    bool Sweep(const CqvVertex* vertex, const CqvFace* face, FaceNormal&& faceNormal, CqvVect3<double>& sum,
               int& swept) const {
        sum = CqvVect3<double>(0.0);
        swept = 0;
        if (m_count > kMost)
            return false;
        // The corner GetSmoothNormal starts from.
        const int first = Find(FaceHalfEdgeFrom(face, vertex));
        if (first < 0)
            return false;
        const auto add = [&](const Side& side) {
            sum = sum + faceNormal(side.face, side.slot);
            ++swept;
        };
        // No edge here is sharp, so neither sweep stops at a crease.
        int i = first;
        for (int steps = 0;; ++steps) {
            add(m_sides[i]);
            if (!m_sides[i].previous)
                break;
            const int j = Find(m_sides[i].forward);
            if (j < 0 || steps > m_count)
                return false;
            if (j == first)
                return true;
            if (m_sides[j].face == nullptr)
                break;
            i = j;
        }
        i = first;
        for (int steps = 0;; ++steps) {
            const std::uint32_t h = m_sides[i].backward;
            if (h == 0)
                break;
            const int j = Find(h);
            if (j < 0 || steps > m_count)
                return false;
            if (m_sides[j].face == nullptr)
                break;
            add(m_sides[j]);
            if (j == first)
                break;
            i = j;
        }
        return true;
    }

private:
    static constexpr int kMost = 16;
    // The entity at a link's index, not 0, in the range at base.
    template <class T> static const T* At(std::uintptr_t base, std::uint32_t index) {
        return CqvEntitySpace<T>::AtNonZero(index, base);
    }
    struct Side {
        const CqvFace* face;
        int slot;
        bool previous;          // whether the half-edge has one
        std::uint32_t forward;  // previous->twin: the next side forwards
        std::uint32_t backward; // twin->next: the next side backwards
    };
    // FindFaceHalfEdgeFrom as the link's index, 0 for none.
    static std::uint32_t FaceHalfEdgeFrom(const CqvFace* face, const CqvVertex* vertex) {
        if (face == nullptr)
            return 0;
        const CqvLink<CqvHalfEdge> start = face->halfEdge;
        for (CqvLink<CqvHalfEdge> at = start; at.Index() != 0;) {
            const CqvHalfEdge* h = at;
            if (h->origin == vertex)
                return at.Index();
            at = h->previous;
            if (at.Index() == start.Index())
                break;
        }
        return 0;
    }
    // A side is found by its index's place in m_at, and only where two
    // sides share a place by comparing the list. Index 0 is no half-edge
    // and none of the list's.
    int Find(std::uint32_t h) const {
        const unsigned char at = m_at[h % kPlaces];
        if (at != kShared)
            return at != 0 && m_out[at - 1] == h ? at - 1 : -1;
        return FindShared(h);
    }
    int FindShared(std::uint32_t h) const {
        for (int j = 0; j < m_count; ++j)
            if (m_out[j] == h)
                return j;
        return -1;
    }

    // The half-edges out of the vertex apart from the rest, for Find.
    std::uint32_t m_out[kMost] = {};
    // By a half-edge's index modulo kPlaces: 0 for no side, j + 1 for side j
    // alone, kShared where more than one side falls.
    static constexpr std::uint32_t kPlaces = 64;
    static constexpr unsigned char kShared = 0xff;
    unsigned char m_at[kPlaces] = {};
    Side m_sides[kMost] = {};
    int m_count = 0;
};
