// The camera navigation tools over free, locked and shot views: which tool
// a binding reaches in each view state, the orbit's full turn and its snap
// to the best shot camera, the pan that keeps the point under the cursor,
// the image pan, the dolly's minimum distance, the zoom's clamp and locked
// limit, the dolly wheel, and stepping from shot camera to shot camera.
#include "NavigationToolHarness.h"

#include "platform/win/CpfResourceTable.h"
#include "toolkit/core/CqvToolController.h"
#include "tools/navigation/Ctf2DpanTool.h"
#include "tools/navigation/CtfBookmarkTool.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/navigation/CtfDollyTool.h"
#include "tools/navigation/CtfOrbitTool.h"
#include "tools/navigation/CtfPanTool.h"
#include "tools/navigation/CtfRollTool.h"
#include "tools/navigation/CtfSnapOrbitTool.h"
#include "tools/navigation/CtfZoomTool.h"

#include <memory>
#include <string>

namespace {

using namespace navtest;
using E = CqvToolEvent;

// Both codes are positive on purpose: in the routing table the sign of a key's code chooses
// between a logical key and a virtual one.
constexpr std::int32_t kLeftArrow = 18, kRightArrow = 20;

double Len(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// Compares the sixteen entries of the two world matrices with an absolute tolerance. The lens is
// not part of it, so a test that cares about the window calls ExpectFrustum as well.
void ExpectSamePose(const CsgCamera& a, const CsgCamera& b, double tolerance) {
    const CqvMatrix4 ma = a.GetWorldMatrix(), mb = b.GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(ma(r, c), mb(r, c), tolerance) << r << "," << c;
}

// The six numbers are left, right, bottom, top, near and far, in the order SetFrustum takes them.
// A tolerance of 0.0 asks for equal numbers, which the tests use where a window must be carried
// over or left alone.
void ExpectFrustum(const CsgCamera& c, const CsgCamera::Frustum& f, double tolerance) {
    const CsgCamera::Frustum g = c.GetFrustum();
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(g[static_cast<std::size_t>(i)], f[static_cast<std::size_t>(i)], tolerance) << i;
}

class NavigationTest : public NavFixture {
protected:
    // The working camera looks from (0, 0, 10) at the origin with the image
    // plane there.
    CsgCamera& Working() { return *view.GetWorkingCamera(); }
};

// --- Routing ---

class RoutingTest : public NavigationTest {
protected:
    // The shot cameras are added before the tools. The list needs its element type spelled out,
    // because pointers to eight different classes give the compiler no common type to deduce. A
    // refused tool ends SetUp, and the test body is then not run.
    void SetUp() override {
        NavigationTest::SetUp();
        AddThreeShots();
        for (CqvTool* tool : std::initializer_list<CqvTool*>{
                 new Ctf2DpanTool, new CtfBookmarkTool, new CtfDollyTool, new CtfOrbitTool, new CtfPanTool,
                 new CtfRollTool, new CtfSnapOrbitTool, new CtfZoomTool})
            ASSERT_TRUE(controller.AddSecondaryTool(tool));
    }
    // kOtherPane is a free view as well. What sets it apart is the event, which carries otherPane
    // instead of the view's own pane.
    enum State { kFree, kLockedFree, kShot, kOtherPane };
    void Enter(State state) {
        // Asking for a tool can itself unlock the view, so the state is built anew from a free
        // view and nothing is left over from the row before.
        MakeFree();
        if (state == kLockedFree)
            LockToFreeCamera();
        else if (state == kShot)
            LockTo(shots[0]);
    }
    // Goes through the controller's own choice among the secondary tools and gives the class name,
    // or "none" when no tool takes the event. The event is not delivered to the tool, so any
    // change seen in the view afterwards comes from the asking alone.
    std::string Route(const CqvToolEvent& event) {
        CqvTool* tool = controller.PickSecondaryTool(event);
        return tool != nullptr ? tool->GetClassName() : "none";
    }
    CqvToolController controller;
};

TEST_F(RoutingTest, EachBindingReachesItsToolInEachViewState) {
    constexpr std::uint32_t kAlt = E::kAlt, kCtrl = E::kCtrl, kShift = E::kShift;
    // The meaning of code follows kind: a press ignores it, a wheel takes it as its signed steps,
    // and a key takes a negative code as a virtual key and a positive one as a logical key. Digit
    // 6 is stored as -'6', that is -54, and is sent as VirtualKey(54).
    struct Row {
        const char* name;
        std::uint32_t flags;
        int kind; // 0 press, 1 wheel, 2 key
        std::int32_t code;
        const char* free;
        const char* lockedFree;
        const char* shot;
        const char* other;
    } rows[] = {
        {"middle drag", E::kMiddle, 0, 0, "CtfPanTool", "CtfPanTool", "Ctf2DpanTool", "none"},
        {"Alt left", E::kLeft | kAlt, 0, 0, "CtfPanTool", "CtfPanTool", "Ctf2DpanTool", "none"},
        {"Alt left and right", E::kLeft | E::kRight | kAlt, 0, 0, "none", "none", "none", "none"},
        {"Ctrl middle", E::kMiddle | kCtrl, 0, 0, "none", "none", "none", "none"},
        {"Alt right", E::kRight | kAlt, 0, 0, "CtfOrbitTool", "CtfOrbitTool", "CtfOrbitTool", "CtfOrbitTool"},
        {"Alt right, fourth modifier", E::kRight | kAlt | E::kFourth, 0, 0, "none", "none", "none", "none"},
        {"Shift Alt right", E::kRight | kAlt | kShift, 0, 0, "CtfRollTool", "CtfRollTool", "none", "none"},
        {"Ctrl Alt left", E::kLeft | kCtrl | kAlt, 0, 0, "CtfDollyTool", "CtfDollyTool", "CtfZoomTool", "none"},
        {"Ctrl Alt right", E::kRight | kCtrl | kAlt, 0, 0, "CtfZoomTool", "CtfZoomTool", "none", "CtfZoomTool"},
        {"wheel", 0, 1, 1, "CtfDollyTool", "CtfDollyTool", "CtfZoomTool", "CtfZoomTool"},
        {"Ctrl wheel", kCtrl, 1, -1, "CtfDollyTool", "CtfDollyTool", "CtfSnapOrbitTool", "CtfZoomTool"},
        {"Ctrl Right", kCtrl, 2, kRightArrow, "none", "none", "CtfSnapOrbitTool", "none"},
        {"Ctrl Left", kCtrl, 2, kLeftArrow, "none", "none", "CtfSnapOrbitTool", "none"},
        {"Ctrl Alt Left", kCtrl | kAlt, 2, kLeftArrow, "none", "none", "none", "none"},
        {"Right alone", 0, 2, kRightArrow, "none", "none", "none", "none"},
        {"digit 6", 0, 2, -'6', "CtfBookmarkTool", "CtfBookmarkTool", "CtfBookmarkTool", "CtfBookmarkTool"},
    };
    // Sixteen rows in four states make 64 questions. The trace names the row and the number of the
    // state, so a failure can be traced to one cell of the table.
    for (const Row& row : rows) {
        for (State state : {kFree, kLockedFree, kShot, kOtherPane}) {
            SCOPED_TRACE(std::string(row.name) + " in state " + std::to_string(state));
            Enter(state);
            CqvPane* pane = state == kOtherPane ? static_cast<CqvPane*>(&otherPane) : nullptr;
            const CqvToolEvent event =
                row.kind == 0   ? Press(CqvPoint(100, 100), row.flags, pane)
                : row.kind == 1 ? Wheel(static_cast<std::int16_t>(row.code), row.flags, pane)
                : row.code < 0  ? VirtualKey(-row.code, row.flags, pane)
                                : LogicalKey(row.code, row.flags, pane);
            const char* expected = state == kFree         ? row.free
                                   : state == kLockedFree ? row.lockedFree
                                   : state == kShot       ? row.shot
                                                          : row.other;
            EXPECT_EQ(Route(event), expected);
        }
    }
}

// Picking a tool is not free of side effects: a view locked to a free camera is unlocked while the
// tools are being asked, before any of them handles the event. A view locked to a shot camera must
// come through the same question still locked.
TEST_F(RoutingTest, AskingTheDollyUnlocksAViewLockedToAFreeCameraButNeverAShotView) {
    LockToFreeCamera();
    EXPECT_EQ(Route(Wheel(1)), "CtfDollyTool");
    EXPECT_FALSE(view.IsViewLocked());
    // Ctrl with an arrow key only unlocks such a view.
    LockToFreeCamera();
    // No tool takes the key here, and yet the view ends up unlocked, so an answer of "none" does
    // not mean that the view was left alone.
    EXPECT_EQ(Route(LogicalKey(kRightArrow, E::kCtrl)), "none");
    EXPECT_FALSE(view.IsViewLocked());

    LockTo(shots[1]);
    // The count is compared besides the lock state, because an unlock followed by a new lock would
    // leave IsViewLocked true and go unnoticed.
    const int unlocks = view.unlocks;
    EXPECT_EQ(Route(Press(CqvPoint(5, 5), E::kRight | E::kAlt)), "CtfOrbitTool");
    EXPECT_TRUE(view.IsViewLocked());
    EXPECT_EQ(view.unlocks, unlocks);
}

TEST_F(RoutingTest, CursorsOfTheTools) {
    const CqvToolEvent event = Press(CqvPoint(1, 1), 0);
    const std::pair<const char*, std::int32_t> cursors[] = {
        {"Ctf2DpanTool", 10001}, {"CtfPanTool", 10001}, {"CtfDollyTool", 10002},
        {"CtfOrbitTool", 10003}, {"CtfRollTool", 10004}, {"CtfZoomTool", 10006}};
    for (const auto& [name, cursor] : cursors)
        EXPECT_EQ(controller.GetSecondaryTools().at(name)->GetCursor(event), cursor) << name;
    // Every one is a picture of the program's resources.
    std::string error;
    // The cursors are looked up in the table read from the built-in text, so it has to load before
    // the first FindCursor. If it does not, the test stops here with the loader's message.
    ASSERT_TRUE(CpfResourceTable::Load(CpfResourceTable::BuiltInText(), &error)) << error;
    for (int id : {10001, 10002, 10003, 10004, 10006, 813})
        EXPECT_NE(CpfResourceTable::FindCursor(id), nullptr) << id;
    // This tool's cursor depends on the view: the orbit tool's 10003 while the view is free, and
    // 813 once it is locked to a shot camera.
    CqvTool* snap = controller.GetSecondaryTools().at("CtfSnapOrbitTool");
    EXPECT_EQ(snap->GetCursor(event), 10003);
    LockTo(shots[0]);
    EXPECT_EQ(snap->GetCursor(event), 813);
}

// --- Orbit, pan, roll ---

TEST_F(NavigationTest, AnOrbitOfOnePaneWidthOrHeightReturnsTheCamera) {
    // The eye is moved off the axis so that a turn about the wrong point shows up in more than one
    // coordinate. The transform is written directly, so the camera is notified by hand before its
    // pose is copied as the start.
    Working().GetTransformParams().SetTranslation(Vect(1.0, 2.0, 9.0));
    Working().OnPropertyChanged(-1);
    const CsgCamera start = Working();
    CtfOrbitTool orbit;
    // The second pass begins from the pose the first one gave back, so a full turn sideways must
    // not leave an error that spoils the full turn upwards.
    for (const auto& [to, name] : {std::pair{CqvPoint(40 + w, 100), "width"}, {CqvPoint(40, 100 - h), "height"}}) {
        SCOPED_TRACE(name);
        orbit.OnButtonDown(Press(CqvPoint(40, 100), E::kRight | E::kAlt));
        // Half way the camera stands on the other side of its pivot.
        const CqvPoint half((40 + to.x) / 2, (100 + to.y) / 2);
        orbit.OnMouseDrag(DragTo(half, E::kRight | E::kAlt));
        const Vect centre = start.GetImagePlaneCenter();
        const Vect startEye = start.LocalToWorld(Vect()), halfEye = Working().LocalToWorld(Vect());
        // After half a turn the pivot lies midway between both eyes, so their sum is twice the
        // centre. With the eye at (1, 2, 9) and the image plane 10 in front of it, the centre is
        // (1, 2, -1) and the other eye (1, 2, -11); the sum is (2, 4, -2) for both directions.
        EXPECT_NEAR(Len(startEye + halfEye - centre * 2.0), 0.0, 1e-9);
        orbit.OnMouseDrag(DragTo(to, E::kRight | E::kAlt));
        ExpectSamePose(Working(), start, 1e-9);
        orbit.OnButtonUp(DragTo(to, E::kRight | E::kAlt));
        EXPECT_FALSE(orbit.IsDragging());
    }
    // A drag without a press changes nothing.
    orbit.OnMouseDrag(DragTo(CqvPoint(200, 10), E::kRight | E::kAlt));
    ExpectSamePose(Working(), start, 1e-9);
}

TEST_F(NavigationTest, AnOrbitReleasedInAShotViewLocksOntoTheBestShotCamera) {
    AddThreeShots();
    LockTo(shots[0]);
    // Kept from before the drag, because the shot camera that is snapped to must take over the
    // window the user had, not show one of its own.
    const CsgCamera::Frustum before = Working().GetFrustum();
    CtfOrbitTool orbit;
    // 35 degrees of a 360-pixel pane to the left: nearest to the camera
    // turned by +40 degrees.
    Drag(orbit, CqvPoint(200, 135), CqvPoint(165, 135), 5, E::kRight | E::kAlt);
    // The release makes the choice: the view now looks through another shot camera, is locked
    // again, and the working camera has that camera's exact pose instead of the 35 degrees dragged
    // to.
    EXPECT_EQ(view.lookThrough, shots[1]);
    EXPECT_TRUE(view.IsViewLocked());
    ExpectSamePose(Working(), *shots[1], 1e-9);
    ExpectFrustum(*shots[1], before, 1e-15);

    // Back a little: still nearest to that camera, which stays looked through.
    Drag(orbit, CqvPoint(200, 135), CqvPoint(205, 135), 1, E::kRight | E::kAlt);
    EXPECT_EQ(view.lookThrough, shots[1]);
    ExpectSamePose(Working(), *shots[1], 1e-9);

    // In a free view the orbit stays where it was released.
    MakeFree();
    // With no lock at the press, the release must not look for a shot camera: nothing is looked
    // through afterwards and the view stays unlocked.
    Drag(orbit, CqvPoint(200, 135), CqvPoint(160, 135), 2, E::kRight | E::kAlt);
    EXPECT_EQ(view.lookThrough, nullptr);
    EXPECT_FALSE(view.IsViewLocked());
}

TEST_F(NavigationTest, APanKeepsThePointAtTheImagePlaneUnderTheCursor) {
    // A turned camera with an off-centre window.
    CsgFreeCamEditor turn(&Working());
    // With a straight camera and a centred window, a pan that ignored the camera's axes or the
    // window's offset could still pass. The window here is 0.8 wide and 0.6 high, but its middle
    // lies at (-0.1, 0.1).
    turn.SaveCamera();
    turn.Orbit(0.3, -0.2);
    Working().SetFrustum(-0.5, 0.3, -0.2, 0.4, 1.0, 100.0);
    CtfPanTool pan;
    const CqvPoint from(50, 60), to(251, 203);
    // The point is taken at the depth of the image plane, since a sideways move keeps a point
    // under the cursor at one depth alone; nearer points run ahead of it and farther ones lag
    // behind.
    const double d = Working().GetImagePlaneDistance();
    const Vect point = PixelToWorld(Working(), from.x, from.y, d);
    // The 201 by 143 pixels do not divide evenly into 7 steps, so the parts of the pan must add up
    // to the whole without a rounding error per step.
    Drag(pan, from, to, 7, E::kMiddle);
    const auto [x, y] = WorldToPixel(Working(), point);
    EXPECT_NEAR(x, to.x, 1e-6);
    EXPECT_NEAR(y, to.y, 1e-6);
    // The pan shifts the camera parallel to its image plane, so the distance that orbit and dolly
    // work with has to stay as it was.
    EXPECT_NEAR(Working().GetImagePlaneDistance(), d, 1e-9);
}

TEST_F(NavigationTest, ARollOfOnePaneHeightIsOneTurn) {
    const CsgCamera start = Working();
    CtfRollTool roll;
    // Half the pane height is half a turn, after which the camera's right vector points the
    // opposite way and its product with the old one is -1. The second drag of the same length
    // completes the turn and must bring back the whole pose.
    Drag(roll, CqvPoint(10, 200), CqvPoint(10, 200 - h / 2), 3, E::kRight | E::kAlt | E::kShift);
    // Half a turn about the line of sight: right becomes left, the view stays.
    const Vect right = Working().LocalToWorldVector(Vect(1.0, 0.0, 0.0));
    EXPECT_NEAR(right.Dot(start.LocalToWorldVector(Vect(1.0, 0.0, 0.0))), -1.0, 1e-9);
    EXPECT_NEAR(Len(Working().GetImagePlaneCenter() - start.GetImagePlaneCenter()), 0.0, 1e-9);
    Drag(roll, CqvPoint(10, 200), CqvPoint(10, 200 - h / 2), 4, E::kRight | E::kAlt | E::kShift);
    ExpectSamePose(Working(), start, 1e-9);
}

// --- Image pan ---

TEST_F(NavigationTest, AnImagePanMovesThePhotographByTheDraggedPixels) {
    AddThreeShots();
    LockTo(shots[2]);
    // Zoomed in twice, so that the window has room to move.
    CtfZoomTool::Zoom(Working(), -0.25, true);
    Ctf2DpanTool pan;
    const CqvPoint from(100, 80), to(163, 51);
    // Measured at the focal distance, where the photograph lies. The working camera's eye is kept
    // too, because this pan may shift the window but not the camera.
    const Vect onPhotograph = PixelToWorld(Working(), from.x, from.y, Working().GetFocalDistance());
    const Vect eye = Working().LocalToWorld(Vect());
    Drag(pan, from, to, 4, E::kMiddle);
    const auto [x, y] = WorldToPixel(Working(), onPhotograph);
    EXPECT_NEAR(x, to.x, 1e-6);
    EXPECT_NEAR(y, to.y, 1e-6);
    // The camera itself does not move.
    EXPECT_NEAR(Len(Working().LocalToWorld(Vect()) - eye), 0.0, 1e-12);
}

// --- Dolly ---

TEST_F(NavigationTest, TheDollyKeepsThePointItLooksAtAndStopsAtTheMinimumDistance) {
    CtfDollyTool dolly;
    const Vect centre = Working().GetImagePlaneCenter();
    // Up by half the pane: half the distance further away.
    Drag(dolly, CqvPoint(100, 200), CqvPoint(100, 200 - h / 2), 3, E::kLeft | E::kCtrl | E::kAlt);
    // The drag changes the distance by its share of the pane height: 10 * (1 + 0.5) = 15. The eye
    // moves along the line of sight while the centre of the image plane stays put.
    EXPECT_NEAR(Working().GetImagePlaneDistance(), 15.0, 1e-9);
    EXPECT_NEAR(Len(Working().GetImagePlaneCenter() - centre), 0.0, 1e-9);
    EXPECT_FALSE(dolly.IsDragging());
    // Far down: never nearer than 0.5.
    Drag(dolly, CqvPoint(100, 10), CqvPoint(100, 10 + 3 * h), 6, E::kLeft | E::kCtrl | E::kAlt);
    EXPECT_NEAR(Working().GetImagePlaneDistance(), 0.5, 1e-9);
    EXPECT_NEAR(Len(Working().GetImagePlaneCenter() - centre), 0.0, 1e-9);
    // At the minimum a press first restores the reset distance.
    dolly.SetResetDistance(7.0);
    // The press alone sets the distance to 7, with no drag after it. Without that, a dolly at its
    // minimum would have almost no distance left to scale.
    dolly.OnButtonDown(Press(CqvPoint(100, 100), E::kLeft | E::kCtrl | E::kAlt));
    EXPECT_NEAR(Working().GetImagePlaneDistance(), 7.0, 1e-12);
    dolly.OnButtonUp(Press(CqvPoint(100, 100), E::kLeft | E::kCtrl | E::kAlt));
}

TEST_F(NavigationTest, FiveWheelStepsOfTheDollyKeepTheFocalLengthPositive) {
    CtfDollyTool dolly;
    const double focal = CsgFreeCamEditor(&Working()).GetFocalLength(32.0);
    dolly.OnMouseWheel(Wheel(1));
    EXPECT_NEAR(CsgFreeCamEditor(&Working()).GetFocalLength(32.0), focal * 0.95, 1e-9);
    dolly.OnMouseWheel(Wheel(-1));
    const double back = CsgFreeCamEditor(&Working()).GetFocalLength(32.0);
    // A step forth and a step back do not cancel, because each one scales the current value: 0.95
    // * 1.05 = 0.9975 of the focal length remains.
    EXPECT_NEAR(back, focal * 0.95 * 1.05, 1e-9);
    // The factor does not grow by 0.05 for each step: five steps give 0.55 or 1.45, and 32767
    // steps give the same 0.55 as five. The change stops at 0.45, which keeps the factor well
    // above zero for a wheel event of any size tried here.
    for (const auto& [steps, factor] : {std::pair<std::int16_t, double>{5, 0.55}, {-5, 1.45}, {32767, 0.55}}) {
        SCOPED_TRACE(steps);
        // Read anew for each row, since the rows build on one another. The tolerance below is
        // scaled by this value and so stays relative.
        const double was = CsgFreeCamEditor(&Working()).GetFocalLength(32.0);
        dolly.OnMouseWheel(Wheel(steps));
        const double now = CsgFreeCamEditor(&Working()).GetFocalLength(32.0);
        EXPECT_GT(now, 0.0);
        EXPECT_NEAR(now, was * factor, 1e-9 * was);
        // The top edge of the window must stay above zero as well; a negative one would turn the
        // picture upside down.
        EXPECT_GT(Working().GetFrustum()[3], 0.0);
    }
}

// --- Zoom ---

TEST_F(NavigationTest, ZoomStepsAreClampedAndALockedViewStopsAtItsLimit) {
    AddThreeShots();
    LockTo(shots[0]);
    CtfZoomTool zoom;
    const CsgCamera::Frustum full = Working().GetFrustum();
    const double width = full[1] - full[0];
    // A whole pane height upwards in one event: widened by 0.45 on each side.
    zoom.OnButtonDown(Press(CqvPoint(10, 260), E::kLeft | E::kCtrl | E::kAlt));
    zoom.OnMouseDrag(DragTo(CqvPoint(10, 260 - h), E::kLeft | E::kCtrl | E::kAlt));
    // 0.45 of the width on both sides makes 1 + 2 * 0.45 = 1.9. Narrowing afterwards leaves 1 - 2
    // * 0.45 = 0.1 of that, so the window ends at 0.19 of its first width and never turns inside
    // out.
    EXPECT_NEAR(Working().GetFrustum()[1] - Working().GetFrustum()[0], 1.9 * width, 1e-12);
    // Five wheel steps towards the user: narrowed by 0.45 on each side.
    zoom.OnMouseWheel(Wheel(-5));
    EXPECT_NEAR(Working().GetFrustum()[1] - Working().GetFrustum()[0], 0.1 * 1.9 * width, 1e-12);

    // Narrowing until the limit: each step is applied while 0.2 of the
    // photograph's height exceeds the magnification times near times 1000.
    const double hi = 480.0, hn = 480.0 * full[4] / 800.0;
    int applied = 0;
    // The 200 is a mere stop for the loop in case the limit is never met. The loop normally ends
    // at the first step that is refused.
    for (int i = 0; i < 200; ++i) {
        const CsgCamera::Frustum f = Working().GetFrustum();
        // Worked out before the wheel event, because the limit looks at the window as it is and
        // not at the one the step would make. The last step applied may therefore land beyond the
        // limit.
        const double m = hn / (f[3] - f[2]) * f[4] * 1000.0;
        zoom.OnMouseWheel(Wheel(-1));
        // An exact comparison is right here, because a refused step must leave the numbers of the
        // window untouched.
        const bool changed = Working().GetFrustum()[3] != f[3];
        EXPECT_EQ(changed, 0.2 * hi > m) << i;
        applied += changed;
        if (!changed)
            break;
    }
    // Shows that the limit was reached by zooming; a view that refused the very first step would
    // pass the loop as well.
    EXPECT_GT(applied, 0);
    const CsgCamera::Frustum stuck = Working().GetFrustum();
    zoom.OnMouseWheel(Wheel(-1));
    ExpectFrustum(Working(), stuck, 0.0);
    // Widening still works.
    zoom.OnMouseWheel(Wheel(1));
    EXPECT_GT(Working().GetFrustum()[3] - Working().GetFrustum()[2], stuck[3] - stuck[2]);

    // A free view has no limit.
    MakeFree();
    // The free view gets the very window that was refused a moment ago, so the difference can come
    // from the lock alone. One step takes 0.05 off each side and leaves 0.9 of the height.
    Working().SetFrustum(stuck);
    zoom.OnMouseWheel(Wheel(-1));
    EXPECT_NEAR(Working().GetFrustum()[3] - Working().GetFrustum()[2], 0.9 * (stuck[3] - stuck[2]), 1e-15);
}

TEST_F(NavigationTest, AZoomInAFreeViewWithoutPhotographScalesItsWindowAboutItsCentre) {
    CtfZoomTool zoom;
    // A drag without a press has no starting point and must leave the window exactly as it is.
    zoom.OnMouseDrag(Press(CqvPoint(0, 0), E::kRight | E::kCtrl | E::kAlt));
    ExpectFrustum(Working(), {-0.4, 0.4, -0.3, 0.3, 1.0, 100.0}, 0.0);
    zoom.OnButtonDown(Press(CqvPoint(10, 100), E::kRight | E::kCtrl | E::kAlt));
    zoom.OnMouseDrag(DragTo(CqvPoint(10, 100 + 27), E::kRight | E::kCtrl | E::kAlt));
    // 27 pixels down take a tenth off each side: the width goes from 0.8 to 0.64 and the height
    // from 0.6 to 0.48. Near and far stay the same.
    ExpectFrustum(Working(), {-0.32, 0.32, -0.24, 0.24, 1.0, 100.0}, 1e-12);
}

// --- Shot stepping ---

class ShotSteppingTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        AddThreeShots();
    }
    // Called by the test that needs the gizmo; the other stepping tests run without these
    // manipulators.
    void ShowGizmo() {
        manipulators = std::make_unique<CtfSceneManipulators>(&Db());
        host.manipulators = manipulators.get();
        manipulators->GetCameronut()->SetVisible(true);
    }
    // The host lets go of its plain pointer before the manipulators are destroyed, and they go
    // before the fixture whose database they were built on.
    void TearDown() override {
        host.manipulators = nullptr;
        manipulators.reset();
        NavigationTest::TearDown();
    }
    std::unique_ptr<CtfSceneManipulators> manipulators;
    CtfSnapOrbitTool tool;
};

