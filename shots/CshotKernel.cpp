/*
 * Carries out edits to shots, camera devices, contours, overlays and cameras, and makes them
 * undoable. A request such as DeleteShot or ChangeFocalInfo wraps the edit in an action for
 * PerformAction; the action calls back into a worker such as ReleaseShot or SetFocalInfo, which
 * alters the database and tells the rest of the program. The workers record nothing for undo, so
 * callers that need it must use the requests. Drags run as Begin, Update and End on one current
 * action. Missing image files and EXIF focal lengths are handled here as well.
 */
#include "shots/CshotKernel.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/contours/CqvMaskContour.h"
#include "database/shots/CqvShot.h"
#include "foundation/files/PathUtils.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/sequences/qvSequencePattern.h"
#include "kernel/notices/CqvAddCameraDeviceNotifier.h"
#include "kernel/notices/CqvAddShotNotifier.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/notices/CqvReleaseCameraDeviceNotifier.h"
#include "kernel/notices/CqvReleaseShotNotifier.h"
#include "kernel/notices/CqvShotCameraChangeNotifier.h"
#include "kernel/notices/CqvShotNotFoundNotifier.h"
#include "kernel/notices/CqvShotOverlayChangeNotifier.h"
#include "kernel/notices/CqvShotSequenceChangeNotifier.h"
#include "kernel/notices/CqvShotTransformationChangeNotifier.h"
#include "kernel/notices/CshotPolygon2DNotifier.h"
#include "kernel/data/qvMessageText.h"
#include "shots/CqvAddContourNodeAction.h"
#include "shots/CqvDeleteContourNodesAction.h"
#include "shots/CqvMoveContourNodesAction.h"
#include "shots/CqvMoveContoursAction.h"
#include "shots/CshotAddCameraDeviceAction.h"
#include "shots/CshotAddShotAction.h"
#include "shots/CshotChangeCameraAction.h"
#include "shots/CshotChangeDistoInfoAction.h"
#include "shots/CshotChangeFilmBackInfoAction.h"
#include "shots/CshotChangeFocalInfoAction.h"
#include "shots/CshotChangeOverlayAction.h"
#include "shots/CshotChangePPointInfoAction.h"
#include "shots/CshotChangeScanInfoAction.h"
#include "shots/CshotChangeTransformationAction.h"
#include "shots/CshotCreateContourAction.h"
#include "shots/CshotDeleteCameraDeviceAction.h"
#include "shots/CshotDeleteShotAction.h"
#include "shots/CshotRemoveContourAction.h"
#include "shots/qvExif.h"
#include "shots/qvShotMessages.h"

#include <vector>

namespace {

// Data ids refreshed by the operations.
constexpr std::int32_t kCameraIds[] = {4000034, 4000035, 4000036, 4000037, 4000038, 4000040, 4000041};

// EXIF tags read for the focal length.
constexpr std::int32_t kTagFocalLength35 = 41989;
constexpr std::int32_t kTagFocalLength = 37386;
// Pixels per unit across the sensor; together with the unit and the pixel width it gives the
// sensor's width.
constexpr std::int32_t kTagFocalPlaneXResolution = 41486;
constexpr std::int32_t kTagFocalPlaneUnit = 41488;
constexpr std::int32_t kTagPixelXDimension = 40962;

// The focal lengths lenses are made with. A lens's own focal length: from
// the ultra-wide modules of phones (about 1.5 mm) to Canon's 5200 mm mirror
// lens. In 35 mm terms: from the widest rectilinear lenses (9 mm on full
// frame; the 6 to 8 mm fisheyes are not pinhole cameras, and a pinhole
// model of them wants a field of view beyond 130 degrees) to a 5200 mm lens
// on a 1.6 crop sensor (8320 mm). Margins round both ranges outward.
// Outside, a value is an "unknown" (EXIF writes 0 for it) or a corrupt tag.
constexpr double kShortestLens = 1.0;
constexpr double kLongestLens = 5200.0;
constexpr double kShortest35 = 8.0;
constexpr double kLongest35 = 10000.0;

// Both bounds belong to the range. NaN fails, since every comparison with it is false.
bool PlausibleLens(double millimetres) {
    return millimetres >= kShortestLens && millimetres <= kLongestLens;
}
// Tests the EXIF 35 mm value and also the two values that ReadExifCameraData computes itself.
bool Plausible35(double millimetres) {
    return millimetres >= kShortest35 && millimetres <= kLongest35;
}

// Whether the sequence delivers its first frame; the frame is not kept locked.
bool DeliversFirstFrame(CqvImageSequence* sequence) {
    const int first = sequence->GetFirstFrame();
    if (sequence->GetImage(first) == nullptr)
        return false;
    // Pairs with the one successful GetImage above; without it the frame would stay locked.
    sequence->UnlockFrame(first);
    return true;
}

} // namespace

