// Places a box from four points: a corner, the length, the width and the
// height.
#pragma once

#include "tools/modelling/CtfPlanarBaseObjectPlacement.h"

class CtfCubicObjectPlacementTool : public CtfPlanarBaseObjectPlacement {
public:
    CtfCubicObjectPlacementTool();

    const char* GetClassName() const override { return "CtfCubicObjectPlacementTool"; }
    void BeginPlacement(std::unique_ptr<CsgTransformed> object) override;
    std::unique_ptr<CsgTransformed> BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                                   const Vect& point, CsgDrawContext* context) override;
    Vect GetControlPoint(int index) override;
};
