// The 3D view's logic without a window: looking through and locking to
// cameras, the notifications it follows, the View menu operations, the
// watched data ids, the repaint timer and dropped cameras.
#include "app/views/Ctf3DView.h"

#include "ViewDocument.h"

#include "foundation/cameras/CqvDisto1Camera.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "scene/graph/CsgCalibrationNotifier.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/graph/CsgWorldSpaceChangedNotifier.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CtkDragObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

namespace {

using viewtest::V;
using viewtest::Vect;

// Counts the repaints asked for: coalesced ones and immediate ones.
class CountingView : public Ctf3DView {
public:
    void Invalidate() override {
        ++invalidations;
        Ctf3DView::Invalidate();
    }
    void RedrawNow(const CqvRect* rect) override {
        ++redraws;
        Ctf3DView::RedrawNow(rect);
    }
    int invalidations = 0;
    int redraws = 0;
};

std::set<std::int32_t> Selection(CqvDatabase& db, int kind) {
    std::set<std::int32_t> ids;
    CqvDequeIterator<std::int32_t> it = db.GetSelection(kind);
    for (it.First(); !it.IsDone(); it.Next())
        ids.insert(*it.GetCurrent());
    return ids;
}

void ExpectSameFrustum(const CsgCamera::Frustum& a, const CsgCamera::Frustum& b) {
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12) << i;
}

// Where a world point falls in the view window of a camera, in units of
// the window's half-size: (0, 0) is its centre, +-1 its edges.
CqvPoint2d InWindow(const CsgCamera& camera, const Vect& world) {
    const Vect local = camera.WorldToLocal(world);
    const CsgCamera::Frustum f = camera.GetFrustum();
    const double x = -local.x * f[4] / local.z, y = -local.y * f[4] / local.z;
    return CqvPoint2d((2.0 * x - f[0] - f[1]) / (f[1] - f[0]), (2.0 * y - f[2] - f[3]) / (f[3] - f[2]));
}

class Ctf3DViewTest : public ::testing::Test {
protected:
    Ctf3DViewTest() {
        view.SetDocument(&doc.doc.scene, &doc.doc.kernel);
        view.SetTool(&controller);
    }
    void LockTo(CsgCamera* camera) {
        view.LookThrough(camera);
        ASSERT_TRUE(view.LockView());
    }
    void Select(CqvEntity* entity) { doc.doc.main.SelectOnly(entity->GetId()); }

    viewtest::PreferencesScope preferences;
    viewtest::ViewDocument doc;
    CqvToolController controller;
    CountingView view;
};

TEST_F(Ctf3DViewTest, StartsAsAFreeViewWithADefaultCamera) {
    EXPECT_EQ(view.GetViewportWidth(), -1);
    EXPECT_EQ(view.GetViewportHeight(), -1);
    EXPECT_EQ(view.GetAspectRatio(), 1.0);
    ASSERT_NE(view.GetCamera(), nullptr);
    EXPECT_EQ(view.GetDrawContext()->GetCamera(), view.GetCamera());
    EXPECT_EQ(view.GetDrawContext()->GetPickSize(), 5);
    EXPECT_EQ(view.GetLookedThroughCamera(), nullptr);
    EXPECT_FALSE(view.LooksThroughCamera());
    EXPECT_FALSE(view.IsViewLocked());
    const Vect eye = view.GetCamera()->LocalToWorld(Vect(0, 0, 0));
    EXPECT_NEAR(eye.z, 10.0, 1e-12);
    EXPECT_EQ(view.GetCamera()->GetNear(), 0.01);
    EXPECT_EQ(view.GetCamera()->GetFar(), 5000.0);
    // The background colour comes from the preferences, alpha 0.
    const auto bk = Ctf3DView::GetBackgroundColor();
    EXPECT_FLOAT_EQ(bk[0], 20 / 255.0f);
    EXPECT_FLOAT_EQ(bk[2], 60 / 255.0f);
    EXPECT_EQ(bk[3], 0.0f);
}

