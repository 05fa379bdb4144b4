// Merging faces and edges of CqvTopoMeshEditor.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

// Joins neighbouring faces into one face and connected edges into one edge, a pair at a time. The
// group methods check the whole selection with stamps, then merge the front entry of a work list
// with a tagged neighbour until one entry is left. MergeFacePairInto and MergeEdgePairInto do the
// rebuilding; since that replaces face objects, they record old and new faces in m_replacedFaces,
// which has to be read before the next merge clears it. The face merge in turn uses the edge merge
// to dissolve straight vertices at the ends of the shared run.
template <class T> void Replace(std::vector<T*>& list, T* from, T* to) {
    std::replace(list.begin(), list.end(), from, to);
}

} // namespace

// Tags the given faces and stops at the first neighbour without a tag. The tags are cleared before
// returning, so MergeFaces has to set its own afterwards.
bool CqvTopoMeshEditor::HasOutsideNeighbour(CqvCollection<CqvFace*>& faces) {
    if (!mesh)
        return false;
    for (int i = 0; i < faces.GetCount(); ++i)
        faces[i]->stamp = Tag();
    bool found = false;
    CqvCollection<CqvFace*> neighbours;
    for (int i = 0; i < faces.GetCount() && !found; ++i) {
        neighbours.Clear();
        faces[i]->GetNeighbourFaces(neighbours);
        for (int k = 0; k < neighbours.GetCount() && !found; ++k)
            found = !IsTagged(neighbours[k]->stamp);
    }
    ClearFaceTags(faces);
    return found;
}

// The checks come first and merging starts only in the work loop. A failure there returns the code
// of the failed pair, and the pairs merged before it stay merged.
int CqvTopoMeshEditor::MergeFaces(CqvCollection<CqvFace*>& faces) {
    if (!mesh)
        return 1;
    if (!IsEdgeConnected(faces))
        return 13;
    if (!HasOutsideNeighbour(faces))
        return 4;
    for (int i = 0; i < faces.GetCount(); ++i) {
        if (!FacesShareMaterial(faces[i], faces[0])) {
            ClearFaceTags(faces);
            return 15;
        }
        faces[i]->stamp = Tag();
    }
    std::vector<CqvFace*> work;
    std::vector<CqvVertex*> outline;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvFace* f = faces[i];
        bool inner = false;
        CqvHalfEdge* h = f->halfEdge;
        do {
            if (h->twin->face && IsTagged(h->twin->face->stamp))
                inner = true;
            else
                outline.push_back(h->origin);
            h = h->previous;
        } while (h && h != f->halfEdge);
        if (!inner) {
            ClearFaceTags(faces);
            return 13;
        }
        work.push_back(f);
    }
    // Untagging all, then tagging one by one, finds a vertex that occurs twice: on outline A, B,
    // C, B the second B is already tagged. Such an outline touches itself and is refused with 8.
    for (CqvVertex* v : outline)
        v->stamp = Untag();
    bool valid = true;
    for (CqvVertex* v : outline) {
        if (IsTagged(v->stamp))
            valid = false;
        v->stamp = Tag();
    }
    for (CqvVertex* v : outline)
        v->stamp = Untag();
    if (!valid) {
        ClearFaceTags(faces);
        return 8;
    }

    int result = 0;
    CqvCollection<CqvFace*> neighbours;
    // Each round takes two faces out and puts one back, so n faces need n - 1 merges. With A, B,
    // C, D, A may join B, then C joins D, and the last round joins the two results.
    while (work.size() >= 2) {
        CqvFace* g = work.front();
        neighbours.Clear();
        g->GetNeighbourFaces(neighbours);
        CqvFace* h = nullptr;
        for (int k = 0; k < neighbours.GetCount(); ++k)
            if (IsTagged(neighbours[k]->stamp))
                h = neighbours[k];
        if (!h) {
            result = 13;
            break;
        }
        CqvFace* merged = nullptr;
        const int code = MergeFacePairInto(g, h, merged);
        if (code != 0) {
            result = code;
            break;
        }
        work.erase(std::remove(work.begin(), work.end(), g), work.end());
        work.erase(std::remove(work.begin(), work.end(), h), work.end());
        // Faces beside a dissolved vertex were rebuilt: follow them.
        for (const auto& [from, to] : m_replacedFaces) {
            // Without this swap the list would keep a face that has been replaced, and its
            // untagged successor would not be found as a partner.
            if (std::find(work.begin(), work.end(), from) != work.end()) {
                Replace(work, from, to);
                to->stamp = Tag();
            }
        }
        merged->stamp = Tag();
        work.push_back(merged);
    }
    for (CqvFace* f : work)
        f->stamp = Untag();
    return result;
}

