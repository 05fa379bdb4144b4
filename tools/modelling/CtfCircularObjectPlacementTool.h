// Places a disk: a point of its rim, the diameter, then the circle through
// the three points (aligned points: the circle on the diameter).
#pragma once

#include "tools/modelling/CtfCircleBaseObjectPlacement.h"

class CtfCircularObjectPlacementTool : public CtfCircleBaseObjectPlacement {
public:
    CtfCircularObjectPlacementTool();

    const char* GetClassName() const override { return "CtfCircularObjectPlacementTool"; }
    void BeginPlacement(std::unique_ptr<CsgTransformed> object) override;
    std::unique_ptr<CsgTransformed> BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                                   const Vect& point, CsgDrawContext* context) override;
    Vect GetControlPoint(int index) override;
};
