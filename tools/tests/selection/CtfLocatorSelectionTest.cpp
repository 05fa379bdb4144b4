// The locator selection of the selection tool and the edit locator tool,
// driven through the dispatcher of an off-screen view that looks through
// calibrated shot A of a real document (locator, scene and main kernels
// with their undo history); shot B is calibrated too, so a locator marked in
// both has a triangulated position.
#include <gtest/gtest.h>

#include "../../shots/tests/LocatorKernelSupport.h"
#include "ModelingToolHarness.h"
#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvMarker.h"
#include "image/model/CqvColor.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/selection/CtfEditLocatorTool.h"
#include "tools/selection/CtfSelectionTool.h"

#include <cmath>

namespace {

using toolstest::DispatchView;
using Vect = CqvVect3<double>;

// Hands the tools the two kernels of the test's document. The pointers are borrowed and stay null
// until SetUp has filled them in.
class LocatorHost : public toolstest::RecordingHost {
public:
    CsgKernel* GetSceneKernel() override { return sceneKernel; }
    CqvLocatorKernel* GetLocatorKernel() override { return locators; }
    CsgKernel* sceneKernel = nullptr;
    CqvLocatorKernel* locators = nullptr;
};

class LocatorSelection : public ::testing::Test {
protected:
    // The check for OpenGL comes first, because the pixmap and the drawing below need it. The host
    // is installed last, when its scene and kernels are set, so no tool can meet it half filled.
    // The test framework calls TearDown after a skip too, so that must work with no view made.
    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        CpfInputState::GetInstance().Reset();
        // The shots stand one unit apart along x. Without that distance two markers of one point
        // would give no depth.
        shotA = doc.AddShot(Vect(0, 0, 0));
        shotB = doc.AddShot(Vect(1, 0, 0));
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(5);
        LookThrough(shotA);
        host.scene = &doc.scene;
        host.sceneKernel = &doc.sceneKernel;
        host.locators = &doc.locators;
        m_previous = CtfInstallToolHost(&host);
    }
    // The view goes first, while the host is still installed. The input state and the mouse pane
    // are shared by the whole program, so they are cleared here, or a later test could find a pane
    // that is gone.
    void TearDown() override {
        view.reset();
        CpfInputState::GetInstance().Reset();
        CqvPane::SetMousePane(nullptr);
        CtfInstallToolHost(m_previous);
    }
    void LookThrough(std::int32_t shotId) {
        CqvShot* shot = doc.Db().GetShot(shotId);
        camera.SetAspectRatio(4.0 / 3.0);
        CsgShotCamEditor editor(&camera);
        // Half the opening angle of a photograph whose centre is 240 pixels from its top and whose
        // focal length is 600 pixels: atan(0.4), about 21.8 degrees, so the field of view is about
        // 43.6.
        const double half = std::atan(240.0 / 600.0);
        editor.UpdateFromShot(shot);
        CsgFreeCamEditor(&camera).SetFieldOfView(2.0 * half * 180.0 / M_PI);
        // Read after the shot and the field of view are set, as both may change the camera. The
        // window then reaches 0.4 of the focal distance up and down and 4/3 of that sideways,
        // which stands for 240 and 320 pixels of the photograph.
        const double e = camera.GetFocalDistance() * std::tan(half);
        camera.SetImageWindow(-4.0 / 3.0 * e, 4.0 / 3.0 * e, -e, e);
        const CsgCamera::Window window = camera.GetImageWindow();
        camera.AttachToShot("", window[0], window[1], window[2], window[3], shotId, shot->GetImageWidth(),
                            shot->GetImageHeight(), nullptr);
    }
    // The host keeps a plain pointer to the view, so it is set again whenever a new view replaces
    // the old one.
    void Drive(CqvTool* tool) {
        view = std::make_unique<DispatchView>(tool, context);
        host.view = view.get();
    }
    // A locator with a marker in shot A at the image position, and in shot B
    // where B sees the same 3D point when a depth is given.
    std::int32_t LocatorAt(double x, double y, bool inB = false) {
        const std::int32_t entity = doc.AddLocator(2, {});
        // Markers are filed under the locator's own id, not under the entity id that this method
        // returns and the tests use.
        const int element = doc.locators.GetLocator(entity)->GetLocatorId();
        doc.Db().GetMarkerDatabase().Set(CqvMarker(x, y), CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame, shotA,
                                         element);
        if (inB) {
            // The point at depth 10 on A's ray through (x, y).
            const Vect p((x - 320.0) / 600.0 * 10.0, (y - 240.0) / 600.0 * 10.0, 10.0);
            const CqvVect2<double> b = doc.Project(shotB, p);
            doc.Db().GetMarkerDatabase().Set(CqvMarker(b.x, b.y), CsgLocator::kMarkerLayer,
                                             CsgLocator::kMarkerFrame, shotB, element);
        }
        // Sorted once, after the last marker is in and before a test looks one up.
        doc.Db().GetMarkerDatabase().Sort();
        return entity;
    }
    CsgLocator* Locator(std::int32_t entity) { return doc.locators.GetLocator(entity); }
    // The viewport counts y from the bottom and the mouse messages count it from the top, hence h
    // minus y. The result is rounded to a whole pixel, so going back to the image does not give
    // exactly (x, y).
    CqvPoint PixelOfImage(double x, double y) {
        const CqvPoint2d v = context.ImageToViewport(CqvPoint2d(x, y));
        return CqvPoint(static_cast<int>(std::lround(v.x)), h - static_cast<int>(std::lround(v.y)));
    }
    bool Selected(std::int32_t entity) { return doc.Db().GetEntity(entity)->IsSelected(); }
    // The number of undo steps the document holds. Tests compare it before and after an action,
    // because setting up the document may leave steps of its own.
    int Steps() {
        std::vector<CqvString> labels;
        doc.Actions().ListUndoLabels(labels, -1);
        return static_cast<int>(labels.size());
    }
    // Two moves, the first a pixel to the side, so that the second is a real change of position
    // even if the pointer already stood at p.
    void Hover(const CqvPoint& p) {
        view->Move(p.x + 1, p.y);
        view->Move(p.x, p.y);
    }
    // Sends what a user's drag sends: hover, press, a move half way, a move to the end, release.
    // The modifiers go with each message from the press on, and the release leaves out MK_LBUTTON,
    // since the button is up by then.
    void DragTo(const CqvPoint& from, const CqvPoint& to, WPARAM keys = 0) {
        Hover(from);
        view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, pfMakePointParam(from.x, from.y));
        view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | keys,
                              pfMakePointParam((from.x + to.x) / 2, (from.y + to.y) / 2));
        view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | keys, pfMakePointParam(to.x, to.y));
        view->wnd.SendMessage(WM_LBUTTONUP, keys, pfMakePointParam(to.x, to.y));
    }
    void ClickAt(const CqvPoint& p, WPARAM keys = 0) {
        Hover(p);
        view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, pfMakePointParam(p.x, p.y));
        view->wnd.SendMessage(WM_LBUTTONUP, keys, pfMakePointParam(p.x, p.y));
    }

    // The pane is 4:3 like the camera's aspect ratio, so the photograph fills it, with 640 / 200 =
    // 3.2 image pixels to one window pixel.
    static constexpr int w = 200, h = 150;
    CqvglPixmap pixmap;
    lktest::Document doc;
    std::int32_t shotA = -1;
    std::int32_t shotB = -1;
    CsgCamera camera;
    // Takes the camera's address when the fixture is built, so the camera has to be declared above
    // it, which also makes it outlive the context.
    CsgDrawContext context{&camera};
    LocatorHost host;
    std::unique_ptr<DispatchView> view;

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

