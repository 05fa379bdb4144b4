/*
 * Builds a polygon by tying half-edges of existing edges into a closed loop, and answers questions
 * about it by walking that loop. Constructors and setters clear the face through Init, then
 * LinkChain joins the half-edges and sets halfEdge, where the walks begin. The edges must exist
 * first and are not deleted with the face. Some data lies outside the object in stores looked up
 * by face, so it is dropped both when a face is made and when it is destroyed.
 */
#include "mesh/CqvFace.h"

#include "foundation/geometry/CqvTesselator2.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityJournal.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <cmath>
#include <new>

namespace {

CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

// Area of triangle a, b, c: half the length of the cross product of the two sides meeting at c.
// Swapping a and b does not change it.
double HalfCrossLength(const CqvVect3<double>& a, const CqvVect3<double>& b, const CqvVect3<double>& c) {
    const CqvVect3<double> k = (b - c).Cross(a - c);
    return 0.5 * std::sqrt(k.Dot(k));
}

// Calls visit(h) for each half-edge of the loop, following previous links
// from the face's halfEdge; stops at a null link or back at the start.
template <class Visit> void WalkLoop(const CqvHalfEdge* start, Visit visit) {
    const CqvHalfEdge* h = start;
    if (!h)
        return;
    do {
        visit(const_cast<CqvHalfEdge*>(h));
        // Read after visit returns, so a visitor must neither free h nor change its previous link.
        h = h->previous;
    } while (h && h != start);
}

// A face made where an earlier one lay starts with nothing of it, even
// where that one's memory was handed back without its destructor.
void ResetSideEntries(const CqvFace* face) {
    CqvFaceSideStore<std::unique_ptr<unsigned char[]>>::Instance().Drop(face);
    CqvFaceSideStore<CqvFaceList<int>>::Instance().Drop(face);
    CqvFaceSideStore<CqvFaceList<CqvVect3<double>>>::Instance().Drop(face);
}

// n sides, refused past what sideCount holds: a face never keeps a count
// cut short.
int CheckedSides(int n) {
    if (n > CqvFace::kSideCountLargest)
        throw std::bad_alloc();
    return n;
}

} // namespace

double TriangleFanArea(const CqvVect3<double>& p0, const CqvVect3<double>& p1, const CqvVect3<double>& p2) {
    // Loop order p1, p2, p0; the loop's half-edges lie on (p0, p1), (p1, p2)
    // and (p2, p0) in that order.
    const CqvVect3<double> sum = p1 + p2 + p0;
    // The centroid cuts the triangle into three parts of equal area: corners (0,0,0), (3,0,0) and
    // (0,3,0) give c = (1,1,0), parts of 1.5 each and 4.5 in all.
    const CqvVect3<double> c(sum.x / 3, sum.y / 3, sum.z / 3);
    double area = 0.0;
    area += HalfCrossLength(p0, p1, c);
    area += HalfCrossLength(p1, p2, c);
    area += HalfCrossLength(p2, p0, c);
    return std::fabs(area);
}

CqvFace::CqvFace() {
    ResetSideEntries(this);
    Init();
    sideCount = 0;
}

CqvFace::CqvFace(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2) {
    ResetSideEntries(this);
    Init();
    CqvEdge* const edges[3] = {e0, e1, e2};
    LinkChain(edges, 3);
}

CqvFace::CqvFace(const CqvCollection<CqvEdge*>& chain) {
    ResetSideEntries(this);
    const int n = CheckedSides(chain.GetCount());
    Init();
    sideCount = n;
    // With fewer than three edges the count is recorded but halfEdge stays null, so the walks
    // visit nothing.
    if (n < 3)
        return;
    LinkChain(&chain[0], n);
}

CqvFace::CqvFace(CqvEdge* const* edges, int n) {
    ResetSideEntries(this);
    CheckedSides(n);
    Init();
    sideCount = n;
    if (n < 3)
        return;
    LinkChain(edges, n);
}

CqvFace::~CqvFace() {
    halfEdge = nullptr;
    ResetSideEntries(this);
}

