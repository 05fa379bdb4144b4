// The marker tools and the empty tool driven through the dispatcher of an
// off-screen view whose camera looks through a calibrated shot of a real
// document (locator, scene and main kernels with their undo history).
#include <gtest/gtest.h>

#include "../../shots/tests/LocatorKernelSupport.h"
#include "ModelingToolHarness.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvLocator.h"
#include "image/core/CqvCacheManager.h"
#include "image/model/CqvColor.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "image/model/CqvRGBA.h"
#include "scene/tests/CameraFixtures.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "database/shots/CqvPointConstraint.h"
#include "scene/kernel/CsgCalibrator.h"
#include "database/elements/CqvMapIterator.h"
#include "tools/markers/CtfCornerCalibMarkerTool.h"
#include "tools/core/CtfEmptyTool.h"
#include "tools/navigation/CtfMagnifierTool.h"
#include "toolkit/views/CqvMagnifierTool.h"
#include "platform/win/CpfClassRegistry.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/markers/CtfMarkerTool.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

using toolstest::DispatchView;

// One object serves both host interfaces, so tools that ask either of them see the same document.
// The assistant texts are kept along with a counter, because writing the same text again would not
// show in the strings.
class LocatorHost : public toolstest::RecordingHost, public CtfManipHost_Itf {
public:
    CsgKernel* GetSceneKernel() override { return sceneKernel; }
    CqvLocatorKernel* GetLocatorKernel() override { return locators; }
    std::vector<Ctf3DView_Itf*> Get3DViews() override { return views; }
    CtfSceneManipulators* GetSceneManipulators() override { return nullptr; }
    bool HasMainWindow() override { return mainWindow; }
    void SetToolChoice(std::int32_t, std::int32_t) override {}
    void SetAssistantTexts(const CqvString& instruction, const CqvString& keys) override {
        lastInstruction = instruction;
        lastKeys = keys;
        ++texts;
    }
    CsgKernel* sceneKernel = nullptr;
    CqvLocatorKernel* locators = nullptr;
    CqvString lastInstruction;
    CqvString lastKeys;
    int texts = 0;
    bool mainWindow = true;
    std::vector<Ctf3DView_Itf*> views;
};

// A shot view with one guide line to hand to the magnifier.
class GuidedView : public DispatchView {
public:
    using DispatchView::DispatchView;
    // The direction (1, 0, 0) is the mark by which the tests recognise this line once it has been
    // passed on to a magnifier.
    GuidingLines GetGuidingLines() const override {
        return {GuidingLine::Make(CqvVect3<double>(0, 0, 5), CqvVect3<double>(1, 0, 0))};
    }
};


// A plane at z = 5 with a random texture, sampled bilinearly from a grid.
class TexturedPlane {
public:
    static constexpr double kDepth = 5.0;
    explicit TexturedPlane(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> value(0.0, 255.0);
        for (double& v : m_grid)
            v = value(random);
    }
    double At(double x, double y) const {
        // The grid starts at -4 and has cells of 0.03 units, 300 to a side, so it covers about -4
        // to 5. For x = 0, gx is 133.33: the sample lies a third of the way between columns 133
        // and 134.
        const double gx = (x + 4.0) / kCell, gy = (y + 4.0) / kCell;
        const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        const double fx = gx - ix, fy = gy - iy;
        const auto g = [this](int i, int j) {
            // Indices are clamped, so a point outside the grid takes the value of the nearest
            // border sample. This also covers ix + 1 and iy + 1 at the last column and row.
            return m_grid[static_cast<std::size_t>(std::clamp(j, 0, kSize - 1) * kSize + std::clamp(i, 0, kSize - 1))];
        };
        return (1 - fx) * (1 - fy) * g(ix, iy) + fx * (1 - fy) * g(ix + 1, iy) + (1 - fx) * fy * g(ix, iy + 1) +
               fx * fy * g(ix + 1, iy + 1);
    }
    // Where the camera's ray through an image point meets the plane.
    static CqvVect3<double> Hit(const CqvDisto1Camera& camera, double x, double y) {
        // Solves c.z + t * r.z = 5 for t. The ray must not run parallel to the plane, or r.z would
        // be zero; for a camera at z = 0, t is simply 5 / r.z.
        const CqvVect3<double> c = camera.GetCenter();
        const CqvVect3<double> r = camera.GetRayDirection(CqvPoint2d(x, y));
        const double t = (kDepth - c.z) / r.z;
        return CqvVect3<double>(c.x + r.x * t, c.y + r.y * t, c.z + r.z * t);
    }
    CqvImageT<CqvColor> Render(const CqvDisto1Camera& camera, int width, int height) const {
        CqvImageT<CqvColor> image(width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Each pixel is traced through the given camera to the plane. Photographs made
                // from two cameras therefore show the same texture with true parallax, which the
                // matching between shots needs. The value is clamped before the cast, since
                // converting an out-of-range double to unsigned char is undefined.
                const CqvVect3<double> p = Hit(camera, x, y);
                const auto v = static_cast<unsigned char>(std::clamp(At(p.x, p.y), 0.0, 255.0));
                image[y][x] = CqvColor(v, v, v);
            }
        return image;
    }

private:
    static constexpr double kCell = 0.03;
    static constexpr int kSize = 300;
    std::vector<double> m_grid = std::vector<double>(kSize * kSize);
};