// Lock View and unlocking, in sequence: each row acts on the state the
// previous rows left.
TEST_F(Ctf3DViewTest, LockAndUnlockRefusals) {
    CsgCamera freeCamera;
    freeCamera.GetTransformParams().SetTranslation(Vect(3, 4, 5));
    struct Row {
        const char* what;
        std::function<bool()> act;
        bool result, locked;
        int redraws;
    };
    const Row rows[] = {
        {"lock without camera", [&] { return view.LockView(); }, false, false, 0},
        {"unlock without camera", [&] { return view.UnlockView(); }, false, false, 0},
        {"lock to A", [&] { view.LookThrough(doc.cameraA); return view.LockView(); }, true, true, 1},
        {"unlock A", [&] { return view.UnlockView(); }, true, false, 1},
        {"relock A", [&] { return view.LockView(); }, true, true, 1},
        {"unlock unpositioned A",
         [&] {
             view.GetCamera()->SetPositioned(false);
             return view.UnlockView();
         },
         false, true, 0},
        {"look through free camera keeps the lock",
         [&] {
             view.LookThrough(&freeCamera);
             return view.IsViewLocked();
         },
         true, true, 0},
        {"unlock free camera", [&] { return view.UnlockView(); }, true, false, 1},
        {"look through nothing", [&] { view.LookThrough(nullptr); return view.LooksThroughCamera(); }, false,
         false, 0},
    };
    for (const Row& row : rows) {
        const int before = view.redraws;
        EXPECT_EQ(row.act(), row.result) << row.what;
        EXPECT_EQ(view.IsViewLocked(), row.locked) << row.what;
        EXPECT_EQ(view.GetDrawContext()->IsViewLocked(), row.locked) << row.what;
        EXPECT_EQ(view.redraws - before, row.redraws) << row.what;
    }
    EXPECT_EQ(view.GetLookedThroughCamera(), nullptr);
    EXPECT_EQ(view.GetCamera()->GetName(), CqvString());
}

TEST_F(Ctf3DViewTest, LookingThroughCopiesTheCameraAndUnlockingKeepsThePlacement) {
    view.LookThrough(doc.cameraB);
    EXPECT_TRUE(view.LooksThroughCamera());
    EXPECT_EQ(view.GetLookedThroughCamera(), doc.cameraB);
    EXPECT_NE(view.GetCamera(), doc.cameraB);
    EXPECT_EQ(view.GetCamera()->GetId(), doc.cameraB->GetId());
    EXPECT_TRUE(view.GetCamera()->IsLocked());
    // The image plane of the looked-through camera passes through the origin.
    EXPECT_NEAR(doc.cameraB->GetImagePlaneDistance(),
                std::sqrt(V(epipolar::kCentreB).Dot(V(epipolar::kCentreB))), 1e-9);
    ASSERT_TRUE(view.LockView());
    ASSERT_TRUE(view.UnlockView());
    const Vect eye = view.GetCamera()->LocalToWorld(Vect(0, 0, 0));
    EXPECT_NEAR(eye.x, epipolar::kCentreB[0], 1e-9);
    EXPECT_NEAR(eye.y, epipolar::kCentreB[1], 1e-9);
    EXPECT_NEAR(eye.z, epipolar::kCentreB[2], 1e-9);
}

TEST_F(Ctf3DViewTest, RemovingTheLookedThroughCameraLeavesAFreeView) {
    LockTo(doc.cameraA);
    CsgRemoveEntityNotifier other;
    other.GetIds().insert(doc.cameraB->GetId());
    CqvPublisher::Publish(other);
    EXPECT_EQ(view.GetLookedThroughCamera(), doc.cameraA);
    EXPECT_TRUE(view.IsViewLocked());

    const int before = view.invalidations;
    CsgRemoveEntityNotifier removed;
    removed.GetIds().insert(doc.cameraA->GetId());
    CqvPublisher::Publish(removed);
    EXPECT_EQ(view.GetLookedThroughCamera(), nullptr);
    EXPECT_FALSE(view.LooksThroughCamera());
    EXPECT_FALSE(view.IsViewLocked());
    EXPECT_FALSE(view.GetCamera()->IsLocked());
    EXPECT_EQ(view.GetCamera()->GetName(), CqvString());
    EXPECT_EQ(view.GetDrawContext()->GetCamera(), view.GetCamera());
    EXPECT_GT(view.invalidations, before);

    // An emptied database resets the view as well.
    LockTo(doc.cameraB);
    CqvDatabaseEmptiedNotifier emptied;
    CqvPublisher::Publish(emptied);
    EXPECT_EQ(view.GetLookedThroughCamera(), nullptr);
    EXPECT_FALSE(view.IsViewLocked());
}

