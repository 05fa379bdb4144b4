// Takes several placed objects out of the document, each with its whole
// subtree; a child leaves its group and comes back at its place there. While
// they are out the action owns them, and deleting the action deletes them.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>
#include <vector>

class CqvEntity;
class CsgGroup;

class CsgDeleteEntitiesAction : public CsgKernelAction {
public:
    explicit CsgDeleteEntitiesAction(const CqvCollection<CqvEntity*>& entities);
    ~CsgDeleteEntitiesAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    struct Held {
        CqvEntity* entity;
        std::int32_t id;
        CsgGroup* parent = nullptr;
        int index = -1; // in the parent's child list
        bool out = false;
    };
    std::vector<Held> m_held;
};
