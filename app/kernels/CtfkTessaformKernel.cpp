/*
 * Answers the value and action ids of the modelling tools, and loads and removes photographs as
 * undoable steps. A value request names a tool type as its context; that type picks a property
 * record, which the request then reads or changes, and many changes go on to the observers as data
 * notices or tool updates. Actions keep the current mode and tool choices, or call hooks set from
 * outside. Document, shot and scene work is passed to the kernels given to SetKernels, so that
 * call has to come before any load. Loading a photograph runs in a sub-transaction inside a named
 * group, which lets a failure take back its partial work.
 */
#include "app/kernels/CtfkTessaformKernel.h"

#include "app/kernels/CqvPromptOverwriteFileNotifier.h"
#include "app/kernels/CtfkLoadAbortedNotifier.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "kernel/notices/CtfkUpdateToolNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgTransformParams.h"
#include "shots/CshotKernel.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <numbers>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Passed with each notice sent here, so observers refresh every aspect of an id and not its value
// alone.
constexpr std::uint32_t kAll = CqvDataControl::kAspectAll;

// First and last value id whose request names a tool type as its context.
constexpr std::int32_t kFirstToolId = 8000004;
// Both ends are included. GetValue and SetValue ignore ids outside this span, apart from the movie
// path, which needs no tool type.
constexpr std::int32_t kLastToolId = 8000051;

// The user's home folder with its separator; the program folder when no home
// is known.
CqvString HomeFolder() {
    // The environment wins over the user database, but only with an absolute path; a relative HOME
    // would make the result depend on the working folder. The text is copied at once because
    // getpwuid returns storage that a later call may overwrite.
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] == '/')
        home = env;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        home = pw->pw_dir;
    // Also guards the back() call below, which is undefined on an empty string.
    if (home.empty())
        return GetProgramFolder();
    // Callers append a file name directly, so "/home/u" has to become "/home/u/", while "/" stays
    // as it is.
    if (home.back() != '/')
        home += '/';
    return CqvString(home);
}

// Guards every index into the record array. Type 0 and type 14 are refused although both lie
// inside the array's bounds, so requests that name them find no record.
bool ValidType(int type) {
    return type >= 1 && type < kCtfkToolTypeCount && type != 14;
}

// Placement times camera, as matrices.
CqvMatrix4 Product(const CqvMatrix4& a, const CqvMatrix4& b) {
    // The result is built in a matrix of its own, so either argument may also be the target of the
    // caller's assignment.
    CqvMatrix4 m = CqvMatrix4::Identity;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Row r of the left factor times column c of the right one. The order matters: with
            // column vectors, b acts first and a second.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a(r, k) * b(k, c);
            m(r, c) = sum;
        }
    return m;
}

} // namespace

// The path is complete from the start, so a read of the movie path before any edit already gives a
// file in the home folder.
CtfkTessaformKernel::CtfkTessaformKernel() : m_objectMoviePath(HomeFolder() + CqvString("Object.mov")) {
    // Slot 0 stays empty because the tool types start at 1.
    for (int type = 1; type < kCtfkToolTypeCount; ++type)
        m_toolProperties[static_cast<std::size_t>(type)] = CtfkCreateToolProperties(type);
    ResetState();
}

CtfkTessaformKernel::~CtfkTessaformKernel() = default;

// The numbers passed enclose the ids served below: the tool values 8000004 to 8000051 lie between
// 8000002 and 8000054, and the actions 8000064 to 8000067 between 8000055 and 8000074. A new id
// outside them needs a change here too.
void CtfkTessaformKernel::RegisterIds() {
    RegisterIdRanges(8000000, 8000001, 8000002, 8000054, 8000055, 8000074);
}

// The four pointers may name one object, as in CtfkKernel, which passes itself for each. Without a
// main or shot kernel LoadShot fails with -1; without a scene kernel shots are still added, but
// get no scene camera.
void CtfkTessaformKernel::SetKernels(CshotKernel* shots, CsgKernel* scene, CqvKernel* main,
                                     CqvLocatorKernel* locators) {
    m_shotKernel = shots;
    m_sceneKernel = scene;
    m_appMainKernel = main;
    m_locatorKernel = locators;
}

// The two functions serve both the world-space actions and the reference-distance actions. An
// empty function is allowed: SetActionValue tests it before the call, and the command then does
// nothing.
void CtfkTessaformKernel::SetWorldSpaceHooks(std::function<void()> apply, std::function<void()> cancel) {
    m_applyWorldSpace = std::move(apply);
    m_cancelWorldSpace = std::move(cancel);
}

// Puts back the workflow and tool choices, not the tool-property records, which
// ResetToolProperties handles. It runs from the constructor and whenever a document is loaded or
// emptied, and it sends no notice.
void CtfkTessaformKernel::ResetState() {
    m_workflowStep = 1;
    m_selectionMode = 0;
    m_modellingTool = 0;
    m_calibrationTool = 0;
    m_texturingTool = 0;
    m_primitive = 0;
}

// ---------------------------------------------------------------------------
// Tool-property records

