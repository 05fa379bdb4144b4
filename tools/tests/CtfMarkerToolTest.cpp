// The marker tools and the empty tool driven through the dispatcher of an
// off-screen view whose camera looks through a calibrated shot of a real
// document (locator, scene and main kernels with their undo history).
#include <gtest/gtest.h>

#include "../../shots/tests/LocatorKernelSupport.h"
#include "ModelingToolHarness.h"
#include "database/CqvMarker.h"
#include "scene/CsgFreeCamEditor.h"
#include "scene/CsgShotCamEditor.h"
#include "database/CqvPointConstraint.h"
#include "database/CqvMapIterator.h"
#include "tools/CtfCornerCalibMarkerTool.h"
#include "tools/CtfEmptyTool.h"
#include "tools/CtfMagnifierTool.h"
#include "toolkit/CqvMagnifierTool.h"
#include "platform/win/CpfClassRegistry.h"
#include "toolkit/CqvToolEvent.h"
#include "tools/CtfMarkerTool.h"

#include <set>

namespace {

using toolstest::DispatchView;

// Gives the tools the test document's kernels and keeps the last assistant texts, so that a test
// can tell what a tool showed and whether it showed it again.
class LocatorHost : public toolstest::RecordingHost {
public:
    CsgKernel* GetSceneKernel() override { return sceneKernel; }
    CqvLocatorKernel* GetLocatorKernel() override { return locators; }
    void SetAssistantTexts(const CqvString& instruction, const CqvString& keys) override {
        lastInstruction = instruction;
        lastKeys = keys;
        ++texts;
    }
    // Both kernels are borrowed from the fixture's document and stay null until SetUp fills them
    // in.
    CsgKernel* sceneKernel = nullptr;
    CqvLocatorKernel* locators = nullptr;
    CqvString lastInstruction;
    CqvString lastKeys;
    int texts = 0;
};

// A shot view with one guide line to hand to the magnifier.
class GuidedView : public DispatchView {
public:
    using DispatchView::DispatchView;
    // The direction (1, 0, 0) is what the tests look for in the magnifier to recognise that its
    // line came from this view.
    GuidingLines GetGuidingLines() const override {
        return {GuidingLine::Make(CqvVect3<double>(0, 0, 5), CqvVect3<double>(1, 0, 0))};
    }
};

// Builds a document with two shots, a camera attached to shot A, and an off-screen view whose
// window messages pass through a real tool controller. Tests start a tool with Start, send
// messages to the view and then read the document. Window points have y down and viewport points y
// up, which is why the helpers flip y.
class MarkerTools : public ::testing::Test {
protected:
    using Vect = CqvVect3<double>;

    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        // The off-screen context has to be current before anything draws or reads pixels.
        ASSERT_TRUE(pixmap.MakeCurrent());
        // The key and pointer state is a singleton, so it is cleared before and after each test;
        // otherwise a key set down in one test would still be held in the next.
        CpfInputState::GetInstance().Reset();
        shotA = doc.AddShot(Vect(0, 0, 0));
        shotB = doc.AddShot(Vect(1, 0, 0));
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(5);
        // Needs the shots added above, and runs before the view is made so that the view starts
        // out on shot A.
        LookThrough(shotA);
        host.scene = &doc.scene;
        host.sceneKernel = &doc.sceneKernel;
        host.locators = &doc.locators;
        view = std::make_unique<GuidedView>(&controller, context);
        host.view = view.get();
        m_previous = CtfInstallToolHost(&host);
    }
    void TearDown() override {
        CpfInputState::GetInstance().Reset();
        // The pane pointer is static and would outlive the view, which dies with the fixture.
        CqvPane::SetMousePane(nullptr);
        CtfInstallToolHost(m_previous);
    }
    void LookThrough(std::int32_t shotId) {
        CqvShot* shot = doc.Db().GetShot(shotId);
        // The shots have no photograph: the image window that a photograph
        // would give (focal 600 over 640 x 480) is set here.
        camera.SetAspectRatio(4.0 / 3.0);
        CsgShotCamEditor editor(&camera);
        // Half the vertical angle of an image 480 high at focal length 600: atan(0.4), about 21.8
        // degrees, so the full field of view is about 43.6 degrees.
        const double half = std::atan(240.0 / 600.0);
        editor.UpdateFromShot(shot);
        CsgFreeCamEditor(&camera).SetFieldOfView(2.0 * half * 180.0 / M_PI);
        // Half the image window's height at the focal distance, that is 0.4 times that distance;
        // the half width is 4/3 of it to match the aspect ratio.
        const double e = camera.GetFocalDistance() * std::tan(half);
        camera.SetImageWindow(-4.0 / 3.0 * e, 4.0 / 3.0 * e, -e, e);
        const CsgCamera::Window window = camera.GetImageWindow();
        camera.AttachToShot("", window[0], window[1], window[2], window[3], shotId,
                            shot->GetImageWidth(), shot->GetImageHeight(), nullptr);
    }
    // Hands a new tool to the controller and makes it the active one. Tests keep the raw pointer
    // for queries but never delete it.
    template <class T> T* Start() {
        auto* tool = new T;
        controller.AddTool(tool);
        controller.ActivateToolByClass(tool->GetClassName());
        controller.TargetActiveTool();
        return tool;
    }
    void CtrlClick(int x, int y) {
        // Two moves, because the window drops a move to the position it already has; whichever
        // point it was at, at least one gets through. The tool has then seen the pointer at the
        // click point before the press.
        view->Move(x + 1, y);
        view->Move(x, y);
        view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(x, y));
        view->wnd.SendMessage(WM_LBUTTONUP, MK_CONTROL, pfMakePointParam(x, y));
    }
    std::vector<CsgLocator*> Locators() {
        std::vector<CsgLocator*> out;
        CqvMapIterator<CqvEntity*> it = doc.Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* l = dynamic_cast<CsgLocator*>(it.GetCurrent()))
                out.push_back(l);
        return out;
    }
    // The image position shot A gives to the world point on the pointer's
    // ray at window pixel (x, y), found from the view's matrices alone.
    CqvVect2<double> ImageOfPixel(int x, int y) {
        // An independent way to the expected marker position: the pixel is taken back to a world
        // point through the camera's matrices and projected into shot A, without using the tool's
        // own conversion.
        const CqvMatrix4 vm = camera.GetInverseWorldMatrix();
        const CqvMatrix4 pm = camera.GetProjectionMatrix();
        Eigen::Matrix4d v, p;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                v(r, c) = vm(r, c);
                p(r, c) = pm(r, c);
            }
        const Eigen::Matrix4d inverse = (p * v).inverse();
        // Window pixel to the range -1 to 1, with y flipped: (60, 40) in 200 x 150 gives -0.4 and
        // about 0.467. The depth 0.5 used below is arbitrary, since all points of the ray share
        // one image position.
        const double nx = 2.0 * x / w - 1.0, ny = 2.0 * (h - y) / h - 1.0;
        const Eigen::Vector4d f = inverse * Eigen::Vector4d(nx, ny, 0.5, 1.0);
        return doc.Project(shotA, Vect(f.x() / f.w(), f.y() / f.w(), f.z() / f.w()));
    }

    // A locator with one marker in shot A at the image position.
    std::int32_t LocatorAt(double x, double y) {
        const std::int32_t entity = doc.AddLocator(2, {});
        // The marker database is keyed by the locator's own id, which is fetched separately from
        // the entity id that AddLocator returns and that the tests use.
        const int element = doc.locators.GetLocator(entity)->GetLocatorId();
        doc.Db().GetMarkerDatabase().Set(CqvMarker(x, y), CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame,
                                         shotA, element);
        doc.Db().GetMarkerDatabase().Sort();
        return entity;
    }
    // The window pixel where the view shows an image position of shot A.
    CqvPoint PixelOfImage(double x, double y) {
        const CqvPoint2d v = context.ImageToViewport(CqvPoint2d(x, y));
        // Rounds to a whole pixel and turns the viewport's upward y into the window's downward y.
        // The rounding loses up to half a window pixel, which the pick size has to absorb.
        return CqvPoint(static_cast<int>(std::lround(v.x)), h - static_cast<int>(std::lround(v.y)));
    }
    std::vector<const CqvPointConstraint*> Constraints() {
        std::vector<const CqvPointConstraint*> out;
        CqvMapIterator<CqvGeometricConstraint*> it = doc.Db().GetGeometricConstraintIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* c = dynamic_cast<const CqvPointConstraint*>(it.GetCurrent()))
                out.push_back(c);
        return out;
    }

    // The 640 x 480 image scaled by 0.3125, so the proportions match and one window pixel covers
    // 3.2 image pixels.
    static constexpr int w = 200, h = 150;
    CqvglPixmap pixmap;
    lktest::Document doc;
    std::int32_t shotA = -1;
    std::int32_t shotB = -1;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    LocatorHost host;
    CqvToolController controller;
    // Declared after the controller, context, camera and document it works with, so it is
    // destroyed before them.
    std::unique_ptr<DispatchView> view;

