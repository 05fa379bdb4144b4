// Writes an extracted patch's texture coordinates and material into a mesh.
// An extraction run performs one per patch inside one group. Each keeps a
// record of what its patch changed (the patch's faces and what lies around
// them), so the group's undo brings back the mesh before its first patch and
// its redo the mesh after its last without copying the mesh. The extractor
// is gone after Do: each undo or redo records, while it runs, the way back.
// The position in the run (0 first patch, 1 inner, 2 last, 3 only one)
// decides whether Do marks the mesh edited and tells the property pages.
#pragma once

#include "scene/kernel/CsgKernelAction.h"

#include <memory>
#include <vector>

class CsgMaterial;
class CsgMesh;
class CsgMeshEditRecord;
class CsgTexturableColorMaterial;
class CtxTextureExtractor;

class CtxUpdateMeshAction : public CsgKernelAction {
public:
    // The extractor must hold the patch to apply until Do has run.
    CtxUpdateMeshAction(CsgMesh* mesh, CtxTextureExtractor* extractor, CsgTexturableColorMaterial* material,
                        int snapshotMode);
    CtxUpdateMeshAction(const CtxUpdateMeshAction&) = delete;
    CtxUpdateMeshAction& operator=(const CtxUpdateMeshAction&) = delete;
    ~CtxUpdateMeshAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

    int GetSnapshotMode() const { return m_mode; }
    // What the next undo or redo goes back from; null before Do.
    const CsgMeshEditRecord* GetRecord() const { return m_record.get(); }

private:
    // Puts back what the record holds, recording the way back as it goes.
    void Restore();

    CsgMesh* m_mesh;
    CtxTextureExtractor* m_extractor;
    CsgTexturableColorMaterial* m_material;
    // The patch's faces by their places in the mesh.
    std::vector<int> m_faces;
    std::unique_ptr<CsgMeshEditRecord> m_record;
    int m_mode;
};
