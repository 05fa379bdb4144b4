#include "scene/CsgKernelAction.h"

#include "scene/CsgKernel.h"

CsgKernelAction::~CsgKernelAction() = default;

CsgKernel* CsgKernelAction::GetKernel() const {
    return dynamic_cast<CsgKernel*>(GetHandler());
}

CsgScene* CsgKernelAction::GetScene() const {
    CsgKernel* kernel = GetKernel();
    return kernel != nullptr ? kernel->GetScene() : nullptr;
}