int CqvTopoMeshEditor::MergeFacePair(CqvFace* f, CqvFace* g) {
    CqvFace* merged = nullptr;
    return MergeFacePairInto(f, g, merged);
}

int CqvTopoMeshEditor::MergeFacePairInto(CqvFace* f, CqvFace* g, CqvFace*& merged) {
    m_replacedFaces.clear();
    merged = nullptr;
    if (!mesh)
        return 1;
    if (!f || !g || f == g || !FacesShareEdge(f, g))
        return 13;
    if (!FacesShareMaterial(f, g))
        return 15;
    CqvHalfEdge* h = f->halfEdge;
    bool allShared = true;
    do {
        allShared = allShared && h->twin->face == g;
        h = h->previous;
    } while (h && h != f->halfEdge);
    // If all edges of f border g, f adds nothing to the outline. The test also makes sure that the
    // search for start below ends, as it needs an edge that does not border g.
    if (allShared)
        return 4;

    // Start the walk just after the shared run, so that it comes in one piece.
    CqvHalfEdge* start = f->halfEdge;
    while (start->twin->face == g)
        start = start->previous;
    std::vector<CqvHalfEdge*> run;
    h = start;
    do {
        if (h->twin->face == g)
            run.push_back(h);
        h = h->previous;
    } while (h != start);
    const std::size_t k = run.size();
    // A gap means that f and g meet along separate stretches, so their joint border is not one
    // simple loop.
    for (std::size_t j = 0; j + 1 < k; ++j)
        if (run[j + 1] != run[j]->previous)
            return 4;
    CqvHalfEdge* s0 = run.front();
    CqvHalfEdge* last = run.back();
    CqvHalfEdge* a = s0->next;
    CqvHalfEdge* b = last->twin->next;

    CqvCollection<CqvEdge*> chain;
    // The edges of f outside the run come first, then those of g, so the chain goes once around
    // the outline. Two quads sharing one edge give 3 + 3 = 6 edges, two triangles 2 + 2 = 4.
    for (h = last->previous; h != s0; h = h->previous)
        chain.Add(h->edge);
    for (h = s0->twin->previous; h != last->twin; h = h->previous)
        chain.Add(h->edge);
    // Shared runs that close the loop of one face leave nothing to bound.
    if (chain.GetCount() < 3)
        return 4;
    // Faces that also touch at a vertex off the run would give a loop that
    // passes that vertex twice.
    {
        std::unordered_set<const CqvVertex*> corners;
        CqvCollection<CqvVertex*> fv, gv;
        f->GetVertices(fv);
        g->GetVertices(gv);
        for (int i = 0; i < fv.GetCount(); ++i)
            corners.insert(fv[i]);
        for (int i = 0; i < gv.GetCount(); ++i)
            corners.insert(gv[i]);
        // The k - 1 vertices inside the run vanish. Two quads sharing one edge have 6 distinct
        // corners for 6 chain edges, which matches; if they touched at one more vertex, 5 corners
        // would face 6 edges.
        if (corners.size() - (k - 1) != static_cast<std::size_t>(chain.GetCount()))
            return 4;
    }

    const CqvCollection<int> materials = f->materialIds;
    const bool selected = f->selected || g->selected;
    CqvVertex* endA = last->origin;
    CqvVertex* endB = s0->twin->origin;
    mesh->RemoveFace(f);
    mesh->RemoveFace(g);
    // Both end vertices stay on the outline, so they give up the run's half-edges and remain
    // untagged. The vertices inside the run are tagged before their edges are deleted.
    endA->RemoveHalfEdge(last);
    endB->RemoveHalfEdge(s0->twin);
    endA->stamp = Untag();
    endB->stamp = Untag();
    std::vector<CqvEdge*> shared;
    for (std::size_t j = 0; j < k; ++j) {
        shared.push_back(run[j]->edge);
        if (j + 1 < k)
            run[j]->origin->stamp = Tag();
    }
    for (CqvEdge* e : shared) {
        e->stamp = Tag();
        mesh->DeleteEdge(e);
    }
    CqvFace* hf = AddFaceOnEdges(chain);
    if (!hf)
        return 16;
    hf->UpdateUVCache();
    mesh->SetSelected(hf, selected);
    for (int i = 0; i < materials.GetCount(); ++i)
        hf->AddMaterialId(materials[i]);
    const CqvVect3<double> normal = hf->GetNormal();
    for (int i = 0; i < chain.GetCount(); ++i)
        chain[i]->UpdateSharpness(45.0, hf, normal);
    merged = hf;

    // Straight through an end of the run: dissolve the vertex.
    std::vector<std::pair<CqvFace*, CqvFace*>> replaced;
    // Both ends' edge pairs are taken first: dissolving one end can free the
    // half-edges and edges of the other, which is then passed over.
    std::vector<std::pair<CqvEdge*, CqvEdge*>> ends;
    for (CqvHalfEdge* x : {a, b})
        if (x->face && x->previous)
            ends.emplace_back(x->edge, x->previous->edge);
    CqvEdge* lastJoined = nullptr;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        CqvEdge* e1 = ends[i].first;
        CqvEdge* e2 = ends[i].second;
        // After the first end is dissolved, e1 and e2 may dangle, so their addresses are looked up
        // among the mesh's edges before CommonVertex reads them. A match with lastJoined is
        // refused too, because a new edge can receive the address of a freed one.
        if (lastJoined) {
            std::unordered_set<const CqvEdge*> live;
            CqvEntityList<CqvEdge>& all = mesh->Edges();
            for (int k = 0; k < all.GetCount(); ++k)
                live.insert(all[k]);
            if (!live.count(e1) || !live.count(e2) || e1 == lastJoined || e2 == lastJoined ||
                !CommonVertex(e1, e2))
                continue;
        }
        // Parallel directions have a zero cross product: (1, 0, 0) with (2, 0, 0) gives 0 and goes
        // on, (1, 0, 0) with (0, 1, 0) gives 1 and keeps the vertex.
        const CqvVect3<double> c = e1->GetDirection().Cross(e2->GetDirection());
        if (std::sqrt(c.Dot(c)) > 1e-10)
            continue;
        CqvEdge* joined = nullptr;
        // A refusal is no error here: the vertex stays and the face merge still returns 0.
        if (MergeEdgePairInto(e1, e2, joined) != 0)
            continue;
        lastJoined = joined ? joined : e1;
        // Keeps one entry from the first face to the latest. If one end turned N into N1 and the
        // other N1 into N2, the list holds N to N2, so a caller that knows N finds the current
        // face.
        for (const auto& [from, to] : m_replacedFaces) {
            if (from == merged)
                merged = to;
            bool chained = false;
            for (auto& r : replaced)
                if (r.second == from) {
                    r.second = to;
                    chained = true;
                }
            if (!chained)
                replaced.emplace_back(from, to);
        }
    }
    m_replacedFaces = replaced;
    return 0;
}

