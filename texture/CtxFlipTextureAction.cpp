#include "texture/CtxFlipTextureAction.h"

#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"

CtxFlipTextureAction::CtxFlipTextureAction(CsgMaterial* material, int direction)
    : CtxChangeTextureImageAction(material), m_direction(direction) {}

CtxFlipTextureAction::~CtxFlipTextureAction() = default;

CqvString CtxFlipTextureAction::Label() const {
    return "Flip Texture";
}

CtxFlipTextureAction::Image* CtxFlipTextureAction::ComputeNewImage() {
    CsgKernel* kernel = GetKernel();
    Image* image = GetTexture() != nullptr ? GetTexture()->GetImage() : nullptr;
    if (kernel == nullptr || image == nullptr)
        return nullptr;
    return kernel->FlipImage(*image, m_direction == 1);
}

void CtxFlipTextureAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // One notice after both the image and the coordinates changed.
    SetPublish(false);
    CtxChangeTextureImageAction::Do();
    kernel->FlipMaterialMapping(GetMaterial(), m_direction == 1);
    SetPublish(true);
    PublishTextureChanged();
}

// A mirror is its own inverse: undo mirrors the same way again (the other
// direction would leave the image turned half around).
void CtxFlipTextureAction::Undo() {
    Do();
}

void CtxFlipTextureAction::Redo() {
    Do();
}
