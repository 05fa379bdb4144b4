// Ungluing a mesh along a path of edges: each side is rebuilt on new
// vertices set back from the path, and the path's vertices go with
// everything that touches them.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <type_traits>
#include <vector>

namespace {

using Point = CqvVect3<double>;

Point Position(const CqvVertex* v) {
    return Point(v->x, v->y, v->z);
}

double Length(const CqvEdge* e) {
    const Point d = Position(e->halfEdge->origin) - Position(e->halfEdge->twin->origin);
    return std::sqrt(d.Dot(d));
}

// A zero vector comes back unchanged, so callers can add the result without a test: it then
// contributes no offset.
Point Normalized(const Point& v) {
    const double len = std::sqrt(v.Dot(v));
    return len > 0.0 ? v * (1.0 / len) : v;
}

// The type_identity_t parameter takes no part in deduction, so T comes from the list alone.
// Elements stay in the order they were first met, and the search is linear, which suits short
// lists such as a fan of faces.
template <class T> void PushUnique(std::vector<T*>& list, std::type_identity_t<T>* element) {
    if (std::find(list.begin(), list.end(), element) == list.end())
        list.push_back(element);
}

// A connection that already exists is as good as a new one.
bool Joined(int code) {
    return code == 0 || code == 7;
}

} // namespace

// Turns the outline of a face set into an edge path and hands it to UnglueEdges, which does the
// actual cutting. Returns 1 without a mesh, 13 when the set is empty or not edge-connected, and 16
// when a face of the set lies on the mesh border; otherwise the result is that of UnglueEdges.
int CqvTopoMeshEditor::UnglueFaces(CqvCollection<CqvFace*>& faces, double /*unused*/) {
    if (!mesh)
        return 1;
    if (faces.GetCount() == 0 || !IsEdgeConnected(faces))
        return 13;
    // The stamp marks membership, so the edge test below needs no search of the set.
    for (int i = 0; i < faces.GetCount(); ++i)
        faces[i]->stamp = Tag();
    CqvCollection<CqvEdge*> border;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvEdge*> edges;
        faces[i]->GetEdges(edges);
        for (int k = 0; k < edges.GetCount(); ++k) {
            CqvFace *f1 = nullptr, *f2 = nullptr;
            edges[k]->GetFaces(f1, f2);
            if (!f1 || !f2) {
                ClearFaceTags(faces);
                return 16;
            }
            // An edge with exactly one tagged side separates the set from the rest. Its other face
            // is outside the set, so it is met once and lands in the border list once; an edge
            // between two tagged faces is met twice and skipped both times.
            if (IsTagged(f1->stamp) != IsTagged(f2->stamp))
                border.Add(edges[k]);
        }
    }
    ClearFaceTags(faces);
    return UnglueEdges(border, 0.1);
}

