// Selects or deselects listed objects as one undoable step. Only the objects
// whose selection the step changes are kept.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"

class CqvEntity;

class CsgEditTransformedSelectionAction : public CsgKernelAction {
public:
    CsgEditTransformedSelectionAction(const CqvCollection<CqvEntity*>& entities, bool select);
    CsgEditTransformedSelectionAction(CqvEntity* entity, bool select);
    ~CsgEditTransformedSelectionAction() override;

    CqvString Label() const override { return "Edit objects selection"; }
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

    const CqvCollection<CqvEntity*>& GetEntities() const { return m_entities; }
    bool GetSelect() const { return m_select; }

private:
    void Apply(bool select);

    CqvCollection<CqvEntity*> m_entities;
    bool m_select;
};
