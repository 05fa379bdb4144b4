// Places a sphere: uniform scaling through four points of its surface; free
// scaling an ellipsoid on the diameter p0 p1 with the second axis reaching
// p2 and the third the height of the fourth point; no scale a unit sphere
// through the first point, towards the second, added by the second click.
#pragma once

#include "tools/modelling/CtfCircleBaseObjectPlacement.h"

class CsgSphere;

class CtfSphericObjectPlacementTool : public CtfCircleBaseObjectPlacement {
public:
    CtfSphericObjectPlacementTool();

    const char* GetClassName() const override { return "CtfSphericObjectPlacementTool"; }
    void BeginPlacement(std::unique_ptr<CsgTransformed> object) override;
    std::unique_ptr<CsgTransformed> BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                                   const Vect& point, CsgDrawContext* context) override;
    Vect GetControlPoint(int index) override;
    int PointsToFinish() const override;

    // False when no sphere passes through the points (four coplanar ones).
    bool ComputeSphere(Vect& centre, double& radius, bool usePoint, const Vect& point) const;

private:
    double m_thirdAxis = 1.0;
};