CshotKernel::CshotKernel() = default;

CshotKernel::~CshotKernel() = default;

void CshotKernel::RegisterIds() {
    RegisterIdRanges(4000000, 4000007, 4000008, 4000073, 4000074, 4000086);
}

// Returns a copy of the selected ids, so callers may change the database or the selection while
// they loop over it. The list is empty both without a database and without a selection.
std::vector<std::int32_t> CshotKernel::Selected(int kind) {
    std::vector<std::int32_t> ids;
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || !database->HasSelection(kind))
        return ids;
    for (auto cursor = database->GetSelection(kind); !cursor.IsDone(); cursor.Next())
        ids.push_back(*cursor.GetCurrent());
    return ids;
}

// Needs exactly one selected shot; none or several give null. A list with one id proves that there
// is a database, so it is not tested again.
CqvShot* CshotKernel::SingleShot() {
    const std::vector<std::int32_t> ids = Selected(kShotKind);
    return ids.size() == 1 ? GetDatabase()->GetShot(ids.front()) : nullptr;
}

CqvCameraDevice* CshotKernel::SingleDevice() {
    const std::vector<std::int32_t> ids = Selected(kCameraDeviceKind);
    return ids.size() == 1 ? GetDatabase()->GetCameraDevice(ids.front()) : nullptr;
}

void CshotKernel::Refresh(std::int32_t id) {
    NotifyDataChanged(id, CqvDataControl::kAspectAll);
}

void CshotKernel::MarkModified() {
    if (CqvDatabase* database = GetDatabase())
        database->SetModified(true);
}

void CshotKernel::PublishPolygonChange() {
    CshotPolygon2DNotifier notifier;
    Publish(notifier);
}

// The number picks the text and, with remember set, is also the key under which the prompt can be
// silenced.
void CshotKernel::Prompt(std::int32_t message, bool remember) {
    Prompt(message, qvShotMessage(message), remember);
}

// Takes a finished text, for messages with names filled in, while the number still serves as the
// remember key.
void CshotKernel::Prompt(std::int32_t message, const CqvString& text, bool remember) {
    CqvMessagePromptNotifier notifier(text, CqvMessagePromptNotifier::kIconInformation,
                                      CqvMessagePromptNotifier::kButtonsOk, CqvMessagePromptNotifier::kOk);
    // A prompt under its own number may be silenced by the user for good.
    if (remember)
        notifier.SetRememberKey(message);
    Publish(notifier);
}

// Contours.

void CshotKernel::UpdateContours(const PolygonMap& polygons) {
    // The edit comes first, so that whoever receives the notice finds the new contours.
    Editor::UpdateContours(polygons);
    PublishPolygonChange();
}

void CshotKernel::MoveContourNodes(std::int32_t id, const NodeMap& nodes) {
    Editor::MoveContourNodes(id, nodes);
    PublishPolygonChange();
}

bool CshotKernel::InsertContourNode(std::int32_t id, const NodeIterator& position, const Point& point) {
    const bool inserted = Editor::InsertContourNode(id, position, point);
    // Sent whether or not a node went in; the caller learns the outcome from the return value.
    PublishPolygonChange();
    return inserted;
}

