#include "scene/kernel/CsgDeleteObjectAction.h"

#include "database/elements/CqvEntity.h"
#include "scene/graph/CsgGroup.h"
#include "scene/kernel/CsgKernel.h"

CsgDeleteObjectAction::CsgDeleteObjectAction(std::int32_t entityId)
    : CsgObjectAction(entityId, nullptr, false, true) {}

CsgDeleteObjectAction::~CsgDeleteObjectAction() = default;

CqvString CsgDeleteObjectAction::Label() const {
    return "Remove Object";
}

void CsgDeleteObjectAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // An entity the action still holds is not dropped for another.
    if (!m_ownsEntity)
        m_entity = kernel->FindEntity(m_entityId);
    if (m_entity != nullptr && !m_ownsEntity) {
        auto* placed = dynamic_cast<CsgTransformed*>(m_entity);
        if (placed != nullptr && !placed->IsRoot()) {
            m_formerParent = placed->GetParent();
            m_childIndex = m_formerParent->IndexOfChild(placed);
            m_formerParent->RemoveChild(placed);
            m_detached = true;
        }
        if (kernel->RemoveEntity(m_entityId, true) == m_entity)
            m_ownsEntity = true;
    }
    PublishUpdate();
}

void CsgDeleteObjectAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    if (m_entity != nullptr && m_ownsEntity) {
        // At its former index: appended, the group's order (drawn and
        // saved) would not be what it was.
        if (m_detached)
            if (auto* placed = dynamic_cast<CsgTransformed*>(m_entity))
                m_formerParent->InsertChildAt(placed, m_childIndex);
        // A kept id that is taken meanwhile gives a new one, which redo uses.
        m_entityId = kernel->InsertEntity(m_entity, false, true, m_entityId);
        m_ownsEntity = !IsInDocument();
    }
    PublishUpdate();
}

void CsgDeleteObjectAction::Redo() {
    Do();
}
