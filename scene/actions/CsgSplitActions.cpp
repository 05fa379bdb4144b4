/*
 * Cuts edges and faces of a mesh and takes the cuts back so that indices, loop starts, flags and
 * selection match the former state. Do records what surrounds the cut, splits any edge ends into
 * new vertices, then splits the face between the two vertices. Undo runs the other way: the face
 * is joined first, then the edges, and the recorded surroundings are restored last. Joining in
 * place is tried first and changes nothing when it fails, so the slower merge can still run on the
 * same mesh. All state between calls is held as indices, which makes this order essential.
 */
#include "scene/actions/CsgSplitActions.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"
#include "scene/objects/CsgMeshOrder.h"

#include <algorithm>
#include <cmath>

namespace {

CqvVect3<double> At(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

double Distance(const CqvVect3<double>& a, const CqvVect3<double>& b) {
    const CqvVect3<double> d = b - a;
    return std::sqrt(d.Dot(d));
}

// Splits the edge where the point lies, measured from the origin of its
// primary half-edge; t outside 0..1 (a point past the end) is the middle.
// Answers whether the edge was split.
bool SplitEdgeAt(CsgMesh& mesh, CqvEdge* edge, const CqvVect3<double>* point) {
    if (edge == nullptr)
        return false;
    // An edge of zero length also keeps 0.5, which avoids a division by zero. On an edge from
    // (0,0,0) to (4,0,0), the point (1,0,0) gives t = 1 / 4 = 0.25, and SplitEdge receives 0.75.
    double t = 0.5;
    if (point != nullptr) {
        const CqvVect3<double> a = At(edge->halfEdge->origin);
        const CqvVect3<double> b = At(edge->halfEdge->twin->origin);
        const double length = Distance(a, b);
        t = length > 0.0 ? Distance(*point, a) / length : 0.5;
    }
    // A refused split shows only in the vertex count, which is why the callers may take the last
    // vertex and the last edge as the new ones when this answers true.
    const int before = mesh.GetVertexCount();
    mesh.SplitEdge(edge, static_cast<float>(1.0 - t));
    return mesh.GetVertexCount() > before;
}

void RecordEdge(CsgMesh& mesh, CqvEdge* edge, CsgSplitEnd& end) {
    end.edge = mesh.IndexOfEdge(edge);
    // An edge the mesh does not know leaves the end without an edge, so IsEdgeEnd stays false.
    if (end.edge == -1)
        return;
    end.edgeStart = mesh.IndexOfVertex(edge->halfEdge->origin);
    end.edgeEnd = mesh.IndexOfVertex(edge->halfEdge->twin->origin);
}

// Merges the run of edges from the start vertex over the inner vertices to
// the end vertex back into one edge. A run already merged (the face merge
// dissolves straight-through vertices) is only found. Null when it cannot.
CqvEdge* MergeRun(CsgMesh& mesh, const CsgSplitEnd& end, std::initializer_list<int> innerVertices) {
    CqvVertex* start = mesh.GetVertex(end.edgeStart);
    CqvVertex* finish = mesh.GetVertex(end.edgeEnd);
    if (start == nullptr || finish == nullptr)
        return nullptr;
    CqvEdge* whole = FindEdgeBetween(start, finish);
    if (whole == nullptr) {
        CqvCollection<CqvEdge*> run;
        CqvVertex* from = start;
        for (int index : innerVertices) {
            CqvVertex* inner = mesh.GetVertex(index);
            // A missing inner vertex is passed over, and the next link then starts from the last
            // vertex that was found.
            if (inner == nullptr)
                continue;
            run.Add(FindEdgeBetween(from, inner));
            from = inner;
        }
        run.Add(FindEdgeBetween(from, finish));
        // The merged edge is looked up again by its two ends, so a merge that did not produce it
        // gives null.
        mesh.MergeEdges(run);
        whole = FindEdgeBetween(start, finish);
    }
    return whole;
}

// Puts merged edges back at their former index, start and selection. Lower
// indices first, once every merge is done, so no placement shifts another.
void PlaceEdges(CsgMesh& mesh, std::vector<std::pair<const CsgSplitEnd*, CqvEdge*>> merged) {
    // With former indices 7 and 3, the edge for 3 is placed first; placing 7 afterwards leaves
    // position 3 as it is. The list is taken by value because it is sorted here.
    std::sort(merged.begin(), merged.end(),
              [](const auto& a, const auto& b) { return a.first->edge < b.first->edge; });
    for (const auto& [end, whole] : merged) {
        if (whole == nullptr)
            continue;
        CsgMeshOrder::MoveEdgeTo(mesh, whole, end->edge);
        CsgMeshOrder::StartEdgeAt(whole, mesh.GetVertex(end->edgeStart));
        // The selection is set by index, so it must follow the move that brings the edge to that
        // index.
        mesh.SetEdgeSelected(end->edge, end->edgeWasSelected);
    }
}

// The far end of the edge as the split will change it.
CsgSplitEdgeJoint RecordJoint(CqvEdge* edge) {
    // Must run before the split, while the far half-edge still starts at the end vertex. A slot of
    // -1 means the half-edge was not in that vertex's list, and the join then leaves it at the
    // end.
    CsgSplitEdgeJoint joint;
    CqvHalfEdge* far = edge->halfEdge->twin;
    CqvVertex* end = far->origin;
    for (int i = 0; i < end->halfEdges.GetCount() && joint.slot == -1; ++i)
        if (end->halfEdges[i] == far)
            joint.slot = i;
    joint.lead = end->halfEdge == far;
    joint.endSelected = end->selected;
    return joint;
}

// Takes an edge split back in place: the piece and the vertex the split
// appended leave the ends of their lists and the edge reaches its end again,
// keeping its place and its faces. Merging the pieces instead makes a new
// edge and new faces and moves them back into place, passes over the whole
// mesh. False, mesh unchanged, when the mesh is not as the split left it.
bool JoinSplitEdge(CsgMesh& mesh, const CsgSplitEnd& end, const CsgSplitEdgeJoint& joint) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    // Both new elements must stand last in their lists: taking them off the end shifts no other
    // index.
    if (end.createdEdge != topo.GetEdgeCount() - 1 || end.vertex != topo.GetVertexCount() - 1)
        return false;
    CqvEdge* edge = mesh.GetEdge(end.edge);
    CqvEdge* piece = mesh.GetEdge(end.createdEdge);
    CqvVertex* middle = mesh.GetVertex(end.vertex);
    CqvVertex* start = mesh.GetVertex(end.edgeStart);
    CqvVertex* finish = mesh.GetVertex(end.edgeEnd);
    if (edge == nullptr || piece == nullptr || middle == nullptr || start == nullptr || finish == nullptr ||
        edge == piece || edge->halfEdge == nullptr || piece->halfEdge == nullptr)
        return false;
    // q runs start to middle, r back; p runs middle to finish, s back.
    CqvHalfEdge* q = edge->halfEdge;
    CqvHalfEdge* r = q->twin;
    CqvHalfEdge* p = piece->halfEdge;
    CqvHalfEdge* s = p->twin;
    // The middle vertex may have no half-edges besides r and p; another edge attached there since
    // the split would lose its origin. Every test that can fail comes before the first write,
    // which is what lets the caller fall back to merging.
    if (q->origin != start || r->origin != middle || p->origin != middle || s->origin != finish ||
        middle->halfEdges.GetCount() != 2 || p->face != q->face || s->face != r->face)
        return false;
    // A side without a face is a border, and its loop links are not required to match.
    if (q->face != nullptr && (q->next != p || p->previous != q))
        return false;
    if (r->face != nullptr && (r->previous != s || s->next != r))
        return false;

    // The loops skip the middle corner again.
    if (CqvHalfEdge* after = p->next) {
        // The neighbour's back link is changed only if it points at the half-edge that is going,
        // so a border link that leads elsewhere is kept.
        if (q->face != nullptr)
            q->next = after;
        if (after->previous == p)
            after->previous = q;
    }
    if (CqvHalfEdge* before = s->previous) {
        if (r->face != nullptr)
            r->previous = before;
        if (before->next == s)
            before->next = r;
    }
    // A face may start its loop at a half-edge of the piece; it must be moved to the surviving one
    // before the piece is deleted.
    if (q->face != nullptr && q->face->halfEdge == p)
        q->face->halfEdge = q;
    if (r->face != nullptr && r->face->halfEdge == s)
        r->face->halfEdge = r;

    // r gets back the record the split moved to s, and gives up the one made
    // for the middle corner; p's goes with p. Records the split appended to
    // the list leave it.
    CqvUV* made[2] = {nullptr, nullptr};
    if (r->next != nullptr) {
        made[0] = r->FindUV(0);
        if (CqvUV* original = s->GetCurrentUV())
            r->SetUV(0, original);
        else
            r->uvs.erase(0);
    }
    if (p->next != nullptr)
        made[1] = p->FindUV(0);
    CqvEntityList<CqvUV>& records = topo.UVRecords();
    // Each record is freed only while it stands last, so p's is tried before r's. With a list
    // ending in r's, p's, both go; in the other order r's would be skipped, as p's would still
    // follow it.
    for (CqvUV* uv : {made[1], made[0]}) {
        const int last = records.GetCount() - 1;
        if (uv != nullptr && last >= 0 && records[last] == uv) {
            records.Erase(last, last + 1);
            delete uv;
        }
    }

    // r leaves the middle for the finish, at its former place there.
    middle->RemoveHalfEdge(r);
    middle->RemoveHalfEdge(p);
    finish->RemoveHalfEdge(s);
    r->origin = finish;
    CqvHalfEdgeList& around = finish->halfEdges;
    around.Add(r);
    // Half-edges behind the slot move up by one to make room. With a, b, c, r in the list and slot
    // 1, the result is a, r, b, c. The slot is capped at the last position in case the list is now
    // shorter.
    const int slot = joint.slot < 0 ? around.GetCount() - 1 : std::min(joint.slot, around.GetCount() - 1);
    for (int i = around.GetCount() - 1; i > slot; --i)
        around[i] = around[i - 1];
    around[slot] = r;
    if (joint.lead || finish->halfEdge == nullptr)
        finish->halfEdge = r;
    finish->selected = joint.endSelected;

    // The mesh's entry must not keep pointing at a half-edge of the piece about to be deleted.
    if (topo.entryHalfEdge == p || topo.entryHalfEdge == s)
        topo.entryHalfEdge = nullptr;
    // The mesh gives up the edge and the vertex before they are deleted here, so its lists never
    // hold a freed pointer.
    topo.DetachEdge(piece);
    delete piece;
    topo.DetachVertex(middle);
    delete middle;
    // Refreshed only now, when the loops, the corner records and the origins are all final.
    if (q->face != nullptr)
        q->face->UpdateUVCache();
    if (r->face != nullptr)
        r->face->UpdateUVCache();
    mesh.SetGeometryChanged();
    return true;
}

CsgFaceSplitRecord RecordFaceSplit(CsgMesh& mesh, CqvFace* face) {
    CsgFaceSplitRecord record;
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    // The counts are the dividing line for the undo: with 14 edges here, edges 0 to 13 were there
    // before the face split and those from 14 on belong to it. Edge ends are already cut by then,
    // so their pieces count as old.
    record.edgeCount = topo.GetEdgeCount();
    record.vertexCount = topo.GetVertexCount();
    // The loop the way the split itself walks it.
    CqvHalfEdge* h = face->halfEdge;
    // The walk goes backwards through the loop and also ends at a missing link, so an open loop
    // cannot lead to a null access. JoinSplitFace hands the edges to SetEdgeChain in this same
    // order.
    do {
        record.loop.push_back(mesh.IndexOfEdge(h->edge));
        h = h->previous;
    } while (h != nullptr && h != face->halfEdge);
    return record;
}

// Takes a face split back in place from its record: the face made and the
// elements appended go, and the face gets its loop again. False, mesh
// unchanged, when the mesh is not as the split left it.
bool JoinSplitFace(CsgMesh& mesh, const CsgFaceSplitRecord& record, int faceIndex, int createdFace) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    // A count of -1 means nothing was recorded. At least one edge must have been added, while the
    // vertex count may be unchanged, since a direct cut between two corners makes no inner vertex.
    if (record.edgeCount < 0 || createdFace != topo.GetFaceCount() - 1 || topo.GetEdgeCount() <= record.edgeCount ||
        topo.GetVertexCount() < record.vertexCount)
        return false;
    CqvFace* face = mesh.GetFace(faceIndex);
    CqvFace* made = mesh.GetFace(createdFace);
    if (face == nullptr || made == nullptr || face == made)
        return false;
    CqvCollection<CqvEdge*> loop;
    for (int index : record.loop) {
        // Only edges older than the face split may form the restored loop, because the newer ones
        // are deleted below.
        CqvEdge* edge = index >= 0 && index < record.edgeCount ? mesh.GetEdge(index) : nullptr;
        if (edge == nullptr)
            return false;
        loop.Add(edge);
    }
    std::vector<CqvEdge*> edges;
    for (int i = record.edgeCount; i < topo.GetEdgeCount(); ++i) {
        CqvEdge* edge = mesh.GetEdge(i);
        if (edge == nullptr || edge->halfEdge == nullptr)
            return false;
        // Both sides of each new edge must belong to the two faces being joined; deleting an edge
        // that another face uses would break that face's loop.
        for (CqvHalfEdge* h : {edge->halfEdge, edge->halfEdge->twin})
            if (h->face != face && h->face != made)
                return false;
        edges.push_back(edge);
    }
    std::vector<CqvVertex*> inner;
    for (int i = record.vertexCount; i < topo.GetVertexCount(); ++i) {
        CqvVertex* vertex = mesh.GetVertex(i);
        if (vertex == nullptr)
            return false;
        inner.push_back(vertex);
    }

