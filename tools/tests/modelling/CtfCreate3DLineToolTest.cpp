// The 3D line tool through the dispatchers of off-screen views locked on two
// calibrated shots (the second with lens distortion): a point clicked in one
// shot and dragged onto its place in the other lies where Eigen puts the
// lower shot's ray nearest the other's, from rays built out of the cameras'
// forward projection; five points give one polyline mesh, one undo step.
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include "EditToolHarness.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/tests/CameraFixtures.h"
#include "tools/modelling/CtfCreate3DLineTool.h"

namespace {

using camera_fixtures::LookingAt;
using camera_fixtures::Parameters;
using camera_fixtures::ShotWithCamera;

constexpr int kImageW = 160, kImageH = 120;

// A view locked on a shot, as the application opens one for a photograph.
struct ShotView {
    CsgCamera camera;
    CsgDrawContext context{&camera};
    modeltest::ToolPane pane{context, kImageW, kImageH};
    CqvCameraParameters parameters;
};

class LineTool : public modeltest::ModelingFixture {
protected:
    void SetUp() override {
        ModelingFixture::SetUp();
        if (IsSkipped())
            return;
        image = folder.WriteImage("shot.pgm", kImageW, kImageH);
        // The first shot straight above, the second from the side with distortion.
        AddShotView(views[0], Vect(0.5, 0.3, 9.0), 0.0);
        AddShotView(views[1], Vect(7.0, -2.0, 6.0), 0.08);
        pane.tool = &tool;
        tool.Activate();
    }
    void TearDown() override {
        tool.Deactivate();
        for (ShotView& v : views)
            v.pane.tool = nullptr;
        ModelingFixture::TearDown();
    }
    void AddShotView(ShotView& view, const Vect& centre, double distortion) {
        view.parameters = Parameters(centre, LookingAt(centre, Vect()), 150.0, 1.0, 80.0, 60.0, distortion);
        auto shot = ShotWithCamera(view.parameters);
        ASSERT_TRUE(shot->SetImage(CqvString(image), CqvShot::kPlane));
        const std::int32_t id = Db().AddShot(shot.release(), false);
        CsgShotCamEditor(&view.camera).UpdateFromShotWithImage(nullptr, Db().GetShot(id));
        ASSERT_TRUE(view.camera.IsLocked());
        ASSERT_EQ(view.camera.GetShotId(), id);
        view.context.SetSize(kImageW, kImageH);
        view.context.SetPort(&pixmap);
        view.context.SetPickSize(4);
        view.pane.tool = &tool;
    }
    // Window pixel of a world point in a view.
    static CqvPoint Pixel(ShotView& view, const Vect& world) {
        const CqvPoint v = view.context.ProjectToWindow({world.x, world.y, world.z, 1.0});
        return CqvPoint(v.x, view.context.GetHeight() - v.y);
    }
    // The viewing ray of an image point from the camera's forward model
    // alone: Newton steps on the camera-plane point until it projects there.
    static void Ray(const CqvCameraParameters& p, const CqvPoint2d& image, Eigen::Vector3d& origin,
                    Eigen::Vector3d& direction) {
        const CqvDisto1Camera model = p.GetDisto1Camera();
        const auto project = [&](const Eigen::Vector2d& x) {
            const CqvPoint2d q = model.CameraToImage(CqvVect3<double>(x.x(), x.y(), 1.0));
            return Eigen::Vector2d(q.x, q.y);
        };
        const Eigen::Vector2d target(image.x, image.y);
        Eigen::Vector2d x(0.0, 0.0);
        for (int i = 0; i < 50; ++i) {
            const Eigen::Vector2d r = project(x) - target;
            Eigen::Matrix2d j;
            const double e = 1e-7;
            j.col(0) = (project(x + Eigen::Vector2d(e, 0)) - project(x - Eigen::Vector2d(e, 0))) / (2 * e);
            j.col(1) = (project(x + Eigen::Vector2d(0, e)) - project(x - Eigen::Vector2d(0, e))) / (2 * e);
            x -= j.inverse() * r;
        }
        Eigen::Matrix3d r;
        for (int i = 0; i < 9; ++i)
            r(i / 3, i % 3) = p.m_rotation[static_cast<std::size_t>(i)];
        origin = Eigen::Vector3d(p.m_position.x, p.m_position.y, p.m_position.z);
        direction = (r.transpose() * Eigen::Vector3d(x.x(), x.y(), 1.0)).normalized();
    }

