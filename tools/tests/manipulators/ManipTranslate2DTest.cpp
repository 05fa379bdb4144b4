// The image-space translate manipulator in a view locked to a shot: a drag
// moves the locator's marker to the image point under the release as one
// undoable marker move; a release after the magnifier closed, after
// deactivation, or in a view not locked to its shot moves nothing.
#include "../../shots/tests/LocatorKernelSupport.h"
#include "SnapTestHarness.h"

#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/manipulators/CtfManipTranslate2D.h"

namespace {

using toolstest::HarnessView;
using toolstest::RecordingHost;

// Adds a locator kernel to the recording host. The pointer is borrowed from the test document and
// stays null until SetUp fills it in.
class LocatorHost : public RecordingHost {
public:
    CqvLocatorKernel* GetLocatorKernel() override { return locators; }
    CqvLocatorKernel* locators = nullptr;
};

using ViewPane = toolstest::HarnessPaneView<640, 480>;

class Translate2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        shot = doc.AddShot(CqvVect3<double>(0.0, 0.0, 0.0));
        locatorId = doc.AddLocator(2, {shot});
        locator = doc.locators.GetLocator(locatorId);
        ASSERT_NE(locator, nullptr);
        ASSERT_NE(doc.locators.GetMarker(shot, locatorId), nullptr);
        // Frustum, image window and context share the 4:3 shape of 640 by 480, so the image fills
        // the view without distortion.
        camera.SetFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 100.0);
        camera.AttachToShot(CqvString(""), 0.0, 640.0, 0.0, 480.0, shot, 640, 480, nullptr);
        context.SetSize(640, 480);
        host.scene = &doc.scene;
        host.view = &view;
        host.locators = &doc.locators;
        host.ints["TF-MagnifierEnable"] = 0;
        // The host goes in before the selection and the activation, and the locator is selected
        // before Activate, which has to find it as the target.
        m_previous = CtfInstallToolHost(&host);
        doc.scene.SelectEntity(locator, false);
        manip.Activate();
        ASSERT_TRUE(manip.HasTarget());
    }
    void TearDown() override {
        // Deactivated while the test's host is still installed; the previous host returns after
        // that.
        manip.Deactivate();
        CtfInstallToolHost(m_previous);
    }
    CqvToolEvent At(const CqvPoint& p) { return CqvToolEvent(&view, CqvToolEvent::kLeft, p); }
    CqvVect2<double> Marker() {
        const CqvMarker* m = doc.locators.GetMarker(shot, locatorId);
        // The marker is looked up afresh on each call, so the value is current. A missing marker
        // reads as (-1, -1), which lies outside the image window.
        return m != nullptr ? CqvVect2<double>(m->x, m->y) : CqvVect2<double>(-1.0, -1.0);
    }

    lktest::Document doc;
    std::int32_t shot = 0;
    std::int32_t locatorId = 0;
    CsgLocator* locator = nullptr;
    // The order of these members matters: the context points to the camera and the view is built
    // on the context, so each must be declared after the one it uses.
    CsgCamera camera;
    CsgDrawContext context{&camera};
    ViewPane view{context};
    LocatorHost host;
    CtfManipTranslate2D manip;

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

TEST_F(Translate2DTest, ADragMovesTheMarkerByOneUndoableMove) {
    const CqvVect2<double> before = Marker();
    manip.OnButtonDown(At(CqvPoint(10, 460)));
    manip.OnMouseDrag(At(CqvPoint(100, 300)));
    EXPECT_EQ(manip.GetDragPoint().x, 100.0);
    // Window y 300 in a view 480 high becomes 480 - 300 = 180.
    EXPECT_EQ(manip.GetDragPoint().y, 180.0); // viewport pixels, y upwards
    // Counted after the drag but before the release, so the growth checked below comes from
    // OnButtonUp.
    const int undo = doc.Actions().GetUndoCount();
    manip.OnButtonUp(At(CqvPoint(200, 100)));
    // The marker lands on the image point under the release itself. The press at (10, 460) adds no
    // offset.
    const CqvPoint2d expected = context.WindowToImage(CqvPoint(200, 100));
    EXPECT_NEAR(Marker().x, expected.x, 1e-9);
    EXPECT_NEAR(Marker().y, expected.y, 1e-9);
    EXPECT_GT(doc.Actions().GetUndoCount(), undo);
    EXPECT_TRUE(manip.IsIdle());
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(Marker().x, before.x);
    EXPECT_EQ(Marker().y, before.y);
}

TEST_F(Translate2DTest, NothingMovesAfterDeactivationOrInAViewNotLockedToItsShot) {
    const CqvVect2<double> before = Marker();
    manip.OnButtonDown(At(CqvPoint(10, 460)));
    // Deactivated with the button still down, so the release that follows belongs to a drag that
    // no longer exists.
    manip.Deactivate();
    EXPECT_FALSE(manip.IsActive());
    manip.OnButtonUp(At(CqvPoint(200, 100)));
    EXPECT_EQ(Marker().x, before.x);
    EXPECT_EQ(Marker().y, before.y);

    manip.Activate();
    // Unlocked after Activate, so the manipulator is active again and the unlocked camera alone
    // has to stop the move. The undo count of 0 at the end covers both halves.
    camera.SetLocked(false);
    manip.OnButtonDown(At(CqvPoint(10, 460)));
    manip.OnButtonUp(At(CqvPoint(200, 100)));
    EXPECT_EQ(Marker().x, before.x);
    EXPECT_EQ(Marker().y, before.y);
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
}

TEST_F(Translate2DTest, AReleaseAfterTheMagnifierClosedMovesNothing) {
    // Has to be set before the press, since the test asks right after it whether the magnifier is
    // enabled.
    host.ints["TF-MagnifierEnable"] = 1;
    const CqvVect2<double> before = Marker();
    manip.OnButtonDown(At(CqvPoint(10, 460)));
    if (!manip.IsMagnifierEnabled())
        GTEST_SKIP() << "no magnifier window here";
    manip.OnMouseDrag(At(CqvPoint(20, 450)));
    // Closed in mid-drag: the release must then drop the move and record no action, although the
    // button went down and up as usual.
    manip.GetMagnifier().Close();
    manip.OnButtonUp(At(CqvPoint(200, 100)));
    EXPECT_EQ(Marker().x, before.x);
    EXPECT_EQ(Marker().y, before.y);
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
}

} // namespace
