// Base of the mesh edits whose effect cannot be computed back: the action
// keeps a whole copy of the mesh taken when it is built, before its first Do,
// and undo puts that copy back into the same mesh object, which keeps its id
// and its place in the scene. Subclasses add their inputs, Do and notices.
#pragma once

#include "scene/CsgKernelAction.h"
#include "scene/CsgMeshSnapshot.h"

#include <memory>

class CsgMesh;

class CsgMeshEditionAction : public CsgKernelAction {
public:
    // A null mesh makes an action that changes nothing.
    explicit CsgMeshEditionAction(CsgMesh* mesh);
    ~CsgMeshEditionAction() override;

    CqvString Label() const override;
    void Do() override;
    // Restores the snapshot; publishes nothing.
    void Undo() override;
    void Redo() override;

    CsgMesh* GetMesh() const { return m_mesh; }

private:
    CsgMesh* m_mesh;
    std::unique_ptr<CsgMeshSnapshot> m_snapshot;
};