    camera_fixtures::TempFolder folder;
    std::string image;
    ShotView views[2];
    CtfCreate3DLineTool tool;
};

TEST_F(LineTool, PointSeenInTwoShotsLiesWhereTheRaysPassNearest) {
    const Vect target(0.4, -0.3, 0.2);
    // First in the second (higher id) shot: a new point at the snapped place.
    const CqvPoint inB = Pixel(views[1], target);
    views[1].pane.Click(inB.x, inB.y);
    ASSERT_EQ(tool.GetPoints().size(), 1u);
    EXPECT_TRUE(tool.GetTriangulated().empty()) << "one shot only";
    // Then in the first shot: grabbed where it shows and dragged onto the target.
    const Vect shown = tool.GetPoints()[0].GetPosition();
    const CqvPoint grab = Pixel(views[0], shown);
    const CqvPoint inA = Pixel(views[0], target);
    views[0].pane.Move(grab.x, grab.y);
    ASSERT_EQ(tool.GetCurrentIndex(), 0) << "the point under the cursor";
    views[0].pane.Drag(grab.x, grab.y, inA.x, inA.y);

    const CsgIntersectionElement& point = tool.GetPoints()[0];
    ASSERT_EQ(point.GetObservations().size(), 2u);
    const auto first = point.GetObservations().begin();
    const auto second = std::next(first);
    EXPECT_EQ(first->first, views[0].camera.GetShotId()) << "the lower shot id is ray A";
    Eigen::Vector3d oa, da, ob, db;
    Ray(views[0].parameters, first->second, oa, da);
    Ray(views[1].parameters, second->second, ob, db);
    // Ray A's point nearest ray B.
    const Eigen::Vector3d w = oa - ob;
    const double b = da.dot(db), d = da.dot(w), e = db.dot(w);
    const double s = (b * e - d) / (1.0 - b * b);
    const Eigen::Vector3d want = oa + s * da;
    EXPECT_NEAR(point.GetPosition().x, want.x(), 1e-9);
    EXPECT_NEAR(point.GetPosition().y, want.y(), 1e-9);
    EXPECT_NEAR(point.GetPosition().z, want.z(), 1e-9);
    // Not ray B's nearest point: the rays miss each other by a pixel's rounding.
    const double t = (e - b * d) / (1.0 - b * b);
    EXPECT_GT((ob + t * db - want).norm(), 1e-9);
    EXPECT_NEAR(point.GetPosition().x, target.x, 0.05);
    EXPECT_EQ(tool.GetTriangulated().size(), 1u);
    // The preview draws in each view, the triangulated point over the line.
    for (ShotView& v : views)
        tool.DrawInView(&v.pane);

    // A point seen in the first shot only goes onto the plane through the one
    // triangulated point, of normal (0, 1, 0.99), at the next drag of that point.
    const CqvPoint single = Pixel(views[0], Vect(-0.8, 0.6, 0.0));
    views[0].pane.Click(single.x, single.y);
    ASSERT_EQ(tool.GetPoints().size(), 2u);
    const CqvPoint again = Pixel(views[1], tool.GetPoints()[0].GetPosition());
    views[1].pane.Move(again.x, again.y);
    ASSERT_EQ(tool.GetCurrentIndex(), 0);
    views[1].pane.Drag(again.x, again.y, again.x + 1, again.y);
    const Vect p0 = tool.GetTriangulated().at(0);
    const Vect p1 = tool.GetPoints()[1].GetPosition();
    EXPECT_NEAR((p1 - p0).Dot(Vect(0.0, 1.0, 0.99)), 0.0, 1e-9);
    Eigen::Vector3d o1, d1;
    Ray(views[0].parameters, tool.GetPoints()[1].GetObservations().begin()->second, o1, d1);
    const Eigen::Vector3d q(p1.x, p1.y, p1.z);
    EXPECT_NEAR((q - o1).cross(d1).norm(), 0.0, 1e-9) << "on its own viewing ray";
}

TEST_F(LineTool, FivePointsMakeOnePolylineStep) {
    // A free view makes no point.
    pane.Click(50, 50);
    EXPECT_TRUE(tool.GetPoints().empty());
    const int pixels[5][2] = {{20, 20}, {60, 30}, {100, 60}, {130, 90}, {70, 100}};
    for (const auto& p : pixels)
        views[0].pane.Click(p[0], p[1]);
    ASSERT_EQ(tool.GetPoints().size(), 5u);
    const int steps = main.GetUndoCount();
    const std::set<std::int32_t> before = [&] {
        std::set<std::int32_t> ids;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            ids.insert(it.GetCurrent()->GetId());
        return ids;
    }();
    views[0].pane.Key(VK_RETURN);
    EXPECT_EQ(main.GetUndoCount(), steps + 1);
    CsgMesh* line = nullptr;
    CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (before.count(it.GetCurrent()->GetId()) == 0)
            line = dynamic_cast<CsgMesh*>(it.GetCurrent());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetVertexCount(), 5);
    EXPECT_EQ(line->GetEdgeCount(), 4) << "open, though the preview is drawn closed";
    EXPECT_EQ(line->GetFaceCount(), 0);
    EXPECT_TRUE(CheckMeshInvariants(line->GetTopoMesh(), MeshCheckOptions{true, true}));
    for (int i = 0; i < 5; ++i) {
        const Vect& p = tool.GetPoints()[static_cast<std::size_t>(i)].GetPosition();
        EXPECT_EQ(line->GetVertex(i)->x, p.x);
        EXPECT_EQ(line->GetVertex(i)->z, p.z);
    }
    const std::string made = modeltest::Signature(*line);
    const std::int32_t id = line->GetId();
    main.UndoGroups(1);
    EXPECT_EQ(Db().GetEntity(id), nullptr);
    main.RedoGroups(1);
    auto* again = dynamic_cast<CsgMesh*>(Db().GetEntity(id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(modeltest::Signature(*again), made) << "the whole polyline comes back";
    // Leaving the tool forgets the points.
    tool.Deactivate();
    EXPECT_TRUE(tool.GetPoints().empty());
}

} // namespace
