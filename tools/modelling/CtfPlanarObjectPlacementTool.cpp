/*
 * Builds a rectangle from three clicks, using the anchored turning and scaling of its base class.
 * BeginPlacement supplies the first preview, and BuildPrimitive makes a new plane at step 0 and
 * reshapes that same plane at steps 1 and 2. A final build passes it to Finish, which resets the
 * step.
 */
#include "tools/modelling/CtfPlanarObjectPlacementTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgPlane.h"
#include "tools/core/tfToolHost.h"

namespace {

const bool g_CtfPlanarObjectPlacementToolRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfPlanarObjectPlacementTool>(
        "CtfPlanarObjectPlacementTool");

} // namespace

CtfPlanarObjectPlacementTool::CtfPlanarObjectPlacementTool() {
    (void)g_CtfPlanarObjectPlacementToolRegistered;
    // One fewer than the inherited default of 4, as a rectangle has no height to fix.
    m_pointsNeeded = 3;
    ResetPlacement();
}

void CtfPlanarObjectPlacementTool::BeginPlacement(std::unique_ptr<CsgTransformed> object) {
    m_preview = std::make_unique<CsgPlane>(1.0f, m_segments, m_segments, 1);
    if (CtfkToolProperties* record = OwnRecord(); record != nullptr)
        record->SetPrimitiveType(m_segments);
    RefreshToolData(m_propertiesIndex);
    m_kind = kPlane;
    CtfObjectPlacementTool::BeginPlacement(std::move(object));
}

std::unique_ptr<CsgTransformed>
CtfPlanarObjectPlacementTool::BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                             const Vect& point, CsgDrawContext* context) {
    if (m_step < 0)
        return object;
    if (m_step == 0) {
        // Any plane passed in is dropped here, so turns and scalings only accumulate from step 1
        // on.
        object = std::make_unique<CsgPlane>(1.0f, m_segments, m_segments, 1);
        // The anchor is the negated offset, so it lands on the current point: with offset (0.5,
        // 0.5, 0), own (-0.5, -0.5, 0) maps to it.
        object->GetTransformParams().SetTranslation(m_currentPoint + m_defaultOffset);
        OrientBox(*object, point, context);
        if (GetScaleMode() != ScaleMode::None) {
            // No edge exists yet, so the size follows the screen, about 100 pixels; without a view
            // the scaling is 2.
            const double s = 2.0 * PixelSize(context, point, 50);
            ScaleAtAnchor(*object, Vect(s, s, s));
        }
        NotifyBoxTransform(*object);
    } else if (object != nullptr && (m_step == 1 || m_step == 2)) {
        OrientBox(*object, point, context);
    }
    if (object == nullptr || preview)
        return object;
    Finish(std::move(object));
    return nullptr;
}

CtfPlanarObjectPlacementTool::Vect CtfPlanarObjectPlacementTool::GetControlPoint(int index) {
    const Vect first = m_step > 0 ? GetPoint(0) : m_currentPoint;
    switch (index) {
    case 0:
        return first;
    case 1:
        // With first at the origin, no turn and scaling (2, 3, 2), this gives (2, 0, 0) and the
        // next case (2, 3, 0).
        return MoveAlongOwn(first, Vect(1.0, 0.0, 0.0));
    case 2:
        return MoveAlongOwn(first, Vect(1.0, 1.0, 0.0));
    default:
        return m_currentPoint;
    }
}