private:
    // The host that was installed before the test, put back by TearDown.
    CtfToolHost_Itf* m_previous = nullptr;
};

TEST_F(MarkerTools, CtrlClickCreatesALocatorWithItsMarkerAtTheClick) {
    struct Case {
        bool calibration;
        int type;
    };
    // The two tools differ here only in the type given to the new locator, 2 or 3, and in their
    // instruction text.
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.calibration ? "calibration tool" : "marker tool");
        CtfMarkerTool* tool =
            c.calibration ? Start<CtfCalibMarkerTool>() : Start<CtfMarkerTool>();
        // A locator selected and Ctrl held: still a new locator.
        const std::int32_t other = doc.AddLocator(2, {shotB});
        doc.scene.SelectEntity(doc.Db().GetEntity(other), false);
        // The document keeps its locators from pass to pass, so the new one is found by comparing
        // with those present before the click.
        std::set<CsgLocator*> before;
        for (CsgLocator* l : Locators())
            before.insert(l);
        CtrlClick(60, 40);
        std::vector<CsgLocator*> made;
        for (CsgLocator* l : Locators())
            if (before.count(l) == 0)
                made.push_back(l);
        ASSERT_EQ(made.size(), 1u);
        CsgLocator* created = made[0];
        EXPECT_EQ(doc.Db().GetLocator(created->GetLocatorId())->m_type, c.type);
        const CqvMarker* marker = created->GetMarkerInShot(shotA);
        ASSERT_NE(marker, nullptr);
        const CqvVect2<double> expected = ImageOfPixel(60, 40);
        // One image pixel is less than a third of a window pixel, so a marker that is a whole
        // window pixel off would fail.
        EXPECT_NEAR(marker->x, expected.x, 1.0);
        EXPECT_NEAR(marker->y, expected.y, 1.0);
        // Only the shot under the pointer gets a marker.
        EXPECT_EQ(created->GetMarkerInShot(shotB), nullptr);
        EXPECT_EQ(tool->GetInstructionId(), c.calibration ? 8001003 : 8001002);
        controller.DeactivateActiveTool();
    }
}

