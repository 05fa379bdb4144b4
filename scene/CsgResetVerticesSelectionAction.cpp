/*
 * Clears the selection of several meshes at once and can bring it back. The constructor records
 * the selected faces, edges and vertices as indices, not pointers, beside the selected flag of the
 * mesh as a whole. Do clears everything, Undo replays the record, and Redo is Do followed by an
 * update notice. Without a kernel none of the three changes anything.
 */
#include "scene/CsgResetVerticesSelectionAction.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/CsgKernel.h"
#include "scene/CsgMesh.h"
#include "scene/CsgScene.h"
#include "scene/CsgUpdateEntityNotifier.h"

#include <utility>
#include <vector>

namespace {

// Sets each element's flag to whether its index was saved; saved indices
// that name no element any more are ignored.
template <class Element>
void RestoreFlags(CqvCollection<Element*>& elements, const CqvCollection<int>& saved) {
    // The flags are worked out first, so that each element is written once, saved or not: with 4
    // elements and saved indices 1, 3 and 9, the 9 is dropped and the flags become false, true,
    // false, true.
    std::vector<bool> flags(static_cast<std::size_t>(elements.GetCount()), false);
    for (int i = 0; i < saved.GetCount(); ++i)
        if (saved[i] >= 0 && saved[i] < elements.GetCount())
            flags[static_cast<std::size_t>(saved[i])] = true;
    for (int i = 0; i < elements.GetCount(); ++i)
        elements[i]->selected = flags[static_cast<std::size_t>(i)];
}

} // namespace

CsgResetVerticesSelectionAction::CsgResetVerticesSelectionAction(CqvCollection<CsgMesh*> meshes)
    : m_meshes(std::move(meshes)) {
    // One record per list entry, null meshes included, so that m_saved[m] goes with m_meshes[m] in
    // Undo.
    m_saved.resize(static_cast<std::size_t>(m_meshes.GetCount()));
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        CsgMesh* mesh = m_meshes[m];
        if (mesh == nullptr)
            continue;
        SavedSelection& saved = m_saved[static_cast<std::size_t>(m)];
        CqvCollection<CqvFace*> faces;
        mesh->GetSelectedFaces(faces);
        for (int i = 0; i < faces.GetCount(); ++i)
            saved.faces.Add(mesh->IndexOfFace(faces[i]));
        CqvCollection<CqvEdge*> edges;
        mesh->GetSelectedEdges(edges);
        for (int i = 0; i < edges.GetCount(); ++i)
            saved.edges.Add(mesh->IndexOfEdge(edges[i]));
        CqvCollection<CqvVertex*> vertices;
        mesh->GetSelectedVertices(vertices);
        for (int i = 0; i < vertices.GetCount(); ++i)
            saved.vertices.Add(mesh->IndexOfVertex(vertices[i]));
        // Kept apart from the elements, because Undo reselects in the scene only the meshes that
        // were selected as a whole.
        saved.entitySelected = mesh->IsSelected();
    }
}

CsgResetVerticesSelectionAction::~CsgResetVerticesSelectionAction() = default;

CqvString CsgResetVerticesSelectionAction::Label() const {
    return "Reset vertices selection";
}

void CsgResetVerticesSelectionAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        if (CsgMesh* mesh = m_meshes[m]) {
            // Listed whether it was selected or not; a single DeselectEntities call after the loop
            // covers them all.
            entities.Add(mesh);
            mesh->ClearSelection();
        }
    }
    if (CsgScene* scene = kernel->GetScene())
        scene->DeselectEntities(entities, true);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgResetVerticesSelectionAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        CsgMesh* mesh = m_meshes[m];
        if (mesh == nullptr)
            continue;
        const SavedSelection& saved = m_saved[static_cast<std::size_t>(m)];
        // Faces through the mesh, so its selected-faces drawer follows; then
        // edge and vertex flags set as they were, since selecting a face
        // also selects its edges and vertices.
        mesh->ClearSelection();
        for (int i = 0; i < saved.faces.GetCount(); ++i)
            mesh->SetFaceSelected(saved.faces[i], true);
        RestoreFlags(mesh->GetEdges(), saved.edges);
        RestoreFlags(mesh->GetVertices(), saved.vertices);
        if (saved.entitySelected)
            entities.Add(mesh);
    }
    if (CsgScene* scene = kernel->GetScene())
        scene->SelectEntities(entities, true);
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgResetVerticesSelectionAction::Redo() {
    Do();
    // Do returns silently without a kernel, so the test is made again here to keep the notice from
    // going out when nothing was changed.
    if (GetKernel() == nullptr)
        return;
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}
