// Common base of the placement tools whose primitive stands on a circle:
// the circle through the first points and the segment count (16 unless the
// + and - keys changed it) of the built primitives.
#pragma once

#include "tools/modelling/CtfObjectPlacementTool.h"

class CtfCircleBaseObjectPlacement : public CtfObjectPlacementTool {
public:
    CtfCircleBaseObjectPlacement();

    const char* GetClassName() const override { return "CtfCircleBaseObjectPlacement"; }

    // The circle of the first points by mode: 0 at the point, radius 1;
    // 1 the diameter from p0 to the point (or to p1 without the flag);
    // 2 through p0, p1 and the point; three points on a line give the
    // diameter p0 p1.
    void ComputeCircle(Vect& centre, double& radius, bool usePoint, const Vect& point, int mode) const;

protected:
    // The base normal of the primitive: the plane of the placed points once
    // two are placed, else the up direction found under the first point;
    // false when none is known.
    bool BaseNormal(const Vect& point, Vect& n) const;
    // Turns the object so that its own axes are x, y, z (a right-handed
    // orthonormal frame in world space).
    static void SetFrame(CsgTransformed& object, const Vect& x, const Vect& y, const Vect& z);
    // A unit vector perpendicular to n, towards the hint when it can be.
    static Vect Across(const Vect& n, const Vect& hint);
    // Hands the finished primitive to the kernel and ends the placement.
    void Finish(std::unique_ptr<CsgTransformed> object);
};
