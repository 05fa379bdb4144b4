/*
 * Writes one of two stored booleans through the kernel, with Do and Undo sharing the same write
 * path. The caller supplies the old value; it is not read from the entity here.
 */
#include "scene/kernel/CsgSetBoolPropertyAction.h"

#include "scene/kernel/CsgKernel.h"

CsgSetBoolPropertyAction::CsgSetBoolPropertyAction(CqvEntity* entity, std::int32_t dataId, bool value,
                                                     bool oldValue)
    : m_entity(entity), m_dataId(dataId), m_newValue(value), m_oldValue(oldValue) {}

CsgSetBoolPropertyAction::CsgSetBoolPropertyAction(CqvEntity* entity, const CqvString& name, bool value,
                                                     bool oldValue)
    : m_entity(entity), m_dataId(CsgKernel::kNamedPropertyId), m_name(name), m_newValue(value),
      m_oldValue(oldValue) {}

CsgSetBoolPropertyAction::~CsgSetBoolPropertyAction() = default;

void CsgSetBoolPropertyAction::Write(bool value) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_entity == nullptr)
        return;
    // The named-property id acts as a marker: the name constructor sets it, and it routes the
    // write to the name instead of the id.
    if (m_dataId == CsgKernel::kNamedPropertyId)
        kernel->SetBoolProperty(m_entity, m_name, value);
    else
        kernel->SetBoolPropertyValue(m_entity, m_dataId, value);
}
