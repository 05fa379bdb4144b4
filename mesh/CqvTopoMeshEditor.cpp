// Tags, region tests and face extrusion of CqvTopoMeshEditor.
#include "mesh/CqvTopoMeshEditor.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <cmath>
#include <vector>

namespace {

CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

// The comparison is exact, so a direction with even a tiny component counts as given in
// ExtrudeFaces, and only a true zero vector selects the per-vertex normals.
bool IsZero(const CqvVect3<double>& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

// Hands the current-channel record of the half-edge of e at a to the
// half-edge of top at topA (channel 0, the record shared).
void CarryUV(const CqvEdge* e, const CqvVertex* a, CqvEdge* top, const CqvVertex* topA) {
    // Without a current record at a, the top half-edge is left as it was. The extrusions call this
    // once from each end of an edge, so both of its directions are carried and the new face finds
    // a record whichever one it uses.
    if (CqvUV* uv = e->GetHalfEdgeFrom(a)->GetCurrentUV())
        top->GetHalfEdgeFrom(topA)->SetUV(0, uv);
}

} // namespace

// With a mesh stamp of 7, an element stamped 8 is tagged and Untag writes 7 back. The mesh is read
// without a test, so an operation has to check it for null before touching tags.
bool CqvTopoMeshEditor::IsTagged(std::int32_t stamp) const {
    return stamp == mesh->stamp + 1;
}

std::int32_t CqvTopoMeshEditor::Tag() const {
    return mesh->stamp + 1;
}

std::int32_t CqvTopoMeshEditor::Untag() const {
    return mesh->stamp;
}

void CqvTopoMeshEditor::AppendVertexTo(CqvCollection<CqvVertex*>* list, CqvVertex* v) {
    // The mesh's own list keeps its slots only through the mesh.
    if (list)
        list->Add(v);
    else
        mesh->AppendVertex(v);
}

void CqvTopoMeshEditor::AppendEdgeTo(CqvCollection<CqvEdge*>* list, CqvEdge* e) {
    if (list)
        list->Add(e);
    else
        mesh->AppendEdge(e);
}

void CqvTopoMeshEditor::AppendFaceTo(CqvCollection<CqvFace*>* list, CqvFace* f) {
    if (list)
        list->Add(f);
    else
        mesh->AppendFace(f);
}

void CqvTopoMeshEditor::ClearVertexTags(const CqvCollection<CqvVertex*>& vertices) {
    for (int i = 0; i < vertices.GetCount(); ++i)
        vertices[i]->stamp = Untag();
}

void CqvTopoMeshEditor::ClearFaceTags(const CqvCollection<CqvFace*>& faces) {
    for (int i = 0; i < faces.GetCount(); ++i)
        faces[i]->stamp = Untag();
}

// Despite the shared name, this overload resets the stamps of edges.
void CqvTopoMeshEditor::ClearFaceTags(const CqvCollection<CqvEdge*>& edges) {
    for (int i = 0; i < edges.GetCount(); ++i)
        edges[i]->stamp = Untag();
}

// Floods outwards from face through tagged neighbours and untags what it reaches. The start face's
// own tag is not looked at, so a caller that wants it cleared does that first, as IsEdgeConnected
// does.
void CqvTopoMeshEditor::ClearReachableTags(CqvFace* face) {
    if (!face)
        return;
    // Depth first with an explicit stack: large regions would overflow the
    // call stack.
    std::vector<CqvFace*> stack{face};
    CqvCollection<CqvFace*> neighbours;
    while (!stack.empty()) {
        CqvFace* f = stack.back();
        stack.pop_back();
        neighbours.Clear();
        f->GetNeighbourFaces(neighbours);
        // Pushing in reverse makes the first neighbour the next one popped.
        for (int i = neighbours.GetCount() - 1; i >= 0; --i) {
            CqvFace* n = neighbours[i];
            if (IsTagged(n->stamp)) {
                // Untagging before the push, not after the pop, lets a face enter the stack only
                // once, which also makes the walk end on cyclic neighbourhoods.
                n->stamp = Untag();
                stack.push_back(n);
            }
        }
    }
}

// Tags the whole list, floods from the first face and looks for tags that survived. With A and B
// adjacent and C apart, the flood from A clears B but leaves C tagged, so the answer is false. An
// empty list counts as not connected. The stamps of the listed faces are overwritten, so a caller
// must set its own tags after this call.
bool CqvTopoMeshEditor::IsEdgeConnected(CqvCollection<CqvFace*>& faces) {
    if (!mesh || faces.GetCount() == 0)
        return false;
    for (int i = 0; i < faces.GetCount(); ++i)
        faces[i]->stamp = Tag();
    faces[0]->stamp = Untag();
    ClearReachableTags(faces[0]);
    bool connected = true;
    for (int i = 0; i < faces.GetCount() && connected; ++i)
        connected = !IsTagged(faces[i]->stamp);
    // When the answer is false, the unreached faces still carry tags, and these must not leak into
    // the next operation.
    ClearFaceTags(faces);
    return connected;
}

// Lifts a copy of the face's corners by offset, replaces the face with a ring of side faces and
// closes the ring with a cap. A refused side face is remembered as 16 while the rest is still
// built; a refused cap returns at once.
int CqvTopoMeshEditor::ExtrudeFace(CqvFace* face, const CqvVect3<double>& offset) {
    if (!mesh)
        return 1;
    if (!face || !face->halfEdge)
        return 16;
    const CqvVect3<double> n = face->GetNormal();
    // A zero offset gives a zero product too and is refused here. The test is exact, so an offset
    // only nearly parallel to the face passes.
    if (n.Dot(offset) == 0.0)
        return 2;

    CqvCollection<CqvVertex*> corners;
    face->GetVertices(corners);
    const int k = corners.GetCount();
    // Both arrays share the index of corners: side[i] is the upright edge from corners[i] to
    // top[i].
    std::vector<CqvVertex*> top(static_cast<std::size_t>(k));
    std::vector<CqvEdge*> side(static_cast<std::size_t>(k));
    auto slotOf = [&corners, k](const CqvVertex* v) {
        for (int i = 0; i < k; ++i)
            if (corners[i] == v)
                return i;
        return 0;
    };
    for (int i = 0; i < k; ++i) {
        CqvVertex* v = corners[i];
        top[static_cast<std::size_t>(i)] = AddVertex(Position(v) + offset);
        CqvEdge* e = new CqvEdge(v, top[static_cast<std::size_t>(i)]);
        mesh->AppendEdge(e);
        e->sharp = true;
        side[static_cast<std::size_t>(i)] = e;
    }
    CqvCollection<CqvEdge*> loop;
    face->GetEdges(loop);
    // Edges, materials and selection are all taken before the face is removed, because the cap
    // needs them afterwards. The removal must also come before the side faces, which need the side
    // of each base edge that the old face occupied.
    const CqvCollection<int> materials = face->materialIds;
    const bool selected = face->selected;
    mesh->SetSelected(face, false);
    mesh->RemoveFace(face);

    CqvCollection<CqvEdge*> caps;
    // The edge loop[i] has to join corner i - 1 to corner i for the chain below to close. In a
    // quad, side face 0 therefore uses side[0] and side[3], and side face 1 uses side[1] and
    // side[0].
    int prev = k - 1;
    int result = 0;
    for (int i = 0; i < k; ++i) {
        CqvEdge* e = loop[i];
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        e->sharp = true;
        CqvVertex* ta = top[static_cast<std::size_t>(slotOf(a))];
        CqvVertex* tb = top[static_cast<std::size_t>(slotOf(b))];
        CqvEdge* t = new CqvEdge(ta, tb);
        t->sharp = true;
        CarryUV(e, a, t, ta);
        CarryUV(e, b, t, tb);
        mesh->AppendEdge(t);
        caps.Add(t);
        CqvCollection<CqvEdge*> chain;
        chain.Add(e);
        chain.Add(side[static_cast<std::size_t>(i)]);
        chain.Add(t);
        chain.Add(side[static_cast<std::size_t>(prev)]);
        if (!AddFaceOnEdges(chain))
            result = 16;
        prev = i;
    }
    CqvFace* cap = AddFaceOnEdges(caps);
    if (!cap)
        return 16;
    // The texture records were put on the top edges in the loop above, so the cap's cache is
    // refreshed only now that the cap exists on them.
    cap->UpdateUVCache();
    for (int i = 0; i < materials.GetCount(); ++i)
        cap->AddMaterialId(materials[i]);
    mesh->SetSelected(cap, selected);
    return result;
}

// Extrudes a connected region as one piece: neighbouring caps share their top edges, and side
// faces rise only along the outline. A nonzero direction moves every vertex by direction *
// distance without normalising, so (0, 0, 2) with distance 3 lifts by 6. A zero direction moves
// each vertex by distance along the summed normals of its region faces.
int CqvTopoMeshEditor::ExtrudeFaces(CqvCollection<CqvFace*>& faces, const CqvVect3<double>& direction,
                                    double distance) {
    if (!mesh)
        return 1;
    if (faces.GetCount() == 0 || !IsEdgeConnected(faces))
        return 13;
    const bool given = !IsZero(direction);
    for (int i = 0; i < faces.GetCount(); ++i) {
        if (given && faces[i]->GetNormal().Dot(direction) == 0.0) {
            ClearFaceTags(faces);
            return 2;
        }
        // These tags mark the region until the caps are built; the outline search and the normal
        // sums both depend on them.
        faces[i]->stamp = Tag();
    }

    // Region vertices and edges, each once in face and loop order; slots
    // number them for the top maps.
    std::vector<CqvVertex*> regionVertices;
    std::vector<CqvEdge*> regionEdges;
    std::vector<CqvHalfEdge*> outline;
    // Maps by list position: the lists are compacted once here, and their
    // positions stay put while the edit only appends and detaches.
    const std::size_t vertexCount = static_cast<std::size_t>(mesh->Vertices().GetCount());
    const std::size_t edgeCount = static_cast<std::size_t>(mesh->Edges().GetCount());
    // Entries are meaningful only for vertices and edges of the region; the others stay zero and
    // must not be looked up.
    std::vector<std::size_t> vertexSlot(vertexCount);
    std::vector<std::size_t> edgeSlot(edgeCount);
    auto vertexKey = [](const CqvVertex* v) { return static_cast<std::size_t>(v->meshSlot); };
    auto edgeKey = [](const CqvEdge* e) { return static_cast<std::size_t>(e->meshSlot); };
    for (int i = 0; i < faces.GetCount(); ++i) {
        // A face's corners and sides must be the mesh's own for the maps.
        CqvHalfEdge* const start = faces[i]->halfEdge;
        CqvHalfEdge* h = start;
        do {
            // An element from outside the mesh's lists would index the maps with a slot that isn't
            // its own. The check is a separate pass so that a refusal has only face tags to clear.
            if (!mesh->IsListed(h->origin) || !mesh->IsListed(h->edge)) {
                ClearFaceTags(faces);
                return 16;
            }
            h = h->previous;
        } while (h && h != start);
    }
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvHalfEdge* const start = faces[i]->halfEdge;
        CqvHalfEdge* h = start;
        do {
            CqvVertex* v = h->origin;
            if (!IsTagged(v->stamp)) {
                v->stamp = Tag();
                vertexSlot[vertexKey(v)] = regionVertices.size();
                regionVertices.push_back(v);
            }
            CqvEdge* e = h->edge;
            if (!IsTagged(e->stamp)) {
                e->stamp = Tag();
                edgeSlot[edgeKey(e)] = regionEdges.size();
                regionEdges.push_back(e);
                // The outline keeps the half-edge on the outer side, where there is no face or an
                // untagged one. The null tests come first because a missing face has no stamp to
                // read. An edge with tagged faces on both sides is inner and is not added. Two
                // quads sharing an edge give 6 vertices, 7 edges and 6 outline half-edges.
                CqvHalfEdge* first = e->halfEdge;
                CqvHalfEdge* twin = first->twin;
                if (!first->face)
                    outline.push_back(first);
                else if (!twin->face)
                    outline.push_back(twin);
                else if (!IsTagged(first->face->stamp))
                    outline.push_back(first);
                else if (!IsTagged(twin->face->stamp))
                    outline.push_back(twin);
            }
            h = h->previous;
        } while (h && h != start);
    }

