/*
 * Walks the border edges of a patch into closed loops and measures them. Trace discards the
 * previous loops, follows unvisited border edges from point to point until each walk returns to
 * its start, then has ComputeLengths fill the lengths and pick the longest. Loops and lengths
 * share their indices. The loops and their border points belong to this object, so references from
 * GetLoop end with the next Trace.
 */
#include "texture/CqvTxPatchBorder.h"

#include "texture/CqvTxBorderPoint2D.h"
#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxUVPatch.h"

#include <cmath>

namespace {

void DeleteLoop(CqvCollection<CqvTxBorderPoint2D*>* loop) {
    for (int i = 0; i < loop->GetCount(); ++i)
        delete (*loop)[i];
    delete loop;
}

} // namespace

CqvTxPatchBorder::CqvTxPatchBorder(CqvTxUVPatch* patch) : m_patch(patch) {}

CqvTxPatchBorder::~CqvTxPatchBorder() {
    DeleteLoops();
}

void CqvTxPatchBorder::DeleteLoops() {
    for (int i = 0; i < m_loops.GetCount(); ++i)
        DeleteLoop(m_loops[i]);
    m_loops.Clear();
    m_lengths.Clear();
    m_longest = -1;
}

int CqvTxPatchBorder::Trace() {
    DeleteLoops();
    if (!m_patch)
        return 0;
    // A fresh stamp makes every edge marked by an earlier trace count as unvisited, without a pass
    // to clear the marks.
    const int s = ++m_patch->borderStamp;
    // Guards against a walk that never returns to its start. With 4 points the bound is 8, and a
    // walk whose eighth edge still does not close is given up.
    const long long bound = 2LL * m_patch->Points().GetCount();
    CqvCollection<CqvTxEdge2D*>& edges = m_patch->Edges();
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvTxEdge2D* seed = edges[i];
        if (!seed->IsBorder() || seed->stamp == s)
            continue;
        auto* loop = new CqvCollection<CqvTxBorderPoint2D*>();
        CqvTxPoint2D* start = seed->first;
        CqvTxPoint2D* current = start;
        long long steps = 1;
        bool closed = false;
        while (!closed) {
            CqvTxEdge2D* next = nullptr;
            for (int k = 0; k < current->edges.GetCount() && !next; ++k) {
                CqvTxEdge2D* e = current->edges[k];
                if (e->IsBorder() && e->stamp != s)
                    next = e;
            }
            // A point with no border edge left would keep the walk in place
            // until the bound: the same failure, reached at once.
            if (!next)
                break;
            CqvTxPoint2D* other = next->GetOther(current);
            // The far end is stored, so the start point comes last: a walk from A over B and C is
            // kept as B, C, A.
            loop->Add(new CqvTxBorderPoint2D(other));
            next->stamp = s;
            ++steps;
            if (other == start)
                closed = true;
            else if (steps > bound)
                break;
            else
                current = other;
        }
        if (!closed) {
            // The unfinished loop is not in m_loops yet and needs its own deletion; the finished
            // ones go too, so a failure leaves no partial result.
            DeleteLoop(loop);
            DeleteLoops();
            return -1;
        }
        m_loops.Add(loop);
    }
    ComputeLengths();
    return m_loops.GetCount();
}

void CqvTxPatchBorder::ComputeLengths() {
    m_lengths.Clear();
    m_longest = -1;
    double best = 0.0;
    for (int i = 0; i < m_loops.GetCount(); ++i) {
        const CqvCollection<CqvTxBorderPoint2D*>& loop = *m_loops[i];
        double length = 0.0;
        const int n = loop.GetCount();
        for (int k = 0; k < n; ++k) {
            // The modulo adds the segment from the last point back to the first; a square of side
            // 2 sums four segments to 8.
            const CqvVect3<double> d = loop[(k + 1) % n]->GetWorking() - loop[k]->GetWorking();
            length += std::sqrt(d.Dot(d));
        }
        m_lengths.Add(length);
        // The strict comparison keeps the first of equally long loops and leaves -1 when all
        // lengths are 0.
        if (length > best) {
            best = length;
            m_longest = i;
        }
    }
}
