// The rotate and scale manipulators through the tool controller, and where
// the manipulators stand on a component selection over two meshes.
#include "ManipTestHarness.h"

#include "kernel/data/CqvActionManager.h"
#include "mesh/CqvFace.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTranslate.h"

#include <cmath>

namespace {

using namespace maniptest;

constexpr double kPi = 3.14159265358979323846;

class RotateScaleTest : public ManipFixture {
protected:
    CqvActionManager& Actions() { return main.GetActionManager(); }
    // The window pixel of a point of the manipulator's frame (unit = its size).
    CqvPoint FramePixel(const CtfManipTransformGeneral& manip, const Vect& local) {
        // Same frame as the drawing tests use: a local length of 1 covers 100 pixels at the
        // manipulator's position. The result is a window pixel, ready to be used in a mouse event.
        const Vect p = manip.GetPlacement().GetTranslation();
        const double s = context.GetWorldSizeOfPixels(p, 100);
        return WindowPixel(p + manip.GetPlacement().TransformVector(local) * s);
    }
};

// The cursor travels round the ring in several drag events, and the release must leave one action
// holding the whole turn. Start and end are mirror images about the centre column, so the angle
// between them is exactly 90 degrees.
TEST_F(RotateScaleTest, AQuarterTurnOfTheCursorAboutTheCentreTurnsTheObjectAQuarterAsOneAction) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowRotate();
    CtfManipRotate& rotate = manipulators->GetRotateManip();
    ASSERT_TRUE(rotate.IsActive());
    const CqvPoint centre = WindowPixel(Vect(0.0, 0.0, 0.0));
    ASSERT_EQ(centre.x, 200);
    // On the Z ring at 45 degrees, then round the centre to 135 degrees.
    const CqvPoint from(271, 129);
    // Window y grows downwards, so (271, 129) is 71 right of and 71 above the centre. Handle 3,
    // asserted below, is the Z ring.
    const CqvToolEvent down = Press(from);
    controller->PrepareButtonDown(down);
    ASSERT_EQ(controller->GetTarget(), &rotate);
    controller->OnButtonDown(down);
    ASSERT_EQ(rotate.GetPressedHandle(), 3);
    for (int degrees = 55; degrees <= 125; degrees += 10) {
        const double t = degrees * kPi / 180.0;
        // Sine is subtracted because window y points down. At 55 degrees the point is (257, 118).
        // These points are rounded to whole pixels, yet the final angle is checked to 1e-9, so
        // their rounding must not add up.
        controller->OnMouseDrag(DragTo(CqvPoint(200 + static_cast<int>(std::lround(100 * std::cos(t))),
                                                200 - static_cast<int>(std::lround(100 * std::sin(t))))));
    }
    const CqvPoint to(129, 129);
    controller->OnMouseDrag(DragTo(to));
    controller->OnButtonUp(DragTo(to));

    const Vect r = box->GetTransformParams().GetRotation();
    // The sign is left open: the test fixes the size of the turn and its axis, not the sense in
    // which the angle is counted.
    EXPECT_NEAR(std::fabs(r.z), kPi / 2.0, 1e-9);
    EXPECT_NEAR(r.x, 0.0, 1e-9);
    EXPECT_NEAR(r.y, 0.0, 1e-9);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    // The corner (1, 1, 1) turned a quarter about the view axis.
    const Vect corner = box->LocalToWorld(Vect(1.0, 1.0, 1.0));
    EXPECT_NEAR(std::fabs(corner.x), 1.0, 1e-9);
    // A quarter turn takes (1, 1) to (-1, 1) or (1, -1). The product is -1 either way, while an
    // unturned corner would give +1.
    EXPECT_NEAR(corner.x * corner.y, -1.0, 1e-9);
    Actions().Undo(1, false);
    EXPECT_NEAR(box->GetTransformParams().GetRotation().z, 0.0, 1e-15);
}

TEST_F(RotateScaleTest, AClickOnARingWithoutMotionCommitsOneActionThatChangesNothing) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowRotate();
    // A copy taken before the press, so the comparison at the end is against the old values and
    // not against the box's live parameters.
    const CsgTransformParams start(box->GetTransformParams());
    const CqvToolEvent down = Press(CqvPoint(271, 129));
    controller->PrepareButtonDown(down);
    controller->OnButtonDown(down);
    // No drag event comes between press and release. The release still records an action, and the
    // parameters must compare equal without a tolerance.
    controller->OnButtonUp(DragTo(CqvPoint(271, 129)));
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    EXPECT_TRUE(box->GetTransformParams() == start);
}