    // Positions first: a vertex with no offset direction refuses the whole
    // edit before anything changes.
    std::vector<CqvVect3<double>> positions(regionVertices.size());
    for (std::size_t i = 0; i < regionVertices.size(); ++i) {
        const CqvVertex* v = regionVertices[i];
        if (given) {
            positions[i] = Position(v) + direction * distance;
            continue;
        }
        CqvVect3<double> s(0.0);
        for (int k = 0; k < v->halfEdges.GetCount(); ++k) {
            const CqvFace* f = v->halfEdges[k]->face;
            // Faces outside the region are left out, so they don't tilt the offset at the outline.
            if (f && IsTagged(f->stamp))
                s = s + f->GetNormal();
        }
        const double len = std::sqrt(s.Dot(s));
        // Opposite normals such as (0, 0, 1) and (0, 0, -1) cancel out and leave no direction to
        // move in. Vertices and edges are tagged by now, so their tags are cleared along with
        // those of the faces.
        if (len == 0.0) {
            for (CqvVertex* r : regionVertices)
                r->stamp = Untag();
            for (CqvEdge* r : regionEdges)
                r->stamp = Untag();
            ClearFaceTags(faces);
            return 2;
        }
        // Dividing by the length makes the vertex itself travel distance. For normals (0, 0, 1)
        // and (1, 0, 0) with distance 2, the sum has length 1.414 and the offset is about (1.414,
        // 0, 1.414).
        positions[i] = Position(v) + s * (distance / len);
    }
    for (CqvEdge* e : regionEdges)
        e->sharp = true;

