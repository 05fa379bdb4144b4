// Writes an extracted patch's texture coordinates and material into a mesh.
// An extraction run performs one per patch inside one group; the snapshot
// modes let the group's undo bring back the mesh before its first patch and
// its redo the mesh after its last, without a copy per patch:
//   0 keeps the mesh before (undo restores it), 1 keeps nothing,
//   2 keeps the mesh after (redo restores it), 3 keeps both.
// The mesh after is copied at the first undo, which finds the mesh as Do
// left it; a run that is never undone pays no copy.
#pragma once

#include "scene/CsgKernelAction.h"

#include <memory>

class CsgMaterial;
class CsgMesh;
class CsgMeshSnapshot;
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
    bool HasBeforeSnapshot() const { return m_before != nullptr; }
    // Whether redo restores the mesh after Do (copied at the first undo).
    bool HasAfterSnapshot() const { return m_keepsAfter; }

private:
    CsgMesh* m_mesh;
    CtxTextureExtractor* m_extractor;
    CsgTexturableColorMaterial* m_material;
    std::unique_ptr<CsgMeshSnapshot> m_before;
    std::unique_ptr<CsgMeshSnapshot> m_after;
    int m_mode;
    bool m_keepsAfter = false;
};