// With Ctrl held, the X handle leaves x at exactly 1 and scales y and z instead.
TEST_F(RotateScaleTest, ScaleXWithCtrlScalesTheOtherTwoAxesByTheRatioOfTheAxisPoints) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowScale();
    CtfManipScale& scale = manipulators->GetScaleManip();
    const CqvPoint from = FramePixel(scale, Vect(1.0, 0.0, 0.0));
    const CqvPoint to(from.x + 40, from.y);
    DragThroughController(from, to, 4, CqvToolEvent::kLeft | CqvToolEvent::kCtrl);

    const Eigen::Vector3d o(0.0, 0.0, 0.0);
    // The expected factor is worked out apart from the manipulator: the distance from the origin
    // to the point of the X axis nearest each cursor ray, end over start. With 40 pixels added to
    // about 100 it is roughly 1.4, and the check against 1.2 makes sure the drag was a real one.
    const double f = NearestOnLine(to, o, Eigen::Vector3d::UnitX()).norm() /
                     NearestOnLine(from, o, Eigen::Vector3d::UnitX()).norm();
    EXPECT_GT(f, 1.2);
    const Vect s = box->GetTransformParams().GetScaling();
    EXPECT_EQ(s.x, 1.0);
    EXPECT_NEAR(s.y, f, 1e-9);
    EXPECT_NEAR(s.z, f, 1e-9);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    EXPECT_EQ(scale.GetStretch().x, 1.0);
    Actions().Undo(1, false);
    EXPECT_EQ(box->GetTransformParams().GetScaling().y, 1.0);
    // Redo must bring back the dragged factor, not merely put an entry back on the undo list.
    Actions().Redo(1);
    EXPECT_NEAR(box->GetTransformParams().GetScaling().z, f, 1e-9);
}

TEST_F(RotateScaleTest, AScaleDragThroughTheCentreChangesNothing) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowScale();
    const CqvPoint from = FramePixel(manipulators->GetScaleManip(), Vect(1.0, 0.0, 0.0));
    // The drag ends where the axis point falls on the centre, so the ratio of distances would be 0
    // and flatten the box. The scaling must stay at exactly 1 instead.
    DragThroughController(from, WindowPixel(Vect(0.0, 0.0, 0.0)), 1);
    const Vect s = box->GetTransformParams().GetScaling();
    EXPECT_EQ(s.x, 1.0);
    EXPECT_EQ(s.y, 1.0);
    EXPECT_EQ(s.z, 1.0);
}

TEST_F(RotateScaleTest, FacesOfTwoMeshesPlaceTheManipulatorAtTheMeanCentroidWithTheLastMeshAsTarget) {
    CsgMesh* first = AddBox(Vect(-3.0, 0.0, 0.0));
    CsgMesh* second = AddBox(Vect(2.0, 1.0, 0.5));
    // Face mode is set before the faces are selected and before the manipulator is shown, since
    // its placement comes from the component selection.
    SetMode(CsgScene::kFaceMode);
    first->SetFaceSelected(0, true);
    first->SetFaceSelected(2, true);
    second->SetFaceSelected(4, true);
    controller->ShowTranslate();
    CtfManipTranslate& manip = manipulators->GetTranslateManip();
    Vect mean(0.0, 0.0, 0.0);
    for (auto [mesh, face] : {std::pair{first, 0}, std::pair{first, 2}, std::pair{second, 4}})
        mean += mesh->LocalToWorld(mesh->GetFace(face)->GetCentroid());
    // Each face weighs a third, whichever mesh it belongs to, so the first mesh counts twice.
    // Averaging per mesh first would give another point.
    mean *= 1.0 / 3.0;
    const Vect at = manip.GetPlacement().GetTranslation();
    EXPECT_NEAR(at.x, mean.x, 1e-12);
    EXPECT_NEAR(at.y, mean.y, 1e-12);
    EXPECT_NEAR(at.z, mean.z, 1e-12);
    // Guards the next check: the second box has the higher id, so it is the last mesh by id as
    // well as by creation.
    ASSERT_LT(first->GetId(), second->GetId());
    EXPECT_EQ(manip.GetTarget(), second);
    EXPECT_EQ(manip.GetTargets().size(), 2u);
    // The two faces of the first mesh share an edge: six corners, and four.
    EXPECT_EQ(manip.GetVertexCount(), 10);
}

} // namespace
