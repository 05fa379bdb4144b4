// Welding border vertices, stitching border edges, welding facing faces and
// gluing two loops of border vertices.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <cmath>
#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

double Distance(const CqvVect3<double>& a, const CqvVect3<double>& b) {
    const CqvVect3<double> d = a - b;
    return std::sqrt(d.Dot(d));
}

// A face without area keeps its zero normal. Its dot product with another normal is 0, which the
// facing tests below refuse.
CqvVect3<double> UnitNormal(const CqvFace* f) {
    const CqvVect3<double> n = f->GetNormal();
    const double len = std::sqrt(n.Dot(n));
    return len > 0.0 ? n * (1.0 / len) : n;
}

// The first faceless half-edge met turning about v from its own half-edge
// (h, then the twin of h's previous); v's own half-edge when there is none.
CqvHalfEdge* BorderHalfEdge(const CqvVertex* v) {
    CqvHalfEdge* const start = v->halfEdge;
    if (!start)
        return nullptr;
    CqvHalfEdge* h = start;
    // A full turn cannot take more steps than the vertex has outgoing half-edges, so the guard
    // ends the walk on links that fail to close.
    int guard = v->halfEdges.GetCount() + 1;
    do {
        if (!h->face)
            return h;
        if (!h->previous)
            break;
        h = h->previous->twin;
    } while (h != start && --guard > 0);
    return start;
}

// Turns the other way (to the next of the twin) until the twin has no face.
CqvHalfEdge* TurnToFacelessTwin(CqvHalfEdge* h, int guard) {
    // May stop early on a missing next or a spent guard, so callers test again that the twin
    // really is faceless.
    while (h && h->twin->face && guard-- > 0) {
        CqvHalfEdge* n = h->twin->next;
        if (!n)
            break;
        h = n;
    }
    return h;
}

} // namespace

// Two faceless half-edges running opposite ways between the same vertices
// close a seam: the faced halves become twins on keep's edge, and the two
// faceless halves leave with the other edge.
void CqvTopoMeshEditor::JoinBorderHalfEdges(CqvHalfEdge* keep, CqvHalfEdge* drop) {
    // The links are read first, since the lines below rewrite them.
    CqvEdge* kept = keep->edge;
    CqvEdge* dropped = drop->edge;
    CqvHalfEdge* kt = keep->twin;
    CqvHalfEdge* dt = drop->twin;
    mesh->SetSelected(dropped, false);
    mesh->DetachEdge(dropped);
    // The origins must drop both halves before these disappear, or a later turn about the vertex
    // would start from a deleted half-edge.
    keep->origin->RemoveHalfEdge(keep);
    drop->origin->RemoveHalfEdge(drop);
    for (CqvHalfEdge* h : {keep, drop}) {
        // The UVs are handed to the mesh so that they are still owned once the half-edges holding
        // them are gone.
        for (const auto& [channel, uv] : h->uvs)
            mesh->AdoptUV(uv);
        if (mesh->entryHalfEdge == h)
            mesh->entryHalfEdge = nullptr;
    }
    // dt runs the same way as keep, so putting it in keep's place preserves the direction of the
    // kept edge. If the edge already started from kt, it stays so.
    const bool keptFirst = kept->halfEdge == keep;
    kt->twin = dt;
    dt->twin = kt;
    dt->edge = kept;
    kept->halfEdge = keptFirst ? dt : kt;
    kept->sharp = kept->sharp || dropped->sharp;
    // Ties the two faceless halves to each other and to the dropped edge. Nothing on the kept edge
    // refers to them when that edge is deleted.
    keep->twin = drop;
    drop->twin = keep;
    keep->edge = dropped;
    drop->edge = dropped;
    dropped->halfEdge = keep;
    delete dropped;
}