class MarkerTools : public ::testing::Test {
protected:
    using Vect = CqvVect3<double>;

    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        // The input state is a singleton that outlives the fixture. A key such as the F11 set in
        // one of the tests would otherwise still be down in the next one.
        CpfInputState::GetInstance().Reset();
        shotA = doc.AddShot(Vect(0, 0, 0));
        shotB = doc.AddShot(Vect(1, 0, 0));
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(5);
        LookThrough(shotA);
        host.scene = &doc.scene;
        host.sceneKernel = &doc.sceneKernel;
        host.locators = &doc.locators;
        view = std::make_unique<GuidedView>(&controller, context);
        host.view = view.get();
        // Installing returns the host that was there before. It is kept so that TearDown can put
        // it back; this fixture's host dies with the test and must not stay installed.
        m_previous = CtfInstallToolHost(&host);
        m_previousManips = CtfInstallManipHost(&host);
    }
    void TearDown() override {
        CpfInputState::GetInstance().Reset();
        // The pane under the mouse is remembered statically, and the view that may be noted there
        // is destroyed with the fixture.
        CqvPane::SetMousePane(nullptr);
        CtfInstallManipHost(m_previousManips);
        CtfInstallToolHost(m_previous);
    }
    void LookThrough(std::int32_t shotId) { LookThrough(camera, shotId); }
    static void LookThrough(CsgCamera& camera, CqvShot* shot, std::int32_t shotId) {
        // The shots have no photograph: the image window that a photograph
        // would give (focal 600 over 640 x 480) is set here.
        camera.SetAspectRatio(4.0 / 3.0);
        CsgShotCamEditor editor(&camera);
        // Half the vertical angle: atan(240 / 600) is about 21.8 degrees, so the field of view
        // becomes about 43.6. With a focal distance of 1 the window below would reach 0.4 up and
        // down and 0.533 to the sides.
        const double half = std::atan(240.0 / 600.0);
        editor.UpdateFromShot(shot);
        CsgFreeCamEditor(&camera).SetFieldOfView(2.0 * half * 180.0 / M_PI);
        const double e = camera.GetFocalDistance() * std::tan(half);
        camera.SetImageWindow(-4.0 / 3.0 * e, 4.0 / 3.0 * e, -e, e);
        const CsgCamera::Window window = camera.GetImageWindow();
        camera.AttachToShot("", window[0], window[1], window[2], window[3], shotId,
                            shot->GetImageWidth(), shot->GetImageHeight(), nullptr);
    }
    void LookThrough(CsgCamera& target, std::int32_t shotId) { LookThrough(target, doc.Db().GetShot(shotId), shotId); }
    // The tool is made known to the controller before it is activated, because activation goes by
    // class name. Targeting it afterwards sends the view's events to it.
    template <class T> T* Start() {
        auto* tool = new T;
        controller.AddTool(tool);
        controller.ActivateToolByClass(tool->GetClassName());
        controller.TargetActiveTool();
        return tool;
    }
    void CtrlClick(int x, int y) {
        // The window passes on only moves to a new position. Going to the neighbouring pixel first
        // guarantees that the move to (x, y) arrives and the tool has hovered there before the
        // button goes down.
        view->Move(x + 1, y);
        view->Move(x, y);
        view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(x, y));
        // As in Windows messages, the flags tell what is held after the event: Ctrl is still down
        // at the release, the left button no longer is.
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
        const CqvMatrix4 vm = camera.GetInverseWorldMatrix();
        const CqvMatrix4 pm = camera.GetProjectionMatrix();
        Eigen::Matrix4d v, p;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                v(r, c) = vm(r, c);
                p(r, c) = pm(r, c);
            }
        const Eigen::Matrix4d inverse = (p * v).inverse();
        // Window pixels become the range -1 to 1, with y turned upward. For (60, 40) in 200 x 150,
        // nx is -0.4 and ny is 0.467. The depth 0.5 is a free choice: the view looks through shot
        // A, so all points of the ray fall on one image position.
        const double nx = 2.0 * x / w - 1.0, ny = 2.0 * (h - y) / h - 1.0;
        const Eigen::Vector4d f = inverse * Eigen::Vector4d(nx, ny, 0.5, 1.0);
        return doc.Project(shotA, Vect(f.x() / f.w(), f.y() / f.w(), f.z() / f.w()));
    }

    // A locator with one marker in shot A at the image position.
    std::int32_t LocatorAt(double x, double y) {
        const std::int32_t entity = doc.AddLocator(2, {});
        // A locator has two ids. The entity id is returned and used for selection; the marker
        // database is keyed by the element id fetched here. Mixing them up would attach the marker
        // to a different locator or to none.
        const int element = doc.locators.GetLocator(entity)->GetLocatorId();
        doc.Db().GetMarkerDatabase().Set(CqvMarker(x, y), CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame,
                                         shotA, element);
        doc.Db().GetMarkerDatabase().Sort();
        return entity;
    }
    // The window pixel where the view shows an image position of shot A.
    CqvPoint PixelOfImage(double x, double y) {
        // Viewport y runs upward and window y downward, hence the subtraction from h. Rounding
        // costs at most half a window pixel, which is well inside the pick size of 5, so a click
        // there still hits the marker.
        const CqvPoint2d v = context.ImageToViewport(CqvPoint2d(x, y));
        return CqvPoint(static_cast<int>(std::lround(v.x)), h - static_cast<int>(std::lround(v.y)));
    }
    // Entries of the undo list: one per group.
    std::size_t UndoGroups() {
        // Actions performed together count as one entry here. Tests use this where several changes
        // have to undo as one step.
        std::vector<CqvString> labels;
        doc.Actions().ListUndoLabels(labels, -1);
        return labels.size();
    }
    std::vector<const CqvPointConstraint*> Constraints() {
        std::vector<const CqvPointConstraint*> out;
        CqvMapIterator<CqvGeometricConstraint*> it = doc.Db().GetGeometricConstraintIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* c = dynamic_cast<const CqvPointConstraint*>(it.GetCurrent()))
                out.push_back(c);
        return out;
    }

    static constexpr int w = 200, h = 150;
    CqvglPixmap pixmap;
    lktest::Document doc;
    std::int32_t shotA = -1;
    std::int32_t shotB = -1;
    CsgCamera camera;
    // Members are built in the order they are declared and destroyed in reverse. The camera must
    // stand before the context that points to it, and the view after the context and the
    // controller it was made with.
    CsgDrawContext context{&camera};
    LocatorHost host;
    CqvToolController controller;
    std::unique_ptr<DispatchView> view;

