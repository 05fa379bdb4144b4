/*
 * Remembers at construction which listed entities were selected, deselects the list in Do and
 * reselects the remembered ones in Undo. Both directions pass the plain flag to the scene, so a
 * derived action can run them as a silent half of its own step.
 */
#include "scene/kernel/CsgResetTransformedSelectionAction.h"

#include "database/elements/CqvEntity.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgScene.h"

CsgResetTransformedSelectionAction::CsgResetTransformedSelectionAction(const CqvCollection<CqvEntity*>& entities,
                                                                       bool plain)
    : m_entities(entities), m_plain(plain) {
    // Null entries get a false flag to keep the indices aligned with the entity list.
    for (int i = 0; i < m_entities.GetCount(); ++i)
        m_wasSelected.push_back(m_entities[i] != nullptr && m_entities[i]->IsSelected());
}

CsgResetTransformedSelectionAction::~CsgResetTransformedSelectionAction() = default;

void CsgResetTransformedSelectionAction::Do() {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    for (int i = 0; i < m_entities.GetCount(); ++i)
        if (m_entities[i] != nullptr)
            entities.Add(m_entities[i]);
    scene->DeselectEntities(entities, m_plain);
}

void CsgResetTransformedSelectionAction::Undo() {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    // Only what Do took away comes back.
    CqvCollection<CqvEntity*> entities;
    // If A was selected and B was not, the flags are {true, false} and A alone is selected again.
    for (int i = 0; i < m_entities.GetCount(); ++i)
        if (m_entities[i] != nullptr && m_wasSelected[static_cast<std::size_t>(i)])
            entities.Add(m_entities[i]);
    scene->SelectEntities(entities, m_plain);
}