// State and modifiers: cursor, instruction and what a click does.
TEST_F(MarkerTools, ClickStatesGiveCursorInstructionAndKernelCall) {
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    const std::int32_t here = doc.AddLocator(2, {shotA});
    const std::int32_t elsewhere = doc.AddLocator(2, {shotB});
    struct Case {
        const char* name;
        std::int32_t selected; // -1: none
        std::uint32_t flags;
        int cursor;
        int instruction;
        CtfMarkerTool::ClickState state;
    };
    using S = CtfMarkerTool::ClickState;
    // The second case below differs from the fourth only in this flag: Ctrl asks for a new locator
    // whatever is selected.
    constexpr std::uint32_t ctrl = CqvToolEvent::kCtrl;
    const Case cases[] = {
        {"nothing selected", -1, 0, 201, 8001002, S::kNewLocator},
        {"ctrl, locator selected", here, ctrl, 201, 8001002, S::kNewLocator},
        {"selected without marker here", elsewhere, 0, 202, 8001004, S::kAddMarker},
        {"selected with marker here, nothing hovered", here, 0, 200, 8001000, S::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Db().ClearSelection();
        if (c.selected != -1)
            doc.scene.SelectEntity(doc.Db().GetEntity(c.selected), false);
        // The same point in all cases, away from any marker, so that only the selection and the
        // flags decide the state.
        const CqvToolEvent event(view.get(), c.flags, CqvPoint(150, 120));
        // Has to come first: the tool works out its state from the event passed here, and the two
        // queries below only report it.
        EXPECT_EQ(tool->GetCursor(event), c.cursor);
        EXPECT_EQ(tool->GetInstructionId(), c.instruction);
        EXPECT_EQ(tool->GetClickState(), c.state);
    }
    // A plain click in state none does nothing.
    doc.Db().ClearSelection();
    doc.scene.SelectEntity(doc.Db().GetEntity(here), false);
    const std::size_t before = Locators().size();
    view->Click(150, 120);
    EXPECT_EQ(Locators().size(), before);
    // Neither a new locator nor a marker on an existing one may come from that click.
    EXPECT_EQ(doc.locators.GetLocator(elsewhere)->GetMarkerInShot(shotA), nullptr);
    // Selected without a marker here: the click adds it there.
    doc.Db().ClearSelection();
    doc.scene.SelectEntity(doc.Db().GetEntity(elsewhere), false);
    view->Click(150, 120);
    EXPECT_EQ(Locators().size(), before);
    const CqvMarker* added = doc.locators.GetLocator(elsewhere)->GetMarkerInShot(shotA);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(added->x, ImageOfPixel(150, 120).x, 1.0);
    EXPECT_NEAR(added->y, ImageOfPixel(150, 120).y, 1.0);
}

TEST_F(MarkerTools, WithoutMagnifierTheMarkerGoesWhereTheButtonIsReleased) {
    Start<CtfMarkerTool>();
    // Pressed at (60, 40), dragged and released at (90, 70): the marker is expected at the second
    // point, so the press alone must not fix its place.
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(60, 40));
    view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, pfMakePointParam(90, 70));
    view->wnd.SendMessage(WM_LBUTTONUP, MK_CONTROL, pfMakePointParam(90, 70));
    const std::vector<CsgLocator*> made = Locators();
    ASSERT_EQ(made.size(), 1u);
    const CqvMarker* marker = made[0]->GetMarkerInShot(shotA);
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->x, ImageOfPixel(90, 70).x, 1.0);
    EXPECT_NEAR(marker->y, ImageOfPixel(90, 70).y, 1.0);
}

