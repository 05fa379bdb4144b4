// The application tool base and the zoom rectangle: Alt refused, the
// snapping keys driving the guide-line engine, the zoom toggle restoring the
// camera exactly (and forgetting a destroyed view), and the rectangle
// framing the same box whichever corner it starts from.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "SnapTestHarness.h"
#include "kernel/notices/CqvDatabaseBeforeEmptyNotifier.h"
#include "kernel/notices/CqvDatabaseNameChangedNotifier.h"
#include "kernel/kernels/CqvKernel.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/qvKeyCodes.h"
#include "tools/core/CtfTool.h"
#include "tools/core/CtfToolRectTracker.h"

namespace {

using Vect = CqvVect3<double>;
using toolstest::HarnessView;
using toolstest::RecordingHost;

constexpr std::int32_t kTab = 4;
constexpr std::int32_t kEscape = 12;

CqvToolEvent Key(std::int32_t code, std::uint32_t flags = 0) {
    return CqvToolEvent(nullptr, flags, KeyCodeToVirtualKey(code), CqvPoint(0, 0));
}
CqvToolEvent Char(char c) {
    return CqvToolEvent(nullptr, 0, static_cast<std::int32_t>(c - 'a' + 'A'), CqvPoint(0, 0));
}

// Installs a host for one test without any drawing.
class ToolBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(200, 200);
        host.view = view.get();
        m_previous = CtfInstallToolHost(&host);
    }
    void TearDown() override {
        CtfTool::ForgetZoomView(nullptr);
        CtfInstallToolHost(m_previous);
    }
    CsgCamera camera;
    CsgDrawContext context{&camera};
    std::unique_ptr<HarnessView> view = std::make_unique<HarnessView>(context);
    RecordingHost host;
    CtfTool tool;

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

TEST_F(ToolBaseTest, AltIsRefusedWhateverTheBindings) {
    EXPECT_TRUE(tool.AcceptsEvent(Key(kTab)));
    EXPECT_FALSE(tool.AcceptsEvent(Key(kTab, CqvToolEvent::kAlt)));
    EXPECT_TRUE(tool.AcceptsEvent(CqvToolEvent(nullptr, CqvToolEvent::kLeft, CqvPoint(3, 4))));
    EXPECT_FALSE(
        tool.AcceptsEvent(CqvToolEvent(nullptr, CqvToolEvent::kLeft | CqvToolEvent::kAlt, CqvPoint(3, 4))));
    // Bindings match modifiers exactly: a modifier makes the key binding miss.
    EXPECT_TRUE(tool.AcceptsEvent(Key(kEscape)));
    EXPECT_FALSE(tool.AcceptsEvent(Key(kEscape, CqvToolEvent::kCtrl)));
    EXPECT_FALSE(tool.AcceptsEvent(Key(kEscape, CqvToolEvent::kRight)));
}

TEST_F(ToolBaseTest, SnappingKeysDriveTheGuideEngine) {
    CtfSnapEvent& snap = tool.GetSnap();
    // Ctrl+Tab with nothing locked and no guide does nothing.
    tool.OnKeyDown(Key(kTab, CqvToolEvent::kCtrl));
    EXPECT_FALSE(snap.HasLockedCandidates());
    const unsigned char* colours[] = {CtfSnapEvent::kRed, CtfSnapEvent::kGreen, CtfSnapEvent::kBlue};
    for (const unsigned char* c : colours) {
        tool.OnKeyDown(Key(kTab));
        ASSERT_EQ(snap.lockedLines.size(), 1u);
        EXPECT_EQ(snap.GetGuideColour()[0], c[0]);
        EXPECT_EQ(snap.GetGuideColour()[2], c[2]);
    }
    tool.OnKeyDown(Key(kTab, CqvToolEvent::kCtrl));
    EXPECT_TRUE(snap.HasLockedPlane());
    tool.OnKeyDown(Key(kEscape));
    EXPECT_FALSE(snap.HasLockedCandidates());
    tool.OnKeyDown(Char('a'));
    EXPECT_TRUE(snap.drawAxes);
    snap.referencePoints = {Vect(1, 2, 3), Vect(4, 5, 6)};
    snap.CycleLockedAxis(Vect());
    tool.OnKeyDown(Char('r'));
    EXPECT_FALSE(snap.HasLockedCandidates());
    ASSERT_EQ(snap.referencePoints.size(), 1u);
    EXPECT_EQ(snap.referencePoints[0].x, 0.0);
    // Deactivation leaves no stale snap.
    tool.Get3DSnap().SetReferencePoint(Vect(1, 1, 1));
    tool.Deactivate();
    EXPECT_EQ(tool.Get3DSnap().referencePoint, nullptr);
    EXPECT_TRUE(snap.guides.empty());
}

