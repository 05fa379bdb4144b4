// Edge and face splitting of CqvTopoMeshEditor.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <cmath>
#include <vector>

namespace {

// Splits edges at new or given vertices, and splits a face in two along an edge or a line of
// points between two of its corners. The edge methods carry over sharpness and bring the UV caches
// of the neighbouring faces up to date. The face methods check first, let SplitChains part the
// loop, and close both chains with the same new edges; the original face object keeps chain A and
// a new face takes chain B. Overloads differ in where new elements are recorded and end in shared
// methods, while the integer methods turn the outcome into a code, zero for success.
CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

// Drops the coordinate of the given axis. The result only serves for ratios within one frame, so
// it does no harm that axis 0 yields z before y.
Vec2 Project(const CqvVect3<double>& p, int axis) {
    if (axis == 0)
        return {p.z, p.y};
    if (axis == 1)
        return {p.x, p.z};
    return {p.x, p.y};
}

// The two loop half-edges that start at p and q (the last match of each),
// refused when either is missing or they are the same corner.
bool FindCorners(const CqvFace* f, const CqvVertex* p, const CqvVertex* q, CqvHalfEdge*& hp,
                 CqvHalfEdge*& hq) {
    hp = nullptr;
    hq = nullptr;
    if (!f || !f->halfEdge || !p || !q)
        return false;
    CqvHalfEdge* h = f->halfEdge;
    do {
        if (h->origin == p)
            hp = h;
        if (h->origin == q)
            hq = h;
        h = h->previous;
    } while (h && h != f->halfEdge);
    return hp && hq && hp != hq;
}

// Chain A runs from after hp up to hq in loop order, chain B from after hq
// up to hp; B's half-edges leave the face.
void SplitChains(CqvHalfEdge* hp, CqvHalfEdge* hq, CqvCollection<CqvEdge*>& a, CqvCollection<CqvEdge*>& b) {
    // On a quad with opposite corners each chain gets two edges, and the closing edge added later
    // makes two triangles. Both corners must lie on one loop, as FindCorners ensures, or the walks
    // would not end.
    CqvHalfEdge* h = hp;
    do {
        h = h->previous;
        a.Add(h->edge);
    } while (h != hq);
    std::vector<CqvHalfEdge*> passed;
    h = hq;
    do {
        h = h->previous;
        b.Add(h->edge);
        passed.push_back(h);
    } while (h != hp);
    for (CqvHalfEdge* x : passed)
        x->face = nullptr;
}

// CommonVertex(e1, e2) compared on link indices, for two edges that have
// their half-edges.
CqvVertex* SharedEnd(const CqvEdge* e1, const CqvEdge* e2) {
    const CqvHalfEdge* h1 = e1->halfEdge;
    const CqvHalfEdge* h2 = e2->halfEdge;
    const std::uint32_t a1 = h1->origin.Index();
    const std::uint32_t b1 = h1->twin->origin.Index();
    const std::uint32_t a2 = h2->origin.Index();
    const std::uint32_t b2 = h2->twin->origin.Index();
    if (a1 == a2 || a1 == b2)
        return h1->origin;
    if (b1 == a2 || b1 == b2)
        return h1->twin->origin;
    return nullptr;
}

} // namespace

// A null list is skipped, but a list that is given must be the mesh's own. The overloads that use
// this then pass null collections to the shared method.
bool CqvTopoMeshEditor::OwnLists(const CqvEntityList<CqvFace>* faces, const CqvEntityList<CqvEdge>* edges,
                                 const CqvEntityList<CqvVertex>* vertices) const {
    return mesh && (!faces || mesh->IsOwnList(*faces)) && (!edges || mesh->IsOwnList(*edges)) &&
           (!vertices || mesh->IsOwnList(*vertices));
}

CqvVertex* CqvTopoMeshEditor::SplitEdgeInto(CqvEdge* edge, float t, CqvCollection<CqvEdge*>& edges,
                                            CqvCollection<CqvVertex*>& vertices) {
    return SplitEdgeIn(edge, t, &edges, &vertices);
}