// The pointer is injected: the off-screen platform has none of its own.
TEST_F(MarkerTools, MagnifierRefinesTheNewMarkerByAQuarterPixelAtZoomFour) {
    // The tool reads these preferences from the host; without the enable value no magnifier opens,
    // as the test before this one relies on.
    host.ints["TF-MagnifierEnable"] = 1;
    host.ints["TF-MagnifierZoom"] = 4;
    host.ints["TF-MagnifierSize"] = 100;
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    // Taken before the press as the reference for the exact comparison below: at zoom 4, one
    // pointer pixel moves the point by 1/4 image pixel.
    const CqvPoint2d centre = context.WindowToImage(CqvPoint(60, 40));
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(60, 40));
    ASSERT_TRUE(tool->IsMagnifierOpen());
    EXPECT_DOUBLE_EQ(tool->GetMagnifier().GetZoom(), 4.0);
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), CqvToolEvent::kCtrl, CqvPoint(60, 40))),
              CqvMagnifierTool::kCursor);
    EXPECT_TRUE(tool->GetMagnifier().GetGuidingLines().empty()) << "a new locator has no guide lines";
    // The step is added to the pointer's present position, wherever the press left it, because the
    // magnifier follows the pointer's movement. The position in the message below only makes the
    // window pass the move on.
    POINT pointer = CpfInputState::GetInstance().GetCursorPos();
    pointer.x += 1;
    CpfInputState::GetInstance().SetCursorPos(pointer);
    view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, pfMakePointParam(61, 40));
    // The release lands elsewhere: the magnifier's point counts.
    view->wnd.SendMessage(WM_LBUTTONUP, MK_CONTROL, pfMakePointParam(120, 90));
    EXPECT_FALSE(tool->IsMagnifierOpen());
    const std::vector<CsgLocator*> made = Locators();
    ASSERT_EQ(made.size(), 1u);
    const CqvMarker* marker = made[0]->GetMarkerInShot(shotA);
    ASSERT_NE(marker, nullptr);
    // The tolerance is tight because the new position is the starting point plus exactly 0.25,
    // with no conversion from window pixels in between.
    EXPECT_NEAR(marker->x, centre.x + 0.25, 1e-9);
    EXPECT_NEAR(marker->y, centre.y, 1e-9);

    // Far to the left the point stops at the image's edge.
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(5, 40));
    // The press at x = 5 lies about 16 image pixels from the left edge. Twenty moves of 8 pointer
    // pixels at zoom 4 ask for 40, so the point must be held at the edge.
    for (int i = 0; i < 20; ++i) {
        pointer = CpfInputState::GetInstance().GetCursorPos();
        pointer.x -= 8;
        CpfInputState::GetInstance().SetCursorPos(pointer);
        // The window passes on only moves to a new position.
        view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, pfMakePointParam(6 + i % 2, 40));
    }
    view->wnd.SendMessage(WM_LBUTTONUP, MK_CONTROL, pfMakePointParam(5, 40));
    ASSERT_EQ(Locators().size(), 2u);
    // Compared for equality with 0.0, as a point held at the edge lies exactly on it.
    bool atEdge = false;
    for (CsgLocator* l : Locators())
        if (const CqvMarker* m = l->GetMarkerInShot(shotA); m != nullptr && m->x == 0.0)
            atEdge = true;
    EXPECT_TRUE(atEdge);

    // Adding a marker to the selected locator, the magnifier gets the
    // view's guide lines.
    const std::int32_t other = doc.AddLocator(2, {shotB});
    doc.Db().ClearSelection();
    doc.scene.SelectEntity(doc.Db().GetEntity(other), false);
    view->Move(150, 100);
    view->Press(150, 100);
    ASSERT_TRUE(tool->IsMagnifierOpen());
    // One line, from GuidedView: an existing locator is gaining a marker here, whereas a new
    // locator got none above.
    ASSERT_EQ(tool->GetMagnifier().GetGuidingLines().size(), 1u);
    EXPECT_EQ(tool->GetMagnifier().GetGuidingLines()[0].direction.x, 1.0);
    view->Release(150, 100);
    EXPECT_NE(doc.locators.GetLocator(other)->GetMarkerInShot(shotA), nullptr);
    doc.Db().ClearSelection();

    // Leaving the tool between press and release places nothing.
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(60, 40));
    ASSERT_TRUE(tool->IsMagnifierOpen());
    tool->Deactivate();
    EXPECT_FALSE(tool->IsMagnifierOpen());
    // Sent straight to the tool, since the release must find nothing pending even if it still
    // arrives. The count stays at 3: two created with Ctrl and the one added by hand.
    tool->OnButtonUp(CqvToolEvent(view.get(), CqvToolEvent::kCtrl, CqvPoint(60, 40)));
    EXPECT_EQ(Locators().size(), 3u);

    // A zoom below 1 from the preferences counts as 1.
    host.ints["TF-MagnifierZoom"] = 0;
    // The window has seen a press but no release, as the one above bypassed it; this brings its
    // button state back in step before the next press.
    view->wnd.SendMessage(WM_LBUTTONUP, MK_CONTROL, pfMakePointParam(60, 40));
    EXPECT_EQ(Locators().size(), 3u);
    tool->Activate();
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(70, 40));
    ASSERT_TRUE(tool->IsMagnifierOpen());
    EXPECT_DOUBLE_EQ(tool->GetMagnifier().GetZoom(), 1.0);
    tool->Deactivate();
}