struct CameraState {
    CqvMatrix4 world;
    CsgCamera::Frustum frustum;
    double focal;
    explicit CameraState(const CsgCamera& c)
        : world(c.GetWorldMatrix()), frustum(c.GetFrustum()), focal(c.GetFocalDistance()) {}
    bool SamePose(const CameraState& o) const {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (world(r, c) != o.world(r, c))
                    return false;
        return true;
    }
    bool operator==(const CameraState& o) const {
        return SamePose(o) && frustum == o.frustum && focal == o.focal;
    }
};

TEST_F(ToolBaseTest, ZTwiceRestoresTheCameraBitForBit) {
    camera.GetTransformParams().SetTranslation(Vect(0.3, -0.2, 10.0));
    camera.OnPropertyChanged(-1);
    const CameraState before(camera);
    tool.GetSnap().hit.SetPosition(Vect(1.0, 0.5, 0.0));
    tool.OnKeyDown(Char('z'));
    EXPECT_EQ(CtfTool::GetZoomedView(), view.get());
    EXPECT_FALSE(CameraState(camera) == before);
    // Another view became active meanwhile: the zoomed one goes back.
    CsgCamera otherCamera;
    CsgDrawContext otherContext(&otherCamera);
    HarnessView other(otherContext);
    host.view = &other;
    const CameraState otherBefore(otherCamera);
    tool.OnKeyDown(Char('z'));
    EXPECT_TRUE(CameraState(camera) == before);
    EXPECT_TRUE(CameraState(otherCamera) == otherBefore);
    EXPECT_EQ(CtfTool::GetZoomedView(), nullptr);
    EXPECT_EQ(view->redraws, 2);
}

TEST_F(ToolBaseTest, AZoomedViewThatIsDestroyedIsForgotten) {
    tool.OnKeyDown(Char('z'));
    ASSERT_EQ(CtfTool::GetZoomedView(), view.get());
    host.view = nullptr;
    view.reset();
    EXPECT_EQ(CtfTool::GetZoomedView(), nullptr);
    tool.OnKeyDown(Char('z')); // no view to zoom: nothing happens
    EXPECT_EQ(CtfTool::GetZoomedView(), nullptr);
}

TEST_F(ToolBaseTest, EmptyingTheDocumentForgetsTheZoom) {
    CqvKernel kernel;
    tool.OnKeyDown(Char('z'));
    ASSERT_EQ(CtfTool::GetZoomedView(), view.get());
    // Other document notices leave it.
    CqvDatabaseNameChangedNotifier renamed;
    CqvPublisher::Publish(renamed);
    CqvDatabaseBeforeEmptyNotifier before;
    CqvPublisher::Publish(before);
    ASSERT_EQ(CtfTool::GetZoomedView(), view.get());
    kernel.EmptyDocument();
    EXPECT_EQ(CtfTool::GetZoomedView(), nullptr);
    // The next "z" zooms in afresh rather than back.
    const double focal = CsgFreeCamEditor(&camera).GetFocalLength(32.0);
    tool.OnKeyDown(Char('z'));
    EXPECT_EQ(CtfTool::GetZoomedView(), view.get());
    EXPECT_NEAR(CsgFreeCamEditor(&camera).GetFocalLength(32.0), 4.0 * focal, 1e-9 * focal);
}