    // The records made for the inner corners: only the new half-edges from
    // the inner vertices hold them (those at the ends share the face's).
    std::vector<CqvUV*> innerRecords;
    // Gathered before anything is removed, since the half-edges that lead to these records are
    // deleted below. Several half-edges can share one record, so each is listed once and freed
    // once.
    for (CqvEdge* edge : edges)
        for (CqvHalfEdge* h : {edge->halfEdge, edge->halfEdge->twin})
            if (mesh.IndexOfVertex(h->origin) >= record.vertexCount)
                for (const auto& [channel, uv] : h->uvs)
                    if (uv != nullptr && std::find(innerRecords.begin(), innerRecords.end(), uv) == innerRecords.end())
                        innerRecords.push_back(uv);

    // Deselected while its index still names it, before the face is removed.
    mesh.SetFaceSelected(createdFace, false);
    topo.RemoveFace(made);
    for (CqvEdge* edge : edges) {
        for (CqvHalfEdge* h : {edge->halfEdge, edge->halfEdge->twin}) {
            if (topo.entryHalfEdge == h)
                topo.entryHalfEdge = nullptr;
            // The corners at both ends of the cut survive, so they must drop the half-edges that
            // are about to go with the edge.
            h->origin->RemoveHalfEdge(h);
        }
        topo.DetachEdge(edge);
        delete edge;
    }
    // The inner vertices go after the edges, because the loop above still reaches them through
    // each half-edge's origin.
    for (CqvVertex* vertex : inner) {
        topo.DetachVertex(vertex);
        delete vertex;
    }
    // A listed record is the list's to free; one a save left unlisted stays
    // the mesh's, which frees it with the mesh.
    CqvEntityList<CqvUV>& records = topo.UVRecords();
    for (CqvUV* uv : innerRecords) {
        for (int i = records.GetCount() - 1; i >= 0; --i) {
            if (records[i] == uv) {
                records.Erase(i, i + 1);
                delete uv;
                break;
            }
        }
    }
    // The old edges still exist, so giving the face its former chain closes the loop where the cut
    // ran.
    face->SetEdgeChain(loop);
    face->UpdateUVCache();
    mesh.SetGeometryChanged();
    return true;
}

} // namespace

