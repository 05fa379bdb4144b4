/*
 * Takes back one edit of a mesh by copying the area around the edited elements beforehand and
 * writing that copy back later. The constructor copies the state first and then opens a journal,
 * which lists the entities the edit makes and deletes. End closes the journal, holds on to the
 * memory of deleted recorded entities, and notes for the living ones a place: a face slot and
 * corner, an edge side or a list slot. Restore turns these places back into present addresses, so
 * it also works on a mesh rebuilt in the same order, then removes what was made, revives what was
 * deleted, and rewrites fields, links and list order. End has to run after the edit and before
 * anything else changes the mesh; Restore calls it itself if nobody has. An entity that cannot be
 * found makes Restore give up before it changes the area, with m_complete cleared.
 */
#include "scene/actions/CsgMeshEditRecord.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

using Kind = CqvEntityJournal::Kind;

// Walks a face's corners the way the face lists them.
template <class Visit> void ForLoop(CqvFace* f, Visit visit) {
    // The step to the previous half-edge is read after the visit, so a visitor must not relink the
    // loop. A face without a half-edge gets no visit.
    CqvHalfEdge* start = f->halfEdge;
    CqvHalfEdge* h = start;
    if (h == nullptr)
        return;
    // Stops after 1 << 20 (1,048,576) corners, so a loop that never comes back to its start still
    // ends.
    int guard = 0;
    do {
        visit(h);
        h = h->previous;
    } while (h != nullptr && h != start && ++guard < (1 << 20));
}

// meshSlot means something only while the element is listed; -1 stands for "not in the list". The
// slot is the final one only when the list has no holes, so callers close them first.
template <class T> int Slot(CqvTopoMesh& topo, T* element) {
    return topo.IsListed(element) ? element->meshSlot : -1;
}

// Puts the elements at their slots of the holes-free list in one pass from
// the back; the slots ascend. An element whose slot cannot be kept goes last.
template <class T> void InsertAtSlots(CqvEntityList<T>& list, std::vector<std::pair<int, T*>>& items) {
    // Example: list A B C with X for slot 1 and Y for slot 3 becomes A X B Y C. Slots are those of
    // the finished list, not of the list before the insertion.
    if (items.empty())
        return;
    std::sort(items.begin(), items.end(),
              [](const std::pair<int, T*>& a, const std::pair<int, T*>& b) { return a.first < b.first; });
    const int n = list.GetCount();
    const int k = static_cast<int>(items.size());
    // Grows the list by k empty places at the end, which the pass below fills completely.
    for (int i = 0; i < k; ++i)
        list.Add(nullptr);
    // r is the last old element not yet moved and j the last item not yet placed, so w is always r
    // + j + 1. Writing from the back therefore never overwrites an unread element, and once j runs
    // out, w equals r and the remaining elements already stand right.
    int r = n - 1;
    int j = k - 1;
    for (int w = n + k - 1; w >= 0 && j >= 0; --w) {
        // A slot beyond the end is met at once: with two old elements and one item for slot 9, w
        // starts at 2 and the item lands there. When the old elements run out, the remaining items
        // fill the front.
        if (items[static_cast<std::size_t>(j)].first >= w || r < 0) {
            list[w] = items[static_cast<std::size_t>(j--)].second;
        } else {
            list[w] = list[r--];
        }
        // Shifted old elements need the new slot as much as the inserted ones, since Slot and
        // Detach callers rely on it.
        list[w]->meshSlot = w;
    }
    list.First();
}

// One name for the three detach calls, so that RestoreList can be written once for every element
// type.
void Detach(CqvTopoMesh& topo, CqvVertex* v) {
    topo.DetachVertex(v);
}
void Detach(CqvTopoMesh& topo, CqvEdge* e) {
    topo.DetachEdge(e);
}
void Detach(CqvTopoMesh& topo, CqvFace* f) {
    topo.DetachFace(f);
}
// Closes the holes of the list of that kind.
void Closed(CqvTopoMesh& topo, CqvVertex*) {
    // Called for its side effect: fetching the list closes its holes. The unnamed pointer
    // parameter only picks the overload and may be null.
    topo.Vertices();
}
void Closed(CqvTopoMesh& topo, CqvEdge*) {
    topo.Edges();
}
void Closed(CqvTopoMesh& topo, CqvFace*) {
    topo.Faces();
}

