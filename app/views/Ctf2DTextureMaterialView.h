// The shot strip of a material's properties: the shots from which the
// selected material's texture was extracted. It adds nothing to the shot
// strip; the material page makes it by its class and sets it up (small
// cells, picked shots only, no picking, material mode).
#pragma once

#include "app/views/Ctf2DShotsView.h"

class Ctf2DTextureMaterialView : public Ctf2DShotsView {
public:
    Ctf2DTextureMaterialView();
    ~Ctf2DTextureMaterialView() override;
    const char* GetClassName() const override { return "Ctf2DTextureMaterialView"; }
};
