// The scene editing and view commands: they gather what they work on from
// the database and the scene, and leave every change to the sub-kernels'
// undoable operations.
#include "app/commands/CtfCommandHandler.h"

#include "app/shell/CsgSubMesh.h"
#include "app/views/Ctf3DView.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "app/kernels/CtfkKernel.h"
#include "app/messages/tfMessages.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgRuler.h"
#include "scene/objects/CsgSculptMesh.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "tools/navigation/CtfBookmarkTool.h"
#include "tools/navigation/CtfCameraTool.h"
#include "tools/navigation/CtfDollyTool.h"
#include "tools/navigation/CtfSnapOrbitTool.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/tfToolHost.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

// Selection modes of the scene.
constexpr std::int32_t kVertices = 1;
// The three component modes have to stay consecutive, starting at kVertices: SelectAll tests them
// as a range, and DeleteSelection subtracts kVertices to index its labels and to tell the kernel
// which kind to delete.
constexpr std::int32_t kEdges = 2;
constexpr std::int32_t kFaces = 3;
constexpr std::int32_t kObjects = 4;
constexpr std::int32_t kLocators = 5;

// Message id of the warning DeleteSelection shows for a camera device that a shot still refers to.
constexpr std::int32_t kCannotDeleteUsedDevice = 4000025;

// Looked up again through the current document on each call, so a command never holds a kernel
// from an earlier document. Null means there is no document, and the callers test for that before
// doing anything.
CtfkKernel* Kernel() {
    CtfDoc* doc = GetDocument();
    return doc != nullptr ? &doc->GetKernel() : nullptr;
}

CqvDatabase* Database() {
    CtfkKernel* kernel = Kernel();
    return kernel != nullptr ? kernel->CqvKernel::GetDatabase() : nullptr;
}

CtfScene* Scene() {
    CtfDoc* doc = GetDocument();
    return doc != nullptr ? doc->GetScene() : nullptr;
}

// Accepts the null that Database() may return, so a caller that has passed this test may
// dereference its database without a check of its own.
bool HasEntities(CqvDatabase* database) {
    return database != nullptr && !database->GetEntityIterator().IsDone();
}

void RedrawViews() {
    if (CtfScene* scene = Scene())
        scene->RedrawAllViews();
}

// Without a scene the answer is kObjects, so the commands that ask here fall back to treating
// whole objects.
std::int32_t SelectionMode() {
    CtfScene* scene = Scene();
    return scene != nullptr ? scene->GetSelectionMode() : kObjects;
}

// The selected meshes in id order; rulers only when asked for.
CqvCollection<CsgMesh*> SelectedMeshes(CqvDatabase& database, bool withRulers) {
    CqvCollection<CsgMesh*> meshes;
    for (auto it = database.GetEntityIterator(); !it.IsDone(); it.Next()) {
        // A ruler passes this cast as well, which is why leaving rulers out takes the second cast
        // below.
        auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent());
        if (mesh == nullptr || !mesh->IsSelected())
            continue;
        if (!withRulers && dynamic_cast<CsgRuler*>(mesh) != nullptr)
            continue;
        meshes.Add(mesh);
    }
    return meshes;
}

Ctf3DView* ActiveView() {
    return dynamic_cast<Ctf3DView*>(GetActive3DView());
}

// Looks the tool up by its class name and answers the base pointer. Callers narrow it with
// dynamic_cast, which turns a null into a null, so one test covers a missing document, a missing
// tool and a tool of another type.
CqvTool* FindTool(const char* className) {
    CtfDoc* doc = GetDocument();
    return doc != nullptr ? doc->GetToolController().FindTool(className) : nullptr;
}

} // namespace

void CtfCommandHandler::AddLocator() {
    if (CtfkKernel* kernel = Kernel())
        kernel->CqvLocatorKernel::AddLocator(CqvVect3<double>(0.0, 0.0, 0.0));
}

void CtfCommandHandler::AddCamera() {
    if (CtfkKernel* kernel = Kernel())
        kernel->AddObject(new CsgCamera, true, false);
}