TEST_F(LocatorSelection, ClicksAndRectanglesWithTheModifiers) {
    CtfSelectionTool tool;
    Drive(&tool);
    tool.SetSelectionType(4);
    // Selection type 4 must put the scene in locator mode; if it did not, the checks that follow
    // would mean nothing.
    ASSERT_EQ(doc.scene.GetSelectionMode(), CsgScene::kLocatorMode);
    const std::int32_t a = LocatorAt(100, 100), b = LocatorAt(500, 100), c = LocatorAt(100, 380);
    const CqvPoint pa = PixelOfImage(100, 100), pb = PixelOfImage(500, 100), pc = PixelOfImage(100, 380);

    // A click selects the locator alone, as one undo step.
    int steps = Steps();
    ClickAt(pa);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(Selected(b) || Selected(c));
    EXPECT_EQ(Steps(), steps + 1);
    // A rectangle over c: it alone.
    DragTo(CqvPoint(pc.x - 8, pc.y - 8), CqvPoint(pc.x + 8, pc.y + 8));
    EXPECT_FALSE(Selected(a) || Selected(b));
    EXPECT_TRUE(Selected(c));
    // Shift+Ctrl: a click adds, a rectangle removes; Shift alone adds.
    steps = Steps();
    // With Shift and Ctrl together the gesture decides: a click adds and a rectangle removes. The
    // two clicks and the rectangle that follow must each be one undo step, hence the three counted
    // below.
    ClickAt(pa, MK_SHIFT | MK_CONTROL);
    EXPECT_TRUE(Selected(a) && Selected(c));
    ClickAt(pb, MK_SHIFT);
    EXPECT_TRUE(Selected(a) && Selected(b) && Selected(c));
    DragTo(CqvPoint(pb.x - 8, pb.y - 8), CqvPoint(pb.x + 8, pb.y + 8), MK_SHIFT | MK_CONTROL);
    EXPECT_TRUE(Selected(a) && Selected(c));
    EXPECT_FALSE(Selected(b));
    EXPECT_EQ(Steps(), steps + 3);
    // Takes back the last of the three steps, the rectangle that removed b, and leaves the two
    // clicks in force.
    doc.main.UndoGroups(1);
    EXPECT_TRUE(Selected(a) && Selected(b) && Selected(c)) << "Undo gives the former selection back";
    // Ctrl click removes; a rectangle over nothing with Shift changes nothing.
    ClickAt(pc, MK_CONTROL);
    EXPECT_FALSE(Selected(c));
    steps = Steps();
    // This rectangle holds no marker. As nothing changes, there must be no new undo step either,
    // or Undo would seem to do nothing.
    DragTo(CqvPoint(20, 130), CqvPoint(40, 140), MK_SHIFT);
    EXPECT_TRUE(Selected(a) && Selected(b));
    EXPECT_EQ(Steps(), steps);
    // A click in empty space clears.
    ClickAt(CqvPoint(30, 135));
    EXPECT_FALSE(Selected(a) || Selected(b) || Selected(c));
    // In locator mode the selection tool ignores Backspace.
    doc.scene.SelectEntity(doc.Db().GetEntity(a), false);
    // The locator is selected, so a tool that did act on the key would have a marker to delete.
    view->Key(VK_BACK);
    EXPECT_NE(Locator(a)->GetMarkerInShot(shotA), nullptr);
}

