// Base of the actions that put an entity into the document and take it out.
// While the entity is outside the document the action owns it, and deleting
// the action deletes the entity with its subtree.
#pragma once

#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>

class CqvEntity;

class CsgObjectAction : public CsgKernelAction {
public:
    ~CsgObjectAction() override;

    std::int32_t GetEntityId() const { return m_entityId; }
    CqvEntity* GetEntity() const { return m_entity; }
    bool OwnsEntity() const { return m_ownsEntity; }

protected:
    CsgObjectAction(std::int32_t entityId, CqvEntity* entity, bool ownsEntity, bool ownsSubtree)
        : m_entityId(entityId), m_entity(entity), m_ownsEntity(ownsEntity), m_ownsSubtree(ownsSubtree) {}

    // Whether the database holds the entity under its id.
    bool IsInDocument() const;
    // Publishes the update notifier that names no entity.
    static void PublishUpdate();

    std::int32_t m_entityId;
    CqvEntity* m_entity;
    bool m_ownsEntity;
    // False when the entity's children came and go without it: they are
    // not the action's to delete.
    bool m_ownsSubtree;
};