int CqvTopoMeshEditor::MergeEdgePair(CqvEdge* e1, CqvEdge* e2) {
    CqvEdge* joined = nullptr;
    return MergeEdgePairInto(e1, e2, joined);
}

// Replaces two edges that meet at m by one edge between their far ends x and y, and rebuilds the
// face on each side. Whether the edges are in line is not tested: a bent pair loses its corner.
int CqvTopoMeshEditor::MergeEdgePairInto(CqvEdge* e1, CqvEdge* e2, CqvEdge*& joined) {
    m_replacedFaces.clear();
    joined = nullptr;
    if (!mesh)
        return 1;
    if (!e1 || !e2 || e1 == e2 || !EdgesShareVertex(e1, e2))
        return 14;
    CqvFace *r = nullptr, *r2 = nullptr, *p = nullptr, *p2 = nullptr;
    e1->GetFaces(r, r2);
    e2->GetFaces(p, p2);
    if (!r && !r2)
        return 4;
    if ((r == p && r2 != p2) || (r == p2 && p != r2) || (p == r2 && r != p2) || (p2 == r2 && r != p))
        return 4;
    const bool twoSided = r && r2;
    CqvHalfEdge* q = twoSided ? e1->halfEdge : (r ? e1->halfEdge : e1->halfEdge->twin);
    // Afterwards q starts at the common vertex and q->previous ends there, whichever edge was
    // named first. If e2 comes before e1, q stays on e1; if it comes after, q moves on to e2.
    if (!q->previous || q->previous->edge != e2) {
        q = q->next;
        if (!q || q->edge != e2)
            return 4;
    }
    // The two edges must form the whole fan at the vertex between them.
    CqvVertex* m = q->origin;
    if (m->halfEdges.GetCount() != 2)
        return 4;
    CqvHalfEdge* qp = q->previous;
    CqvHalfEdge* qt = q->twin;
    CqvVertex* x = qp->origin;
    CqvVertex* y = qt->origin;
    if (x == y)
        return 4;
    CqvFace* faceQ = q->face;
    CqvFace* faceO = twoSided ? qt->face : nullptr;
    if (twoSided && (faceO == faceQ || qt->next != qp->twin))
        return 4;

    // These are the edges each face keeps. A quad keeps 2 and becomes a triangle with the new
    // edge.
    CqvCollection<CqvEdge*> chain1, chain2;
    for (CqvHalfEdge* h = qp->previous; h != q; h = h->previous)
        chain1.Add(h->edge);
    if (twoSided)
        for (CqvHalfEdge* h = qt->previous; h != qp->twin; h = h->previous)
            chain2.Add(h->edge);
    if (chain1.GetCount() < 2 || (twoSided && chain2.GetCount() < 2))
        return 4; // a triangle would fall to two sides

    const bool sharp = e1->sharp || e2->sharp;
    CqvUV* uvX = qp->GetCurrentUV();
    CqvUV* uvY = qt->GetCurrentUV();
    x->RemoveHalfEdge(qp);
    y->RemoveHalfEdge(qt);
    CqvCollection<int> materialsO, materialsQ;
    int indexO = -1;
    // faceO leaves first, so indexQ is counted without it, and the new faces go back in reverse
    // order. From O, Q, Z both indices are 0; inserting Q's successor at 0 and then O's at 0
    // restores the order.
    if (twoSided) {
        materialsO = faceO->materialIds;
        indexO = mesh->IndexOfFace(faceO);
        mesh->RemoveFace(faceO);
    }
    materialsQ = faceQ->materialIds;
    const int indexQ = mesh->IndexOfFace(faceQ);
    mesh->RemoveFace(faceQ);

    // m is still an end of ep while eq is deleted, so it is tagged only before the second
    // deletion. x and y will carry the new edge and stay untagged.
    m->stamp = Untag();
    x->stamp = Untag();
    y->stamp = Untag();
    CqvEdge* eq = q->edge;
    CqvEdge* ep = qp->edge;
    eq->stamp = Tag();
    mesh->DeleteEdge(eq);
    m->stamp = Tag();
    ep->stamp = Tag();
    mesh->DeleteEdge(ep);

    CqvEdge* n = new CqvEdge(x, y);
    if (uvX)
        n->GetHalfEdgeFrom(x)->SetUV(0, uvX);
    if (uvY)
        n->GetHalfEdgeFrom(y)->SetUV(0, uvY);
    mesh->AppendEdge(n);
    n->sharp = sharp;
    joined = n;

    int result = 0;
    chain1.Add(n);
    if (CqvFace* f = AddFaceOnEdges(chain1)) {
        mesh->MoveFaceTo(f, indexQ);
        f->UpdateUVCache();
        for (int i = 0; i < materialsQ.GetCount(); ++i)
            f->AddMaterialId(materialsQ[i]);
        m_replacedFaces.emplace_back(faceQ, f);
    } else {
        result = 16;
    }
    if (twoSided) {
        chain2.Add(n);
        if (CqvFace* f = AddFaceOnEdges(chain2)) {
            mesh->MoveFaceTo(f, indexO);
            f->UpdateUVCache();
            for (int i = 0; i < materialsO.GetCount(); ++i)
                f->AddMaterialId(materialsO[i]);
            m_replacedFaces.emplace_back(faceO, f);
        } else {
            result = 16;
        }
    }
    return result;
}

