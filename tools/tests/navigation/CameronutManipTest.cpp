// The camera gizmo in a 300 x 200 off-screen view: its screen squares, the
// corner toggle, the part under a point for free and locked views, the events
// it forwards to the navigation tools it makes by class name, the c key and
// its drawing; and the camera tool's jumps to shot cameras.
#include "SnapTestHarness.h"

#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/navigation/CtfCameraTool.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/manipulators/CtfCameronutMaterial.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using toolstest::HarnessScene;
using toolstest::HarnessView;
using toolstest::RecordingHost;
using Vect = CqvVect3<double>;

// The gizmo makes its tools itself through the registry, so a test has no pointer to them. They
// all write to this one list instead, which SetUp empties.
std::vector<std::string> g_log;

// A navigation tool under a registered name that records what reaches it.
class RecordingNavigationTool : public CqvTool {
public:
    // Name and cursor are given per tool, so both a log entry and a returned cursor tell which
    // tool the gizmo turned to.
    RecordingNavigationTool(std::string name, std::int32_t cursor) : m_name(std::move(name)), m_cursor(cursor) {}
    // The pointer returned is into m_name and stays good as long as the tool lives, because the
    // name is not changed after construction.
    const char* GetClassName() const override { return m_name.c_str(); }
    std::int32_t GetCursor(const CqvToolEvent&) override { return m_cursor; }
    void OnButtonDown(const CqvToolEvent&) override { g_log.push_back(m_name + " down"); }
    void OnMouseDrag(const CqvToolEvent&) override { g_log.push_back(m_name + " drag"); }
    void OnButtonUp(const CqvToolEvent&) override { g_log.push_back(m_name + " up"); }

private:
    std::string m_name;
    std::int32_t m_cursor;
};

// The pan tools of the gizmo; the image pan tool is left unbuilt.
void RegisterNavigationTools() {
    const std::pair<const char*, std::int32_t> tools[] = {
        {"CtfPanTool", 301}, {"CtfRollTool", 302}, {"CtfDollyTool", 303}, {"CtfSnapOrbitTool", 304},
        {"CtfZoomTool", 305}};
    for (const auto& [name, cursor] : tools) {
        // Copied into plain variables because a lambda cannot capture structured bindings before
        // C++20. The factory then captures them by value, since it runs after this function has
        // returned.
        const std::string n = name;
        const std::int32_t c = cursor;
        CpfClassRegistry<CqvTool>::GetInstance().Register(n, [n, c] { return new RecordingNavigationTool(n, c); });
    }
}

class ViewPane : public toolstest::HarnessPaneView<300, 200> {
public:
    using HarnessPaneView::HarnessPaneView;

    // Only records the camera asked for. The working camera stays the same, so a test can go on
    // using it after a jump.
    void LookThrough(CsgCamera* camera) override { lookedThrough = camera; }
    // Counts the call and answers true in one expression, so the caller sees every lock succeed.
    bool LockView() override { return ++locks > 0; }
    bool UnlockView() override { return ++unlocks > 0; }
    CsgCamera* lookedThrough = nullptr;
    int locks = 0;
    int unlocks = 0;
};