void CtfCommandHandler::AddCameraDevice() {
    CtfkKernel* kernel = Kernel();
    if (kernel == nullptr)
        return;
    // Held by a unique_ptr while it is set up, so an exception from the message lookup or a setter
    // frees the device.
    auto device = std::make_unique<CqvCameraDevice>();
    device->SetName(tfFormatMessage(kMsgDefaultCameraDevice));
    device->SetFilmBack(CqvCameraDevice::kConstant, 36.0, 24.0);
    device->SetFieldOfView(CqvCameraDevice::kVariable, 49.1343);
    device->SetDistortion(CqvCameraDevice::kKnown, 0.0);
    // The device belongs to the add action from here on.
    kernel->CshotKernel::AddCameraDevice(device.release());
}

void CtfCommandHandler::MergeObjects() {
    CtfkKernel* kernel = Kernel();
    CqvDatabase* database = Database();
    if (kernel == nullptr || database == nullptr)
        return;
    // Rulers are left out before the count, so one mesh selected together with one ruler gives a
    // count of 1 and nothing is merged.
    const CqvCollection<CsgMesh*> meshes = SelectedMeshes(*database, false);
    if (meshes.GetCount() >= 2)
        kernel->MergeMesh(meshes);
}

void CtfCommandHandler::SmoothSubdivide() {
    CtfkKernel* kernel = Kernel();
    CqvDatabase* database = Database();
    if (kernel == nullptr || database == nullptr)
        return;
    const CqvCollection<CsgMesh*> meshes = SelectedMeshes(*database, true);
    if (meshes.GetCount() == 0)
        return;
    // Only the first selected mesh is used, and the smoothed result goes in as a new object. With
    // meshes 4 and 7 selected, 4 is the source and 7 is ignored.
    auto* smooth = new CsgSubMesh(*meshes[0]);
    smooth->Smooth();
    kernel->AddObject(smooth, true, false);
}

// Edge mode has its own kernel call, which takes no level, so the level counts only in the other
// modes. There the flag is false in face mode and true in vertex, object and locator mode.
void CtfCommandHandler::Subdivide(int level) {
    CtfkKernel* kernel = Kernel();
    CqvDatabase* database = Database();
    if (kernel == nullptr || !HasEntities(database))
        return;
    const CqvCollection<CsgMesh*> meshes = SelectedMeshes(*database, true);
    const std::int32_t mode = SelectionMode();
    if (mode == kEdges)
        kernel->SubdivideEdges(meshes);
    else
        kernel->CsgKernel::Subdivide(meshes, mode != kFaces, level);
    // Published after either kind of subdivision, even when no mesh was selected, so subscribers
    // look at the selection again once the kernel is done.
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
}

void CtfCommandHandler::Triangulate() {
    CtfkKernel* kernel = Kernel();
    CqvDatabase* database = Database();
    if (kernel == nullptr || database == nullptr)
        return;
    // The flag follows the same rule as in Subdivide: false in face mode, true in the others. An
    // empty selection is handed on as an empty collection.
    kernel->CsgKernel::Triangulate(SelectedMeshes(*database, true), SelectionMode() != kFaces);
}

void CtfCommandHandler::SelectAll() {
    CtfkKernel* kernel = Kernel();
    CtfScene* scene = Scene();
    if (kernel == nullptr || scene == nullptr)
        return;
    const std::int32_t mode = scene->GetSelectionMode();
    // Vertices, edges and faces (1 to 3) are selected by the scene; objects, locators and any
    // other value go to the kernel.
    if (mode >= kVertices && mode <= kFaces)
        scene->SelectAll();
    else
        kernel->CsgKernel::SelectAll();
    RedrawViews();
}

void CtfCommandHandler::UnselectAll() {
    CtfkKernel* kernel = Kernel();
    if (kernel == nullptr)
        return;
    // Clears only the kind of selection that belongs to the current mode; objects and locators
    // share one reset. An unknown mode leaves without a redraw, since nothing has changed.
    switch (SelectionMode()) {
    case kVertices:
        kernel->ResetVerticesSelection();
        break;
    case kEdges:
        kernel->ResetEdgesSelection();
        break;
    case kFaces:
        kernel->ResetFacesSelection();
        break;
    case kObjects:
    case kLocators:
        kernel->ResetTransformedSelection();
        break;
    default:
        return;
    }
    RedrawViews();
}

