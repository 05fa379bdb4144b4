/*
 * Supplies the image for the base class's texture change by having the kernel load it from the
 * texture; without a kernel or a texture it returns null, meaning no new image.
 */
#include "texture/CtxReloadTextureAction.h"

#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"

CtxReloadTextureAction::CtxReloadTextureAction(CsgMaterial* material) : CtxChangeTextureImageAction(material) {}

CtxReloadTextureAction::~CtxReloadTextureAction() = default;

CqvString CtxReloadTextureAction::Label() const {
    return "Reload Texture";
}

CtxReloadTextureAction::Image* CtxReloadTextureAction::ComputeNewImage() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || GetTexture() == nullptr)
        return nullptr;
    return kernel->LoadTextureImage(*GetTexture());
}