// Puts the gizmo into a view of known size with a real OpenGL context. The tests can then pick at
// exact pixels and read back what was drawn.
class GizmoTest : public ::testing::Test {
protected:
    static constexpr int w = 300, h = 200;

    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        // The OpenGL calls further down, glViewport among them, need a current context.
        ASSERT_TRUE(pixmap.MakeCurrent());
        RegisterNavigationTools();
        g_log.clear();
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(4);
        scene.active = &context;
        host.scene = &scene;
        host.view = &view;
        // The tool host is shared by all tools, so the one installed before is kept and put back
        // in TearDown.
        m_previous = CtfInstallToolHost(&host);
        // Made only now, when the host is installed and the context is current.
        gizmo = std::make_unique<CtfCameronutManip>();
        glViewport(0, 0, w, h);
        camera.LoadMatrices();
    }
    // The host is a member and goes away with the fixture, so it must not stay installed after the
    // test.
    void TearDown() override { CtfInstallToolHost(m_previous); }

    // Presses at a viewport point, y counted from the bottom, and returns the part this made
    // active. The lock state is set first because it decides which part a place stands for.
    int Part(int x, int y, bool locked) {
        context.SetViewLocked(locked);
        Vect hit;
        // Mode 1 is a press and 2 a mere hover; a hover would not do here, since it is the press
        // that is being tried.
        int mode = 1, component = 0;
        const bool picked = gizmo->PickAt(CqvPoint(x, y), context, hit, mode, component);
        EXPECT_TRUE(picked);
        return gizmo->GetActivePart();
    }
    // A press at a viewport point, as the window gives it (y down).
    CqvToolEvent PressAt(int x, int y) { return CqvToolEvent(&view, CqvToolEvent::kLeft, CqvPoint(x, h - y)); }
    CqvColor Pixel(int x, int y) {
        unsigned char rgb[3] = {0, 0, 0};
        // Packs rows without padding, to match the three bytes the pixel is read into.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return CqvColor(rgb[0], rgb[1], rgb[2]);
    }
    // Clears to black and draws the gizmo alone, so that any colour read back belongs to it.
    void Draw(CtfCameronutMaterial& material) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.LoadMatrices();
        // One light along the view, no ambient: a face turned to the viewer
        // shows the material's colour itself.
        const GLfloat none[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, towards[4] = {0, 0, 1, 0};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // OpenGL transforms a light's position by the modelview matrix in force when it is set.
        // With the identity the direction is taken in eye space and points at the viewer wherever
        // the camera stands.
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, towards);
        // Gives the camera's matrix back before anything is drawn.
        glPopMatrix();
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glEnable(GL_LIGHT0);
        // Begin and Apply have to come before the drawing and End after it, so that the gizmo is
        // drawn with the material's state set.
        material.Begin(context);
        material.Apply(context);
        gizmo->DrawLocal(context, &material);
        material.End(context);
        glFinish();
    }

    // The order of these members matters, as they are built from the top down: the context takes
    // the camera, the scene the database, and the view the context.
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDatabase db{true};
    HarnessScene scene{&db};
    ViewPane view{context};
    RecordingHost host;
    std::unique_ptr<CtfCameronutManip> gizmo;

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

TEST_F(GizmoTest, TheCornerAndRingSquaresOfA300By200View) {
    // The corner is a square of 20 pixels at the lower right, so it starts at 300 - 20 = 280.
    const CtfCameronutManip::Square corner = CtfCameronutManip::GetCornerSquare(context);
    EXPECT_EQ(corner.left, 280);
    EXPECT_EQ(corner.right, 300);
    EXPECT_EQ(corner.bottom, 0);
    EXPECT_EQ(corner.top, 20);
    // The ring's square is 100 wide and centred in the view, 150 +- 50 across and 100 +- 50 up,
    // and the radius is half its width.
    const CtfCameronutManip::Square ring = CtfCameronutManip::GetRingSquare(context);
    EXPECT_EQ(ring.left, 100);
    EXPECT_EQ(ring.right, 200);
    EXPECT_EQ(ring.bottom, 50);
    EXPECT_EQ(ring.top, 150);
    EXPECT_EQ(CtfCameronutManip::GetRingRadius(context), 50.0);
}

TEST_F(GizmoTest, TheCornerShowsAndHidesTheRingButItsBorderIsNotTheCorner) {
    Vect hit;
    int hover = 2, press = 1, component = 0;
    // x = 280 is the left edge of the corner square itself and is not inside. At 290 the pointer
    // is well within.
    EXPECT_FALSE(gizmo->PickAt(CqvPoint(280, 10), context, hit, hover, component));
    EXPECT_FALSE(gizmo->IsCornerHovered());
    // A hover marks the corner but does not toggle the ring: the press in the middle of the view
    // just below is still refused.
    EXPECT_TRUE(gizmo->PickAt(CqvPoint(290, 10), context, hit, hover, component));
    EXPECT_TRUE(gizmo->IsCornerHovered());
    // Hidden, the gizmo takes no press outside its corner and no event.
    EXPECT_FALSE(gizmo->PickAt(CqvPoint(150, 100), context, hit, press, component));
    EXPECT_FALSE(gizmo->AcceptsEvent(PressAt(150, 100)));
    EXPECT_TRUE(gizmo->PickAt(CqvPoint(290, 10), context, hit, press, component));
    EXPECT_TRUE(gizmo->IsVisible());
    EXPECT_TRUE(gizmo->AcceptsEvent(PressAt(150, 100)));
    // A second press in the corner hides the ring again.
    gizmo->PickAt(CqvPoint(290, 10), context, hit, press, component);
    EXPECT_FALSE(gizmo->IsVisible());
}