// After a recalibration the locked shot view takes the new placement and
// keeps the user's 2D pan and zoom; other views do not move.
TEST_F(Ctf3DViewTest, RecalibrationKeepsThe2DPanAndZoom) {
    for (const bool worldSpace : {false, true}) {
        LockTo(doc.cameraA);
        CsgShotCamEditor(view.GetCamera()).ZoomAt(doc.cameraA->ImageToWorld(CqvPoint2d(400, 200)), 3.0);
        const CsgCamera::Frustum zoomed = view.GetCamera()->GetFrustum();
        ASSERT_NE(zoomed, doc.cameraA->GetFrustum());
        const Vect moved(6.5, 2.5, 8.2);
        doc.cameraA->GetTransformParams().SetTranslation(moved);
        CsgCalibrationNotifier calibrated;
        CsgWorldSpaceChangedNotifier changed;
        CqvPublisher::Publish(worldSpace ? static_cast<CqvNotifier&>(changed) : calibrated);
        const Vect eye = view.GetCamera()->LocalToWorld(Vect(0, 0, 0));
        EXPECT_NEAR(eye.x, moved.x, 1e-12);
        EXPECT_NEAR(eye.z, moved.z, 1e-12);
        ExpectSameFrustum(view.GetCamera()->GetFrustum(), zoomed);
        EXPECT_TRUE(view.IsViewLocked());

        // Unlocked, the view stays where it is.
        ASSERT_TRUE(view.UnlockView());
        doc.cameraA->GetTransformParams().SetTranslation(V(epipolar::kCentreA));
        CqvPublisher::Publish(calibrated);
        const Vect still = view.GetCamera()->LocalToWorld(Vect(0, 0, 0));
        EXPECT_NEAR(still.x, moved.x, 1e-12);
        view.LookThrough(nullptr);
    }
}

// The photograph's pixel at a share of the view window across and down.
CqvPoint2d PhotographAt(const CsgCamera& camera, double across, double down) {
    const CsgCamera::Frustum f = camera.GetFrustum();
    const Vect onNearPlane(f[0] + across * (f[1] - f[0]), f[3] - down * (f[3] - f[2]), -f[4]);
    return camera.WorldToImage(camera.LocalToWorld(onNearPlane));
}

// A recalibration that gives the lens another radial distortion moves the
// photograph's pixels unevenly: the one at the middle of the zoomed, locked
// view (the pointer is not over it) stays there, and so does the zoom.
TEST_F(Ctf3DViewTest, RecalibrationWithANewDistortionKeepsThePhotographAtTheMiddle) {
    LockTo(doc.cameraA);
    CsgShotCamEditor(view.GetCamera())
        .ZoomAt(doc.cameraA->ImageToWorld(CqvPoint2d(0.25 * epipolar::kWidth, 0.3 * epipolar::kHeight)), 3.0);
    const CqvPoint2d middle = PhotographAt(*view.GetCamera(), 0.5, 0.5);
    const CsgCamera::Frustum zoomed = view.GetCamera()->GetFrustum();
    for (const double k : {-0.2, 0.15, 0.0}) {
        CqvDisto1Camera lens = doc.cameraA->GetLensModel();
        lens.Set(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, k);
        doc.cameraA->SetDistortionModel(k, lens);
        CsgCalibrationNotifier calibrated;
        CqvPublisher::Publish(calibrated);
        ASSERT_EQ(view.GetCamera()->GetLensModel().GetDistortion(), k);
        const CqvPoint2d now = PhotographAt(*view.GetCamera(), 0.5, 0.5);
        EXPECT_NEAR(now.x, middle.x, 1e-6) << k;
        EXPECT_NEAR(now.y, middle.y, 1e-6) << k;
        const CsgCamera::Frustum f = view.GetCamera()->GetFrustum();
        EXPECT_NEAR(f[1] - f[0], zoomed[1] - zoomed[0], 1e-12) << k;
        EXPECT_NEAR(f[3] - f[2], zoomed[3] - zoomed[2], 1e-12) << k;
        EXPECT_TRUE(view.IsViewLocked());
    }
}

