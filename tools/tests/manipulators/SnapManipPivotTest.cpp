// The snap manipulator and the pivot placement tool through the tool
// controller: a grabbed vertex lands exactly on a vertex of another box as
// one action, a release over nothing records nothing; a pivot dragged onto a
// vertex lands there with the vertex normal as its axis, as one action; a
// typed X coordinate moves the object undoably.
#include "ManipTestHarness.h"

#include "kernel/data/CqvActionManager.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfPivotPlacementTool.h"
#include "tools/manipulators/CtfSnapManip.h"

namespace {

using namespace maniptest;

class SnapPivotTest : public ManipFixture {
protected:
    CqvActionManager& Actions() { return main.GetActionManager(); }
    Vect WorldVertex(CsgMesh& mesh, const Vect& local) { return mesh.LocalToWorld(local); }
};

TEST_F(SnapPivotTest, AGrabbedVertexDraggedOntoAnotherBoxsVertexLandsExactlyOnIt) {
    CsgMesh* moving = AddBox(Vect(-3.0, -2.0, 0.0));
    CsgMesh* fixed = AddBox(Vect(2.0, 2.0, 0.0), false);
    controller->ShowSnapManipulator();
    CtfSnapManip& snap = manipulators->GetSnapManip();
    ASSERT_TRUE(snap.IsActive());
    // With the places above, the grabbed corner is at (-2, -1, 1) and the target at (1, 1, 1).
    // Both are read before the drag, since the first moves with the box.
    const Vect grabbed = moving->LocalToWorld(Vect(1.0, 1.0, 1.0));
    const Vect target = fixed->LocalToWorld(Vect(-1.0, -1.0, 1.0));
    const CqvPoint from = WindowPixel(grabbed);
    const CqvPoint to = WindowPixel(target);

    const CqvToolEvent down = Press(from);
    controller->PrepareButtonDown(down);
    ASSERT_EQ(controller->GetTarget(), &snap);
    controller->OnButtonDown(down);
    // The grabbed point is the vertex itself and not the spot under the cursor. An offset here
    // would carry through to the landing place.
    EXPECT_EQ(snap.GetGrabbedPoint().x, grabbed.x);
    EXPECT_EQ(snap.GetGrabbedPoint().y, grabbed.y);
    // Multiplying before dividing keeps the integer steps even and ends exactly on the target
    // pixel. A distance of 10 gives offsets 2, 5, 7 and 10.
    for (int i = 1; i <= 4; ++i)
        controller->OnMouseDrag(DragTo(CqvPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4)));
    EXPECT_TRUE(snap.IsSnapped());
    controller->OnButtonUp(DragTo(to));

    const Vect landed = moving->LocalToWorld(Vect(1.0, 1.0, 1.0));
    // Exact comparison is possible because the needed translation, (3, 2, 0), and all the
    // coordinates involved are represented exactly in floating point.
    EXPECT_EQ(landed.x, target.x);
    EXPECT_EQ(landed.y, target.y);
    EXPECT_EQ(landed.z, target.z);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    Actions().Undo(1, false);
    EXPECT_EQ(moving->GetTransformParams().GetTranslation().x, -3.0);
    EXPECT_EQ(moving->GetTransformParams().GetTranslation().y, -2.0);
}

TEST_F(SnapPivotTest, AReleaseOverEmptySpacePutsTheSelectionBackAndRecordsNothing) {
    CsgMesh* moving = AddBox(Vect(-3.0, -2.0, 0.0));
    AddBox(Vect(2.0, 2.0, 0.0), false);
    controller->ShowSnapManipulator();
    const CsgTransformParams start(moving->GetTransformParams());
    const CqvPoint from = WindowPixel(moving->LocalToWorld(Vect(1.0, 1.0, 1.0)));
    const CqvToolEvent down = Press(from);
    controller->PrepareButtonDown(down);
    controller->OnButtonDown(down);
    controller->OnMouseDrag(DragTo(CqvPoint(380, 30)));
    // Live, the box follows the cursor.
    EXPECT_NE(moving->GetTransformParams().GetTranslation().x, -3.0);
    // Nothing to snap to lies under this pixel, and that is what makes the release below a cancel.
    EXPECT_FALSE(manipulators->GetSnapManip().IsSnapped());
    controller->OnButtonUp(DragTo(CqvPoint(380, 30)));
    // The live move during the drag has to be taken back in full, since no action is recorded that
    // could undo it.
    EXPECT_TRUE(moving->GetTransformParams() == start);
    EXPECT_EQ(Actions().GetUndoCount(), 0);
}