// Puts the recorded entities back at their slots of a list the made ones
// have left. The others keep their order through an edit, so first only the
// missing ones are slotted in; if that does not give every recorded one its
// slot, all of them are taken out and slotted in.
template <class T, class State, class Now>
void RestoreList(CqvTopoMesh& topo, CqvEntityList<T>& list, int count, const std::vector<State>& states,
                 Now now) {
    // True when the list has its old length, every recorded entity that was listed stands at its
    // old slot, and every one that was unlisted is still unlisted. Entities outside the record are
    // not compared.
    auto inPlace = [&]() {
        if (list.GetCount() != count)
            return false;
        for (const State& s : states) {
            T* element = now(s.self);
            if (s.slot >= 0 ? s.slot >= list.GetCount() || list[s.slot] != element : topo.IsListed(element))
                return false;
        }
        return true;
    };
    // An edit that only moved vertices or changed flags leaves the lists alone and ends here.
    if (inPlace())
        return;
    // First attempt: only entities that were listed before and are missing now, which is the usual
    // result of a deletion.
    std::vector<std::pair<int, T*>> items;
    for (const State& s : states)
        if (T* element = now(s.self); s.slot >= 0 && !topo.IsListed(element))
            items.emplace_back(s.slot, element);
    InsertAtSlots(list, items);
    if (inPlace())
        return;
    // The first attempt fails, for example, when a recorded entity was taken out and added again
    // at the end: it is listed, so it was not slotted in, but it stands at the wrong index.
    // Entities that had no slot before are taken out here too and stay out.
    for (const State& s : states)
        if (T* element = now(s.self); topo.IsListed(element))
            Detach(topo, element);
    // Detaching leaves holes, and InsertAtSlots needs a list without them.
    Closed(topo, static_cast<T*>(nullptr));
    items.clear();
    for (const State& s : states)
        if (s.slot >= 0)
            items.emplace_back(s.slot, now(s.self));
    InsertAtSlots(list, items);
}

} // namespace

// The state is copied before the journal opens, so the record holds the mesh as it was before the
// first journalled change. If the journal could not open, nothing would tell which entities were
// made or deleted, hence the record counts as incomplete.
CsgMeshEditRecord::CsgMeshEditRecord(CsgMesh& mesh, const Seeds& seeds) : m_mesh(&mesh) {
    Take(mesh, seeds);
    m_journal = std::make_unique<CqvEntityJournal>();
    if (!m_journal->IsOpen())
        m_complete = false;
}

// Entities still in m_kept were never brought back, so their memory belongs to this record and is
// released here. After a successful Restore the lists are empty and the mesh owns them again.
CsgMeshEditRecord::~CsgMeshEditRecord() {
    if (m_journal)
        m_journal->Close();
    for (int k = 0; k < CqvEntityJournal::kKinds; ++k)
        for (void* p : m_kept[k])
            CqvEntityJournal::Release(static_cast<Kind>(k), p);
}

