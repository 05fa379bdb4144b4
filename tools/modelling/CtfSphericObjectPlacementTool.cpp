/*
 * Builds the sphere that the placement previews and finally adds, from the points clicked so far
 * and the cursor. BuildPrimitive picks a centre, radius and scaling by scale mode and by m_step,
 * the index of the point still open, then returns a fresh preview or hands the finished sphere to
 * Finish. ComputeSphere gives it the circle or sphere through the points. Where the points yield
 * no usable shape, BuildPrimitive returns the object it was given, so the last preview stays.
 */
#include "tools/modelling/CtfSphericObjectPlacementTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgSphere.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <cmath>

using namespace tfsnap;

namespace {

constexpr double kTiny = 1e-10;

} // namespace

namespace {

const bool g_CtfSphericObjectPlacementToolRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfSphericObjectPlacementTool>(
        "CtfSphericObjectPlacementTool");

} // namespace

CtfSphericObjectPlacementTool::CtfSphericObjectPlacementTool() {
    (void)g_CtfSphericObjectPlacementToolRegistered;
    m_pointsNeeded = 4;
}

int CtfSphericObjectPlacementTool::PointsToFinish() const {
    // Without scaling two clicks settle everything: a point of the surface and the direction in
    // which the unit sphere lies from it.
    return GetScaleMode() == ScaleMode::None ? 2 : m_pointsNeeded;
}

void CtfSphericObjectPlacementTool::BeginPlacement(std::unique_ptr<CsgTransformed> object) {
    auto preview = std::make_unique<CsgSphere>(1.0f, 360.0f, 10, 10);
    if (CtfkToolProperties* record = OwnRecord(); record != nullptr)
        record->SetPrimitiveType(preview->GetXSubdivisions());
    m_preview = std::move(preview);
    RefreshToolData(m_propertiesIndex);
    m_kind = kSphere;
    CtfObjectPlacementTool::BeginPlacement(std::move(object));
}

bool CtfSphericObjectPlacementTool::ComputeSphere(Vect& centre, double& radius, bool usePoint,
                                                  const Vect& point) const {
    // Fewer than four points fix only a circle, so these steps report success without the
    // determinant test below.
    if (m_step < 3) {
        ComputeCircle(centre, radius, usePoint, point, m_step);
        return true;
    }
    const Vect& p0 = GetPoint(0);
    const Vect q[3] = {GetPoint(1) - p0, GetPoint(2) - p0, (m_step == 3 ? point : GetPoint(3)) - p0};
    // |c - p0| equal for all four: 2 qi . c' = |qi|^2 with c' = c - p0.
    const double det = q[0].Dot(q[1].Cross(q[2]));
    // Zero when the four points are coplanar; the negated comparison rejects NaN as well.
    if (!(std::fabs(det) > kTiny))
        return false;
    // Cramer's rule. With q = (2,0,0), (0,2,0), (0,0,2) det is 8, the sum is (16,16,16), and times
    // 0.5 / 8 gives c = (1,1,1) with radius 1.732.
    const Vect c = (q[1].Cross(q[2]) * q[0].Dot(q[0]) + q[2].Cross(q[0]) * q[1].Dot(q[1]) +
                    q[0].Cross(q[1]) * q[2].Dot(q[2])) *
                   (0.5 / det);
    centre = p0 + c;
    radius = Length(c);
    return std::isfinite(radius);
}

std::unique_ptr<CsgTransformed>
CtfSphericObjectPlacementTool::BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                              const Vect& point, CsgDrawContext* context) {
    if (m_step == -1)
        return nullptr;
    const ScaleMode mode = GetScaleMode();
    Vect centre;
    double radius = 1.0;
    Vect scaling;
    Vect x(1.0, 0.0, 0.0);
    Vect n;
    bool framed = false;
    if (mode == ScaleMode::None) {
        if (m_step == 0) {
            centre = point;
        } else {
            const Vect towards = (m_step >= 2 ? GetPoint(1) : point) - GetPoint(0);
            // One unit from the first point, so the surface passes through it: p0 = (0,0,0) and a
            // cursor at (5,0,0) give the centre (1,0,0). Coinciding points fall back to the x
            // direction.
            centre = GetPoint(0) + (Length(towards) > kTiny ? Normalised(towards) : Vect(1.0, 0.0, 0.0));
            if (m_step >= 2)
                preview = false;
        }
        scaling = Vect(1.0, 1.0, 1.0);
    } else if (mode == ScaleMode::Free && m_step >= 2) {
        ComputeCircle(centre, radius, false, point, 1);
        const Vect& p0 = GetPoint(0);
        x = Normalised(GetPoint(1) - p0);
        const Vect side = (m_step == 2 ? point : GetPoint(2)) - p0;
        // The part of p2 at right angles to the diameter: p0 = (0,0,0), p1 = (4,0,0), p2 = (1,3,0)
        // give (0,3,0), so e2 is 3.
        const Vect across = side - x * x.Dot(side);
        const double e2 = Length(across);
        // The signed height is measured only while the fourth point is open; later steps reuse the
        // stored value.
        if (m_step == 3) {
            const Vect normal = Normalised((GetPoint(1) - p0).Cross(GetPoint(2) - GetPoint(1)));
            m_thirdAxis = (point - GetPoint(2)).Dot(normal);
        }
        const double e3 = m_step == 2 ? e2 : m_thirdAxis;
        if (!(e2 > kTiny) || !(std::fabs(e3) > kTiny))
            return object;
        n = Normalised(x.Cross(across));
        // A mirrored ellipsoid would face inwards: the third axis keeps its size.
        scaling = Vect(radius, e2, std::fabs(e3));
        framed = true;
    } else {
        if (!ComputeSphere(centre, radius, preview, point))
            return object; // no sphere: the preview keeps the last one
        if (m_step == 0)
            radius *= PixelSize(context, point, 50);
        scaling = Vect(radius, radius, radius);
    }
    if (!(radius > kTiny))
        return object;

    auto sphere = std::make_unique<CsgSphere>(1.0f, 360.0f, m_segments, m_segments);
    if (framed) {
        SetFrame(*sphere, x, n.Cross(x), n);
    } else if (mode != ScaleMode::None && BaseNormal(point, n)) {
        const Vect a = Across(n, Vect(1.0, 0.0, 0.0));
        SetFrame(*sphere, n * -1.0, a, (n * -1.0).Cross(a));
        if (m_step == 0 && (m_cursor.x != 0 || m_cursor.y != 0))
            centre = centre + n * radius; // resting on the surface under the cursor
    }
    sphere->GetTransformParams().SetScaling(scaling);
    sphere->GetTransformParams().SetTranslation(centre);
    sphere->OnPropertyChanged(Csg3DPrimitive::kTransformId);
    // The old preview is released before the new sphere goes to the caller or to Finish; null
    // means that nothing is left to preview.
    object.reset();
    if (preview)
        return sphere;
    Finish(std::move(sphere));
    return nullptr;
}

CtfSphericObjectPlacementTool::Vect CtfSphericObjectPlacementTool::GetControlPoint(int index) {
    if (index < m_step && index >= 0)
        return GetPoint(index);
    // The far end of the unit sphere's diameter, two units from the first point, whatever the
    // cursor's distance.
    if (index == m_step && m_step == 1 && GetScaleMode() == ScaleMode::None) {
        const Vect d = m_currentPoint - GetPoint(0);
        if (Length(d) > kTiny)
            return GetPoint(0) + Normalised(d) * 2.0;
    }
    return m_currentPoint;
}