// The camera made the shot camera the view is locked to: its image window
// is the frustum seen at the focal distance, so the whole image shows.
void LockToShot(CsgCamera& camera, HarnessView& view) {
    const CsgCamera::Frustum f = camera.GetFrustum();
    const double s = camera.GetFocalDistance() / f[4];
    camera.AttachToShot(CqvString("shot.jpg"), f[0] * s, f[1] * s, f[2] * s, f[3] * s, 1, 1000, 1000,
                        nullptr);
    view.locked = true;
    view.lookThrough = &camera;
}

// Centre (x, y) and width, height of a camera's view window on its near plane.
std::array<double, 4> ViewWindow(const CsgCamera& camera) {
    const CsgCamera::Frustum f = camera.GetFrustum();
    return {(f[0] + f[1]) * 0.5, (f[2] + f[3]) * 0.5, f[1] - f[0], f[3] - f[2]};
}

TEST_F(ToolBaseTest, ALockedShotViewZoomsItsImageAndBackBitForBit) {
    LockToShot(camera, *view);
    const CameraState before(camera);
    // The snap point is seen at (0.1, 0.05) on the near plane.
    tool.GetSnap().hit.SetPosition(Vect(1.0, 0.5, 0.0));
    tool.OnKeyDown(Char('z'));
    EXPECT_EQ(CtfTool::GetZoomedView(), view.get());
    const std::array<double, 4> zoomed = ViewWindow(camera);
    EXPECT_NEAR(zoomed[0], 0.1, 1e-12);
    EXPECT_NEAR(zoomed[1], 0.05, 1e-12);
    EXPECT_NEAR(zoomed[2], 0.25, 1e-12); // a quarter of the image's width at ratio 4
    EXPECT_NEAR(zoomed[3], 0.25, 1e-12);
    EXPECT_TRUE(CameraState(camera).SamePose(before)) << "the shot's pose stays";
    tool.GetSnap().hit.SetPosition(Vect(-3.0, 2.0, 0.0)); // the snap point moved meanwhile
    tool.OnKeyDown(Char('z'));
    EXPECT_TRUE(CameraState(camera) == before);
    EXPECT_EQ(CtfTool::GetZoomedView(), nullptr);
    EXPECT_EQ(view->redraws, 2);
    // The same with a ratio of 2.
    host.ints["TF-MagnifierZoom"] = 2;
    tool.OnKeyDown(Char('z'));
    EXPECT_NEAR(ViewWindow(camera)[2], 0.5, 1e-12);
    tool.OnKeyDown(Char('z'));
    EXPECT_TRUE(CameraState(camera) == before);
    // The view became twice as wide meanwhile: the saved window comes back
    // fitted to it, the whole image height over twice the width.
    tool.OnKeyDown(Char('z'));
    camera.SetAspectRatio(2.0);
    tool.OnKeyDown(Char('z'));
    const std::array<double, 4> wide = ViewWindow(camera);
    EXPECT_NEAR(wide[0], 0.0, 1e-12);
    EXPECT_NEAR(wide[1], 0.0, 1e-12);
    EXPECT_NEAR(wide[2], 2.0, 1e-12);
    EXPECT_NEAR(wide[3], 1.0, 1e-12);
}

