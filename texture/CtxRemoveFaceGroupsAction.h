// Takes face groups of one material out of the scene's material manager;
// undo puts each back under the material, so that faces whose material ids
// come back through other undos show their material again.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"

class CsgMaterial;

class CtxRemoveFaceGroupsAction : public CsgKernelAction {
public:
    // Every face group the material has when the action is done.
    explicit CtxRemoveFaceGroupsAction(CsgMaterial* material);
    // Those of the given groups that the material owns when it is done.
    CtxRemoveFaceGroupsAction(CsgMaterial* material, const CqvCollection<int>& groups);
    ~CtxRemoveFaceGroupsAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

    // The groups the last Do removed.
    const CqvCollection<int>& GetRemoved() const { return m_removed; }

private:
    CsgMaterial* m_material;
    bool m_all;
    CqvCollection<int> m_groups;
    CqvCollection<int> m_removed;
};
