// Deletes the selected vertices, edges or faces of several meshes, undone
// from a record of what the deletion touches in each. A mesh left without
// faces leaves the document; while it is out, the action owns it.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/actions/CsgMeshEditRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class CsgMesh;

class CsgDeleteMeshSelectedItemsAction : public CsgKernelAction {
public:
    static constexpr std::int32_t kVertices = 0;
    static constexpr std::int32_t kEdges = 1;
    static constexpr std::int32_t kFaces = 2;

    CsgDeleteMeshSelectedItemsAction(const CqvCollection<CsgMesh*>& meshes, std::int32_t itemKind);
    ~CsgDeleteMeshSelectedItemsAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

    // The record of the last Do in the i-th mesh, while it is not undone.
    const CsgMeshEditRecord* GetRecord(int i) const;

private:
    // Deletes the selected items of the kind one by one, always the first
    // selected one left, each unselected first.
    void DeleteSelected(CsgMesh& mesh);

    CqvCollection<CsgMesh*> m_meshes;
    std::vector<std::unique_ptr<CsgMeshEditRecord>> m_records;
    // Per mesh: out of the document, held by the action.
    std::vector<bool> m_out;
    std::int32_t m_kind;
};