void* CqvFace::operator new(std::size_t) {
    void* pointer = CqvEntityPool<CqvFace>::Instance().Allocate();
    if (CqvEntityJournal* journal = CqvEntityJournal::Current())
        journal->NoteCreated(CqvEntityJournal::kFace, pointer);
    return pointer;
}

void CqvFace::operator delete(void* pointer) {
    if (CqvEntityJournal* journal = CqvEntityJournal::Current(); journal && pointer) {
        // The destructor has already run. Holding the memory back keeps the pool from giving this
        // address to a new face while the journal's owner may still need it.
        journal->NoteDeleted(CqvEntityJournal::kFace, pointer);
        return;
    }
    CqvEntityPool<CqvFace>::Instance().Release(pointer);
}

// Leaves sideCount, the material ids and the UV cache as they are: callers set sideCount
// themselves or through LinkChain, and a face given a new loop keeps its materials.
void CqvFace::Init() {
    halfEdge = nullptr;
    auxBuffer.reset();
    selected = false;
    secondarySelected = false;
    reservedFlag = false;
    stamp = -1;
    index = -1;
}

void CqvFace::SetTriangle(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2) {
    Init();
    CqvEdge* const edges[3] = {e0, e1, e2};
    LinkChain(edges, 3);
}

void CqvFace::SetEdgeChain(const CqvCollection<CqvEdge*>& chain) {
    // Checked before Init, so a chain that is too long throws while the face still has its old
    // loop.
    const int n = CheckedSides(chain.GetCount());
    Init();
    sideCount = n;
    if (n > 0)
        LinkChain(&chain[0], n);
}

// Each edge must share a vertex with the next, and the last with the first. For edges ab, bc, ca
// the shared vertices are b, c, a; the half-edges used start at b on ab, at c on bc and at a on
// ca. halfEdge ends as the one on ab, so following previous links visits the edges in chain order
// and the vertices as b, c, a.
void CqvFace::LinkChain(CqvEdge* const* edges, int n) {
    sideCount = n;
    CqvHalfEdge* last = nullptr;
    for (int k = 0; k < n; ++k) {
        CqvEdge* ek = edges[k];
        CqvEdge* en = edges[(k + 1) % n];
        CqvVertex* s = CommonVertex(ek, en);
        CqvHalfEdge* h = ek->GetHalfEdgeFrom(s);
        // The twin is taken because g must run towards s, where h begins; g becomes h of the next
        // round.
        CqvHalfEdge* g = en->GetHalfEdgeFrom(s)->twin;
        h->previous = g;
        g->next = h;
        h->face = this;
        g->face = this;
        last = g;
    }
    halfEdge = last;
}

void CqvFace::GetVertices(CqvCollection<CqvVertex*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) { out.Add(h->origin); });
}

void CqvFace::GetVerticesInto(std::vector<CqvVertex*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) { out.push_back(h->origin); });
}

void CqvFace::GetVerticesInto(std::set<CqvVertex*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) { out.insert(h->origin); });
}

void CqvFace::GetEdges(CqvCollection<CqvEdge*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) { out.Add(h->edge); });
}

void CqvFace::GetHalfEdges(CqvCollection<CqvHalfEdge*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) { out.Add(h); });
}

// A neighbour sharing several edges is added once for each of them; border edges add nothing. The
// set version below drops the repeats.
void CqvFace::GetNeighbourFaces(CqvCollection<CqvFace*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) {
        if (h->twin && h->twin->face)
            out.Add(h->twin->face);
    });
}

void CqvFace::GetNeighbourFacesInto(std::set<CqvFace*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) {
        if (h->twin && h->twin->face)
            out.insert(h->twin->face);
    });
}

// For a triangular neighbour this is the corner off the shared edge. With more sides it is the
// corner just before the twin's origin, one of several off the edge.
void CqvFace::GetOppositeCorners(CqvCollection<CqvVertex*>& out) const {
    WalkLoop(halfEdge, [&out](CqvHalfEdge* h) {
        if (h->twin && h->twin->face && h->twin->previous)
            out.Add(h->twin->previous->origin);
    });
}