private:
    CtfToolHost_Itf* m_previous = nullptr;
    CtfManipHost_Itf* m_previousManips = nullptr;
};

TEST_F(MarkerTools, CtrlClickCreatesALocatorWithItsMarkerAtTheClick) {
    struct Case {
        bool calibration;
        int type;
    };
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.calibration ? "calibration tool" : "marker tool");
        CtfMarkerTool* tool =
            c.calibration ? Start<CtfCalibMarkerTool>() : Start<CtfMarkerTool>();
        // A locator selected and Ctrl held: still a new locator.
        const std::int32_t other = doc.AddLocator(2, {shotB});
        // The selected locator has a marker in shot B only. Without Ctrl a click would add one in
        // shot A to it, so a new locator here proves that Ctrl outweighs the selection.
        doc.scene.SelectEntity(doc.Db().GetEntity(other), false);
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
        // The expected position comes from the view's matrices and not from the conversion
        // WindowToImage, so that a mistake there cannot confirm itself.
        const CqvVect2<double> expected = ImageOfPixel(60, 40);
        EXPECT_NEAR(marker->x, expected.x, 1.0);
        EXPECT_NEAR(marker->y, expected.y, 1.0);
        EXPECT_EQ(created->GetMarkerInShot(shotB), nullptr);
        EXPECT_EQ(tool->GetInstructionId(), c.calibration ? 8001003 : 8001002);
        // The next round starts another tool in the same controller, so this one is ended first.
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
    constexpr std::uint32_t ctrl = CqvToolEvent::kCtrl;
    const Case cases[] = {
        {"nothing selected", -1, 0, 201, 8001002, S::kNewLocator},
        {"ctrl, locator selected", here, ctrl, 201, 8001002, S::kNewLocator},
        {"selected without marker here", elsewhere, 0, 202, 8001004, S::kAddMarker},
        {"selected with marker here, nothing hovered", here, 0, 200, 8001000, S::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty selection, otherwise the locator of the row before would
        // still count.
        doc.Db().ClearSelection();
        if (c.selected != -1)
            doc.scene.SelectEntity(doc.Db().GetEntity(c.selected), false);
        const CqvToolEvent event(view.get(), c.flags, CqvPoint(150, 120));
        // GetCursor is called first because hovering is what works out the state; the instruction
        // and the click state are then read for that same event.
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
    // Covers the other way a click could go wrong: no locator is created, and the one that lacks a
    // marker in this shot does not get one while it is not selected.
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
    // Sent as raw messages because Ctrl has to be held through all three. Press and release lie 30
    // pixels apart in each direction, far more than the tolerance of one image pixel, so the check
    // tells clearly which of the two was used.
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
    host.ints["TF-MagnifierEnable"] = 1;
    host.ints["TF-MagnifierZoom"] = 4;
    host.ints["TF-MagnifierSize"] = 100;
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    const CqvPoint2d centre = context.WindowToImage(CqvPoint(60, 40));
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(60, 40));
    ASSERT_TRUE(tool->IsMagnifierOpen());
    EXPECT_DOUBLE_EQ(tool->GetMagnifier().GetZoom(), 4.0);
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), CqvToolEvent::kCtrl, CqvPoint(60, 40))),
              CqvMagnifierTool::kCursor);
    EXPECT_TRUE(tool->GetMagnifier().GetGuidingLines().empty()) << "a new locator has no guide lines";
    // The magnifier follows the injected cursor position, not the coordinates of the move message.
    // The position is read after the press, when the magnifier is open, and shifted by one pixel;
    // the message then only makes the tool look.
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
    // One pointer pixel at zoom 4 is 1 / 4 = 0.25 image pixels. The narrow tolerance shows that
    // the refined point is stored as it is and not rounded to a window pixel.
    EXPECT_NEAR(marker->x, centre.x + 0.25, 1e-9);
    EXPECT_NEAR(marker->y, centre.y, 1e-9);

    // Far to the left the point stops at the image's edge.
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(5, 40));
    // Twenty moves of 8 pixels make 160, or 40 image pixels at zoom 4. The press at window x = 5
    // starts about 16 image pixels from the left edge, so the way is long enough to run past it.
    // The marker must then sit at exactly 0.0.
    for (int i = 0; i < 20; ++i) {
        pointer = CpfInputState::GetInstance().GetCursorPos();
        pointer.x -= 8;
        CpfInputState::GetInstance().SetCursorPos(pointer);
        // The window passes on only moves to a new position.
        view->wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, pfMakePointParam(6 + i % 2, 40));
    }
    view->wnd.SendMessage(WM_LBUTTONUP, MK_CONTROL, pfMakePointParam(5, 40));
    ASSERT_EQ(Locators().size(), 2u);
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
    ASSERT_EQ(tool->GetMagnifier().GetGuidingLines().size(), 1u);
    // The direction is that of the one line GuidedView supplies, so the line came from the view
    // and not from the magnifier itself.
    EXPECT_EQ(tool->GetMagnifier().GetGuidingLines()[0].direction.x, 1.0);
    view->Release(150, 100);
    EXPECT_NE(doc.locators.GetLocator(other)->GetMarkerInShot(shotA), nullptr);
    doc.Db().ClearSelection();

    // Leaving the tool between press and release places nothing.
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(60, 40));
    ASSERT_TRUE(tool->IsMagnifierOpen());
    tool->Deactivate();
    EXPECT_FALSE(tool->IsMagnifierOpen());
    // Called on the tool directly, as a release that arrives late. Deactivation has dropped the
    // pending press, so there is nothing left to place: the count stays at the two locators made
    // by clicks and the one added by hand.
    tool->OnButtonUp(CqvToolEvent(view.get(), CqvToolEvent::kCtrl, CqvPoint(60, 40)));
    EXPECT_EQ(Locators().size(), 3u);

    // A zoom below 1 from the preferences counts as 1.
    host.ints["TF-MagnifierZoom"] = 0;
    // The button of the press above is still down for the window. It is released while the tool is
    // inactive, which creates nothing, so that the next press counts as a new one.
    view->wnd.SendMessage(WM_LBUTTONUP, MK_CONTROL, pfMakePointParam(60, 40));
    EXPECT_EQ(Locators().size(), 3u);
    tool->Activate();
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(70, 40));
    ASSERT_TRUE(tool->IsMagnifierOpen());
    EXPECT_DOUBLE_EQ(tool->GetMagnifier().GetZoom(), 1.0);
    tool->Deactivate();
}

