// Deselects a list of objects as one undoable step; undo selects again those
// of them that were selected when the action was built.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"

#include <vector>

class CqvEntity;

class CsgResetTransformedSelectionAction : public CsgKernelAction {
public:
    explicit CsgResetTransformedSelectionAction(const CqvCollection<CqvEntity*>& entities)
        : CsgResetTransformedSelectionAction(entities, true) {}
    ~CsgResetTransformedSelectionAction() override;

    CqvString Label() const override { return "Reset objects selection"; }
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

    const CqvCollection<CqvEntity*>& GetResetEntities() const { return m_entities; }
    // False for the reset part of a new selection, which runs silently.
    bool IsPlainReset() const { return m_plain; }

protected:
    CsgResetTransformedSelectionAction(const CqvCollection<CqvEntity*>& entities, bool plain);

private:
    CqvCollection<CqvEntity*> m_entities;
    bool m_plain;
    std::vector<bool> m_wasSelected;
};
