/*
 * Stores the new and old strings handed in by the caller and writes one of them through the
 * kernel. The constructor used fixes how the property is addressed for the life of the action.
 */
#include "scene/kernel/CsgSetStringPropertyAction.h"

#include "scene/kernel/CsgKernel.h"

CsgSetStringPropertyAction::CsgSetStringPropertyAction(CqvEntity* entity, std::int32_t dataId, const CqvString& value,
                                                     const CqvString& oldValue)
    : m_entity(entity), m_dataId(dataId), m_newValue(value), m_oldValue(oldValue) {}

CsgSetStringPropertyAction::CsgSetStringPropertyAction(CqvEntity* entity, const CqvString& name, const CqvString& value,
                                                     const CqvString& oldValue)
    : m_entity(entity), m_dataId(CsgKernel::kNamedPropertyId), m_name(name), m_newValue(value),
      m_oldValue(oldValue) {}

CsgSetStringPropertyAction::~CsgSetStringPropertyAction() = default;

void CsgSetStringPropertyAction::Write(const CqvString& value) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_entity == nullptr)
        return;
    // An action built with a name carries the named-property id and takes the first branch; other
    // ids go to the write by id, where the name stays unused.
    if (m_dataId == CsgKernel::kNamedPropertyId)
        kernel->SetStringProperty(m_entity, m_name, value);
    else
        kernel->SetStringPropertyValue(m_entity, m_dataId, value);
}