// Builds a surface from the selected locators. Each gives one point at its world position and a
// direction towards the cameras of the shots that have a marker for it; a locator without a usable
// direction is left out.
void CtfCommandHandler::CreateMeshFromLocators() {
    CtfkKernel* kernel = Kernel();
    CqvDatabase* database = Database();
    if (kernel == nullptr || !HasEntities(database))
        return;
    auto mesh = std::make_unique<CsgSculptMesh>();
    int points = 0;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next()) {
        auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent());
        if (locator == nullptr || !locator->IsSelected() || locator->GetLocator() == nullptr)
            continue;
        // The translation is relative to the locator's parent, while camera positions are
        // subtracted from it below, so it is brought to world space first.
        const CqvVect3<double> point = locator->ParentToWorld(locator->GetTransformParams().GetTranslation());
        CqvVect3<double> sum(0.0, 0.0, 0.0);
        bool seen = false;
        // Walks the markers of this one locator with layer and frame held fixed; key 2 of each
        // match is the shot id. Matches whose shot is no longer in the database are skipped.
        for (auto r = markers.SliceAlongDim2(CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame, 0,
                                             locator->GetLocatorId());
             r.IsMatching(); r.Next()) {
            CqvShot* shot = database->GetShot(r.GetKey(2));
            if (shot == nullptr)
                continue;
            // The vectors are added at full length, so a distant camera weighs more than a near
            // one. For a point at the origin and cameras at (3,0,0) and (0,4,0) the sum is
            // (3,4,0), its length 5 and the direction (0.6,0.8,0).
            sum = sum + (shot->GetCamera().GetPosition() - point);
            seen = true;
        }
        // Cameras on opposite sides leave no direction to face.
        const double length = std::sqrt(sum.Dot(sum));
        // Written as a negated comparison so that a NaN length is refused along with zero; either
        // would spoil the division below.
        if (!seen || !(length > 0.0))
            continue;
        mesh->InsertPoint(point, sum * (1.0 / length));
        ++points;
    }
    // At least four usable points are needed, counted after the skips: five selected locators of
    // which two see no shot leave three, and nothing is added. The unique_ptr then frees the
    // unfinished mesh.
    if (points <= 3)
        return;
    mesh->BuildSurface();
    kernel->AddObject(mesh.release(), true, false);
}