CtfkToolProperties* CtfkTessaformKernel::GetToolProperties(int type) {
    // Null for a type that ValidType refuses, and also for a valid type whose slot is empty, so
    // callers have to test the result.
    return ValidType(type) ? m_toolProperties[static_cast<std::size_t>(type)].get() : nullptr;
}

// Takes ownership and destroys the earlier record, so pointers obtained from GetToolProperties for
// this type become invalid. A null record is accepted; GetValue then reports the tool's values as
// disabled.
bool CtfkTessaformKernel::SetToolProperties(int type, std::unique_ptr<CtfkToolProperties> record) {
    if (!ValidType(type))
        return false;
    m_toolProperties[static_cast<std::size_t>(type)] = std::move(record);
    return true;
}

// Resets the records in place, so pointers to them stay valid. No notice goes out, so a caller
// that shows the values has to refresh them itself.
void CtfkTessaformKernel::ResetToolProperties() {
    for (auto& record : m_toolProperties)
        if (record)
            record->Reset();
}

// Tells observers to ask again for the values that belong to one tool type; the records are not
// touched. A type without a case sends nothing, so a tool that gains a dependent value needs its
// id added here.
void CtfkTessaformKernel::RefreshToolData(int type) {
    switch (type) {
    case 1:
        for (std::int32_t id : {kDefineModeId, kAxisId, kAxesId})
            NotifyDataChanged(id, kAll);
        break;
    case 2:
        for (std::int32_t id : {kDefineModeId, kAxisId, kAxesId, kPlaneChoiceId})
            NotifyDataChanged(id, kAll);
        break;
    case 4:
        for (std::int32_t id : {kPrimitiveTypeId, kPlaneChoiceId, kDefineModeId})
            NotifyDataChanged(id, kAll);
        break;
    case 5:
        for (std::int32_t id :
             {kOrientationModeId, kResetPivotId, kEditPivotId, kPivotXId, kPivotYId, kPivotZId})
            NotifyDataChanged(id, kAll);
        break;
    case 6:
        for (std::int32_t id : {kExtrudeSizeId, kExtrudeScaleId})
            NotifyDataChanged(id, kAll);
        break;
    case 12:
        for (std::int32_t id : {kMeasurementId, 8000042, kMeasurementUnitId, 15000549})
            NotifyDataChanged(id, kAll);
        break;
    // This tool has commands and no values here, so its refresh goes through the action notices
    // instead of the data notices.
    case 15:
        NotifyActionChanged(kApplyWorldSpaceAction, kAll);
        NotifyActionChanged(kCancelWorldSpaceAction, kAll);
        break;
    case 16:
        NotifyDataChanged(15000555, kAll);
        NotifyDataChanged(15000556, kAll);
        NotifyActionChanged(kApplyRefDistanceAction, kAll);
        NotifyActionChanged(kCancelRefDistanceAction, kAll);
        break;
    case 18:
        for (std::int32_t id : {kUpAxisId, kUpAxisListId, kScaleId, kOrientationId, kDynamicModeId})
            NotifyDataChanged(id, kAll);
        NotifyActionChanged(kIntegrationRequest2Action, kAll);
        NotifyActionChanged(kIntegrationRequest1Action, kAll);
        break;
    default:
        break;
    }
}

// The notice lives on the stack for the length of the call, so an observer must not keep a pointer
// to it.
void CtfkTessaformKernel::PublishToolUpdate(std::int32_t value) {
    CtfkUpdateToolNotifier notifier(value);
    Publish(notifier);
}

// Decides whether the orientation and pivot values can be edited. Only the first selected entity
// counts: a mesh followed by a camera passes, a camera followed by a mesh does not. No database or
// an empty selection means no.
bool CtfkTessaformKernel::MeshRule() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || !database->HasSelection(kEntityKind))
        return false;
    CqvDequeIterator<std::int32_t> selection = database->GetSelection(kEntityKind);
    const std::int32_t* first = selection.GetCurrent();
    return first != nullptr && dynamic_cast<CsgMesh*>(database->GetEntity(*first)) != nullptr;
}

// ---------------------------------------------------------------------------
// Value ids

void CtfkTessaformKernel::GetValue(CqvDataControl& request) {
    // The movie path is served before the range test because it belongs to the document and not to
    // a tool, so its request needs no tool type.
    const std::int32_t id = request.GetId();
    if (id == kObjectMoviePathId) {
        request.SetString(m_objectMoviePath);
        request.SetEnabled(true);
        return;
    }
    if (id < kFirstToolId || id > kLastToolId)
        return;
    CtfkToolProperties* record = GetToolProperties(request.GetContext());
    // A context that names no record disables the control and leaves its value unset.
    if (record == nullptr) {
        request.SetEnabled(false);
        return;
    }
    // Enabled comes first as the default, since GetToolValue switches it off again for values that
    // do not apply at the moment.
    request.SetEnabled(true);
    GetToolValue(request, *record);
}

