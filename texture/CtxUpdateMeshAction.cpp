#include "texture/CtxUpdateMeshAction.h"

#include "scene/CsgFileTexture.h"
#include "scene/CsgKernel.h"
#include "scene/CsgMesh.h"
#include "scene/CsgMeshSnapshot.h"
#include "scene/CsgTexturableColorMaterial.h"
#include "scene/CsgUpdatePropertyNotifier.h"
#include "texture/CtxTextureExtractor.h"

namespace {

bool KeepsBefore(int mode) {
    return mode == 0 || mode == 3;
}

bool KeepsAfter(int mode) {
    return mode == 2 || mode == 3;
}

} // namespace

CtxUpdateMeshAction::CtxUpdateMeshAction(CsgMesh* mesh, CtxTextureExtractor* extractor,
                                         CsgTexturableColorMaterial* material, int snapshotMode)
    : m_mesh(mesh), m_extractor(extractor), m_material(material), m_mode(snapshotMode) {
    if (m_mesh != nullptr && KeepsBefore(m_mode))
        m_before = std::make_unique<CsgMeshSnapshot>(*m_mesh);
}

CtxUpdateMeshAction::~CtxUpdateMeshAction() = default;

CqvString CtxUpdateMeshAction::Label() const {
    return CqvString("Update Mesh Values");
}

void CtxUpdateMeshAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_mesh == nullptr || m_extractor == nullptr)
        return;
    kernel->ApplyPatchMapping(*m_extractor, m_material);
    // The extractor lives for the run only; undo and redo use the snapshots.
    m_extractor = nullptr;
    if (KeepsAfter(m_mode)) {
        m_keepsAfter = true;
        m_mesh->SetUnedited(false);
        CsgUpdatePropertyNotifier notifier;
        Publish(notifier);
    }
}

void CtxUpdateMeshAction::Undo() {
    if (m_mesh == nullptr)
        return;
    if (m_keepsAfter && !m_after)
        m_after = std::make_unique<CsgMeshSnapshot>(*m_mesh);
    if (m_before) {
        m_before->RestoreInto(*m_mesh);
        CsgUpdatePropertyNotifier notifier;
        Publish(notifier);
    }
    m_mesh->SetGeometryChanged();
}

void CtxUpdateMeshAction::Redo() {
    if (m_mesh == nullptr)
        return;
    if (m_after) {
        m_after->RestoreInto(*m_mesh);
        m_mesh->SetUnedited(false);
        CsgUpdatePropertyNotifier notifier;
        Publish(notifier);
    }
    m_mesh->SetGeometryChanged();
    // The texture's file follows its image only where the document owns it.
    CsgKernel* kernel = GetKernel();
    if (m_material == nullptr || kernel == nullptr)
        return;
    auto* texture = dynamic_cast<CsgFileTexture*>(m_material->GetTexturableColor().GetTexture());
    if (texture != nullptr && kernel->IsDocumentTextureFile(*texture))
        texture->SaveAsPng();
}
