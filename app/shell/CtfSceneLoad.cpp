// What a freshly loaded project needs before the views show it: the locator
// objects and the references to them, and every shot in the form modelling
// uses, each still shot with its camera object.
#include "app/shell/CtfScene.h"

#include "app/dialogs/CtfFrameChooser_Itf.h"
#include "app/views/Ctf3DView.h"
#include "app/kernels/CtfkKernel.h"
#include "app/views/tfDocumentViews.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "foundation/files/PathUtils.h"
#include "image/sequences/CqvImageSequence.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/data/qvMessageText.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgWorldSpace.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <map>
#include <vector>

namespace {

// Tells the listeners about all new entities in one notice, so that a load with a hundred locators
// sends one message and not a hundred. An empty set sends nothing.
void PublishAdded(const std::set<int>& ids) {
    if (ids.empty())
        return;
    CsgAddEntityNotifier notifier;
    notifier.GetIds() = ids;
    CqvPublisher::Publish(notifier);
}

} // namespace

// The order matters. The world space and the point constraints are translated by looking up scene
// objects by their locator ids, so the locator objects must exist first. Run it once per loaded
// document: the translation overwrites ids in place, and a second pass would take object ids for
// locator ids.
void CtfScene::ProcessLoadedDocument() {
    CreateLocatorObjects();
    RestoreWorldSpace();
    RemapPointConstraints();
    ProcessLoadedShots(true);
}

// Makes one scene object per database locator and keeps the locator's id on it. That stored id is
// the link FindLocatorObject searches by later. The new entity ids are gathered and published
// together after the walk.
void CtfScene::CreateLocatorObjects() {
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr)
        return;
    std::set<int> added;
    for (auto it = database->GetLocatorIterator(); !it.IsDone(); it.Next()) {
        const CqvLocator* locator = it.GetCurrent();
        auto* object = new CsgLocator(database);
        CsgTransformParams& placement = object->GetTransformParams();
        // A locator without a position still gets its object, left at the default placement, so
        // references to it can be resolved. The position is a world point and has to be brought
        // into the object's parent space before it becomes a translation.
        if (locator->m_hasPosition)
            placement.SetTranslation(
                object->WorldToParent(CsgTransformed::Vect(locator->m_x, locator->m_y, locator->m_z)));
        // Placed without rotation or scaling, the pivots move nothing; a
        // project without them leaves the placement as it always was.
        const auto isZero = [](const CsgTransformed::Vect& v) { return v.x == 0 && v.y == 0 && v.z == 0; };
        if (!isZero(locator->m_scalingPivot) || !isZero(locator->m_rotationPivot)) {
            placement.SetScalingPivot(locator->m_scalingPivot);
            placement.SetRotationPivot(locator->m_rotationPivot);
        }
        object->SetName(locator->GetName());
        object->SetLocatorId(locator->GetId());
        // The database owns the object only once it has given it an id. On kNoElementId it is
        // still ours, so it is deleted here and left out of the notice.
        const std::int32_t id = database->AddEntity(object, true);
        if (id == kNoElementId) {
            delete object;
            continue;
        }
        added.insert(id);
    }
    PublishAdded(added);
}

// Walks all entities and returns the first locator object carrying this id, so each call costs a
// full pass. The id -1 stands for no locator and returns null at once, which keeps an unset
// reference from matching an object that has no locator.
CsgLocator* CtfScene::FindLocatorObject(std::int32_t locatorId) {
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr || locatorId == -1)
        return nullptr;
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
        if (auto* object = dynamic_cast<CsgLocator*>(it.GetCurrent());
            object && object->GetLocatorId() == locatorId)
            return object;
    return nullptr;
}

// Translates a database locator id into the id of its scene object. An unset or unknown locator
// gives -1, so callers can write the result straight back over the old reference.
std::int32_t CtfScene::FindLocatorObjectId(std::int32_t locatorId) {
    const CsgLocator* object = FindLocatorObject(locatorId);
    return object != nullptr ? object->GetId() : -1;
}