void CtfkTessaformKernel::GetToolValue(CqvDataControl& request, CtfkToolProperties& record) {
    const std::int32_t param = request.GetParam();
    switch (request.GetId()) {
    case kSnapLocatorId:
        request.SetBool(record.GetSnapLocator());
        break;
    case kSnapVertexId:
        request.SetBool(record.GetSnapVertex());
        break;
    case kSnapEdgeId:
        request.SetBool(record.GetSnapEdge());
        break;
    case kSnapFaceId:
        request.SetBool(record.GetSnapFace());
        break;
    case kSnapAxisId:
        request.SetBool(record.GetSnapAxis());
        break;
    case kToolFlagId:
        request.SetBool(record.GetToolFlag());
        break;
    case kSnapToDistanceId:
        request.SetBool(record.GetSnapToDistance());
        break;
    case kSnapDistanceId:
        request.SetDouble(record.GetSnapDistance());
        break;
    // One id serves three check boxes, with param 0, 1 and 2 for X, Y and Z. A chosen plane
    // replaces the axis constraint, so the boxes then show as off and disabled while the record
    // keeps its axes for when the choice returns to 0.
    case kAxisId:
        if (record.GetPlaneChoice() != 0) {
            request.SetBool(false);
            request.SetEnabled(false);
        } else if (param == 0) {
            request.SetBool(record.GetAxisX());
        } else if (param == 1) {
            request.SetBool(record.GetAxisY());
        } else if (param == 2) {
            request.SetBool(record.GetAxisZ());
        }
        break;
    case kAxesId:
        if (record.GetPlaneChoice() != 0)
            request.SetEnabled(false);
        else if (param == 1)
            request.SetBool(record.GetAxesObject());
        else if (param == 2)
            request.SetBool(record.GetAxesWorld());
        break;
    case kClosedLineId:
        request.SetBool(record.GetClosedLine());
        break;
    case kForcePlanarId:
        request.SetBool(record.GetForcePlanar());
        break;
    case kLineFlagId:
        request.SetBool(record.GetLineFlag());
        break;
    // The mode applies only to plane choice 4, the "User Defined" entry of the list below. With
    // any other choice it reads as off and disabled, whatever the record holds.
    case kDefineModeId:
        if (record.GetPlaneChoice() == 4) {
            request.SetBool(record.GetDefineMode());
        } else {
            request.SetBool(false);
            request.SetEnabled(false);
        }
        break;
    case kPlaneChoiceId:
        // The integer travels in the pointer field and is never dereferenced. SetToolValue
        // converts it back by the same route through intptr_t, so the two casts have to stay a
        // matching pair.
        request.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(record.GetPlaneChoice())));
        break;
    case kPlaneChoiceListId:
        // The item index is the number stored as the plane choice: "User Defined" has to stay at
        // 4, which the define mode tests for, and "None" at 0, which frees the axes.
        request.SetItemText(0, "None");
        request.SetItemText(1, "xOy");
        request.SetItemText(2, "xOz");
        request.SetItemText(3, "yOz");
        request.SetItemText(4, "User Defined");
        break;
    case kPrimitiveTypeId:
        request.SetInt(record.GetPrimitiveType());
        break;
    case kScaleModeId:
        if (param == 0)
            request.SetBool(record.GetNoScale());
        else if (param == 1)
            request.SetBool(record.GetUniformScale());
        else if (param == 2)
            request.SetBool(record.GetFreeScale());
        break;
    case kExtrudeSizeId:
        request.SetDouble(record.GetExtrudeSize());
        break;
    case kExtrudeScaleId:
        request.SetDouble(record.GetExtrudeScale());
        break;
    case kBevelSizeId:
        request.SetDouble(record.GetBevelSize());
        break;
    case kBevelSubdivisionId:
        request.SetDouble(record.GetBevelSubdivision());
        break;
    case kAutoRepeatId:
        request.SetBool(record.GetAutoRepeat());
        break;
    case kCenterSnapId:
        request.SetBool(record.GetCenterSnap());
        break;
    case kOrientationModeId:
        // Each button of the group asks with its own param and reads as on when that equals the
        // stored mode, so one button at most is on.
        request.SetBool(record.GetOrientationMode() == param);
        request.SetEnabled(MeshRule());
        break;
    case kResetPivotId:
        // Resetting makes sense only while the pivot is being edited. Otherwise the command is
        // disabled and the mesh test is not needed.
        if (!record.GetEditPivot()) {
            request.SetEnabled(false);
        } else {
            request.SetBool(true);
            request.SetEnabled(MeshRule());
        }
        break;
    case kEditPivotId:
        request.SetBool(record.GetEditPivot());
        request.SetEnabled(MeshRule());
        break;
    case kPivotXId:
    case kPivotYId:
    case kPivotZId:
        // The id's distance from kPivotXId is the index into the position, so the three ids must
        // stay consecutive in the order X, Y, Z: kPivotZId gives 2.
        request.SetDouble(record.GetPivotPosition()[static_cast<std::size_t>(request.GetId() - kPivotXId)]);
        request.SetEnabled(MeshRule());
        break;
    case kNeighbourCountId:
        request.SetInt(record.GetNeighbourCount());
        break;
    case kPinOptionId:
        if (param == 0)
            request.SetBool(record.GetPinOption0());
        else if (param == 1)
            request.SetBool(record.GetPinOption1());
        break;
    case kAlwaysTrueId:
        request.SetBool(true);
        break;
    case kAutomatchingId:
        request.SetBool(record.GetAutomatching());
        break;
    case kMeasurementId:
    case kMeasurementUnitId: {
        // Stands in when the kernel has no preferences. It has to outlive the reference bound to
        // it, which is why it is declared for the whole case.
        const CqvPreferences defaults;
        const CqvPreferences* preferences = GetPreferences();
        const CqvPreferences& current = preferences != nullptr ? *preferences : defaults;
        request.SetString(request.GetId() == kMeasurementId ? record.FormatMeasurement(current)
                                                            : record.GetMeasurementUnit(current));
        // The text is computed from the record, so it is shown but not edited; SetToolValue has no
        // case for either id.
        request.SetReadOnly(true);
        break;
    }
    case kLineCount1Id:
        request.SetInt(record.GetLineCount1());
        break;
    case kLineCount2Id:
        request.SetInt(record.GetLineCount2());
        break;
    case kUpAxisId:
        request.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(record.GetUpAxis())));
        break;
    case kUpAxisListId:
        // The indices start at 1, unlike the plane list, so index 0 is left without a text.
        request.SetItemText(1, "Ox");
        request.SetItemText(2, "Oy");
        request.SetItemText(3, "Oz");
        break;
    case kScaleId:
        request.SetDouble(record.GetScale());
        break;
    case kOrientationId:
        request.SetDouble(record.GetOrientation());
        break;
    case kDynamicModeId:
        request.SetBool(record.GetDynamicMode());
        break;
    case kColorId: {
        const CqvColor color = record.GetColor();
        request.SetColor(color.red, color.green, color.blue);
        break;
    }
    default: // 8000005, 8000021, 8000042, 8000045: enabled and nothing more
        break;
    }
}

