// Display material of the selection highlight: its pass offers every visible
// object, each drawing only what is selected. Always active; its colour is
// the drawing context's.
#pragma once

#include "scene/drawing/CsgMaterial.h"

class CsgSelectionMaterial : public CsgMaterial {
public:
    CsgSelectionMaterial();
    ~CsgSelectionMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;
};