void CsgMeshEditRecord::Take(CsgMesh& mesh, const Seeds& seeds) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    m_name = mesh.GetName();
    m_transform = mesh.GetTransformParams();
    m_unedited = mesh.IsUnedited();
    m_alwaysCached = mesh.IsAlwaysCached();
    m_entryHalfEdge = topo.entryHalfEdge;
    m_totalArea = topo.totalArea;
    // Besides giving the counts RestoreList compares with, these three calls close the holes in
    // the lists. The slots read further down depend on that.
    m_counts[0] = topo.Vertices().GetCount();
    m_counts[1] = topo.Edges().GetCount();
    m_counts[2] = topo.Faces().GetCount();

    // The input: faces touching the selection and the extra faces.
    std::vector<CqvFace*> ring;
    // The set keeps each face once, while the vector keeps the order of discovery and serves as
    // the queue for the rings.
    std::unordered_set<CqvFace*> inArea;
    auto addFace = [&](CqvFace* f) {
        if (f != nullptr && inArea.insert(f).second)
            ring.push_back(f);
    };
    auto addAround = [&](CqvVertex* v) {
        if (v == nullptr)
            return;
        // A half-edge on an open border may have no face; addFace drops the null.
        for (int i = 0; i < v->halfEdges.GetCount(); ++i)
            addFace(v->halfEdges[i]->face);
    };
    // These stay empty unless the whole selection is asked for, and the loops over them then do
    // nothing. Explicit seeds are added on top of the selection, not instead of it.
    CqvCollection<CqvFace*> faces;
    CqvCollection<CqvEdge*> edges;
    CqvCollection<CqvVertex*> vertices;
    if (seeds.wholeSelection) {
        topo.GetSelectedFaces(faces);
        topo.GetSelectedEdges(edges);
        topo.GetSelectedVertices(vertices);
    }
    auto addEdge = [&](CqvEdge* e) {
        // An edge reaches the faces around both of its ends, not only the two beside it. Without a
        // twin only the origin of its one half-edge is known.
        if (CqvHalfEdge* h = e != nullptr ? e->halfEdge : nullptr) {
            addAround(h->origin);
            if (h->twin != nullptr)
                addAround(h->twin->origin);
        }
    };
    for (int i = 0; i < faces.GetCount(); ++i)
        addFace(faces[i]);
    for (int i = 0; i < edges.GetCount(); ++i)
        addEdge(edges[i]);
    for (int i = 0; i < vertices.GetCount(); ++i)
        addAround(vertices[i]);
    if (seeds.faces != nullptr)
        for (int i = 0; i < seeds.faces->GetCount(); ++i)
            addFace((*seeds.faces)[i]);
    if (seeds.edges != nullptr)
        for (int i = 0; i < seeds.edges->GetCount(); ++i)
            addEdge((*seeds.edges)[i]);
    if (seeds.vertices != nullptr)
        for (int i = 0; i < seeds.vertices->GetCount(); ++i)
            addAround((*seeds.vertices)[i]);
    // Two rings more: everything the edit can change then lies inside.
    for (int round = 0; round < 2; ++round) {
        // The end is fixed before the round, so faces found in this round are expanded only in the
        // next. In a plain quad grid one seed face grows to 9 faces and then to 25. Indexing is
        // needed because the vector may reallocate while it grows.
        const std::size_t end = ring.size();
        for (std::size_t i = 0; i < end; ++i)
            ForLoop(ring[i], [&](CqvHalfEdge* h) { addAround(h->origin); });
    }

    // About one vertex, two edges and four half-edges a face: room once,
    // not a rehash at every doubling.
    std::unordered_set<const void*> seen;
    // With the face itself that makes 1 + 1 + 2 + 4 = 8 entries a face.
    seen.reserve(8 * ring.size());
    std::vector<CqvHalfEdge*> halfEdges;
    auto addHalfEdge = [&](CqvHalfEdge* h) {
        if (h != nullptr && seen.insert(h).second)
            halfEdges.push_back(h);
    };
    auto addVertex = [&](CqvVertex* v) {
        if (v == nullptr || !seen.insert(v).second)
            return;
        m_vertices.push_back(VertexState{v, Slot(topo, v), v->x, v->y, v->z, v->halfEdge, v->stamp,
                                         v->selected, v->secondarySelected, v->reservedFlag, v->halfEdges});
        // The vertex's own half-edge and all in its list are recorded too, because Restore writes
        // these pointers back and must be able to find each of them.
        addHalfEdge(v->halfEdge);
        for (int i = 0; i < v->halfEdges.GetCount(); ++i)
            addHalfEdge(v->halfEdges[i]);
    };
    for (CqvFace* f : ring) {
        seen.insert(f);
        m_faces.push_back(FaceState{f, Slot(topo, f), f->halfEdge, f->stamp, f->sideCount, f->index,
                                    f->selected, f->secondarySelected, f->reservedFlag, f->materialIds,
                                    f->uvCache});
        ForLoop(f, [&](CqvHalfEdge* h) {
            addHalfEdge(h);
            // On the rim of the area the twin belongs to a face that is not recorded, yet the edit
            // may relink it, so its state is taken as well.
            addHalfEdge(h->twin);
            addVertex(h->origin);
        });
    }
    // The input itself, for a vertex or an edge without faces.
    auto addInputEdge = [&](CqvEdge* e) {
        if (CqvHalfEdge* h = e != nullptr ? e->halfEdge : nullptr) {
            addHalfEdge(h);
            addHalfEdge(h->twin);
            addVertex(h->origin);
            if (h->twin != nullptr)
                addVertex(h->twin->origin);
        }
    };
    for (int i = 0; i < edges.GetCount(); ++i)
        addInputEdge(edges[i]);
    for (int i = 0; i < vertices.GetCount(); ++i)
        addVertex(vertices[i]);
    if (seeds.edges != nullptr)
        for (int i = 0; i < seeds.edges->GetCount(); ++i)
            addInputEdge((*seeds.edges)[i]);
    if (seeds.vertices != nullptr)
        for (int i = 0; i < seeds.vertices->GetCount(); ++i)
            addVertex((*seeds.vertices)[i]);
    // The list grows inside the loop, as an edge can bring in half-edges not seen so far. The
    // count is therefore read again on each turn, and the elements are reached by index instead of
    // iterator.
    for (std::size_t i = 0; i < halfEdges.size(); ++i) {
        CqvHalfEdge* h = halfEdges[i];
        m_halfEdges.push_back(
            HalfEdgeState{h, h->previous, h->next, h->twin, h->face, h->edge, h->origin, h->uvs, h->channel});
        // Several half-edges may share one texture record; it is stored once, while each half-edge
        // keeps its own channel map pointing to it.
        for (const auto& [channel, uv] : h->uvs)
            if (uv != nullptr && seen.insert(uv).second)
                m_uvs.push_back(UVState{uv, uv->u, uv->v, uv->w, uv->stamp});
        CqvEdge* e = h->edge;
        if (e != nullptr && seen.insert(e).second) {
            m_edges.push_back(EdgeState{e, Slot(topo, e), e->halfEdge, e->stamp, e->selected,
                                        e->secondarySelected, e->reservedFlag, e->sharp});
            addHalfEdge(e->halfEdge);
            if (e->halfEdge != nullptr)
                addHalfEdge(e->halfEdge->twin);
        }
    }
}

