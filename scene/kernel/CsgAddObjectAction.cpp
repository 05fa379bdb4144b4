/*
 * Inserts an entity through the kernel and takes it out again, keeping track of who owns it. Do
 * passes -1 as the id and stores the one it gets back for Undo and Redo, so Do must come first.
 * Undo also detaches a placed object from its group and remembers the spot, which Redo uses once
 * and then forgets. Without a kernel all three do nothing.
 */
#include "scene/kernel/CsgAddObjectAction.h"

#include "scene/graph/CsgGroup.h"
#include "scene/kernel/CsgKernel.h"

CsgAddObjectAction::CsgAddObjectAction(CqvEntity* entity, bool select, bool withChildren)
    : CsgObjectAction(-1, entity, true, withChildren), m_select(select), m_withChildren(withChildren) {}

CsgAddObjectAction::~CsgAddObjectAction() = default;

CqvString CsgAddObjectAction::Label() const {
    return "Add Object";
}

void CsgAddObjectAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    m_entityId = kernel->InsertEntity(m_entity, m_select, m_withChildren, -1);
    // Asks whether the entity is in the document instead of assuming it, so a failed insertion
    // leaves it with the action.
    m_ownsEntity = !IsInDocument();
    PublishUpdate();
}

void CsgAddObjectAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    if (m_entity != nullptr && kernel->RemoveEntity(m_entityId, m_withChildren) == m_entity) {
        m_ownsEntity = true;
        auto* placed = dynamic_cast<CsgTransformed*>(m_entity);
        CsgGroup* parent = placed != nullptr && !placed->IsRoot() ? placed->GetParent() : nullptr;
        if (parent != nullptr && parent->IndexOfChild(placed) >= 0) {
            m_formerParentId = parent->GetId();
            m_childIndex = parent->IndexOfChild(placed);
            parent->RemoveChild(placed);
        }
    }
    PublishUpdate();
}

void CsgAddObjectAction::Redo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // The object rejoins its group before the kernel inserts it. If the group cannot be found, the
    // insertion still goes ahead.
    if (m_formerParentId != -1 && m_ownsEntity) {
        auto* group = dynamic_cast<CsgGroup*>(kernel->FindEntity(m_formerParentId));
        if (auto* placed = dynamic_cast<CsgTransformed*>(m_entity); placed != nullptr && group != nullptr)
            group->InsertChildAt(placed, m_childIndex);
        m_formerParentId = -1;
    }
    m_entityId = kernel->InsertEntity(m_entity, m_select, m_withChildren, m_entityId);
    m_ownsEntity = !IsInDocument();
    PublishUpdate();
}
