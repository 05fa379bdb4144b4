/*
 * Builds a disk by making a fresh CsgCircle from the points placed so far and the cursor. While
 * m_step is below 3 it doubles as the mode of ComputeCircle: a circle of preset size, then the
 * diameter, then three rim points. A preview goes back to the caller, while the final disk goes
 * through Finish, which ends the placement.
 */
#include "tools/modelling/CtfCircularObjectPlacementTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgCircle.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

using namespace tfsnap;

namespace {

const bool g_CtfCircularObjectPlacementToolRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfCircularObjectPlacementTool>(
        "CtfCircularObjectPlacementTool");

} // namespace

CtfCircularObjectPlacementTool::CtfCircularObjectPlacementTool() {
    (void)g_CtfCircularObjectPlacementToolRegistered;
    m_pointsNeeded = 3;
}

void CtfCircularObjectPlacementTool::BeginPlacement(std::unique_ptr<CsgTransformed> object) {
    m_preview = std::make_unique<CsgCircle>(1.0f, 360.0f, 16, 1, 1);
    // The segment count goes into the record's primitive type ahead of the refresh.
    if (CtfkToolProperties* record = OwnRecord(); record != nullptr)
        record->SetPrimitiveType(m_segments);
    RefreshToolData(m_propertiesIndex);
    m_kind = kDisk;
    CtfObjectPlacementTool::BeginPlacement(std::move(object));
}

std::unique_ptr<CsgTransformed>
CtfCircularObjectPlacementTool::BuildPrimitive(std::unique_ptr<CsgTransformed> object, bool preview,
                                               const Vect& point, CsgDrawContext* context) {
    if (m_step == -1)
        return nullptr;
    Vect centre;
    double radius = 1.0;
    if (m_step >= 3)
        ComputeCircle(centre, radius, false, GetPoint(2), 2);
    else
        ComputeCircle(centre, radius, preview, point, m_step);
    if (GetScaleMode() == ScaleMode::None)
        radius = 1.0;
    if (m_step == 0)
        radius *= PixelSize(context, point, 50);
    // Two clicks on one spot give radius 0; the test is written so that NaN is refused too, and
    // the caller gets its object back.
    if (!(radius > 1e-10))
        return object;

    auto disk = std::make_unique<CsgCircle>(static_cast<float>(radius), 360.0f, m_segments, 1, 1);
    Vect n(0.0, 0.0, 1.0);
    Vect x(1.0, 0.0, 0.0);
    if (BaseNormal(point, n)) {
        x = Across(n, m_step >= 1 ? GetPoint(0) - centre : Vect(1.0, 0.0, 0.0));
        // Taking n cross x as the y axis keeps the frame right-handed: n = Z and x = X give Y.
        SetFrame(*disk, x, n.Cross(x), n);
    }
    // Before the first point the rim passes through the cursor.
    if (m_step == 0)
        centre = centre - x * radius;
    disk->GetTransformParams().SetTranslation(centre);
    disk->OnPropertyChanged(Csg3DPrimitive::kTransformId);
    object.reset();
    if (preview)
        return disk;
    Finish(std::move(disk));
    return nullptr;
}

CtfCircularObjectPlacementTool::Vect CtfCircularObjectPlacementTool::GetControlPoint(int index) {
    // Index 2, and any index not placed yet, gives m_currentPoint.
    if (index < m_step && index >= 0 && index < 2)
        return GetPoint(index);
    return m_currentPoint;
}