TEST_F(MarkerTools, MagnifierToolOpensOnlyWithF11Held) {
    // Not given to the controller: the events are passed to the tool directly, so only its own
    // conditions are tested.
    CtfMagnifierTool tool;
    EXPECT_FALSE(CpfClassRegistry<CqvTool>::GetInstance().IsRegistered("CtfMagnifierTool"));
    using E = CqvToolEvent;
    // Accepting depends on the button and modifiers alone, for F11 is not down yet; the key is
    // checked at the press.
    EXPECT_TRUE(tool.AcceptsEvent(E(view.get(), E::kLeft | E::kCtrl | E::kShift, CqvPoint(60, 40))));
    EXPECT_FALSE(tool.AcceptsEvent(E(view.get(), E::kLeft | E::kCtrl, CqvPoint(60, 40))));
    const E press(view.get(), E::kLeft | E::kCtrl | E::kShift, CqvPoint(60, 40));
    tool.OnButtonDown(press);
    EXPECT_FALSE(tool.IsMagnifierOpen());
    CpfInputState::GetInstance().SetKeyDown(0x7A, true); // F11
    // An unlocked camera counts as not looking through a shot, even though it was attached to one.
    // Locking it again is enough to let the same press open the magnifier.
    camera.SetLocked(false);
    tool.OnButtonDown(press);
    EXPECT_FALSE(tool.IsMagnifierOpen()) << "only over a shot";
    camera.SetLocked(true);
    tool.OnButtonDown(press);
    ASSERT_TRUE(tool.IsMagnifierOpen());
    EXPECT_EQ(tool.GetMagnifier().GetGuidingLines().size(), 1u);
    const CqvPoint2d centre = context.WindowToImage(CqvPoint(60, 40));
    EXPECT_NEAR(tool.GetMagnifier().GetPoint().x, centre.x, 1e-9);
    tool.OnButtonUp(E(view.get(), E::kCtrl | E::kShift, CqvPoint(60, 40)));
    EXPECT_FALSE(tool.IsMagnifierOpen());
    // This tool only magnifies; unlike the marker tool, its release leaves no locator behind.
    EXPECT_TRUE(Locators().empty());
}