// Works in two stages. The active selection kind decides what is gathered; shots, camera devices
// and constraints are deleted at once, while entities are sorted into collections that the
// selection mode then deals with under action groups.
void CtfCommandHandler::DeleteSelection() {
    CtfDoc* doc = GetDocument();
    CtfkKernel* kernel = Kernel();
    CqvDatabase* database = Database();
    CtfScene* scene = Scene();
    if (doc == nullptr || kernel == nullptr || database == nullptr || scene == nullptr)
        return;
    // The manipulator is hidden before anything is removed, so it is not left standing on a
    // deleted object. It stays hidden even if nothing gets deleted afterwards.
    doc->GetToolController().ShowManipulator(CtfToolController::kNone);

    CqvCollection<CsgMaterial*> materials;
    CqvCollection<CsgLocator*> locators;
    CqvCollection<CqvEntity*> objects;
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<CqvEntity*> wholeMeshes;
    bool touched = false;
    const std::int32_t mode = scene->GetSelectionMode();

    // Only the entity case fills the collections. After the other kinds they are empty, so the
    // mode switch further down finds nothing to do and just the redraw follows.
    switch (database->GetActiveSelectionKind()) {
    case kShotKind: {
        std::vector<CqvShot*> shots;
        for (auto it = database->GetSelection(kShotKind); !it.IsDone(); it.Next())
            if (CqvShot* shot = database->GetShot(*it.GetCurrent()))
                shots.push_back(shot);
        kernel->RemoveShots(shots);
        break;
    }
    case kCameraDeviceKind: {
        // The ids are copied out first, because deleting a device may change the selection the
        // iterator walks. The same holds for the constraints below.
        std::vector<std::int32_t> devices;
        for (auto it = database->GetSelection(kCameraDeviceKind); !it.IsDone(); it.Next())
            devices.push_back(*it.GetCurrent());
        for (std::int32_t id : devices) {
            if (database->GetCameraDevice(id) == nullptr)
                continue;
            bool used = false;
            // A device counts as used as soon as one shot's camera names it. Each used device gets
            // its own warning and the loop goes on: with 2, 5 and 7 selected and a shot on 5,
            // devices 2 and 7 are deleted and 5 stays.
            for (auto shots = database->GetShotIterator(); !shots.IsDone() && !used; shots.Next())
                used = shots.GetCurrent()->GetCamera().GetCameraDeviceId() == id;
            if (used) {
                CqvMessagePromptNotifier refusal(tfFormatMessage(kCannotDeleteUsedDevice),
                                                 CqvMessagePromptNotifier::kIconWarning,
                                                 CqvMessagePromptNotifier::kButtonsOk);
                CqvPublisher::Publish(refusal);
                continue;
            }
            kernel->CshotKernel::DeleteCameraDevice(id);
        }
        break;
    }
    case kGeometricConstraintKind: {
        std::vector<std::int32_t> constraints;
        for (auto it = database->GetSelection(kGeometricConstraintKind); !it.IsDone(); it.Next())
            constraints.push_back(*it.GetCurrent());
        for (std::int32_t id : constraints)
            kernel->DeleteGeometricConstraint(id, true);
        break;
    }
    case kEntityKind: {
        if (!HasEntities(database))
            return;
        for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next()) {
            CqvEntity* entity = it.GetCurrent();
            if (entity == nullptr || !entity->IsSelected())
                continue;
            // Tested before the mode, so selected materials are gathered in every mode.
            if (auto* material = dynamic_cast<CsgMaterial*>(entity)) {
                materials.Add(material);
            } else if (mode == kObjects || mode == kLocators) {
                // Locators are kept apart from the other transformed objects because their
                // deletion has to be confirmed and goes through the marker call instead of
                // DeleteEntities.
                if (auto* locator = dynamic_cast<CsgLocator*>(entity))
                    locators.Add(locator);
                else if (dynamic_cast<CsgTransformed*>(entity) != nullptr)
                    objects.Add(entity);
                if (auto* mesh = dynamic_cast<CsgMesh*>(entity))
                    meshes.Add(mesh);
            } else if (auto* mesh = dynamic_cast<CsgMesh*>(entity)) {
                touched = true;
                // Only a mesh without components of the mode's kind goes whole.
                const bool hasComponents = mode == kVertices ? mesh->HasSelectedVertices()
                                           : mode == kEdges  ? mesh->HasSelectedEdges()
                                           : mode == kFaces  ? mesh->HasSelectedFaces()
                                                             : false;
                if (hasComponents)
                    meshes.Add(mesh);
                else
                    wholeMeshes.Add(mesh);
            }
        }
        break;
    }
    default:
        break;
    }

    // Materials deleted along with other things are one step of the history
    // with them: the mode's group below nests in this one.
    const bool materialsGroup = materials.GetCount() > 0;
    if (materialsGroup)
        kernel->BeginActionGroup(CqvString());
    if (materials.GetCount() > 0) {
        // The face group chosen in the scene browser stands for its material.
        const std::int32_t group = scene->GetHighlightedFaceGroup();
        // With a face group highlighted, only that group is deleted and the gathered materials are
        // not passed on; -1 means none is highlighted.
        if (group != -1)
            kernel->CsgKernel::DeleteFaceGroup(group);
        else
            kernel->CsgKernel::DeleteMaterials(materials);
    }

    switch (mode) {
    case kVertices:
    case kEdges:
    case kFaces: {
        // Leaving before BeginActionGroup keeps an empty step out of the mode's group; every path
        // past this point reaches the matching EndActionGroup.
        if (meshes.GetCount() == 0 && wholeMeshes.GetCount() == 0)
            break;
        // Component bookmarks of these meshes would name the wrong items afterwards.
        if (auto* bookmarks = dynamic_cast<CtfBookmarkTool*>(FindTool("CtfBookmarkTool")))
            bookmarks->ForgetMeshes(meshes);
        static const char* const kLabels[] = {"Delete vertex", "Delete edges", "Delete faces"};
        // The mode less kVertices is both the label index and the item kind given to the kernel:
        // kEdges is 2, 2 - 1 = 1, hence "Delete edges" and kind 1.
        kernel->BeginActionGroup(CqvString(kLabels[mode - kVertices]));
        if (meshes.GetCount() > 0)
            kernel->DeleteMeshSelectedItems(meshes, mode - kVertices);
        if (wholeMeshes.GetCount() > 0)
            kernel->DeleteEntities(wholeMeshes);
        if (touched)
            RefreshTexturedViews();
        kernel->EndActionGroup();
        break;
    }
    case kObjects:
    case kLocators:
        if (objects.GetCount() == 0 && locators.GetCount() == 0)
            break;
        kernel->BeginActionGroup(CqvString());
        // The question is asked only when locators are selected. A refusal keeps the locators but
        // does not stop the other objects from being deleted below.
        if (locators.GetCount() > 0 && ConfirmLocatorDeletion(locators)) {
            kernel->DeleteSelectedMarkers(locators);
        }
        if (objects.GetCount() > 0) {
            kernel->DeleteEntities(objects);
            RefreshTexturedViews();
        }
        kernel->EndActionGroup();
        break;
    default:
        break;
    }
    // Closes the outer group after the mode's own group has ended, so that the begin and end calls
    // stay paired.
    if (materialsGroup)
        kernel->EndActionGroup();
    RedrawViews();
}