// Moves b's half-edges to a, places a at p, then closes up to two seams where the borders of both
// now run to a common vertex. On success b is deleted and callers must forget it; a survives.
// Returns 6 when the two share a face and 16 when one is not on a border or an edge already joins
// them.
int CqvTopoMeshEditor::WeldBorderVertices(CqvVertex* a, CqvVertex* b, const CqvVect3<double>& p) {
    if (!mesh)
        return 1;
    if (!a || !b || a == b || !mesh->IsListed(a) || !mesh->IsListed(b))
        return 16;
    if (VerticesShareFace(a, b))
        return 6;
    CqvHalfEdge* borderA = BorderHalfEdge(a);
    CqvHalfEdge* borderB = BorderHalfEdge(b);
    // BorderHalfEdge falls back to a half-edge with a face when there is no border, so the face
    // decides here.
    if (!borderA || !borderB || borderA->face || borderB->face)
        return 16;
    // An edge of its own between them would become a loop at one vertex.
    if (FindEdgeBetween(a, b))
        return 16;

    // Remembered because b is emptied next. It is the way back into b's old fan, which is not yet
    // linked to a's although both now share an origin.
    CqvHalfEdge* ownB = b->halfEdge;
    for (int i = 0; i < b->halfEdges.GetCount(); ++i) {
        CqvHalfEdge* h = b->halfEdges[i];
        h->origin = a;
        a->halfEdges.Add(h);
    }
    b->halfEdges.Clear();
    b->halfEdge = nullptr;
    a->x = p.x;
    a->y = p.y;
    a->z = p.z;
    // Taken after the transfer, so it covers both fans together.
    const int guard = a->halfEdges.GetCount() + 1;

    // First seam: A's outgoing border and B's incoming border to one X.
    CqvHalfEdge* c = BorderHalfEdge(a);
    CqvHalfEdge* e = TurnToFacelessTwin(ownB, guard);
    // The seam closes only if both edges lead to the same far vertex. Otherwise the fans just meet
    // at a, and a later weld of the far vertices closes it: stitching two separate edges joins
    // nothing at the first pair and one seam at the second.
    if (c && e && !c->face && c->twin->face && e->face && !e->twin->face && c->edge != e->edge &&
        c->twin->origin == e->twin->origin)
        JoinBorderHalfEdges(c, e->twin);

    // Second seam: B's outgoing border and A's incoming border.
    CqvHalfEdge* g = nullptr;
    {
        // Searches b's old fan from ownB instead of calling BorderHalfEdge, which would start from
        // a's own half-edge.
        CqvHalfEdge* h = ownB;
        int turns = guard;
        do {
            if (!h->face) {
                g = h;
                break;
            }
            if (!h->previous)
                break;
            h = h->previous->twin;
        } while (h != ownB && --turns > 0);
    }
    // Joining the first seam removed a half-edge from a, so its own half-edge is read anew and may
    // be null.
    CqvHalfEdge* h = a->halfEdge ? TurnToFacelessTwin(a->halfEdge, guard) : nullptr;
    if (g && h && g->twin->face && h->face && !h->twin->face && g->edge != h->edge &&
        g->twin->origin == h->twin->origin)
        JoinBorderHalfEdges(h->twin, g);

    mesh->DetachVertex(b);
    delete b;
    return 0;
}

// Welds the end vertices of two border edges in pairs at their midpoints; the second weld closes
// the seam between them. Returns 10 for missing or unsuitable edges, 6 when they share a face and
// 7 when an edge already joins a pair.
int CqvTopoMeshEditor::StitchBorderEdges(CqvEdge* e1, CqvEdge* e2) {
    if (!mesh)
        return 1;
    if (!e1 || !e2 || !e1->halfEdge || !e2->halfEdge)
        return 10;
    if (EdgesShareFace(e1, e2))
        return 6;
    if (!IsBorderEdge(e1))
        return 10;
    // The faced halves are used because they run opposite ways along a common seam. The start of
    // one therefore belongs with the end of the other: r with u and s with t.
    CqvHalfEdge* q = e1->halfEdge->face ? e1->halfEdge : e1->halfEdge->twin;
    CqvHalfEdge* p = e2->halfEdge->face ? e2->halfEdge : e2->halfEdge->twin;
    CqvVertex* r = q->origin;
    CqvVertex* s = q->twin->origin;
    CqvVertex* t = p->origin;
    CqvVertex* u = p->twin->origin;
    if (FindEdgeBetween(r, u) || FindEdgeBetween(s, t))
        return 7;
    // Edges that already share this corner need no weld there, and welding a vertex to itself
    // would be refused with 16.
    if (r != u) {
        const int code = WeldBorderVertices(r, u, (Position(r) + Position(u)) * 0.5);
        if (code != 0)
            return code;
        // u is gone: where it was one of the other pair, r stands in for it.
        if (s == u)
            s = r;
        if (t == u)
            t = r;
    }
    if (s != t) {
        const int code = WeldBorderVertices(s, t, (Position(s) + Position(t)) * 0.5);
        if (code != 0)
            return code;
    }
    return 0;
}