TEST_F(MarkerTools, ClaimsOnlyCtrlWithoutShiftOrAlt) {
    CtfMarkerTool tool;
    struct Case {
        std::uint32_t flags;
        bool claimed;
    };
    using E = CqvToolEvent;
    // Ctrl with the left button is claimed; adding Shift or Alt, or leaving out either the button
    // or Ctrl, gives the event up.
    for (const Case c : {Case{E::kLeft | E::kCtrl, true}, Case{E::kLeft | E::kCtrl | E::kShift, false},
                         Case{E::kLeft | E::kCtrl | E::kAlt, false}, Case{E::kLeft, false},
                         Case{E::kCtrl, false}}) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(tool.AcceptsEvent(CqvToolEvent(view.get(), c.flags, CqvPoint(10, 10))), c.claimed);
    }
    // Keys stay with the tool, so that Tab and Backspace reach it ahead of
    // the default tool.
    EXPECT_TRUE(tool.AcceptsEvent(CqvToolEvent(view.get(), 0, VK_BACK, CqvPoint(10, 10))));
}

TEST_F(MarkerTools, WithoutAShotNothingIsCreated) {
    camera.SetLocked(false);
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), 0, CqvPoint(50, 50))), -1);
    EXPECT_EQ(tool->GetInstructionId(), 8001007);
    // The click must neither create anything nor change the instruction that tells the user a shot
    // is needed.
    CtrlClick(50, 50);
    EXPECT_TRUE(Locators().empty());
    EXPECT_EQ(tool->GetInstructionId(), 8001007);
}

TEST_F(MarkerTools, ActivationDeselectsAndDeactivationBeforeReleaseCancels) {
    const std::int32_t locator = doc.AddLocator(2, {shotB});
    doc.scene.SelectEntity(doc.Db().GetEntity(locator), false);
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    // The selection made before the start is gone, which is why the state is a new locator and not
    // a marker added to the selected one.
    EXPECT_FALSE(doc.Db().IsSelected(locator));
    EXPECT_EQ(tool->GetClickState(), CtfMarkerTool::ClickState::kNewLocator);
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(30, 30));
    tool->Deactivate();
    tool->OnButtonUp(CqvToolEvent(view.get(), CqvToolEvent::kCtrl, CqvPoint(30, 30)));
    // The one locator is the one added at the start; the press that was cut short by Deactivate
    // made none.
    EXPECT_EQ(Locators().size(), 1u);
}

TEST_F(MarkerTools, BackspaceDeletesMarkersOfTheActiveViewsShotOnly) {
    const std::int32_t locator = doc.AddLocator(2, {shotA, shotB});
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    (void)tool;
    // Selected after the start, because activating the tool clears the selection.
    doc.scene.SelectEntity(doc.Db().GetEntity(locator), false);
    view->Key(VK_BACK);
    CsgLocator* object = doc.locators.GetLocator(locator);
    ASSERT_NE(object, nullptr) << "the locator stays";
    EXPECT_EQ(object->GetMarkerInShot(shotA), nullptr);
    EXPECT_NE(object->GetMarkerInShot(shotB), nullptr);
    doc.main.UndoGroups(1);
    // Looked up again after the undo instead of through the earlier pointer, which need not
    // survive it.
    EXPECT_NE(doc.locators.GetLocator(locator)->GetMarkerInShot(shotA), nullptr);
}

TEST_F(MarkerTools, EmptyToolChangesNothingAndShowsItsStepTexts) {
    const std::int32_t locator = doc.AddLocator(2, {shotA});
    auto* tool = Start<CtfEmptyTool>();
    struct Case {
        const char* instruction;
        const char* keys;
        std::int32_t help;
        std::int32_t expectedHelp;
    };
    for (const Case c : {Case{"Export Scene", "...", 8001070, 8001070},
                         Case{"Start by loading", "[Ctrl+L] : Load Images ...", -1, 8001067}}) {
        SCOPED_TRACE(c.instruction);
        // The texts are plain fields set from outside; they are shown when the tool is activated,
        // hence the deactivation and activation below.
        tool->instructionText = c.instruction;
        tool->keyHintsText = c.keys;
        tool->helpMessageId = c.help;
        controller.DeactivateActiveTool();
        controller.ActivateToolByClass("CtfEmptyTool");
        EXPECT_EQ(host.lastInstruction, CqvString(c.instruction));
        EXPECT_EQ(host.lastKeys, CqvString(c.keys));
        // Emptied to prove that asking for the help message shows the texts a second time. A help
        // id of -1 falls back to 8001067.
        host.lastInstruction = "";
        EXPECT_EQ(tool->GetHelpMessageId(), c.expectedHelp);
        EXPECT_EQ(host.lastInstruction, CqvString(c.instruction));
    }
    // Taken after the activations, so the comparison covers only the clicks and the drag below.
    const int steps = doc.main.GetUndoCount();
    CtrlClick(40, 40);
    view->Click(100, 75);
    view->Press(10, 10);
    view->Drag(60, 60);
    view->Release(60, 60);
    EXPECT_EQ(Locators().size(), 1u);
    EXPECT_EQ(doc.main.GetUndoCount(), steps);
    EXPECT_FALSE(doc.Db().IsSelected(locator));
}