TEST_F(MarkerTools, MagnifierToolOpensOnlyWithF11Held) {
    CtfMagnifierTool tool;
    // The class is not in the registry, so the tool is built on the stack and driven through its
    // own methods instead of the controller.
    EXPECT_FALSE(CpfClassRegistry<CqvTool>::GetInstance().IsRegistered("CtfMagnifierTool"));
    using E = CqvToolEvent;
    // Accepting the event depends on the button and both modifiers only. F11 is looked at later,
    // in OnButtonDown, which is why the accepted press below still opens nothing.
    EXPECT_TRUE(tool.AcceptsEvent(E(view.get(), E::kLeft | E::kCtrl | E::kShift, CqvPoint(60, 40))));
    EXPECT_FALSE(tool.AcceptsEvent(E(view.get(), E::kLeft | E::kCtrl, CqvPoint(60, 40))));
    const E press(view.get(), E::kLeft | E::kCtrl | E::kShift, CqvPoint(60, 40));
    tool.OnButtonDown(press);
    EXPECT_FALSE(tool.IsMagnifierOpen());
    CpfInputState::GetInstance().SetKeyDown(0x7A, true); // F11
    // The conditions are met one after another: first no F11, then F11 without a shot, then both.
    // An unlocked camera counts as a view that does not look through a shot.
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
    // The same press and release that would place a marker with the marker tool must leave the
    // document alone here.
    EXPECT_TRUE(Locators().empty());
}

TEST_F(MarkerTools, ClaimsOnlyCtrlWithoutShiftOrAlt) {
    CtfMarkerTool tool;
    struct Case {
        std::uint32_t flags;
        bool claimed;
    };
    using E = CqvToolEvent;
    // Ctrl and the left button together are needed, and Shift or Alt spoils the claim.
    // Ctrl+Shift+left is the combination the magnifier tool accepts, so the two do not compete for
    // one press.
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
    // -1 means that the tool offers no cursor of its own for this event.
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), 0, CqvPoint(50, 50))), -1);
    EXPECT_EQ(tool->GetInstructionId(), 8001007);
    CtrlClick(50, 50);
    EXPECT_TRUE(Locators().empty());
    EXPECT_EQ(tool->GetInstructionId(), 8001007);
}

TEST_F(MarkerTools, ActivationDeselectsAndDeactivationBeforeReleaseCancels) {
    const std::int32_t locator = doc.AddLocator(2, {shotB});
    doc.scene.SelectEntity(doc.Db().GetEntity(locator), false);
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    EXPECT_FALSE(doc.Db().IsSelected(locator));
    // The locator has a marker in shot B only, so had it stayed selected the state would be the
    // one for adding a marker. A new locator as the state confirms that activation cleared the
    // selection.
    EXPECT_EQ(tool->GetClickState(), CtfMarkerTool::ClickState::kNewLocator);
    view->wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pfMakePointParam(30, 30));
    tool->Deactivate();
    tool->OnButtonUp(CqvToolEvent(view.get(), CqvToolEvent::kCtrl, CqvPoint(30, 30)));
    // The one locator is the one added by the test itself.
    EXPECT_EQ(Locators().size(), 1u);
}

