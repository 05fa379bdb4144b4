#include "mesh/CqvEdge.h"

#include "mesh/CqvEntityJournal.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <cmath>
#include <new>

namespace {

CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

} // namespace

CqvEdge::CqvEdge(CqvVertex* a, CqvVertex* b) {
    Init();
    // Each half as new CqvHalfEdge(this, from) leaves it, in the same order,
    // its links written from indices at hand.
    using Link = CqvLink<CqvHalfEdge>;
    const CqvLink<CqvEdge> self(this);
    auto half = [self](CqvVertex* from) {
        using Space = CqvEntitySpace<CqvHalfEdge>;
        // A pool index is never 0: its address needs no test for null.
        const std::uint32_t index = CqvEntityPool<CqvHalfEdge>::Instance().AllocateIndex();
        CqvHalfEdge* h = Space::AtNonZero(index);
        if (CqvEntityJournal* journal = CqvEntityJournal::Current())
            journal->NoteCreated(CqvEntityJournal::kHalfEdge, h);
        ::new (static_cast<void*>(h)) CqvHalfEdge(CqvHalfEdge::Unwritten{});
        h->uvs.Reset();
        h->Init();
        h->edge = self;
        h->origin = from;
        if (from) {
            if (from->halfEdge.Index() == 0)
                from->halfEdge = Link::FromIndex(index);
            from->halfEdges.Add(h);
        }
        return index;
    };
    const std::uint32_t h = half(a);
    const std::uint32_t t = half(b);
    CqvEntitySpace<CqvHalfEdge>::At(h)->twin = Link::FromIndex(t);
    CqvEntitySpace<CqvHalfEdge>::At(t)->twin = Link::FromIndex(h);
    halfEdge = Link::FromIndex(h);
}

CqvEdge::~CqvEdge() {
    if (halfEdge) {
        delete halfEdge->twin;
        halfEdge->twin = nullptr;
        delete halfEdge;
        halfEdge = nullptr;
    }
}

void* CqvEdge::operator new(std::size_t) {
    void* pointer = CqvEntityPool<CqvEdge>::Instance().Allocate();
    if (CqvEntityJournal* journal = CqvEntityJournal::Current())
        journal->NoteCreated(CqvEntityJournal::kEdge, pointer);
    return pointer;
}

void CqvEdge::operator delete(void* pointer) {
    if (CqvEntityJournal* journal = CqvEntityJournal::Current(); journal && pointer) {
        journal->NoteDeleted(CqvEntityJournal::kEdge, pointer);
        return;
    }
    CqvEntityPool<CqvEdge>::Instance().Release(pointer);
}

void CqvEdge::GetVertices(CqvVertex*& first, CqvVertex*& second) const {
    first = halfEdge->origin;
    second = halfEdge->twin->origin;
}

CqvVertex* CqvEdge::GetOtherVertex(const CqvVertex* v) const {
    return halfEdge->origin == v ? halfEdge->twin->origin : halfEdge->origin;
}

void CqvEdge::GetFaces(CqvFace*& first, CqvFace*& second) const {
    first = halfEdge->face;
    second = halfEdge->twin->face;
}

CqvFace* CqvEdge::GetOtherFace(const CqvFace* f) const {
    return halfEdge->face == f ? halfEdge->twin->face : halfEdge->face;
}

void CqvEdge::GetEndsOnFace(const CqvFace* f, CqvVertex*& end, CqvVertex*& start) const {
    const CqvHalfEdge* h = GetHalfEdgeOnFace(f);
    start = h->origin;
    end = h->next ? h->next->origin : nullptr;
}

CqvHalfEdge* CqvEdge::GetHalfEdgeFrom(const CqvVertex* v) const {
    return halfEdge->origin == v ? halfEdge : halfEdge->twin;
}

CqvHalfEdge* CqvEdge::GetHalfEdgeOnFace(const CqvFace* f) const {
    return halfEdge->face == f ? halfEdge : halfEdge->twin;
}

bool CqvEdge::IsBorder() const {
    return !halfEdge->face || !halfEdge->twin->face;
}