// Look at Selected in a view locked to shot A: the 2D window centres on the
// selection only when it lies in front of the camera and inside the shot.
TEST_F(Ctf3DViewTest, LookAtSelectedInALockedView) {
    LockTo(doc.cameraA);
    CsgShotCamEditor(view.GetCamera()).ZoomAt(doc.cameraA->ImageToWorld(CqvPoint2d(320, 240)), 4.0);
    const CsgCamera::Frustum zoomed = view.GetCamera()->GetFrustum();
    const Vect eye = V(epipolar::kCentreA);
    auto* behind = new CsgLocator(&doc.Db());
    behind->GetTransformParams().SetTranslation(eye + eye * 0.5); // straight behind A
    doc.doc.kernel.InsertEntity(behind, false, false, -1);
    auto* outside = new CsgLocator(&doc.Db());
    outside->GetTransformParams().SetTranslation(Vect(-30, 3, -5)); // far to A's side
    doc.doc.kernel.InsertEntity(outside, false, false, -1);
    ASSERT_GT(std::fabs(InWindow(*doc.cameraA, Vect(-30, 3, -5)).x), 1.0);

    struct Row {
        const char* what;
        CqvEntity* selected;
        bool moves;
    };
    const Row rows[] = {{"nothing selected", nullptr, false},
                        {"behind the camera", behind, false},
                        {"outside the shot", outside, false},
                        {"a locator in the shot", doc.locators[1], true}};
    for (const Row& row : rows) {
        view.GetCamera()->SetFrustum(zoomed);
        if (row.selected != nullptr)
            Select(row.selected);
        else
            doc.doc.main.ClearSelection();
        const int before = view.redraws;
        view.CenterSelection();
        EXPECT_EQ(view.redraws - before, 1) << row.what;
        if (!row.moves) {
            ExpectSameFrustum(view.GetCamera()->GetFrustum(), zoomed);
            continue;
        }
        const CqvPoint2d at = InWindow(*view.GetCamera(), V(epipolar::kLocators[1]));
        EXPECT_NEAR(at.x, 0.0, 1e-9) << row.what;
        EXPECT_NEAR(at.y, 0.0, 1e-9) << row.what;
        const CsgCamera::Frustum f = view.GetCamera()->GetFrustum();
        EXPECT_NEAR(f[1] - f[0], zoomed[1] - zoomed[0], 1e-12); // same zoom
    }

    // An unpositioned shot camera does nothing, not even a repaint.
    view.GetCamera()->SetPositioned(false);
    const int before = view.redraws;
    view.CenterSelection();
    EXPECT_EQ(view.redraws, before);
}

TEST_F(Ctf3DViewTest, LookAtSelectedInAFreeViewTurnsTheCameraKeepingTheFieldOfView) {
    view.OnDataChanged(0); // no effect; the view is free
    const double focal = CsgFreeCamEditor(view.GetCamera()).GetFocalLength(32.0);
    Select(doc.locators[0]);
    view.CenterSelection();
    const CqvPoint2d at = InWindow(*view.GetCamera(), V(epipolar::kLocators[0]));
    EXPECT_NEAR(at.x, 0.0, 1e-9);
    EXPECT_NEAR(at.y, 0.0, 1e-9);
    EXPECT_NEAR(CsgFreeCamEditor(view.GetCamera()).GetFocalLength(32.0), focal, 1e-9);
}

TEST_F(Ctf3DViewTest, FrameBoxIsRefusedForAnUnpositionedShotCamera) {
    CsgBoundingBox box;
    box.Set(0, 0, 0, 2, 2, 2);
    LockTo(doc.cameraA);
    const CsgCamera::Frustum before = view.GetCamera()->GetFrustum();
    view.GetCamera()->SetPositioned(false);
    const int redraws = view.redraws;
    EXPECT_FALSE(view.FrameBox(box, false));
    EXPECT_FALSE(view.FrameBox(box, true));
    EXPECT_EQ(view.redraws, redraws);
    ExpectSameFrustum(view.GetCamera()->GetFrustum(), before);

    // Positioned and locked: the box is framed in the 2D window, and fit
    // brings back the whole shot.
    view.GetCamera()->SetPositioned(true);
    EXPECT_TRUE(view.FrameBox(box, false));
    const CsgCamera::Frustum framed = view.GetCamera()->GetFrustum();
    EXPECT_LT(framed[1] - framed[0], before[1] - before[0]);
    const CqvPoint2d centre = InWindow(*view.GetCamera(), Vect(0, 0, 0));
    EXPECT_NEAR(centre.x, 0.0, 1e-9);
    EXPECT_NEAR(centre.y, 0.0, 1e-9);
    // Fit: the whole shot shows, touching the window on one side.
    EXPECT_TRUE(view.FrameBox(box, true));
    double reach = 0.0;
    for (const CqvPoint2d corner : {CqvPoint2d(0, 0), CqvPoint2d(640, 0), CqvPoint2d(0, 480), CqvPoint2d(640, 480)}) {
        const CqvPoint2d at = InWindow(*view.GetCamera(), view.GetCamera()->ImageToWorld(corner));
        EXPECT_LE(std::fabs(at.x), 1.0 + 1e-9);
        EXPECT_LE(std::fabs(at.y), 1.0 + 1e-9);
        reach = std::max({reach, std::fabs(at.x), std::fabs(at.y)});
    }
    EXPECT_NEAR(reach, 1.0, 1e-9);

    // A free view frames by moving its camera: the box lands in the middle.
    view.LookThrough(nullptr);
    EXPECT_TRUE(view.FrameBox(box, false));
    const CqvPoint2d middle = InWindow(*view.GetCamera(), Vect(0, 0, 0));
    EXPECT_NEAR(middle.x, 0.0, 1e-9);
    EXPECT_NEAR(middle.y, 0.0, 1e-9);
}

