/*
 * Switches the selection of a fixed list of entities on or off. The constructors filter the list,
 * and Do and Undo both go through Apply, which changes the scene first and sends the notices
 * afterwards.
 */
#include "scene/kernel/CsgEditTransformedSelectionAction.h"

#include "database/elements/CqvEntity.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

// Undo simply applies the opposite, so entities already in the wanted state must stay out. With A
// selected and B not, selecting both keeps only B; undo then deselects B and leaves A selected.
CsgEditTransformedSelectionAction::CsgEditTransformedSelectionAction(const CqvCollection<CqvEntity*>& entities,
                                                                     bool select)
    : m_select(select) {
    for (int i = 0; i < entities.GetCount(); ++i)
        if (entities[i] != nullptr && entities[i]->IsSelected() != select)
            m_entities.Add(entities[i]);
}

CsgEditTransformedSelectionAction::CsgEditTransformedSelectionAction(CqvEntity* entity, bool select)
    : m_select(select) {
    if (entity != nullptr && entity->IsSelected() != select)
        m_entities.Add(entity);
}

CsgEditTransformedSelectionAction::~CsgEditTransformedSelectionAction() = default;

void CsgEditTransformedSelectionAction::Do() {
    Apply(m_select);
}

void CsgEditTransformedSelectionAction::Undo() {
    Apply(!m_select);
}

void CsgEditTransformedSelectionAction::Apply(bool select) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // Without a scene no selection changes, yet the notices below are still sent.
    if (CsgScene* scene = kernel->GetScene()) {
        if (select)
            scene->SelectEntities(m_entities, true);
        else
            scene->DeselectEntities(m_entities, true);
    }
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
    CsgUpdateEntityNotifier update;
    for (int i = 0; i < m_entities.GetCount(); ++i)
        update.GetIds().insert(m_entities[i]->GetId());
    CqvPublisher::Publish(update);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}
