/*
 * Casts the bound handler to the scene kernel on each call and gets the scene from that kernel.
 */
#include "scene/kernel/CsgKernelAction.h"

#include "scene/kernel/CsgKernel.h"

CsgKernelAction::~CsgKernelAction() = default;

CsgKernel* CsgKernelAction::GetKernel() const {
    return dynamic_cast<CsgKernel*>(GetHandler());
}

CsgScene* CsgKernelAction::GetScene() const {
    CsgKernel* kernel = GetKernel();
    return kernel != nullptr ? kernel->GetScene() : nullptr;
}
