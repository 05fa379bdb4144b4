// Mirrors a material's texture image, its rows reversed for direction 1 and
// its columns for direction 0, and the texture coordinates of the
// material's faces with it (v or u becomes 1 minus itself). Undo and redo
// mirror both the same way again; the kept images of the base are not used.
#pragma once

#include "texture/CtxChangeTextureImageAction.h"

class CtxFlipTextureAction : public CtxChangeTextureImageAction {
public:
    CtxFlipTextureAction(CsgMaterial* material, int direction);
    ~CtxFlipTextureAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    Image* ComputeNewImage() override;
    int GetDirection() const { return m_direction; }

private:
    int m_direction;
};