TEST_F(SnapPivotTest, WithSnapAxeOnACursorAlongTheXAxisImageSnapsOntoThatAxis) {
    CsgMesh* moving = AddBox(Vect(-3.0, -2.0, 0.0));
    // The test depends on this setting but does not change it, so a different starting value stops
    // it here and not at a less clear check below.
    ASSERT_TRUE(host.GetToolProperties(17)->GetSnapAxis());
    controller->ShowSnapManipulator();
    CtfSnapManip& snap = manipulators->GetSnapManip();
    const Vect grabbed = moving->LocalToWorld(Vect(1.0, 1.0, 1.0));
    const CqvPoint from = WindowPixel(grabbed);
    const CqvToolEvent down = Press(from);
    controller->PrepareButtonDown(down);
    controller->OnButtonDown(down);
    // The cursor moves 60 pixels sideways on the same pixel row. No second box exists in this
    // test, so the snap has to come from the axis through the grabbed vertex.
    controller->OnMouseDrag(DragTo(CqvPoint(from.x + 60, from.y)));
    EXPECT_TRUE(snap.IsSnapped());
    EXPECT_GT(snap.GetDestination().x, grabbed.x + 1.0);
    // On the X axis through the grabbed point, y and z keep their grabbed values while x is free
    // to change.
    EXPECT_NEAR(snap.GetDestination().y, grabbed.y, 1e-12);
    EXPECT_NEAR(snap.GetDestination().z, grabbed.z, 1e-12);
    controller->OnButtonUp(DragTo(CqvPoint(from.x + 60, from.y)));
    EXPECT_EQ(main.GetActionManager().GetUndoCount(), 1);
    EXPECT_NEAR(moving->GetTransformParams().GetTranslation().y, -2.0, 1e-12);
}

TEST_F(SnapPivotTest, ShiftWithoutATransformManipulatorShownDoesNotEnterPivotEditing) {
    CsgMesh* moving = AddBox(Vect(-3.0, -2.0, 0.0));
    controller->ShowSnapManipulator();
    CtfSnapManip& snap = manipulators->GetSnapManip();
    const CqvToolEvent down =
        Press(WindowPixel(moving->LocalToWorld(Vect(1.0, 1.0, 1.0))), CqvToolEvent::kLeft | CqvToolEvent::kShift);
    controller->PrepareButtonDown(down);
    ASSERT_EQ(controller->GetTarget(), &snap);
    controller->OnButtonDown(down);
    // The press is an ordinary grab in spite of the Shift flag, so the help message stays the snap
    // manipulator's own.
    EXPECT_FALSE(snap.IsPivotMode());
    EXPECT_EQ(snap.GetHelpMessageId(), 8000085);
    controller->OnButtonUp(DragTo(CqvPoint(0, 0)));
}

TEST_F(SnapPivotTest, APressOnAnUnselectedVertexInVertexModeDoesNotGrab) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    SetMode(CsgScene::kVertexMode);
    const int selected = 6;
    box->SetVertexSelected(selected, true);
    controller->ShowSnapManipulator();
    CtfSnapManip& snap = manipulators->GetSnapManip();
    // This corner belongs to a vertex other than the selected one. The target settled by
    // PrepareButtonDown already tells whether a grab would follow, so neither press needs to be
    // carried through.
    CqvToolEvent down = Press(WindowPixel(box->LocalToWorld(Vect(-1.0, -1.0, 1.0))));
    controller->PrepareButtonDown(down);
    EXPECT_NE(controller->GetTarget(), &snap);
    const CqvVertex* v = box->GetVertex(selected);
    // The pixel comes from the stored position of the selected vertex, so the test needs no
    // knowledge of which corner has that index.
    down = Press(WindowPixel(box->LocalToWorld(Vect(v->x, v->y, v->z))));
    controller->PrepareButtonDown(down);
    EXPECT_EQ(controller->GetTarget(), &snap);
}

class PivotTest : public SnapPivotTest {
protected:
    CtfManipTranslate& Translate() { return manipulators->GetTranslateManip(); }
};

TEST_F(PivotTest, APivotDraggedOntoAVertexLandsThereAlongTheVertexNormalAsOneAction) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    // The manipulator stands at the box's origin, so this pixel is where the pivot is picked up.
    const CqvPoint centre = WindowPixel(Vect(0.0, 0.0, 0.0));
    const Vect corner(1.0, 1.0, 1.0);
    const CqvPoint to = WindowPixel(corner);
    // Shift goes with the press, the moves and the release alike, as if the key were held for the
    // whole drag.
    const std::uint32_t flags = CqvToolEvent::kLeft | CqvToolEvent::kShift;
    const CqvToolEvent down = Press(centre, flags);
    controller->PrepareButtonDown(down);
    ASSERT_EQ(controller->GetTarget(), &Translate());
    controller->OnButtonDown(down);
    ASSERT_TRUE(Translate().IsPivotMode());
    EXPECT_EQ(Translate().GetHelpMessageId(), 8000121);
    controller->OnMouseDrag(DragTo(CqvPoint((centre.x + to.x) / 2, (centre.y + to.y) / 2), flags));
    controller->OnMouseDrag(DragTo(to, flags));
    controller->OnButtonUp(DragTo(to, flags));

    const Vect pivot = box->GetTransformParams().GetRotationPivot();
    // The box sits untransformed at the origin, so its local coordinates equal the world ones and
    // the pivot can be compared with the corner directly.
    EXPECT_EQ(pivot.x, 1.0);
    EXPECT_EQ(pivot.y, 1.0);
    EXPECT_EQ(pivot.z, 1.0);
    const Vect at = Translate().GetPlacement().GetTranslation();
    EXPECT_EQ(at.x, 1.0);
    EXPECT_EQ(at.z, 1.0);
    // The box stays where it was.
    EXPECT_EQ(box->LocalToWorld(Vect(-1.0, -1.0, -1.0)).x, -1.0);
    const Vect normal = box->GetVertex(6)->GetNormal();
    const Vect axis = Translate().GetPivotTool().GetPivotAxis();
    // The vertex normal need not have unit length, so it is divided by its length before the
    // comparison with the axis.
    const double length = std::sqrt(normal.Dot(normal));
    EXPECT_NEAR(axis.x, normal.x / length, 1e-12);
    EXPECT_NEAR(axis.y, normal.y / length, 1e-12);
    EXPECT_NEAR(axis.z, normal.z / length, 1e-12);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    Actions().Undo(1, false);
    EXPECT_EQ(box->GetTransformParams().GetRotationPivot().x, 0.0);
    // Undo must bring the manipulator back along with the stored pivot, or the two would stand in
    // different places.
    EXPECT_EQ(Translate().GetPlacement().GetTranslation().x, 0.0);
}

