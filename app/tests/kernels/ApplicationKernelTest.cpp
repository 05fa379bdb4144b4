/*
 * Checks the application kernel from outside, mostly by sending values to its server and asking
 * for them again. Each test builds its own Document, which also collects the notices that a change
 * sends out. A Shell beside it records what reaches the user interface, such as updates, prompts
 * and aborted loads, and gives the answers a user would give. The photograph tests write small
 * images to a temporary folder, load them and compare the database before and after an undo.
 * Notice lists are compared as whole vectors, so both the order and the number of notices matter.
 */
#include "AppKernelSupport.h"

#include "database/shots/CqvCamera.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgShotCamEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using apptest::Document;
using apptest::Shell;
using apptest::TempFolder;
using apptest::WriteImage;

using K = CtfkTessaformKernel;

// The shots are counted by walking the iterator, so the result is what the database offers now. A
// shot taken back by an undo or an aborted load is no longer in it.
int ShotCount(CqvDatabase& db) {
    int n = 0;
    for (auto it = db.GetShotIterator(); !it.IsDone(); it.Next())
        ++n;
    return n;
}

// Scene cameras count as entities and camera devices don't. Two loaded photographs therefore give
// 2, and a document that holds only a device gives 0.
int EntityCount(CqvDatabase& db) {
    int n = 0;
    for (auto it = db.GetEntityIterator(); !it.IsDone(); it.Next())
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Tool values

TEST(ApplicationKernelTools, AxisConstraintOnlyForThePlaneFreeWorkingPlaneFamily) {
    Document doc;
    // The axis constraint is open only while no other plane is chosen. Choice 0 is set so that the
    // answers below don't depend on the record's starting value.
    doc.App().GetToolProperties(kCtfkToolCreateFace)->SetPlaneChoice(0);

    // The selection tool has no working plane: its plane choice is -1.
    const CqvDataControl selection = doc.Ask(K::kAxisId, kCtfkToolSelection, 0);
    // The answer holds a value, false, although the control is disabled. A tool type without a
    // record differs from this: its answer has no value at all.
    EXPECT_TRUE(selection.HasBool());
    EXPECT_FALSE(selection.GetBool());
    EXPECT_FALSE(selection.IsEnabled());

    // Setting Y on clears X and Z; the scene hears of it.
    doc.SetBool(K::kAxisId, kCtfkToolCreateFace, true, 0);
    // The last argument names the axis: 0 is X, 1 is Y and 2 is Z. X was set by the call before,
    // so this one has to clear it.
    doc.SetBool(K::kAxisId, kCtfkToolCreateFace, true, 1);
    CtfkToolProperties* face = doc.App().GetToolProperties(kCtfkToolCreateFace);
    EXPECT_FALSE(face->GetAxisX());
    EXPECT_TRUE(face->GetAxisY());
    EXPECT_FALSE(face->GetAxisZ());
    // One scene notice for each of the two calls and nothing else: clearing the other axes is part
    // of the same change and isn't announced separately.
    EXPECT_EQ(doc.Notices(), (std::vector<std::int32_t>{K::kSceneChangedId, K::kSceneChangedId}));
    for (int axis = 0; axis < 3; ++axis) {
        const CqvDataControl answer = doc.Ask(K::kAxisId, kCtfkToolCreateFace, axis);
        EXPECT_TRUE(answer.IsEnabled());
        EXPECT_EQ(answer.GetBool(), axis == 1) << axis;
    }
    // Setting false clears only that axis.
    doc.SetBool(K::kAxisId, kCtfkToolCreateFace, false, 1);
    EXPECT_FALSE(face->GetAxisY());
}

TEST(ApplicationKernelTools, PlaneChoiceEnablesTheDefineModeAcrossTheFamily) {
    Document doc;
    Shell shell;
    // The choice is a plain number carried in the pointer value. It is never followed as an
    // address and is turned back into an integer when read.
    doc.SetPointer(K::kPlaneChoiceId, kCtfkToolPrimitivesObjectPlacement, 4);
    // Whether the define mode and the axis controls can be used depends on the plane choice, so
    // all of them are told to ask again.
    EXPECT_EQ(doc.Notices(), (std::vector<std::int32_t>{K::kDefineModeId, K::kAxisId, K::kAxesId}));
    EXPECT_EQ(shell.updates, (std::vector<std::int32_t>{0}));

    // The choice is shared: every record of the family sees it.
    for (int type : {kCtfkToolCreateFace, kCtfkToolWorkingPlane, kCtfkToolPin}) {
        // The value was set through the object placement tool and is read here through three
        // others. A change to one record of the family must therefore be expected to show in all
        // of them.
        const CqvDataControl choice = doc.Ask(K::kPlaneChoiceId, type);
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(choice.GetPointer()), 4) << type;
        EXPECT_TRUE(doc.Ask(K::kDefineModeId, type).IsEnabled()) << type;
        EXPECT_FALSE(doc.Ask(K::kAxisId, type, 0).IsEnabled()) << type;
        EXPECT_FALSE(doc.Ask(K::kAxesId, type, 1).IsEnabled()) << type;
    }
    doc.SetBool(K::kDefineModeId, kCtfkToolCreateFace, true);
    EXPECT_TRUE(doc.Ask(K::kDefineModeId, kCtfkToolCreateFace).GetBool());

    // The define mode is on at this point. Leaving choice 4 has to switch it off as well as
    // disable it, or it would still be on when the plane is chosen again.
    doc.SetPointer(K::kPlaneChoiceId, kCtfkToolCreateFace, 1);
    const CqvDataControl define = doc.Ask(K::kDefineModeId, kCtfkToolCreateFace);
    EXPECT_FALSE(define.IsEnabled());
    EXPECT_FALSE(define.GetBool());
    // Outside the family the define mode is never enabled.
    EXPECT_FALSE(doc.Ask(K::kDefineModeId, kCtfkToolRuler).IsEnabled());
}

