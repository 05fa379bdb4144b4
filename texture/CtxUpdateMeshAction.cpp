/*
 * Applies the extractor's current patch to a mesh as a step that can be undone. Do brackets the
 * kernel's mapping call with an edit record and notes where the patch's faces sit in the mesh.
 * Undo and Redo both go through Restore, which swaps the held record for one leading the other
 * way; until Do has made a record, Restore changes nothing.
 */
#include "texture/CtxUpdateMeshAction.h"

#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/actions/CsgMeshEditRecord.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgUpdatePropertyNotifier.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxTextureExtractor.h"

namespace {

// Three patches run with modes 0, 1, 2 pass this test only on the third; a lone patch passes with
// 3.
bool KeepsAfter(int mode) {
    return mode == 2 || mode == 3;
}

} // namespace

CtxUpdateMeshAction::CtxUpdateMeshAction(CsgMesh* mesh, CtxTextureExtractor* extractor,
                                         CsgTexturableColorMaterial* material, int snapshotMode)
    : m_mesh(mesh), m_extractor(extractor), m_material(material), m_mode(snapshotMode) {}

CtxUpdateMeshAction::~CtxUpdateMeshAction() = default;

CqvString CtxUpdateMeshAction::Label() const {
    return CqvString("Update Mesh Values");
}

void CtxUpdateMeshAction::Do() {
    CsgKernel* kernel = GetKernel();
    // A second Do also stops here, because the first one clears m_extractor.
    if (kernel == nullptr || m_mesh == nullptr || m_extractor == nullptr)
        return;
    CqvCollection<CqvFace*> faces;
    if (CqvTxUVPatch* patch = m_extractor->GetCurrentPatch())
        for (int i = 0; i < patch->Faces().GetCount(); ++i)
            if (CqvFace* face = patch->Faces()[i]->GetFace())
                faces.Add(face);
    // Opened before the mapping changes the mesh, since it must capture the earlier state; End
    // closes it afterwards.
    m_record = std::make_unique<CsgMeshEditRecord>(*m_mesh, CsgMeshEditRecord::Seeds{&faces});
    kernel->ApplyPatchMapping(*m_extractor, m_material);
    // The extractor lives for the run only; undo and redo use the records.
    m_extractor = nullptr;
    if (KeepsAfter(m_mode))
        m_mesh->SetUnedited(false);
    m_record->End();
    m_faces.clear();
    for (int i = 0; i < faces.GetCount(); ++i)
        m_faces.push_back(m_mesh->IndexOfFace(faces[i]));
    if (KeepsAfter(m_mode)) {
        CsgUpdatePropertyNotifier notifier;
        Publish(notifier);
    }
}

void CtxUpdateMeshAction::Restore() {
    if (m_record == nullptr)
        return;
    CqvCollection<CqvFace*> faces;
    // Looked up afresh by place on each call; a place that yields no face is skipped.
    for (int place : m_faces)
        if (CqvFace* face = m_mesh->GetFace(place))
            faces.Add(face);
    // Has to start before m_record rewrites the mesh, or the state being left would be lost.
    auto back = std::make_unique<CsgMeshEditRecord>(*m_mesh, CsgMeshEditRecord::Seeds{&faces});
    m_record->Restore(*m_mesh);
    back->End();
    m_record = std::move(back);
    CsgUpdatePropertyNotifier notifier;
    Publish(notifier);
}

void CtxUpdateMeshAction::Undo() {
    if (m_mesh == nullptr)
        return;
    Restore();
    m_mesh->SetGeometryChanged();
}

void CtxUpdateMeshAction::Redo() {
    if (m_mesh == nullptr)
        return;
    Restore();
    m_mesh->SetGeometryChanged();
    // The texture's file follows its image only where the document owns it.
    CsgKernel* kernel = GetKernel();
    if (m_material == nullptr || kernel == nullptr)
        return;
    // The cast gives null for a missing texture or one of another kind, so nothing is saved then.
    auto* texture = dynamic_cast<CsgFileTexture*>(m_material->GetTexturableColor().GetTexture());
    if (texture != nullptr && kernel->IsDocumentTextureFile(*texture))
        texture->SaveAsPng();
}