// Called before the edge is cut, so that the vertices noted are the old ones. On a border edge one
// face is null, which Record ignores.
void CsgTouchedElements::RecordAround(CsgMesh& mesh, CqvEdge* edge) {
    if (edge == nullptr)
        return;
    Record(mesh, edge->halfEdge->face);
    Record(mesh, edge->halfEdge->twin->face);
}

void CsgTouchedElements::Record(CsgMesh& mesh, CqvFace* face) {
    if (face == nullptr)
        return;
    m_corners.emplace_back(mesh.IndexOfFace(face), mesh.IndexOfVertex(face->halfEdge->origin));
    CqvCollection<CqvHalfEdge*> loop;
    face->GetHalfEdges(loop);
    for (int i = 0; i < loop.GetCount(); ++i) {
        // An edge is noted by its two end vertices and not by its own index, because merging can
        // replace the edge while its ends remain.
        m_sharp.push_back({mesh.IndexOfVertex(loop[i]->origin), mesh.IndexOfVertex(loop[i]->twin->origin),
                           loop[i]->edge->sharp, loop[i]->edge->selected});
        m_selectedCorners.emplace_back(mesh.IndexOfVertex(loop[i]->origin), loop[i]->origin->selected);
    }
}

// Runs after the elements are joined and back at their former indices; before that, the stored
// numbers could name other elements. Entries are applied in the order they were recorded, so the
// last one for an element decides.
void CsgTouchedElements::Restore(CsgMesh& mesh) const {
    for (const auto& [face, corner] : m_corners)
        CsgMeshOrder::StartFaceAt(mesh, mesh.GetFace(face), mesh.GetVertex(corner));
    for (const Sharp& s : m_sharp) {
        // Ends made by the split are gone after its undo.
        CqvVertex* from = mesh.GetVertex(s.from);
        CqvVertex* to = mesh.GetVertex(s.to);
        if (from == nullptr || to == nullptr)
            continue;
        if (CqvEdge* edge = FindEdgeBetween(from, to)) {
            edge->sharp = s.sharp;
            edge->selected = s.selected;
        }
    }
    for (const auto& [corner, selected] : m_selectedCorners)
        if (CqvVertex* vertex = mesh.GetVertex(corner))
            vertex->selected = selected;
}

