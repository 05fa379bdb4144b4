// The pin manipulator through the tool controller: a vertex handle dropped on
// a snapped vertex of another box translates exactly; a second pin turns the
// box about the first as Eigen's FromTwoVectors does and stretches by the
// chosen scaling; the third and fourth pins stretch the other axes; Enter
// commits the sequence as one undoable transform; Backspace and Escape take
// pins back; degenerate destinations leave a finite placement.
#include "ManipTestHarness.h"

#include "kernel/data/CqvActionManager.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "tools/manipulators/CtfTRSlockManip.h"

#include <Eigen/Geometry>

namespace {

using namespace maniptest;

constexpr std::int32_t kBackspace = 1;
constexpr std::int32_t kEnter = 10;
constexpr std::int32_t kEscape = 12;

// Each test starts with one selected box under an active pin manipulator at level 1. The level is
// one more than the number of pins set, so a first pin leads to level 2 and a second to level 3.
class PinManipTest : public ManipFixture {
protected:
    void SetUp() override {
        ManipFixture::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the code
        // below would go on to use a fixture that was not fully set up.
        if (IsSkipped())
            return;
        // Moved box, and two fixed ones whose corners are the destinations.
        moving = AddBox(Vect(-3.0, -2.0, 0.0));
        fixed = AddBox(Vect(2.0, 2.0, 0.0), false);
        controller->ShowPinManipulator();
        pin = dynamic_cast<CtfTRSlockManip*>(manipulators->GetTRSLockManip());
        // GoogleTest does not run the test body after a fatal failure in SetUp, so the tests can
        // use pin without checking it for null.
        ASSERT_NE(pin, nullptr);
        ASSERT_TRUE(pin->IsActive());
        ASSERT_EQ(pin->GetPinTarget(), moving);
    }
    CqvActionManager& Actions() { return main.GetActionManager(); }
    CtfkToolProperties& Record() { return *host.GetToolProperties(10); }
    // Callers pass at most one true argument. With both false the third flag goes on, so exactly
    // one of the three scaling choices is set.
    void SetScaling(bool free, bool uniform) {
        Record().SetFreeScale(free);
        Record().SetUniformScale(uniform);
        Record().SetNoScale(!free && !uniform);
    }
    // Drags a handle of the moved box (its own coordinates) to a world point.
    void DragHandle(const Vect& local, const Vect& to) {
        // The handle is converted with the box's placement at the time of the call. The same local
        // corner can therefore be named again after earlier pins have moved, turned or stretched
        // the box.
        DragThroughController(WindowPixel(moving->LocalToWorld(local)), WindowPixel(to), 1);
    }
    // The first pin: the moved box's corner (1, 1, 1) onto the fixed box's
    // corner at (1, 1, 1), which leaves the moved box centred on the origin.
    void FirstPin() {
        // The fixed corner is (2, 2, 0) + (-1, -1, 1) = (1, 1, 1), and the moved corner starts at
        // (-3, -2, 0) + (1, 1, 1) = (-2, -1, 1). The pin thus translates by (3, 2, 0).
        DragHandle(Vect(1.0, 1.0, 1.0), fixed->LocalToWorld(Vect(-1.0, -1.0, 1.0)));
        // A failed assertion here returns from this helper only, and the calling test carries on.
        ASSERT_EQ(pin->GetLevel(), 2);
    }
    static void ExpectNear(const Vect& a, const Vect& b, double tolerance) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    // Looks at all sixteen matrix entries, so a NaN or an infinity in the rotation or scaling part
    // is found as well as one in the translation.
    static bool Finite(const CsgTransformParams& t) {
        const CqvMatrix4 m = t.GetMatrix();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (!std::isfinite(m(r, c)))
                    return false;
        return true;
    }

