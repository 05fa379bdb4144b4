// The working plane definition driven through the window dispatcher of an
// off-screen 3D view: points from clicks and snaps, the plane they give, the
// drag of the first point, the constraint Enter installs, and what the
// working-plane record keeps across activations.
#include "ModelingToolHarness.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvVertex.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "tools/modelling/CtfCreateFaceTool.h"
#include "tools/modelling/CtfWorkingPlaneTool.h"

#include <cmath>

namespace {

using toolstest::ModelingFixture;
using Vect = CqvVect3<double>;

Eigen::Vector3d E(const Vect& v) {
    return {v.x, v.y, v.z};
}

// The tests share one sloping quad and the host's working-plane record. They fill the record,
// start the tool, send mouse and key events through the view, then read the result from the tool,
// its snap constraint and the record.
class WorkingPlaneTest : public ModelingFixture {
protected:
    void SetUp() override {
        ModelingFixture::SetUp();
        if (IsSkipped())
            return;
        // A quad in the plane z = x, not selected.
        slope = new CsgMesh;
        // The corners satisfy z = x, for example (2, -2, 2), so the plane passes through the
        // origin and its unit normal is (-1, 0, 1) / sqrt(2). The tests use that normal with
        // distance 0.
        scenetest::BuildFaces(slope->GetTopoMesh(), {{-2, -2, -2}, {2, -2, 2}, {2, 2, 2}, {-2, 2, -2}},
                              {{0, 1, 2, 3}});
        AddMesh(slope, false);
    }
    // Returns the record by reference, so what a test writes here is what the tool reads, and what
    // the tool stores can be checked through the same call.
    CtfkToolProperties& PlaneRecord() { return *host.GetToolProperties(kCtfkToolWorkingPlane); }
    // User-defined mode with the definition on; a stored plane without
    // points, so that the definition starts empty.
    void BeginDefinition(const CqvPlane3D& stored) {
        // Has to run before the tool is started, because activation takes its mode and starting
        // plane from the record.
        PlaneRecord().SetPlaneChoice(CtfWorkingPlaneTool::kModeUser);
        PlaneRecord().SetDefineMode(true);
        PlaneRecord().SetPlaneDefinition(&stored);
    }
    void ClickAt(const Vect& p) {
        const CqvPoint q = Pixel(p);
        view->Click(q.x, q.y);
    }