TEST_F(MarkerTools, BackspaceDeletesMarkersOfTheActiveViewsShotOnly) {
    const std::int32_t locator = doc.AddLocator(2, {shotA, shotB});
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    (void)tool;
    doc.scene.SelectEntity(doc.Db().GetEntity(locator), false);
    // The locator has markers in both shots, and the active view looks through shot A. Only the
    // marker of that shot may go, and one undo group brings it back.
    view->Key(VK_BACK);
    CsgLocator* object = doc.locators.GetLocator(locator);
    ASSERT_NE(object, nullptr) << "the locator stays";
    EXPECT_EQ(object->GetMarkerInShot(shotA), nullptr);
    EXPECT_NE(object->GetMarkerInShot(shotB), nullptr);
    doc.main.UndoGroups(1);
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
        // The texts are plain members that the tool hands to the host when it is activated. They
        // are set while it is still active, so it is ended and started again to show them. In the
        // second row -1 stands for no message of its own, and the tool falls back to 8001067.
        tool->instructionText = c.instruction;
        tool->keyHintsText = c.keys;
        tool->helpMessageId = c.help;
        controller.DeactivateActiveTool();
        controller.ActivateToolByClass("CtfEmptyTool");
        EXPECT_EQ(host.lastInstruction, CqvString(c.instruction));
        EXPECT_EQ(host.lastKeys, CqvString(c.keys));
        // Emptied to show that GetHelpMessageId is more than a getter: asking for the message
        // writes the step texts to the host again.
        host.lastInstruction = "";
        EXPECT_EQ(tool->GetHelpMessageId(), c.expectedHelp);
        EXPECT_EQ(host.lastInstruction, CqvString(c.instruction));
    }
    const int steps = doc.main.GetUndoCount();
    CtrlClick(40, 40);
    view->Click(100, 75);
    view->Press(10, 10);
    view->Drag(60, 60);
    view->Release(60, 60);
    EXPECT_EQ(Locators().size(), 1u);
    EXPECT_EQ(doc.main.GetUndoCount(), steps);
    EXPECT_FALSE(doc.Db().IsSelected(locator));

    // Without a main window there is no assistant panel to write to.
    host.mainWindow = false;
    // The last texts equal those that would be written again, so comparing strings could not show
    // a write. The counter can.
    const int texts = host.texts;
    controller.DeactivateActiveTool();
    controller.ActivateToolByClass("CtfEmptyTool");
    EXPECT_EQ(tool->GetHelpMessageId(), 8001067);
    EXPECT_EQ(host.texts, texts);
}

// Corner clicks on the markers of A, B and C; the right arrow before the
// second click changes the slot it fills.
TEST_F(MarkerTools, CornerClicksMakeOneRightAngleConstraint) {
    // Markers a and b share a row and a and c a column, so a is the vertex of the right angle.
    const std::int32_t a = LocatorAt(100, 100), b = LocatorAt(500, 100), c = LocatorAt(100, 380);
    const CqvPoint pa = PixelOfImage(100, 100), pb = PixelOfImage(500, 100), pc = PixelOfImage(100, 380);
    struct Case {
        const char* name;
        bool rightArrow;
        std::vector<int> expected;
    };
    // The vertex goes into slot 1 with the first click. Then the plain run fills slot 2 and wraps
    // to slot 0, which gives {c, a, b}. The right arrow moves on before the second click, so b
    // lands in slot 0 and c in slot 2.
    const Case cases[] = {{"plain", false, {c, a, b}}, {"right arrow", true, {b, a, c}}};
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::size_t before = Constraints().size();
        const int steps = doc.main.GetUndoCount();
        // The hover has to be in place before the assertion below, and it comes from a move that
        // changes the position.
        view->Move(pa.x + 1, pa.y);
        view->Move(pa.x, pa.y);
        ASSERT_NE(tool->GetHoveredLocator(), nullptr);
        EXPECT_EQ(tool->GetInstructionId(), 8001011);
        view->Click(pa.x, pa.y);
        EXPECT_EQ(tool->GetCornerLocatorIds()[1], a);
        // The same marker again is refused.
        view->Click(pa.x, pa.y);
        // A locator that already fills a slot is no longer offered for hovering, so the second
        // click finds nothing and the slots stay as they were.
        EXPECT_EQ(tool->GetHoveredLocator(), nullptr);
        EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, a, -1}));
        if (k.rightArrow)
            view->Key(VK_RIGHT);
        view->Click(pb.x, pb.y);
        view->Click(pc.x, pc.y);
        const std::vector<const CqvPointConstraint*> made = Constraints();
        ASSERT_EQ(made.size(), before + 1);
        const CqvPointConstraint* corner = made.back();
        EXPECT_EQ(corner->GetKind(), CqvPointConstraint::kRightAngle);
        // The database keeps names unique: a second corner gets a suffix.
        EXPECT_EQ(corner->GetName().Left(11), CqvString("Right angle"));
        EXPECT_DOUBLE_EQ(corner->GetAngle(), M_PI / 2);
        EXPECT_EQ(corner->GetLocatorIds(), k.expected);
        // Noted before the first click, so the three clicks together add one step. Filling slots
        // changes only the tool; the document changes when the constraint is made.
        EXPECT_EQ(doc.main.GetUndoCount(), steps + 1);
        // The slots are empty again at once, which lets the second round start without activating
        // the tool anew.
        EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, -1, -1}));
    }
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
    // Slots fill in the order 1, 2, 0, so after two clicks 0 is next. Backspace goes back along
    // the same path: it frees slot 2 and makes it current, then slot 1.
    EXPECT_EQ(tool->GetCurrentSlot(), 0);
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetCornerLocatorIds()[2], -1);
    EXPECT_EQ(tool->GetCurrentSlot(), 2);
    view->Key(VK_BACK);
    // One press more than there are filled slots: with nothing left to free, the current slot
    // stays at 1.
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
    // A copy of the camera shows the same picture, so pb hits the same marker in both views. The
    // refusal below can then be due only to the view being another one.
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
    EXPECT_EQ(tool->GetCornerLocatorIds(), (std::vector<int>{-1, a, -1}));
    // The preview draws only in the first click's view: from the centre's
    // marker to the pointer, in the tool colour.
    host.colours["TF-ToolColor"] = {0, 255, 0};
    view->Move(pa.x + 60, pa.y);
    const CqvPoint mid(pa.x + 30, pa.y);
    // Looks at three rows, since a thin line may be drawn one row off. OpenGL counts rows from the
    // bottom, so window row y is read at h - 1 - y.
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
    // Both contexts draw into one pixmap. The other view comes first, on a cleared buffer, because
    // after the right view has drawn the line this check could no longer fail for the right
    // reason.
    tool->DrawInView(&other);
    glFinish();
    EXPECT_FALSE(green(mid)) << "not in another view";
    tool->DrawInView(view.get());
    glFinish();
    EXPECT_TRUE(green(mid));
    EXPECT_FALSE(green(CqvPoint(mid.x, mid.y + 20)));
}