    std::vector<CqvVertex*> top(regionVertices.size());
    for (std::size_t i = 0; i < regionVertices.size(); ++i)
        top[i] = AddVertex(positions[i]);
    auto topOf = [&](const CqvVertex* v) { return top[vertexSlot[vertexKey(v)]]; };

    // Inner edges get a top edge as well, because the caps on both sides of it are built on that
    // same edge.
    std::vector<CqvEdge*> topEdges(regionEdges.size());
    for (std::size_t i = 0; i < regionEdges.size(); ++i) {
        CqvEdge* e = regionEdges[i];
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        CqvVertex* ta = topOf(a);
        CqvVertex* tb = topOf(b);
        CqvEdge* t = new CqvEdge(ta, tb);
        t->sharp = true;
        CarryUV(e, a, t, ta);
        CarryUV(e, b, t, tb);
        mesh->AppendEdge(t);
        topEdges[i] = t;
    }
    auto topEdgeOf = [&](const CqvEdge* e) { return topEdges[edgeSlot[edgeKey(e)]]; };

    int result = 0;
    CqvCollection<CqvEdge*> loop, chain;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvFace* f = faces[i];
        loop.Clear();
        f->GetEdges(loop);
        chain.Clear();
        for (int k = 0; k < loop.GetCount(); ++k)
            chain.Add(topEdgeOf(loop[k]));
        // Caps stand only on top edges, so each can be built while its original face still exists
        // to supply materials and selection. The original is removed even if its cap is refused.
        CqvFace* cap = AddFaceOnEdges(chain);
        if (cap) {
            cap->UpdateUVCache();
            for (int k = 0; k < f->materialIds.GetCount(); ++k)
                cap->AddMaterialId(f->materialIds[k]);
            mesh->SetSelected(cap, f->selected);
        } else {
            result = 16;
        }
        mesh->SetSelected(f, false);
        mesh->RemoveFace(f);
    }

    // Indexed by the slot of the original vertex, and filled only for vertices on the outline.
    std::vector<CqvEdge*> side(vertexCount, nullptr);
    for (CqvHalfEdge* h : outline) {
        CqvVertex *a = nullptr, *b = nullptr;
        h->edge->GetVertices(a, b);
        for (CqvVertex* v : {a, b}) {
            // Neighbouring outline edges share a vertex, so clearing the tag on the first visit
            // keeps a second upright edge from being made there.
            if (!IsTagged(v->stamp))
                continue;
            v->stamp = Untag();
            CqvEdge* s = new CqvEdge(v, topOf(v));
            mesh->AppendEdge(s);
            s->sharp = true;
            side[vertexKey(v)] = s;
        }
        // After this only inner edges are still tagged, which is how the next loop tells what to
        // delete. An outline edge left tagged would be deleted although its side face needs it.
        h->edge->stamp = Untag();
    }

    // Inner edges, still tagged; inner vertices go with their last edge.
    for (CqvEdge* e : regionEdges)
        if (IsTagged(e->stamp))
            mesh->DeleteEdge(e);

    // The chain runs along the base edge, up at its end, back along the top edge and down at its
    // origin. This comes last, when the original faces no longer occupy the inner side of the
    // outline edges. The two quads from above end up with 2 caps and 6 side faces.
    for (CqvHalfEdge* h : outline) {
        CqvVertex* end = h->twin->origin;
        CqvVertex* origin = h->origin;
        chain.Clear();
        chain.Add(h->edge);
        chain.Add(side[vertexKey(end)]);
        chain.Add(topEdgeOf(h->edge));
        chain.Add(side[vertexKey(origin)]);
        if (!AddFaceOnEdges(chain))
            result = 16;
    }
    return result;
}
