// Turns a material's texture image a quarter turn, left for direction 1 and
// right for direction 0, and the texture coordinates of the material's faces
// with it, so that the faces look as before. Undo turns both back the other
// way; the kept images of the base are not used.
#pragma once

#include "texture/CtxChangeTextureImageAction.h"

class CtxRotateTextureAction : public CtxChangeTextureImageAction {
public:
    CtxRotateTextureAction(CsgMaterial* material, int direction);
    ~CtxRotateTextureAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;
    Image* ComputeNewImage() override;
    int GetDirection() const { return m_direction; }

private:
    int m_direction;
};
