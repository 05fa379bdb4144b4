/*
 * Takes a snapshot of each mesh's component and entity selection at construction, clears both in
 * Do and puts them back in Undo. The saved lists run parallel to the mesh list, so one index
 * serves all three. The plain flag goes to the scene calls and also decides whether Undo and Redo
 * publish the update notifier.
 */
#include "scene/kernel/CsgResetComponentsSelectionAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <utility>

CsgResetComponentsSelectionAction::CsgResetComponentsSelectionAction(CqvCollection<CsgMesh*> meshes, bool plain)
    : m_meshes(std::move(meshes)), m_plain(plain) {
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        CsgMesh* mesh = m_meshes[m];
        // A null mesh still gets an empty snapshot and a false flag; skipping it would shift the
        // entries of the meshes after it.
        m_saved.push_back(mesh != nullptr ? CsgMeshSelectionSnapshot::Take(*mesh) : CsgMeshSelectionSnapshot{});
        m_entitySelected.push_back(mesh != nullptr && mesh->IsSelected());
    }
}

CsgResetComponentsSelectionAction::~CsgResetComponentsSelectionAction() = default;

void CsgResetComponentsSelectionAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        if (CsgMesh* mesh = m_meshes[m]) {
            mesh->ClearSelection();
            entities.Add(mesh);
        }
    }
    if (CsgScene* scene = kernel->GetScene())
        scene->DeselectEntities(entities, m_plain);
}

void CsgResetComponentsSelectionAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    for (int m = 0; m < m_meshes.GetCount(); ++m) {
        CsgMesh* mesh = m_meshes[m];
        if (mesh == nullptr)
            continue;
        m_saved[static_cast<std::size_t>(m)].Restore(*mesh);
        // For {A, null, B} with A selected as an entity and B having just faces selected, the
        // flags are {true, false, false}: both meshes get their components back, but A alone is
        // reselected.
        if (m_entitySelected[static_cast<std::size_t>(m)])
            entities.Add(mesh);
    }
    if (CsgScene* scene = kernel->GetScene())
        scene->SelectEntities(entities, m_plain);
    if (m_plain) {
        CsgUpdateEntityNotifier update;
        CqvPublisher::Publish(update);
    }
}

void CsgResetComponentsSelectionAction::Redo() {
    Do();
    if (m_plain && GetKernel() != nullptr) {
        CsgUpdateEntityNotifier update;
        CqvPublisher::Publish(update);
    }
}