// While m_regionSplit is set, a face whose stamp encodes an entry is only marked and its UV cache
// is left alone: stamp kRegionStamp + 3 marks entry 3. Other faces are refreshed at once.
// Subtracting in 64 bits lets a smaller stamp give a negative index instead of a wrapped one.
void CqvTopoMeshEditor::RefreshAfterSplit(CqvFace* f) {
    if (m_regionSplit) {
        const std::int64_t at = static_cast<std::int64_t>(f->stamp) - kRegionStamp;
        if (at >= 0 && at < static_cast<std::int64_t>(m_regionSplit->size())) {
            (*m_regionSplit)[static_cast<std::size_t>(at)] = 1;
            return;
        }
    }
    f->UpdateUVCache();
}

// The neighbouring faces are looked up before the split and refreshed after it. edge lives on as
// one part, piece is the new part, and the vertex between them is returned.
CqvVertex* CqvTopoMeshEditor::SplitEdgeIn(CqvEdge* edge, float t, CqvCollection<CqvEdge*>* edges,
                                          CqvCollection<CqvVertex*>* vertices) {
    if (!mesh || !edge || !edge->halfEdge)
        return nullptr;
    CqvFace *f1 = nullptr, *f2 = nullptr;
    edge->GetFaces(f1, f2);
    CqvEdge* piece = edge->Split(t, &mesh->UVRecords());
    if (!piece)
        return nullptr;
    CqvVertex* v = SharedEnd(edge, piece);
    piece->sharp = edge->sharp;
    if (f1)
        RefreshAfterSplit(f1);
    if (f2)
        RefreshAfterSplit(f2);
    AppendVertexTo(vertices, v);
    AppendEdgeTo(edges, piece);
    // This shortcut writes the flags directly instead of calling SetSelected. It applies only to
    // an unselected edge in quiet mode, when the caller collects no edges.
    if (m_quietSelection && !edge->selected && !edges) {
        // No edge around its ends is selected: both settle to unselected.
        piece->selected = false;
        piece->halfEdge->origin->selected = false;
        piece->halfEdge->twin->origin->selected = false;
    } else {
        mesh->SetSelected(piece, edge->selected);
    }
    return v;
}

int CqvTopoMeshEditor::SplitEdge(CqvEdge* edge, float t) {
    if (!mesh)
        return 1;
    return SplitEdgeIn(edge, t, nullptr, nullptr) ? 0 : 16;
}

bool CqvTopoMeshEditor::SplitEdgeAtVertices(CqvEdge* edge, const CqvCollection<CqvVertex*>& at,
                                            CqvCollection<CqvEdge*>& edges,
                                            CqvCollection<CqvVertex*>& vertices) {
    return SplitEdgeAtVerticesIn(edge, at, &edges, &vertices);
}

bool CqvTopoMeshEditor::SplitEdgeAtVertices(CqvEdge* edge, const CqvCollection<CqvVertex*>& at,
                                            CqvEntityList<CqvEdge>& edges,
                                            CqvEntityList<CqvVertex>& vertices) {
    return OwnLists(nullptr, &edges, &vertices) && SplitEdgeAtVerticesIn(edge, at, nullptr, nullptr);
}

bool CqvTopoMeshEditor::SplitEdgeAtVerticesIn(CqvEdge* edge, const CqvCollection<CqvVertex*>& at,
                                              CqvCollection<CqvEdge*>* edges,
                                              CqvCollection<CqvVertex*>* vertices) {
    if (!mesh || !edge || !edge->halfEdge)
        return false;
    // Every split must succeed: a vertex that is missing or already on the
    // edge refuses the whole call before any change.
    for (int i = 0; i < at.GetCount(); ++i) {
        CqvVertex* w = at[i];
        if (!w || w->halfEdges.GetCount() > 0 || w == edge->halfEdge->origin ||
            w == edge->halfEdge->twin->origin)
            return false;
        for (int k = 0; k < i; ++k)
            if (at[k] == w)
                return false;
    }
    CqvFace *f1 = nullptr, *f2 = nullptr;
    edge->GetFaces(f1, f2);
    // Each round splits the piece made by the round before, so the vertices must be listed in the
    // order in which they follow along the edge. Three vertices make three new edges, four pieces
    // in all.
    CqvEdge* piece = edge;
    for (int i = 0; i < at.GetCount(); ++i) {
        CqvEdge* next = piece->Split(at[i], &mesh->UVRecords());
        if (!next)
            return false;
        next->sharp = edge->sharp;
        // A vertex may already be listed in the mesh and must not be entered twice.
        if (!mesh->IsListed(at[i]))
            AppendVertexTo(vertices, at[i]);
        AppendEdgeTo(edges, next);
        piece = next;
    }
    if (f1)
        f1->UpdateUVCache();
    if (f2)
        f2->UpdateUVCache();
    return true;
}