TEST(ApplicationKernelTools, ScaleChoiceKeepsExactlyOneFlag) {
    Document doc;
    for (int type : {kCtfkToolPrimitivesObjectPlacement, kCtfkToolPin}) {
        // The parameter picks one of three flags, and 1 stands for uniform scale. Setting it has
        // to clear the other two, so the loop below finds true at 1 and false at 0 and 2.
        doc.SetBool(K::kScaleModeId, type, true, 1);
        CtfkToolProperties* record = doc.App().GetToolProperties(type);
        EXPECT_TRUE(record->GetUniformScale()) << type;
        EXPECT_FALSE(record->GetNoScale()) << type;
        EXPECT_FALSE(record->GetFreeScale()) << type;
        for (int param = 0; param < 3; ++param)
            EXPECT_EQ(doc.Ask(K::kScaleModeId, type, param).GetBool(), param == 1) << type << " " << param;
    }
}

TEST(ApplicationKernelTools, PivotValuesNeedASelectedMesh) {
    Document doc;
    Shell shell;
    // Nothing is selected yet, so there is no object whose pivot could be edited and the controls
    // stay disabled.
    for (std::int32_t id : {K::kOrientationModeId, K::kEditPivotId, K::kPivotXId, K::kPivotZId})
        EXPECT_FALSE(doc.Ask(id, kCtfkToolObjectPlacement, 1).IsEnabled()) << id;

    auto* mesh = new CsgMesh;
    const std::int32_t meshId = doc.Db().AddEntity(mesh, true);
    doc.Db().Select(meshId);
    for (std::int32_t id : {K::kOrientationModeId, K::kEditPivotId, K::kPivotXId, K::kPivotZId})
        EXPECT_TRUE(doc.Ask(id, kCtfkToolObjectPlacement, 1).IsEnabled()) << id;
    // The reset button is off until the pivot is being edited.
    EXPECT_FALSE(doc.Ask(K::kResetPivotId, kCtfkToolObjectPlacement).IsEnabled());

    // The list is emptied so that the comparison below sees only the notices of the pivot change
    // and none from adding and selecting the mesh.
    doc.widgets.notices.clear();
    doc.SetBool(K::kEditPivotId, kCtfkToolObjectPlacement, true);
    EXPECT_TRUE(doc.Ask(K::kResetPivotId, kCtfkToolObjectPlacement).IsEnabled());
    // Switching the pivot editing on gives state 1. Changing a coordinate while it is on leads to
    // state 3, as checked further down.
    EXPECT_EQ(doc.App().GetToolProperties(kCtfkToolObjectPlacement)->GetPlacementState(), 1);
    // These are the six ids that RefreshToolData sends for tool type 5, followed by the scene
    // notice.
    EXPECT_EQ(doc.Notices(), (std::vector<std::int32_t>{8000030, 8000031, 8000032, 8000033, 8000034, 8000035,
                                                        K::kSceneChangedId}));
    EXPECT_EQ(shell.updates, (std::vector<std::int32_t>{0}));

    CqvDataControl x;
    // The tool type goes in the last place. The same id is used for all tools, so without the type
    // the kernel couldn't tell whose record is meant.
    x.Init(K::kPivotXId, -1, -1, kCtfkToolObjectPlacement);
    x.SetDouble(2.5);
    doc.Server().SetValue(x);
    const CtfkToolProperties* record = doc.App().GetToolProperties(kCtfkToolObjectPlacement);
    EXPECT_EQ(record->GetPivotPosition()[0], 2.5);
    // The position before the change is kept beside the new one: X is now 2.5 and the previous X
    // still 0.
    EXPECT_EQ(record->GetPreviousPosition()[0], 0.0);
    EXPECT_EQ(record->GetPlacementState(), 3);
    EXPECT_EQ(doc.Ask(K::kPivotXId, kCtfkToolObjectPlacement).GetDouble(), 2.5);
}