// Only what a save keeps is used (list order, face loops from their first
// corner, an edge's direction), so that an equal copy of the mesh gives the
// same places. Faces carry the places because an edit leaves holes in the
// edge list far more than in the face list, and closing them costs.
bool CsgMeshEditRecord::PlaceOf(const CqvHalfEdge* h, Place& place) {
    // Writes to the place only once a corner is found, so a failed try leaves the slot at the
    // caller's -1. Its kind is left for the caller to set.
    CqvTopoMesh& topo = m_mesh->GetTopoMesh();
    auto corner = [&](const CqvHalfEdge* g) {
        CqvFace* f = g != nullptr ? g->face : nullptr;
        const int slot = f != nullptr ? Slot(topo, f) : -1;
        if (slot < 0)
            return false;
        // Corners are counted along previous, starting from the face's own half-edge. In a
        // triangle whose loop runs a, b, c that way, c is corner 2, and HalfEdgeAt gets back to it
        // with two steps along the same links.
        int index = 0;
        for (const CqvHalfEdge* c = f->halfEdge; c != nullptr && index < (1 << 20);
             c = c->previous, ++index) {
            if (c == g) {
                place.slot = slot;
                place.corner = index;
                return true;
            }
            if (c->previous == f->halfEdge)
                break;
        }
        return false;
    };
    if (corner(h)) {
        place.via = Via::kCorner;
        return true;
    }
    // A border half-edge has no face of its own, but its twin usually has, so it is named as the
    // twin of that corner.
    if (corner(h->twin)) {
        place.via = Via::kTwinOfCorner;
        return true;
    }
    // Only a half-edge with no listed face on either side gets this far. It is named by its edge,
    // provided the edge really points to it or to its twin.
    const CqvEdge* e = h->edge;
    if (e == nullptr || e->halfEdge == nullptr || (e->halfEdge != h && e->halfEdge->twin != h))
        return false;
    topo.Edges();
    place.via = Via::kEdgeSide;
    place.slot = Slot(topo, const_cast<CqvEdge*>(e));
    // Side 0 is the edge's own half-edge and side 1 its twin: slot 7 with corner 1 means the twin
    // half of edge 7.
    place.corner = e->halfEdge == h ? 0 : 1;
    return place.slot >= 0;
}

// The reverse of PlaceOf. It gives null when the slot is empty or a link on the way is missing,
// and also for a plain list slot, which names no half-edge.
CqvHalfEdge* CsgMeshEditRecord::HalfEdgeAt(const Place& place) {
    CqvTopoMesh& topo = m_mesh->GetTopoMesh();
    const auto slot = static_cast<std::uint32_t>(place.slot);
    CqvHalfEdge* h = nullptr;
    switch (place.via) {
    case Via::kCorner:
    case Via::kTwinOfCorner: {
        CqvFace* f = topo.GetFace(slot);
        h = f != nullptr ? f->halfEdge : nullptr;
        for (int i = 0; i < place.corner && h != nullptr; ++i)
            h = h->previous;
        if (h != nullptr && place.via == Via::kTwinOfCorner)
            h = h->twin;
        break;
    }
    case Via::kEdgeSide: {
        CqvEdge* e = topo.GetEdge(slot);
        h = e != nullptr ? e->halfEdge : nullptr;
        if (h != nullptr && place.corner == 1)
            h = h->twin;
        break;
    }
    case Via::kListSlot:
        break;
    }
    return h;
}

void CsgMeshEditRecord::Locate(const void* pointer, Kind kind) {
    // The test for kept entities must come before anything reads the pointer: a deleted entity is
    // only memory by now, with no object in it. An entity already placed keeps its first place.
    if (pointer == nullptr || m_keptSet.count(pointer) != 0 || m_places.count(pointer) != 0)
        return;
    CqvTopoMesh& topo = m_mesh->GetTopoMesh();
    // Slot -1 means "no place yet", and only a place that gets a slot is stored at the end.
    Place place{kind, Via::kListSlot, -1};
    switch (kind) {
    case CqvEntityJournal::kVertex: {
        auto* v = static_cast<CqvVertex*>(const_cast<void*>(pointer));
        // Any half-edge leaving the vertex will do, since At reads its origin to get back to the
        // vertex. A vertex without a usable half-edge falls back to its slot in the vertex list.
        for (int i = 0; i < v->halfEdges.GetCount(); ++i)
            if (PlaceOf(v->halfEdges[i], place))
                break;
        if (place.slot < 0) {
            topo.Vertices();
            // A failed PlaceOf may have left another via behind, so it is set again together with
            // the slot.
            place.via = Via::kListSlot;
            place.slot = Slot(topo, v);
        }
        break;
    }
    case CqvEntityJournal::kEdge: {
        auto* e = static_cast<CqvEdge*>(const_cast<void*>(pointer));
        if (e->halfEdge == nullptr || !PlaceOf(e->halfEdge, place)) {
            topo.Edges();
            place.via = Via::kListSlot;
            place.slot = Slot(topo, e);
        }
        break;
    }
    case CqvEntityJournal::kFace:
        place.slot = Slot(topo, static_cast<CqvFace*>(const_cast<void*>(pointer)));
        break;
    // There is no list of half-edges to fall back on, so one that PlaceOf cannot name gets no
    // place.
    case CqvEntityJournal::kHalfEdge:
        PlaceOf(static_cast<const CqvHalfEdge*>(pointer), place);
        break;
    case CqvEntityJournal::kUV:
    case CqvEntityJournal::kKinds:
        break;
    }
    if (place.slot >= 0)
        m_places.emplace(pointer, place);
}