TEST_F(GizmoTest, ThePartUnderAPointInFreeAndLockedViews) {
    gizmo->SetVisible(true);
    // The ring (radius 1 in a box of 1.1) stands 50 / 1.1 pixels out.
    const int r = static_cast<int>(std::lround(50.0 / 1.1));
    // Rounds 32.14 to 32, as r rounds 45.45 to 45. The grip is therefore tried at (150, 145) and
    // the ring at (182, 132).
    const int diagonal = static_cast<int>(std::lround(50.0 / 1.1 / std::sqrt(2.0)));
    struct Case {
        const char* name;
        int x, y;
        int free, locked;
    } cases[] = {
        {"grip at 90 degrees", 150, 100 + r, CtfCameronutManip::kPan, CtfCameronutManip::kImagePan},
        {"ring at 45 degrees", 150 + diagonal, 100 + diagonal, CtfCameronutManip::kRoll,
         CtfCameronutManip::kSnapOrbit},
        {"inside R", 170, 100, CtfCameronutManip::kOrbit, CtfCameronutManip::kSnapOrbit},
        {"centre", 150, 100, CtfCameronutManip::kOrbit, CtfCameronutManip::kSnapOrbit},
        {"outside R", 230, 100, CtfCameronutManip::kDolly, CtfCameronutManip::kZoom},
    };
    // Distances from the centre decide the last three cases: 20 and 0 pixels are inside the radius
    // of 50, 80 is outside. All cases use one gizmo, so each press must replace the part left
    // active by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Part(c.x, c.y, false), c.free);
        EXPECT_EQ(Part(c.x, c.y, true), c.locked);
    }
}

TEST_F(GizmoTest, EventsGoToThePartsToolAndAnAbsentToolTakesNothing) {
    gizmo->SetVisible(true);
    const int r = static_cast<int>(std::lround(50.0 / 1.1));
    context.SetViewLocked(false);
    // One event serves for press, drag and release: what is tested is where events go, not how the
    // tools react to movement.
    const CqvToolEvent press = PressAt(150, 100 + r);
    // No pick comes first, so the gizmo has to find the part from the press itself.
    gizmo->OnButtonDown(press);
    ASSERT_EQ(gizmo->GetActivePart(), CtfCameronutManip::kPan);
    // 301 is the cursor registered for the pan tool, so the gizmo passed the question on to it.
    EXPECT_EQ(gizmo->GetCursor(press), 301);
    gizmo->OnMouseDrag(press);
    gizmo->OnButtonUp(press);
    EXPECT_EQ(g_log, (std::vector<std::string>{"CtfPanTool down", "CtfPanTool drag", "CtfPanTool up"}));

    // The image pan tool is not built here.
    g_log.clear();
    // The same point stands for another part once the view is locked, so the same event now leads
    // to the tool that was not registered.
    context.SetViewLocked(true);
    gizmo->OnButtonDown(press);
    ASSERT_EQ(gizmo->GetActivePart(), CtfCameronutManip::kImagePan);
    // The part still becomes active without a tool. The cursor is then -1 and events are dropped
    // without an error.
    EXPECT_EQ(gizmo->GetPartTool(CtfCameronutManip::kImagePan), nullptr);
    EXPECT_EQ(gizmo->GetCursor(press), -1);
    gizmo->OnMouseDrag(press);
    gizmo->OnButtonUp(press);
    EXPECT_TRUE(g_log.empty());

    gizmo->SetVisible(false);
    EXPECT_EQ(gizmo->GetCursor(press), -1);
}

TEST_F(GizmoTest, TheCKeyTogglesAndUnlocksAViewWhoseCameraNoLongerFollowsItsShot) {
    const CqvToolEvent c(&view, 0, static_cast<std::int32_t>('C'), CqvPoint(0, 0));
    // Makes sure that the event, made with a capital C, is read as the c key, or the rest would
    // prove nothing.
    ASSERT_TRUE(c.IsCharKey('c', false));
    view.locked = true;
    gizmo->OnKeyDown(c);
    EXPECT_TRUE(gizmo->IsVisible());
    // The camera is not attached to a shot yet, so showing the gizmo in a locked view also unlocks
    // it.
    EXPECT_EQ(view.unlocks, 1);
    // Another key must not toggle: the gizmo stays visible.
    gizmo->OnKeyDown(CqvToolEvent(&view, 0, static_cast<std::int32_t>('D'), CqvPoint(0, 0)));
    EXPECT_TRUE(gizmo->IsVisible());
    // Now the camera belongs to a shot. The key still toggles the gizmo, but the count of unlocks
    // has to stay at 1.
    camera.AttachToShot(CqvString(""), -0.5, 0.5, -0.5, 0.5, 7, 100, 100, nullptr);
    gizmo->OnKeyDown(c);
    EXPECT_FALSE(gizmo->IsVisible());
    EXPECT_EQ(view.unlocks, 1);
}