TEST(ApplicationKernelTools, TypesWithoutARecordAreDisabledAndIgnored) {
    Document doc;
    // The types without a record include values inside the range, 14, as well as 0, a negative one
    // and 19. A check of the limits alone would therefore not be enough before a record is used.
    for (int type : {-1, 0, 14, 19}) {
        const CqvDataControl answer = doc.Ask(K::kSnapFaceId, type);
        EXPECT_FALSE(answer.IsEnabled()) << type;
        EXPECT_FALSE(answer.HasBool()) << type;
        // A set on such a type is dropped without a notice. The empty notice list checked after
        // the loop depends on this for all four types.
        doc.SetBool(K::kSnapLocatorId, type, true);
    }
    // Nothing reached the scene, and the same ids serve a real type.
    EXPECT_TRUE(doc.Notices().empty());
    EXPECT_TRUE(doc.Ask(K::kSnapFaceId, kCtfkToolSelection).GetBool());
}

TEST(ApplicationKernelTools, ValuesReachTheRecordOfTheGivenType) {
    Document doc;
    Shell shell;
    CqvDataControl size;
    size.Init(K::kExtrudeSizeId, -1, -1, kCtfkToolExtrude);
    size.SetDouble(0.25);
    doc.Server().SetValue(size);
    EXPECT_EQ(doc.App().GetToolProperties(kCtfkToolExtrude)->GetExtrudeSize(), 0.25);
    // The value's own id comes first, so its controls read the new size, and the scene notice
    // follows.
    EXPECT_EQ(doc.Notices(), (std::vector<std::int32_t>{K::kExtrudeSizeId, K::kSceneChangedId}));
    EXPECT_EQ(shell.updates, (std::vector<std::int32_t>{0}));

    CqvDataControl color;
    color.Init(K::kColorId, -1, -1, kCtfkToolIntegration);
    color.SetColor(10, 20, 30);
    doc.Server().SetValue(color);
    const CqvDataControl answer = doc.Ask(K::kColorId, kCtfkToolIntegration);
    EXPECT_EQ(answer.GetColor()[0], 10);
    EXPECT_EQ(answer.GetColor()[1], 20);
    EXPECT_EQ(answer.GetColor()[2], 30);

    // The ruler formats with the preferences in use.
    doc.App().GetToolProperties(kCtfkToolRuler)->SetMeasurement(1.5, 1);
    doc.preferences.GetPreferences().SetDistanceUnits(1);
    doc.preferences.GetPreferences().SetMeasurementNbDecimals(2);
    EXPECT_EQ(std::string(doc.Ask(K::kMeasurementId, kCtfkToolRuler).GetString().ToCharString()), "150.00");
    EXPECT_EQ(std::string(doc.Ask(K::kMeasurementUnitId, kCtfkToolRuler).GetString().ToCharString()), "cm");
}

