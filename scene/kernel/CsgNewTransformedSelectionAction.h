// Replaces the selection of objects: the previous ones are deselected, then
// the new ones selected, as one undoable step.
#pragma once

#include "scene/kernel/CsgResetTransformedSelectionAction.h"

class CsgNewTransformedSelectionAction : public CsgResetTransformedSelectionAction {
public:
    // previous: the objects selected now.
    CsgNewTransformedSelectionAction(const CqvCollection<CqvEntity*>& previous,
                                     const CqvCollection<CqvEntity*>& entities);
    CsgNewTransformedSelectionAction(const CqvCollection<CqvEntity*>& previous, CqvEntity* entity);
    ~CsgNewTransformedSelectionAction() override;

    CqvString Label() const override { return "New objects selection"; }
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

    const CqvCollection<CqvEntity*>& GetNewEntities() const { return m_newEntities; }
    // Per new entity, whether it was selected just after the reset part ran.
    const std::vector<bool>& GetWasSelected() const { return m_wasSelected; }

private:
    CqvCollection<CqvEntity*> m_newEntities;
    std::vector<bool> m_wasSelected;
};
