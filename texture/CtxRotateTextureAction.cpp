/*
 * Turns the image and the face mapping through the kernel and announces both with one notice. Undo
 * and Redo share one path, which flips the stored direction and runs Do again.
 */
#include "texture/CtxRotateTextureAction.h"

#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"

CtxRotateTextureAction::CtxRotateTextureAction(CsgMaterial* material, int direction)
    : CtxChangeTextureImageAction(material), m_direction(direction) {}

CtxRotateTextureAction::~CtxRotateTextureAction() = default;

CqvString CtxRotateTextureAction::Label() const {
    return "Rotate Texture 90 degrees";
}

CtxRotateTextureAction::Image* CtxRotateTextureAction::ComputeNewImage() {
    CsgKernel* kernel = GetKernel();
    Image* image = GetTexture() != nullptr ? GetTexture()->GetImage() : nullptr;
    if (kernel == nullptr || image == nullptr)
        return nullptr;
    return kernel->RotateImage(*image, m_direction == 1);
}

void CtxRotateTextureAction::Do() {
    CsgKernel* kernel = GetKernel();
    // Leaving before publishing is switched off means that without a kernel nothing changes and no
    // notice goes out.
    if (kernel == nullptr)
        return;
    // One notice after both the image and the coordinates changed.
    SetPublish(false);
    CtxChangeTextureImageAction::Do();
    kernel->RotateMaterialMapping(GetMaterial(), m_direction == 1);
    SetPublish(true);
    PublishTextureChanged();
}

void CtxRotateTextureAction::Undo() {
    // The flip is kept: after a Do with 1, Undo stores 0 and turns right, and Redo flips back to
    // 1.
    m_direction = m_direction == 0 ? 1 : 0;
    Do();
}

void CtxRotateTextureAction::Redo() {
    Undo();
}