TEST_F(ToolBaseTest, CentringALockedShotViewNeedsThePointOverTheImageInFront) {
    LockToShot(camera, *view);
    // The image window spans -1250 to 1250 each way; a world point (x, y, 0)
    // lies at 250 (x, y) on it. The left bound counts 0.9 of itself and the
    // top 1.1, as the camera reports the bounds.
    struct Case {
        Vect point;
        bool recentres;
    };
    const Case cases[] = {
        {Vect(1.0, 0.5, 0.0), true},   {Vect(4.8, -4.8, 0.0), true},  {Vect(-4.8, 0.0, 0.0), false},
        {Vect(0.0, 5.2, 0.0), true},   {Vect(0.0, 5.6, 0.0), false},  {Vect(5.2, 0.0, 0.0), false},
        {Vect(0.0, -5.2, 0.0), false}, {Vect(0.5, 0.5, 20.0), false},
    };
    for (const Case& c : cases) {
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        tool.GetSnap().hit.SetPosition(c.point);
        tool.OnKeyDown(Char('c'));
        const std::array<double, 4> window = ViewWindow(camera);
        const double x = c.recentres ? c.point.x / 10.0 : 0.0, y = c.recentres ? c.point.y / 10.0 : 0.0;
        EXPECT_NEAR(window[0], x, 1e-12) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_NEAR(window[1], y, 1e-12) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_NEAR(window[2], 1.0, 1e-12);
    }
    // A free view turns to look at the point.
    view->locked = false;
    tool.GetSnap().hit.SetPosition(Vect(3.0, 0.0, 0.0));
    tool.OnKeyDown(Char('c'));
    const Vect ahead = camera.LocalToWorldVector(Vect(0.0, 0.0, -1.0));
    const Vect toPoint = Vect(3.0, 0.0, 0.0) - camera.LocalToWorld(Vect());
    EXPECT_NEAR(ahead.Cross(toPoint).Dot(ahead.Cross(toPoint)), 0.0, 1e-18);
}

// A 3D view that is a pane, for the rectangle's release.
class PaneView : public toolstest::HarnessPaneView<200, 200> {
public:
    using HarnessPaneView::HarnessPaneView;
    bool GetObjectsInRect(const CqvRect& rect, CqvCollection<CsgTransformed*>& out) override {
        rects.push_back(rect);
        for (CsgTransformed* o : objects)
            out.Add(o);
        return !objects.empty();
    }
    std::vector<CsgTransformed*> objects;
    std::vector<CqvRect> rects;
};

TEST_F(ToolBaseTest, TheZoomRectangleFramesTheSameBoxFromEitherCorner) {
    CsgMesh cube;
    scenetest::BuildBox(cube.GetTopoMesh());
    cube.GetTransformParams().SetTranslation(Vect(3, 1, 0));
    cube.OnPropertyChanged(-1);
    std::vector<CameraState> results;
    for (bool reversed : {false, true}) {
        CsgCamera cam;
        cam.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        CsgDrawContext ctx(&cam);
        ctx.SetSize(200, 200);
        PaneView pane(ctx);
        pane.objects = {&cube};
        CtfToolRectTracker tracker;
        const CqvPoint a(20, 30), b(120, 150);
        const CqvPoint press = reversed ? b : a, release = reversed ? a : b;
        tracker.OnButtonDown(CqvToolEvent(&pane, CqvToolEvent::kLeft, press));
        tracker.OnMouseDrag(CqvToolEvent(&pane, CqvToolEvent::kLeft, release, press, press));
        tracker.OnButtonUp(CqvToolEvent(&pane, 0, release, press, release));
        ASSERT_EQ(pane.rects.size(), 1u);
        EXPECT_EQ(pane.rects[0].left, 20);
        EXPECT_EQ(pane.rects[0].top, 30);
        EXPECT_EQ(pane.rects[0].right, 120);
        EXPECT_EQ(pane.rects[0].bottom, 150);
        results.emplace_back(cam);
        EXPECT_FALSE(CameraState(cam) == CameraState(CsgCamera())) << "the camera framed the cube";
    }
    EXPECT_TRUE(results[0] == results[1]);
    // Over empty space the camera stays.
    CsgCamera cam;
    CsgDrawContext ctx(&cam);
    PaneView pane(ctx);
    const CameraState before(cam);
    CtfToolRectTracker tracker;
    tracker.OnButtonDown(CqvToolEvent(&pane, CqvToolEvent::kLeft, CqvPoint(5, 5)));
    tracker.OnButtonUp(CqvToolEvent(&pane, 0, CqvPoint(50, 50), CqvPoint(5, 5), CqvPoint(50, 50)));
    EXPECT_TRUE(CameraState(cam) == before);
}

