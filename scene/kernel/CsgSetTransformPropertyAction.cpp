#include "scene/kernel/CsgSetTransformPropertyAction.h"

#include "scene/kernel/CsgKernel.h"

CsgSetTransformPropertyAction::CsgSetTransformPropertyAction(CqvEntity* entity, std::int32_t dataId,
                                                             const CsgTransformParams& value)
    : m_entity(entity), m_dataId(dataId), m_newValue(value),
      m_oldValue(CsgKernel::GetTransformProperty(entity, dataId)) {}

CsgSetTransformPropertyAction::~CsgSetTransformPropertyAction() = default;

void CsgSetTransformPropertyAction::Write(const CsgTransformParams& value) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_entity == nullptr)
        return;
    kernel->SetTransformPropertyValue(m_entity, m_dataId, value);
}