    CsgMesh* moving = nullptr;
    CsgMesh* fixed = nullptr;
    CtfTRSlockManip* pin = nullptr;
};

TEST_F(PinManipTest, AHandleDroppedOnASnappedVertexTranslatesExactlyAndEnterLeavesOneUndoableAction) {
    const CsgTransformParams before(moving->GetTransformParams());
    FirstPin();
    const Vect landed = moving->LocalToWorld(Vect(1.0, 1.0, 1.0));
    // A window pixel is too coarse to give this precision, so the result shows that the corner
    // took the snapped vertex's own coordinates.
    EXPECT_DOUBLE_EQ(landed.x, 1.0);
    EXPECT_DOUBLE_EQ(landed.y, 1.0);
    EXPECT_DOUBLE_EQ(landed.z, 1.0);
    // The box has already moved, yet nothing is recorded until the sequence is committed.
    EXPECT_EQ(Actions().GetUndoCount(), 0);

    // A second pin onto a third box's corner turns about the first pin.
    SetScaling(false, false);
    AddBox(Vect(-4.0, 4.0, 0.0), false);
    // A corner of the box just added: (-4, 4, 0) + (1, -1, 1).
    const Vect destination(-3.0, 3.0, 1.0);
    const Vect pin1(1.0, 1.0, 1.0);
    const Vect pin2World = moving->LocalToWorld(Vect(-1.0, 1.0, 1.0));
    std::vector<Vect> corners, startWorld;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs of x, y and z. For example, i = 5 has bits 0
        // and 2 set and gives (1, -1, 1).
        const Vect c((i & 1) ? 1.0 : -1.0, (i & 2) ? 1.0 : -1.0, (i & 4) ? 1.0 : -1.0);
        corners.push_back(c);
        startWorld.push_back(moving->LocalToWorld(c));
    }
    DragHandle(Vect(-1.0, 1.0, 1.0), destination);
    EXPECT_EQ(pin->GetLevel(), 3);
    // Turns the direction (-2, 0, 0) onto (-4, 2, 0), about 26.6 degrees. FromTwoVectors ignores
    // the lengths, which suits the no-scale setting chosen above.
    const Eigen::Matrix3d r =
        Eigen::Quaterniond::FromTwoVectors(E(pin2World - pin1), E(destination - pin1)).toRotationMatrix();
    for (int i = 0; i < 8; ++i) {
        // Measured from pin 1, turned, then put back, so pin 1 itself stays fixed. Testing all
        // eight corners also exposes a wrong twist about the pinned direction, which the two pins
        // alone would not show.
        const Eigen::Vector3d expected = r * (E(startWorld[i]) - E(pin1)) + E(pin1);
        const Vect got = moving->LocalToWorld(corners[i]);
        EXPECT_NEAR(got.x, expected.x(), 1e-9) << i;
        EXPECT_NEAR(got.y, expected.y(), 1e-9) << i;
        EXPECT_NEAR(got.z, expected.z(), 1e-9) << i;
    }
    const CsgTransformParams placed(moving->GetTransformParams());

    controller->OnKeyDown(Key(kEnter));
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    EXPECT_EQ(pin->GetLevel(), 1);
    EXPECT_TRUE(moving->GetTransformParams() == placed);
    Actions().Undo(1, false);
    // A single undo passes over both pins and returns to the placement before the first.
    EXPECT_TRUE(moving->GetTransformParams() == before);
}

TEST_F(PinManipTest, AFirstDragEndingOffAnySnapPutsTheBoxBackAtLevelOne) {
    const CsgTransformParams before(moving->GetTransformParams());
    DragThroughController(WindowPixel(moving->LocalToWorld(Vect(1.0, 1.0, 1.0))), CqvPoint(30, 380), 1);
    EXPECT_EQ(pin->GetLevel(), 1);
    EXPECT_TRUE(moving->GetTransformParams() == before);
    EXPECT_EQ(Actions().GetUndoCount(), 0);
}

TEST_F(PinManipTest, BackspaceTakesTheLastPinBackAndEscapeEveryPin) {
    const CsgTransformParams before(moving->GetTransformParams());
    FirstPin();
    // Its corner (-4, 0, 0) + (1, 1, 1) = (-3, 1, 1) gives the second pin a vertex to snap to.
    AddBox(Vect(-4.0, 0.0, 0.0), false);
    DragHandle(Vect(-1.0, 1.0, 1.0), Vect(-3.0, 1.0, 1.0));
    ASSERT_EQ(pin->GetLevel(), 3);
    // The history entry for level 3 is the placement from before the second pin, which the first
    // Backspace has to bring back.
    const CsgTransformParams afterFirst(pin->GetHistory(3));

    controller->OnKeyDown(Key(kBackspace));
    EXPECT_EQ(pin->GetLevel(), 2);
    EXPECT_TRUE(moving->GetTransformParams() == afterFirst);
    controller->OnKeyDown(Key(kBackspace));
    EXPECT_EQ(pin->GetLevel(), 1);
    EXPECT_TRUE(moving->GetTransformParams() == before);

    // Pinning again from the start also shows that the Backspaces left the manipulator ready for a
    // new sequence.
    FirstPin();
    DragHandle(Vect(-1.0, 1.0, 1.0), Vect(-3.0, 1.0, 1.0));
    ASSERT_EQ(pin->GetLevel(), 3);
    controller->OnKeyDown(Key(kEscape));
    EXPECT_EQ(pin->GetLevel(), 1);
    EXPECT_TRUE(moving->GetTransformParams() == before);
    EXPECT_EQ(Actions().GetUndoCount(), 0);
}