// Merges an edge-connected set of faces into one face appended last, like
// MergeFaces, but keeps every corner: a straight corner left with two edges
// is still a path vertex or a split end the unglue goes on to use.
int CqvTopoMeshEditor::MergeFacesKeepingCorners(const std::vector<CqvFace*>& faces) {
    // A single face is already merged, so callers may pass any fan. They must then not expect a
    // newly appended face.
    if (faces.size() < 2)
        return 0;
    CqvCollection<CqvFace*> set;
    for (CqvFace* f : faces)
        set.Add(f);
    if (!IsEdgeConnected(set))
        return 13;
    for (CqvFace* f : faces)
        if (!FacesShareMaterial(f, faces[0]))
            return 15;
    for (CqvFace* f : faces)
        f->stamp = Tag();
    // A null face counts as outside the set, which makes mesh border edges part of the outline.
    auto inSet = [this](const CqvFace* f) { return f && IsTagged(f->stamp); };
    std::vector<CqvHalfEdge*> outline;
    std::vector<CqvEdge*> inner;
    for (CqvFace* f : faces) {
        CqvHalfEdge* h = f->halfEdge;
        do {
            if (!inSet(h->twin->face))
                outline.push_back(h);
            else
                PushUnique(inner, h->edge);
            h = h->previous;
        } while (h && h != f->halfEdge);
    }
    // The outline in loop order, once around, no corner twice.
    std::vector<CqvEdge*> chain;
    std::unordered_set<const CqvVertex*> corners;
    // Everything up to the test of valid only reads links and sets tags, so a set refused with 8
    // leaves the mesh as it was.
    bool valid = !outline.empty();
    CqvHalfEdge* h = valid ? outline[0] : nullptr;
    for (std::size_t step = 0; valid && step < outline.size(); ++step) {
        // A repeated corner means the outline pinches or closes early. For 8 quads around a hole
        // the outline has 12 outer and 4 inner half-edges; starting on the outer ring, step 12 is
        // back at the first origin and the set is refused, since one face cannot carry two loops.
        if (!corners.insert(h->origin).second) {
            valid = false;
            break;
        }
        chain.push_back(h->edge);
        CqvHalfEdge* n = h->previous;
        std::size_t turns = 0;
        // Crosses inner edges about the corner until the next outline half-edge turns up. The
        // bound allows for both halves of each inner edge, so broken links cannot spin here for
        // ever.
        while (n && inSet(n->twin->face) && turns++ <= inner.size() * 2 + 2)
            n = n->twin->previous;
        if (!n || inSet(n->twin->face)) {
            valid = false;
            break;
        }
        h = n;
    }
    valid = valid && h == outline[0] && chain.size() == outline.size();
    for (CqvFace* f : faces)
        f->stamp = Untag();
    if (!valid)
        return 8;

    // Taken as a copy before the faces are removed, because the merged face gets its materials
    // from it.
    const CqvCollection<int> materials = faces[0]->materialIds;
    bool selected = false;
    for (CqvFace* f : faces) {
        // Selection is read before it is cleared; the merged face ends up selected if at least one
        // of its sources was.
        selected = selected || f->selected;
        mesh->SetSelected(f, false);
        mesh->RemoveFace(f);
    }
    // Inner edges can go once the faces on both sides have been removed. The outline edges stay,
    // and the new face is built on them.
    for (CqvEdge* e : inner) {
        e->stamp = Tag();
        mesh->DeleteEdge(e);
    }
    CqvCollection<CqvEdge*> loop;
    for (CqvEdge* e : chain)
        loop.Add(e);
    CqvFace* merged = AddFaceOnEdges(loop);
    if (!merged)
        return 16;
    merged->SetMaterialIds(materials);
    mesh->SetSelected(merged, selected);
    merged->UpdateUVCache();
    return 0;
}