TEST_F(LocatorSelection, ARectangleOverOtherObjectsAloneClears) {
    CtfSelectionTool tool;
    Drive(&tool);
    tool.SetSelectionType(4);
    const std::int32_t a = LocatorAt(100, 100);
    // A face in front of the camera, away from the locator's marker.
    auto* mesh = new CsgMesh;
    // At depth 10 one unit is 60 image pixels, so the face covers about x 200 to 260 and y 270 to
    // 330 in the photograph, well away from the marker at (100, 100).
    scenetest::BuildFaces(mesh->GetTopoMesh(), {{-2, 0.5, 10}, {-1, 0.5, 10}, {-1, 1.5, 10}, {-2, 1.5, 10}},
                          {{0, 1, 2, 3}});
    doc.Db().AddEntity(mesh, false);
    doc.scene.SelectEntity(doc.Db().GetEntity(a), false);
    // Despite its name this is the middle of the face, (-1.5, 1.0, 10), at image position (230,
    // 300). The face is about 19 window pixels wide, so the 10-pixel rectangle lies inside it.
    const CqvPoint corner = PixelOfImage(320 - 1.5 * 60, 240 + 1.0 * 60);
    DragTo(CqvPoint(corner.x - 5, corner.y - 5), CqvPoint(corner.x + 5, corner.y + 5));
    // In locator mode the face does not count as a hit: the rectangle acts as if it were empty,
    // clears the selection and does not select the mesh.
    EXPECT_FALSE(Selected(a));
    EXPECT_FALSE(mesh->IsSelected());
}