TEST_F(PinManipTest, TheSecondPinStretchesByTheChosenScaling) {
    AddBox(Vect(-4.0, 4.0, 0.0), false);
    const Vect destination(-3.0, 3.0, 1.0);
    // From pin 1 at (1, 1, 1) the destination is (-4, 2, 0) away, a length of sqrt(20), while pin
    // 2 is 2 away. The factor is about 2.236.
    const double f = std::sqrt(20.0) / 2.0; // |destination - pin 1| / |pin 2 - pin 1|
    struct Case {
        const char* name;
        bool free, uniform;
        Vect scaling;
        bool pin2OnDestination;
    } cases[] = {
        {"noscale", false, false, Vect(1.0, 1.0, 1.0), false},
        {"uniform", false, true, Vect(f, f, f), true},
        {"free", true, false, Vect(f, 1.0, 1.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScaling(c.free, c.uniform);
        FirstPin();
        DragHandle(Vect(-1.0, 1.0, 1.0), destination);
        ASSERT_EQ(pin->GetLevel(), 3);
        // Pins 1 and 2 differ only in the box's own x, so the first stretched axis is 1. In the
        // free case this is why f appears in x alone.
        EXPECT_EQ(pin->GetFirstScaleAxis(), 1);
        ExpectNear(moving->GetTransformParams().GetScaling(), c.scaling, 1e-12);
        const Vect pin2 = moving->LocalToWorld(Vect(-1.0, 1.0, 1.0));
        const Vect pin1 = moving->LocalToWorld(Vect(1.0, 1.0, 1.0));
        ExpectNear(pin1, Vect(1.0, 1.0, 1.0), 1e-12);
        if (c.pin2OnDestination) {
            ExpectNear(pin2, destination, 1e-9);
        } else {
            // Without scaling, pin 2 can reach the direction of the destination but not its
            // distance. It stays 2 units from pin 1, at about (-0.789, 1.894, 1).
            const Vect u = (destination - pin1) * (1.0 / std::sqrt((destination - pin1).Dot(destination - pin1)));
            ExpectNear(pin2, pin1 + u * 2.0, 1e-9);
        }
        // Drops both pins so that the next case starts with the box in its original place,
        // unscaled, which FirstPin relies on.
        controller->OnKeyDown(Key(kEscape));
        ASSERT_EQ(pin->GetLevel(), 1);
    }
}

TEST_F(PinManipTest, TheThirdPinStretchesASecondAxisAndALevelFourFactorOfZeroIsNotApplied) {
    SetScaling(true, false);
    AddBox(Vect(-4.0, 0.0, 0.0), false);
    // This box supplies two destinations: (1, -3, 1) for pin 3 and (3, -3, 1) for pin 4.
    AddBox(Vect(2.0, -4.0, 0.0), false);
    FirstPin();
    // Pin 2 along -x, twice as far: x doubles.
    DragHandle(Vect(-1.0, 1.0, 1.0), Vect(-3.0, 1.0, 1.0));
    ASSERT_EQ(pin->GetLevel(), 3);
    // Pin 2 goes from x = -1 to x = -3 with pin 1 fixed at x = 1, so the distance grows from 2 to
    // 4.
    ExpectNear(moving->GetTransformParams().GetScaling(), Vect(2.0, 1.0, 1.0), 1e-12);
    // Pin 3 along -y, twice as far: y doubles.
    DragHandle(Vect(1.0, -1.0, 1.0), Vect(1.0, -3.0, 1.0));
    ASSERT_EQ(pin->GetLevel(), 4);
    EXPECT_EQ(pin->GetSecondScaleAxis(), 2);
    ExpectNear(moving->GetTransformParams().GetScaling(), Vect(2.0, 2.0, 1.0), 1e-9);
    ExpectNear(moving->LocalToWorld(Vect(1.0, -1.0, 1.0)), Vect(1.0, -3.0, 1.0), 1e-9);
    ExpectNear(moving->LocalToWorld(Vect(1.0, 1.0, 1.0)), Vect(1.0, 1.0, 1.0), 1e-9);
    // Pin 4 on z, dropped level with pin 3: a factor of zero.
    const CsgTransformParams before4(moving->GetTransformParams());
    // The handle is 2 units from pin 3 in z, but the destination has pin 3's z of 1. The factor
    // would be 0 / 2 = 0 and would flatten the box, so the level and the scaling must stay as they
    // were.
    DragHandle(Vect(1.0, -1.0, -1.0), Vect(3.0, -3.0, 1.0));
    EXPECT_EQ(pin->GetLevel(), 4);
    ExpectNear(moving->GetTransformParams().GetScaling(), before4.GetScaling(), 1e-12);
    EXPECT_TRUE(Finite(moving->GetTransformParams()));

    controller->OnKeyDown(Key(kEnter));
    // The refused fourth pin does not spoil the sequence: Enter still records the first three pins
    // as one action.
    EXPECT_EQ(Actions().GetUndoCount(), 1);
}

TEST_F(PinManipTest, ADestinationOnTheFirstPinLeavesAFinitePlacement) {
    SetScaling(true, false);
    FirstPin();
    const CsgTransformParams placed(moving->GetTransformParams());
    // Pin 2 dropped on the fixed box's corner where pin 1 already stands.
    DragHandle(Vect(-1.0, 1.0, 1.0), Vect(1.0, 1.0, 1.0));
    EXPECT_TRUE(Finite(moving->GetTransformParams()));
    ExpectNear(moving->LocalToWorld(Vect(1.0, 1.0, 1.0)), Vect(1.0, 1.0, 1.0), 1e-12);
    // A tolerance of 0.0 demands equal values. With pins 1 and 2 at one point there is no
    // direction to turn to and the stretch would be 0 / 2, so the scaling has to stay untouched.
    ExpectNear(moving->GetTransformParams().GetScaling(), placed.GetScaling(), 0.0);
    controller->OnKeyDown(Key(kEnter));
    EXPECT_TRUE(Finite(moving->GetTransformParams()));
}

TEST_F(PinManipTest, TheObjectOfLowestIdIsPinnedAndDeactivationCommits) {
    CsgMesh* later = AddBox(Vect(3.0, -3.0, 0.0));
    controller->ShowPinManipulator();
    // Either box may have the lower id, so the expected target is worked out from the ids and not
    // from the order of creation.
    EXPECT_EQ(pin->GetPinTarget(), moving->GetId() < later->GetId() ? moving : later);
    scene.DeselectEntity(later, false);
    // Shown again so that the manipulator takes its target from the changed selection, which now
    // holds just the first box.
    controller->ShowPinManipulator();
    ASSERT_EQ(pin->GetPinTarget(), moving);
    const CsgTransformParams before(moving->GetTransformParams());
    FirstPin();
    // Switching to another manipulator ends the pin sequence as Enter would, so the pinned
    // placement is recorded and not lost.
    controller->ShowTranslate();
    EXPECT_FALSE(pin->IsActive());
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    Actions().Undo(1, false);
    EXPECT_TRUE(moving->GetTransformParams() == before);
}

} // namespace

namespace {

using namespace maniptest;

TEST_F(PinManipTest, ReactivationInTheMiddleOfASequenceCommitsWhatWasPinned) {
    const CsgTransformParams before(moving->GetTransformParams());
    FirstPin();
    const CsgTransformParams placed(moving->GetTransformParams());
    // The controller switches the shown manipulator on again on scene news.
    controller->ReactivateShownManipulator();
    // Level 1 together with the unchanged placement below tells a commit from a cancel, which
    // would also return to level 1 but put the box back.
    EXPECT_EQ(pin->GetLevel(), 1);
    EXPECT_TRUE(moving->GetTransformParams() == placed);
    ASSERT_EQ(Actions().GetUndoCount(), 1);
    Actions().Undo(1, false);
    EXPECT_TRUE(moving->GetTransformParams() == before);
}

} // namespace