// A calibration that records what it saw and moves one locator.
class RecordingCalibrator : public CsgCalibrator {
public:
    // Noted at the moment of the call. The constraint count tells afterwards whether the corner
    // was already in the database when the calibration ran.
    struct Run {
        std::size_t constraints;
        bool useConstraints;
    };
    // The list belongs to the test and is reached by pointer, because calibrators are made by a
    // factory as needed and may be gone when the test looks at the results.
    RecordingCalibrator(std::vector<Run>* runs, std::int32_t locator, std::int32_t shot)
        : m_runs(runs), m_locator(locator), m_shot(shot) {}
    std::int32_t Calibrate(Points* points, Cameras*, Residuals* residuals, CydDQualityReport*,
                           CqvDatabase* database, double, bool useConstraints) override {
        std::size_t constraints = 0;
        CqvMapIterator<CqvGeometricConstraint*> it = database->GetGeometricConstraintIterator();
        for (it.First(); !it.IsDone(); it.Next())
            ++constraints;
        m_runs->push_back({constraints, useConstraints});
        // Points and residuals are optional outputs and are written only when the caller asks for
        // them. The position (1, 2, 3) is easy to recognise: the test looks for z = 3.
        if (points != nullptr)
            (*points)[m_locator] = CqvVect3<double>(1.0, 2.0, 3.0);
        if (residuals != nullptr)
            (*residuals)[m_locator][m_shot] = 0.5;
        return 0;
    }

private:
    std::vector<Run>* m_runs;
    std::int32_t m_locator;
    std::int32_t m_shot;
};

// The third click adds the constraint and, with progressive calibration,
// runs a calibration that sees it; both undo as one step.
TEST_F(MarkerTools, CornerWithProgressiveCalibrationRunsInTheSameStep) {
    const std::int32_t a = LocatorAt(100, 100);
    LocatorAt(500, 100);
    LocatorAt(100, 380);
    // Enough computed locators for a calibration to run.
    for (int i = 0; i < 8; ++i)
        doc.AddLocator(3, {shotA, shotB});
    std::vector<RecordingCalibrator::Run> runs;
    doc.sceneKernel.SetCalibratorFactory(
        [&runs, a, this] { return std::make_unique<RecordingCalibrator>(&runs, a, shotA); });
    // Read through this one pointer in both rounds, also after the undo, to see whether the
    // locator has a position.
    const CqvLocator* moved = doc.Db().GetLocator(doc.locators.GetLocator(a)->GetLocatorId());
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    (void)tool;
    const std::vector<CqvPoint> clicks = {PixelOfImage(100, 100), PixelOfImage(500, 100), PixelOfImage(100, 380)};
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "not progressive");
        host.ints["TF-ProgressiveCalibration"] = progressive ? 1 : 0;
        runs.clear();
        // Counted in groups, since the corner and the calibration may be several actions. With or
        // without a calibration the three clicks must add one entry.
        const std::size_t groups = UndoGroups();
        for (const CqvPoint& p : clicks)
            view->Click(p.x, p.y);
        EXPECT_EQ(Constraints().size(), 1u);
        EXPECT_EQ(UndoGroups(), groups + 1);
        if (progressive) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].constraints, 1u) << "the run sees the new corner";
            EXPECT_TRUE(runs[0].useConstraints);
            EXPECT_TRUE(moved->m_hasPosition);
            EXPECT_DOUBLE_EQ(moved->m_z, 3.0);
        } else {
            EXPECT_TRUE(runs.empty());
            EXPECT_FALSE(moved->m_hasPosition);
        }
        doc.main.UndoGroups(1);
        EXPECT_TRUE(Constraints().empty());
        EXPECT_FALSE(moved->m_hasPosition) << "the calibration undoes with the corner";
    }
}