// Corner clicks on the markers of A, B and C; the right arrow before the
// second click changes the slot it fills.
TEST_F(MarkerTools, CornerClicksMakeOneRightAngleConstraint) {
    const std::int32_t a = LocatorAt(100, 100), b = LocatorAt(500, 100), c = LocatorAt(100, 380);
    const CqvPoint pa = PixelOfImage(100, 100), pb = PixelOfImage(500, 100), pc = PixelOfImage(100, 380);
    struct Case {
        const char* name;
        bool rightArrow;
        std::vector<int> expected;
    };
    // Slot 1 holds the corner itself and is filled first, then slot 2, then slot 0, so the clicks
    // a, b, c give {c, a, b}. The right arrow after the first click moves on from slot 2 to slot
    // 0, so b goes there and c into slot 2.
    const Case cases[] = {{"plain", false, {c, a, b}}, {"right arrow", true, {b, a, c}}};
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::size_t before = Constraints().size();
        const int steps = doc.main.GetUndoCount();
        view->Move(pa.x + 1, pa.y);
        view->Move(pa.x, pa.y);
        ASSERT_NE(tool->GetHoveredLocator(), nullptr);
        EXPECT_EQ(tool->GetInstructionId(), 8001011);
        view->Click(pa.x, pa.y);
        EXPECT_EQ(tool->GetCornerLocatorIds()[1], a);
        // The same marker again is refused.
        view->Click(pa.x, pa.y);
        // A locator already used in the corner is not offered as hovered, so the second click on
        // it fills no slot.
        EXPECT_EQ(tool->GetHoveredLocator(), nullptr);
        EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, a, -1}));
        if (k.rightArrow)
            view->Key(VK_RIGHT);
        view->Click(pb.x, pb.y);
        view->Click(pc.x, pc.y);
        const std::vector<const CqvPointConstraint*> made = Constraints();
        // The third click completes the corner: one constraint is added as one undo step, and the
        // slots are emptied for the next corner.
        ASSERT_EQ(made.size(), before + 1);
        const CqvPointConstraint* corner = made.back();
        EXPECT_EQ(corner->GetKind(), CqvPointConstraint::kRightAngle);
        // The database keeps names unique: a second corner gets a suffix.
        EXPECT_EQ(corner->GetName().Left(11), CqvString("Right angle"));
        EXPECT_DOUBLE_EQ(corner->GetAngle(), M_PI / 2);
        EXPECT_EQ(corner->GetLocatorIds(), k.expected);
        EXPECT_EQ(doc.main.GetUndoCount(), steps + 1);
        EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, -1, -1}));
    }
    // Takes back only the second corner, leaving the one from the first pass.
    doc.main.UndoGroups(1);
    EXPECT_EQ(Constraints().size(), 1u);
}

TEST_F(MarkerTools, CornerBackspaceFreesTheLastSlot) {
    LocatorAt(100, 100);
    const std::int32_t b = LocatorAt(500, 100);
    const CqvPoint pa = PixelOfImage(100, 100), pb = PixelOfImage(500, 100);
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    view->Click(pa.x, pa.y);
    view->Click(pb.x, pb.y);
    EXPECT_EQ(tool->GetCornerLocatorIds()[2], b);
    // Slots 1 and 2 are taken, so the next click would fill slot 0 and complete the corner.
    EXPECT_EQ(tool->GetCurrentSlot(), 0);
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetCornerLocatorIds()[2], -1);
    EXPECT_EQ(tool->GetCurrentSlot(), 2);
    // The first of these frees slot 1, the centre; the second finds no slot filled and changes
    // nothing, so slot 1 stays current.
    view->Key(VK_BACK);
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(tool->GetCurrentSlot(), 1);
    EXPECT_TRUE(Constraints().empty());
    // Leaving the tool drops an unfinished corner.
    view->Click(pa.x, pa.y);
    controller.DeactivateActiveTool();
    EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, -1, -1}));
    EXPECT_TRUE(Constraints().empty());
}