// Which watched data ids repaint; nothing at all without a document.
TEST_F(Ctf3DViewTest, WatchedDataIds) {
    view.RegisterDataIds();
    struct Row {
        std::int32_t id;
        bool repaints;
    };
    const Row rows[] = {{4000052, true},   {4000054, false},  {4000055, false}, {4000056, false},
                        {15000000, true},  {15000003, true},  {15000006, true}, {15000596, true}};
    for (const Row& row : rows) {
        EXPECT_TRUE(view.Handles(row.id)) << row.id;
        const int before = view.invalidations;
        EXPECT_EQ(view.OnDataChanged(row.id), 1);
        EXPECT_EQ(view.invalidations - before, row.repaints ? 1 : 0) << row.id;
    }
    EXPECT_FALSE(view.Handles(15000007));
    // The data requests of the base reach the same answer.
    int before = view.invalidations;
    view.Answer(4000052, -1);
    EXPECT_EQ(view.invalidations - before, 1);

    view.SetDocument(nullptr, nullptr);
    before = view.invalidations;
    EXPECT_EQ(view.OnDataChanged(4000052), 0);
    EXPECT_EQ(view.invalidations, before);
}

TEST_F(Ctf3DViewTest, TimerOneRepaintsOthersDoNothing) {
    view.OnTimer(2);
    EXPECT_EQ(view.redraws, 0);
    view.OnTimer(Ctf3DView::kRepaintTimer);
    EXPECT_EQ(view.redraws, 1);
}

// A shot camera dropped on the view selects its shot; a free camera clears
// the shot selection; both lock the view to the camera.
TEST_F(Ctf3DViewTest, DroppedCamerasSelectTheirShotAndLockTheView) {
    CtkDragObject object;
    object.SetElement(doc.cameraB);
    EXPECT_EQ(object.GetElement(), doc.cameraB);
    EXPECT_EQ(object.GetPayload(), static_cast<void*>(static_cast<CqvElement*>(doc.cameraB)));
    CqvDragEvent event(nullptr, &object);
    EXPECT_TRUE(view.CanAcceptDrop(event));
    view.AcceptDrop(event);
    EXPECT_EQ(Selection(doc.Db(), 1), std::set<std::int32_t>{doc.shotB});
    EXPECT_EQ(view.GetLookedThroughCamera(), doc.cameraB);
    EXPECT_TRUE(view.IsViewLocked());

    CsgCamera* free = new CsgCamera;
    doc.doc.kernel.InsertEntity(free, false, false, -1);
    view.OnDrop(free);
    EXPECT_TRUE(Selection(doc.Db(), 1).empty());
    EXPECT_EQ(view.GetLookedThroughCamera(), free);
    EXPECT_TRUE(view.IsViewLocked());

    // Anything else is refused.
    CtkDragObject none;
    CqvDragEvent noElement(nullptr, &none);
    EXPECT_FALSE(view.CanAcceptDrop(noElement));
    object.SetElement(doc.locators[0]);
    EXPECT_FALSE(view.CanAcceptDrop(event));
}

// Focus going to a pane that is no 3D view hides the camera gizmo and
// repaints every view; focus moving between 3D views keeps it.
TEST_F(Ctf3DViewTest, LosingTheFocusToAnotherPaneHidesTheCameraGizmo) {
    int hides = 0, repaints = 0;
    bool shown = true;
    Ctf3DView::Host host;
    host.hideCameraGizmo = [&] {
        ++hides;
        const bool was = shown;
        shown = false;
        return was;
    };
    host.redrawAllViews = [&] { ++repaints; };
    view.SetHost(host);
    CountingView other;
    view.OnLostFocus(&other);
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(shown);
    view.OnLostFocus(nullptr);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(repaints, 1);
    // Already hidden: nothing to repaint.
    view.OnLostFocus(nullptr);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(repaints, 1);
}

} // namespace
