/*
 * Builds a box over successive steps, carrying one object from call to call. BeginPlacement
 * prepares a unit cube and its bounds; BuildPrimitive then makes the real cube at step 0, turns it
 * at steps 1 and 2, and sets its height at step 3. Scaling left by earlier steps is read back at
 * step 3, so the object returned by one call must be passed to the next. A non-preview call from
 * step 0 onwards hands the object to Finish and returns null.
 */
#include "tools/modelling/CtfCubicObjectPlacementTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgCube.h"
#include "scene/graph/CsgDrawContext.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <cmath>

using namespace tfsnap;

namespace {

const bool g_CtfCubicObjectPlacementToolRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfCubicObjectPlacementTool>(
        "CtfCubicObjectPlacementTool");

} // namespace

CtfCubicObjectPlacementTool::CtfCubicObjectPlacementTool() {
    (void)g_CtfCubicObjectPlacementToolRegistered;
    m_pointsNeeded = 4;
    ResetPlacement();
}

void CtfCubicObjectPlacementTool::BeginPlacement(std::unique_ptr<CsgTransformed> object) {
    m_preview = std::make_unique<CsgCube>(1.0f, m_segments, m_segments, m_segments);
    Vect min;
    Vect max;
    // If no bounds can be computed, the previous box limits stay in force.
    if (MeshBounds(*m_preview, min, max)) {
        m_objectBoxMin = min;
        m_objectBoxMax = max;
    }
    if (CtfkToolProperties* record = OwnRecord(); record != nullptr)
        record->SetPrimitiveType(m_segments);
    RefreshToolData(m_propertiesIndex);
    m_kind = kCube;
    CtfObjectPlacementTool::BeginPlacement(std::move(object));
}

std::unique_ptr<CsgTransformed>
CtfCubicObjectPlacementTool::BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                            const Vect& point, CsgDrawContext* context) {
    if (m_step == -1)
        return object;
    // Each call at step 0 starts from a fresh cube, so nothing accumulates while the cursor moves.
    if (m_step == 0) {
        object = std::make_unique<CsgCube>(1.0f, m_segments, m_segments, m_segments);
        CsgTransformParams& p = object->GetTransformParams();
        // A cursor at exactly (0, 0) counts as absent, and the default offset is then left out.
        const bool atCursor = m_cursor.x != 0 || m_cursor.y != 0;
        p.SetTranslation(atCursor ? m_currentPoint + m_defaultOffset : m_currentPoint);
        // Without scaling the box takes the imported object's own size.
        if (m_kind == kImported) {
            // A flat extent becomes 1 to avoid a zero scale: a 4 x 0 x 2 object gets (4, 1, 2).
            const Vect size = m_objectBoxMax - m_objectBoxMin;
            ScaleAtAnchor(*object, Vect(size.x > 1e-10 ? size.x : 1.0, size.y > 1e-10 ? size.y : 1.0,
                                        size.z > 1e-10 ? size.z : 1.0));
        }
        OrientBox(*object, point, context);
        if (GetScaleMode() != ScaleMode::None) {
            const double s = 2.0 * PixelSize(context, point, 50);
            ScaleAtAnchor(*object, Vect(s, s, s));
        }
        NotifyBoxTransform(*object);
    } else if (object != nullptr && (m_step == 1 || m_step == 2)) {
        OrientBox(*object, point, context);
    } else if (object != nullptr && m_step == 3) {
        const Vect& p0 = GetPoint(0);
        const Vect& p1 = GetPoint(1);
        const Vect& p2 = GetPoint(2);
        // Corners (0,0,0), (2,0,0), (2,0,-1) give n = (0,1,0); a third corner at z = +1 flips n,
        // which m_widthNegative compensates for below.
        const Vect n = Normalised((p1 - p0).Cross(p2 - p1));
        Vect s = m_currentPoint;
        const double distance = (s - p1).Dot(n);
        // The point is still within 1e-5 of the base plane and would give no height, so the cursor
        // is snapped to the normal line through the third corner instead.
        if (distance * distance < 1e-10 && context != nullptr && context->GetCamera() != nullptr) {
            m_3DSnap.ClearSnap();
            m_3DSnap.SnapToLine(CqvLine3D(p2, n), m_cursor, *context);
            s = m_3DSnap.constrainedPoint;
        }
        const double h = (s - p2).Dot(n);
        CsgTransformParams& params = object->GetTransformParams();
        const Vect scaling = params.GetScaling();
        if (GetScaleMode() == ScaleMode::Free) {
            // A near-zero height keeps the last scaling rather than flattening the box.
            if (std::fabs(h) > 1e-10)
                ScaleAtAnchor(*object, Vect(scaling.x, m_widthNegative ? -h : h, scaling.z));
        } else if (object->LocalToWorldVector(Vect(0.0, 1.0, 0.0)).Dot(s - p2) < 0.0) {
            // Outside Free mode the point only picks the side: the height keeps its size and
            // changes sign.
            ScaleAtAnchor(*object, Vect(scaling.x, -scaling.y, scaling.z));
        }
        NotifyBoxTransform(*object);
    }
    if (object == nullptr || preview)
        return object;
    Finish(std::move(object));
    return nullptr;
}

CtfCubicObjectPlacementTool::Vect CtfCubicObjectPlacementTool::GetControlPoint(int index) {
    // Until the first corner is fixed, the current point stands in for it.
    const Vect first = m_step > 0 ? GetPoint(0) : m_currentPoint;
    switch (index) {
    case 0:
        return first;
    case 1:
        return MoveAlongOwn(first, Vect(1.0, 0.0, 0.0));
    case 2:
        return MoveAlongOwn(first, Vect(1.0, 0.0, -1.0));
    case 3:
        return MoveAlongOwn(first, Vect(1.0, 1.0, -1.0));
    default:
        return m_currentPoint;
    }
}