TEST(ApplicationKernelTools, RefreshToolDataNotifiesTheIdsOfTheType) {
    // The ids are listed in the order in which they are sent. Type 3 is a real tool with nothing
    // to refresh, while 0 and 99 name no tool; all three send nothing.
    const struct {
        int type;
        std::vector<std::int32_t> ids;
    } rows[] = {
        {1, {8000018, 8000013, 8000014}},
        {2, {8000018, 8000013, 8000014, 8000019}},
        {3, {}},
        {4, {8000022, 8000019, 8000018}},
        {5, {8000030, 8000031, 8000032, 8000033, 8000034, 8000035}},
        {6, {8000024, 8000025}},
        {12, {8000040, 8000042, 8000041, 15000549}},
        {15, {8000070, 8000071}},
        {16, {15000555, 15000556, 8000072, 8000073}},
        {18, {8000046, 8000047, 8000048, 8000049, 8000050, 8000068, 8000069}},
        {0, {}},
        {99, {}},
    };
    for (const auto& row : rows) {
        // Each row gets a new document, so the notices of one type can't add to those of the next.
        Document doc;
        doc.App().RefreshToolData(row.type);
        EXPECT_EQ(doc.Notices(), row.ids) << "type " << row.type;
        for (const auto& notice : doc.widgets.notices)
            EXPECT_EQ(std::get<2>(notice), 31u);
    }
}

TEST(ApplicationKernelTools, SetToolPropertiesReplacesOnlyRealTypes) {
    Document doc;
    // The kernel refuses a record for a type that has none and says so by returning false. It
    // doesn't create a new place for it, which the null answer for 14 confirms.
    for (int type : {0, 14, 19, -3})
        EXPECT_FALSE(doc.App().SetToolProperties(type, CtfkCreateToolProperties(kCtfkToolRuler))) << type;
    EXPECT_EQ(doc.App().GetToolProperties(14), nullptr);

    auto record = CtfkCreateToolProperties(kCtfkToolExtrude);
    // The plain pointer is taken before the record is moved away. The kernel then owns the record,
    // and the test can check that it holds this same object and not a copy.
    CtfkToolProperties* given = record.get();
    given->SetExtrudeSize(3.0);
    EXPECT_TRUE(doc.App().SetToolProperties(kCtfkToolExtrude, std::move(record)));
    EXPECT_EQ(doc.App().GetToolProperties(kCtfkToolExtrude), given);
    EXPECT_EQ(doc.Ask(K::kExtrudeSizeId, kCtfkToolExtrude).GetDouble(), 3.0);

    // A reset goes to every record.
    doc.App().GetToolProperties(kCtfkToolWorkingPlane)->SetPlaneChoice(3);
    doc.App().ResetToolProperties();
    EXPECT_EQ(doc.App().GetToolProperties(kCtfkToolCreateFace)->GetPlaneChoice(), 0);
}

// ---------------------------------------------------------------------------
// Modes, actions and the movie path

TEST(ApplicationKernelActions, ModesAnswerTheirChoiceAndResetWithTheDocument) {
    Document doc;
    const std::int32_t modes[] = {K::kSelectionModeAction, K::kModellingToolAction, K::kCalibrationToolAction,
                                  K::kTexturingToolAction};
    for (std::int32_t id : modes)
        doc.Server().SendValue(id, 3);
    doc.Server().SendValue(K::kPrimitiveAction, 5);
    // The five values sent above lead to a single scene notice altogether, so not every change of
    // mode asks for a redraw.
    EXPECT_EQ(doc.Notices(), (std::vector<std::int32_t>{K::kSceneChangedId}));
    // The step is moved away from its starting value so that the return to 1 after emptying the
    // document proves something.
    doc.App().SetWorkflowStep(4);
    for (std::int32_t id : modes) {
        const CqvDataControl answer = doc.Server().AskValue(id, 3);
        EXPECT_EQ(answer.GetChoice(), 3) << id;
        EXPECT_TRUE(answer.HasChoice()) << id;
        EXPECT_TRUE(answer.IsEnabled()) << id;
    }
    EXPECT_EQ(doc.Server().AskValue(K::kPrimitiveAction, -1).GetInt(), 5);
    // The spare actions are served but stay disabled.
    const CqvDataControl spare = doc.Server().AskValue(8000065, -1);
    // A served id and an enabled one are different things: the kernel answers for this action but
    // doesn't offer it.
    EXPECT_FALSE(spare.IsUnserved());
    EXPECT_FALSE(spare.IsEnabled());
    EXPECT_TRUE(doc.Server().AskEnabled(8000063, -1));

    // Emptying the document has to clear the modes, the primitive and the workflow step too.
    // Otherwise a new document would start with the tool choices of the last one.
    doc.App().EmptyDocumentAndScene();
    EXPECT_EQ(doc.App().GetWorkflowStep(), 1);
    for (std::int32_t id : modes)
        EXPECT_EQ(doc.Server().AskValue(id, -1).GetChoice(), 0) << id;
    EXPECT_EQ(doc.App().GetPrimitive(), 0);
}

