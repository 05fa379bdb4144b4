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
    int Read(const CqvVertex& vertex) {
        const CqvHalfEdgeList& around = vertex.halfEdges;
        m_count = around.GetCount();
        int faces = 0;
        for (int j = 0; j < m_count; ++j) {
            const CqvHalfEdge* h = around[j];
            if (h->edge == nullptr || h->edge->sharp)
                return -1;
            faces += h->face != nullptr ? 1 : 0;
            if (j < kMost) {
                Side& side = m_sides[j];
                side.out = h;
                side.face = h->face;
                side.previous = h->previous;
                side.forward = h->previous != nullptr ? h->previous->twin : nullptr;
                side.backward = h->twin != nullptr ? h->twin->next : nullptr;
            }
        }
        return faces;
    }

    // False when the fan is not one this can follow (too many sides, or a
    // step leaves the vertex's list); the caller sweeps it the usual way.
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
        const auto add = [&](const CqvFace* f) {
            sum = sum + faceNormal(f);
            ++swept;
        };
        // No edge here is sharp, so neither sweep stops at a crease.
        int i = first;
        for (int steps = 0;; ++steps) {
            add(m_sides[i].face);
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
            add(m_sides[j].face);
            if (j == first)
                break;
            i = j;
        }
        return true;
    }

private:
    static constexpr int kMost = 16;
    struct Side {
        const CqvHalfEdge* out;
        const CqvFace* face;
        const CqvHalfEdge* previous;
        const CqvHalfEdge* forward;  // previous->twin: the next side forwards
        const CqvHalfEdge* backward; // twin->next: the next side backwards
    };
    int Find(const CqvHalfEdge* h) const {
        for (int j = 0; j < m_count; ++j)
            if (m_sides[j].out == h)
                return j;
        return -1;
    }

    Side m_sides[kMost] = {};
    int m_count = 0;
};