// Validates the path, derives the gap, then records the half-edges along each side before the
// first change. The rebuild works vertex by vertex on new points, and the old path vertices are
// deleted last. Returns 1 without a mesh, 11 when the path's relation to the border is wrong, and
// 16 for bad arguments, a path that is not simple or a refused step.
int CqvTopoMeshEditor::UnglueEdges(CqvCollection<CqvEdge*>& edges, double fraction) {
    if (!mesh)
        return 1;
    const int n = edges.GetCount();
    // The gap must be a real distance on the path's side.
    if (n == 0 || !(fraction > 0.0) || !std::isfinite(fraction))
        return 16;
    for (int i = 0; i < n; ++i)
        if (!edges[i] || !edges[i]->halfEdge || !mesh->IsListed(edges[i]))
            return 16;
    std::vector<CqvVertex*> pathVertices;
    // Every early return after tagging goes through here. It untags the full lists, so it works
    // from a half-finished tagging loop as well.
    auto clearTags = [&]() {
        for (int i = 0; i < n; ++i)
            edges[i]->stamp = Untag();
        for (CqvVertex* v : pathVertices)
            v->stamp = Untag();
    };

    for (int i = 0; i < n; ++i) {
        edges[i]->stamp = Tag();
        // Both sides are rebuilt, so a path edge needs a face on each of them.
        if (!edges[i]->halfEdge->face || !edges[i]->halfEdge->twin->face) {
            clearTags();
            return 11;
        }
        PushUnique(pathVertices, edges[i]->halfEdge->origin);
        PushUnique(pathVertices, edges[i]->halfEdge->twin->origin);
    }
    int ends = 0;
    for (int i = 0; i < n; ++i) {
        int touching = 0;
        // Counts the other path edges touching this one: two inside a path or loop, one at an open
        // end.
        for (int k = 0; k < n; ++k)
            if (k != i && EdgesShareVertex(edges[i], edges[k]))
                ++touching;
        if (touching > 2) {
            clearTags();
            return 16;
        }
        if (touching == 1)
            ++ends;
    }
    // A lone edge touches no other, so the loop above found no ends, yet both of its vertices are
    // ends.
    if (n == 1)
        ends = 2;
    // One simple path or loop: no vertex where three path edges meet, and
    // every edge reached from the first.
    bool simple = ends == 0 || ends == 2;
    for (CqvVertex* v : pathVertices) {
        int degree = 0;
        for (int i = 0; i < n; ++i)
            if (edges[i]->halfEdge->origin == v || edges[i]->halfEdge->twin->origin == v)
                ++degree;
        // The edge counts alone are not enough: three edges meeting at one vertex touch two others
        // each and give ends == 0, just like a loop. The degree of 3 at the shared vertex gives
        // them away.
        simple = simple && degree <= 2;
    }
    // Flood from the first edge. The reached list holds distinct edges, so two separate loops, or
    // an edge passed twice, leave it shorter than n.
    if (simple) {
        std::vector<CqvEdge*> reached{edges[0]};
        for (std::size_t r = 0; r < reached.size(); ++r)
            for (int i = 0; i < n; ++i)
                if (EdgesShareVertex(reached[r], edges[i]))
                    PushUnique(reached, edges[i]);
        simple = static_cast<int>(reached.size()) == n;
    }
    if (!simple) {
        clearTags();
        return 16;
    }
    int onBorder = 0;
    for (CqvVertex* v : pathVertices)
        onBorder += IsBorderVertex(v) ? 1 : 0;
    // An open path must have two border vertices and a loop none. An end inside the mesh would
    // leave the two sides joined around it.
    if (onBorder != ends) {
        clearTags();
        return 11;
    }

    // The gap: a fraction of the shortest edge beside the path.
    bool any = false;
    double shortest = 0.0;
    std::vector<CqvEdge*> beside;
    for (CqvVertex* v : pathVertices) {
        CqvCollection<CqvEdge*> around;
        v->GetEdgesAround(around);
        for (int k = 0; k < around.GetCount(); ++k) {
            CqvEdge* e = around[k];
            // Skips the path's own edges, still tagged from above, and those already measured from
            // another path vertex.
            if (IsTagged(e->stamp))
                continue;
            e->stamp = Tag();
            beside.push_back(e);
            const double len = Length(e);
            if (!any || len < shortest) {
                any = true;
                shortest = len;
            }
        }
    }
    // Only the side edges are untagged; the walk below still recognises the path by its tags.
    for (CqvEdge* e : beside)
        e->stamp = Untag();
    if (!any)
        shortest = Length(edges[0]);
    // One distance serves the whole path. With a shortest side edge of 2.0 and a fraction of 0.1,
    // new vertices are set back by 0.2, however long their own edges are.
    const double delta = shortest * fraction;

    // Every chain is built before anything changes.
    std::vector<CqvHalfEdge*> sides{edges[0]->halfEdge};
    // A loop has two separate sides, each with its own chain. An open path has one chain that goes
    // round both ends, so 3 path edges give 6 half-edges, while a loop of 3 gives two chains of 3.
    if (ends == 0)
        sides.push_back(edges[0]->halfEdge->twin);
    const int budget = 2 * mesh->GetEdgeCount() + 2;
    std::vector<std::vector<CqvHalfEdge*>> chains;
    for (CqvHalfEdge* h0 : sides) {
        std::vector<CqvHalfEdge*> chain{h0};
        CqvHalfEdge* dq = h0;
        bool closed = false;
        for (int step = 0; step < budget && !closed; ++step) {
            // Turns about the origin of dq. A tagged previous half-edge continues the path and
            // moves the walk to that half-edge's origin, so the chain runs against the direction
            // of its half-edges.
            CqvHalfEdge* a = dq->previous;
            if (!a)
                break;
            if (IsTagged(a->edge->stamp)) {
                if (a == h0) {
                    closed = true;
                    break;
                }
                chain.push_back(a);
                dq = a;
            } else if (a->twin->face) {
                dq = a->twin;
            } else {
                // The border interrupts the turn at an open end. Swinging the other way to the
                // opposite border edge lets the next steps reach the path edge again from its far
                // side.
                int turns = 0;
                while (dq->twin->next && turns++ < budget)
                    dq = dq->twin->next;
            }
            if (dq == h0)
                closed = true;
        }
        if (!closed) {
            clearTags();
            return 16;
        }
        chains.push_back(chain);
    }
    clearTags();

    // Places a vertex delta away from p on e. With delta 0.2 and an edge of length 5 the fraction
    // is 0.04. A missing or zero-length edge yields null, which callers turn into 16.
    auto splitFrom = [this, delta](CqvEdge* e, CqvVertex* p) -> CqvVertex* {
        if (!e)
            return nullptr;
        const double len = Length(e);
        if (!(len > 0.0))
            return nullptr;
        return SplitEdgeFrom(e, p, delta / len);
    };
    auto facesAround = [](CqvVertex* v) {
        CqvCollection<CqvFace*> around;
        v->GetFacesAround(around);
        std::vector<CqvFace*> out;
        for (int i = 0; i < around.GetCount(); ++i)
            PushUnique(out, around[i]);
        return out;
    };
    std::vector<CqvVertex*> removal;

    for (const std::vector<CqvHalfEdge*>& chain : chains) {
        // Two half-edges are the two sides of a single edge whose ends both lie on the border. No
        // inner vertex needs an offset point, so two cuts between the neighbouring border edges
        // suffice.
        if (chain.size() == 2) {
            CqvVertex* p0 = chain[0]->origin;
            CqvVertex* p1 = chain[1]->origin;
            removal.push_back(p0);
            removal.push_back(p1);
            CqvCollection<CqvEdge*> around0, around1;
            p0->GetEdgesAround(around0);
            p1->GetEdgesAround(around1);
            if (around0.GetCount() == 0 || around1.GetCount() == 0)
                return 16;
            // The first and last edges of a border vertex's fan are its border edges. They are
            // picked before the merges, which delete the edges between them.
            CqvEdge* f0 = around0[0];
            CqvEdge* l0 = around0[around0.GetCount() - 1];
            CqvEdge* f1 = around1[0];
            CqvEdge* l1 = around1[around1.GetCount() - 1];
            // Once the mesh is changing, any refused step ends the unglue
            // with 16.
            int code = MergeFacesKeepingCorners(facesAround(p0));
            if (code == 0)
                code = MergeFacesKeepingCorners(facesAround(p1));
            if (code != 0)
                return 16;
            CqvVertex* onF0 = splitFrom(f0, p0);
            CqvVertex* onL0 = splitFrom(l0, p0);
            CqvVertex* onL1 = splitFrom(l1, p1);
            CqvVertex* onF1 = splitFrom(f1, p1);
            if (!onF0 || !onL0 || !onL1 || !onF1)
                return 16;
            // Both fans turn the same way, so the first edge at one end lies on the same side of
            // the path as the last edge at the other. Joining first to first would cross the path.
            code = ConnectVertices(onF0, onL1);
            if (!Joined(code))
                return 16;
            code = ConnectVertices(onL0, onF1);
            if (!Joined(code))
                return 16;
            continue;
        }

        CqvVertex* o = chain[0]->origin;
        CqvHalfEdge* hPrev = chain[0];
        // Runs the chain from its end, which follows the direction of the half-edges: nEnd of one
        // step is p of the next. Here o is the neighbour on the finished side, at first the path
        // vertex before p and later the vertex made by the previous step.
        for (std::size_t k = chain.size(); k-- > 0;) {
            CqvHalfEdge* ap = chain[k];
            CqvVertex* p = ap->origin;
            CqvVertex* nEnd = ap->twin->origin;
            removal.push_back(p);
            // After the first step this finds the edge from p to the last new vertex, which bounds
            // the part of the fan still to be rebuilt.
            CqvEdge* e = o ? FindEdgeBetween(p, o) : nullptr;
            const bool pOnBorder = IsBorderVertex(p);
            CqvEdge* stop = e;
            if (pOnBorder) {
                // The border edge on this side: the one the walk from ap
                // reaches (first or last in fan order, by the fan's turn).
                stop = nullptr;
                CqvHalfEdge* x = ap;
                for (int turns = 0; turns < budget && x && x->previous; ++turns) {
                    x = x->previous;
                    if (!x->twin->face) {
                        stop = x->edge;
                        break;
                    }
                    x = x->twin;
                }
                if (!stop)
                    return 16;
            } else if (!e) {
                return 16;
            }
            // The faces and neighbours of P on this side, from ap to the stop.
            std::vector<CqvFace*> fan;
            std::vector<CqvVertex*> collected;
            CqvHalfEdge* h = ap;
            int turns = 0;
            // Each turn takes one face and the far end of the edge leaving it. The far end of the
            // stop edge is left out, since that vertex is either o or the end of the border edge
            // about to be split.
            do {
                h = h->previous;
                if (!h || ++turns > budget)
                    return 16;
                PushUnique(fan, h->face);
                if (h->edge != stop)
                    collected.push_back(h->origin);
                h = h->twin;
            } while (h->edge != stop && h->previous);

            if (pOnBorder) {
                if (fan.size() > 1) {
                    const int code = MergeFacesKeepingCorners(fan);
                    if (code != 0)
                        return 16;
                }
                CqvVertex* v = splitFrom(stop, p);
                if (!v)
                    return 16;
                // Merging the fan removed the edges from p to its neighbours. The new vertex takes
                // over these connections, which gives the side its faces back.
                int code = ConnectVertices(v, nEnd);
                if (!Joined(code))
                    return 16;
                for (CqvVertex* c : collected) {
                    code = ConnectVertices(v, c);
                    if (!Joined(code))
                        return 16;
                }
                o = v;
                hPrev = ap;
                continue;
            }

            // The sum of the offsets to the neighbours points into this side of the path, and only
            // its direction is used.
            Point s(0.0);
            for (CqvVertex* c : collected)
                s = s + (Position(c) - Position(p));
            Point q;
            if (s.x != 0.0 || s.y != 0.0 || s.z != 0.0) {
                q = Position(p) + Normalized(s) * delta;
            } else {
                // With no neighbours, or offsets that cancel out, the direction comes from the
                // in-plane perpendiculars of the two adjoining path edges. On a straight path both
                // agree and q lies delta from p; at a right angle their mean puts q about 0.71
                // delta away.
                const Point nrm = Normalized(ap->face->GetNormal());
                const Point hOrigin = hPrev ? Position(hPrev->origin) : Position(p);
                const Point w1 = Normalized(nrm.Cross(Position(p) - Position(nEnd)));
                const Point w2 = Normalized(nrm.Cross(hOrigin - Position(p)));
                q = Position(p) + (w1 * delta + w2 * delta) * 0.5;
            }
            hPrev = ap;
            CqvCollection<Point> single;
            single.Add(q);
            if (fan.size() > 1) {
                const int code = MergeFacesKeepingCorners(fan);
                if (code != 0)
                    return 16;
                // The merged face is the last one listed, so it has to be fetched before another
                // face is added. Splitting it from nEnd through q to o cuts p off from this side.
                CqvEntityList<CqvFace>& all = mesh->Faces();
                if (all.GetCount() == 0 || !SplitFaceAlongPointsIn(all[all.GetCount() - 1], nEnd, o, single,
                                                                   nullptr, nullptr, nullptr))
                    return 16;
            } else {
                // A single face already holds nEnd, p and o, so no merge is needed.
                const int code = ConnectVerticesAlongPath(nEnd, o, single);
                if (code != 0)
                    return 16;
            }
            // The point just inserted is the newest vertex and therefore the last in the list;
            // later splits would change that.
            CqvEntityList<CqvVertex>& all = mesh->Vertices();
            CqvVertex* v = all[all.GetCount() - 1];
            o = v;
            // On the last step around a loop, the neighbours include the first new vertex, because
            // that one was joined to this p while it served as o. Connecting to it closes the new
            // outline.
            for (CqvVertex* c : collected) {
                const int code = ConnectVertices(v, c);
                if (!Joined(code))
                    return 16;
            }
            int code = ConnectVertices(v, p);
            if (!Joined(code))
                return 16;

            // The path reaches the border at nEnd, so this side needs a closing vertex on the
            // border edge there. The fan is walked from ap with next instead of previous, because
            // the pivot is now the far end of ap.
            if (IsBorderVertex(nEnd)) {
                removal.push_back(nEnd);
                // The border edge at N on this side, reached turning from ap.
                CqvEdge* b = nullptr;
                CqvHalfEdge* y = ap;
                for (int turns = 0; turns < budget && y && y->next; ++turns) {
                    CqvHalfEdge* g = y->next;
                    if (!g->twin->face) {
                        b = g->edge;
                        break;
                    }
                    y = g->twin;
                }
                if (!b)
                    return 16;
                std::vector<CqvFace*> endFan;
                std::vector<CqvVertex*> endCollected;
                CqvHalfEdge* x = ap;
                int endTurns = 0;
                do {
                    CqvHalfEdge* g = x->next;
                    if (!g || ++endTurns > budget)
                        return 16;
                    PushUnique(endFan, g->face);
                    if (g->edge != b)
                        endCollected.push_back(g->twin->origin);
                    x = g->twin;
                } while (x->edge != b && x->previous);
                if (endFan.size() > 1) {
                    code = MergeFacesKeepingCorners(endFan);
                    if (code != 0)
                        return 16;
                }
                CqvVertex* w = splitFrom(b, nEnd);
                if (!w)
                    return 16;
                // Joins the border vertex to the last inner one, completing the new outline of
                // this side.
                code = ConnectVertices(w, o);
                if (!Joined(code))
                    return 16;
                for (CqvVertex* c : endCollected) {
                    code = ConnectVertices(w, c);
                    if (!Joined(code))
                        return 16;
                }
                // The next half-edge starts at the same border vertex but on the other side of the
                // path, so nothing made so far is its neighbour. The border case finds its own
                // stop edge and sets o afresh.
                o = nullptr;
                hPrev = nullptr;
            }
        }
    }

    // The path's vertices go with everything that touches them; a vertex an
    // earlier deletion took with it is skipped.
    std::unordered_set<const CqvVertex*> listed;
    {
        CqvEntityList<CqvVertex>& all = mesh->Vertices();
        for (int i = 0; i < all.GetCount(); ++i)
            listed.insert(all[i]);
    }
    std::vector<CqvVertex*> distinct;
    // Path vertices of an open path are recorded once per side, and end vertices more often, so
    // the list is reduced to distinct ones.
    for (CqvVertex* v : removal)
        if (listed.count(v))
            PushUnique(distinct, v);
    for (CqvVertex* v : distinct) {
        v->stamp = Tag();
        for (CqvFace* f : facesAround(v))
            f->stamp = Tag();
    }
    for (CqvVertex* v : distinct) {
        // Looked up again on every pass because one deletion can take other listed vertices along.
        // The pointers are compared by address before use, so a deleted vertex is not
        // dereferenced.
        std::unordered_set<const CqvVertex*> live;
        CqvEntityList<CqvVertex>& all = mesh->Vertices();
        for (int i = 0; i < all.GetCount(); ++i)
            live.insert(all[i]);
        if (live.count(v))
            mesh->DeleteVertex(v);
    }
    return 0;
}