void CtfkTessaformKernel::SetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (id == kObjectMoviePathId) {
        const CqvString path = request.GetString();
        // A relative name is put under the home folder and not the working folder: "Clip.mov"
        // becomes the home folder followed by "Clip.mov". The stored path is thereby complete for
        // later reads.
        m_objectMoviePath = IsAbsolutePath(path) ? path : HomeFolder() + path;
        return;
    }
    if (id < kFirstToolId || id > kLastToolId)
        return;
    // An edit for a type without a record is dropped silently, matching the disabled state that
    // GetValue reports for it.
    if (CtfkToolProperties* record = GetToolProperties(request.GetContext()))
        SetToolValue(request, *record);
}

void CtfkTessaformKernel::SetToolValue(CqvDataControl& request, CtfkToolProperties& record) {
    const std::int32_t id = request.GetId();
    const std::int32_t param = request.GetParam();
    // Read once for the many switches below. Cases whose value is a number, a pointer or a colour
    // read that from the request themselves and ignore this.
    const bool on = request.GetBool();
    switch (id) {
    case kSnapLocatorId:
        NotifyDataChanged(kSceneChangedId, kAll);
        record.SetSnapLocator(on);
        break;
    case kSnapVertexId:
        record.SetSnapVertex(on);
        break;
    case kSnapEdgeId:
        record.SetSnapEdge(on);
        break;
    case kSnapFaceId:
        record.SetSnapFace(on);
        break;
    case kSnapAxisId:
        record.SetSnapAxis(on);
        break;
    case kToolFlagId:
        record.SetToolFlag(on);
        break;
    case kSnapToDistanceId:
        record.SetSnapToDistance(on);
        break;
    case kSnapDistanceId:
    case kAxisId:
        if (id == kSnapDistanceId)
            record.SetSnapDistance(request.GetDouble());
        // The distance edit passes no axis: only the notice follows it.
        if (param >= 0 && param <= 2) {
            if (param == 0)
                record.SetAxisX(on);
            else if (param == 1)
                record.SetAxisY(on);
            else
                record.SetAxisZ(on);
            // Switching one axis on clears the other two, so with X on, a request for param 1
            // leaves only Y. Switching an axis off touches no other, so all three can be off.
            if (on) {
                if (param != 0)
                    record.SetAxisX(false);
                if (param != 1)
                    record.SetAxisY(false);
                if (param != 2)
                    record.SetAxisZ(false);
            }
        }
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kAxesId:
        // The param alone decides and the boolean is ignored: 1 selects the object axes and 2 the
        // world axes, and the other is cleared in the same step. Any other param changes nothing
        // but still sends the notice.
        if (param == 1 || param == 2) {
            record.SetAxesObject(param == 1);
            record.SetAxesWorld(param == 2);
        }
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kClosedLineId:
        record.SetClosedLine(on);
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kForcePlanarId:
        record.SetForcePlanar(on);
        break;
    case kLineFlagId:
        record.SetLineFlag(on);
        break;
    case kDefineModeId:
        record.SetDefineMode(on);
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kPlaneChoiceId:
        // Stored before the notices, because GetToolValue derives the value and enabled state of
        // the three ids notified next from this choice. Going from 0 to 1, for example, disables
        // the axis boxes.
        record.SetPlaneChoice(static_cast<int>(reinterpret_cast<std::intptr_t>(request.GetPointer())));
        for (std::int32_t notified : {kDefineModeId, kAxisId, kAxesId})
            NotifyDataChanged(notified, kAll);
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kPrimitiveTypeId:
        record.SetPrimitiveType(request.GetInt());
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kScaleModeId:
        // Sets all three flags from the param, so exactly one is on afterwards: param 1 gives
        // uniform scale and clears the other two. A param outside 0 to 2 keeps the earlier mode.
        if (param >= 0 && param <= 2) {
            record.SetNoScale(param == 0);
            record.SetUniformScale(param == 1);
            record.SetFreeScale(param == 2);
        }
        break;
    case kExtrudeSizeId:
    case kExtrudeScaleId:
    case kBevelSizeId:
    case kBevelSubdivisionId: {
        const double value = request.GetDouble();
        if (id == kExtrudeSizeId)
            record.SetExtrudeSize(value);
        else if (id == kExtrudeScaleId)
            record.SetExtrudeScale(value);
        else if (id == kBevelSizeId)
            record.SetBevelSize(value);
        else
            record.SetBevelSubdivision(value);
        // Sent after the record has the new value, so that other controls showing the same id read
        // the new number when they ask.
        NotifyDataChanged(id, kAll);
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    }
    case kAutoRepeatId:
        record.SetAutoRepeat(on);
        break;
    case kCenterSnapId:
        record.SetSnapCenter(on);
        break;
    case kOrientationModeId:
    case kResetPivotId:
    case kEditPivotId:
        if (id == kOrientationModeId)
            record.SetOrientationMode(param);
        else if (id == kResetPivotId)
            record.ResetPivot();
        else
            record.SetEditPivot(on);
        // These three edits affect one another's display: leaving the pivot edit, for instance,
        // disables the reset command. The whole group is therefore asked again and not just the
        // edited id.
        RefreshToolData(kCtfkToolObjectPlacement);
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kPivotXId:
    case kPivotYId:
    case kPivotZId: {
        // Has to come before the new coordinate is written; afterwards the position from before
        // the edit would be lost. All three coordinates are saved although one changes.
        record.SetPreviousPosition(record.GetPivotPosition());
        const double value = request.GetDouble();
        if (id == kPivotXId)
            record.SetPivotX(value);
        else if (id == kPivotYId)
            record.SetPivotY(value);
        else
            record.SetPivotZ(value);
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    }
    case kNeighbourCountId:
        record.SetNeighbourCount(request.GetInt());
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kPinOptionId:
        if (param == 0)
            record.SetPinOption0(on);
        else if (param == 1)
            record.SetPinOption1(on);
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kAutomatchingId:
        record.SetAutomatching(on);
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kLineCount1Id:
        record.SetLineCount1(request.GetInt());
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kLineCount2Id:
        record.SetLineCount2(request.GetInt());
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kUpAxisId:
        record.SetUpAxis(static_cast<int>(reinterpret_cast<std::intptr_t>(request.GetPointer())));
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kScaleId:
        record.SetScale(request.GetDouble());
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kOrientationId:
        record.SetOrientation(request.GetDouble());
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kDynamicModeId:
        record.SetDynamicMode(on);
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    case kColorId: {
        // The request gives three consecutive bytes, read as red, green and blue in the order in
        // which GetToolValue passes them.
        const unsigned char* c = request.GetColor();
        record.SetColor(CqvColor(c[0], c[1], c[2]));
        PublishToolUpdate(CtfkUpdateToolNotifier::kPropertiesChanged);
        break;
    }
    default: // the read-only and empty ids
        break;
    }
}