TEST_F(GizmoTest, TheRingIsDrawnInTheGizmoColourAndTheHoveredCornerInWhite) {
    CtfCameronutMaterial material;
    EXPECT_EQ(material.GetRed(), 228);
    // Red is in the high byte: 0x3C is 60, 0xB4 is 180 and 0xFF is 255, the values looked for
    // below.
    material.SetColor(0x3CB4FF);
    gizmo->SetVisible(true);
    Draw(material);
    const int r = static_cast<int>(std::lround(50.0 / 1.1));
    // The left point needs one pixel more. The line lies at 150 - 45.45 = 104.55, inside pixel
    // 104, which is 150 - 45 - 1, while on the right 195.45 falls into pixel 195, which is 150 +
    // 45.
    for (const CqvPoint& p : {CqvPoint(150, 100 + r), CqvPoint(150 + r, 100), CqvPoint(150 - r - 1, 100)}) {
        // Pixel centres nearest the ring's centre line (at 150 +- 45.45).
        const CqvColor c = Pixel(p.x, p.y);
        // A difference of 2 leaves room for rounding in the lighting.
        EXPECT_NEAR(c.red, 60, 2) << p.x << " " << p.y;
        EXPECT_NEAR(c.green, 180, 2);
        EXPECT_NEAR(c.blue, 255, 2);
    }
    // The ring is hollow, so the middle of the view keeps the black background.
    EXPECT_EQ(Pixel(150, 100).blue, 0);

    // Counts, in the corner square only, the pixels that are exactly white and those that are
    // exactly the gizmo's colour. Each comparison adds 0 or 1.
    const auto whiteInCorner = [&] {
        int white = 0, coloured = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 280; x < 300; ++x) {
                const CqvColor c = Pixel(x, y);
                white += c.red == 255 && c.green == 255 && c.blue == 255;
                coloured += c.red == 60 && c.green == 180 && c.blue == 255;
            }
        return std::make_pair(white, coloured);
    };
    const auto plain = whiteInCorner();
    EXPECT_EQ(plain.first, 0);
    EXPECT_GT(plain.second, 0);
    Vect hit;
    int hover = 2, component = 0;
    gizmo->PickAt(CqvPoint(290, 10), context, hit, hover, component);
    // The hover only changes a state, so the gizmo has to be drawn again before the colour can be
    // read.
    Draw(material);
    const auto hovered = whiteInCorner();
    EXPECT_GT(hovered.first, 0);
    // The whole corner changes colour: no pixel of the gizmo's own colour may be left beside the
    // white ones.
    EXPECT_EQ(hovered.second, 0);
}

// The camera tool's jumps, with shot cameras filed in the database.
class CameraToolTest : public GizmoTest {
protected:
    // A shot camera turned by angles, standing so that it looks at `at`
    // from a distance, shifted sideways by an offset.
    CsgCamera* AddShotCamera(std::int32_t shotId, const Vect& angles, const Vect& at, double distance,
                             const Vect& shift = Vect(0.0, 0.0, 0.0)) {
        auto* shot = new CsgCamera;
        shot->AttachToShot(CqvString(""), -0.5, 0.5, -0.5, 0.5, shotId, 100, 100, nullptr);
        shot->SetPositioned(true);
        shot->GetTransformParams().SetRotation(angles);
        // The rotation has to be set first, because the position is found by going back from the
        // target along the turned view direction. Unturned, that direction is (0, 0, -1), and a
        // distance of 10 puts the camera at the target plus (0, 0, 10). A negative distance puts
        // it on the other side, looking away from the target.
        const Vect d = shot->LocalToWorldVector(Vect(0.0, 0.0, -1.0));
        shot->GetTransformParams().SetTranslation(at - d * distance + shift);
        // Announced once rotation and translation are both in place, before the camera is filed.
        shot->OnPropertyChanged(-1);
        db.AddEntity(shot, false);
        return shot;
    }
    CtfCameraTool tool;
};