// Puts a copy in place of contour id, under the same id, in the mask of the single selected shot
// at frame 0. The database holds the returned polygon; null means that the copy was deleted again.
CshotKernel::Polygon* CshotKernel::DuplicatePolygon(std::int32_t id, const std::vector<NodeIterator>& nodes) {
    Polygon* copy = Editor::DuplicatePolygon(id, nodes);
    if (copy == nullptr)
        return nullptr;
    const std::vector<std::int32_t> shots = Selected(kShotKind);
    if (shots.size() != 1) {
        delete copy;
        return nullptr;
    }
    // The old contour has to leave first, because the copy goes in under its id.
    Polygon* old = RemoveContourFromShot(shots.front(), 0, id);
    if (old == nullptr) {
        // Not a contour of that shot's mask: the old contour stays as it was.
        delete copy;
        return nullptr;
    }
    // RemoveContourFromShot handed the old contour over, so it is deleted here.
    delete old;
    // A result of -1 does not settle who holds the copy: AddContourToShot also returns it when the
    // database took the polygon but the shot has no contour mask. Deleting the copy in that case
    // would leave the database with a dangling pointer, hence the second test.
    if (AddContourToShot(shots.front(), 0, copy, id) == -1 && GetDatabase()->GetContour(id) != copy) {
        delete copy;
        return nullptr;
    }
    PublishPolygonChange();
    return copy;
}

// Puts the polygon into the database and then into the shot's mask. A return of -1 means either
// that the database refused it or that the shot is missing or has no contour mask; in the second
// case the database already holds the polygon. A caller that must know who owns it asks
// GetContour, as CshotCreateContourAction does.
std::int32_t CshotKernel::AddContourToShot(std::int32_t shotId, int frame, Polygon* polygon, std::int32_t id) {
    const std::int32_t added = AddContour(polygon, id);
    if (added == -1)
        return -1;
    CqvShot* shot = GetDatabase()->GetShot(shotId);
    if (shot == nullptr || !shot->HasContourMask())
        return -1;
    // Uses the id that AddContour returned, since the one passed in may be -1.
    static_cast<CqvMaskContour*>(shot->GetMask())->AddContour(polygon, added, frame);
    PublishPolygonChange();
    return added;
}

// Takes the contour out of the database and the mask and hands it to the caller, who must delete
// it or put it back.
CshotKernel::Polygon* CshotKernel::RemoveContourFromShot(std::int32_t shotId, int frame, std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || FindPolygon(id) == nullptr)
        return nullptr;
    CqvShot* shot = database->GetShot(shotId);
    if (shot == nullptr || !shot->HasContourMask())
        return nullptr;
    // Released only after the shot and its mask are known to exist, so that an early return leaves
    // the contour where it was.
    Polygon* polygon = ReleaseContour(id);
    if (polygon == nullptr)
        return nullptr;
    static_cast<CqvMaskContour*>(shot->GetMask())->RemoveContour(id, frame);
    PublishPolygonChange();
    return polygon;
}

// Hands the polygon over: from here on the action or the database holds it, and the caller must
// not delete it.
void CshotKernel::CreateContour(std::int32_t shotId, int frame, Polygon* polygon) {
    PerformAction(new CshotCreateContourAction<Polygon>(shotId, frame, polygon), false);
}

void CshotKernel::RemoveContour(std::int32_t shotId, int frame, const std::set<std::int32_t>& ids) {
    PerformAction(new CshotRemoveContourAction(shotId, frame, ids), false);
}

// Opens a drag. The action has to stay the current one until EndMoveContours, because the later
// steps find it through GetCurrentAction.
void CshotKernel::BeginMoveContours(const std::set<std::int32_t>& ids) {
    auto* action = new CqvMoveContoursAction<Polygon>(ids);
    action->SetReady();
    PerformAction(action, false);
}

void CshotKernel::UpdateMoveContours(double dx, double dy) {
    // The cast gives null when there is no current action or it is of another kind, so a stray
    // update does nothing.
    auto* action = dynamic_cast<CqvMoveContoursAction<Polygon>*>(GetCurrentAction());
    if (action == nullptr)
        return;
    action->Translate(dx, dy);
    // Performs the same action object again instead of a new one, so a drag remains one action
    // however many updates it gets.
    PerformAction(action, false);
}

void CshotKernel::EndMoveContours() {
    // The type test keeps a late End from committing some other current action.
    if (dynamic_cast<CqvMoveContoursAction<Polygon>*>(GetCurrentAction()) != nullptr)
        CommitCurrentAction();
}