TEST_F(ToolBaseTest, TheZoomRectangleZoomsALockedShotImageToIt) {
    // Window pixels (50, 50) to (150, 100): on the near plane x from -0.25
    // to 0.25 and y from 0 to 0.25, centred at (0, 0.125); the square view
    // shows its wider span.
    for (bool reversed : {false, true}) {
        CsgCamera cam;
        cam.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        CsgDrawContext ctx(&cam);
        ctx.SetSize(200, 200);
        PaneView pane(ctx);
        LockToShot(cam, pane);
        CsgMesh cube;
        pane.objects = {&cube};
        const CameraState before(cam);
        CtfToolRectTracker tracker;
        const CqvPoint a(50, 50), b(150, 100);
        const CqvPoint press = reversed ? b : a, release = reversed ? a : b;
        tracker.OnButtonDown(CqvToolEvent(&pane, CqvToolEvent::kLeft, press));
        tracker.OnMouseDrag(CqvToolEvent(&pane, CqvToolEvent::kLeft, release, press, press));
        tracker.OnButtonUp(CqvToolEvent(&pane, 0, release, press, release));
        const std::array<double, 4> window = ViewWindow(cam);
        EXPECT_NEAR(window[0], 0.0, 1e-12);
        EXPECT_NEAR(window[1], 0.125, 1e-12);
        EXPECT_NEAR(window[2], 0.5, 1e-12);
        EXPECT_NEAR(window[3], 0.5, 1e-12);
        EXPECT_TRUE(pane.rects.empty()) << "no objects are framed in a locked view";
        EXPECT_TRUE(CameraState(cam).SamePose(before));
        EXPECT_EQ(pane.redraws, 1);
    }
    // A click without a rectangle leaves the image as it is.
    CsgCamera cam;
    cam.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
    CsgDrawContext ctx(&cam);
    ctx.SetSize(200, 200);
    PaneView pane(ctx);
    LockToShot(cam, pane);
    const CameraState before(cam);
    CtfToolRectTracker tracker;
    tracker.OnButtonDown(CqvToolEvent(&pane, CqvToolEvent::kLeft, CqvPoint(60, 60)));
    tracker.OnButtonUp(CqvToolEvent(&pane, 0, CqvPoint(60, 60), CqvPoint(60, 60), CqvPoint(60, 60)));
    EXPECT_TRUE(CameraState(cam) == before);
}

TEST(CtfToolAngles, EulerAnglesRebuildTheRotation) {
    // R = Rz(z) Ry(y) Rx(x) for a few angle sets; the angles come back.
    const double sets[][3] = {{0.1, 0.2, 0.3}, {-1.0, 0.5, 2.0}, {0.0, 0.0, 0.0}, {0.3, -1.2, -2.5}};
    for (const auto& a : sets) {
        const double cx = std::cos(a[0]), sx = std::sin(a[0]), cy = std::cos(a[1]), sy = std::sin(a[1]),
                     cz = std::cos(a[2]), sz = std::sin(a[2]);
        const CqvMatrix33 r(cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx, sz * cy,
                            sz * sy * sx + cz * cx, sz * sy * cx - cz * sx, -sy, cy * sx, cy * cx);
        double out[3];
        EulerAnglesFromRotation(r, out);
        EXPECT_NEAR(out[0], a[0], 1e-12);
        EXPECT_NEAR(out[1], a[1], 1e-12);
        EXPECT_NEAR(out[2], a[2], 1e-12);
    }
}

} // namespace