// ---------------------------------------------------------------------------
// Action ids

void CtfkTessaformKernel::SetActionValue(CqvDataControl& request) {
    const std::int32_t param = request.GetParam();
    // The choice commands give their value as the item index.
    const std::int32_t choice = request.HasIndex() ? request.GetIndex() : param;
    switch (request.GetId()) {
    case kSelectionModeAction:
        // The mode is stored before the hook runs, so a hook that asks this kernel for the mode
        // already gets the new one.
        m_selectionMode = choice;
        if (m_selectionTypeHook)
            m_selectionTypeHook(choice);
        break;
    case kModellingToolAction:
        m_modellingTool = choice;
        break;
    case kPrimitiveAction:
        m_primitive = choice;
        NotifyDataChanged(kSceneChangedId, kAll);
        break;
    case kCalibrationToolAction:
        m_calibrationTool = choice;
        break;
    case kTexturingToolAction:
        m_texturingTool = choice;
        break;
    case kIntegrationRequest2Action:
        // The two integration requests change no state here; observers tell them apart by the
        // number, 2 or 1.
        PublishToolUpdate(2);
        break;
    case kIntegrationRequest1Action:
        PublishToolUpdate(1);
        break;
    case kApplyWorldSpaceAction:
    // Shares the world-space hook, so whoever sets the hook has to cover both tools. Nothing
    // happens without a scene kernel or with an empty hook.
    case kApplyRefDistanceAction:
        if (m_sceneKernel != nullptr && m_applyWorldSpace)
            m_applyWorldSpace();
        break;
    case kCancelWorldSpaceAction:
    case kCancelRefDistanceAction:
        if (m_sceneKernel != nullptr && m_cancelWorldSpace)
            m_cancelWorldSpace();
        break;
    default:
        break;
    }
}

