/*
 * Swaps a calibration result in and out of the document. The constructor changes nothing: it walks
 * the result, keeps an entry only where the locator, shot or marker is found, and pairs the
 * present value with the new one. Do and Redo write the after values and Undo the before values,
 * all through Apply. Entries are keyed by id and looked up again at each Apply, so the action
 * keeps no pointer to a locator, shot or marker, only the database pointer, which must stay valid
 * as long as the action is used.
 */
#include "scene/actions/CsgCalibrateAction.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvShot.h"
#include "scene/graph/CsgCalibrationNotifier.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"

namespace {

constexpr int kMarkerLayer = 4;
constexpr int kMarkerFrame = 0;

// The id names the scene object, not the document locator behind it. An object without a locator
// counts as not found, so callers use GetLocator() without testing it.
CsgLocator* LocatorObject(CqvDatabase* database, std::int32_t entityId) {
    if (database == nullptr || entityId == -1)
        return nullptr;
    auto* object = dynamic_cast<CsgLocator*>(database->GetEntity(entityId));
    return object != nullptr && object->GetLocator() != nullptr ? object : nullptr;
}

// Markers are filed under the document locator's id, so the entity id is translated first. A null
// database already ends at the LocatorObject test, before it is used here.
CqvMarker* FindMarker(CqvDatabase* database, std::int32_t shotId, std::int32_t entityId) {
    CsgLocator* object = LocatorObject(database, entityId);
    if (object == nullptr)
        return nullptr;
    return database->GetMarkerDatabase().Find(kMarkerLayer, kMarkerFrame, shotId, object->GetLocatorId());
}

CqvShot* FindShot(CqvDatabase* database, std::int32_t shotId) {
    return database != nullptr && shotId != -1 ? database->GetShot(shotId) : nullptr;
}

} // namespace

CsgCalibrateAction::CsgCalibrateAction(const CsgCalibrator::Points& points,
                                       const CsgCalibrator::Cameras& cameras,
                                       const CsgCalibrator::Residuals& residuals, CqvDatabase* database,
                                       const std::set<std::int32_t>& uncalibrated)
    : m_database(database) {
    for (const auto& [id, position] : points) {
        CsgLocator* object = LocatorObject(database, id);
        if (object == nullptr)
            continue;
        const CqvLocator* locator = object->GetLocator();
        LocatorState& state = m_locators[id];
        state.before = CqvVect3<double>(locator->m_x, locator->m_y, locator->m_z);
        // Lets undo return a locator to having no position, rather than leave it placed at its old
        // coordinates.
        state.hadPosition = locator->m_hasPosition;
        state.after = position;
        // Read now because Apply replaces the object's whole placement, pivots included.
        state.rotationPivotOffset = object->GetTransformParams().GetRotationPivotOffset();
        state.scalingPivotOffset = object->GetTransformParams().GetScalingPivotOffset();
    }
    for (const auto& [shotId, camera] : cameras) {
        CqvShot* shot = FindShot(database, shotId);
        CqvCameraParameters before;
        // A shot whose parameters cannot be read gets no entry, since undo would have nothing to
        // put back.
        if (shot == nullptr || !shot->GetCamera().GetParameters(before, -1))
            continue;
        CameraState& state = m_cameras[shotId];
        state.before = before;
        state.calibratedBefore = shot->GetCamera().IsCalibrated();
        state.after = camera;
    }
    for (const std::int32_t shotId : uncalibrated) {
        CqvShot* shot = FindShot(database, shotId);
        CqvCameraParameters before;
        // A camera the run computed wins over this list: with cameras for shots 3 and 5 and
        // uncalibrated shots 5 and 8, only 8 gets an entry here.
        if (cameras.count(shotId) != 0 || shot == nullptr || !shot->GetCamera().GetParameters(before, -1))
            continue;
        CameraState& state = m_cameras[shotId];
        // Equal on both sides, so that the calibrated flag alone differs between undo and redo. It
        // has to be set to false below, because a CameraState starts with calibratedAfter true.
        state.before = state.after = before;
        state.calibratedBefore = shot->GetCamera().IsCalibrated();
        state.calibratedAfter = false;
    }
    for (const auto& [id, byShot] : residuals) {
        for (const auto& [shotId, residual] : byShot) {
            const CqvMarker* marker = FindMarker(database, shotId, id);
            if (marker == nullptr)
                continue;
            ResidualState& state = m_residuals[id][shotId];
            state.before = marker->residual;
            state.after = residual;
        }
    }
}

CsgCalibrateAction::~CsgCalibrateAction() = default;

CqvString CsgCalibrateAction::Label() const {
    return CqvString("Calibrate");
}

void CsgCalibrateAction::Do() {
    Redo();
}

void CsgCalibrateAction::Undo() {
    Apply(false);
}

void CsgCalibrateAction::Redo() {
    Apply(true);
}

// Writes one side of every record. Locators, cameras and residuals are all in place before the
// kernel and the listeners are told, so that nobody reacts to a half-installed result.
void CsgCalibrateAction::Apply(bool after) {
    for (const auto& [id, state] : m_locators) {
        CsgLocator* object = LocatorObject(m_database, id);
        if (object == nullptr)
            continue;
        const CqvVect3<double>& p = after ? state.after : state.before;
        CsgTransformParams placement;
        placement.SetTranslation(p);
        // Without rotation or scaling a pivot moves nothing: the offsets
        // come back as they were.
        const CqvVect3<double>& r = state.rotationPivotOffset;
        const CqvVect3<double>& s = state.scalingPivotOffset;
        // The pivot is set as the opposite of the saved offset: an offset of (0, 2, 0) is given
        // back as the pivot (0, -2, 0).
        placement.SetScalingPivot(CqvVect3<double>(-s.x, -s.y, -s.z));
        placement.SetRotationPivot(CqvVect3<double>(-r.x, -r.y, -r.z));
        object->GetTransformParams() = placement;
        CqvLocator* locator = object->GetLocator();
        locator->m_x = p.x;
        locator->m_y = p.y;
        locator->m_z = p.z;
        // After a do or redo the flag is true in any case; after an undo it is true only if the
        // locator had a position when the action was built.
        locator->m_hasPosition = after || state.hadPosition;
    }
    for (const auto& [shotId, state] : m_cameras) {
        CqvShot* shot = FindShot(m_database, shotId);
        if (shot == nullptr)
            continue;
        CqvCamera& camera = shot->GetCamera();
        // When the parameters are refused, the flag and the scene camera are left alone too, so
        // that the flag never changes without the values it speaks for.
        if (!camera.SetParameters(after ? state.after : state.before, -1))
            continue;
        camera.SetCalibrated(after ? state.calibratedAfter : state.calibratedBefore, -1);
        if (CsgCamera* sceneCamera = FindShotCamera(shotId, m_database))
            CsgShotCamEditor(sceneCamera).UpdateFromShot(shot);
    }
    for (const auto& [id, byShot] : m_residuals)
        for (const auto& [shotId, state] : byShot)
            if (CqvMarker* marker = FindMarker(m_database, shotId, id))
                marker->residual = after ? state.after : state.before;
    if (CsgKernel* kernel = GetKernel())
        kernel->InvalidateCalibration();
    CsgCalibrationNotifier notifier;
    Publish(notifier);
}
