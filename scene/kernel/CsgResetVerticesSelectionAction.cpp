/*
 * Saves the component and entity selection of each mesh when built, clears both in Do and restores
 * both in Undo. Unlike the resets that take a plain flag, it passes true to the scene calls every
 * time and follows them with a kernel data change. Without a kernel, Do, Undo and Redo have no
 * effect.
 */
#include "scene/kernel/CsgResetVerticesSelectionAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <utility>

CsgResetVerticesSelectionAction::CsgResetVerticesSelectionAction(CqvCollection<CsgMesh*> meshes)
    : m_meshes(std::move(meshes)) {
    // Sized up front so that a null mesh keeps a default entry and the later meshes keep their
    // index.
    m_saved.resize(static_cast<std::size_t>(m_meshes.GetCount()));
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        CsgMesh* mesh = m_meshes[m];
        if (mesh == nullptr)
            continue;
        SavedSelection& saved = m_saved[static_cast<std::size_t>(m)];
        saved.components = CsgMeshSelectionSnapshot::Take(*mesh);
        saved.entitySelected = mesh->IsSelected();
    }
}

CsgResetVerticesSelectionAction::~CsgResetVerticesSelectionAction() = default;

CqvString CsgResetVerticesSelectionAction::Label() const {
    return "Reset vertices selection";
}

void CsgResetVerticesSelectionAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        if (CsgMesh* mesh = m_meshes[m]) {
            entities.Add(mesh);
            mesh->ClearSelection();
        }
    }
    // A kernel without a scene skips the entity deselection, but the component flags are already
    // cleared and the data change is still sent.
    if (CsgScene* scene = kernel->GetScene())
        scene->DeselectEntities(entities, true);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgResetVerticesSelectionAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        CsgMesh* mesh = m_meshes[m];
        if (mesh == nullptr)
            continue;
        const SavedSelection& saved = m_saved[static_cast<std::size_t>(m)];
        // Component flags go back before the scene call below, so code reacting to the entity
        // selection finds them in place. A mesh that had components selected but was not itself
        // selected gets just this part.
        saved.components.Restore(*mesh);
        if (saved.entitySelected)
            entities.Add(mesh);
    }
    if (CsgScene* scene = kernel->GetScene())
        scene->SelectEntities(entities, true);
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgResetVerticesSelectionAction::Redo() {
    Do();
    // Do returns silently without a kernel, so the check is repeated here to avoid announcing an
    // update that did not happen.
    if (GetKernel() == nullptr)
        return;
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}