TEST_F(MarkerTools, HoveringALocatorWithoutSelectionSelectsIt) {
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    const std::int32_t a = LocatorAt(100, 100);
    const std::int32_t b = LocatorAt(500, 100);
    const CqvPoint pa = PixelOfImage(100, 100);
    // Over a marker with nothing selected the tool leaves the cursor to others, -1, and reports
    // that a click would select.
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), 0, pa)), -1);
    EXPECT_EQ(tool->GetClickState(), CtfMarkerTool::ClickState::kSelectLocator);
    EXPECT_EQ(tool->GetInstructionId(), 8001006);
    const int steps = doc.main.GetUndoCount();
    view->Click(pa.x, pa.y);
    EXPECT_TRUE(doc.Db().IsSelected(a));
    EXPECT_EQ(doc.main.GetUndoCount(), steps + 1) << "the selection is one undo step";
    // Two selected entities: the tool keeps only the first.
    doc.scene.SelectEntity(doc.Db().GetEntity(b), false);
    // Asking for the cursor is itself what trims the selection to one entity; no click is needed.
    tool->GetCursor(CqvToolEvent(view.get(), 0, CqvPoint(5, 5)));
    // Of two bools that differ exactly one is true, so this says that one locator is still
    // selected, without saying which.
    EXPECT_NE(doc.Db().IsSelected(a), doc.Db().IsSelected(b));
}

TEST_F(MarkerTools, CornerOutsideAShotShowsNoShotText) {
    camera.SetLocked(false);
    auto* tool = Start<CtfCornerCalibMarkerTool>();
    view->Move(20, 20);
    EXPECT_EQ(tool->GetInstructionId(), 8001015);
    // The lock is changed between two moves to different pixels. The tool sees the new state with
    // the next move that gets through, and one to the same position would not.
    camera.SetLocked(true);
    view->Move(21, 20);
    EXPECT_EQ(tool->GetInstructionId(), 8001010);
}


// Two calibrated shots of a textured plane, their photographs read from
// files as the program reads them (the clicked one as RGBA), reference
// locators with positions around the clicked feature, one view per shot.
class MarkerAutomatching : public MarkerTools {
protected:
    void SetUp() override {
        MarkerTools::SetUp();
        // Both checks are needed: a skip and a failed ASSERT in the base SetUp each end that
        // function only.
        if (IsSkipped() || HasFatalFailure())
            return;
        const TexturedPlane plane(11);
        for (const std::int32_t id : {shotA, shotB}) {
            CqvShot* shot = doc.Db().GetShot(id);
            CqvDisto1Camera model;
            // The photograph is rendered with the shot's own calibrated camera, so picture and
            // calibration agree and a matching error cannot come from the model.
            ASSERT_TRUE(shot->GetCamera().GetDisto1Camera(model, -1));
            const std::string path = folder.Path(id == shotA ? "a.png" : "b.png");
            ASSERT_TRUE(CqvPNGSaver().Save(plane.Render(model, 640, 480), CqvString(path)));
            // Shot A keeps RGBA pixels, as photographs with alpha do.
            if (id == shotA)
                shot->SetConversionCode(2);
            ASSERT_TRUE(shot->SetImage(CqvString(path), CqvShot::kPlane));
            cameras[id] = model;
        }
        CqvImage* imageA = doc.Db().GetShot(shotA)->GetImage(-1);
        ASSERT_NE(imageA, nullptr);
        ASSERT_EQ(imageA->GetType(), CqvRGBA::kTypeCode);

        // GetImage above pinned the frame in the cache. It is given back here, because the test
        // looks for pins that the matching leaves behind.
        doc.Db().GetShot(shotA)->GetImageSequence()->UnlockFrame(0);
        // Reference locators of the scene on two rings around the clicked
        // feature, out of the pointer's pick radius. They lie on the plane:
        // off it, the similarity between the shots' markers strays from the
        // identity and the truncated template sampling shifts the match by
        // a pixel.
        const Vect centre = TexturedPlane::Hit(cameras[shotA], ImageOfPixel(kClickX, kClickY).x,
                                               ImageOfPixel(kClickX, kClickY).y);
        for (int n = 0; n < 16; ++n) {
            // Eight locators at 45 degree steps on the inner ring, eight on the outer one turned
            // by 22.5 degrees. At depth 5 with focal 600 the inner radius of 0.5 units is 60 image
            // pixels, about 19 window pixels and well beyond the pick size of 5.
            const double angle = M_PI / 4.0 * n + (n < 8 ? 0.0 : M_PI / 8.0);
            const double radius = n < 8 ? 0.5 : 0.7;
            const Vect p(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle),
                         TexturedPlane::kDepth);
            const std::int32_t entity = doc.AddLocator(1, {});
            const int element = doc.locators.GetLocator(entity)->GetLocatorId();
            CqvLocator* locator = doc.Db().GetLocator(element);
            locator->m_hasPosition = true;
            locator->m_x = p.x;
            locator->m_y = p.y;
            locator->m_z = p.z;
            for (const std::int32_t id : {shotA, shotB}) {
                // Markers are exact projections of the point into both shots, so the references
                // carry no measuring error.
                const CqvVect2<double> q = doc.Project(id, p);
                doc.Db().GetMarkerDatabase().Set(CqvMarker(q.x, q.y), CsgLocator::kMarkerLayer,
                                                 CsgLocator::kMarkerFrame, id, element);
            }
            references.insert(entity);
        }
        doc.Db().GetMarkerDatabase().Sort();
        LookThrough(cameraB, shotB);
        contextB.SetSize(w, h);
        contextB.SetPort(&pixmap);
        viewB = std::make_unique<DispatchView>(&controller, contextB);
        // The tool finds the shots to match in through the views the host lists, so both must be
        // there.
        host.views = {view.get(), viewB.get()};
        host.records[CtfMarkerTool::kPropertiesIndex]->SetAutomatching(true);
    }
    void TearDown() override {
        // The host belongs to the base fixture and outlives viewB, so the raw pointers are removed
        // first.
        host.views.clear();
        MarkerTools::TearDown();
    }
    std::vector<CsgLocator*> NewLocators() {
        std::vector<CsgLocator*> out;
        for (CsgLocator* l : Locators())
            if (references.count(l->GetId()) == 0)
                out.push_back(l);
        return out;
    }

    static constexpr int kClickX = 96, kClickY = 72;
    camera_fixtures::TempFolder folder;
    std::map<std::int32_t, CqvDisto1Camera> cameras;
    std::set<std::int32_t> references;
    CsgCamera cameraB;
    CsgDrawContext contextB{&cameraB};
    std::unique_ptr<DispatchView> viewB;
};