void CtfCommandHandler::ToggleLockView() {
    Ctf3DView* view = ActiveView();
    if (view == nullptr)
        return;
    if (view->IsViewLocked())
        view->UnlockView();
    else
        view->LockView();
}

void CtfCommandHandler::FitToView() {
    Ctf3DView* view = ActiveView();
    // Acts only on a locked view; an unlocked one is left as it is.
    if (view != nullptr && view->IsViewLocked())
        view->FitToView();
}

void CtfCommandHandler::LookAtSelected() {
    Ctf3DView* view = ActiveView();
    if (view == nullptr)
        return;
    // Centring comes first, so the image plane distance handed to the dolly tool as its reset
    // distance is read from the camera after the move.
    view->CenterSelection();
    if (auto* dolly = dynamic_cast<CtfDollyTool*>(FindTool("CtfDollyTool")))
        if (const CsgCamera* camera = view->GetCamera())
            dolly->SetResetDistance(camera->GetImagePlaneDistance());
}

void CtfCommandHandler::FrameSelected() {
    Ctf3DView* view = ActiveView();
    CtfScene* scene = Scene();
    CsgBoundingBox box;
    // The box is used only if the scene reports that it filled one; with no box the view keeps its
    // framing.
    if (view != nullptr && scene != nullptr && scene->GetSelectionBox(box))
        view->FrameBox(box, false);
}

void CtfCommandHandler::FrameAll() {
    Ctf3DView* view = ActiveView();
    CtfScene* scene = Scene();
    CsgBoundingBox box;
    if (view != nullptr && scene != nullptr && scene->GetSceneBox(box))
        view->FrameBox(box, true);
}

void CtfCommandHandler::NextShot() {
    if (auto* tool = dynamic_cast<CtfSnapOrbitTool*>(FindTool("CtfSnapOrbitTool")))
        tool->NextShot();
}

void CtfCommandHandler::PreviousShot() {
    if (auto* tool = dynamic_cast<CtfSnapOrbitTool*>(FindTool("CtfSnapOrbitTool")))
        tool->PreviousShot();
}

void CtfCommandHandler::LockToNearestCamera() {
    if (auto* tool = dynamic_cast<CtfCameraTool*>(FindTool("CtfSnapOrbitTool")))
        tool->LockToNearestCamera();
}