TEST_F(PivotTest, APivotDraggedToTheMiddleOfAnEdgeTakesTheMidpointAndTheEdgeAsAxis) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    const CqvPoint centre = WindowPixel(Vect(0.0, 0.0, 0.0));
    // Near the middle of the front right edge, from (1, -1, 1) to (1, 1, 1).
    const CqvPoint to = WindowPixel(Vect(1.0, 0.05, 1.0));
    const std::uint32_t flags = CqvToolEvent::kLeft | CqvToolEvent::kShift;
    const CqvToolEvent down = Press(centre, flags);
    controller->PrepareButtonDown(down);
    controller->OnButtonDown(down);
    controller->OnMouseDrag(DragTo(to, flags));
    controller->OnButtonUp(DragTo(to, flags));
    const Vect pivot = box->GetTransformParams().GetRotationPivot();
    // The release was aimed at y = 0.05, yet the pivot takes y = (-1 + 1) / 2 = 0 exactly. A pivot
    // that merely followed the cursor would fail here.
    EXPECT_EQ(pivot.x, 1.0);
    EXPECT_EQ(pivot.y, 0.0);
    EXPECT_EQ(pivot.z, 1.0);
    const Vect axis = Translate().GetPivotTool().GetPivotAxis();
    // The edge may be read from either end, giving (0, 1, 0) or (0, -1, 0), so the sign is left
    // out of the check.
    EXPECT_EQ(std::fabs(axis.y), 1.0);
    EXPECT_EQ(axis.x, 0.0);
    // The edge's direction becomes the reference the manipulators turn onto.
    EXPECT_EQ(std::fabs(CtfManipTransformGeneral::GetReferenceDirection().y), 1.0);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
}

TEST_F(PivotTest, ATypedXMovesTheObjectUndoably) {
    CsgMesh* box = AddBox(Vect(0.5, 0.0, 0.0));
    controller->ShowTranslate();
    CtfkToolProperties* record = host.GetToolProperties(5);
    ASSERT_NE(record, nullptr);
    // Showing the manipulator has already filled the record with the object's position, so a typed
    // value replaces a current one.
    EXPECT_EQ(record->GetPivotPosition()[0], 0.5);
    record->SetPivotX(2.5);
    // The record is written first and the manipulator told afterwards. The typed X is an absolute
    // coordinate: the box goes from 0.5 to 2.5, not by 2.5 to 3.0.
    Translate().OnToolPropertiesChanged();
    EXPECT_EQ(box->GetTransformParams().GetTranslation().x, 2.5);
    EXPECT_EQ(Translate().GetPlacement().GetTranslation().x, 2.5);
    EXPECT_EQ(record->GetPlacementState(), 0);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    Actions().Undo(1, false);
    EXPECT_EQ(box->GetTransformParams().GetTranslation().x, 0.5);
}

TEST_F(PivotTest, ShiftTogglesThePivotHelpUnlessEditPivotIsOn) {
    AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    constexpr std::int32_t kShift = 7;
    EXPECT_EQ(Translate().GetHelpMessageId(), 8000077);
    // The key-down event carries the Shift flag and the key-up event does not, matching the state
    // of the modifier after each of them.
    controller->OnKeyDown(Key(kShift, CqvToolEvent::kShift));
    EXPECT_EQ(Translate().GetHelpMessageId(), 8000121);
    controller->OnKeyUp(Key(kShift));
    EXPECT_EQ(Translate().GetHelpMessageId(), 8000077);

    // With pivot editing switched on in the record, letting go of Shift must not bring back the
    // ordinary help message.
    host.GetToolProperties(5)->SetEditPivot(true);
    controller->OnKeyDown(Key(kShift, CqvToolEvent::kShift));
    controller->OnKeyUp(Key(kShift));
    EXPECT_EQ(Translate().GetHelpMessageId(), 8000121);
}

} // namespace
