// The world space tool driven through the dispatcher of an off-screen view
// over a scene with locators at known positions: handles dragged onto
// locators write the coordinate system, the gizmo and the frame follow,
// Reset returns to the activation state, Enter validates once; and the
// Euler angles of its frame checked against Eigen.
#include <gtest/gtest.h>

#include "MeasureToolHarness.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "tools/modelling/CtfSnapWSTool.h"

#include <Eigen/Geometry>

#include <cmath>

namespace {

using namespace measuretest;
using Tool = CtfSnapWSTool;

// Each test starts with four locators in the scene, and their ids stay in o, a, b and c. The tests
// compare these with the ids the tool writes into the shared space object. A drag in the view is
// the input, so pointer handling, snapping and the frame computation are exercised together.
class WorldSpaceTool : public MeasureFixture {
protected:
    void SetUp() override {
        MeasureFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for again here. Without the check, locators would be added to a fixture that was not
        // fully set up.
        if (IsSkipped())
            return;
        o = AddLocator(kO);
        a = AddLocator(kA);
        b = AddLocator(kB);
        c = AddLocator(kC);
    }
    Tool* StartTool() {
        Tool* tool = Start<Tool>();
        // The gizmo is brought up to date at once, so that a test may read GetHandle before any
        // drag.
        tool->UpdateGizmo();
        return tool;
    }
    // Drags a handle of the gizmo (as it is drawn) onto a world point.
    void DragHandle(Tool& tool, int handle, const Vect& to) {
        // The first update makes GetHandle return the position the drag has to start from. The
        // second, after the drop, lets the caller read handles that match the ids just written.
        tool.UpdateGizmo();
        DragFromTo(tool.GetHandle(handle), to);
        tool.UpdateGizmo();
    }
    // The argument must not be the zero vector, as its length is divided by. The callers pass
    // differences of distinct locators, or cross products of directions that are not parallel.
    static Vect Unit(const Vect& v) { return v * (1.0 / std::sqrt(v.Dot(v))); }
    static void ExpectNear(const Vect& got, const Vect& want, double tolerance) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
        EXPECT_NEAR(got.z, want.z, tolerance);
    }
    // Exact comparison works because the cases copy these same constants and compute nothing. A
    // point that matches no locator gives -1, the value an empty id slot also holds.
    std::int32_t IdAt(const Vect& p) const {
        for (const auto& [at, id] : {std::pair{kO, o}, std::pair{kA, a}, std::pair{kB, b}, std::pair{kC, c}})
            if (at.x == p.x && at.y == p.y && at.z == p.z)
                return id;
        return -1;
    }
    static bool Finite(const Vect& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    const Vect kO{0.0, 0.0, 0.0};
    // The directions from kO to kA and to kB are not perpendicular: their dot product is 0.4 -
    // 0.15 + 0.4 = 0.65. A second axis that merely pointed at its locator would therefore be told
    // apart from one made square to the first.
    const Vect kA{2.0, 0.5, 0.2};
    const Vect kB{0.2, -0.3, 2.0};
    const Vect kC{-0.4, 2.2, 0.3};
    std::int32_t o = -1, a = -1, b = -1, c = -1;
};

TEST_F(WorldSpaceTool, TwoTipsOnLocatorsSetBothAxesTheirLabelsAndTheFrame) {
    struct Case {
        int firstTip;
        Vect firstEnd;
        int secondTip;
        Vect secondEnd;
        int remainingTip;
        double sign;
    };
    const Case cases[] = {
        {Tool::kTipX, kA, Tool::kTipZ, kB, Tool::kTipY, 1.0},
        {Tool::kTipY, kC, Tool::kTipX, kA, Tool::kTipZ, -1.0},
    };
    Tool* tool = StartTool();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.firstTip);
        // The ids are emptied before Activate because activation takes over whatever the space
        // holds. In the other order the second case would start with the axes of the first.
        space.Reset();
        tool->Activate();
        DragHandle(*tool, Tool::kOrigin, kO);
        ASSERT_EQ(space.m_origin, o);
        // The instruction follows how much is defined: 8001039 with the origin alone, 8001040 once
        // the first axis is set, and 8001043 with both axes, as the Reset test expects.
        EXPECT_EQ(tool->GetInstructionId(), 8001039);
        DragHandle(*tool, k.firstTip, k.firstEnd);
        EXPECT_EQ(tool->GetInstructionId(), 8001040);
        DragHandle(*tool, k.secondTip, k.secondEnd);