TEST_F(MarkerAutomatching, NewMarkerIsPredictedInTheOtherCalibratedShot) {
    CtfMarkerTool* tool = Start<CtfMarkerTool>();
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), 0, CqvPoint(kClickX, kClickY))), 201);
    EXPECT_EQ(tool->GetInstructionId(), 8001005);
    CtrlClick(kClickX, kClickY);
    const std::vector<CsgLocator*> made = NewLocators();
    ASSERT_EQ(made.size(), 1u);
    const CqvMarker* clicked = made[0]->GetMarkerInShot(shotA);
    ASSERT_NE(clicked, nullptr);
    const CqvVect2<double> expected = ImageOfPixel(kClickX, kClickY);
    EXPECT_NEAR(clicked->x, expected.x, 1.0);
    EXPECT_NEAR(clicked->y, expected.y, 1.0);
    const CqvMarker* predicted = made[0]->GetMarkerInShot(shotB);
    ASSERT_NE(predicted, nullptr);
    // The true position starts from the marker as stored, not from the clicked pixel: its ray
    // meets the plane, and that point is projected into shot B. Errors in placing the click are
    // thus kept out of the matching result.
    const CqvVect2<double> truth =
        doc.Project(shotB, TexturedPlane::Hit(cameras[shotA], clicked->x, clicked->y));
    EXPECT_LT(std::hypot(predicted->x - truth.x, predicted->y - truth.y), 1.0)
        << predicted->x << "," << predicted->y << " for " << truth.x << "," << truth.y;

    // Every image went back to the cache: unpinned, it may be purged again.
    CqvCacheManager& cache = CqvCacheManager::GetLibraryCache();
    for (const std::int32_t id : {shotA, shotB}) {
        CqvShot* shot = doc.Db().GetShot(id);
        // Looking at the image pins it, and the next line gives that pin back. Lock, id and unlock
        // below are likewise in balance, so a lock found at the end can only have been left by the
        // matching.
        CqvImage* image = shot->GetImage(-1);
        shot->GetImageSequence()->UnlockFrame(0);
        ASSERT_TRUE(cache.LockObject(image));
        const int cacheId = cache.AddObject(image);
        cache.UnlockById(cacheId);
        EXPECT_FALSE(cache.IsLocked(cacheId)) << "shot " << (id == shotA ? "A" : "B");
    }
}

TEST_F(MarkerAutomatching, NothingWithOneCalibratedShotAndNeverForTheCalibrationTool) {
    // Only shot A in the views: one camera record, nothing is created.
    host.views = {view.get()};
    Start<CtfMarkerTool>();
    CtrlClick(kClickX, kClickY);
    // Not even the marker in shot A is made: with automatching on and fewer than two calibrated
    // shots, the click creates no locator at all.
    EXPECT_TRUE(NewLocators().empty());
    controller.DeactivateActiveTool();

    // Shot B shown but not calibrated: the same.
    host.views = {view.get(), viewB.get()};
    CqvCameraParameters p;
    // The parameters are read into p, changed and written back. The same p later restores the
    // calibration, so shot B is usable again for the last part.
    doc.Db().GetShot(shotB)->GetCamera().GetParameters(p, 0);
    p.m_calibrated = false;
    doc.Db().GetShot(shotB)->GetCamera().SetParameters(p, 0);
    controller.ActivateToolByClass("CtfMarkerTool");
    controller.TargetActiveTool();
    CtrlClick(kClickX, kClickY);
    EXPECT_TRUE(NewLocators().empty());
    controller.DeactivateActiveTool();
    p.m_calibrated = true;
    doc.Db().GetShot(shotB)->GetCamera().SetParameters(p, 0);

    // The calibration tool has no record: a plain computed locator in A.
    CtfMarkerTool* calib = Start<CtfCalibMarkerTool>();
    EXPECT_EQ(calib->GetCursor(CqvToolEvent(view.get(), 0, CqvPoint(kClickX, kClickY))), 201);
    EXPECT_EQ(calib->GetInstructionId(), 8001003);
    CtrlClick(kClickX, kClickY);
    const std::vector<CsgLocator*> made = NewLocators();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(doc.Db().GetLocator(made[0]->GetLocatorId())->m_type, 3);
    EXPECT_NE(made[0]->GetMarkerInShot(shotA), nullptr);
    // Shot B is shown and calibrated again at this point, so the missing marker is due to the tool
    // and not to the shot.
    EXPECT_EQ(made[0]->GetMarkerInShot(shotB), nullptr);
}

} // namespace