TEST(ApplicationKernelActions, IntegrationRequestsAndWorldSpaceHooks) {
    Document doc;
    Shell shell;
    // The second request is sent first, so the order 2, 1 shows that each action passes on its own
    // code and not a running number.
    doc.Server().SendValue(K::kIntegrationRequest2Action, -1);
    doc.Server().SendValue(K::kIntegrationRequest1Action, -1);
    EXPECT_EQ(shell.updates, (std::vector<std::int32_t>{2, 1}));

    std::vector<std::string> calls;
    // Two callbacks serve four actions: applying and cancelling the reference distance run the
    // same hooks as applying and cancelling the world space. The list therefore shows the pair
    // twice.
    doc.App().SetWorldSpaceHooks([&] { calls.push_back("apply"); }, [&] { calls.push_back("cancel"); });
    for (std::int32_t id : {K::kApplyWorldSpaceAction, K::kCancelWorldSpaceAction, K::kApplyRefDistanceAction,
                            K::kCancelRefDistanceAction})
        doc.Server().SendValue(id, -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"apply", "cancel", "apply", "cancel"}));
}

TEST(ApplicationKernelActions, ObjectMoviePathStartsAndResolvesInTheHomeFolder) {
    Document doc;
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    std::string folder = home;
    // The slash is added only if it is missing, so a home folder of "/" gives "/Object.mov"
    // without a double slash.
    if (folder.back() != '/')
        folder += '/';
    auto path = [&] {
        return std::string(doc.Server().AskValue(K::kObjectMoviePathId, -1).GetString().ToCharString());
    };
    EXPECT_EQ(path(), folder + "Object.mov");

    CqvDataControl relative;
    relative.Init(K::kObjectMoviePathId);
    // A path without a leading slash is placed in the home folder. The answer is the full path,
    // not the text that was sent.
    relative.SetString(CqvString("movies/turn.mov"));
    doc.Server().SetValue(relative);
    EXPECT_EQ(path(), folder + "movies/turn.mov");

    CqvDataControl absolute;
    absolute.Init(K::kObjectMoviePathId);
    // An absolute path is given back unchanged, without the home folder in front.
    absolute.SetString(CqvString("/srv/out.mov"));
    doc.Server().SetValue(absolute);
    EXPECT_EQ(path(), "/srv/out.mov");
}

// ---------------------------------------------------------------------------
// Camera devices and photographs

TEST(ApplicationKernelShots, NewShotDeviceOnAnEmptyDocument) {
    Document doc;
    // The document holds no device, so this call has to create one with the default film back and
    // field of view. It also selects it, which is what lets the next call find it again.
    const std::int32_t id = doc.App().GetCameraDeviceForNewShot();
    CqvCameraDevice* device = doc.Db().GetCameraDevice(id);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(std::string(device->GetName().ToCharString()), "Camera Device");
    EXPECT_EQ(device->GetFilmBackState(), 2);
    EXPECT_EQ(device->GetFilmWidth(), 36.0);
    EXPECT_EQ(device->GetFilmHeight(), 24.0);
    EXPECT_EQ(device->GetFieldOfViewState(), 1);
    EXPECT_DOUBLE_EQ(device->GetFieldOfView(), 49.1343);
    EXPECT_TRUE(doc.Db().IsSelected(id));
    // Asked again, the selected device serves.
    EXPECT_EQ(doc.App().GetCameraDeviceForNewShot(), id);
    EXPECT_EQ(doc.App().GetCameraDeviceRecordForNewShot(), device);
}

