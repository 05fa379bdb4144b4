/*
 * Sets a double property through the kernel and can put back the value read from the entity at
 * construction. Do and Undo mirror each other around the shared write: looks are recorded before
 * the new value goes in and restored after the old one is back.
 */
#include "scene/kernel/CsgSetDoublePropertyAction.h"

#include "scene/kernel/CsgKernel.h"

CsgSetDoublePropertyAction::CsgSetDoublePropertyAction(CqvEntity* entity, std::int32_t dataId, double value)
    : m_entity(entity), m_dataId(dataId), m_newValue(value), m_oldValue() {
    // Read before any Do, outside the action manager: through the entity.
    m_oldValue = CsgKernel::GetDoubleProperty(entity, dataId);
}

CsgSetDoublePropertyAction::CsgSetDoublePropertyAction(CqvEntity* entity, const CqvString& name, double value)
    : m_entity(entity), m_dataId(CsgKernel::kNamedPropertyId), m_name(name), m_newValue(value), m_oldValue() {
    m_oldValue = CsgKernel::GetDoublePropertyByName(entity, name);
}

CsgSetDoublePropertyAction::~CsgSetDoublePropertyAction() = default;

void CsgSetDoublePropertyAction::Do() {
    // Must precede the write, which can make the entity rebuild and lose what is recorded here.
    m_looks.Record(m_entity);
    Write(m_newValue);
}

void CsgSetDoublePropertyAction::Undo() {
    Write(m_oldValue);
    // Comes last, because writing the old value can trigger another rebuild that would discard
    // looks restored earlier.
    m_looks.Restore(m_entity);
}

void CsgSetDoublePropertyAction::Write(double value) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_entity == nullptr)
        return;
    if (m_dataId == CsgKernel::kNamedPropertyId)
        kernel->SetDoubleProperty(m_entity, m_name, value);
    else
        kernel->SetDoublePropertyValue(m_entity, m_dataId, value);
}
