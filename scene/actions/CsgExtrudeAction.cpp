/*
 * Extrudes the faces selected at the time of the call, between BeginEdit and EndEdit, so that the
 * base class can undo it. Redo runs Do again on the then current selection and sends the redo
 * notice after the edit notice.
 */
#include "scene/actions/CsgExtrudeAction.h"

#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"

CqvString CsgExtrudeAction::Label() const {
    return "Extrude faces";
}

void CsgExtrudeAction::Do() {
    CsgMesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    CqvCollection<CqvFace*> faces;
    mesh->GetSelectedFaces(faces);
    BeginEdit({&faces});
    if (faces.GetCount() > 0)
        mesh->ExtrudeFaces(faces, m_distance);
    mesh->SetUnedited(false);
    EndEdit();
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgExtrudeAction::Undo() {
    CsgMeshEditionAction::Undo();
    CsgMeshEditNotices::SendUndo(GetKernel(), GetMesh());
}

void CsgExtrudeAction::Redo() {
    Do();
    CsgMeshEditNotices::SendRedo(GetMesh());
}
