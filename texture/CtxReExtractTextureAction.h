// Extracts a material's texture image again from the shots, for the faces of
// one mesh that carry it. The image change is the base's (kept images for
// undo and redo, the file written only where the document owns it); the
// mesh, whose faces get new coordinates, is kept by snapshot mode as in
// CtxUpdateMeshAction. Redo never extracts again.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "texture/CtxChangeTextureImageAction.h"

#include <memory>

class CqvFace;
class CsgFileTexture;
class CsgMesh;
class CsgMeshSnapshot;

class CtxReExtractTextureAction : public CtxChangeTextureImageAction {
public:
    // The options are copied: the caller's record may be gone before Do.
    CtxReExtractTextureAction(CsgMaterial* material, const CtxExtractTextureData& data, CsgMesh* mesh,
                              const CqvCollection<CqvFace*>& faces, int snapshotMode);
    // The scene kernel's form, the material's texture first; a texture that
    // is not the material's own is refused (nothing will change).
    CtxReExtractTextureAction(CsgFileTexture* texture, CsgMaterial* material, const CtxExtractTextureData& data,
                              CsgMesh* mesh, const CqvCollection<CqvFace*>& faces, int position);
    CtxReExtractTextureAction(const CtxReExtractTextureAction&) = delete;
    CtxReExtractTextureAction& operator=(const CtxReExtractTextureAction&) = delete;
    ~CtxReExtractTextureAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    Image* ComputeNewImage() override;

    const CtxExtractTextureData& GetData() const { return m_data; }
    int GetSnapshotMode() const { return m_mode; }

private:
    CtxExtractTextureData m_data;
    CsgMesh* m_mesh;
    CqvCollection<CqvFace*> m_faces;
    std::unique_ptr<CsgMeshSnapshot> m_before;
    std::unique_ptr<CsgMeshSnapshot> m_after;
    int m_mode;
    bool m_refused = false;
};