TEST_F(LocatorSelection, BackspaceDeletesTheMarkersInTheActiveShotOnly) {
    CtfEditLocatorTool tool;
    Drive(&tool);
    const std::int32_t a = LocatorAt(100, 100, true);
    doc.scene.SelectEntity(doc.Db().GetEntity(a), false);
    ASSERT_NE(Locator(a)->GetMarkerInShot(shotB), nullptr);
    view->Key(VK_BACK);
    // The view looks through shot A, so that is where the marker goes. The locator itself and its
    // marker in shot B remain.
    EXPECT_EQ(Locator(a)->GetMarkerInShot(shotA), nullptr);
    EXPECT_NE(Locator(a)->GetMarkerInShot(shotB), nullptr);
}

TEST_F(LocatorSelection, EditLocatorClickSelectsAndDragMovesTheMarker) {
    CtfEditLocatorTool tool;
    Drive(&tool);
    const std::int32_t a = LocatorAt(100, 100, true);
    const std::int32_t b = LocatorAt(500, 100);
    // Gives the locator a position from its two markers first, so that there is something to
    // compare with after the drag.
    doc.locators.Retriangulate(a);
    const Vect before = Locator(a)->GetTransformParams().GetTranslation();
    const CqvPoint pa = PixelOfImage(100, 100);
    // Press and release on the marker: selected, not moved.
    int steps = Steps();
    ClickAt(pa);
    EXPECT_TRUE(Selected(a));
    // Compared exactly: a press and release must not write the marker, not even with the rounded
    // position of the pixel that was clicked.
    EXPECT_EQ(Locator(a)->GetMarkerInShot(shotA)->x, 100.0);
    EXPECT_EQ(tool.GetInstructionId(), CtfEditLocatorTool::kHoverText);
    // A drag lands at the release point, as one step, and the locator is
    // triangulated again from its two calibrated shots.
    steps = Steps();
    const CqvPoint to(pa.x + 20, pa.y + 10);
    // The expected place is computed from the release pixel alone. The marker goes there, and the
    // small offset between the marker and the pixel of the press is not kept.
    const CqvPoint2d image = context.WindowToImage(to);
    DragTo(pa, to);
    const CqvMarker* marker = Locator(a)->GetMarkerInShot(shotA);
    EXPECT_NEAR(marker->x, image.x, 1e-9);
    EXPECT_NEAR(marker->y, image.y, 1e-9);
    EXPECT_EQ(Steps(), steps + 1);
    const Vect after = Locator(a)->GetTransformParams().GetTranslation();
    // The squared distance is tested, as the direction of the move does not matter; the new marker
    // in A must have shifted the point in space.
    EXPECT_GT((after - before).Dot(after - before), 1e-6) << "triangulated again";
    doc.main.UndoGroups(1);
    EXPECT_EQ(Locator(a)->GetMarkerInShot(shotA)->x, 100.0);
    // A drag that starts away from any marker moves nothing and selects by
    // rectangle.
    const CqvPoint pb = PixelOfImage(500, 100);
    // The press is 10 pixels off the marker in both directions, beyond the pick size of 5, so it
    // does not take hold of b and draws a rectangle round it instead.
    DragTo(CqvPoint(pb.x - 10, pb.y - 10), CqvPoint(pb.x + 10, pb.y + 10));
    EXPECT_EQ(Locator(a)->GetMarkerInShot(shotA)->x, 100.0);
    EXPECT_EQ(Locator(b)->GetMarkerInShot(shotA)->x, 500.0);
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(Selected(b));
}