// Works like BeginMoveContours, but for the nodes of one contour, given by their indices.
void CshotKernel::BeginMoveContourNodes(std::int32_t id, const std::set<std::int32_t>& indices) {
    auto* action = new CqvMoveContourNodesAction<Polygon>(id, indices);
    action->SetReady();
    PerformAction(action, false);
}

void CshotKernel::UpdateMoveContourNodes(double dx, double dy) {
    auto* action = dynamic_cast<CqvMoveContourNodesAction<Polygon>*>(GetCurrentAction());
    if (action == nullptr)
        return;
    action->Translate(dx, dy);
    PerformAction(action, false);
}

void CshotKernel::EndMoveContourNodes() {
    if (dynamic_cast<CqvMoveContourNodesAction<Polygon>*>(GetCurrentAction()) != nullptr)
        CommitCurrentAction();
}

void CshotKernel::AddContourNode(std::int32_t id, const NodeIterator& position, const Point& point) {
    PerformAction(new CqvAddContourNodeAction<Polygon>(id, position, point), false);
}

void CshotKernel::DeleteContourNodes(std::int32_t id, const std::vector<NodeIterator>& nodes) {
    PerformAction(new CqvDeleteContourNodesAction<Polygon>(id, nodes), false);
}

// Shots and camera devices.

std::int32_t CshotKernel::AddShot(CqvShot* shot) {
    // The action belongs to the manager once performed (a short history may
    // even drop it at once): the id is taken as the insertion gives it.
    m_lastInserted = -1;
    PerformAction(new CshotAddShotAction(shot), false);
    // Still -1 when nothing went in, because InsertShot sets it only on success.
    return m_lastInserted;
}

// An id of -1 lets the database choose one; any other id is used as given, which lets an undone
// deletion bring the shot back under the id that other data refers to. Returns the id used, or -1
// on failure.
std::int32_t CshotKernel::InsertShot(CqvShot* shot, std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || shot == nullptr)
        return -1;
    if (id == -1) {
        id = database->AddShot(shot, true);
        // The database's own failure value is turned into the -1 that callers of this class test
        // for.
        if (id == kNoElementId)
            return -1;
    } else if (!database->InsertShot(shot, id, true)) {
        return -1;
    }
    m_lastInserted = id;
    CqvAddShotNotifier notifier(id);
    Publish(notifier);
    return id;
}

void CshotKernel::DeleteShot(std::int32_t id) {
    PerformAction(new CshotDeleteShotAction(id), false);
}

// The caller receives the shot and must delete it or insert it again. The notice carries only the
// id and goes out after the removal, so its receivers can no longer look the shot up.
CqvShot* CshotKernel::ReleaseShot(std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    CqvShot* shot = database != nullptr ? database->RemoveShot(id, true) : nullptr;
    if (shot != nullptr) {
        CqvReleaseShotNotifier notifier(id);
        Publish(notifier);
    }
    return shot;
}

std::int32_t CshotKernel::AddCameraDevice(CqvCameraDevice* device) {
    // Shots and devices share this field, and undoing a deletion sets it too; without the reset a
    // failed insertion would return an older id.
    m_lastInserted = -1;
    PerformAction(new CshotAddCameraDeviceAction(device), false);
    return m_lastInserted;
}

// Follows the rules of InsertShot. On -1 the device stays with the caller, which
// CshotDeleteCameraDeviceAction relies on when it undoes.
std::int32_t CshotKernel::InsertCameraDevice(CqvCameraDevice* device, std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || device == nullptr)
        return -1;
    if (id == -1) {
        id = database->AddCameraDevice(device, true);
        if (id == kNoElementId)
            return -1;
    } else if (!database->InsertCameraDevice(device, id, true)) {
        return -1;
    }
    m_lastInserted = id;
    CqvAddCameraDeviceNotifier notifier(id);
    Publish(notifier);
    return id;
}

void CshotKernel::DeleteCameraDevice(std::int32_t id) {
    PerformAction(new CshotDeleteCameraDeviceAction(id), false);
}

CqvCameraDevice* CshotKernel::ReleaseCameraDevice(std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    CqvCameraDevice* device = database != nullptr ? database->RemoveCameraDevice(id, true) : nullptr;
    if (device != nullptr) {
        CqvReleaseCameraDeviceNotifier notifier(id);
        Publish(notifier);
    }
    return device;
}