namespace {

// After the weld each removed vertex is its kept partner. The two loops'
// edges fall onto each other in pairs; any other edge that would end on one
// vertex at both ends, or on the same two vertices as another edge, would
// leave the mesh broken, and faces that already touch cannot be welded.
bool WeldKeepsEdgesApart(const CqvFace* f, const CqvFace* g,
                         const std::vector<std::pair<CqvVertex*, CqvVertex*>>& pairs) {
    std::unordered_map<const CqvVertex*, const CqvVertex*> kept;
    std::unordered_set<const CqvVertex*> keptSet;
    for (const auto& [a, b] : pairs) {
        kept[b] = a;
        keptSet.insert(a);
    }
    // A vertex may not be kept in one pair and removed in another, since the result would depend
    // on the order of the welds.
    for (const auto& [a, b] : pairs)
        if (kept.count(a) || keptSet.count(b))
            return false;
    // Gives the vertex that v will be after all welds, so the outcome can be judged before the
    // mesh changes.
    const auto image = [&](const CqvVertex* v) {
        const auto at = kept.find(v);
        return at == kept.end() ? v : at->second;
    };
    using Ends = std::pair<const CqvVertex*, const CqvVertex*>;
    // Orders the two ends so that an edge gives the same key from either side; std::less is
    // defined for unrelated pointers where a plain comparison is not.
    const auto key = [](const CqvVertex* u, const CqvVertex* v) {
        return std::less<const CqvVertex*>()(u, v) ? Ends(u, v) : Ends(v, u);
    };
    std::set<Ends> loopEnds, seen;
    std::unordered_set<const CqvEdge*> edges;
    for (const CqvFace* face : {f, g}) {
        const CqvHalfEdge* h = face->halfEdge;
        do {
            // Loop edges are entered as seen, which exempts them from the test below: they are
            // meant to coincide in pairs.
            edges.insert(h->edge);
            loopEnds.insert(key(image(h->origin), image(h->twin->origin)));
            h = h->next;
        } while (h && h != face->halfEdge);
    }
    for (const auto& [a, b] : pairs)
        for (const CqvVertex* v : {a, b})
            for (int i = 0; i < v->halfEdges.GetCount(); ++i) {
                const CqvHalfEdge* h = v->halfEdges[i];
                // An edge between two paired vertices turns up at both ends. Without this skip,
                // the second visit would count it as its own duplicate.
                if (edges.count(h->edge))
                    continue;
                edges.insert(h->edge);
                const CqvVertex* u = image(h->origin);
                const CqvVertex* w = image(h->twin->origin);
                // If a vertex w is joined to both a1 and b1, and b1 becomes a1, both edges end up
                // as a1 to w and the second insert fails. An edge from a1 to b1 itself fails
                // earlier with u == w.
                if (u == w || loopEnds.count(key(u, w)) || !seen.insert(key(u, w)).second)
                    return false;
            }
    return true;
}

} // namespace

