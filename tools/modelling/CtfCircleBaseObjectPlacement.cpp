/*
 * Gives the circle tools their shared arithmetic: a circle from the points placed so far, a normal
 * for the base, and a frame that stands the primitive on it. The normal from BaseNormal and a hint
 * go through Across to get an x axis, and the three axes then go to SetFrame. Finish comes last,
 * since it gives the object away and sets m_step to -1.
 */
#include "tools/modelling/CtfCircleBaseObjectPlacement.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "scene/objects/Csg3DPrimitive.h"
#include "tools/core/tfSnapGeometry.h"

#include <cmath>

using namespace tfsnap;

namespace {

constexpr double kTiny = 1e-10;

} // namespace

CtfCircleBaseObjectPlacement::CtfCircleBaseObjectPlacement() {
    ResetPlacement();
    m_segments = 16;
}

void CtfCircleBaseObjectPlacement::ComputeCircle(Vect& centre, double& radius, bool usePoint,
                                                 const Vect& point, int mode) const {
    radius = 1.0;
    const Vect& p0 = GetPoint(0);
    switch (mode) {
    case 0:
        centre = point;
        break;
    case 1: {
        const Vect x = usePoint ? point : GetPoint(1);
        centre = (p0 + x) * 0.5;
        radius = Length(p0 - centre);
        break;
    }
    case 2: {
        const Vect& p1 = GetPoint(1);
        const Vect a = p0 - p1;
        const Vect b = point - p1;
        // With p1 at the origin, p0 = (2,0,0) and point = (0,2,0) give n = (0,0,4) and t =
        // (32,32,0); divided by 2 * 16 that is the centre (1,1,0), with radius sqrt 2.
        const Vect n = a.Cross(b);
        if (Length(n) > kTiny) {
            // The circumcentre of the three points, in their plane.
            const Vect t = (b * a.Dot(a) - a * b.Dot(b)).Cross(n);
            centre = p1 + t * (1.0 / (2.0 * n.Dot(n)));
        } else {
            // On a line: the circle on the diameter p0 p1, never the origin.
            centre = (p0 + p1) * 0.5;
        }
        radius = Length(p1 - centre);
        break;
    }
    default:
        break;
    }
}

bool CtfCircleBaseObjectPlacement::BaseNormal(const Vect& point, Vect& n) const {
    Vect candidate;
    // Aligned or coincident points give a near-zero cross product and fall through to the stored
    // normals; n is written only when the result is true.
    if (m_step >= 3)
        candidate = (GetPoint(1) - GetPoint(0)).Cross(GetPoint(2) - GetPoint(1));
    else if (m_step == 2)
        candidate = (GetPoint(1) - GetPoint(0)).Cross(point - GetPoint(1));
    if (Length(candidate) > kTiny) {
        n = Normalised(candidate);
        return true;
    }
    if (Length(m_baseNormal) > kTiny) {
        n = Normalised(m_baseNormal);
        return true;
    }
    if (m_snapMesh != nullptr && Length(m_surfaceNormal) > kTiny) {
        n = Normalised(m_snapMesh->LocalToWorldVector(m_surfaceNormal));
        return true;
    }
    return false;
}

CtfCircleBaseObjectPlacement::Vect CtfCircleBaseObjectPlacement::Across(const Vect& n, const Vect& hint) {
    Vect x = hint - n * n.Dot(hint);
    if (Length(x) > kTiny)
        return Normalised(x);
    // The hint runs along n, so a world axis stands in: X, or Y once |n.x| reaches 0.9 and X would
    // be nearly parallel.
    const Vect a = std::fabs(n.x) < 0.9 ? Vect(1.0, 0.0, 0.0) : Vect(0.0, 1.0, 0.0);
    return Normalised(a - n * n.Dot(a));
}

void CtfCircleBaseObjectPlacement::SetFrame(CsgTransformed& object, const Vect& x, const Vect& y,
                                            const Vect& z) {
    // Grouped by coordinate, so that the axes form the columns.
    const CqvMatrix33 r(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    double angles[3] = {0.0, 0.0, 0.0};
    EulerAnglesFromRotation(r, angles);
    object.GetTransformParams().SetRotation(Vect(angles[0], angles[1], angles[2]));
    object.OnPropertyChanged(Csg3DPrimitive::kTransformId);
}

void CtfCircleBaseObjectPlacement::Finish(std::unique_ptr<CsgTransformed> object) {
    AddToScene(std::move(object));
    m_preview.reset();
    m_step = -1;
    m_ready = true;
}