void CtfkTessaformKernel::GetActionValue(CqvDataControl& request) {
    // Set for each id that arrives, including those that return early below.
    request.SetUnserved(false);
    switch (request.GetId()) {
    case kSelectionModeAction:
        request.SetChoice(m_selectionMode);
        break;
    case kModellingToolAction:
        request.SetChoice(m_modellingTool);
        break;
    case kPrimitiveAction:
        request.SetInt(m_primitive);
        break;
    case kCalibrationToolAction:
        request.SetChoice(m_calibrationTool);
        break;
    case kTexturingToolAction:
        request.SetChoice(m_texturingTool);
        break;
    case 8000064:
    case 8000065:
    case 8000066:
    case 8000067:
        // Returns before the enabling at the end, so these four ids keep whatever enabled state
        // the request came in with.
        return;
    default:
        break;
    }
    request.SetEnabled(true);
}

// ---------------------------------------------------------------------------
// Documents

bool CtfkTessaformKernel::LoadDocumentAndScene(const CqvString& path) {
    // Done before the kernel test, so the tool choices go back to their start even when the load
    // then fails.
    ResetState();
    if (m_appMainKernel == nullptr)
        return false;
    // The qualified name bypasses the virtual call. CtfkKernel overrides LoadDocument and calls
    // this method from it, so an unqualified load below would recurse without end; the emptying is
    // qualified in the same way.
    m_appMainKernel->CqvKernel::EmptyDocument();
    // The manager is handed over after the emptying and before the load, so that the materials
    // read from the file reach the scene's manager. A null scene converts to a null manager.
    if (m_sceneKernel != nullptr)
        m_appMainKernel->GetDatabase()->SetMaterialMgr(
            static_cast<CsgMaterialMgr*>(m_sceneKernel->GetScene()));
    const bool loaded = m_appMainKernel->CqvKernel::LoadDocument(path);
    // The scene follows only a successful load; after a failure the document has already been
    // emptied and the earlier content does not come back.
    if (loaded && m_sceneKernel != nullptr)
        m_sceneKernel->OnDocumentLoaded();
    return loaded;
}

void CtfkTessaformKernel::EmptyDocumentAndScene() {
    ResetState();
    // Qualified for the same reason as in the load: CtfkKernel's own EmptyDocument calls this
    // method.
    if (m_appMainKernel != nullptr)
        m_appMainKernel->CqvKernel::EmptyDocument();
}

// ---------------------------------------------------------------------------
// Photographs

void CtfkTessaformKernel::LoadImages(const std::vector<CqvString>& files, int fieldMode,
                                     const CsgTransformParams* transform, std::int32_t deviceId,
                                     const CqvString& deviceName, double fieldOfView) {
    // Leaves before a group is opened, so an empty list adds no step to the history.
    if (files.empty())
        return;
    BeginActionGroup(CqvString());
    // A single file gets no status text and no progress steps. If it fails, LoadShot has already
    // cancelled its own work, so the group is simply closed and no abort notice goes out.
    if (files.size() == 1) {
        LoadShot(files.front(), fieldMode, transform, deviceId, deviceName, fieldOfView);
        EndActionGroup();
        return;
    }
    std::int32_t step = 0;
    for (const CqvString& file : files) {
        CqvStatusNotifier status;
        status.SetMessage(GetFileName(file));
        Publish(status);
        // Steps count from 1. Each one started here is finished after a successful load; a failure
        // leaves the loop without finishing its step.
        NextStep(++step);
        // The device id is passed by value, so with -1 each file gets a camera device of its own
        // and not the one made for the file before.
        if (LoadShot(file, fieldMode, transform, deviceId, deviceName, fieldOfView) == -1) {
            // Takes back the whole group: if the third of five files fails, the first two shots go
            // as well. The notice follows the abort, so observers already find the shots gone.
            AbortActionGroup();
            CtfkLoadAbortedNotifier aborted;
            Publish(aborted);
            return;
        }
        FinishStep();
    }
    EndActionGroup();
}

std::int32_t CtfkTessaformKernel::LoadImageAsShot(const CqvString& path, int fieldMode,
                                                  const CsgTransformParams* transform, std::int32_t deviceId,
                                                  const CqvString& deviceName, double fieldOfView) {
    // Its own group, so that a failure can take back what it did and a
    // success is one step of the history.
    BeginActionGroup(CqvString());
    const std::int32_t id = LoadShot(path, fieldMode, transform, deviceId, deviceName, fieldOfView);
    EndActionGroup();
    return id;
}