// Joins two facing faces by removing both and welding their outlines corner by corner at the
// midpoints. Returns 7 for faces that touch or would leave doubled edges, 3 when the normals do
// not oppose, 9 for different corner counts and 4 for a face on the border. All of these come
// before the first change.
int CqvTopoMeshEditor::WeldFaces(CqvFace* f, CqvFace* g) {
    if (!mesh)
        return 1;
    if (!f || !g || !f->halfEdge || !g->halfEdge || f == g)
        return 16;
    if (FacesShareEdge(f, g))
        return 7;
    if (UnitNormal(f).Dot(UnitNormal(g)) >= 0.0)
        return 3;
    CqvCollection<CqvVertex*> fv, gv;
    f->GetVertices(fv);
    g->GetVertices(gv);
    const int n = fv.GetCount();
    if (n != gv.GetCount())
        return 9;
    // A face on the border has nothing to weld to on that side.
    if (IsBorderFace(f) || IsBorderFace(g))
        return 4;

    // The closest pair of corners fixes how the loops are lined up; on a tie the first pair found
    // stays.
    int bestF = -1, bestG = -1;
    double best = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double d = Distance(Position(fv[i]), Position(gv[j]));
            if (bestF < 0 || d < best) {
                best = d;
                bestF = i;
                bestG = j;
            }
        }
    std::vector<std::pair<CqvVertex*, CqvVertex*>> pairs;
    // Facing loops run opposite ways, so one index rises while the other falls. With n = 4, bestF
    // = 1 and bestG = 0, the pairs are 1-0, 2-3, 3-2 and 0-1.
    for (int k = 0; k < n; ++k)
        pairs.emplace_back(fv[(bestF + k) % n], gv[((bestG - k) % n + n) % n]);
    if (!WeldKeepsEdgesApart(f, g, pairs))
        return 7;

    mesh->SetSelected(f, false);
    mesh->SetSelected(g, false);
    // Taking the faces away turns their outlines into borders, which the vertex welds require.
    // Along a plain outline of 4 corners, the welds then close 0, 1, 1 and 2 seams.
    mesh->RemoveFace(f);
    mesh->RemoveFace(g);
    for (const auto& [kept, removed] : pairs) {
        const int code = WeldBorderVertices(kept, removed, (Position(kept) + Position(removed)) * 0.5);
        if (code != 0)
            return code;
    }
    return 0;
}

// Finds a face spanned by the loop from the edges that join loop[0] to other loop vertices: a face
// shared by two successive such edges has its corner at loop[0]. For a quad these are the edges to
// vertices 1 and 3. With twoSidedBefore set, the earlier edge must have a face on both sides.
// Returns null if no face fits.
CqvFace* CqvTopoMeshEditor::FindLoopFace(const CqvCollection<CqvVertex*>& loop, bool twoSidedBefore) {
    CqvFace* found = nullptr;
    bool havePrevious = false;
    CqvFace *p1 = nullptr, *p2 = nullptr;
    for (int i = 1; i < loop.GetCount(); ++i) {
        CqvEdge* e = FindEdgeBetween(loop[0], loop[i]);
        if (!e)
            continue;
        CqvFace *f1 = nullptr, *f2 = nullptr;
        e->GetFaces(f1, f2);
        if (havePrevious && (!twoSidedBefore || (p1 && p2))) {
            if (f1 && (f1 == p1 || f1 == p2))
                found = f1;
            if (f2 && (f2 == p1 || f2 == p2))
                found = f2;
        }
        p1 = f1;
        p2 = f2;
        havePrevious = true;
    }
    return found;
}

// Takes the fraction as measured from the given end, whichever way the edge runs. A quarter of the
// way from the first end becomes t = 0.75, from the second end t = 0.25.
CqvVertex* CqvTopoMeshEditor::SplitEdgeFrom(CqvEdge* e, CqvVertex* from, double fraction) {
    // Split puts the new vertex at t of the way from the second end.
    const double t = e->halfEdge->origin == from ? 1.0 - fraction : fraction;
    return SplitEdgeIn(e, static_cast<float>(t), nullptr, nullptr);
}

