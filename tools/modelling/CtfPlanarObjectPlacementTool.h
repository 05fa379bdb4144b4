// Places a rectangle from three points: a corner, the length and the width.
#pragma once

#include "tools/modelling/CtfPlanarBaseObjectPlacement.h"

// Steps 0 to 2 place the corner, the length and the width; a final build returns null because the
// plane has been handed over.
class CtfPlanarObjectPlacementTool : public CtfPlanarBaseObjectPlacement {
public:
    CtfPlanarObjectPlacementTool();

    const char* GetClassName() const override { return "CtfPlanarObjectPlacementTool"; }
    void BeginPlacement(std::unique_ptr<CsgTransformed> object) override;
    std::unique_ptr<CsgTransformed> BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                                   const Vect& point, CsgDrawContext* context) override;
    Vect GetControlPoint(int index) override;

protected:
    // The plane lies in own x and y, so OrientBox puts the width into the y scaling.
    Vect UpAxis() const override { return Vect(0.0, 0.0, 1.0); }
};
