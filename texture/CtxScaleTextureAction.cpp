/*
 * Supplies the resized image for the base action by having the kernel scale the texture's current
 * image by the stored factor.
 */
#include "texture/CtxScaleTextureAction.h"

#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"

CtxScaleTextureAction::CtxScaleTextureAction(float factor, CsgMaterial* material)
    : CtxChangeTextureImageAction(material), m_factor(factor) {}

CtxScaleTextureAction::~CtxScaleTextureAction() = default;

CqvString CtxScaleTextureAction::Label() const {
    return "Resize Texture";
}

CtxScaleTextureAction::Image* CtxScaleTextureAction::ComputeNewImage() {
    CsgKernel* kernel = GetKernel();
    // A missing texture counts as a missing image, so the check below covers both before the
    // dereference.
    Image* image = GetTexture() != nullptr ? GetTexture()->GetImage() : nullptr;
    if (kernel == nullptr || image == nullptr)
        return nullptr;
    return kernel->ScaleImage(*image, m_factor);
}