TEST_F(MarkerTools, CornerStaysInTheViewOfItsFirstClick) {
    const std::int32_t a = LocatorAt(100, 100);
    LocatorAt(500, 100);
    const CqvPoint pa = PixelOfImage(100, 100), pb = PixelOfImage(500, 100);
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    // A copy of the camera shows the same shot from the same place, so pb hits the same marker in
    // both views and only the view differs.
    CsgCamera otherCamera(camera);
    CsgDrawContext otherContext(&otherCamera);
    otherContext.SetSize(w, h);
    otherContext.SetPort(&pixmap);
    otherContext.SetPickSize(5);
    DispatchView other(&controller, otherContext);
    view->Click(pa.x, pa.y);
    other.Move(pb.x + 1, pb.y);
    other.Move(pb.x, pb.y);
    EXPECT_EQ(tool->GetInstructionId(), 8001014);
    other.Click(pb.x, pb.y);
    // The click in the other view is refused although it hits a free marker.
    EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, a, -1}));
    // The preview draws only in the first click's view: from the centre's
    // marker to the pointer, in the tool colour.
    host.colours["TF-ToolColor"] = {0, 255, 0};
    view->Move(pa.x + 60, pa.y);
    // Halfway along the expected line, which runs 60 pixels to the right of the centre's marker.
    const CqvPoint mid(pa.x + 30, pa.y);
    // Looks at three rows around the point, since the line may be rasterised one row off. OpenGL
    // counts rows from the bottom, so window row y is read at h - 1 - y.
    auto green = [&](const CqvPoint& p) {
        for (int dy = -1; dy <= 1; ++dy) {
            unsigned char rgb[3] = {0, 0, 0};
            glReadPixels(p.x, h - 1 - (p.y + dy), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
            if (rgb[1] > 200 && rgb[0] < 50)
                return true;
        }
        return false;
    };
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawn first, on the cleared buffer both views share; after the other order the line would
    // already be there.
    tool->DrawInView(&other);
    glFinish();
    EXPECT_FALSE(green(mid)) << "not in another view";
    tool->DrawInView(view.get());
    glFinish();
    EXPECT_TRUE(green(mid));
    // Twenty pixels below the line nothing is green, so the check above did not pass on a filled
    // area.
    EXPECT_FALSE(green(CqvPoint(mid.x, mid.y + 20)));
}

TEST_F(MarkerTools, CornerWithProgressiveCalibrationRunsInTheSameStep) {
    LocatorAt(100, 100);
    LocatorAt(500, 100);
    LocatorAt(100, 380);
    host.ints["TF-ProgressiveCalibration"] = 1;
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    (void)tool;
    // Compared below to show that the calibration started by the third click joins the
    // constraint's undo step: the count grows by one, and one undo removes the constraint.
    const int steps = doc.main.GetUndoCount();
    for (const CqvPoint& p : {PixelOfImage(100, 100), PixelOfImage(500, 100), PixelOfImage(100, 380)})
        view->Click(p.x, p.y);
    EXPECT_EQ(Constraints().size(), 1u);
    EXPECT_EQ(doc.main.GetUndoCount(), steps + 1);
    doc.main.UndoGroups(1);
    EXPECT_TRUE(Constraints().empty());
}

TEST_F(MarkerTools, HoveringALocatorWithoutSelectionSelectsIt) {
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    const std::int32_t a = LocatorAt(100, 100);
    const std::int32_t b = LocatorAt(500, 100);
    const CqvPoint pa = PixelOfImage(100, 100);
    // Hovering alone only changes the state and the text; the selection itself happens at the
    // click below.
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), 0, pa)), -1);
    EXPECT_EQ(tool->GetClickState(), CtfMarkerTool::ClickState::kSelectLocator);
    EXPECT_EQ(tool->GetInstructionId(), 8001006);
    const int steps = doc.main.GetUndoCount();
    view->Click(pa.x, pa.y);
    EXPECT_TRUE(doc.Db().IsSelected(a));
    EXPECT_EQ(doc.main.GetUndoCount(), steps + 1) << "the selection is one undo step";
    // Two selected entities: the tool keeps only the first.
    doc.scene.SelectEntity(doc.Db().GetEntity(b), false);
    // Called for its effect, not its result: the tool reduces the selection while working out the
    // state.
    tool->GetCursor(CqvToolEvent(view.get(), 0, CqvPoint(5, 5)));
    // Two different flags mean exactly one of the two is still selected.
    EXPECT_NE(doc.Db().IsSelected(a), doc.Db().IsSelected(b));
}

TEST_F(MarkerTools, CornerOutsideAShotShowsNoShotText) {
    camera.SetLocked(false);
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    view->Move(20, 20);
    EXPECT_EQ(tool->GetInstructionId(), 8001015);
    camera.SetLocked(true);
    // One pixel further on, because a move to the same point would not reach the tool and the text
    // would stay as it was.
    view->Move(21, 20);
    EXPECT_EQ(tool->GetInstructionId(), 8001010);
}

} // namespace