CqvVect3<double> CqvFace::GetNormal() const {
    CqvVect3<double> n(0.0);
    WalkLoop(halfEdge, [&n](CqvHalfEdge* h) {
        if (h->previous)
            AddNormalTerm(n, *h->origin, *h->previous->origin);
    });
    return UnitNormal(n);
}

// Average of the corners, not the centre of area: a unit square with an extra vertex at (0.5, 0)
// gives y = 2 / 5 = 0.4.
CqvVect3<double> CqvFace::GetCentroid() const {
    CqvVect3<double> sum(0.0);
    int count = 0;
    WalkLoop(halfEdge, [&](CqvHalfEdge* h) {
        sum = sum + Position(h->origin);
        ++count;
    });
    if (count == 0)
        return sum;
    return CqvVect3<double>(sum.x / count, sum.y / count, sum.z / count);
}

double CqvFace::GetArea() const {
    if (!halfEdge)
        return 0.0;
    if (sideCount == 3) {
        const CqvVect3<double> c = GetCentroid();
        double area = 0.0;
        WalkLoop(halfEdge, [&](CqvHalfEdge* h) {
            // The ends come from the edge's reference half-edge, so both faces of an edge take
            // them in the same order.
            area += HalfCrossLength(Position(h->edge->halfEdge->origin),
                                    Position(h->edge->halfEdge->twin->origin), c);
        });
        return std::fabs(area);
    }
    CqvTesselator2 tesselator;
    tesselator.Reserve(100);
    WalkLoop(halfEdge, [&tesselator](CqvHalfEdge* h) {
        CqvTesselatorVertex tv;
        tv.x = h->origin->x;
        tv.y = h->origin->y;
        tv.z = h->origin->z;
        tesselator.m_vertices.push_back(tv);
    });
    if (!tesselator.Tesselate())
        return 0.0;
    double area = 0.0;
    const auto& tv = tesselator.m_vertices;
    // Floating-point sums depend on their order, so going from the first triangle instead could
    // change the last digits.
    for (auto it = tesselator.m_triangles.rbegin(); it != tesselator.m_triangles.rend(); ++it) {
        const auto& t = *it;
        auto at = [&tv](int i) {
            const CqvTesselatorVertex& v = tv[static_cast<std::size_t>(i)];
            return CqvVect3<double>(v.x, v.y, v.z);
        };
        area += TriangleFanArea(at(t[0]), at(t[1]), at(t[2]));
    }
    return area;
}

// Corners without current coordinates are skipped, so the cache can be shorter than sideCount and
// an entry's position need not match its corner's. A face with no coordinates at all reserves
// nothing.
void CqvFace::UpdateUVCache() {
    uvCache.Clear();
    WalkLoop(halfEdge, [this](CqvHalfEdge* h) {
        CqvVect3<double> c;
        if (h->GetCurrentUVCoords(c)) {
            if (uvCache.GetCount() == 0)
                uvCache.Reserve(sideCount); // one allocation, not one per doubling
            uvCache.Add(c);
        }
    });
}

void CqvFace::AddMaterialId(int id) {
    if (!HasMaterialId(id))
        materialIds.Add(id);
}

void CqvFace::SetMaterialId(int id) {
    materialIds.Clear();
    materialIds.Add(id);
}

void CqvFace::SetMaterialIds(const CqvCollection<int>& ids) {
    materialIds = ids;
}

// Takes out the first match and stops. AddMaterialId keeps ids unique, but SetMaterialIds takes a
// list as given: from 4, 7, 4, removing 4 leaves 7, 4.
bool CqvFace::RemoveMaterialId(int id) {
    for (int i = 0; i < materialIds.GetCount(); ++i) {
        if (materialIds[i] == id) {
            materialIds.Erase(i, i + 1);
            return true;
        }
    }
    return false;
}

bool CqvFace::HasMaterialId(int id) const {
    for (int i = 0; i < materialIds.GetCount(); ++i)
        if (materialIds[i] == id)
            return true;
    return false;
}

// The flags share sideCount's word.
static_assert(sizeof(CqvFace) == CqvEntityStride<CqvFace>::value && sizeof(CqvFace) == 20);
