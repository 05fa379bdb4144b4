// A tool driven the way the program drives it: window messages sent to a 3D
// view's window record, translated by the view's dispatcher and routed by a
// tool controller (a snapping tool active, the zoom rectangle as secondary
// tool, a navigation tool as default). The cursor snaps onto the cube and
// the feedback shows at the snapped pixel; the snapping keys lock axes and a
// plane; "z" zooms and zooms back; Alt goes to the navigation tool, Alt with
// Shift to the zoom rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SnapTestHarness.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/qvKeyCodes.h"
#include "toolkit/tests/ToolkitTestSupport.h"
#include "tools/core/CtfTool.h"
#include "tools/core/CtfToolRectTracker.h"
#include "tools/core/CtfToolView.h"

namespace {

using Vect = CqvVect3<double>;
using toolstest::HarnessView;
using toolstest::ToolsGLFixture;

// A 3D view on a window record: its messages go through its dispatcher to
// its tool; tools reach its draw context and camera.
class DispatchView : public TestPane, public HarnessView, public CtfToolView {
public:
    DispatchView(CqvTool* tool, CsgDrawContext& context)
        : TestPane(tool, RECT{0, 0, context.GetWidth(), context.GetHeight()}), HarnessView(context) {}
    CsgDrawContext* GetDrawContext() override { return HarnessView::GetDrawContext(); }
    bool GetObjectsInRect(const CqvRect& rect, CqvCollection<CsgTransformed*>& out) override {
        rects.push_back(rect);
        for (CsgTransformed* o : objects)
            out.Add(o);
        return !objects.empty();
    }
    std::vector<CsgTransformed*> objects;
    std::vector<CqvRect> rects;
};

// A tool that snaps at every mouse move, as the modelling tools do.
class SnappingTool : public CtfTool {
public:
    const char* GetClassName() const override { return "SnappingTool"; }
    void OnMouseMove(const CqvToolEvent& event) override {
        auto* view = dynamic_cast<CtfToolView*>(event.GetPane());
        CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
        if (context == nullptr)
            return;
        SetLastPoint(event.GetPosition());
        Vect out;
        found = m_snap.ComputeSnap(context->ToViewportPoint(event.GetPosition()), *context, out, nullptr,
                                   nullptr, false);
    }
    void OnButtonDown(const CqvToolEvent&) override { ++presses; }
    bool found = false;
    int presses = 0;
};

// The navigation tool: Alt with the left button.
class NavigationTool : public CqvTool {
public:
    NavigationTool() { AddBinding(0, CqvEventDescription(CqvToolEvent::kLeft, CqvToolEvent::kAlt)); }
    const char* GetClassName() const override { return "NavigationTool"; }
    void OnButtonDown(const CqvToolEvent&) override { ++presses; }
    int presses = 0;
};

class ToolThroughMessages : public ToolsGLFixture {
protected:
    void SetUp() override {
        ToolsGLFixture::SetUp();
        if (IsSkipped())
            return;
        // An upright cube of half-size 1: its top corners (+-1, +-1, 1) lie
        // 200 / 9 pixels from the centre.
        cube = new CsgMesh;
        scenetest::BuildBox(cube->GetTopoMesh());
        cube->OnPropertyChanged(-1);
        db.AddEntity(cube, false);
        // The controller owns its tools.
        controller.SetOwnsSecondaryTools(true);
        ASSERT_TRUE(controller.AddTool(tool = new SnappingTool));
        ASSERT_TRUE(controller.AddSecondaryTool(new CtfToolRectTracker));
        controller.SetDefaultTool(navigation = new NavigationTool);
        ASSERT_TRUE(controller.ActivateToolByClass("SnappingTool"));
        // Moves reach the active tool between interactions.
        controller.TargetActiveTool();
        host.view = &pane;
    }
    void TearDown() override {
        CtfTool::ForgetZoomView(nullptr);
        ToolsGLFixture::TearDown();
    }

    // A key pressed and released, with the modifiers held meanwhile.
    void Key(int virtualKey, std::vector<int> held = {}) {
        CpfInputState& input = CpfInputState::GetInstance();
        for (int k : held)
            input.SetKeyDown(k, true);
        pane.Send(WM_KEYDOWN, static_cast<WPARAM>(virtualKey));
        pane.Send(WM_KEYUP, static_cast<WPARAM>(virtualKey));
        for (int k : held)
            input.SetKeyDown(k, false);
    }
    void Move(int x, int y) { pane.Send(WM_MOUSEMOVE, 0, x, y); }
    static int Tab() { return KeyCodeToVirtualKey(4); }