CqvVect3<double> CqvEdge::GetMidpoint() const {
    const CqvVertex* a = halfEdge->origin;
    const CqvVertex* b = halfEdge->twin->origin;
    return CqvVect3<double>((a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5);
}

CqvVect3<double> CqvEdge::GetDirection() const {
    const CqvVect3<double> d = Position(halfEdge->twin->origin) - Position(halfEdge->origin);
    const double len = std::sqrt(d.Dot(d));
    if (len == 0.0)
        return CqvVect3<double>(0.0);
    return CqvVect3<double>(d.x / len, d.y / len, d.z / len);
}

CqvVect3<double> CqvEdge::GetNormal() const {
    const CqvFace* a = halfEdge->face;
    const CqvFace* b = halfEdge->twin->face;
    if (a && b) {
        const CqvVect3<double> s = a->GetNormal() + b->GetNormal();
        const double len = std::sqrt(s.Dot(s));
        if (len == 0.0)
            return CqvVect3<double>(0.0);
        return CqvVect3<double>(s.x / len, s.y / len, s.z / len);
    }
    if (a)
        return a->GetNormal();
    if (b)
        return b->GetNormal();
    return CqvVect3<double>(0.0);
}

void CqvEdge::UpdateSharpness(double thresholdDegrees) {
    UpdateSharpness(thresholdDegrees, nullptr, CqvVect3<double>(0.0));
}

void CqvEdge::UpdateSharpness(double thresholdDegrees, const CqvFace* known, const CqvVect3<double>& knownNormal) {
    const CqvFace* a = halfEdge->face;
    const CqvFace* b = halfEdge->twin->face;
    if (!a || !b)
        return;
    const CqvVect3<double> na = known && a == known ? knownNormal : a->GetNormal();
    const CqvVect3<double> nb = known && b == known ? knownNormal : b->GetNormal();
    const double d = na.Dot(nb);
    const double angle = std::acos(d) * 57.29577951308232;
    // A NaN angle (dot rounded past +-1) compares false: not sharp.
    sharp = angle >= thresholdDegrees;
}

// Steps shared by both split forms: the new edge (m, B), the relinked loops
// and r moved to m. Answers the new edge; p and s are its two half-edges.
CqvEdge* CqvEdge::SplitLinks(CqvVertex* m, CqvHalfEdge*& p, CqvHalfEdge*& s) {
    // Links are held and copied as they stand: an address is made only to
    // reach an entity.
    using HalfLink = CqvLink<CqvHalfEdge>;
    const HalfLink qi = halfEdge;
    CqvHalfEdge* q = qi;
    const HalfLink ri = q->twin;
    CqvHalfEdge* r = ri;
    CqvVertex* b = r->origin;
    const CqvLink<CqvFace> fq = q->face;
    const CqvLink<CqvFace> fr = r->face;
    const HalfLink qNext = q->next;
    const HalfLink rPrevious = r->previous;

    // r leaves B before the new edge's half-edge arrives there: the list
    // ends the same, and a vertex with a full inline list stays inline.
    b->RemoveHalfEdge(r);
    CqvEdge* e2 = new CqvEdge(m, b);
    e2->sharp = sharp;
    const HalfLink pi = e2->halfEdge;
    p = pi;
    const HalfLink si = p->twin;
    s = si;

    s->face = fr;
    p->face = fq;
    if (fr.Index())
        r->previous = si;
    if (fq.Index())
        q->next = pi;
    s->previous = rPrevious;
    if (rPrevious.Index())
        rPrevious->next = si;
    if (fr.Index())
        s->next = ri;
    if (fq.Index())
        p->previous = qi;
    p->next = qNext;
    if (qNext.Index())
        qNext->previous = pi;

    r->origin = m;
    m->halfEdges.Add(r);
    return e2;
}

namespace {

CqvVect3<double> Coords(const CqvHalfEdge* h) {
    CqvVect3<double> c(0.0);
    if (h)
        h->GetCurrentUVCoords(c);
    return c;
}

// A new corner between two corners without coordinates stays without: a
// record of zeros there would be made up, and an untextured mesh would gain
// records at every split.
bool EitherTextured(const CqvHalfEdge* h, const CqvHalfEdge* k) {
    return h->GetCurrentUV() || k->GetCurrentUV();
}

} // namespace

CqvEdge* CqvEdge::Split(float t, CqvEntityList<CqvUV>* uvs) {
    if (t > 1 || t < 0 || std::isnan(t))
        t = 0.5f;
    // 1 - t in double is exact for every float t, so the point stays on the
    // edge's line (a float 1 - t rounds, and ends equal in one coordinate drift).
    const double w = t;
    const double rest = 1.0 - w;
    CqvVertex* a = halfEdge->origin;
    CqvVertex* b = halfEdge->twin->origin;
    CqvVertex* m = new CqvVertex(rest * b->x + w * a->x, rest * b->y + w * a->y, rest * b->z + w * a->z);
    CqvHalfEdge* q = halfEdge;
    CqvHalfEdge* r = q->twin;
    CqvHalfEdge* p = nullptr;
    CqvHalfEdge* s = nullptr;
    CqvEdge* e2 = SplitLinks(m, p, s);
    // While no half-edge ever held a record, none reads one below.
    if (!decltype(CqvHalfEdge::uvs)::AnyHeld())
        return e2;

    if (CqvUV* uv = r->GetCurrentUV())
        s->SetUV(0, uv);
    if (r->next && EitherTextured(s, r->next)) {
        CqvUV* u1 = new CqvUV(Coords(s) * rest + Coords(r->next) * w);
        r->SetUV(0, u1);
        if (uvs)
            uvs->Add(u1);
    }
    if (p->next && EitherTextured(p->next, q)) {
        CqvUV* u2 = new CqvUV(Coords(p->next) * rest + Coords(q) * w);
        p->SetUV(0, u2);
        if (uvs)
            uvs->Add(u2);
    }
    return e2;
}

CqvEdge* CqvEdge::Split(CqvVertex* m, CqvEntityList<CqvUV>* uvs) {
    if (!m)
        return Split(0.5f, uvs);
    CqvHalfEdge* q = halfEdge;
    CqvHalfEdge* r = q->twin;
    CqvHalfEdge* p = nullptr;
    CqvHalfEdge* s = nullptr;
    CqvEdge* e2 = SplitLinks(m, p, s);

    s->SetUV(0, r->GetCurrentUV());
    if (r->next && EitherTextured(s, r->next)) {
        CqvUV* u1 = new CqvUV((Coords(s) + Coords(r->next)) * 0.5);
        r->SetUV(0, u1);
        if (uvs)
            uvs->Add(u1);
    }
    if (p->next && EitherTextured(q, p->next)) {
        CqvUV* u2 = new CqvUV((Coords(q) + Coords(p->next)) * 0.5);
        p->SetUV(0, u2);
        if (uvs)
            uvs->Add(u2);
    }
    return e2;
}

// The flags share meshSlot's word.
static_assert(sizeof(CqvEdge) == CqvEntityStride<CqvEdge>::value && sizeof(CqvEdge) == 12);
