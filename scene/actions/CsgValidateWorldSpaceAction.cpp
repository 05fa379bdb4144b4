/*
 * Applies the kernel's world space placement to the scene and reverts it. The constructor captures
 * scene, world space, transform and scale; Do and Undo hand the kernel the same four values and
 * differ only in the final flag, which is true for undo.
 */
#include "scene/actions/CsgValidateWorldSpaceAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgWorldSpace.h"

#include <cmath>

CsgValidateWorldSpaceAction::CsgValidateWorldSpaceAction(CsgKernel* kernel) : m_kernel(kernel) {
    if (kernel == nullptr)
        return;
    m_scene = kernel->GetScene();
    m_worldSpace = kernel->GetWorldSpace();
    if (m_worldSpace == nullptr)
        return;
    m_transform = m_worldSpace->GetTransformParams();
    // A scale that is no length ratio would make the move impossible to undo.
    const double scale = m_worldSpace->GetReferenceDistance() / m_worldSpace->GetScaleDistance();
    // A reference distance of 10 over a scale distance of 4 gives 2.5; 10 over 0 is infinite and 0
    // over 0 is not a number, and both become 1.
    m_scale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

CsgValidateWorldSpaceAction::~CsgValidateWorldSpaceAction() = default;

CqvString CsgValidateWorldSpaceAction::Label() const {
    return CqvString("Validate new WorldSpace");
}

void CsgValidateWorldSpaceAction::Do() {
    if (m_kernel != nullptr)
        m_kernel->ApplyWorldSpaceTransform(m_scene, m_worldSpace, m_transform, m_scale, false);
}

void CsgValidateWorldSpaceAction::Undo() {
    if (m_kernel != nullptr)
        m_kernel->ApplyWorldSpaceTransform(m_scene, m_worldSpace, m_transform, m_scale, true);
}
