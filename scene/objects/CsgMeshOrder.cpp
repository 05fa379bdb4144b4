/*
 * Reorders a mesh's edges and faces and resets where an edge or a face loop starts, without
 * altering the shape. Missing elements, or ones already in place, are left alone.
 */
#include "scene/objects/CsgMeshOrder.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "scene/objects/CsgMesh.h"

#include <algorithm>

namespace CsgMeshOrder {

void MoveEdgeTo(CsgMesh& mesh, CqvEdge* edge, int index) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    if (edge == nullptr || topo.IndexOfEdge(edge) < 0 || topo.IndexOfEdge(edge) == index)
        return;
    topo.DetachEdge(edge);
    CqvEntityList<CqvEdge>& edges = topo.Edges();
    // Clamped after the detach, when the list is one shorter: index 9 among 5 edges becomes 4, the
    // end.
    const int at = std::clamp(index, 0, edges.GetCount());
    edges.Insert(at, edge);
    // The insertion shifts the later edges, so their stored slots must be renumbered.
    for (int i = at; i < edges.GetCount(); ++i)
        edges[i]->meshSlot = i;
}

void MoveFaceTo(CsgMesh& mesh, CqvFace* face, int index) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    if (face == nullptr || topo.IndexOfFace(face) < 0 || topo.IndexOfFace(face) == index)
        return;
    topo.MoveFaceTo(face, index);
}

void StartEdgeAt(CqvEdge* edge, const CqvVertex* start) {
    if (edge == nullptr || edge->halfEdge == nullptr || edge->halfEdge->twin == nullptr)
        return;
    // A vertex at neither end leaves the edge as it was.
    if (edge->halfEdge->origin != start && edge->halfEdge->twin->origin == start)
        edge->halfEdge = edge->halfEdge->twin;
}

void StartFaceAt(CsgMesh& mesh, CqvFace* face, const CqvVertex* corner) {
    if (face == nullptr || corner == nullptr)
        return;
    if (CqvHalfEdge* h = mesh.GetTopoMesh().FindHalfEdgeOfFaceFrom(face, corner)) {
        face->halfEdge = h;
        face->UpdateUVCache();
    }
}

} // namespace CsgMeshOrder