// Returns 5 for the same vertex twice, 7 for an edge that already exists, 12 for no common face,
// and 16 when the face refuses the split, as a triangle does.
int CqvTopoMeshEditor::ConnectVertices(CqvVertex* p, CqvVertex* q) {
    if (!mesh)
        return 1;
    if (p == q)
        return 5;
    if (FindEdgeBetween(p, q))
        return 7;
    CqvFace* f = CommonFace(p, q);
    if (!f)
        return 12;
    return SplitFaceAtVerticesIn(f, p, q, nullptr, nullptr) ? 0 : 16;
}

int CqvTopoMeshEditor::ConnectVerticesAlongPath(CqvVertex* p, CqvVertex* q,
                                                const CqvCollection<CqvVect3<double>>& points) {
    if (!mesh)
        return 1;
    if (p == q)
        return 5;
    // Without points the path is a plain edge and has to pass the duplicate test in
    // ConnectVertices. With points, p and q may already be joined, because the new line runs
    // through vertices of its own.
    if (points.GetCount() == 0)
        return ConnectVertices(p, q);
    CqvFace* f = CommonFace(p, q);
    if (!f)
        return 12;
    return SplitFaceAlongPointsIn(f, p, q, points, nullptr, nullptr, nullptr) ? 0 : 16;
}

bool CqvTopoMeshEditor::SplitFaceAtVertices(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                            CqvCollection<CqvFace*>& faces, CqvCollection<CqvEdge*>& edges) {
    return SplitFaceAtVerticesIn(face, p, q, &faces, &edges);
}

bool CqvTopoMeshEditor::SplitFaceAtVertices(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                            CqvEntityList<CqvFace>& faces, CqvEntityList<CqvEdge>& edges) {
    return OwnLists(&faces, &edges, nullptr) && SplitFaceAtVerticesIn(face, p, q, nullptr, nullptr);
}

// All refusals come before SplitChains takes the loop apart. A triangle is refused because two
// pieces with three or more sides need at least four corners.
bool CqvTopoMeshEditor::SplitFaceAtVerticesIn(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                              CqvCollection<CqvFace*>* faces,
                                              CqvCollection<CqvEdge*>* edges) {
    if (!mesh || !face || !face->halfEdge)
        return false;
    const bool selected = face->selected;
    CqvCollection<CqvVertex*> corners;
    face->GetVertices(corners);
    if (corners.GetCount() <= 3)
        return false;
    CqvHalfEdge *hp = nullptr, *hq = nullptr;
    // Neighbouring corners would give a two-sided piece; corners another
    // face already joins would get a second edge.
    if (!FindCorners(face, p, q, hp, hq) || hp->previous == hq || hq->previous == hp || FindEdgeBetween(p, q))
        return false;
    CqvCollection<CqvEdge*> chainA, chainB;
    SplitChains(hp, hq, chainA, chainB);
    CqvEdge* n = new CqvEdge(p, q);
    AppendEdgeTo(edges, n);
    // hp moves to the new face, so the corner of face at p is now the new half-edge from p, which
    // takes over hp's UV. The new face's corner at q gets hq's UV in the same way.
    if (CqvUV* uv = hp->GetCurrentUV())
        n->GetHalfEdgeFrom(p)->SetUV(0, uv);
    if (CqvUV* uv = hq->GetCurrentUV())
        n->GetHalfEdgeFrom(q)->SetUV(0, uv);
    chainA.Add(n);
    chainB.Add(n);
    const CqvCollection<int> materials = face->materialIds;
    face->SetEdgeChain(chainA);
    CqvFace* g = new CqvFace(chainB);
    g->SetMaterialIds(materials);
    AppendFaceTo(faces, g);
    mesh->SetSelected(g, selected);
    mesh->SetSelected(face, selected);
    g->UpdateUVCache();
    face->UpdateUVCache();
    return true;
}