// Cameras.

void CshotKernel::ChangeCamera(std::int32_t shotId, int frame, const CqvCameraParameters& parameters) {
    PerformAction(new CshotChangeCameraAction(frame, {{shotId, parameters}}), false);
}

// Opens a camera drag on the given shots. The frame is read once here and given to the action, and
// the present parameters serve as its starting values.
void CshotKernel::BeginChangeCamera(const std::set<std::int32_t>& shotIds, bool record) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    const int frame = database->GetCurrentFrame();
    CameraMap parameters;
    for (std::int32_t id : shotIds) {
        CqvShot* shot = database->GetShot(id);
        CqvCameraParameters current;
        // Shots that are missing or have no parameters at this frame are left out of the action.
        if (shot != nullptr && shot->GetCamera().GetParameters(current, frame))
            parameters[id] = current;
    }
    auto* action = new CshotChangeCameraAction(frame, parameters);
    action->SetReady();
    action->SetRecord(record);
    PerformAction(action, false);
}

void CshotKernel::UpdateChangeCamera(const CameraMap& parameters) {
    auto* action = dynamic_cast<CshotChangeCameraAction*>(GetCurrentAction());
    if (action == nullptr)
        return;
    action->SetNewParameters(parameters);
    PerformAction(action, false);
}

// Ends the drag by committing it or, with commit false, cancelling it. Does nothing unless the
// current action is a camera change.
void CshotKernel::EndChangeCamera(bool commit) {
    if (dynamic_cast<CshotChangeCameraAction*>(GetCurrentAction()) == nullptr)
        return;
    if (commit)
        CommitCurrentAction();
    else
        CancelCurrentAction();
}

// Writes the parameters as well as announcing them. A missing shot skips only the write; the
// refreshes, the modified mark and the notice follow all the same.
void CshotKernel::NotifyCameraChanged(std::int32_t shotId, int frame, const CqvCameraParameters& parameters) {
    CqvDatabase* database = GetDatabase();
    if (CqvShot* shot = database != nullptr ? database->GetShot(shotId) : nullptr)
        shot->GetCamera().SetParameters(parameters, frame);
    for (std::int32_t id : kCameraIds)
        Refresh(id);
    MarkModified();
    CqvShotCameraChangeNotifier notifier(false);
    Publish(notifier);
}

// Overlays, devices and transformations.

void CshotKernel::ChangeOverlay(std::int32_t shotId, int type, const CqvString& path) {
    PerformAction(new CshotChangeOverlayAction(shotId, type, path), false);
}

// Worker for Do and Undo of the overlay action. It publishes no overlay notice; SwitchOverlayTypes
// sends one itself after its changes.
void CshotKernel::SetOverlay(std::int32_t shotId, int type, const CqvString& path) {
    CqvDatabase* database = GetDatabase();
    CqvShot* shot = database != nullptr ? database->GetShot(shotId) : nullptr;
    if (shot == nullptr)
        return;
    // The shot refuses what does not fit it; that is not reported here.
    shot->SetOverlayMode(type);
    shot->SetOverlayFile(path);
    Refresh(4000044);
    Refresh(4000045);
    MarkModified();
}

void CshotKernel::ChangeFilmBackInfo(std::int32_t deviceId, int state, double width, double height) {
    PerformAction(new CshotChangeFilmBackInfoAction(deviceId, state, width, height), false);
}

void CshotKernel::SetFilmBackInfo(std::int32_t deviceId, int state, double width, double height) {
    CqvDatabase* database = GetDatabase();
    if (CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(deviceId) : nullptr) {
        device->SetFilmBack(state, width, height);
        MarkModified();
    }
    // Outside the test on purpose of display: the ids are refreshed even for a missing device,
    // while the modified mark needs a real write. The other device setters below follow the same
    // pattern.
    for (std::int32_t id : {4000015, 4000017, 4000018, 4000019})
        Refresh(id);
}

void CshotKernel::ChangeFocalInfo(std::int32_t deviceId, int state, double fieldOfView) {
    PerformAction(new CshotChangeFocalInfoAction(deviceId, state, fieldOfView), false);
}