// The pointer is injected: the off-screen platform has none of its own.
TEST_F(LocatorSelection, TheMagnifierDragStartsAtTheMarkerAndMovesAQuarterPixelAtZoomFour) {
    // The magnifier reads its settings through the host, so they are set before the tool is made.
    host.ints["TF-MagnifierEnable"] = 1;
    host.ints["TF-MagnifierZoom"] = 4;
    host.ints["TF-MagnifierSize"] = 100;
    CtfEditLocatorTool tool;
    Drive(&tool);
    // The fractions tell the marker's own position from one worked out from a whole window pixel.
    const std::int32_t a = LocatorAt(100.3, 100.6);
    // The press lands a few pixels beside the marker, still on it.
    const CqvPoint pa = PixelOfImage(100.3, 100.6);
    const CqvPoint press(pa.x + 2, pa.y);
    Hover(press);
    ASSERT_EQ(tool.GetHoveredLocator(), Locator(a));
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(press.x, press.y));
    POINT pointer = CpfInputState::GetInstance().GetCursorPos();
    // The press alone does not show the magnifier; it is checked after this first move. Its point
    // must be the marker's exact position, although the press was 2 window pixels to the side,
    // some 6 image pixels.
    view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, pfMakePointParam(press.x, press.y + 1));
    ASSERT_TRUE(tool.IsMagnifierOpen());
    EXPECT_TRUE(tool.GetMagnifier().GetGuidingLines().empty()) << "the view has no guide lines";
    EXPECT_DOUBLE_EQ(tool.GetMagnifier().GetPoint().x, 100.3);
    EXPECT_DOUBLE_EQ(tool.GetMagnifier().GetPoint().y, 100.6);
    // Read again after the magnifier has opened, so that the step of one pixel counts from where
    // the pointer stands now. The tool measures the drag by this pointer.
    pointer = CpfInputState::GetInstance().GetCursorPos();
    pointer.x += 1;
    CpfInputState::GetInstance().SetCursorPos(pointer);
    view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, pfMakePointParam(press.x + 1, press.y + 1));
    view->wnd.SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(press.x + 40, press.y + 30));
    EXPECT_FALSE(tool.IsMagnifierOpen());
    const CqvMarker* marker = Locator(a)->GetMarkerInShot(shotA);
    // One pixel at zoom 4 is 1 / 4 of an image pixel, so x becomes 100.55. The release message
    // lies 40 by 30 pixels away and must not move the marker there.
    EXPECT_NEAR(marker->x, 100.3 + 0.25, 1e-9);
    EXPECT_NEAR(marker->y, 100.6, 1e-9);
}

TEST_F(LocatorSelection, TheHoveredMarkerIsFramedByABlueAndAWhiteSquare) {
    CtfEditLocatorTool tool;
    Drive(&tool);
    LocatorAt(320, 240);
    const CqvPoint p = PixelOfImage(320, 240);
    Hover(p);
    glViewport(0, 0, w, h);
    // Cleared to black, so a pixel the tool did not draw reads as (0, 0, 0).
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CqvPoint2d centre;
    ASSERT_TRUE(tool.GetSquareCentre(context, centre));
    tool.DrawInView(view.get());
    glFinish();
    const int cx = static_cast<int>(std::lround(centre.x)), cy = static_cast<int>(std::lround(centre.y));
    // Reads back one pixel, counted from the bottom left as OpenGL does. One RGB pixel is a row of
    // 3 bytes, so the pack alignment is set to 1 to match the array.
    auto at = [](int x, int y) {
        unsigned char rgb[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return CqvColor(rgb[0], rgb[1], rgb[2]);
    };
    // Looks at the middle of all four sides: blue 5 pixels from the centre and white 4 pixels from
    // it, directly inside. The centre must stay black, and so must a pixel 7 to the right, outside
    // both squares.
    for (const int d : {-5, 5}) {
        EXPECT_EQ(at(cx + d, cy), CqvColor(0, 0, 255)) << "blue at " << d;
        EXPECT_EQ(at(cx, cy + d), CqvColor(0, 0, 255)) << "blue at " << d;
    }
    for (const int d : {-4, 4}) {
        EXPECT_EQ(at(cx + d, cy), CqvColor(255, 255, 255)) << "white at " << d;
        EXPECT_EQ(at(cx, cy + d), CqvColor(255, 255, 255)) << "white at " << d;
    }
    EXPECT_EQ(at(cx, cy), CqvColor(0, 0, 0)) << "outlines only";
    EXPECT_EQ(at(cx + 7, cy), CqvColor(0, 0, 0));
}

} // namespace
