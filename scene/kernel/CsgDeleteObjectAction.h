// Takes an entity and its whole subtree out of the document. A placed object
// is first taken out of its group; undo puts it back at the index it had.
// The action owns what it took out until it is undone.
#pragma once

#include "scene/kernel/CsgObjectAction.h"

class CsgGroup;

class CsgDeleteObjectAction : public CsgObjectAction {
public:
    explicit CsgDeleteObjectAction(std::int32_t entityId);
    ~CsgDeleteObjectAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    // Do again: the entity and its group are read afresh.
    void Redo() override;

    CsgGroup* GetFormerParent() const { return m_formerParent; }
    bool IsDetached() const { return m_detached; }

private:
    CsgGroup* m_formerParent = nullptr;
    bool m_detached = false;
    int m_childIndex = -1;
};
