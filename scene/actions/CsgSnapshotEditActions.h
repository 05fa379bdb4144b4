// The edits undone from their records whose inputs are the mesh's own
// selection or a cut outline: cut, merge of faces, glue of two vertices.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/actions/CsgMeshEditionAction.h"

class CqvFace;

class CsgCutFacesAction : public CsgMeshEditionAction {
public:
    // The faces are kept as indices; the outline is in the mesh's space.
    CsgCutFacesAction(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                      const CqvCollection<CqvVect3<double>>& outline);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    CqvCollection<int> m_faces;
    CqvCollection<CqvVect3<double>> m_outline;
};

class CsgMergeFacesAction : public CsgMeshEditionAction {
public:
    explicit CsgMergeFacesAction(CsgMesh* mesh) : CsgMeshEditionAction(mesh, RecordEdits{}) {}

    CqvString Label() const override;
    void Do() override;
    // No update notifier: the face count and the view follow the notices.
    void Undo() override;
    void Redo() override;
};

class CsgGlueVerticesAction : public CsgMeshEditionAction {
public:
    explicit CsgGlueVerticesAction(CsgMesh* mesh) : CsgMeshEditionAction(mesh, RecordEdits{}) {}

    CqvString Label() const override;
    // Only with exactly two selected vertices; otherwise nothing is sent.
    void Do() override;
    void Undo() override;
    void Redo() override;
};