TEST(ApplicationKernelShots, OnePhotographBecomesAShotWithDeviceAndSceneCamera) {
    TempFolder folder;
    ASSERT_TRUE(WriteImage(folder / "facade.png", 64, 48));
    Document doc;
    Shell shell;
    // The device id -1 asks for a new device, which takes the name "Body" and the field of view of
    // 60 degrees from the last two arguments.
    const std::int32_t shotId =
        doc.App().LoadImageAsShot(CqvString(folder / "facade.png"), 0, nullptr, -1, CqvString("Body"), 60.0);
    ASSERT_NE(shotId, -1);
    CqvShot* shot = doc.Db().GetShot(shotId);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(std::string(shot->GetName().ToCharString()), "facade.png");
    EXPECT_EQ(shot->GetOverlayConversionCode(), 2);
    EXPECT_FLOAT_EQ(shot->GetEqualizationFactor(), 0.7f);

    CqvCamera& camera = shot->GetCamera();
    // The shot keeps the file name with its extension, while its camera and the camera in the
    // scene drop it.
    EXPECT_EQ(std::string(camera.GetName().ToCharString()), "facade");
    CqvCameraDevice* device = doc.Db().GetCameraDevice(camera.GetCameraDeviceId());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(std::string(device->GetName().ToCharString()), "Body");
    EXPECT_EQ(device->GetImageWidth(), 64);
    // A landscape image: a film back 24 high, as wide as the image's aspect.
    EXPECT_DOUBLE_EQ(device->GetFilmHeight(), 24.0);
    // The width comes from the image's aspect: 24 * 64 / 48 = 32.
    EXPECT_DOUBLE_EQ(device->GetFilmWidth(), 32.0);
    // The focal length in pixels that the device's 60 degrees give on 64 pixels.
    EXPECT_NEAR(camera.GetFocal(), 32.0 / std::tan(std::numbers::pi / 6.0), 1e-9);
    // The principal point starts in the middle of the image, at half of 64 and half of 48.
    EXPECT_EQ(camera.GetPrincipalPoint().x, 32.0);
    EXPECT_EQ(camera.GetPrincipalPoint().y, 24.0);

    CsgCamera* sceneCamera = FindShotCamera(shotId, &doc.Db());
    ASSERT_NE(sceneCamera, nullptr);
    EXPECT_EQ(std::string(sceneCamera->GetName().ToCharString()), "facade");
    EXPECT_TRUE(sceneCamera->IsLocked());

    // One step of the history takes it all back.
    doc.kernel.UndoGroups(1);
    EXPECT_EQ(ShotCount(doc.Db()), 0);
    EXPECT_EQ(FindShotCamera(shotId, &doc.Db()), nullptr);
}

TEST(ApplicationKernelShots, PortraitFilmBackAndAGivenDevice) {
    TempFolder folder;
    ASSERT_TRUE(WriteImage(folder / "tower.png", 30, 60));
    Document doc;
    const std::int32_t deviceId = doc.App().AddCameraDevice(CqvString("Own"), 90.0);
    const std::int32_t shotId =
        doc.App().LoadImageAsShot(CqvString(folder / "tower.png"), 0, nullptr, deviceId, CqvString(), 10.0);
    ASSERT_NE(shotId, -1);
    CqvCameraDevice* device = doc.Db().GetCameraDevice(deviceId);
    // For an image that is taller than wide the film back is 32 high here, and the width again
    // follows the aspect: 32 * 30 / 60 = 16.
    EXPECT_DOUBLE_EQ(device->GetFilmHeight(), 32.0);
    EXPECT_DOUBLE_EQ(device->GetFilmWidth(), 16.0);
    // The device's own field of view gives the focal length, not the argument.
    EXPECT_NEAR(doc.Db().GetShot(shotId)->GetCamera().GetFocal(), 15.0, 1e-9);

    // A device id that names nothing loads nothing.
    EXPECT_EQ(doc.App().LoadImageAsShot(CqvString(folder / "tower.png"), 0, nullptr, deviceId + 7,
                                        CqvString(), 10.0),
              -1);
    // The count is still the one shot from the first load, so the refused call left nothing
    // behind.
    EXPECT_EQ(ShotCount(doc.Db()), 1);
}