// An empty list returns 0. An edge with no face on either side gives 4, and one whose neighbours
// in its face loop are both outside the list gives 14.
int CqvTopoMeshEditor::MergeEdgeChain(CqvCollection<CqvEdge*>& edges) {
    if (!mesh)
        return 1;
    auto faced = [](CqvEdge* e) { return e->halfEdge->face ? e->halfEdge : e->halfEdge->twin; };
    for (int i = 0; i < edges.GetCount(); ++i) {
        edges[i]->stamp = Tag();
        if (!edges[i]->halfEdge->face && !edges[i]->halfEdge->twin->face) {
            ClearFaceTags(edges);
            return 4;
        }
    }
    if (edges.GetCount() == 0)
        return 0;
    CqvFace *ref1 = nullptr, *ref2 = nullptr;
    edges[edges.GetCount() - 1]->GetFaces(ref1, ref2);
    std::vector<CqvEdge*> work;
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvHalfEdge* h = faced(edges[i]);
        if ((h->face == ref1 && h->twin->face != ref2) || (h->face == ref2 && h->twin->face != ref1)) {
            ClearFaceTags(edges);
            return 4;
        }
        if (!IsTagged(h->previous->edge->stamp) && !IsTagged(h->next->edge->stamp)) {
            ClearFaceTags(edges);
            return 14;
        }
        work.push_back(edges[i]);
    }
    int result = 0;
    while (work.size() >= 2) {
        CqvEdge* e = work.front();
        CqvHalfEdge* h = faced(e);
        // Half-edges are fetched anew each round because the merge before replaced edges and
        // faces. The edge before e is preferred, and the one after it is the fallback, whose tag
        // is still to be checked.
        CqvEdge* n = IsTagged(h->previous->edge->stamp) ? h->previous->edge : h->next->edge;
        if (!IsTagged(n->stamp)) {
            result = 14;
            break;
        }
        CqvEdge* joined = nullptr;
        const int code = MergeEdgePairInto(e, n, joined);
        if (code != 0) {
            result = code;
            break;
        }
        work.erase(std::remove(work.begin(), work.end(), e), work.end());
        work.erase(std::remove(work.begin(), work.end(), n), work.end());
        joined->stamp = Tag();
        work.push_back(joined);
    }
    for (CqvEdge* e : work)
        e->stamp = Untag();
    return result;
}