TEST_F(ShotSteppingTest, NextAndPreviousShotWrapBothWaysAndCarryTheFrustum) {
    LockTo(shots[0]);
    struct Step {
        bool next;
        int expected;
    } steps[] = {{true, 1}, {true, 2}, {true, 0}, {false, 2}, {false, 1}, {false, 0}, {false, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected);
        // A window of its own in the view before each step.
        CtfZoomTool::Zoom(Working(), -0.1, false);
        const CsgCamera::Frustum carried = Working().GetFrustum();
        if (step.next)
            tool.NextShot();
        else
            tool.PreviousShot();
        EXPECT_EQ(view.lookThrough, shots[static_cast<std::size_t>(step.expected)]);
        EXPECT_TRUE(view.IsViewLocked());
        // The window must arrive in both the shot camera and the working camera, and with
        // tolerance 0.0, since it is copied and not computed again.
        ExpectFrustum(*view.lookThrough, carried, 0.0);
        ExpectFrustum(Working(), carried, 0.0);
        EXPECT_FALSE(tool.IsBusy());
    }
}

TEST_F(ShotSteppingTest, KeysAndWheelStepTheWayTheySetAndAFreeViewDoesNotStep) {
    LockTo(shots[1]);
    tool.OnKeyDown(LogicalKey(kLeftArrow, E::kCtrl));
    EXPECT_EQ(view.lookThrough, shots[0]);
    EXPECT_FALSE(tool.IsForward());
    // Steps of more than one keep the direction.
    tool.OnMouseWheel(Wheel(3, E::kCtrl));
    EXPECT_EQ(view.lookThrough, shots[2]);
    tool.OnMouseWheel(Wheel(1, E::kCtrl));
    EXPECT_EQ(view.lookThrough, shots[0]);
    tool.OnKeyDown(LogicalKey(kRightArrow, E::kCtrl));
    EXPECT_EQ(view.lookThrough, shots[1]);
    // Another key does nothing.
    tool.OnKeyDown(VirtualKey('A', E::kCtrl));
    EXPECT_EQ(view.lookThrough, shots[1]);

    MakeFree();
    // A free view looks through no shot camera, so there is no place to step from, and neither the
    // call nor the key may lock it onto one.
    tool.NextShot();
    tool.OnKeyDown(LogicalKey(kRightArrow, E::kCtrl));
    EXPECT_EQ(view.lookThrough, nullptr);
}