        // Turns a tip into the axis number the space stores, 1 for X, 2 for Y and 3 for Z, which
        // needs the three tips to be consecutive values. For kTipZ this gives 3, so substr(2, 1)
        // below picks "Z" and the label reads "Z lock2".
        const int firstLetter = k.firstTip - Tool::kTipX + 1;
        const int secondLetter = k.secondTip - Tool::kTipX + 1;
        EXPECT_EQ(space.m_firstAxisDirection, firstLetter);
        EXPECT_EQ(space.m_secondAxisDirection, secondLetter);
        EXPECT_EQ(space.m_firstAxisPoints[0], IdAt(k.firstEnd));
        EXPECT_EQ(space.m_secondAxisPoints[0], IdAt(k.secondEnd));
        EXPECT_TRUE(space.IsOrientationDefined());
        const std::string letters = "XYZ";
        EXPECT_EQ(tool->GetTipLabel(k.firstTip),
                  CqvString((letters.substr(firstLetter - 1, 1) + " lock1").c_str()));
        EXPECT_EQ(tool->GetTipLabel(k.secondTip),
                  CqvString((letters.substr(secondLetter - 1, 1) + " lock2").c_str()));
        // The tip that no drag has locked shows its bare letter. The tip value itself serves as
        // the axis number here, which relies on kTipX being 1.
        EXPECT_EQ(tool->GetTipLabel(k.remainingTip),
                  CqvString(letters.substr(k.remainingTip - 1, 1).c_str()));

        const Vect d1 = Unit(k.firstEnd - kO);
        const Vect w = Unit(k.secondEnd - kO);
        // (d1 x w) x d1 equals w minus its part along d1, so d2 lies in the plane of both locators
        // and is square to d1. For kA and kB, d1.w is about 0.154, which turns the second axis
        // about 9 degrees away from its locator.
        const Vect d2 = Unit(d1.Cross(w).Cross(d1));
        const double K = tool->GetAxisLength();
        ExpectNear(tool->GetHandle(k.remainingTip), kO + d1.Cross(d2) * (k.sign * K), 1e-9);
        // A locked tip stands at the fixed axis length along its direction and not on the locator
        // it was dropped on.
        ExpectNear(tool->GetHandle(k.firstTip), kO + d1 * K, 1e-9);
        ExpectNear(tool->GetHandle(k.secondTip), kO + d2 * K, 1e-9);
        // The frame shows the letters' axes along the two directions.
        Vect e1, e2;
        (firstLetter == 1 ? e1.x : firstLetter == 2 ? e1.y : e1.z) = 1.0;
        (secondLetter == 1 ? e2.x : secondLetter == 2 ? e2.y : e2.z) = 1.0;
        // e1 and e2 are the local unit vectors of the two letters, with Vect starting at zero and
        // one component set. For the case Y then X, e1 is (0, 1, 0) and must map to the direction
        // of kC.
        ExpectNear(space.LocalToWorldVector(e1), d1, 1e-9);
        ExpectNear(space.LocalToWorldVector(e2), d2, 1e-9);
        ExpectNear(space.LocalToWorld(Vect()), kO, 1e-9);
    }
}

