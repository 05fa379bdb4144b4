/*
 * Adds mesh snapshots around the image change of the base class. ComputeNewImage has the kernel
 * extract the patch, while Do, Undo and Redo pair the base's step with taking or restoring a
 * snapshot. The mode decides which snapshots exist, and a missing one leaves the mesh as it is.
 */
#include "texture/CtxReExtractTextureAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshSnapshot.h"

CtxReExtractTextureAction::CtxReExtractTextureAction(CsgMaterial* material, const CtxExtractTextureData& data,
                                                     CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                                                     int snapshotMode)
    : CtxChangeTextureImageAction(material), m_data(data), m_mesh(mesh), m_faces(faces), m_mode(snapshotMode) {
    // Mode 0 keeps the state before only, 2 the state after only, 3 both, and other values
    // neither. The before state has to be taken here, ahead of Do.
    if (m_mesh != nullptr && (m_mode == 0 || m_mode == 3))
        m_before = std::make_unique<CsgMeshSnapshot>(*m_mesh);
}

CtxReExtractTextureAction::CtxReExtractTextureAction(CsgFileTexture* texture, CsgMaterial* material,
                                                     const CtxExtractTextureData& data, CsgMesh* mesh,
                                                     const CqvCollection<CqvFace*>& faces, int position)
    : CtxReExtractTextureAction(material, data, mesh, faces, position) {
    // The delegated constructor has already set the material, so GetTexture can be compared here.
    // A refusal makes ComputeNewImage return null.
    m_refused = texture == nullptr || texture != GetTexture();
}

CtxReExtractTextureAction::~CtxReExtractTextureAction() = default;

CqvString CtxReExtractTextureAction::Label() const {
    return CqvString("Re-Extract Texture");
}

CtxReExtractTextureAction::Image* CtxReExtractTextureAction::ComputeNewImage() {
    CsgKernel* kernel = GetKernel();
    if (m_refused || kernel == nullptr || m_mesh == nullptr || GetTexture() == nullptr)
        return nullptr;
    // A copy, so that the run cannot change the options undo and redo keep.
    const CtxExtractTextureData data(m_data);
    return kernel->ReExtractPatchImage(GetMaterial(), data, m_mesh, m_faces);
}

void CtxReExtractTextureAction::Do() {
    CtxChangeTextureImageAction::Do();
    // Taken after the base's Do, so that the snapshot holds the coordinates the extraction left.
    if (m_mesh != nullptr && (m_mode == 2 || m_mode == 3))
        m_after = std::make_unique<CsgMeshSnapshot>(*m_mesh);
}

void CtxReExtractTextureAction::Undo() {
    if (m_mesh != nullptr && m_before) {
        m_before->RestoreInto(*m_mesh);
        m_mesh->SetGeometryChanged();
    }
    CtxChangeTextureImageAction::Undo();
}

void CtxReExtractTextureAction::Redo() {
    if (m_mesh != nullptr && m_after) {
        m_after->RestoreInto(*m_mesh);
        m_mesh->SetGeometryChanged();
    }
    CtxChangeTextureImageAction::Redo();
}