TEST(ApplicationKernelShots, AFailureInAGroupOfPhotographsLeavesNoShot) {
    TempFolder folder;
    ASSERT_TRUE(WriteImage(folder / "a.png", 40, 30));
    // The name ends like an image but the content is text, so the failure comes only when the file
    // is read, after a.png has already been loaded.
    mktest::WriteText(folder / "b.png", "not an image");
    ASSERT_TRUE(WriteImage(folder / "c.png", 40, 30));
    Document doc;
    Shell shell;
    const std::int32_t deviceId = doc.App().GetCameraDeviceForNewShot();
    doc.App().LoadImages(
        {CqvString(folder / "a.png"), CqvString(folder / "b.png"), CqvString(folder / "c.png")}, 0, nullptr,
        deviceId, CqvString(), 50.0);
    EXPECT_EQ(ShotCount(doc.Db()), 0);
    // The scene camera of a.png has to go as well, not just its shot.
    EXPECT_EQ(EntityCount(doc.Db()), 0);
    // An aborted group leaves no step in the history, so an undo can't bring back part of it.
    EXPECT_EQ(doc.kernel.GetUndoCount(), 0);
    // c.png is missing from the messages: the load stops at the first file that fails and doesn't
    // try the rest.
    EXPECT_EQ(shell.statusMessages, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(shell.abortedCodes, (std::vector<int>{0}));

    // The same files without the broken one load as one group.
    doc.App().LoadImages({CqvString(folder / "a.png"), CqvString(folder / "c.png")}, 0, nullptr, deviceId,
                         CqvString(), 50.0);
    EXPECT_EQ(ShotCount(doc.Db()), 2);
    EXPECT_EQ(EntityCount(doc.Db()), 2);
    // Both photographs belong to one group, and one undo removes the two together.
    doc.kernel.UndoGroups(1);
    EXPECT_EQ(ShotCount(doc.Db()), 0);
}

TEST(ApplicationKernelShots, ACancelThroughTheProgressKernelStopsTheLoad) {
    TempFolder folder;
    ASSERT_TRUE(WriteImage(folder / "a.png", 40, 30));
    ASSERT_TRUE(WriteImage(folder / "b.png", 40, 30));
    // Cancelled at the first question, and after the shot was added.
    for (int cancelAfter : {0, 1}) {
        Document doc;
        Shell shell;
        shell.cancelAfter = cancelAfter;
        // The new device starts with a film back 36 wide. The 40 by 30 image would make it 24 * 40
        // / 30 = 32, so finding 36 after the cancel shows that the device was restored too.
        const std::int32_t deviceId = doc.App().GetCameraDeviceForNewShot();
        EXPECT_EQ(
            doc.App().LoadImageAsShot(CqvString(folder / "a.png"), 0, nullptr, deviceId, CqvString(), 50.0),
            -1)
            << cancelAfter;
        EXPECT_EQ(ShotCount(doc.Db()), 0) << cancelAfter;
        EXPECT_EQ(EntityCount(doc.Db()), 0) << cancelAfter;
        // The film back set before the cancel went back too.
        EXPECT_EQ(doc.Db().GetCameraDevice(deviceId)->GetFilmWidth(), 36.0) << cancelAfter;
        // A cancelled single load reports itself only through the -1 it returns. A cancelled
        // group, tested below, sends one abort code to the shell.
        EXPECT_TRUE(shell.abortedCodes.empty());
    }
    Document doc;
    Shell shell;
    // The cancel comes later here, with two files to load. Whatever was finished by then has to be
    // removed along with the rest.
    shell.cancelAfter = 2;
    doc.App().LoadImages({CqvString(folder / "a.png"), CqvString(folder / "b.png")}, 0, nullptr,
                         doc.App().GetCameraDeviceForNewShot(), CqvString(), 50.0);
    EXPECT_EQ(ShotCount(doc.Db()), 0);
    EXPECT_EQ(shell.abortedCodes.size(), 1u);
}

TEST(ApplicationKernelShots, RemoveShotTakesItsSceneCameraAlong) {
    TempFolder folder;
    ASSERT_TRUE(WriteImage(folder / "a.png", 40, 30));
    ASSERT_TRUE(WriteImage(folder / "b.png", 40, 30));
    Document doc;
    const std::int32_t deviceId = doc.App().GetCameraDeviceForNewShot();
    doc.App().LoadImages({CqvString(folder / "a.png"), CqvString(folder / "b.png")}, 0, nullptr, deviceId,
                         CqvString(), 50.0);
    // The shots are collected first and removed afterwards, so the database isn't changed while
    // the iterator is walking over it.
    std::vector<CqvShot*> shots;
    for (auto it = doc.Db().GetShotIterator(); !it.IsDone(); it.Next())
        shots.push_back(it.GetCurrent());
    ASSERT_EQ(shots.size(), 2u);
    const int undoBefore = doc.kernel.GetUndoCount();
    doc.App().RemoveShots(shots);
    EXPECT_EQ(ShotCount(doc.Db()), 0);
    EXPECT_EQ(EntityCount(doc.Db()), 0);
    // Only growth is checked, because the number of entries a removal records doesn't matter. What
    // counts is that undoing one group brings back both shots and both scene cameras.
    EXPECT_GT(doc.kernel.GetUndoCount(), undoBefore);
    doc.kernel.UndoGroups(1);
    EXPECT_EQ(ShotCount(doc.Db()), 2);
    EXPECT_EQ(EntityCount(doc.Db()), 2);
}

// ---------------------------------------------------------------------------
// Overwriting files

TEST(ApplicationKernelFiles, CheckOverwriteFileAsksOnceAndOnlyProbes) {
    TempFolder folder;
    // A question is expected only if the file exists, whatever the user would answer. The message
    // is expected only if the user agrees and the file still can't be written.
    const struct {
        const char* name;
        bool exists;
        bool readOnly;
        bool allow;
        bool expected;
        bool asked;
        bool refused; // the "cannot overwrite" message shows
    } rows[] = {
        {"absent", false, false, true, true, false, false},
        {"allowed", true, false, true, true, true, false},
        {"refused", true, false, false, false, true, false},
        {"read-only", true, true, true, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row relies on the file mode to block the write. The super-user can write to the file
        // all the same, so the row would fail for a reason outside the kernel.
        if (row.readOnly && ::geteuid() == 0) {
            // Permissions do not hold the super-user back.
            continue;
        }
        const std::string path = folder / (std::string(row.name) + ".qvi");
        if (row.exists) {
            mktest::WriteText(path, "keep me");
            if (row.readOnly)
                ::chmod(path.c_str(), 0444);
        }
        Document doc;
        Shell shell;
        shell.allowOverwrite = row.allow;
        // The flag goes in and comes out by reference: the caller keeps it across several files,
        // and the kernel sets it once the user has agreed.
        bool confirmed = false;
        EXPECT_EQ(doc.App().CheckOverwriteFile(CqvString(path), confirmed), row.expected);
        EXPECT_EQ(shell.overwriteAsked.size(), row.asked ? 1u : 0u);
        // For an absent file the answer is yes but the flag stays false. Nobody was asked, so a
        // later file that does exist still needs its question.
        EXPECT_EQ(confirmed, row.asked && row.allow);
        if (row.refused) {
            ASSERT_EQ(shell.prompts.size(), 1u);
            EXPECT_EQ(shell.prompts[0], "Cannot overwrite file :" + path);
            EXPECT_EQ(shell.promptIcons[0], CqvMessagePromptNotifier::kIconWarning);
        } else {
            EXPECT_TRUE(shell.prompts.empty());
        }
        // The file is left as it was, and nothing new appears.
        if (row.exists)
            EXPECT_EQ(mktest::ReadText(path), "keep me");
        else
            EXPECT_FALSE(std::filesystem::exists(path));

        // Once confirmed, a second file is not asked about again.
        if (confirmed) {
            EXPECT_EQ(doc.App().CheckOverwriteFile(CqvString(path), confirmed), true);
            EXPECT_EQ(shell.overwriteAsked.size(), 1u);
        }
    }
}

TEST(ApplicationKernelFiles, APathThatCannotBeWrittenIsRefused) {
    TempFolder folder;
    Document doc;
    Shell shell;
    // Starting with the flag set leaves out the question, so the refusal can only come from the
    // attempt to write.
    bool confirmed = true;
    // A folder in the file's place cannot be written, whoever runs the test.
    std::filesystem::create_directory(folder.Path() / "taken.qvi");
    EXPECT_FALSE(doc.App().CheckOverwriteFile(CqvString(folder / "taken.qvi"), confirmed));
    // The folder "missing" doesn't exist, so the file can't be created in it, and the check
    // doesn't create the folder either.
    EXPECT_FALSE(doc.App().CheckOverwriteFile(CqvString(folder / "missing/new.qvi"), confirmed));
    // Each refusal shows one message of its own, even though the overwriting was confirmed
    // beforehand.
    EXPECT_EQ(shell.prompts.size(), 2u);
    EXPECT_TRUE(shell.overwriteAsked.empty());
}

} // namespace