// Gives the kernel the project's world space and turns its locator references into object
// references. A held world space that is still an entity wins and is left untouched, which also
// keeps references already translated from being translated again.
void CtfScene::RestoreWorldSpace() {
    CqvDatabase* database = GetEntityMap();
    CsgKernel* kernel = GetKernel();
    if (database == nullptr || kernel == nullptr)
        return;
    // One the kernel keeps from an emptied document is no longer an entity.
    CsgWorldSpace* held = kernel->GetWorldSpace();
    CsgWorldSpace* found = nullptr;
    bool heldIsEntity = false;
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next()) {
        // Only the addresses are compared. The held pointer may no longer belong to this document,
        // so it must not be dereferenced here.
        heldIsEntity = heldIsEntity || (held != nullptr && it.GetCurrent() == held);
        if (auto* space = dynamic_cast<CsgWorldSpace*>(it.GetCurrent());
            space && found == nullptr && space->IsOrientationDefined())
            found = space;
    }
    if (held != nullptr && heldIsEntity)
        return;
    // Runs with null as well: when the project defines no orientation, the kernel must let go of
    // the world space it kept from before.
    kernel->SetWorldSpace(found);
    if (found == nullptr)
        return;
    // The project names database locators; the scene names their objects.
    found->m_origin = FindLocatorObjectId(found->m_origin);
    for (int k = 0; k < 3; ++k) {
        found->m_firstAxisPoints[k] = FindLocatorObjectId(found->m_firstAxisPoints[k]);
        found->m_secondAxisPoints[k] = FindLocatorObjectId(found->m_secondAxisPoints[k]);
    }
    for (int& point : found->m_scalePoints)
        point = FindLocatorObjectId(point);
}

// Rewrites the locator ids of point constraints of kinds 1 to 4 as scene object ids; other
// constraints keep theirs. Number and order of the ids stay the same, and one that has no object
// becomes -1 in its place.
void CtfScene::RemapPointConstraints() {
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr)
        return;
    for (auto it = database->GetGeometricConstraintIterator(); !it.IsDone(); it.Next()) {
        auto* constraint = dynamic_cast<CqvPointConstraint*>(it.GetCurrent());
        if (constraint == nullptr || constraint->GetKind() < 1 || constraint->GetKind() > 4)
            continue;
        std::vector<int> ids = constraint->GetLocatorIds();
        for (int& id : ids)
            id = FindLocatorObjectId(id);
        constraint->SetLocatorIds(std::move(ids));
    }
}

// Sorts the shots by type: movies are split into stills, stills get a camera, cubes and panoramas
// are split into faces. With publish false the cameras are still made, but no notice goes out.
void CtfScene::ProcessLoadedShots(bool publish) {
    CqvDatabase* database = GetEntityMap();
    CtfkKernel* kernel = GetKernel();
    if (database == nullptr || kernel == nullptr)
        return;
    std::set<int> added;
    // Shots to drop are only noted during the walk and removed after it, so the iterator never
    // stands on a shot that is gone.
    std::vector<CqvShot*> removal;
    // Taken before the walk, so that shots added by a split show up as a difference. A movie is
    // not removed: 3 shots with two frames chosen from one of them give 5, and the document counts
    // as changed.
    const int shotCount = database->GetShotIterator().GetCount();
    // Shots made on the way have higher ids and come later in the same walk.
    for (auto it = database->GetShotIterator(); !it.IsDone(); it.Next()) {
        CqvShot* shot = it.GetCurrent();
        switch (shot->GetType()) {
        case CqvShot::kNoType:
        case CqvShot::kPlane:
            if (shot->GetFrameCount() > 1)
                SplitMovieShot(shot);
            else
                MakeShotCamera(shot, added);
            break;
        case CqvShot::kCube:
            shot->SetUsedForTextures(false);
            SplitCubeShot(shot);
            removal.push_back(shot);
            break;
        case CqvShot::kSpherical:
        case CqvShot::kCylindrical:
            if (std::unique_ptr<CqvShot> cube = ConvertPanoramaToCube(shot)) {
                cube->SetUsedForTextures(false);
                SplitCubeShot(cube.get());
                // The original goes only when the conversion gave a cube. The cube itself is a
                // temporary that is freed when this branch ends.
                removal.push_back(shot);
            } else {
                // Kept, so that nothing of the project is lost.
                CqvMessagePromptNotifier prompt(
                    qvFormatMessage(qvMessageText(8000075, "%s: the panorama could not be turned into "
                                                           "cube faces beside the project; it is kept "
                                                           "as it is."),
                                    {shot->GetName()}),
                    CqvMessagePromptNotifier::kIconWarning, CqvMessagePromptNotifier::kButtonsOk);
                CqvPublisher::Publish(prompt);
            }
            break;
        default:
            break;
        }
    }
    if (!removal.empty())
        kernel->RemoveShots(removal);
    // Converted shots differ from the file: the document must be saved to
    // keep them, or the next load converts again.
    if (!removal.empty() || database->GetShotIterator().GetCount() != shotCount)
        database->SetChangedOnLoad(true);
    if (publish)
        PublishAdded(added);
}