void CsgMeshEditRecord::End() {
    // Restore calls this every time, but the places must describe the mesh right after the edit,
    // so only the first call does the work.
    if (m_ended)
        return;
    m_ended = true;
    if (!m_journal)
        return;
    m_journal->Close();
    CqvTopoMesh& topo = m_mesh->GetTopoMesh();
    // Face slots are read with the list's holes closed.
    topo.Faces();

    // Sizes both containers once for the largest number of recorded entities.
    const std::size_t total =
        m_faces.size() + m_edges.size() + m_vertices.size() + m_halfEdges.size() + m_uvs.size();
    std::unordered_set<const void*> recorded;
    recorded.reserve(total);
    m_places.reserve(total);
    for (const FaceState& s : m_faces)
        recorded.insert(s.self);
    for (const EdgeState& s : m_edges)
        recorded.insert(s.self);
    for (const VertexState& s : m_vertices)
        recorded.insert(s.self);
    for (const HalfEdgeState& s : m_halfEdges)
        recorded.insert(s.self);
    for (const UVState& s : m_uvs)
        recorded.insert(s.self);

    // Creations are gathered first, because the loop below has to tell an entity the edit made and
    // dropped again from one that existed before.
    std::unordered_set<const void*> created[CqvEntityJournal::kKinds];
    for (int k = 0; k < CqvEntityJournal::kKinds; ++k)
        for (void* p : m_journal->Created(static_cast<Kind>(k)))
            created[k].insert(p);
    std::unordered_set<const void*> deleted[CqvEntityJournal::kKinds];
    for (int k = 0; k < CqvEntityJournal::kKinds; ++k) {
        for (void* p : m_journal->Deleted(static_cast<Kind>(k))) {
            deleted[k].insert(p);
            // The pointer serves only as a key here. A recorded entity keeps its memory, so that
            // pointers to it in the saved states stay valid when it is built again at the same
            // address.
            if (recorded.count(p) != 0) {
                m_kept[k].push_back(p);
                m_keptSet.insert(p);
            } else {
                // Made and deleted by the edit, or not ours to bring back.
                if (created[k].count(p) == 0)
                    m_complete = false;
                CqvEntityJournal::Release(static_cast<Kind>(k), p);
            }
        }
        // What was made and not deleted is what an undo has to remove.
        for (void* p : m_journal->Created(static_cast<Kind>(k)))
            if (deleted[k].count(p) == 0)
                m_made[k].push_back(p);
    }
    // Everything needed from the journal is now in m_kept, m_keptSet and m_made. The sets are
    // complete before the first Locate, which relies on them to leave deleted entities unread.
    m_journal.reset();

    // Where the entities the undo names are now.
    for (const VertexState& s : m_vertices) {
        Locate(s.self, CqvEntityJournal::kVertex);
        Locate(s.halfEdge, CqvEntityJournal::kHalfEdge);
        for (int i = 0; i < s.halfEdges.GetCount(); ++i)
            Locate(s.halfEdges[i], CqvEntityJournal::kHalfEdge);
    }
    for (const EdgeState& s : m_edges) {
        Locate(s.self, CqvEntityJournal::kEdge);
        Locate(s.halfEdge, CqvEntityJournal::kHalfEdge);
    }
    for (const FaceState& s : m_faces) {
        Locate(s.self, CqvEntityJournal::kFace);
        Locate(s.halfEdge, CqvEntityJournal::kHalfEdge);
    }
    for (const HalfEdgeState& s : m_halfEdges) {
        Locate(s.self, CqvEntityJournal::kHalfEdge);
        Locate(s.previous, CqvEntityJournal::kHalfEdge);
        Locate(s.next, CqvEntityJournal::kHalfEdge);
        Locate(s.twin, CqvEntityJournal::kHalfEdge);
        Locate(s.face, CqvEntityJournal::kFace);
        Locate(s.edge, CqvEntityJournal::kEdge);
        Locate(s.origin, CqvEntityJournal::kVertex);
    }
    Locate(m_entryHalfEdge, CqvEntityJournal::kHalfEdge);
    for (void* p : m_made[CqvEntityJournal::kVertex])
        Locate(p, CqvEntityJournal::kVertex);
    for (void* p : m_made[CqvEntityJournal::kEdge])
        Locate(p, CqvEntityJournal::kEdge);
    for (void* p : m_made[CqvEntityJournal::kFace])
        Locate(p, CqvEntityJournal::kFace);
    // A texture record is found through a half-edge that holds it now.
    std::unordered_set<const void*> records;
    for (const UVState& s : m_uvs)
        records.insert(s.self);
    // Kept half-edges hold no object to read, and one without a place could not lead back to the
    // record.
    auto holders = [&](const CqvHalfEdge* h) {
        if (h == nullptr || m_keptSet.count(h) != 0)
            return;
        const auto at = m_places.find(h);
        if (at == m_places.end())
            return;
        for (const auto& [channel, uv] : h->uvs)
            if (uv != nullptr && records.count(uv) != 0 && m_places.count(uv) == 0) {
                // The record's place is its holder's place plus the channel. If the holder is
                // corner 2 of face 4, At goes to that corner and asks it for the record on this
                // channel.
                Place place = at->second;
                place.kind = CqvEntityJournal::kUV;
                place.channel = channel;
                m_places.emplace(uv, place);
            }
    };
    for (const HalfEdgeState& s : m_halfEdges)
        holders(s.self);
    // The edit may have handed a recorded texture record to new half-edges only, so the halves of
    // the made edges are searched as well.
    for (void* e : m_made[CqvEntityJournal::kEdge]) {
        CqvHalfEdge* h = static_cast<CqvEdge*>(e)->halfEdge;
        if (h == nullptr)
            continue;
        Locate(h, CqvEntityJournal::kHalfEdge);
        Locate(h->twin, CqvEntityJournal::kHalfEdge);
        holders(h);
        holders(h->twin);
    }
}

