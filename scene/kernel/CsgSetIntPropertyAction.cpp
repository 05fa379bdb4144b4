/*
 * Sets an integer property through the kernel, by id or by name, and keeps the value the entity
 * had at construction for Undo. Each Do, including one run as Redo, records the mesh looks afresh
 * before writing.
 */
#include "scene/kernel/CsgSetIntPropertyAction.h"

#include "scene/kernel/CsgKernel.h"

CsgSetIntPropertyAction::CsgSetIntPropertyAction(CqvEntity* entity, std::int32_t dataId, std::int32_t value)
    : m_entity(entity), m_dataId(dataId), m_newValue(value), m_oldValue() {
    // Read before any Do, outside the action manager: through the entity.
    m_oldValue = CsgKernel::GetIntProperty(entity, dataId);
}

CsgSetIntPropertyAction::CsgSetIntPropertyAction(CqvEntity* entity, const CqvString& name, std::int32_t value)
    : m_entity(entity), m_dataId(CsgKernel::kNamedPropertyId), m_name(name), m_newValue(value), m_oldValue() {
    m_oldValue = CsgKernel::GetIntPropertyByName(entity, name);
}

CsgSetIntPropertyAction::~CsgSetIntPropertyAction() = default;

void CsgSetIntPropertyAction::Do() {
    // Recording after the write would capture the rebuilt mesh instead of the looks Undo has to
    // give back.
    m_looks.Record(m_entity);
    Write(m_newValue);
}

void CsgSetIntPropertyAction::Undo() {
    Write(m_oldValue);
    // Needs the old value in place first, so that the looks are put on the mesh rebuilt from it.
    m_looks.Restore(m_entity);
}

void CsgSetIntPropertyAction::Write(std::int32_t value) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_entity == nullptr)
        return;
    if (m_dataId == CsgKernel::kNamedPropertyId)
        kernel->SetIntProperty(m_entity, m_name, value);
    else
        kernel->SetIntPropertyValue(m_entity, m_dataId, value);
}