TEST_F(CameraToolTest, ARayFromInsideTheSphereMissesAndFromOutsideEntersAtTheNearSide) {
    Vect p(9.0, 9.0, 9.0);
    // The start is 0.5 from the centre of a sphere of radius 2, so inside it. The next ray starts
    // outside but heads away, and misses as well.
    EXPECT_FALSE(CtfCameraTool::IntersectRaySphere(2.0, Vect(0, 0, 0), Vect(0.5, 0, 0), Vect(1, 0, 0), p));
    EXPECT_FALSE(CtfCameraTool::IntersectRaySphere(2.0, Vect(0, 0, 0), Vect(5, 0, 0), Vect(1, 0, 0), p));
    // The direction is not of unit length: from x = 5 one step of -3 reaches the near side at x =
    // 2. The far side at -2 must not be returned.
    ASSERT_TRUE(CtfCameraTool::IntersectRaySphere(2.0, Vect(0, 0, 0), Vect(5, 0, 0), Vect(-3, 0, 0), p));
    EXPECT_DOUBLE_EQ(p.x, 2.0);
    EXPECT_DOUBLE_EQ(p.y, 0.0);
}

TEST_F(CameraToolTest, LockToNearestCameraLooksThroughTheShotCameraNearestInDirection) {
    // A narrow working camera stands outside its sphere.
    camera.SetFrustum(-0.2, 0.2, -0.2, 0.2, 1.0, 100.0);
    camera.SetPositioned(true);
    const Vect centre = camera.GetImagePlaneCenter();
    // Turned a quarter about y, this camera looks along -x, at a right angle to the working
    // camera, which looks along -z.
    CsgCamera* side = AddShotCamera(1, Vect(0.0, 1.5707963267948966, 0.0), centre, 10.0);
    // Half a turn with a distance of -10 puts it at the centre plus (0, 0, 10), where an unturned
    // camera at distance 10 would stand, but it faces the other way.
    AddShotCamera(2, Vect(0.0, 3.141592653589793, 0.0), centre, -10.0); // looks away from it
    // Only 0.2 radians, about 11 degrees, away from the working camera's direction, so this one
    // has to win.
    CsgCamera* near = AddShotCamera(3, Vect(0.2, 0.0, 0.0), centre, 10.0);
    tool.LockToNearestCamera();
    EXPECT_EQ(view.lookedThrough, near);
    EXPECT_NE(view.lookedThrough, side);
    EXPECT_EQ(view.locks, 1);

    // Not positioned: nothing at all.
    view.lookedThrough = nullptr;
    camera.SetPositioned(false);
    tool.LockToNearestCamera();
    EXPECT_EQ(view.lookedThrough, nullptr);
    // The count is still 1 from the first jump, so the view was not locked again.
    EXPECT_EQ(view.locks, 1);
}

TEST_F(CameraToolTest, SnapToShotCameraNeverTakesACameraLookingAway) {
    camera.SetPositioned(true);
    const Vect centre = camera.GetImagePlaneCenter();
    // Behind the working camera on its axis, so it sees the centre best, but
    // looking backwards.
    AddShotCamera(1, Vect(0.0, 3.141592653589793, 0.0), centre, -20.0);
    // One unit off the axis, so it sees the centre less well than the first camera, but it faces
    // the right way.
    CsgCamera* along = AddShotCamera(2, Vect(0.0, 0.0, 0.0), centre, 10.0, Vect(1.0, 0.0, 0.0));
    tool.SnapToShotCamera();
    EXPECT_EQ(view.lookedThrough, along);
    EXPECT_EQ(view.locks, 1);
    // It takes over the working camera's frustum.
    EXPECT_EQ(along->GetFrustum(), camera.GetFrustum());

    std::vector<CsgCamera*> cameras;
    int current = 0;
    // Both shot cameras are collected, the one facing backwards too, so leaving it out is the
    // jump's own doing. The index returned is the place of the camera passed in, here the second.
    tool.CollectShotCameras(cameras, along, current);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(current, 1);
    // Nothing has been selected in this test, and the call answers false.
    EXPECT_FALSE(tool.CenterSelectionInShot(along));
}

} // namespace
