// Display material of the wireframe drawing mode: its pass draws every visible
// object into the depth buffer only, so that faces hide the edges behind
// them. Always active; its colour is the drawing context's.
#pragma once

#include "scene/drawing/CsgMaterial.h"

class CsgWireframeMaterial : public CsgMaterial {
public:
    CsgWireframeMaterial();
    ~CsgWireframeMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;
};