TEST_F(ShotSteppingTest, PreviousShotStepsBackWithTheGizmoShownWhoseHandleStepsByItsDrag) {
    ShowGizmo();
    LockTo(shots[1]);
    tool.PreviousShot();
    EXPECT_EQ(view.lookThrough, shots[0]);
    tool.NextShot();
    EXPECT_EQ(view.lookThrough, shots[1]);
    // The gizmo's handle: a drag to the left steps back, to the right on.
    tool.OnButtonDown(Press(CqvPoint(200, 100), E::kLeft));
    tool.OnButtonUp(DragTo(CqvPoint(150, 100), E::kLeft));
    EXPECT_EQ(view.lookThrough, shots[0]);
    tool.OnButtonDown(Press(CqvPoint(200, 100), E::kLeft));
    tool.OnButtonUp(DragTo(CqvPoint(200, 90), E::kLeft));
    EXPECT_EQ(view.lookThrough, shots[1]);
}

TEST_F(NavigationTest, WithoutShotCamerasSteppingDoesNothing) {
    LockToFreeCamera();
    // The view is locked, but to a free camera, and there are no shots. Each way of stepping must
    // leave the camera looked through and the pose as they were, and must not leave the tool busy.
    CsgCamera* looked = view.lookThrough;
    const CsgCamera before = Working();
    CtfSnapOrbitTool tool;
    tool.NextShot();
    tool.PreviousShot();
    tool.OnMouseWheel(Wheel(1, E::kCtrl));
    EXPECT_EQ(view.lookThrough, looked);
    ExpectSamePose(Working(), before, 0.0);
    EXPECT_FALSE(tool.IsBusy());
}

TEST_F(NavigationTest, TheGizmoHandleOrbitsAFreeViewByItsIncrements) {
    const CsgCamera start = Working();
    CtfSnapOrbitTool tool;
    // Increments opposite in sign to the orbit tool's: right then back left.
    tool.OnButtonDown(Press(CqvPoint(100, 100), E::kLeft));
    tool.OnMouseDrag(DragTo(CqvPoint(190, 100), E::kLeft));
    // The expected pose comes from turning a copy of the start by +90 degrees with the editor, as
    // 90 pixels to the right are 90 degrees in a 360-pixel pane. Dragging back to the press point
    // must undo it in full.
    CsgCamera expected = start;
    {
        CsgFreeCamEditor editor(&expected);
        editor.SaveCamera();
        editor.Orbit(kDegree * 90.0, 0.0);
    }
    ExpectSamePose(Working(), expected, 1e-9);
    tool.OnMouseDrag(DragTo(CqvPoint(100, 100), E::kLeft));
    ExpectSamePose(Working(), start, 1e-9);
}

} // namespace
