/*
 * Derives a cylinder from a base circle and a signed height, building a new body on every call
 * instead of altering the one passed in. BuildPrimitive gets the raw measures from
 * ComputeCylinder, lets the scale mode override them, then orients and positions the result. The
 * height is kept in m_height, which step 4 and GetControlPoint read, so BuildPrimitive has to run
 * before either can see the current value.
 */
#include "tools/modelling/CtfCylindricObjectPlacementTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgCylinder.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <cmath>

using namespace tfsnap;

namespace {

const bool g_CtfCylindricObjectPlacementToolRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfCylindricObjectPlacementTool>(
        "CtfCylindricObjectPlacementTool");

} // namespace

CtfCylindricObjectPlacementTool::CtfCylindricObjectPlacementTool() {
    (void)g_CtfCylindricObjectPlacementToolRegistered;
    m_pointsNeeded = 4;
}

// Without scaling the height is fixed at 1, so no fourth point is needed.
int CtfCylindricObjectPlacementTool::PointsToFinish() const {
    return GetScaleMode() == ScaleMode::None ? 3 : m_pointsNeeded;
}

void CtfCylindricObjectPlacementTool::BeginPlacement(std::unique_ptr<CsgTransformed> object) {
    m_preview = std::make_unique<CsgCylinder>(1.0f, 1.0f, 360.0f, 10, 1, 1);
    if (CtfkToolProperties* record = OwnRecord(); record != nullptr)
        record->SetPrimitiveType(m_segments);
    RefreshToolData(m_propertiesIndex);
    m_kind = kCylinder;
    CtfObjectPlacementTool::BeginPlacement(std::move(object));
}

void CtfCylindricObjectPlacementTool::ComputeCylinder(Vect& centre, double& radius, double& height,
                                                      bool usePoint, const Vect& point) {
    // These defaults survive for a step outside 0 to 4, where the centre is left untouched.
    radius = height = 1.0;
    switch (m_step) {
    case 0:
    case 1:
    case 2:
        ComputeCircle(centre, radius, usePoint, point, m_step);
        break;
    case 3: {
        // The circle is now frozen on the stored third point; the incoming point affects only the
        // height.
        ComputeCircle(centre, radius, false, GetPoint(2), 2);
        // The height point lies on the normal line through the third point,
        // where the step's constraint holds the snapped point.
        const Vect n = Normalised((GetPoint(1) - GetPoint(0)).Cross(GetPoint(2) - GetPoint(1)));
        // Signed: with n = (0,1,0), a point 2.5 below the third one gives -2.5.
        height = (point - GetPoint(2)).Dot(n);
        m_height = height;
        break;
    }
    case 4:
        ComputeCircle(centre, radius, false, GetPoint(2), 2);
        // The height was measured at the previous step, so the incoming point is ignored.
        height = m_height;
        break;
    default:
        break;
    }
}

std::unique_ptr<CsgTransformed>
CtfCylindricObjectPlacementTool::BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                                const Vect& point, CsgDrawContext* context) {
    if (m_step == -1)
        return nullptr;
    Vect centre;
    double radius = 1.0;
    double height = 1.0;
    ComputeCylinder(centre, radius, height, preview, point);
    const ScaleMode mode = GetScaleMode();
    if (mode == ScaleMode::None) {
        height = 1.0;
        radius = 1.0;
        if (m_step == 0) {
            // The radius is fixed at 1, so the centre sits one unit from the first point towards
            // the second, keeping the first on the rim: (0,0,0) and (5,0,0) give centre (1,0,0).
            // Coinciding points keep the centre already computed.
            centre = point;
        } else {
            const Vect towards = m_step == 1 ? point - GetPoint(0) : GetPoint(1) - GetPoint(0);
            if (Length(towards) > 1e-10)
                centre = GetPoint(0) + Normalised(towards);
        }
        // Nothing is left to choose by step 3, so even a preview call finishes the placement.
        if (m_step >= 3)
            preview = false;
    } else if (mode == ScaleMode::Uniform) {
        height = radius;
    }
    if (m_step == 0) {
        const double s = PixelSize(context, point, 50);
        radius *= s;
        height *= s;
    }
    // Stored after the mode and step 0 adjustments, replacing what ComputeCylinder saved, so the
    // control point matches the body drawn.
    m_height = height;

    Vect n(0.0, 1.0, 0.0);
    const bool oriented = BaseNormal(point, n);
    const Vect x = Across(n, m_step >= 1 ? GetPoint(0) - centre : Vect(1.0, 0.0, 0.0));
    // A body below the base is built the right way up, below it: the
    // lengths stay positive and the normals outwards.
    auto cylinder = std::make_unique<CsgCylinder>(
        static_cast<float>(radius), static_cast<float>(std::fabs(height)), 360.0f, m_segments, 1, 1);
    if (oriented)
        SetFrame(*cylinder, x, n, x.Cross(n));
    // The signed height shifts the middle: -4 gives a body of length 4 centred 2 below the base,
    // still touching it.
    cylinder->GetTransformParams().SetTranslation(centre + n * (0.5 * height));
    cylinder->OnPropertyChanged(Csg3DPrimitive::kTransformId);
    object.reset();
    if (preview)
        return cylinder;
    Finish(std::move(cylinder));
    return nullptr;
}

CtfCylindricObjectPlacementTool::Vect CtfCylindricObjectPlacementTool::GetControlPoint(int index) {
    if (index < m_step && index >= 0)
        return GetPoint(index);
    // Shows the far end of the unit circle's diameter, two units from the first point, however
    // distant the cursor is.
    if (index == m_step && m_step == 1 && GetScaleMode() == ScaleMode::None) {
        const Vect d = m_currentPoint - GetPoint(0);
        if (Length(d) > 1e-10)
            return GetPoint(0) + Normalised(d) * 2.0;
    }
    // Uses the stored height, sign included, so the handle follows a body built below the base.
    if (index == 3 && m_step == 3) {
        Vect n;
        if (BaseNormal(m_currentPoint, n))
            return GetPoint(2) + n * m_height;
    }
    return m_currentPoint;
}
