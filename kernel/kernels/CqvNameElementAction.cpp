/*
 * Do records the element's present name and then sets the new one; Undo puts the recorded name
 * back.
 */
#include "kernel/kernels/CqvNameElementAction.h"

#include "kernel/kernels/CqvKernel.h"

CqvNameElementAction::CqvNameElementAction(std::int32_t elementId, const CqvString& name)
    : m_elementId(elementId), m_newName(name) {}

CqvNameElementAction::~CqvNameElementAction() = default;

void CqvNameElementAction::Do() {
    auto* kernel = dynamic_cast<CqvKernel*>(GetHandler());
    if (kernel == nullptr)
        return;
    // Must come before the set: read afterwards, this would be the new name and Undo would restore
    // nothing.
    kernel->GetElementName(m_elementId, m_oldName);
    kernel->SetElementName(m_elementId, m_newName);
}

void CqvNameElementAction::Undo() {
    if (auto* kernel = dynamic_cast<CqvKernel*>(GetHandler()))
        kernel->SetElementName(m_elementId, m_oldName);
}

void CqvNameElementAction::Redo() {
    Do();
}
