/*
 * Removes face groups from the scene and records in m_removed which ones went, so that Undo
 * restores just those. Redo runs Do again, which rebuilds the list from the scene's state at that
 * time.
 */
#include "texture/CtxRemoveFaceGroupsAction.h"

#include "database/elements/ElementIds.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgScene.h"

CtxRemoveFaceGroupsAction::CtxRemoveFaceGroupsAction(CsgMaterial* material)
    : m_material(material), m_all(true) {}

CtxRemoveFaceGroupsAction::CtxRemoveFaceGroupsAction(CsgMaterial* material, const CqvCollection<int>& groups)
    : m_material(material), m_all(false), m_groups(groups) {}

CtxRemoveFaceGroupsAction::~CtxRemoveFaceGroupsAction() = default;

CqvString CtxRemoveFaceGroupsAction::Label() const {
    return "Delete Materials";
}

void CtxRemoveFaceGroupsAction::Do() {
    m_removed.Clear();
    CsgScene* scene = GetScene();
    if (scene == nullptr || m_material == nullptr)
        return;
    const int serial = GetElementCounter(m_material->GetId());
    if (m_all) {
        // The list must be filled before the removal, while the scene still has the material's
        // groups to report.
        scene->GetFaceGroupsOfMaterial(m_material, m_removed);
        scene->RemoveMaterialFaceGroups(m_material);
        return;
    }
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        const int group = m_groups[i];
        // Ownership is checked by the material's serial at this moment, so groups of other
        // materials stay.
        if (scene->GetFaceGroupOwnerSerial(group) != serial)
            continue;
        scene->RemoveFaceGroup(group);
        // Only a group whose owner now reads -1 is recorded; one still owned must not be restored
        // by Undo.
        if (scene->GetFaceGroupOwnerSerial(group) == -1)
            m_removed.Add(group);
    }
}

void CtxRemoveFaceGroupsAction::Undo() {
    CsgScene* scene = GetScene();
    if (scene == nullptr || m_material == nullptr)
        return;
    for (int i = 0; i < m_removed.GetCount(); ++i)
        scene->RestoreFaceGroup(m_removed[i], m_material);
    m_material->SetNeedsRebuild(true);
}