bool CqvTopoMeshEditor::SplitFaceAlongPoints(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                             CqvCollection<CqvVect3<double>> points,
                                             CqvCollection<CqvFace*>& faces, CqvCollection<CqvEdge*>& edges,
                                             CqvCollection<CqvVertex*>& vertices) {
    return SplitFaceAlongPointsIn(face, p, q, points, &faces, &edges, &vertices);
}

bool CqvTopoMeshEditor::SplitFaceAlongPoints(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                             CqvCollection<CqvVect3<double>> points,
                                             CqvEntityList<CqvFace>& faces, CqvEntityList<CqvEdge>& edges,
                                             CqvEntityList<CqvVertex>& vertices) {
    return OwnLists(&faces, &edges, &vertices) &&
           SplitFaceAlongPointsIn(face, p, q, points, nullptr, nullptr, nullptr);
}

// Splits along p, the points in order, and q, so m points make m + 1 edges. Given points, even a
// triangle or two neighbouring corners are accepted, unlike in SplitFaceAtVerticesIn.
bool CqvTopoMeshEditor::SplitFaceAlongPointsIn(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                               const CqvCollection<CqvVect3<double>>& points,
                                               CqvCollection<CqvFace*>* faces, CqvCollection<CqvEdge*>* edges,
                                               CqvCollection<CqvVertex*>* vertices) {
    if (!mesh || !face || !face->halfEdge)
        return false;
    const bool selected = face->selected;
    CqvHalfEdge *hp = nullptr, *hq = nullptr;
    if (!FindCorners(face, p, q, hp, hq))
        return false;
    // Without points between them, neighbouring corners give a two-sided piece.
    if (points.GetCount() == 0 && (hp->previous == hq || hq->previous == hp))
        return false;

    // Interpolation frame, read before the loop changes.
    const CqvVect3<double> normal = face->GetNormal();
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Picks the axis with the largest normal component, so that the projected face does not
    // collapse. (0.2, 0.9, 0.1) gives 1 and keeps x and z. On ties the later test wins: (1, 1, 1)
    // ends with 2.
    int axis = 2;
    if (ax >= ay && az <= ax)
        axis = 0;
    if (ax <= ay && az <= ay)
        axis = 1;
    if (az >= ax && az >= ay)
        axis = 2;
    CqvCollection<CqvHalfEdge*> loop;
    face->GetHalfEdges(loop);
    bool interpolate = false;
    Vec2 d0, e1, e2;
    CqvVect3<double> u0, du1, du2;
    if (loop.GetCount() >= 3) {
        d0 = Project(Position(loop[0]->origin), axis);
        const Vec2 d1 = Project(Position(loop[1]->origin), axis);
        const CqvUV* r0 = loop[0]->GetCurrentUV();
        const CqvUV* r1 = loop[1]->GetCurrentUV();
        // Looks for the first corner out of line with corners 0 and 1, since corners in line span
        // no frame. The search ends there even if a UV is missing; the new vertices then get no
        // interpolated UVs.
        for (int i = 2; i < loop.GetCount(); ++i) {
            const Vec2 m = Project(Position(loop[i]->origin), axis);
            const double cross = (d0.x - d1.x) * (m.y - d1.y) - (d0.y - d1.y) * (m.x - d1.x);
            if (cross == 0.0)
                continue;
            const CqvUV* r2 = loop[i]->GetCurrentUV();
            e1 = {d1.x - d0.x, d1.y - d0.y};
            e2 = {m.x - d1.x, m.y - d1.y};
            if (r0 && r1 && r2) {
                interpolate = true;
                u0 = CqvVect3<double>(r0->u, r0->v, r0->w);
                du1 = CqvVect3<double>(r1->u - r0->u, r1->v - r0->v, r1->w - r0->w);
                du2 = CqvVect3<double>(r2->u - r1->u, r2->v - r1->v, r2->w - r1->w);
            }
            break;
        }
    }

    CqvCollection<CqvEdge*> chainA, chainB;
    SplitChains(hp, hq, chainA, chainB);
    CqvCollection<CqvEdge*> line;
    std::vector<CqvHalfEdge*> inner;
    CqvHalfEdge* atP = nullptr;
    CqvVertex* prev = p;
    for (int i = 0; i < points.GetCount(); ++i) {
        CqvVertex* v = new CqvVertex(points[i].x, points[i].y, points[i].z);
        AppendVertexTo(vertices, v);
        CqvEdge* e = new CqvEdge(prev, v);
        AppendEdgeTo(edges, e);
        line.Add(e);
        // Each point ends up with two inner half-edges, one for each side of the line. The one
        // leaving p is kept apart in atP because p already has a UV to pass on.
        for (CqvHalfEdge* h : {e->halfEdge, e->halfEdge->twin}) {
            if (h->origin == p)
                atP = h;
            else
                inner.push_back(h);
        }
        prev = v;
    }
    CqvEdge* last = new CqvEdge(prev, q);
    line.Add(last);
    AppendEdgeTo(edges, last);
    if (prev == p)
        atP = last->GetHalfEdgeFrom(p);
    else
        inner.push_back(last->GetHalfEdgeFrom(prev));

    if (interpolate) {
        // Solves x = d0 + e1 * w + e2 * a. den equals the nonzero cross product found above, so e1
        // has a nonzero part as well. With e1 = (2, 0), e2 = (0, 2) and x at d0 + (1, 1), den is
        // -4, a is -2 / -4 = 0.5 and w is 1 / 2 = 0.5.
        const double den = e1.y * e2.x - e1.x * e2.y;
        for (CqvHalfEdge* h : inner) {
            const Vec2 x = Project(Position(h->origin), axis);
            const double a = ((x.x - d0.x) * e1.y - e1.x * (x.y - d0.y)) / den;
            const double w =
                e1.x != 0.0 ? ((x.x - d0.x) - e2.x * a) / e1.x : ((x.y - d0.y) - e2.y * a) / e1.y;
            // Half-edges that start at the same new vertex still get a record each, and each
            // record is registered with the mesh.
            CqvUV* uv = new CqvUV;
            uv->Set(u0.x + du1.x * w + du2.x * a, u0.y + du1.y * w + du2.y * a, 1.0);
            mesh->AppendUVRecord(uv);
            h->SetUV(0, uv);
        }
    }
    if (CqvUV* uv = hp->GetCurrentUV())
        atP->SetUV(0, uv);
    if (CqvUV* uv = hq->GetCurrentUV())
        last->GetHalfEdgeFrom(q)->SetUV(0, uv);

    // Chain B ends at p, so the line continues it from p to q. Chain A ends at q and needs the
    // line backwards: of edges L0, L1, L2, B gets this order and A gets L2, L1, L0.
    for (int i = 0; i < line.GetCount(); ++i)
        chainB.Add(line[i]);
    for (int i = line.GetCount() - 1; i >= 0; --i)
        chainA.Add(line[i]);
    const CqvCollection<int> materials = face->materialIds;
    // face remains the same object, so pointers to it stay valid but now mean chain A's part
    // alone.
    face->SetEdgeChain(chainA);
    CqvFace* g = new CqvFace(chainB);
    g->SetMaterialIds(materials);
    AppendFaceTo(faces, g);
    mesh->SetSelected(g, selected);
    mesh->SetSelected(face, selected);
    g->UpdateUVCache();
    face->UpdateUVCache();
    return true;
}
