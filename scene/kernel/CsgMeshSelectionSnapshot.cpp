/*
 * Records which components of a mesh are selected as index lists and later writes exactly that
 * state back. Positions are kept rather than pointers, so a snapshot fits only while the mesh's
 * collections keep their order.
 */
#include "scene/kernel/CsgMeshSelectionSnapshot.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"

#include <vector>

namespace {

// Writes every element's flag, so those not listed are cleared, and writes it directly, so nothing
// spreads to neighbours. With 4 elements and saved indices 1, 3 and 9, the 9 is dropped and only 1
// and 3 end up selected.
template <class Element>
void RestoreFlags(CqvEntityList<Element>& elements, const CqvCollection<int>& saved) {
    std::vector<bool> flags(static_cast<std::size_t>(elements.GetCount()), false);
    for (int i = 0; i < saved.GetCount(); ++i)
        if (saved[i] >= 0 && saved[i] < elements.GetCount())
            flags[static_cast<std::size_t>(saved[i])] = true;
    for (int i = 0; i < elements.GetCount(); ++i)
        elements[i]->selected = flags[static_cast<std::size_t>(i)];
}

} // namespace

void SetComponentSelected(CsgMesh& mesh, CsgComponentKind kind, int index, bool flag) {
    switch (kind) {
    case CsgComponentKind::Faces:
        mesh.SetFaceSelected(index, flag);
        break;
    case CsgComponentKind::Edges:
        mesh.SetEdgeSelected(index, flag);
        break;
    case CsgComponentKind::Vertices:
        mesh.SetVertexSelected(index, flag);
        break;
    }
}

CsgMeshSelectionSnapshot CsgMeshSelectionSnapshot::Take(CsgMesh& mesh) {
    CsgMeshSelectionSnapshot saved;
    CqvCollection<CqvFace*> faces;
    mesh.GetSelectedFaces(faces);
    for (int i = 0; i < faces.GetCount(); ++i)
        saved.faces.Add(mesh.IndexOfFace(faces[i]));
    CqvCollection<CqvEdge*> edges;
    mesh.GetSelectedEdges(edges);
    for (int i = 0; i < edges.GetCount(); ++i)
        saved.edges.Add(mesh.IndexOfEdge(edges[i]));
    CqvCollection<CqvVertex*> vertices;
    mesh.GetSelectedVertices(vertices);
    for (int i = 0; i < vertices.GetCount(); ++i)
        saved.vertices.Add(mesh.IndexOfVertex(vertices[i]));
    return saved;
}

void CsgMeshSelectionSnapshot::Restore(CsgMesh& mesh) const {
    mesh.ClearSelection();
    for (int i = 0; i < faces.GetCount(); ++i)
        mesh.SetFaceSelected(faces[i], true);
    // Edges and vertices must come after the faces: setting a face may flag its neighbours, and
    // these direct writes replace such flags with the saved ones.
    RestoreFlags(mesh.GetEdges(), edges);
    RestoreFlags(mesh.GetVertices(), vertices);
}