// State and angle are passed on together, so Undo can restore the pair with one call.
void CshotKernel::SetFocalInfo(std::int32_t deviceId, int state, double fieldOfView) {
    CqvDatabase* database = GetDatabase();
    if (CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(deviceId) : nullptr) {
        device->SetFieldOfView(state, fieldOfView);
        MarkModified();
    }
    for (std::int32_t id : {4000021, 4000022, 4000023})
        Refresh(id);
}

void CshotKernel::ChangeDistoInfo(std::int32_t deviceId, int state, double distortion) {
    PerformAction(new CshotChangeDistoInfoAction(deviceId, state, distortion), false);
}

void CshotKernel::SetDistoInfo(std::int32_t deviceId, int state, double distortion) {
    CqvDatabase* database = GetDatabase();
    if (CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(deviceId) : nullptr) {
        device->SetDistortion(state, distortion);
        MarkModified();
    }
    for (std::int32_t id : {4000025, 4000026})
        Refresh(id);
}

void CshotKernel::ChangePPointInfo(std::int32_t deviceId, int state, double x, double y) {
    PerformAction(new CshotChangePPointInfoAction(deviceId, state, x, y), false);
}

void CshotKernel::SetPPointInfo(std::int32_t deviceId, int state, double x, double y) {
    CqvDatabase* database = GetDatabase();
    if (CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(deviceId) : nullptr) {
        device->SetPrincipalPoint(state, x, y);
        MarkModified();
    }
    for (std::int32_t id : {4000028, 4000029})
        Refresh(id);
}

void CshotKernel::ChangeScanInfo(std::int32_t deviceId, int width, int height) {
    PerformAction(new CshotChangeScanInfoAction(deviceId, width, height), false);
}

void CshotKernel::SetScanInfo(std::int32_t deviceId, int width, int height) {
    CqvDatabase* database = GetDatabase();
    if (CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(deviceId) : nullptr) {
        device->SetImageSize(width, height);
        MarkModified();
    }
    for (std::int32_t id : {4000030, 4000031})
        Refresh(id);
}

// Gives each selected shot its own action and joins them in one group under a single label.
void CshotKernel::SetImageTransformation(int code) {
    BeginActionGroup(qvShotMessage(kMsgTransformationChange));
    for (std::int32_t id : Selected(kShotKind))
        ChangeTransformation(id, code);
    EndActionGroup();
}

void CshotKernel::ChangeTransformation(std::int32_t shotId, int code) {
    PerformAction(new CshotChangeTransformationAction(shotId, code), false);
}

void CshotKernel::NotifyTransformationChanged(std::int32_t shotId, int code) {
    CqvDatabase* database = GetDatabase();
    CqvShot* shot = database != nullptr ? database->GetShot(shotId) : nullptr;
    if (shot == nullptr)
        return;
    CqvShotTransformationChangeNotifier notifier(code);
    // The old code has to be read before SetRotation, so that the notice carries both the new code
    // and the one the shot had. In the other order both would be the new code.
    notifier.AddShot(shotId, shot->GetRotation());
    shot->SetRotation(code);
    MarkModified();
    Refresh(4000012);
    // Published last, when the shot already has its new code.
    Publish(notifier);
}

void CshotKernel::SwitchOverlayTypes() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    BeginActionGroup(CqvString("Switch Overlay Types"));
    for (std::int32_t id : Selected(kShotKind)) {
        CqvShot* shot = database->GetShot(id);
        if (shot == nullptr)
            continue;
        // The two tests must stay joined by else: a shot just switched from 2 to 3 would otherwise
        // match the second test and go straight back. Shots in other modes are left alone.
        if (shot->GetOverlayMode() == 2)
            ChangeOverlay(id, 3, CqvString());
        else if (shot->GetOverlayMode() == 3)
            ChangeOverlay(id, 2, CqvString());
    }
    EndActionGroup();
    // One notice covers the whole switch, since SetOverlay sends none.
    CqvShotOverlayChangeNotifier notifier;
    Publish(notifier);
}

// Image files.

