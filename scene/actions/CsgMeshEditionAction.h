// Base of the mesh edits whose effect cannot be computed back. Built plainly,
// the action keeps a whole copy of the mesh taken when it is built, and undo
// puts that copy back into the same mesh object, which keeps its id and its
// place in the scene. The edits themselves record, around each Do, only what
// it touches (BeginEdit, EndEdit) and undo from that record. Subclasses add
// their inputs, Do and notices.
#pragma once

#include "scene/kernel/CsgKernelAction.h"
#include "scene/actions/CsgMeshEditRecord.h"
#include "scene/kernel/CsgMeshSnapshot.h"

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
    // The record of the last Do, when it is not yet undone.
    const CsgMeshEditRecord* GetRecord() const { return m_record.get(); }

protected:
    struct RecordEdits {};
    // No whole copy: each Do records its edit between BeginEdit and EndEdit.
    CsgMeshEditionAction(CsgMesh* mesh, RecordEdits) : m_mesh(mesh) {}
    // The area is around the edit's input.
    void BeginEdit(const CsgMeshEditRecord::Seeds& seeds);
    void EndEdit();

private:
    CsgMesh* m_mesh;
    std::unique_ptr<CsgMeshSnapshot> m_snapshot;
    std::unique_ptr<CsgMeshEditRecord> m_record;
};
