/*
 * Each action runs one edit on the mesh and takes it back from the records its base class keeps
 * between BeginEdit and EndEdit. Do collects the elements it will change, opens the edit with
 * them, calls the mesh operation, clears the unedited flag, closes the edit and then sends the
 * notice. Undo lets the base class restore the mesh before telling the views, and Redo runs Do
 * again.
 */
#include "scene/actions/CsgSnapshotEditActions.h"

#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"

CsgCutFacesAction::CsgCutFacesAction(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                                     const CqvCollection<CqvVect3<double>>& outline)
    : CsgMeshEditionAction(mesh, RecordEdits{}), m_outline(outline) {
    if (mesh != nullptr)
        for (int i = 0; i < faces.GetCount(); ++i)
            m_faces.Add(mesh->IndexOfFace(faces[i]));
}

CqvString CsgCutFacesAction::Label() const {
    return "Cut faces";
}

void CsgCutFacesAction::Do() {
    CsgMesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    // Looked up anew on each run, so a redo works on the faces that now stand at the stored
    // indices.
    CqvCollection<CqvFace*> faces;
    for (int i = 0; i < m_faces.GetCount(); ++i)
        faces.Add(mesh->GetFace(m_faces[i]));
    BeginEdit({&faces});
    mesh->CutFaces(faces, m_outline);
    mesh->SetUnedited(false);
    EndEdit();
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgCutFacesAction::Undo() {
    CsgMeshEditionAction::Undo();
    CsgMeshEditNotices::SendUndo(GetKernel(), GetMesh());
}

void CsgCutFacesAction::Redo() {
    Do();
    CsgMeshEditNotices::SendRedo(GetMesh());
}

CqvString CsgMergeFacesAction::Label() const {
    return "Merge Faces";
}

void CsgMergeFacesAction::Do() {
    CsgMesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    CqvCollection<CqvFace*> faces;
    // The selection is read when Do runs, not when the action is built, so a redo merges what is
    // selected at that moment.
    mesh->GetSelectedFaces(faces);
    BeginEdit({&faces});
    mesh->MergeFaces(faces);
    mesh->SetUnedited(false);
    EndEdit();
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgMergeFacesAction::Undo() {
    CsgMeshEditionAction::Undo();
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgMergeFacesAction::Redo() {
    Do();
}

CqvString CsgGlueVerticesAction::Label() const {
    return "Glue Vertices";
}

void CsgGlueVerticesAction::Do() {
    CsgMesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    CqvCollection<CqvVertex*> vertices;
    mesh->GetSelectedVertices(vertices);
    // Checked before BeginEdit, so a selection of any other size opens no edit and leaves the mesh
    // and its flags alone.
    if (vertices.GetCount() != 2)
        return;
    BeginEdit({nullptr, nullptr, &vertices});
    mesh->GlueVertices(vertices[0], vertices[1]);
    mesh->SetGeometryChanged();
    mesh->SetUnedited(false);
    EndEdit();
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgGlueVerticesAction::Undo() {
    CsgMeshEditionAction::Undo();
    CsgMeshEditNotices::SendUndo(GetKernel(), GetMesh());
}

void CsgGlueVerticesAction::Redo() {
    Do();
}
