#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvHalfEdgeList.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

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
        int faces = 0;
        bool smooth = true;
        for (int j = 0; j < m_count; ++j) {
            const CqvHalfEdge* h = around[j];
            const CqvHalfEdge* previous = h->previous;
            const CqvHalfEdge* twin = h->twin;
            CqvFace* face = h->face;
            const CqvEdge* e = h->edge;
            const CqvHalfEdge* forward = previous != nullptr ? previous->twin.Get() : nullptr;
            const CqvHalfEdge* backward = twin != nullptr ? twin->next.Get() : nullptr;
            smooth = smooth && e != nullptr && !e->sharp;
            faces += face != nullptr ? 1 : 0;
            const int slot = slotOf(h, face);
            if (j < kMost) {
                m_out[j] = h;
                m_sides[j] = {face, slot, previous, forward, backward};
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
        const int first = Find(FindFaceHalfEdgeFrom(face, vertex));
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
            if (m_sides[i].previous == nullptr)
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
            const CqvHalfEdge* h = m_sides[i].backward;
            if (h == nullptr)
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
    struct Side {
        const CqvFace* face;
        int slot;
        const CqvHalfEdge* previous;
        const CqvHalfEdge* forward;  // previous->twin: the next side forwards
        const CqvHalfEdge* backward; // twin->next: the next side backwards
    };
    int Find(const CqvHalfEdge* h) const {
        for (int j = 0; j < m_count; ++j)
            if (m_out[j] == h)
                return j;
        return -1;
    }

    // The half-edges out of the vertex apart from the rest, for Find.
    const CqvHalfEdge* m_out[kMost] = {};
    Side m_sides[kMost] = {};
    int m_count = 0;
};
