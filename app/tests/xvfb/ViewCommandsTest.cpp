// The view commands on the program's real 3D view: Fit and Frame All leave
// the view alone when they have nothing to do, Frame Selected brings the
// whole selection into View 1, and Look at Selected centres it without a
// dolly tool.
#include "CommandTestSupport.h"

#include "app/shell/CtfScene.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "toolkit/frames/CgdSplitter.h"
#include "tools/navigation/CtfDollyTool.h"

#include <algorithm>

using namespace commandtest;

namespace {

class ViewCommands : public CommandTest {
protected:
    Ctf3DView& View1() {
        CgdSplitter& splitter = *Frame().GetSplitter();
        splitter.ShowSinglePane();
        splitter.SetCurrentPane(Frame().Get3DView(0));
        QApplication::processEvents();
        return *Frame().Get3DView(0);
    }
    // The camera's placement and frustum, as numbers.
    static std::vector<double> Pose(const CsgCamera& camera) {
        std::vector<double> values;
        const CsgTransformParams& t = camera.GetTransformParams();
        for (const Vect& v : {t.GetTranslation(), t.GetRotation()})
            values.insert(values.end(), {v.x, v.y, v.z});
        for (double f : camera.GetFrustum())
            values.push_back(f);
        return values;
    }
    // A selected plate far ahead of the view and a little off its centre,
    // thin along the line of sight so that framing its largest side frames
    // all of it.
    CsgMesh* FarCube() {
        CsgMesh* mesh = AddCube();
        mesh->GetTransformParams().SetTranslation(Vect(6.0, -4.0, -300.0));
        mesh->GetTransformParams().SetScaling(Vect(4.0, 3.0, 0.05));
        mesh->OnPropertyChanged(-1);
        Db().AddToSelection(mesh->GetId());
        return mesh;
    }
    // The box's corners in the view's pixels (y up).
    std::vector<CqvPoint2d> ProjectedCorners(Ctf3DView& view, const CsgBoundingBox& box) {
        std::vector<CqvPoint2d> corners;
        const Vect c = box.GetCenter(), s = box.GetSize();
        for (int i = 0; i < 8; ++i) {
            const Vect p(c.x + ((i & 1) ? 0.5 : -0.5) * s.x, c.y + ((i & 2) ? 0.5 : -0.5) * s.y,
                         c.z + ((i & 4) ? 0.5 : -0.5) * s.z);
            corners.push_back(view.GetDrawContext()->Project({p.x, p.y, p.z, 1.0}));
        }
        return corners;
    }
    bool Inside(Ctf3DView& view, const CqvPoint2d& p) {
        return p.x >= 0.0 && p.y >= 0.0 && p.x <= view.GetWidth() && p.y <= view.GetHeight();
    }
};

} // namespace

TEST_F(ViewCommands, FitOnAnUnlockedViewAndFrameAllOnAnEmptySceneDoNothing) {
    ASSERT_TRUE(Start());
    Ctf3DView& view = View1();
    ASSERT_FALSE(view.IsViewLocked());
    const std::vector<double> before = Pose(*view.GetCamera());
    Frame().FitToView();
    EXPECT_EQ(Pose(*view.GetCamera()), before);
    CsgBoundingBox box;
    ASSERT_FALSE(Doc().GetScene()->GetSceneBox(box));
    Frame().FrameAll();
    EXPECT_EQ(Pose(*view.GetCamera()), before);
}

TEST_F(ViewCommands, AfterFrameSelectedTheSelectionLiesInsideView1) {
    ASSERT_TRUE(Start());
    Ctf3DView& view = View1();
    FarCube();
    // A second, unselected object far away stays out of the frame's concern.
    AddCube()->GetTransformParams().SetTranslation(Vect(-300.0, 0.0, 0.0));
    CsgBoundingBox box;
    ASSERT_TRUE(Doc().GetScene()->GetSelectionBox(box));
    auto spread = [&] {
        double low = 1e300, high = -1e300;
        for (const CqvPoint2d& p : ProjectedCorners(view, box)) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        return high - low;
    };
    ASSERT_LT(spread(), 0.2 * view.GetWidth()) << "the fixture starts small in the view";

    Frame().FrameSelected();
    for (const CqvPoint2d& p : ProjectedCorners(view, box))
        EXPECT_TRUE(Inside(view, p)) << p.x << ", " << p.y;
    EXPECT_GT(spread(), 0.3 * view.GetWidth());

    // Pixel probes: the cube covers the projected centre, the corner of the
    // view shows the background.
    const QImage picture = GrabView(0);
    ASSERT_FALSE(picture.isNull());
    const Vect c = box.GetCenter();
    const CqvPoint2d centre = view.GetDrawContext()->Project({c.x, c.y, c.z, 1.0});
    const QRgb background = picture.pixel(1, 1);
    const int x = static_cast<int>(centre.x), y = picture.height() - 1 - static_cast<int>(centre.y);
    ASSERT_TRUE(picture.rect().contains(x, y));
    EXPECT_NE(picture.pixel(x, y), background);
}

TEST_F(ViewCommands, LookAtSelectedWithoutADollyToolStillCentresTheView) {
    ASSERT_TRUE(Start());
    Ctf3DView& view = View1();
    // The program has one; without it the view still centres.
    Doc().GetToolController().RemoveSecondaryTool("CtfDollyTool");
    ASSERT_EQ(Doc().GetToolController().FindTool("CtfDollyTool"), nullptr);
    FarCube();
    CsgBoundingBox box;
    ASSERT_TRUE(Doc().GetScene()->GetSelectionBox(box));
    const Vect c = box.GetCenter();
    Frame().LookAtSelected();
    const CqvPoint2d centre = view.GetDrawContext()->Project({c.x, c.y, c.z, 1.0});
    EXPECT_NEAR(centre.x, view.GetWidth() / 2.0, 1.0);
    EXPECT_NEAR(centre.y, view.GetHeight() / 2.0, 1.0);
}

TEST_F(ViewCommands, LookAtSelectedGivesTheDollyTheViewsImagePlaneDistance) {
    ASSERT_TRUE(Start());
    Ctf3DView& view = View1();
    auto* dolly = dynamic_cast<CtfDollyTool*>(Doc().GetToolController().FindTool("CtfDollyTool"));
    ASSERT_NE(dolly, nullptr);
    dolly->SetResetDistance(-1.0);
    FarCube();
    Frame().LookAtSelected();
    ASSERT_NE(view.GetCamera(), nullptr);
    EXPECT_EQ(dolly->GetResetDistance(), view.GetCamera()->GetImagePlaneDistance());
    EXPECT_GT(dolly->GetResetDistance(), 0.0);
}

TEST_F(ViewCommands, LockViewTogglesAViewThatLooksThroughACamera) {
    ASSERT_TRUE(Start());
    Ctf3DView& view = View1();
    Frame().ToggleLockView();
    EXPECT_FALSE(view.IsViewLocked()) << "no camera to lock to";
    auto* camera = new CsgCamera;
    Kernel().InsertEntity(camera, false, false, -1);
    view.LookThrough(camera);
    Frame().ToggleLockView();
    EXPECT_TRUE(view.IsViewLocked());
    Frame().ToggleLockView();
    EXPECT_FALSE(view.IsViewLocked());
}
