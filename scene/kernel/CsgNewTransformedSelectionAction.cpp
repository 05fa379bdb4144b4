/*
 * Swaps one object selection for another by running the inherited reset and then selecting its own
 * list. Undo works backwards: it settles the new entities first, lets the base reselect the
 * previous ones, and publishes a single selection change, since the base was built with plain
 * false.
 */
#include "scene/kernel/CsgNewTransformedSelectionAction.h"

#include "database/elements/CqvEntity.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"

CsgNewTransformedSelectionAction::CsgNewTransformedSelectionAction(const CqvCollection<CqvEntity*>& previous,
                                                                   const CqvCollection<CqvEntity*>& entities)
    : CsgResetTransformedSelectionAction(previous, false) {
    for (int i = 0; i < entities.GetCount(); ++i)
        if (entities[i] != nullptr)
            m_newEntities.Add(entities[i]);
}

CsgNewTransformedSelectionAction::CsgNewTransformedSelectionAction(const CqvCollection<CqvEntity*>& previous,
                                                                   CqvEntity* entity)
    : CsgResetTransformedSelectionAction(previous, false) {
    if (entity != nullptr)
        m_newEntities.Add(entity);
}

CsgNewTransformedSelectionAction::~CsgNewTransformedSelectionAction() = default;

void CsgNewTransformedSelectionAction::Do() {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    CsgResetTransformedSelectionAction::Do();
    // Flags are read after the reset, so an entity that is also in the previous list reads false
    // here and is left for the base to bring back. Redo comes through here too, hence the clear.
    m_wasSelected.clear();
    for (int i = 0; i < m_newEntities.GetCount(); ++i)
        m_wasSelected.push_back(m_newEntities[i]->IsSelected());
    scene->SelectEntities(m_newEntities, true);
}

void CsgNewTransformedSelectionAction::Undo() {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    CqvCollection<CqvEntity*> keep;
    CqvCollection<CqvEntity*> drop;
    // With A and B selected, previous {A, B} and new {B, C}, both flags are false: B and C are
    // dropped, then the base reselects A and B.
    for (int i = 0; i < m_newEntities.GetCount(); ++i) {
        const bool was = i < static_cast<int>(m_wasSelected.size()) && m_wasSelected[static_cast<std::size_t>(i)];
        (was ? keep : drop).Add(m_newEntities[i]);
    }
    scene->SelectEntities(keep, false);
    scene->DeselectEntities(drop, false);
    CsgResetTransformedSelectionAction::Undo();
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
}