    WindowLayerScope scope;
    CsgMesh* cube = nullptr;
    CqvToolController controller;
    SnappingTool* tool = nullptr;
    NavigationTool* navigation = nullptr;
    DispatchView pane{&controller, context};
};

TEST_F(ToolThroughMessages, TheCursorSnapsAndTheFeedbackShowsThere) {
    host.colours["TF-ConstraintColor"] = {0, 220, 0};
    tool->GetSnap().drawCross = true;
    // Window (121, 79) is 1 pixel from the corner (1, 1, 1): window rows go
    // down, so this is its upper right, not (1, -1, 1).
    Move(121, 79);
    ASSERT_TRUE(tool->found);
    EXPECT_EQ(tool->GetSnap().GetHitKind(), 1);
    Vect p;
    tool->GetSnapPoint(p);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(p.z, 1.0);
    EXPECT_EQ(tool->GetLastPoint().x, 121);
    // The cross in the constraint colour around the corner's pixel.
    tool->DrawInView(&pane);
    glFinish();
    const int corner = 100 + static_cast<int>(std::floor(200.0 / 9.0));
    auto greenAt = [](int x, int y) {
        for (int d = 0; d < 9; ++d) {
            const CqvColor c = ReadPixel(x + d % 3 - 1, y + d / 3 - 1);
            if (c.green > 200 && c.red < 20 && c.blue < 20)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(greenAt(corner - 4, corner));
    EXPECT_TRUE(greenAt(corner, corner + 4));
    EXPECT_FALSE(greenAt(corner - 4, 200 - corner));
    // Away from the cube the point stays on the free plane.
    Move(20, 20);
    EXPECT_FALSE(tool->found);
}

TEST_F(ToolThroughMessages, SnappingKeysLockAxesAndPlanes) {
    Move(121, 79); // on the corner (1, 1, 1)
    CtfSnapEvent& snap = tool->GetSnap();
    const Vect directions[] = {Vect(1, 0, 0), Vect(0, 1, 0), Vect(0, 0, 1)};
    for (const Vect& d : directions) {
        Key(Tab());
        ASSERT_EQ(snap.lockedLines.size(), 1u);
        EXPECT_EQ(snap.lockedLines[0].direction.x, d.x);
        EXPECT_EQ(snap.lockedLines[0].direction.y, d.y);
        EXPECT_EQ(snap.lockedLines[0].direction.z, d.z);
        EXPECT_EQ(snap.lockedLines[0].origin.x, 1.0);
    }
    // Ctrl+Tab: the plane across the z line through the corner.
    Key(Tab(), {VK_CONTROL});
    ASSERT_TRUE(snap.HasLockedPlane());
    EXPECT_EQ(snap.lockedPlanes[0].normal.z, 1.0);
    EXPECT_EQ(snap.lockedPlanes[0].distance, -1.0);
    // The cursor now stays on that plane, off the cube too.
    Move(30, 170);
    Vect p;
    tool->GetSnapPoint(p);
    EXPECT_NEAR(p.z, 1.0, 1e-12);
    EXPECT_LT(p.x, -1.0);
    Key(VK_ESCAPE);
    EXPECT_FALSE(snap.HasLockedCandidates());
    // Shift locks the edge under the cursor: the top edge y = 1, z = 1.
    snap.targetMask = 2;
    Move(90, 78);
    ASSERT_EQ(snap.GetHitKind(), 2);
    Key(VK_SHIFT, {VK_SHIFT});
    ASSERT_EQ(snap.lockedLines.size(), 1u);
    EXPECT_NEAR(std::fabs(snap.lockedLines[0].direction.x), 1.0, 1e-12);
    // "a" shows the axes.
    Key('A');
    EXPECT_TRUE(snap.drawAxes);
}

TEST_F(ToolThroughMessages, ZZoomsAndZoomsBackBitForBit) {
    Move(121, 79);
    const CsgCamera before(camera);
    Key('Z');
    EXPECT_EQ(CtfTool::GetZoomedView(), &pane);
    EXPECT_NE(camera.GetFrustum(), before.GetFrustum());
    Move(60, 60);
    Key('Z');
    EXPECT_EQ(CtfTool::GetZoomedView(), nullptr);
    EXPECT_EQ(camera.GetFrustum(), before.GetFrustum());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(camera.GetWorldMatrix()(r, c), before.GetWorldMatrix()(r, c));
}

TEST_F(ToolThroughMessages, AltGoesToNavigationAndAltShiftToTheZoomRectangle) {
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
    pane.Send(WM_LBUTTONUP, 0, 50, 50);
    EXPECT_EQ(tool->presses, 1);
    CpfInputState& input = CpfInputState::GetInstance();
    input.SetKeyDown(VK_MENU, true);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
    pane.Send(WM_LBUTTONUP, 0, 50, 50);
    EXPECT_EQ(tool->presses, 1);
    EXPECT_EQ(navigation->presses, 1);
    // Alt and Shift: a rectangle from bottom right to top left around the
    // cube frames it.
    pane.objects = {cube};
    const CsgCamera before(camera);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 150, 160);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 100, 100);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 40, 30);
    pane.Send(WM_LBUTTONUP, MK_SHIFT, 40, 30);
    input.SetKeyDown(VK_MENU, false);
    EXPECT_EQ(tool->presses, 1);
    EXPECT_EQ(navigation->presses, 1);
    ASSERT_EQ(pane.rects.size(), 1u);
    EXPECT_EQ(pane.rects[0].left, 40);
    EXPECT_EQ(pane.rects[0].top, 30);
    EXPECT_EQ(pane.rects[0].right, 150);
    EXPECT_EQ(pane.rects[0].bottom, 160);
    bool moved = false;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            moved = moved || camera.GetWorldMatrix()(r, c) != before.GetWorldMatrix()(r, c);
    EXPECT_TRUE(moved || camera.GetFrustum() != before.GetFrustum());
    EXPECT_GE(pane.redraws, 1);
}

} // namespace
