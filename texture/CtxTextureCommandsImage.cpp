// Texture image changes and the texture coordinates that follow them.
#include "texture/CtxTextureCommands.h"

void CtxTextureCommands::ReloadTexture(CsgMaterial*) {}

void CtxTextureCommands::ScaleTexture(float, CsgMaterial*) {}

void CtxTextureCommands::RotateTexture(CsgMaterial*, bool) {}

void CtxTextureCommands::FlipTexture(CsgMaterial*, bool) {}

void CtxTextureCommands::ResizeAllTextures(float) {}

CtxTextureCommands::Image* CtxTextureCommands::LoadTextureImage(CsgFileTexture&) {
    return nullptr;
}

CtxTextureCommands::Image* CtxTextureCommands::ScaleImage(const CtxTextureCommands::Image&, float) {
    return nullptr;
}

CtxTextureCommands::Image* CtxTextureCommands::RotateImage(const CtxTextureCommands::Image&, bool) {
    return nullptr;
}

CtxTextureCommands::Image* CtxTextureCommands::FlipImage(const CtxTextureCommands::Image&, bool) {
    return nullptr;
}

void CtxTextureCommands::RotateMaterialMapping(CsgMaterial*, bool) {}

void CtxTextureCommands::FlipMaterialMapping(CsgMaterial*, bool) {}