// The definition is a chain of origin, first axis and second axis: dropping one link clears those
// after it and leaves those before it. The tool's tips and instruction must step back together
// with the ids.
TEST_F(WorldSpaceTool, OriginDragClearsBothAxesAndATipOffLocatorsClearsItsAxis) {
    Tool* tool = StartTool();
    DragHandle(*tool, Tool::kOrigin, kO);
    DragHandle(*tool, Tool::kTipX, kA);
    DragHandle(*tool, Tool::kTipZ, kB);
    ASSERT_TRUE(space.IsOrientationDefined());

    // The second tip away from every locator: only the second axis goes.
    const Vect empty(-1.5, -1.0, 0.0);
    DragHandle(*tool, Tool::kTipZ, empty);
    EXPECT_EQ(space.m_firstAxisPoints[0], a);
    EXPECT_EQ(space.m_secondAxisPoints[0], -1);
    EXPECT_EQ(tool->GetTipOfSecondAxis(), -1);
    EXPECT_EQ(tool->GetInstructionId(), 8001040);

    // The first tip away from every locator takes the second axis along.
    DragHandle(*tool, Tool::kTipZ, kB);
    // Confirms that the second axis is back, since otherwise the check after the next drag would
    // pass without the first axis having cleared anything.
    ASSERT_EQ(space.m_secondAxisPoints[0], b);
    DragHandle(*tool, Tool::kTipX, empty);
    EXPECT_EQ(space.m_firstAxisPoints[0], -1);
    EXPECT_EQ(space.m_secondAxisPoints[0], -1);
    EXPECT_EQ(tool->GetTipOfFirstAxis(), -1);

    // The origin onto another locator clears both axes.
    DragHandle(*tool, Tool::kTipX, kA);
    DragHandle(*tool, Tool::kTipZ, kB);
    ASSERT_TRUE(space.IsOrientationDefined());
    DragHandle(*tool, Tool::kOrigin, kC);
    EXPECT_EQ(space.m_origin, c);
    // Each axis has three id slots, and a slot left filled would still count as part of the old
    // axis, so the whole row is checked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(space.m_firstAxisPoints[i], -1);
        EXPECT_EQ(space.m_secondAxisPoints[i], -1);
    }
    EXPECT_EQ(tool->GetInstructionId(), 8001039);
}

// Slot 0 of an axis holds the locator of its tip and slot 1 that of its inner handle. With slot 1
// filled the direction runs from kC to kA, and the origin locator no longer takes part in it.
TEST_F(WorldSpaceTool, AnInnerHandleOnALocatorStartsTheFirstAxisThere) {
    Tool* tool = StartTool();
    DragHandle(*tool, Tool::kOrigin, kO);
    DragHandle(*tool, Tool::kInnerX, kC);
    EXPECT_EQ(space.m_firstAxisPoints[1], c);
    DragHandle(*tool, Tool::kTipX, kA);
    DragHandle(*tool, Tool::kTipZ, kB);
    EXPECT_EQ(space.m_firstAxisPoints[0], a);
    EXPECT_EQ(space.m_firstAxisPoints[1], c);
    EXPECT_EQ(space.m_secondAxisPoints[0], b);
    ASSERT_TRUE(space.IsOrientationDefined());
    const Vect d1 = Unit(kA - kC);
    ExpectNear(tool->GetHandle(Tool::kInnerX), kC, 1e-9);
    // The inner handle is pinned to kC and the tip stands two thirds of the axis length beyond it.
    // For a length of 3 that is 2 units from kC towards kA.
    ExpectNear(tool->GetHandle(Tool::kTipX), kC + d1 * (2.0 * tool->GetAxisLength() / 3.0), 1e-9);
    ExpectNear(space.LocalToWorldVector(Vect(1.0, 0.0, 0.0)), d1, 1e-9);
    EXPECT_EQ(tool->GetTipLabel(Tool::kTipX), CqvString("X lock1"));
}