CsgSplitAction::CsgSplitAction(CsgMesh* mesh, CqvFace* face, const CqvCollection<CqvVect3<double>>& path)
    : m_mesh(mesh), m_path(path) {
    // Without a face the index stays -1, and SplitFace then looks for the face from the two ends.
    if (mesh != nullptr && face != nullptr)
        m_face = mesh->IndexOfFace(face);
}

CsgSplitAction::CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge,
                               const CqvVect3<double>& firstPoint, CqvEdge* secondEdge,
                               const CqvVect3<double>& secondPoint, const CqvCollection<CqvVect3<double>>& path)
    : CsgSplitAction(mesh, face, path) {
    SetEdgeEnd(m_first, firstEdge, firstPoint);
    SetEdgeEnd(m_second, secondEdge, secondPoint);
}

CsgSplitAction::CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge,
                               const CqvVect3<double>& firstPoint, CqvVertex* second,
                               const CqvCollection<CqvVect3<double>>& path)
    : CsgSplitAction(mesh, face, path) {
    SetEdgeEnd(m_first, firstEdge, firstPoint);
    SetVertexEnd(m_second, second);
}

CsgSplitAction::CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvEdge* secondEdge,
                               const CqvVect3<double>& secondPoint, const CqvCollection<CqvVect3<double>>& path)
    : CsgSplitAction(mesh, face, path) {
    SetVertexEnd(m_first, first);
    SetEdgeEnd(m_second, secondEdge, secondPoint);
}