// Makes the scene camera of a still shot and adds its id to the set. Nothing happens without a
// draw context or when the shot already has a camera, so a repeated call makes no duplicate.
void CtfScene::MakeShotCamera(CqvShot* shot, std::set<int>& added) {
    CqvDatabase* database = GetEntityMap();
    // The first view of the frame gives the draw context the camera's
    // background belongs to.
    CsgDrawContext* context = nullptr;
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        for (Ctf3DView_Itf* view : host->Get3DViews())
            if (view != nullptr && context == nullptr)
                context = view->GetDrawContext();
    if (context == nullptr && !GetViews().empty() && GetViews().front() != nullptr)
        context = GetViews().front()->GetDrawContext();
    if (database == nullptr || context == nullptr || FindShotCamera(shot->GetId(), database) != nullptr)
        return;

    auto camera = std::make_unique<CsgCamera>();
    camera->SetName(GetFileBaseName(shot->GetName()));
    CqvCameraParameters parameters;
    // Without parameters at index -1 the shot has no camera frames to read, so they are created
    // before an editor below copies from the shot's camera.
    if (!shot->GetCamera().GetParameters(parameters, -1))
        shot->CreateCameraFrames();
    // With a known image size the camera takes over the photograph and counts as positioned only
    // if the shot is calibrated. Without one, just the shot camera's values are copied.
    if (shot->GetImageWidth() > 0 && shot->GetImageHeight() > 0) {
        CsgShotCamEditor(camera.get()).UpdateFromShotWithImage(context, shot);
        shot->SetUsedForTextures(true);
        bool calibrated = false;
        shot->GetCamera().IsCalibrated(calibrated, -1);
        camera->SetPositioned(calibrated);
    } else {
        CsgFreeCamEditor(camera.get()).SetFromShotCamera(shot->GetCamera());
    }
    const std::int32_t id = database->AddEntity(camera.get(), true);
    if (id == kNoElementId)
        return;
    // Released only after the database accepted it; on the early return above, the unique pointer
    // frees the camera.
    camera.release();
    added.insert(id);
}

// Turns the frames the user picks from a movie into plane shots of their own. They get no scene
// camera here: the walk in ProcessLoadedShots reaches them later and makes it.
void CtfScene::SplitMovieShot(CqvShot* movie) {
    CqvDatabase* database = GetEntityMap();
    CtfkKernel* kernel = GetKernel();
    CqvImageSequence* sequence = movie != nullptr ? movie->GetImageSequence() : nullptr;
    if (database == nullptr || kernel == nullptr || sequence == nullptr || m_frameChooser == nullptr)
        return;
    std::map<int, CqvString> frames;
    // A step of zero or less would keep the loop below from ending, so it counts as 1. First frame
    // 0, last 10 and step 4 offer the frames 0, 4 and 8.
    const int step = sequence->GetStep() > 0 ? sequence->GetStep() : 1;
    for (int n = sequence->GetFirstFrame(); n <= sequence->GetLastFrame(); n += step)
        frames[n] = sequence->GetFrameFileName(n);
    std::vector<int> chosen;
    if (frames.empty() || !m_frameChooser->ChooseFrames(frames, chosen))
        return;
    for (int k : chosen) {
        const auto frame = frames.find(k);
        CqvCameraParameters parameters;
        // A chosen frame is skipped when the movie's camera has no parameters for it, as the new
        // shot would have no pose to take over.
        if (frame == frames.end() || !movie->GetCamera().GetParameters(parameters, k))
            continue;
        auto shot = std::make_unique<CqvShot>();
        shot->SetFieldMode(movie->GetFieldMode());
        shot->SetConversionCode(movie->GetConversionCode());
        shot->SetImage(frame->second, CqvShot::kPlane);
        shot->SetImageSize(movie->GetImageWidth(), movie->GetImageHeight());
        shot->CreateCameraFrames();
        CqvShot* made = shot.get();
        // Named with its class, the call runs CshotKernel's own InsertShot even if the kernel
        // overrides it. On -1 the shot was not taken, and the raw pointer is what remains to
        // delete it by.
        if (kernel->CshotKernel::InsertShot(shot.release(), -1) == -1) {
            delete made;
            continue;
        }
        CqvCamera& camera = made->GetCamera();
        // The parameters were read at movie frame k and are written at -1, the index
        // MakeShotCamera reads a still at. The calibrated flag set below makes that camera count
        // as positioned.
        camera.SetParameters(parameters, -1);
        made->SetUsedForTextures(true);
        camera.SetCalibrated(true, -1);
        camera.SetCameraDeviceId(movie->GetCamera().GetCameraDeviceId());
    }
}