TEST_F(WorldSpaceTool, TheGizmoDrawsItsHandlesInTheAxisColours) {
    Tool* tool = StartTool();
    DragHandle(*tool, Tool::kOrigin, kO);
    Render(*tool);
    auto colourAt = [](const CqvPoint& at) {
        unsigned char rgb[3] = {0, 0, 0};
        // One RGB pixel is a row of 3 bytes; an alignment of 1 keeps that row free of padding to a
        // multiple of 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Window rows count down from the top and OpenGL rows up from the bottom, hence the flip.
        // With a height of 200, window row 0 is read as row 199.
        glReadPixels(at.x, h - 1 - at.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return std::array<int, 3>{rgb[0], rgb[1], rgb[2]};
    };
    const std::pair<int, std::array<int, 3>> handles[] = {
        // The origin is still under the pointer: highlighted.
        {Tool::kOrigin, {255, 255, 0}}, {Tool::kTipX, {255, 0, 0}},   {Tool::kTipY, {0, 255, 0}},
        {Tool::kTipZ, {0, 0, 255}},     {Tool::kInnerX, {255, 0, 0}}, {Tool::kInnerZ, {0, 0, 255}},
    };
    EXPECT_EQ(tool->GetHoveredHandle(), Tool::kOrigin);
    for (const auto& [handle, rgb] : handles) {
        const std::array<int, 3> got = colourAt(Pixel(tool->GetHandle(handle)));
        // The tolerance of 40 leaves room for blending at the handle, yet the expected colours
        // differ from each other by 255 in at least one channel, so they cannot be confused.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], rgb[i], 40) << handle << " channel " << i;
    }
}

// The snap found by the previous drag must not be written to another handle. There is no move
// between press and release, so a leftover snap on A would show up here as a second axis.
TEST_F(WorldSpaceTool, AClickWithoutDragChangesNoId) {
    Tool* tool = StartTool();
    DragHandle(*tool, Tool::kOrigin, kO);
    DragHandle(*tool, Tool::kTipX, kA);
    ASSERT_EQ(space.m_firstAxisPoints[0], a);
    // A press and release on the Z tip, after a drag that snapped on A.
    const CqvPoint p = Pixel(tool->GetHandle(Tool::kTipZ));
    view->Press(p.x, p.y);
    view->Release(p.x, p.y);
    EXPECT_EQ(space.m_secondAxisPoints[0], -1);
    EXPECT_EQ(space.m_firstAxisPoints[0], a);
}

TEST_F(WorldSpaceTool, DegenerateAxesKeepTheFrameFiniteAndEnterDoesNothing) {
    // Lies at (3, 0.75, 0.3), on the line through kO and kA, so the parallel case has two
    // different locators with one direction.
    const std::int32_t farA = AddLocator(kA * 1.5);
    struct Case {
        const char* name;
        Vect firstEnd;
        Vect secondEnd;
    };
    // An axis ending on the origin's locator; two axes along one line.
    const Case cases[] = {{"end on origin", kO, kB}, {"parallel", kA, kA * 1.5}};
    Tool* tool = StartTool();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        space.Reset();
        tool->Activate();
        DragHandle(*tool, Tool::kOrigin, kO);
        DragHandle(*tool, Tool::kTipX, k.firstEnd);
        DragHandle(*tool, Tool::kTipZ, k.secondEnd);
        // Shows that the drop did land on a locator. Without it a missed snap would leave an
        // undefined second axis, and the finite checks would say nothing about degenerate ones.
        ASSERT_NE(space.m_secondAxisPoints[0], -1);
        (void)farA;
        Render(*tool);
        for (int i = 0; i < Tool::kHandleCount; ++i)
            EXPECT_TRUE(Finite(tool->GetHandle(i))) << i;
        // A zero-length axis or the zero cross product of two parallel ones turns into NaN when it
        // is normalised, and that would spread into whatever uses the transform.
        EXPECT_TRUE(Finite(space.GetTransformParams().GetRotation()));
        EXPECT_TRUE(Finite(space.GetTransformParams().GetTranslation()));
        const int steps = main.GetUndoCount();
        view->Key(VK_RETURN);
        EXPECT_EQ(main.GetUndoCount(), steps);
        EXPECT_EQ(scene.applies, 0);
    }
}

TEST_F(WorldSpaceTool, ResetRestoresTheActivationIdsAndKeepsTheScalePoints) {
    // The ids are set before the tool starts, because the state found at activation is the one
    // Reset goes back to.
    space.m_origin = o;
    space.m_firstAxisPoints[0] = a;
    space.m_firstAxisDirection = 1;
    space.m_secondAxisPoints[0] = b;
    space.m_secondAxisDirection = 3;
    Tool* tool = StartTool();
    ExpectNear(tool->GetHandle(Tool::kOrigin), kO, 1e-12);
    EXPECT_EQ(tool->GetInstructionId(), 8001043);
    // Set after activation, so a Reset that put back the whole space would lose these two ids.
    space.m_scalePoints[0] = c;
    space.m_scalePoints[1] = a;

    DragHandle(*tool, Tool::kOrigin, kC);
    ASSERT_EQ(space.m_origin, c);
    ASSERT_EQ(space.m_firstAxisPoints[0], -1);
    // The reset is asked of the scene and not of the tool, yet handles, tip roles and instruction
    // have to follow as well as the ids.
    scene.ResetCoordinateSystemTool();
    EXPECT_EQ(space.m_origin, o);
    EXPECT_EQ(space.m_firstAxisPoints[0], a);
    EXPECT_EQ(space.m_secondAxisPoints[0], b);
    EXPECT_EQ(space.m_firstAxisDirection, 1);
    EXPECT_EQ(space.m_secondAxisDirection, 3);
    EXPECT_EQ(space.m_scalePoints[0], c);
    EXPECT_EQ(space.m_scalePoints[1], a);
    ExpectNear(tool->GetHandle(Tool::kOrigin), kO, 1e-12);
    EXPECT_EQ(tool->GetTipOfFirstAxis(), Tool::kTipX);
    EXPECT_EQ(tool->GetTipOfSecondAxis(), Tool::kTipZ);
    EXPECT_EQ(tool->GetInstructionId(), 8001043);
}

