/*
 * Gives a mesh vertex its pooled storage and answers queries about the edges and faces that meet
 * there. The plain getters and GetNormal scan the halfEdges list, while the Around getters and the
 * smooth normal follow previous, twin and next links from half-edge to half-edge. The list and the
 * lead halfEdge are separate state, so an edit to one has to keep the other in step.
 */
#include "mesh/CqvVertex.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityJournal.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"

#include <cmath>

CqvVertex::CqvVertex() : CqvVertex(0.0, 0.0, 0.0) {}

CqvVertex::CqvVertex(double x0, double y0, double z0) : x(x0), y(y0), z(z0) {
    Init();
}

CqvVertex::~CqvVertex() = default;

void* CqvVertex::operator new(std::size_t) {
    void* pointer = CqvEntityPool<CqvVertex>::Instance().Allocate();
    if (CqvEntityJournal* journal = CqvEntityJournal::Current())
        journal->NoteCreated(CqvEntityJournal::kVertex, pointer);
    return pointer;
}

// While a journal is current, the slot is only noted there and not released to the pool; without
// one it goes straight back to the pool.
void CqvVertex::operator delete(void* pointer) {
    if (CqvEntityJournal* journal = CqvEntityJournal::Current(); journal && pointer) {
        journal->NoteDeleted(CqvEntityJournal::kVertex, pointer);
        return;
    }
    CqvEntityPool<CqvVertex>::Instance().Release(pointer);
}

// halfEdge shares its storage with the pool link, so it has to be set before it is read as a
// half-edge. Position, meshSlot and the halfEdges list are left as they are.
void CqvVertex::Init() {
    halfEdge = nullptr;
    stamp = -1;
    selected = false;
    secondarySelected = false;
    reservedFlag = false;
}

void CqvVertex::RemoveHalfEdge(CqvHalfEdge* h) {
    const int n = halfEdges.GetCount();
    for (int i = 0; i < n; ++i) {
        if (halfEdges[i] == h) {
            halfEdges.Erase(i, i + 1);
            break;
        }
    }
    // The lead must not stay on the removed half-edge: with list a, b, c and lead a, removing a
    // leaves lead b. Removing the last one leaves null.
    if (halfEdge == h)
        halfEdge = halfEdges.GetCount() > 0 ? halfEdges[0] : nullptr;
}

void CqvVertex::GetEdges(CqvCollection<CqvEdge*>& out) const {
    for (int i = 0; i < halfEdges.GetCount(); ++i)
        if (halfEdges[i]->edge)
            out.Add(halfEdges[i]->edge);
}

void CqvVertex::GetFaces(CqvCollection<CqvFace*>& out) const {
    for (int i = 0; i < halfEdges.GetCount(); ++i)
        if (halfEdges[i]->face)
            out.Add(halfEdges[i]->face);
}

void CqvVertex::GetFacesInto(CqvCollection<const CqvFace*>& out) const {
    for (int i = 0; i < halfEdges.GetCount(); ++i)
        if (halfEdges[i]->face)
            out.Add(halfEdges[i]->face);
}

void CqvVertex::GetFacesInto(std::set<CqvFace*>& out) const {
    for (int i = 0; i < halfEdges.GetCount(); ++i)
        if (halfEdges[i]->face)
            out.insert(halfEdges[i]->face);
}

void CqvVertex::GetFacesIntoVector(std::vector<CqvFace*>& out) const {
    for (int i = 0; i < halfEdges.GetCount(); ++i)
        if (halfEdges[i]->face)
            out.push_back(halfEdges[i]->face);
}

void CqvVertex::GetHalfEdgesAround(CqvCollection<CqvHalfEdge*>& out) const {
    CqvHalfEdge* h = halfEdge;
    if (!h)
        return;
    do {
        out.Add(h);
        if (!h->previous)
            break;
        // previous ends at this vertex, so its twin starts here again. At a border the walk just
        // ends, without the half-edges on the lead's other side.
        h = h->previous->twin;
    } while (h && h != halfEdge);
}