    CsgMesh* slope = nullptr;
};

TEST_F(WorkingPlaneTest, ThreeClicksGiveThePlaneThroughTheirCentroidAndEnterLocksIt) {
    BeginDefinition(CqvPlane3D(Vect(0, 0, 1), 0.0));
    auto* tool = Start<CtfWorkingPlaneTool>();
    ASSERT_EQ(tool->GetPointCount(), 0);
    const Vect p[3] = {Vect(-2, -2, -2), Vect(2, -2, 2), Vect(2, 2, 2)};
    for (const Vect& q : p)
        ClickAt(q);
    ASSERT_EQ(tool->GetPointCount(), 3);
    // The clicks go to whole pixels, yet the points match the corners to 1e-12: they snap to the
    // vertices of the slope and are not taken from the view ray.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT((E(*tool->GetDefinedPoint(i)) - E(p[i])).norm(), 1e-12);
    // Works out to (2/3, -2/3, 2/3). It serves twice: the plane must contain it, and Enter must
    // make it the lock point.
    const Eigen::Vector3d centroid = (E(p[0]) + E(p[1]) + E(p[2])) / 3.0;
    const Eigen::Vector3d n = Eigen::Vector3d(-1, 0, 1).normalized();
    ASSERT_NE(tool->GetPlane(), nullptr);
    // The absolute value accepts a normal to either side of the plane. The next check uses the
    // plane form normal.p + distance = 0, which holds for both signs.
    EXPECT_NEAR(std::fabs(E(tool->GetPlane()->normal).dot(n)), 1.0, 1e-12);
    EXPECT_NEAR(E(tool->GetPlane()->normal).dot(centroid) + tool->GetPlane()->distance, 0.0, 1e-12);
    // The drawn square is at least the longest side.
    EXPECT_GE(tool->GetPlaneSize(), (E(p[0]) - E(p[2])).norm() - 1e-12);
    // A fourth click adds nothing.
    view->Click(20, 20);
    EXPECT_EQ(tool->GetPointCount(), 3);
    // The defined points are drawn while the definition is on, and the
    // drawing state is left as it was.
    GLfloat pointSize = 0.0f;
    // Known values are set before drawing, so that a state the tool changes and does not put back
    // shows up afterwards.
    glPointSize(1.0f);
    glDisable(GL_BLEND);
    Render(*tool);
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    EXPECT_EQ(pointSize, 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    const CqvPoint drawn = Pixel(p[1]);
    const CqvColor c = ReadPixel(drawn.x, drawn.y);
    // A channel sum above 0 means that something was drawn over the black background at the second
    // point.
    EXPECT_GT(int(c[0]) + c[1] + c[2], 0);

    view->Key(VK_RETURN);
    EXPECT_FALSE(PlaneRecord().GetDefineMode());
    const CtfSnapEvent& snap = tool->GetSnap();
    ASSERT_EQ(snap.lockedPlanes.size(), 1u);
    // Enter replaces the definition by a single plane constraint, with no line constraint beside
    // it, and also leaves the plane in the record for later use.
    EXPECT_TRUE(snap.lockedLines.empty());
    EXPECT_NEAR(std::fabs(E(snap.lockedPlanes[0].normal).dot(n)), 1.0, 1e-12);
    EXPECT_NEAR(E(snap.lockedPlanes[0].normal).dot(centroid) + snap.lockedPlanes[0].distance, 0.0, 1e-12);
    EXPECT_LT((E(snap.lockPoint) - centroid).norm(), 1e-12);
    ASSERT_NE(PlaneRecord().GetPlaneDefinition(), nullptr);
    EXPECT_NEAR(std::fabs(E(PlaneRecord().GetPlaneDefinition()->normal).dot(n)), 1.0, 1e-12);
}

TEST_F(WorkingPlaneTest, CollinearPointsKeepThePreviousPlane) {
    // Already of unit length, 0.36 + 0.64 = 1, so the plane's normal can be compared with it
    // directly.
    const Vect stored(0.0, 0.6, 0.8);
    BeginDefinition(CqvPlane3D(stored, 0.0));
    auto* tool = Start<CtfWorkingPlaneTool>();
    // The view rays of one pixel row lie in one plane, so their hits on a flat surface fall on a
    // line. Three such points have no cross product to take a normal from.
    for (int x : {30, 100, 170})
        view->Click(x, 100);
    ASSERT_EQ(tool->GetPointCount(), 3);
    ASSERT_NE(tool->GetPlane(), nullptr);
    const CqvPlane3D& plane = *tool->GetPlane();
    // Normalising the zero cross product would give NaN, and comparisons with NaN are false, so
    // finiteness is asserted by itself before the values are looked at.
    ASSERT_TRUE(std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) &&
                std::isfinite(plane.normal.z) && std::isfinite(plane.distance));
    // The first point and the stored normal gave it; the line did not change it.
    EXPECT_LT((E(plane.normal) - E(stored)).norm(), 1e-12);
    EXPECT_NEAR(E(plane.normal).dot(E(*tool->GetDefinedPoint(0))) + plane.distance, 0.0, 1e-12);
    // The record is checked as well, since a NaN stored there would be picked up by the next
    // activation.
    const CqvPlane3D* recorded = PlaneRecord().GetPlaneDefinition();
    ASSERT_NE(recorded, nullptr);
    EXPECT_TRUE(std::isfinite(recorded->normal.x) && std::isfinite(recorded->distance));
    view->Key(VK_RETURN);
    ASSERT_EQ(tool->GetSnap().lockedPlanes.size(), 1u);
    EXPECT_TRUE(std::isfinite(tool->GetSnap().lockedPlanes[0].normal.z));
}

TEST_F(WorkingPlaneTest, DraggingTheFirstPointOntoAFaceLeavesOnePointAndTheFaceNormal) {
    BeginDefinition(CqvPlane3D(Vect(0, 0, 1), 0.0));
    auto* tool = Start<CtfWorkingPlaneTool>();
    // Gives the pixels (40, 40), (90, 100) and (140, 40), a triangle, so the tool has a proper
    // three-point plane before the drag.
    for (int i = 0; i < 3; ++i)
        view->Click(40 + 50 * i, 40 + 60 * (i % 2));
    ASSERT_EQ(tool->GetPointCount(), 3);
    const CqvPoint first = Pixel(*tool->GetDefinedPoint(0));
    // The move has to come before the press: the press starts a drag because a point is hovered.
    // One pixel beside the point still counts as on it.
    view->Move(first.x + 1, first.y);
    ASSERT_EQ(tool->GetHoveredPoint(), 0);
    view->Press(first.x + 1, first.y);
    ASSERT_TRUE(tool->IsDragging());
    // Onto the slope's interior (faces snap in the working-plane record).
    view->Drag(110, 95);
    view->Drag(112, 96);
    view->Release(112, 96);
    EXPECT_FALSE(tool->IsDragging());
    EXPECT_EQ(tool->GetPointCount(), 1);
    EXPECT_EQ(tool->GetDefinedPoint(1), nullptr);
    EXPECT_EQ(tool->GetDefinedPoint(2), nullptr);
    const Eigen::Vector3d n = Eigen::Vector3d(-1, 0, 1).normalized();
    // The expected drop point comes from the pixel and the slope's plane, independently of the
    // tool. As the hit is computed and not copied from a vertex, the tolerance below is 1e-9
    // instead of 1e-12.
    const Eigen::Vector3d dropped = OnPlane(112, 96, n, 0.0);
    EXPECT_LT((E(*tool->GetDefinedPoint(0)) - dropped).norm(), 1e-9);
    ASSERT_NE(tool->GetPlane(), nullptr);
    EXPECT_NEAR(std::fabs(E(tool->GetPlane()->normal).dot(n)), 1.0, 1e-9);
    EXPECT_NEAR(E(tool->GetPlane()->normal).dot(dropped) + tool->GetPlane()->distance, 0.0, 1e-9);
    // Two more clicks define the plane by three points again.
    view->Click(40, 170);
    view->Click(170, 170);
    // The dropped point still counts as the first one, so two clicks are enough to reach three.
    EXPECT_EQ(tool->GetPointCount(), 3);
}

// Hovering may propose a point and a plane, but nothing may be stored until the button is pressed.
TEST_F(WorkingPlaneTest, HoveringABorderEdgeChangesNoPoint) {
    BeginDefinition(CqvPlane3D(Vect(0, 0, 1), 0.0));
    auto* tool = Start<CtfWorkingPlaneTool>();
    // The slope's edge from (-2,-2,-2) to (2,-2,2), at its middle.
    const CqvPoint edge = Pixel(Vect(0, -2, 0));
    view->Move(edge.x, edge.y);
    view->Move(edge.x + 1, edge.y);
    EXPECT_EQ(tool->GetPointCount(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tool->GetDefinedPoint(i), nullptr);
    // The first click there takes one point on the plane standing on the edge.
    view->Press(edge.x + 1, edge.y);
    view->Release(edge.x + 1, edge.y);
    EXPECT_EQ(tool->GetPointCount(), 1);
    ASSERT_NE(tool->GetPlane(), nullptr);
    // The edge runs along (1, 0, 1) and the slope's normal along (-1, 0, 1); a plane holding both
    // has the normal (0, 1, 0) or its opposite. Taking the face's own plane would give a y of 0
    // here.
    EXPECT_NEAR(std::fabs(tool->GetPlane()->normal.y), 1.0, 1e-9);
}

TEST_F(WorkingPlaneTest, AHoveredVertexProposesItsNormalForTheFirstPoint) {
    BeginDefinition(CqvPlane3D(Vect(0, 0, 1), 0.0));
    auto* tool = Start<CtfWorkingPlaneTool>();
    const Vect corner(2, 2, 2);
    const CqvPoint q = Pixel(corner);
    view->Move(q.x + 1, q.y);
    ASSERT_NE(tool->GetCandidateNormal(), nullptr);
    const Eigen::Vector3d n = Eigen::Vector3d(-1, 0, 1).normalized();
    // A single face meets at this corner, so the vertex normal is that of the slope. It is
    // normalised first, which leaves the length of the candidate out of the comparison.
    EXPECT_NEAR(std::fabs(E(*tool->GetCandidateNormal()).normalized().dot(n)), 1.0, 1e-9);
    view->Press(q.x + 1, q.y);
    view->Release(q.x + 1, q.y);
    ASSERT_EQ(tool->GetPointCount(), 1);
    // The press is one pixel beside the corner, yet the stored point is the vertex itself.
    EXPECT_LT((E(*tool->GetDefinedPoint(0)) - E(corner)).norm(), 1e-12);
    ASSERT_NE(tool->GetPlane(), nullptr);
    EXPECT_NEAR(std::fabs(E(tool->GetPlane()->normal).dot(n)), 1.0, 1e-9);
    EXPECT_NEAR(E(tool->GetPlane()->normal).dot(E(corner)) + tool->GetPlane()->distance, 0.0, 1e-12);
}

TEST_F(WorkingPlaneTest, PointsSurviveDeactivation) {
    BeginDefinition(CqvPlane3D(Vect(0, 0, 1), 0.0));
    auto* tool = Start<CtfWorkingPlaneTool>();
    for (const Vect& q : {Vect(-2, -2, -2), Vect(2, -2, 2), Vect(2, 2, 2)})
        ClickAt(q);
    std::vector<Eigen::Vector3d> before;
    // The coordinates are copied, because GetDefinedPoint returns pointers into the tool's state,
    // and that state changes over deactivation and activation.
    for (int i = 0; i < 3; ++i)
        before.push_back(E(*tool->GetDefinedPoint(i)));
    ASSERT_TRUE(controller.DeactivateActiveTool());
    // Deactivation has written the points to the record, up to the third one at index 2, and
    // activation reads them back from there.
    ASSERT_NE(PlaneRecord().GetPlaneAxis(2), nullptr);
    controller.ActivateToolByClass("CtfWorkingPlaneTool");
    ASSERT_EQ(tool->GetPointCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT((E(*tool->GetDefinedPoint(i)) - before[i]).norm(), 1e-12);
}

TEST_F(WorkingPlaneTest, WithNothingStoredThePlaneFacesTheCamera) {
    PlaneRecord().SetPlaneChoice(CtfWorkingPlaneTool::kModeUser);
    PlaneRecord().SetDefineMode(true);
    auto* tool = Start<CtfWorkingPlaneTool>();
    ASSERT_EQ(tool->GetPointCount(), 3);
    // With no stored plane the tool supplies three points of its own, the first at the centre of
    // the image plane. The camera looks along z, so the normal must too.
    const Vect centre = camera.GetImagePlaneCenter();
    EXPECT_LT((E(*tool->GetDefinedPoint(0)) - E(centre)).norm(), 1e-12);
    ASSERT_NE(tool->GetPlane(), nullptr);
    EXPECT_NEAR(std::fabs(tool->GetPlane()->normal.z), 1.0, 1e-12);
    // A click away from the points adds nothing.
    view->Click(20, 180);
    EXPECT_EQ(tool->GetPointCount(), 3);
    // A stored plane without a usable normal counts as nothing stored.
    ASSERT_TRUE(controller.DeactivateActiveTool());
    // Cleared after the deactivation, which itself stores the points. If they stayed, the tool
    // would start from them and the broken plane would not be put to the test.
    for (int i = 0; i < 3; ++i)
        PlaneRecord().SetPlaneAxis(i, nullptr);
    // A zero normal cannot be normalised and a NaN distance would spread into each point computed
    // from the plane, so the tool has to fall back to the camera-facing plane.
    const CqvPlane3D broken(Vect(0, 0, 0), std::nan(""));
    PlaneRecord().SetPlaneDefinition(&broken);
    controller.ActivateToolByClass("CtfWorkingPlaneTool");
    ASSERT_EQ(tool->GetPointCount(), 3);
    ASSERT_NE(tool->GetPlane(), nullptr);
    EXPECT_NEAR(std::fabs(tool->GetPlane()->normal.z), 1.0, 1e-12);
    EXPECT_TRUE(std::isfinite(tool->GetPlane()->distance));
}

TEST_F(WorkingPlaneTest, FixedModesConstrainWithoutWritingTheRecord) {
    const struct {
        int mode;
        Vect normal;
    } cases[] = {{1, Vect(0, 0, 1)}, {2, Vect(0, 1, 0)}, {3, Vect(1, 0, 0)}};
    PlaneRecord().SetDefineMode(false);
    // A stored plane without points: the tool starts from it alone.
    const CqvPlane3D stored(Vect(0.6, 0.8, 0), 1.0);
    PlaneRecord().SetPlaneDefinition(&stored);
    auto* tool = Start<CtfWorkingPlaneTool>();
    ASSERT_EQ(tool->GetPointCount(), 0);
    for (const auto& c : cases) {
        PlaneRecord().SetPlaneChoice(c.mode);
        // Changing the record does not reach the running tool by itself in this test; this call
        // makes it read the new choice and rebuild its constraint.
        tool->OnPropertiesChanged();
        ASSERT_EQ(tool->GetSnap().lockedPlanes.size(), 1u) << c.mode;
        EXPECT_LT((E(tool->GetSnap().lockedPlanes[0].normal) - E(c.normal)).norm(), 1e-15);
        EXPECT_EQ(tool->GetSnap().lockedPlanes[0].distance, 0.0);
        EXPECT_LT(E(tool->GetSnap().lockPoint).norm(), 1e-15);
        // The fixed planes pass through the origin with distance 0, while the stored plane has
        // distance 1. A mode that wrote its plane to the record would show here as 0.
        EXPECT_EQ(PlaneRecord().GetPlaneDefinition()->distance, 1.0);
    }
    PlaneRecord().SetPlaneChoice(0);
    tool->OnPropertiesChanged();
    // Choice 0 leaves the cursor free: the constraint of the last fixed mode has to be removed and
    // not just left in place.
    EXPECT_TRUE(tool->GetSnap().lockedPlanes.empty());
    // Back to the user plane: the stored one, not the last fixed plane.
    PlaneRecord().SetPlaneChoice(CtfWorkingPlaneTool::kModeUser);
    tool->OnPropertiesChanged();
    ASSERT_EQ(tool->GetSnap().lockedPlanes.size(), 1u);
    EXPECT_LT((E(tool->GetSnap().lockedPlanes[0].normal) - Eigen::Vector3d(0.6, 0.8, 0)).norm(), 1e-15);
    EXPECT_EQ(tool->GetSnap().lockedPlanes[0].distance, 1.0);
}

TEST_F(WorkingPlaneTest, TheFaceToolHandsItsEventsToTheDefinition) {
    BeginDefinition(CqvPlane3D(Vect(0, 0, 1), 0.0));
    // The face tool has a definition switch in its own record, and Enter turns that one off below.
    // The plane choice and the stored plane still come from the working-plane record.
    host.GetToolProperties(kCtfkToolCreateFace)->SetDefineMode(true);
    auto* tool = Start<CtfCreateFaceTool>();
    for (const Vect& q : {Vect(-2, -2, -2), Vect(2, -2, 2), Vect(2, 2, 2)})
        ClickAt(q);
    // The three clicks must end up as plane points. Had the face tool kept them, they would be
    // listed as corners of a new face.
    EXPECT_TRUE(tool->GetFacePoints().empty());
    EXPECT_EQ(tool->GetPointCount(), 3);
    view->Key(VK_RETURN);
    EXPECT_FALSE(host.GetToolProperties(kCtfkToolCreateFace)->GetDefineMode());
    EXPECT_TRUE(Meshes().size() == 1u); // only the slope
    ASSERT_EQ(tool->GetSnap().lockedPlanes.size(), 1u);
    // Now the face tool draws on that plane.
    view->Click(100, 40);
    ASSERT_EQ(tool->GetFacePoints().size(), 1u);
    const Eigen::Vector3d n = Eigen::Vector3d(-1, 0, 1).normalized();
    // The plane through the three corners contains the origin, so a point on it has a zero dot
    // product with the normal.
    EXPECT_NEAR(n.dot(E(tool->GetFacePoints()[0].GetPosition())), 0.0, 1e-9);
}

} // namespace
