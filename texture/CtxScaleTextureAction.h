// Resizes a material's texture image by a factor (see
// CtxTextureCommands::ScaleImage for the sizes and the filter).
#pragma once

#include "texture/CtxChangeTextureImageAction.h"

class CtxScaleTextureAction : public CtxChangeTextureImageAction {
public:
    CtxScaleTextureAction(float factor, CsgMaterial* material);
    ~CtxScaleTextureAction() override;

    CqvString Label() const override;
    Image* ComputeNewImage() override;
    float GetFactor() const { return m_factor; }

private:
    float m_factor;
};