void* CsgMeshEditRecord::Find(CsgMesh& mesh, const void* pointer,
                              std::unordered_map<const void*, void*>& found) {
    if (pointer == nullptr)
        return nullptr;
    // A kept entity comes back at its old address, so the old pointer is already the answer.
    if (m_keptSet.count(pointer) != 0)
        return const_cast<void*>(pointer);
    const auto known = found.find(pointer);
    if (known != found.end())
        return known->second;
    const auto at = m_places.find(pointer);
    if (at == m_places.end())
        return nullptr;
    void* now = At(mesh, at->second);
    // The result is remembered even when it is null, so a failed search is not repeated and later
    // calls agree with the first.
    found.emplace(pointer, now);
    return now;
}

// Works out what stands at a place now, without checking that it is the entity once recorded;
// Restore compares the addresses for that.
void* CsgMeshEditRecord::At(CsgMesh& mesh, const Place& place) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    const auto slot = static_cast<std::uint32_t>(place.slot);
    CqvHalfEdge* h = HalfEdgeAt(place);
    void* now = nullptr;
    switch (place.kind) {
    case CqvEntityJournal::kVertex:
        now = place.via == Via::kListSlot ? topo.GetVertex(slot) : h != nullptr ? h->origin.Get() : nullptr;
        break;
    case CqvEntityJournal::kEdge:
        now = place.via == Via::kListSlot ? topo.GetEdge(slot) : h != nullptr ? h->edge.Get() : nullptr;
        break;
    case CqvEntityJournal::kFace:
        now = topo.GetFace(slot);
        break;
    case CqvEntityJournal::kHalfEdge:
        now = h;
        break;
    case CqvEntityJournal::kUV:
        now = h != nullptr ? h->FindUV(place.channel) : nullptr;
        break;
    case CqvEntityJournal::kKinds:
        break;
    }
    return now;
}