TEST_F(WorldSpaceTool, EnterValidatesOnceAndTheLocatorsMoveIntoTheFrame) {
    Tool* tool = StartTool();
    // Nothing to validate yet.
    view->Key(VK_RETURN);
    EXPECT_EQ(main.GetUndoCount(), 0);
    DragHandle(*tool, Tool::kOrigin, kO);
    DragHandle(*tool, Tool::kTipX, kA);
    DragHandle(*tool, Tool::kTipZ, kB);
    view->Key(VK_RETURN);
    EXPECT_EQ(main.GetUndoCount(), 1);
    EXPECT_EQ(scene.applies, 1);
    // A lies on the new X axis, B in the new XZ plane.
    const double lengthA = std::sqrt(kA.Dot(kA));
    // The new X axis runs from kO through A, so A keeps its distance to the origin, sqrt(4.29) or
    // about 2.07, as its x. B spans the XZ plane with that axis, on the positive Z side.
    ExpectNear(PositionOf(a), Vect(lengthA, 0.0, 0.0), 1e-9);
    EXPECT_NEAR(PositionOf(b).y, 0.0, 1e-9);
    EXPECT_GT(PositionOf(b).z, 0.0);
    // Taking back a single group must return the locator to its old place, which shows that the
    // whole validation is one undo step.
    main.UndoGroups(1);
    ExpectNear(PositionOf(a), kA, 1e-9);
}

TEST_F(WorldSpaceTool, NothingHappensWithoutACoordinateSystem) {
    // Removed before the tool starts, so activation, gizmo update, drag, Enter and drawing each
    // run with no coordinate system. The fixture's space still exists and must stay untouched.
    kernel.SetWorldSpace(nullptr);
    Tool* tool = StartTool();
    const Vect before = tool->GetHandle(Tool::kTipX);
    DragFromTo(before, kA);
    view->Key(VK_RETURN);
    EXPECT_EQ(main.GetUndoCount(), 0);
    EXPECT_EQ(space.m_firstAxisPoints[0], -1);
    Render(*tool);
}

// R = Rz Ry Rx rebuilt with Eigen from the angles gives the matrix back,
// also at and near gimbal lock.
TEST(WorldSpaceEuler, AnglesRebuildTheRotation) {
    const double half = M_PI / 2.0;
    // Each row holds the angles about x, y and z. A y of plus or minus half is gimbal lock, and
    // the two rows next to it make cos(y) tiny, where dividing by it loses accuracy.
    const double rows[][3] = {
        {0.3, -0.4, 1.2},         {2.9, 0.1, -3.0},         {-1.0, half, 0.7}, {0.4, -half, -0.2},
        {0.2, half - 1e-11, 0.5}, {1.1, -half + 1e-6, 2.0}, {0.0, 0.0, 0.0},   {3.1, 3.0, -3.1},
    };
    for (const auto& r : rows) {
        const Eigen::Matrix3d m = (Eigen::AngleAxisd(r[2], Eigen::Vector3d::UnitZ()) *
                                   Eigen::AngleAxisd(r[1], Eigen::Vector3d::UnitY()) *
                                   Eigen::AngleAxisd(r[0], Eigen::Vector3d::UnitX()))
                                      .toRotationMatrix();
        const CqvMatrix33 given(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1),
                                m(2, 2));
        const CtfTool::Vect e = CtfSnapWSTool::RotationToEuler(given);
        const Eigen::Matrix3d back = (Eigen::AngleAxisd(e.z, Eigen::Vector3d::UnitZ()) *
                                      Eigen::AngleAxisd(e.y, Eigen::Vector3d::UnitY()) *
                                      Eigen::AngleAxisd(e.x, Eigen::Vector3d::UnitX()))
                                         .toRotationMatrix();
        // Matrices are compared and not angles, because several triples give one rotation. At y =
        // half only x - z counts, so (-1.0, half, 0.7) and (-1.7, half, 0) are the same.
        EXPECT_LT((back - m).cwiseAbs().maxCoeff(), 1e-9) << r[0] << " " << r[1] << " " << r[2];
    }
}

} // namespace
