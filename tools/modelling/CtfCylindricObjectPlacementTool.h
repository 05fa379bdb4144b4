// Places a cylinder: three points of its base circle and a height point on
// the base normal through the third (uniform scaling: the height is the
// radius; no scale: a unit cylinder touching the first point, oriented by
// the second and third).
#pragma once

#include "tools/modelling/CtfCircleBaseObjectPlacement.h"

class CtfCylindricObjectPlacementTool : public CtfCircleBaseObjectPlacement {
public:
    CtfCylindricObjectPlacementTool();

    const char* GetClassName() const override { return "CtfCylindricObjectPlacementTool"; }
    void BeginPlacement(std::unique_ptr<CsgTransformed> object) override;
    std::unique_ptr<CsgTransformed> BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                                   const Vect& point, CsgDrawContext* context) override;
    Vect GetControlPoint(int index) override;
    int PointsToFinish() const override;

    void ComputeCylinder(Vect& centre, double& radius, double& height, bool usePoint, const Vect& point);
    double GetHeight() const { return m_height; }

private:
    double m_height = 1.0;
};
