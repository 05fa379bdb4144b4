// Adds a new entity to the document: a placed object with or without its
// children, a material, a texture. The action owns the entity until it is
// done and again after it is undone.
#pragma once

#include "scene/kernel/CsgObjectAction.h"

class CsgAddObjectAction : public CsgObjectAction {
public:
    CsgAddObjectAction(CqvEntity* entity, bool select, bool withChildren);
    ~CsgAddObjectAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    // Puts the entity back under the id that Do gave it.
    void Redo() override;

private:
    bool m_select;
    bool m_withChildren;
    // The group the undo took a placed object out of (by id: the group may
    // leave and come back meanwhile) and the object's index there; redo puts
    // it back in place. A ghost child would still be drawn and boxed.
    std::int32_t m_formerParentId = -1;
    int m_childIndex = -1;
};