bool CshotKernel::NotifyShotNotFound(CqvImageSequence* sequence, CqvString& path) {
    // True means that nothing needs replacing, which includes having no sequence at all.
    if (sequence == nullptr || DeliversFirstFrame(sequence))
        return true;
    // The missing file's own name, as the sequence names its first frame (a
    // single file is its path as it stands); the path is a name pattern,
    // never a format.
    const int first = sequence->GetFirstFrame();
    CqvString missing = sequence->GetFrameFileName(first);
    if (missing.IsEmpty())
        missing = FormatFrameFileName(first, path, first, sequence->GetLastFrame(), sequence->GetStep());
    CqvShotNotFoundNotifier notifier(missing);
    Publish(notifier);
    // The path is also an output: it becomes the replacement file, or empty when none was found.
    if (notifier.IsFound())
        path = notifier.GetFile();
    else
        path.Empty();
    // False even with a replacement, because the caller still has to load it.
    return false;
}

// Makes sure that the shot's images can be read, asking for a replacement file if needed. Returns
// false when the shot remains without a readable first frame; CheckAllShotImages then removes it.
bool CshotKernel::NotifySequenceChanged(CqvShot* shot) {
    if (shot == nullptr)
        return false;
    CqvString path = shot->GetImagePath();
    if (NotifyShotNotFound(shot->GetImageSequence(), path))
        return true;
    if (path.IsEmpty())
        return false;
    // Only the path is new; the type, frame range and step are those the shot already had.
    shot->LoadImageSequence(path, shot->GetType(), shot->GetFirstFrame(), shot->GetLastFrame(),
                            shot->GetFrameStep());
    MarkModified();
    // Fetched again because the load may have given the shot another sequence. No sequence counts
    // as a failure here, unlike in NotifyShotNotFound.
    CqvImageSequence* sequence = shot->GetImageSequence();
    if (sequence == nullptr || !DeliversFirstFrame(sequence))
        return false;
    CqvShotSequenceChangeNotifier notifier(shot->GetId());
    Publish(notifier);
    return true;
}

void CshotKernel::CheckAllShotImages() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    // Ids are gathered first and the shots removed after the loop, so that the cursor does not
    // walk a collection that is being changed.
    std::vector<std::int32_t> failed;
    for (auto cursor = database->GetShotIterator(); !cursor.IsDone(); cursor.Next())
        if (!NotifySequenceChanged(cursor.GetCurrent()))
            failed.push_back(cursor.GetCurrent()->GetId());
    // Goes straight to the database without an action, so this removal cannot be undone; the
    // released shot is deleted on the spot.
    for (std::int32_t id : failed)
        delete database->RemoveShot(id, true);
    database->SetModified(true);
}

// EXIF.

bool CshotKernel::ReadExifCameraData(const CqvString& path, double& focal) {
    return ReadExifCameraData(std::vector<CqvString>{path}, focal);
}