namespace {

// The fan walk shared by GetEdgesAround and GetFacesAround: once around an
// interior vertex from its halfEdge, else from one border to the other.
template <class Append, class Collection> void WalkFan(const CqvVertex& v, Collection& out, Append append) {
    CqvHalfEdge* const start = v.halfEdge;
    if (!start)
        return;
    CqvHalfEdge* h = start;
    for (;;) {
        append(h);
        if (!h->previous)
            break;
        h = h->previous->twin;
        if (h == start)
            return;
    }
    // Hit a border: find the first half-edge of the fan.
    CqvHalfEdge* b = start;
    // The search turns the opposite way, and the guard bounds it: with 3 half-edges listed, four
    // steps pass and a fifth gives up. A null b on the first step means the lead had nothing
    // behind it, so the first pass stands as the result.
    int guard = v.halfEdges.GetCount() + 1;
    do {
        b = b->twin->next;
        if (!b || --guard < 0)
            return;
    } while (b->face && b->twin->face);
    // The first pass may have begun in mid-fan, so its entries are dropped and the fan is listed
    // again from the border.
    out.Clear();
    out.First();
    for (;;) {
        append(b);
        if (!b->previous)
            break;
        b = b->previous->twin;
    }
}

} // namespace

void CqvVertex::GetEdgesAround(CqvCollection<CqvEdge*>& out) const {
    WalkFan(*this, out, [&out](CqvHalfEdge* h) { out.Add(h->edge); });
}

void CqvVertex::GetFacesAround(CqvCollection<CqvFace*>& out) const {
    WalkFan(*this, out, [&out](CqvHalfEdge* h) {
        if (h->face)
            out.Add(h->face);
    });
}

// Face normals are added without weights for area or angle: (0, 0, 1) and (1, 0, 0) give about
// (0.707, 0, 0.707). With no face, or normals that cancel out, the result is the zero vector.
CqvVect3<double> CqvVertex::GetNormal() const {
    CqvVect3<double> sum(0.0);
    bool any = false;
    for (int i = 0; i < halfEdges.GetCount(); ++i) {
        const CqvFace* f = halfEdges[i]->face;
        if (!f)
            continue;
        sum = sum + f->GetNormal();
        any = true;
    }
    if (!any)
        return CqvVect3<double>(0.0);
    const double len = std::sqrt(sum.Dot(sum));
    if (len == 0.0)
        return CqvVect3<double>(0.0);
    return CqvVect3<double>(sum.x / len, sum.y / len, sum.z / len);
}

CqvVect3<double> CqvVertex::GetSmoothNormal(const CqvFace* face) const {
    return GetSmoothNormal(
        face, [](void*, const CqvFace* f) { return f->GetNormal(); }, nullptr);
}

// Returns a plain sum, not a unit vector, and zero when face is null or does not have this vertex
// as a corner. With faces F0 to F3 in forward order, a start at F0 and creases at F1|F2 and F2|F3,
// the forward sweep adds F0 and F1 and the backward one adds F3.
CqvVect3<double> CqvVertex::GetSmoothNormal(const CqvFace* face, FaceNormalFn faceNormal, void* context) const {
    CqvVect3<double> sum(0.0);
    if (!face || !face->halfEdge)
        return sum;
    CqvHalfEdge* r = nullptr;
    CqvHalfEdge* w = face->halfEdge;
    do {
        if (w->origin == this) {
            r = w;
            break;
        }
        w = w->previous;
    } while (w && w != face->halfEdge);
    if (!r)
        return sum;

    // Forward sweep across the faces around the vertex until a crease.
    int crossings = 0;
    bool stoppedSharpAtStart = false;
    CqvHalfEdge* h = r;
    for (;;) {
        sum = sum + faceNormal(context, h->face);
        CqvHalfEdge* p = h->previous;
        if (!p)
            break;
        h = p->twin;
        if (h->edge->sharp) {
            // Back at r across its own crease, the sum already holds the faces all the way around,
            // so the backward sweep is not wanted.
            stoppedSharpAtStart = (h == r && crossings >= 1);
            break;
        }
        ++crossings;
        if (h == r)
            return sum; // all the way around
        if (!h->face)
            break;
    }
    if (stoppedSharpAtStart)
        return sum;
    // Backward sweep from r.
    h = r;
    for (;;) {
        if (h->edge->sharp)
            break;
        h = h->twin->next;
        if (!h || !h->face)
            break;
        sum = sum + faceNormal(context, h->face);
        if (h == r)
            break;
    }
    return sum;
}
