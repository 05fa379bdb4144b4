// Replaces several meshes by one new mesh holding all their faces, in world
// space. The meshes out of the document at any moment (the sources after Do,
// the merged mesh after Undo) belong to the action.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class CsgMesh;

class CsgMergeMeshAction : public CsgKernelAction {
public:
    explicit CsgMergeMeshAction(const CqvCollection<CsgMesh*>& meshes) : m_meshes(meshes) {}
    ~CsgMergeMeshAction() override;

    CqvString Label() const override;
    // Builds the merged mesh once; later runs reuse it and its id.
    void Do() override;
    void Undo() override;
    void Redo() override;

    CsgMesh* GetMergedMesh() const { return m_merged; }
    std::int32_t GetMergedId() const { return m_mergedId; }

private:
    // Takes the sources out of the database; their ids.
    std::set<std::int32_t> RemoveSources();
    void SendDone(const std::set<std::int32_t>& updated);

    CqvCollection<CsgMesh*> m_meshes;
    CqvCollection<std::int32_t> m_sourceIds;
    CsgMesh* m_merged = nullptr;
    std::int32_t m_mergedId = -1;
    bool m_sourcesOut = false;
    // Per source, the group it left (by id) and its index there, in removal
    // order; -1 for a root. Out of the database a source is nobody's child.
    std::vector<std::pair<std::int32_t, int>> m_formerParents;
};
