// Reads a material's texture image again from its file. A file that is
// missing or holds no colour image changes nothing.
#pragma once

#include "texture/CtxChangeTextureImageAction.h"

class CtxReloadTextureAction : public CtxChangeTextureImageAction {
public:
    explicit CtxReloadTextureAction(CsgMaterial* material);
    ~CtxReloadTextureAction() override;

    CqvString Label() const override;
    Image* ComputeNewImage() override;
};
