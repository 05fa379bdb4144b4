/*
 * Bevels whatever edges are selected when Do runs; Redo is Do again, so the selection at that
 * moment decides the result.
 */
#include "scene/actions/CsgBevelAction.h"

#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"

CqvString CsgBevelAction::Label() const {
    return "Bevel edges";
}

void CsgBevelAction::Do() {
    CsgMesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    CqvCollection<CqvEdge*> edges;
    mesh->GetSelectedEdges(edges);
    // The bevel clears the selection everywhere.
    BeginEdit({nullptr, &edges, nullptr, true});
    // With no edge selected the bevel is skipped, but the mesh is still marked as edited and the
    // notices still go out.
    if (edges.GetCount() > 0)
        mesh->BevelEdges(edges, m_size, m_segments);
    mesh->SetUnedited(false);
    EndEdit();
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgBevelAction::Undo() {
    CsgMeshEditionAction::Undo();
    CsgMeshEditNotices::SendUndo(GetKernel(), GetMesh());
}

void CsgBevelAction::Redo() {
    Do();
    CsgMeshEditNotices::SendRedo(GetMesh());
}