// Removes the faces spanning the loops, if found, then welds the loops together. Mode 0 uses
// midpoints, 1 the positions of l1 and 2 those of l2. The second loop is read backwards, so the
// loops are expected to run opposite ways. Unequal loops are handled by splitting edges of the
// shorter one.
int CqvTopoMeshEditor::GlueVertexLoops(const CqvCollection<CqvVertex*>& l1,
                                       const CqvCollection<CqvVertex*>& l2, int mode) {
    if (!mesh)
        return 1;
    const int n1 = l1.GetCount();
    const int n2 = l2.GetCount();
    if (n1 == 0 || n2 == 0 || mode < 0 || mode > 2)
        return 16;
    for (int i = 0; i < n1; ++i)
        if (!l1[i] || !mesh->IsListed(l1[i]))
            return 16;
    for (int i = 0; i < n2; ++i)
        if (!l2[i] || !mesh->IsListed(l2[i]))
            return 16;

    auto centre = [](const CqvCollection<CqvVertex*>& loop) {
        CqvVect3<double> c(0.0);
        for (int i = 0; i < loop.GetCount(); ++i)
            c = c + Position(loop[i]);
        return c * (1.0 / loop.GetCount());
    };
    const CqvVect3<double> c1 = centre(l1);
    const CqvVect3<double> c2 = centre(l2);
    CqvFace* face1 = FindLoopFace(l1, true);
    CqvFace* face2 = FindLoopFace(l2, true);
    if (face1 && face2) {
        if (FacesShareEdge(face1, face2))
            return 7;
        if (UnitNormal(face1).Dot(UnitNormal(face2)) >= 0.0)
            return 3;
    }
    // The same face for both loops is removed once.
    if (face2 == face1)
        face2 = nullptr;
    for (CqvFace* f : {face1, face2})
        if (f) {
            mesh->SetSelected(f, false);
            mesh->RemoveFace(f);
        }

    // Where l1[0] would lie if both loops had the same centre. Comparing shapes this way keeps the
    // distance between the loops out of the choice of start.
    const CqvVect3<double> target = c2 + (Position(l1[0]) - c1);
    int start = 0;
    double best = 0.0;
    for (int i = 0; i < n2; ++i) {
        const double d = Distance(Position(l2[i]), target);
        if (i == 0 || d < best) {
            best = d;
            start = i;
        }
    }
    // With 4 vertices and start = 1 the order becomes 1, 0, 3, 2, which runs alongside l1.
    CqvCollection<CqvVertex*> v;
    for (int k = 0; k < n2; ++k)
        v.Add(l2[((start - k) % n2 + n2) % n2]);

    if (n1 == n2) {
        for (int j = 0; j < n1; ++j) {
            const CqvVect3<double> p1 = Position(l1[j]);
            const CqvVect3<double> p2 = Position(v[j]);
            const CqvVect3<double> at = mode == 0 ? (p1 + p2) * 0.5 : (mode == 1 ? p1 : p2);
            // The vertex of l1 survives in every mode; mode 2 merely moves it to the position of
            // its partner.
            const int code = WeldBorderVertices(l1[j], v[j], at);
            if (code != 0)
                return code;
        }
        return 0;
    }

    const bool l1Longer = n1 > n2;
    const CqvCollection<CqvVertex*>& x = l1Longer ? l1 : v;
    const CqvCollection<CqvVertex*>& y = l1Longer ? v : l1;
    const CqvVect3<double> cx = l1Longer ? c1 : c2;
    const CqvVect3<double> cy = l1Longer ? c2 : c1;
    // Mode 1 keeps the first loop's positions and mode 2 the second's,
    // whichever of them is longer.
    auto weldAt = [&](const CqvVertex* xv, const CqvVertex* yv) {
        const CqvVect3<double> px = Position(xv);
        const CqvVect3<double> py = Position(yv);
        if (mode == 0)
            return (px + py) * 0.5;
        // Translates a choice between first and second loop into one between longer and shorter.
        // In mode 1 with l2 longer, x is l2, so the comparison is false and the position of y,
        // that is l1, is used.
        const bool atX = (mode == 1) == l1Longer;
        return atX ? px : py;
    };

    for (int i = 0; i < x.GetCount(); ++i)
        x[i]->stamp = Untag();
    // The starting vertices belong together, so x[0] is reserved. It also means that no unmatched
    // vertex can come before the first weld below.
    x[0]->stamp = Tag();
    // Each further y claims the nearest x still free, again with the centres aligned. This settles
    // only which vertices of x are used; the actual pairing follows their order in the loop, so
    // the welds cannot cross.
    for (int j = 1; j < y.GetCount(); ++j) {
        const CqvVect3<double> aim = cx + (Position(y[j]) - cy);
        CqvVertex* match = nullptr;
        double nearest = 0.0;
        for (int i = 0; i < x.GetCount(); ++i) {
            if (IsTagged(x[i]->stamp))
                continue;
            const double d = Distance(Position(x[i]), aim);
            if (!match || d < nearest) {
                nearest = d;
                match = x[i];
            }
        }
        if (match)
            match->stamp = Tag();
    }

    // Splits the edge from a to b into extra.size() + 1 equal pieces and
    // welds each extra vertex to its split point, in order from a.
    auto weldExtras = [&](CqvVertex* a, CqvVertex* b, std::vector<CqvVertex*>& extra) -> int {
        CqvEdge* piece = FindEdgeBetween(a, b);
        if (!piece)
            return 16;
        std::vector<CqvVertex*> points;
        CqvVertex* from = a;
        const int k = static_cast<int>(extra.size());
        for (int s = 0; s < k; ++s) {
            // The fraction refers to what is left of the edge. For two extras it is 1/3 and then
            // 1/2 of the remaining 2/3, giving three equal pieces.
            CqvVertex* m = SplitEdgeFrom(piece, from, 1.0 / (k + 1 - s));
            if (!m)
                return 16;
            points.push_back(m);
            // The split replaced the old edge, so the remainder up to b is looked up again for the
            // next round.
            piece = FindEdgeBetween(m, b);
            from = m;
            if (!piece)
                return 16;
        }
        for (int s = 0; s < k; ++s) {
            // Here the extra vertex survives and the split point is removed, so the pointers in
            // points are spent afterwards.
            const int code = WeldBorderVertices(
                extra[static_cast<std::size_t>(s)], points[static_cast<std::size_t>(s)],
                weldAt(extra[static_cast<std::size_t>(s)], points[static_cast<std::size_t>(s)]));
            if (code != 0)
                return code;
        }
        extra.clear();
        return 0;
    };

    // The matched vertices of X, untagged before any weld removes them.
    std::vector<bool> matched(static_cast<std::size_t>(x.GetCount()));
    std::vector<CqvVertex*> xs;
    for (int i = 0; i < x.GetCount(); ++i) {
        matched[static_cast<std::size_t>(i)] = IsTagged(x[i]->stamp);
        x[i]->stamp = Untag();
        xs.push_back(x[i]);
    }
    std::vector<CqvVertex*> ys;
    for (int j = 0; j < y.GetCount(); ++j)
        ys.push_back(y[j]);

    CqvVertex* a = nullptr;
    CqvVertex* first = nullptr;
    std::vector<CqvVertex*> extra;
    std::size_t j = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Unmatched vertices wait until the next matched one shows between which two y they
        // belong. With 6 x, 4 y and matches at 0, 2, 3 and 5, x1 goes to the middle of the edge
        // y0-y1 and x4 to the middle of y2-y3.
        if (!matched[i]) {
            extra.push_back(xs[i]);
            continue;
        }
        if (j >= ys.size())
            return 16;
        if (a && !extra.empty()) {
            const int code = weldExtras(a, ys[j], extra);
            if (code != 0)
                return code;
        }
        // The vertex of the shorter loop is the one kept, so a, first and the later edge lookups
        // stay valid after the weld.
        const int code = WeldBorderVertices(ys[j], xs[i], weldAt(xs[i], ys[j]));
        if (code != 0)
            return code;
        a = ys[j];
        if (!first)
            first = a;
        ++j;
    }
    // Vertices left after the last match lie on the stretch that closes the loop, from the last y
    // back to the first.
    if (a && !extra.empty())
        return weldExtras(a, first, extra);
    return 0;
}

// Leaves the vertices of l1 where they are. If l2 is the longer loop, its extra vertices are drawn
// onto split points along the edges of l1.
int CqvTopoMeshEditor::GlueToFirst(const CqvCollection<CqvVertex*>& l1, const CqvCollection<CqvVertex*>& l2) {
    return GlueVertexLoops(l1, l2, 1);
}

int CqvTopoMeshEditor::GlueToSecond(const CqvCollection<CqvVertex*>& l1,
                                    const CqvCollection<CqvVertex*>& l2) {
    return GlueVertexLoops(l1, l2, 2);
}

int CqvTopoMeshEditor::GlueAtMidpoints(const CqvCollection<CqvVertex*>& l1,
                                       const CqvCollection<CqvVertex*>& l2) {
    return GlueVertexLoops(l1, l2, 0);
}