CsgSplitAction::CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvVertex* second,
                               const CqvCollection<CqvVect3<double>>& path)
    : CsgSplitAction(mesh, face, path) {
    SetVertexEnd(m_first, first);
    SetVertexEnd(m_second, second);
}

void CsgSplitAction::SetEdgeEnd(CsgSplitEnd& end, CqvEdge* edge, const CqvVect3<double>& point) {
    // An end given as null stays unset, and Do splits nothing unless both ends are set.
    if (m_mesh == nullptr || edge == nullptr)
        return;
    RecordEdge(*m_mesh, edge, end);
    end.point = point;
}

void CsgSplitAction::SetVertexEnd(CsgSplitEnd& end, CqvVertex* vertex) {
    if (m_mesh != nullptr && vertex != nullptr)
        end.vertex = m_mesh->IndexOfVertex(vertex);
}

CqvString CsgSplitAction::Label() const {
    return "Split faces";
}

CqvFace* CsgSplitAction::FindFace(CqvVertex* first, CqvVertex* second) {
    // The test point tells apart several faces that touch both ends. Without a path it is the
    // middle: ends at (0,0,0) and (2,0,0) give (1,0,0).
    const CqvVect3<double> test =
        m_path.GetCount() > 0 ? m_path[0] : (At(first) + At(second)) * 0.5;
    CqvCollection<CqvFace*> aroundFirst, aroundSecond;
    first->GetFacesAround(aroundFirst);
    second->GetFacesAround(aroundSecond);
    CqvFace* found = nullptr;
    for (int i = 0; i < aroundFirst.GetCount(); ++i)
        for (int k = 0; k < aroundSecond.GetCount(); ++k)
            if (aroundFirst[i] != nullptr && aroundFirst[i] == aroundSecond[k] &&
                IsPointInFace(test, aroundFirst[i]))
                found = aroundFirst[i];
    // If no shared face contains the test point, any common face of two different vertices is
    // accepted.
    if (found == nullptr && first != second)
        found = CommonFace(first, second);
    return found;
}