std::int32_t CtfkTessaformKernel::LoadShot(const CqvString& path, int fieldMode,
                                           const CsgTransformParams* transform, std::int32_t deviceId,
                                           const CqvString& deviceName, double fieldOfView) {
    CqvDatabase* database = GetDatabase();
    // Tested before the sub-transaction opens, so this exit has nothing to cancel. Each later exit
    // has to end or cancel it exactly once.
    if (database == nullptr || m_shotKernel == nullptr || m_appMainKernel == nullptr)
        return -1;
    BeginSubTransaction();

    auto shot = std::make_unique<CqvShot>();
    shot->SetName(GetFileName(path));
    shot->SetFieldMode(fieldMode);
    // Goes through the virtual method, so the document kernel decides the codes. The overlay code
    // it sets is replaced by 2 further down, which is why that line must come later.
    m_appMainKernel->SetShotConversionCodes(shot.get());
    shot->SetImage(path, 0);
    shot->SetOverlayFieldMode(0);
    shot->SetOverlayConversionCode(2);
    shot->SetOverlayMode(0);
    shot->CreateCameraFrames();
    const int width = shot->GetImageWidth();
    const int height = shot->GetImageHeight();
    // The size serves as the test of whether the image could be read; without it there is no focal
    // length to compute and the shot is refused below.
    const bool hasImage = width > 0 && height > 0;

    CqvCameraDevice* device = nullptr;
    // Asks for a new device. It is made only once the image has proved readable, and it takes that
    // image's size; a device given by the caller keeps the size it has.
    if (deviceId == -1) {
        if (hasImage) {
            deviceId = AddCameraDevice(deviceName, fieldOfView);
            device = database->GetCameraDevice(deviceId);
            if (device != nullptr)
                device->SetImageSize(width, height);
        }
    } else {
        device = database->GetCameraDevice(deviceId);
    }

    CqvCamera& camera = shot->GetCamera();
    camera.SetName(GetFileBaseName(path));
    camera.SetCameraDeviceId(deviceId);
    if (hasImage && device != nullptr) {
        CqvCameraParameters p;
        // The device's horizontal field of view over the image width, in pixels.
        const double halfAngle = device->GetFieldOfView() * std::numbers::pi / 360.0;
        // Half the width over the tangent of half the angle. With 1000 pixels and 60 degrees the
        // half angle is 30 degrees, and 500 / 0.577 gives about 866 pixels.
        p.m_focal = width / 2.0 / std::tan(halfAngle);
        p.m_pixelRatio = 1.0;
        p.m_principalX = width / 2.0;
        p.m_principalY = height / 2.0;
        p.m_distortion = 0.0;
        // The last frame is included, so every frame of the shot gets the same camera.
        for (int frame = shot->GetFirstFrame(); frame <= shot->GetLastFrame(); ++frame)
            camera.SetParameters(p, frame);
        shot->SetEqualizationFactor(0.7f);
    }

    // Collects the failures so far, among them a stop asked for through the progress kernel. The
    // shot is still owned here and is freed on return, while the cancel takes back a device made
    // above.
    if (!hasImage || device == nullptr || !IsContinuing()) {
        CancelSubTransaction();
        return -1;
    }

    // Keeps the image's proportions on the film: 3000 by 2000 pixels gives 36 by 24, and 2000 by
    // 3000 gives about 21.3 by 32. A square image takes the second case, 32 by 32. The height
    // cannot be zero, since hasImage was tested.
    const double filmHeight = width > height ? 24.0 : 32.0;
    m_shotKernel->ChangeFilmBackInfo(deviceId, device->GetFilmBackState(), filmHeight * width / height,
                                     filmHeight);
    // Kept because release() empties the owner, while the scene camera below still has to read the
    // shot.
    CqvShot* added = shot.get();
    // From here the shot belongs to the add action, also when it fails.
    const std::int32_t shotId = m_shotKernel->AddShot(shot.release());
    // A stop can also arrive while the shot is being added; the cancel then removes a shot that
    // was added successfully. The shot must not be deleted here.
    if (shotId == -1 || !IsContinuing()) {
        CancelSubTransaction();
        return -1;
    }

    if (m_sceneKernel != nullptr) {
        // The shot's frames keep the camera set above: making them again
        // would put back the default focal length.
        auto sceneCamera = std::make_unique<CsgCamera>();
        // Copies the shot's camera into the scene camera first, since the placement below is
        // applied on top of the result.
        CsgShotCamEditor(sceneCamera.get()).UpdateFromShotWithImage(nullptr, added);
        sceneCamera->SetName(GetFileBaseName(path));
        if (transform != nullptr) {
            CsgTransformParams& placement = sceneCamera->GetTransformParams();
            // The caller's transform is the left factor, so it moves the camera as already placed
            // by the shot and does not replace that placement. Without a transform the shot's
            // placement stands.
            placement = CsgTransformParams(Product(transform->GetMatrix(), placement.GetMatrix()));
        }
        m_sceneKernel->AddObject(sceneCamera.release(), true, false);
    }
    EndSubTransaction();
    return shotId;
}