// Finds a focal length in 35 mm terms from the first photograph; the others are read only to list
// names in a prompt. It tries the 35 mm tag, then the lens's focal length scaled by the sensor
// width, then four times that focal length. On false, focal keeps the value it came with.
bool CshotKernel::ReadExifCameraData(const std::vector<CqvString>& paths, double& focal) {
    if (paths.empty())
        return false;
    const CqvString& path = paths.front();
    ExifEntryList entries;
    if (!ReadExifEntries(path, entries)) {
        // The user is told which photographs give no focal length and that
        // the one the wizard shows is taken instead.
        CqvString names;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ExifEntryList other;
            // The first path has already failed, so it is named without a second read. A later one
            // that can be read is not named, and its entries are cleared at once.
            if (i > 0 && ReadExifEntries(paths[i], other)) {
                ClearExifEntries(other);
                continue;
            }
            if (!names.IsEmpty())
                names += CqvString(", ");
            names += GetFileName(paths[i]);
        }
        Prompt(kMsgNoExifHeader, qvFormatMessage(qvShotMessage(kMsgNoExifHeader), {names}), true);
        return false;
    }
    // Clears the entries on each of the returns below, so none of them has to do it.
    struct Release {
        ExifEntryList& entries;
        ~Release() { ClearExifEntries(entries); }
    } release{entries};

    // An implausible focal length counts as none.
    std::int32_t focal35 = 0;
    // A tag of 50 is taken as it is; a 0 lies below the limit of 8, and the search goes on with
    // the lens's own focal length.
    if (GetExifInteger(entries, kTagFocalLength35, focal35) && Plausible35(focal35)) {
        focal = focal35;
        return true;
    }
    double f = 0.0;
    if (!GetExifRational(entries, kTagFocalLength, f) || !PlausibleLens(f)) {
        Prompt(kMsgNoExifFocal, true);
        return false;
    }
    double resolution = 0.0;
    std::int32_t unit = 0;
    std::int32_t pixels = 0;
    double millimetresPerUnit = 0.0;
    // The chain stops at the first tag that is missing, and the last test keeps a zero resolution
    // out of the division below.
    const bool sensor = GetExifRational(entries, kTagFocalPlaneXResolution, resolution) &&
                        GetExifInteger(entries, kTagFocalPlaneUnit, unit) &&
                        GetExifInteger(entries, kTagPixelXDimension, pixels) && resolution != 0.0;
    if (sensor) {
        // Unit 1 names no length and is read as inches, like 2; 3 is centimetres, 4 millimetres
        // and 5 micrometres. Other codes leave the factor at 0, which leads to the fallback below.
        switch (unit) {
        case 1:
        case 2:
            millimetresPerUnit = 25.4;
            break;
        case 3:
            millimetresPerUnit = 10.0;
            break;
        case 4:
            millimetresPerUnit = 1.0;
            break;
        case 5:
            millimetresPerUnit = 0.001;
            break;
        default:
            break;
        }
    }
    // 4000 pixels at 5080 per inch give 4000 * 25.4 / 5080 = 20 mm.
    const double sensorWidth = sensor ? pixels * millimetresPerUnit / resolution : 0.0;
    // Without a usable sensor width, a focal of four times the EXIF one.
    if (!sensor || millimetresPerUnit == 0.0 || !(sensorWidth > 0.0)) {
        // A lens of 10 mm gives 40 and passes; one of 1.5 mm gives 6, below the limit of 8, and
        // counts as no focal length.
        if (!Plausible35(f * 4.0)) {
            Prompt(kMsgNoExifFocal, true);
            return false;
        }
        focal = f * 4.0;
        // The user gets a prompt although the call succeeds, because the value was found without
        // the sensor's size.
        Prompt(kMsgNoExifSensor, true);
        return true;
    }
    // The selected device's film back, else the first device's, else 32 mm.
    double filmWidth = 32.0;
    CqvDatabase* database = GetDatabase();
    if (CqvCameraDevice* device = SingleDevice()) {
        filmWidth = device->GetFilmWidth();
    } else if (database != nullptr) {
        auto devices = database->GetCameraDeviceIterator();
        if (!devices.IsDone())
            filmWidth = devices.GetCurrent()->GetFilmWidth();
    }
    // Scaling by film width over sensor width keeps the field of view. With a 32 mm film, a 10 mm
    // lens and a 20 mm sensor this is 32 * 10 / 20 + 0.5 = 16.5.
    const double proposed = filmWidth * f / sensorWidth + 0.5;
    // A sensor size off by orders of magnitude gives no usable focal either.
    if (!Plausible35(proposed)) {
        Prompt(kMsgNoExifFocal, true);
        return false;
    }
    focal = proposed;
    return true;
}

// Converts the camera's focal length from image pixels to millimetres on the film back of its
// device. Returns 0 when the shot, the database, the device or the image size is missing.
double CshotKernel::GetFocalInMillimetres(CqvShot* shot) {
    CqvDatabase* database = GetDatabase();
    if (shot == nullptr || database == nullptr)
        return 0.0;
    CqvCamera& camera = shot->GetCamera();
    CqvCameraDevice* device = database->GetCameraDevice(camera.GetCameraDeviceId());
    if (device == nullptr)
        return 0.0;
    const double f = camera.GetFocal();
    const double w = shot->GetImageWidth();
    const double h = shot->GetImageHeight();
    // Keeps a zero size out of the divisions below.
    if (w <= 0.0 || h <= 0.0)
        return 0.0;
    // The longer image side sets the scale, and a square image uses its width. A focal of 2000 on
    // a 4000 by 3000 image with a 36 mm wide film gives 2000 * 36 / 4000 = 18 mm; on a 3000 by
    // 4000 image the film height is used instead.
    return h <= w ? f * device->GetFilmWidth() / w : f * device->GetFilmHeight() / h;
}