void CsgSplitAction::SplitFace(CqvVertex* first, CqvVertex* second) {
    CsgMesh& mesh = *m_mesh;
    // A face found by search is kept in m_face, so a redo splits the same index without searching
    // again.
    CqvFace* face = m_face != -1 ? mesh.GetFace(m_face) : FindFace(first, second);
    if (face == nullptr)
        return;
    m_face = mesh.IndexOfFace(face);
    // Selection, first corner, surroundings and loop must all be read before the split, which
    // gives the face a new loop.
    m_faceWasSelected = face->selected;
    m_faceFirstCorner = mesh.IndexOfVertex(face->halfEdge->origin);
    m_touched.Record(mesh, face);
    m_split = RecordFaceSplit(mesh, face);
    const int before = mesh.GetFaceCount();
    if (m_path.GetCount() > 0)
        mesh.SplitFaceAlongPath(face, first, second, m_path);
    else
        mesh.SplitFace(face, first, second);
    // A refused split made no face: the last face is someone else's.
    if (mesh.GetFaceCount() > before)
        m_createdFace = mesh.GetFaceCount() - 1;
}

void CsgSplitAction::Do() {
    if (m_mesh == nullptr)
        return;
    CsgMesh& mesh = *m_mesh;
    if (m_first.IsSet() && m_second.IsSet()) {
        // Redo runs Do again, and records left from the earlier run would otherwise be restored
        // along with the new ones.
        m_touched.Clear();
        // Cuts one edge end. The surroundings are recorded first; after a successful cut the new
        // vertex and edge are the last in their lists. A refused cut leaves the created indices
        // unset, so Undo has nothing to merge for that end.
        auto split = [&mesh, this](CsgSplitEnd& end, CqvEdge* edge) {
            if (edge != nullptr)
                end.edgeWasSelected = edge->selected;
            m_touched.RecordAround(mesh, edge);
            if (SplitEdgeAt(mesh, edge, &end.point)) {
                end.vertex = mesh.GetVertexCount() - 1;
                end.createdEdge = mesh.GetEdgeCount() - 1;
            }
        };
        if (m_first.IsEdgeEnd() && m_first.edge == m_second.edge) {
            CqvVertex* a = mesh.GetVertex(m_first.edgeStart);
            CqvVertex* b = mesh.GetVertex(m_first.edgeEnd);
            if (a != nullptr && b != nullptr) {
                // The point nearer the edge's start goes first; the second
                // lies on the piece between the new vertex and the end.
                const bool firstNearer = Distance(m_first.point, At(a)) < Distance(m_second.point, At(a));
                // On an edge from 0 to 10 with the first point at 7 and the second at 3, the
                // second is nearer: the edge is cut at 3, then the piece from 3 to 10 at 7, which
                // is 4 / 7 along that piece.
                CsgSplitEnd& nearer = firstNearer ? m_first : m_second;
                CsgSplitEnd& farther = firstNearer ? m_second : m_first;
                split(nearer, mesh.GetEdge(m_first.edge));
                farther.edgeWasSelected = nearer.edgeWasSelected;
                CqvVertex* made = mesh.GetVertex(nearer.vertex);
                if (made != nullptr)
                    split(farther, FindEdgeBetween(made, b));
            }
        } else {
            if (m_first.IsEdgeEnd())
                split(m_first, mesh.GetEdge(m_first.edge));
            if (m_second.IsEdgeEnd())
                split(m_second, mesh.GetEdge(m_second.edge));
        }
        // Looked up only after both cuts, since an edge end has no vertex until its edge is split.
        CqvVertex* first = mesh.GetVertex(m_first.vertex);
        CqvVertex* second = mesh.GetVertex(m_second.vertex);
        if (first != nullptr && second != nullptr)
            SplitFace(first, second);
    }
    m_savedUnedited = mesh.IsUnedited();
    mesh.SetUnedited(false);
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgSplitAction::Undo() {
    if (m_mesh == nullptr)
        return;
    CsgMesh& mesh = *m_mesh;
    // The face goes before the edges because its join relies on the elements it added still being
    // the last ones. It also needs the cut edges' pieces, which are part of the recorded loop.
    if (m_createdFace != -1) {
        if (!JoinSplitFace(mesh, m_split, m_face, m_createdFace)) {
            // The fallback builds the joined face at the end of the list, so it is moved back to
            // the old index. If the merge is refused too, returning here keeps the edge merges
            // from running on a face that is still split.
            CqvCollection<CqvFace*> pair;
            pair.Add(mesh.GetFace(m_face));
            pair.Add(mesh.GetFace(m_createdFace));
            if (!mesh.MergeFaces(pair)) {
                CsgMeshEditNotices::SendRedo(m_mesh);
                return;
            }
            CsgMeshOrder::MoveFaceTo(mesh, mesh.GetFace(mesh.GetFaceCount() - 1), m_face);
        }
        CsgMeshOrder::StartFaceAt(mesh, mesh.GetFace(m_face), mesh.GetVertex(m_faceFirstCorner));
    }
    // Kept now because m_createdFace is reset before the face's selection is restored.
    const bool joined = m_createdFace != -1;
    const bool sameEdge = m_first.IsEdgeEnd() && m_first.edge == m_second.edge;
    if (sameEdge) {
        if (m_first.createdEdge != -1 || m_second.createdEdge != -1) {
            // Along the edge from its start: the nearer vertex first.
            const bool firstMadeFirst = m_first.vertex < m_second.vertex;
            // The nearer point was cut first and so has the lower vertex index. With new vertices
            // 8 and 9, the run is start to 8, 8 to 9, 9 to end, merged into a single edge for both
            // ends.
            const int nearer = firstMadeFirst ? m_first.vertex : m_second.vertex;
            const int farther = firstMadeFirst ? m_second.vertex : m_first.vertex;
            PlaceEdges(mesh, {{&m_first, MergeRun(mesh, m_first, {nearer, farther})}});
        }
    } else {
        std::vector<std::pair<const CsgSplitEnd*, CqvEdge*>> merged;
        // The second cut was made last, so it is merged first; neither edge is placed until both
        // merges are done.
        if (m_second.createdEdge != -1)
            merged.emplace_back(&m_second, MergeRun(mesh, m_second, {m_second.vertex}));
        if (m_first.createdEdge != -1)
            merged.emplace_back(&m_first, MergeRun(mesh, m_first, {m_first.vertex}));
        PlaceEdges(mesh, merged);
    }
    // An edge end loses its vertex, since Do will make a new one, but a vertex end keeps the index
    // it was given, which a redo needs.
    for (CsgSplitEnd* end : {&m_first, &m_second}) {
        if (end->IsEdgeEnd())
            end->vertex = -1;
        end->createdEdge = -1;
    }
    m_createdFace = -1;
    // After the edge merges, which build the faces beside them anew.
    if (joined)
        mesh.SetFaceSelected(m_face, m_faceWasSelected);
    m_touched.Restore(mesh);
    mesh.SetUnedited(m_savedUnedited);
    CsgMeshEditNotices::SendUndo(GetKernel(), m_mesh);
}

void CsgSplitAction::Redo() {
    Do();
    CsgMeshEditNotices::SendRedo(m_mesh);
}

CsgSplitEdgeAction::CsgSplitEdgeAction(CsgMesh* mesh, CqvEdge* edge, const CqvVect3<double>& point)
    : m_mesh(mesh), m_middle(false) {
    if (mesh != nullptr && edge != nullptr)
        RecordEdge(*mesh, edge, m_end);
    // The point is only used by Do, which measures its distance from the edge's start at that
    // time.
    m_end.point = point;
}

CsgSplitEdgeAction::CsgSplitEdgeAction(CsgMesh* mesh, CqvEdge* edge) : m_mesh(mesh), m_middle(true) {
    if (mesh != nullptr && edge != nullptr)
        RecordEdge(*mesh, edge, m_end);
}

CqvString CsgSplitEdgeAction::Label() const {
    return "Split edge";
}

void CsgSplitEdgeAction::Do() {
    if (m_mesh == nullptr)
        return;
    CsgMesh& mesh = *m_mesh;
    m_touched.Clear();
    // The selection, the faces around and the far end are all read before the cut. The joint in
    // particular describes a half-edge that the cut detaches from the end vertex.
    if (CqvEdge* edge = mesh.GetEdge(m_end.edge)) {
        m_end.edgeWasSelected = edge->selected;
        m_touched.RecordAround(mesh, edge);
        m_joint = RecordJoint(edge);
        if (SplitEdgeAt(mesh, edge, m_middle ? nullptr : &m_end.point)) {
            m_end.vertex = mesh.GetVertexCount() - 1;
            m_end.createdEdge = mesh.GetEdgeCount() - 1;
        }
    }
    // The flag is saved before it is cleared, so that Undo can give back a mesh that counts as
    // unedited.
    m_savedUnedited = mesh.IsUnedited();
    mesh.SetUnedited(false);
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgSplitEdgeAction::Undo() {
    if (m_mesh == nullptr)
        return;
    // The join in place needs the mesh exactly as the cut left it; otherwise the two pieces are
    // merged and the result is moved back to the old index.
    if (m_end.createdEdge != -1 && !JoinSplitEdge(*m_mesh, m_end, m_joint))
        PlaceEdges(*m_mesh, {{&m_end, MergeRun(*m_mesh, m_end, {m_end.vertex})}});
    // Reset after the join, which needs both indices, and before the next Do, so that a refused
    // cut cannot be mistaken for the earlier one.
    m_end.createdEdge = -1;
    m_end.vertex = -1;
    m_touched.Restore(*m_mesh);
    m_mesh->SetUnedited(m_savedUnedited);
    CsgMeshEditNotices::SendUndo(GetKernel(), m_mesh);
}

void CsgSplitEdgeAction::Redo() {
    // Do records everything afresh, so the undo that follows a redo works from the new run's
    // indices and flags.
    Do();
    CsgMeshEditNotices::SendRedo(m_mesh);
}