// ---------------------------------------------------------------------------
// Camera devices

std::int32_t CtfkTessaformKernel::GetCameraDeviceForNewShot() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return -1;
    // A selected device is preferred, and with several selected the first is taken.
    // AddCameraDevice selects what it makes, so a following call can find that device again
    // instead of adding another.
    if (database->HasSelection(kCameraDeviceKind)) {
        CqvDequeIterator<std::int32_t> selection = database->GetSelection(kCameraDeviceKind);
        if (const std::int32_t* first = selection.GetCurrent())
            return *first;
    }
    return AddCameraDevice(CqvString("Camera Device"), kDefaultFieldOfView);
}

// May add a device as a side effect, as the id version does. The database owns the record, so the
// caller must not delete it.
CqvCameraDevice* CtfkTessaformKernel::GetCameraDeviceRecordForNewShot() {
    const std::int32_t id = GetCameraDeviceForNewShot();
    CqvDatabase* database = GetDatabase();
    return database != nullptr && id != -1 ? database->GetCameraDevice(id) : nullptr;
}

std::int32_t CtfkTessaformKernel::AddCameraDevice(const CqvString& name, double fieldOfView) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return -1;
    auto device = std::make_unique<CqvCameraDevice>();
    device->SetName(name);
    device->SetFilmBack(CqvCameraDevice::kConstant, 36.0, 24.0);
    device->SetFieldOfView(CqvCameraDevice::kVariable, fieldOfView);
    device->SetDistortion(CqvCameraDevice::kKnown, 0.0);
    // The database takes the device over only when it returns an id. Until then the unique_ptr
    // holds it, so a refused device is freed on return, and release() comes after the test.
    const std::int32_t id = database->AddCameraDevice(device.get(), true);
    if (id == kNoElementId)
        return -1;
    device.release();
    database->Select(id);
    return id;
}

// ---------------------------------------------------------------------------
// Shots

void CtfkTessaformKernel::RemoveShot(CqvShot* shot) {
    // Opens its own group even for a null shot, in which case nothing is removed inside it.
    BeginActionGroup(CqvString(" "));
    RemoveShotInGroup(shot);
    EndActionGroup();
}

void CtfkTessaformKernel::RemoveShots(const std::vector<CqvShot*>& shots) {
    BeginActionGroup(CqvString("Remove Shots"));
    // Each removal opens a group inside the outer one, so the groups have to nest for the whole
    // list to undo as one step. Null entries are skipped further down.
    for (CqvShot* shot : shots)
        RemoveShot(shot);
    EndActionGroup();
}

void CtfkTessaformKernel::RemoveShotInGroup(CqvShot* shot) {
    if (shot == nullptr || m_shotKernel == nullptr)
        return;
    // The id is read while the shot still exists, and the camera is looked up and deleted before
    // the shot, because the lookup goes by the shot's id in the database.
    const std::int32_t id = shot->GetId();
    if (m_sceneKernel != nullptr)
        if (CsgCamera* camera = FindShotCamera(id, GetDatabase()))
            m_sceneKernel->DeleteObject(camera->GetId());
    m_shotKernel->DeleteShot(id);
}

// ---------------------------------------------------------------------------
// Files

bool CtfkTessaformKernel::CheckOverwriteFile(const CqvString& path, bool& confirmed) {
    // The confirmation works in both directions: true on entry skips the question, and a yes sets
    // it, so a caller can pass the same variable for several files and be asked once. A no returns
    // false without a further message, and an empty path ends in the refusal.
    const std::string name = path.ToCharString();
    struct stat info {};
    const bool exists = !name.empty() && ::stat(name.c_str(), &info) == 0;
    if (exists && !confirmed) {
        CqvPromptOverwriteFileNotifier question(path);
        Publish(question);
        if (!question.GetAnswer())
            return false;
        confirmed = true;
    }
    // Only a probe: the file stays as it is until its new content is written.
    bool writable = false;
    if (exists) {
        // Opened for writing without O_TRUNC or O_CREAT, so the probe neither empties the file nor
        // makes one. O_NOCTTY keeps a terminal device from becoming the controlling terminal.
        const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            writable = true;
            ::close(fd);
        }
    } else if (!name.empty()) {
        // A new file has nothing to open, so its folder is tested instead. Making an entry needs
        // both write and search permission there; a bare name such as "a.mov" is tested against
        // the current folder.
        CqvString folder = GetFolderPath(path);
        const std::string folderName =
            folder.IsEmpty() ? std::string(".") : std::string(folder.ToCharString());
        writable = ::access(folderName.c_str(), W_OK | X_OK) == 0;
    }
    if (writable)
        return true;
    // Reached when the probe failed, even after the user agreed to overwrite, so confirmed may be
    // true although the result is false. Callers have to go by the return value.
    CqvMessagePromptNotifier refusal(CqvString("Cannot overwrite file :") + path,
                                     CqvMessagePromptNotifier::kIconWarning,
                                     CqvMessagePromptNotifier::kButtonsOk);
    Publish(refusal);
    return false;
}
