// Display material of the faces and objects without a material of their own.
// Always active; its colour is the drawing context's.
#pragma once

#include "scene/drawing/CsgMaterial.h"

class CsgDefaultMaterial : public CsgMaterial {
public:
    CsgDefaultMaterial();
    ~CsgDefaultMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;
};