void CsgMeshEditRecord::Restore(CsgMesh& mesh) {
    End();
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    // Closes the holes in all three lists, since the slots in the places count without them.
    topo.Vertices();
    topo.Edges();
    topo.Faces();

    // First find everything by its place after the edit, before any list
    // moves. When every entity is where the edit left it (no undo since
    // rebuilt the mesh), an entity without a place is itself.
    // Records are found through half-edges the restore rewrites: always
    // up front. The rest only when something moved.
    std::unordered_map<const void*, void*> found;
    bool same = true;
    for (const auto& [p, place] : m_places) {
        // One differing address is enough to show that the mesh was rebuilt, and from then on no
        // old pointer is used unless its memory was kept.
        void* now = At(mesh, place);
        if (place.kind == CqvEntityJournal::kUV)
            found.emplace(p, now);
        if (now != p)
            same = false;
    }
    // Filling the map with every place now means later lookups are answered from it and never walk
    // links or lists that are half restored.
    if (!same) {
        found.reserve(m_places.size());
        for (const auto& [p, place] : m_places)
            Find(mesh, p, found);
    }
    bool lost = false;
    auto look = [&](const void* p) -> void* {
        // Nothing moved: every entity is itself, with no lookup.
        if (p == nullptr || same)
            return const_cast<void*>(p);
        void* now = Find(mesh, p, found);
        if (now == nullptr && m_places.count(p) == 0 && same)
            now = const_cast<void*>(p);
        if (now == nullptr)
            lost = true;
        return now;
    };
    auto vertex = [&](const void* p) { return static_cast<CqvVertex*>(look(p)); };
    auto edge = [&](const void* p) { return static_cast<CqvEdge*>(look(p)); };
    auto face = [&](const void* p) { return static_cast<CqvFace*>(look(p)); };
    auto halfEdge = [&](const void* p) { return static_cast<CqvHalfEdge*>(look(p)); };
    // A dry pass: the results are dropped and only the lost flag matters. It asks for every entity
    // the writing below will need, while giving up still costs nothing. Texture records are not
    // checked, since a missing one can be made anew.
    for (const VertexState& s : m_vertices) {
        vertex(s.self);
        halfEdge(s.halfEdge);
        for (int i = 0; i < s.halfEdges.GetCount(); ++i)
            halfEdge(s.halfEdges[i]);
    }
    for (const EdgeState& s : m_edges) {
        edge(s.self);
        halfEdge(s.halfEdge);
    }
    for (const FaceState& s : m_faces) {
        face(s.self);
        halfEdge(s.halfEdge);
    }
    for (const HalfEdgeState& s : m_halfEdges) {
        halfEdge(s.self);
        halfEdge(s.previous);
        halfEdge(s.next);
        halfEdge(s.twin);
        face(s.face);
        edge(s.edge);
        vertex(s.origin);
    }
    halfEdge(m_entryHalfEdge);
    if (lost) {
        // The mesh is not the one the edit left: touch nothing.
        m_complete = false;
        return;
    }
    // All made entities are resolved before the first is detached, because detaching changes the
    // lists that the places refer to.
    std::vector<CqvVertex*> madeVertices;
    std::vector<CqvEdge*> madeEdges;
    std::vector<CqvFace*> madeFaces;
    // Made entities found by place only, unless nothing moved.
    auto made = [&](void* p) -> void* {
        if (same)
            return p;
        void* now = Find(mesh, p, found);
        return now != nullptr ? now : same ? p : nullptr;
    };
    for (void* p : m_made[CqvEntityJournal::kVertex])
        if (auto* v = static_cast<CqvVertex*>(made(p)))
            madeVertices.push_back(v);
    for (void* p : m_made[CqvEntityJournal::kEdge])
        if (auto* e = static_cast<CqvEdge*>(made(p)))
            madeEdges.push_back(e);
    for (void* p : m_made[CqvEntityJournal::kFace])
        if (auto* f = static_cast<CqvFace*>(made(p)))
            madeFaces.push_back(f);

    // Out of the lists: what the edit made, then, unless every recorded
    // entity is already in its place, the recorded ones.
    for (CqvFace* f : madeFaces)
        topo.DetachFace(f);
    for (CqvEdge* e : madeEdges)
        topo.DetachEdge(e);
    for (CqvVertex* v : madeVertices)
        topo.DetachVertex(v);
    // What the edit made goes; its half-edges with its edges, unless one of
    // them is a recorded half-edge the edge took over.
    std::unordered_set<CqvHalfEdge*> targets;
    // The present addresses of all recorded half-edges. They must survive the removal even when a
    // made edge is holding them.
    targets.reserve(m_halfEdges.size());
    for (const HalfEdgeState& s : m_halfEdges)
        targets.insert(halfEdge(s.self));
    std::unordered_set<CqvHalfEdge*> dropHalfEdges;
    for (CqvEdge* e : madeEdges)
        if (CqvHalfEdge* h = e->halfEdge) {
            dropHalfEdges.insert(h);
            if (h->twin != nullptr)
                dropHalfEdges.insert(h->twin);
        }
    // Half-edges the edit made are known only by their old addresses, which are good only when
    // nothing moved. Otherwise those reached through the made edges have to do.
    if (same)
        for (void* p : m_made[CqvEntityJournal::kHalfEdge])
            dropHalfEdges.insert(static_cast<CqvHalfEdge*>(p));
    // Texture records held now in the area or by what goes: those no
    // restored half-edge holds are the edit's and go too.
    std::unordered_set<CqvUV*> leftRecords;
    // Kept half-edges are skipped because they are still bare memory; they are built again further
    // down.
    auto held = [&](const CqvHalfEdge* h) {
        if (h != nullptr && m_keptSet.count(h) == 0)
            for (const auto& [channel, uv] : h->uvs)
                if (uv != nullptr)
                    leftRecords.insert(uv);
    };
    for (CqvHalfEdge* h : targets)
        held(h);
    // Must come before the deletion below, as it reads the half-edges about to go.
    for (CqvHalfEdge* h : dropHalfEdges)
        held(h);
    // Records the edit made and let go of itself are still the mesh's.
    if (same)
        for (void* p : m_made[CqvEntityJournal::kUV])
            leftRecords.insert(static_cast<CqvUV*>(p));
    for (CqvHalfEdge* h : dropHalfEdges)
        if (h != nullptr && targets.count(h) == 0)
            delete h;
    for (CqvEdge* e : madeEdges) {
        // Its half-edges are either deleted already or are recorded ones that live on, so the edge
        // lets go of them before it is deleted itself.
        e->halfEdge = nullptr;
        delete e;
    }
    for (CqvFace* f : madeFaces)
        delete f;
    for (CqvVertex* v : madeVertices)
        delete v;

    // Deleted entities come back in their own memory.
    for (void* p : m_kept[CqvEntityJournal::kVertex])
        ::new (p) CqvVertex();
    for (void* p : m_kept[CqvEntityJournal::kFace])
        ::new (p) CqvFace();
    for (void* p : m_kept[CqvEntityJournal::kHalfEdge])
        ::new (p) CqvHalfEdge(nullptr, nullptr);
    // A deleted record has left the mesh's ownership; it comes back to it.
    for (void* p : m_kept[CqvEntityJournal::kUV])
        topo.AdoptUV(::new (p) CqvUV());
    for (void* p : m_kept[CqvEntityJournal::kEdge]) {
        // The constructor brings its own pair of half-edges, which are not the recorded ones. They
        // are deleted, twin first because it is reached through the other, and the real half-edge
        // is linked in later.
        auto* e = ::new (p) CqvEdge(nullptr, nullptr);
        delete e->halfEdge->twin;
        delete e->halfEdge;
        e->halfEdge = nullptr;
    }
    // The memory belongs to the mesh again, so the destructor must not release it. m_keptSet stays
    // filled for now, because Find still needs it.
    for (auto& kept : m_kept)
        kept.clear();

    // Texture records: a record no half-edge holds any more is made anew,
    // shared as before, unless nothing moved and the mesh still keeps it
    // unlisted (a deletion leaves it so). Otherwise the old one may be gone:
    // a later undo that rebuilt the mesh drops records nothing holds, and
    // the new ones can take the same addresses.
    for (const UVState& s : m_uvs) {
        auto* uv = static_cast<CqvUV*>(Find(mesh, s.self, found));
        if (uv == nullptr && same && topo.KeepsUnlistedUV(s.self)) {
            uv = s.self;
            found[s.self] = uv;
        }
        if (uv == nullptr) {
            uv = new CqvUV;
            topo.AdoptUV(uv);
            // Storing the new record under the old address lets every half-edge that shared the
            // old one find the same new one.
            found[s.self] = uv;
        }
        uv->Set(s.u, s.v, s.w);
        // Written after Set, so the recorded stamp is the one that stays.
        uv->stamp = s.stamp;
    }
    auto record = [&](CqvUV* p) { return static_cast<CqvUV*>(Find(mesh, p, found)); };

    for (const VertexState& s : m_vertices) {
        // The dry pass has found all of these, so no null check is needed here or in the loops
        // below.
        CqvVertex* v = vertex(s.self);
        v->x = s.x;
        v->y = s.y;
        v->z = s.z;
        v->halfEdge = halfEdge(s.halfEdge);
        v->stamp = s.stamp;
        v->selected = s.selected;
        v->secondarySelected = s.secondarySelected;
        v->reservedFlag = s.reservedFlag;
        // Cleared and filled again in the recorded order, which also drops half-edges the edit had
        // added.
        v->halfEdges.Clear();
        for (int i = 0; i < s.halfEdges.GetCount(); ++i)
            v->halfEdges.Add(halfEdge(s.halfEdges[i]));
    }
    for (const EdgeState& s : m_edges) {
        CqvEdge* e = edge(s.self);
        e->halfEdge = halfEdge(s.halfEdge);
        e->stamp = s.stamp;
        e->selected = s.selected;
        e->secondarySelected = s.secondarySelected;
        e->reservedFlag = s.reservedFlag;
        e->sharp = s.sharp;
    }
    for (const FaceState& s : m_faces) {
        CqvFace* f = face(s.self);
        f->halfEdge = halfEdge(s.halfEdge);
        f->stamp = s.stamp;
        f->sideCount = s.sideCount;
        f->index = s.index;
        f->selected = s.selected;
        f->secondarySelected = s.secondarySelected;
        f->reservedFlag = s.reservedFlag;
        f->materialIds = s.materialIds;
        f->uvCache = s.uvCache;
    }
    // Runs after the texture records are settled, because record() finds the new ones only through
    // the map filled there.
    for (const HalfEdgeState& s : m_halfEdges) {
        CqvHalfEdge* h = halfEdge(s.self);
        h->previous = halfEdge(s.previous);
        h->next = halfEdge(s.next);
        h->twin = halfEdge(s.twin);
        h->face = face(s.face);
        h->edge = edge(s.edge);
        h->origin = vertex(s.origin);
        h->channel = s.channel;
        // Emptied first, so that a channel the edit added does not remain.
        h->uvs.clear();
        for (const auto& [channel, uv] : s.uvs)
            h->SetUV(channel, record(uv));
    }

    // Records a restored half-edge holds are taken off the list, even if a removed half-edge
    // shared them. What is left was used only by the edit's result and is destroyed.
    for (const HalfEdgeState& s : m_halfEdges)
        for (const auto& [channel, uv] : halfEdge(s.self)->uvs)
            leftRecords.erase(uv);
    topo.DestroyUVs(leftRecords);

    // The lists come last, when made entities are gone and deleted ones exist again, so the old
    // counts can be met.
    RestoreList(topo, topo.Vertices(), m_counts[0], m_vertices, vertex);
    RestoreList(topo, topo.Edges(), m_counts[1], m_edges, edge);
    RestoreList(topo, topo.Faces(), m_counts[2], m_faces, face);
    topo.entryHalfEdge = halfEdge(m_entryHalfEdge);
    topo.totalArea = m_totalArea;
    // The last lookup is done. From here on the revived entities are ordinary living ones.
    m_keptSet.clear();

    mesh.SetName(m_name);
    mesh.GetTransformParams() = m_transform;
    mesh.SetUnedited(m_unedited);
    mesh.SetAlwaysCached(m_alwaysCached);
    // Called last, when geometry, lists and settings all have their old values again.
    mesh.SetGeometryChanged();
}
