// The cylinder, sphere and disk placement tools driven through the window
// dispatcher, on the worked points: clicks snapped onto the vertices of a
// reference mesh, the added primitive read back from the document.
#include "PlacementToolHarness.h"

#include "../../mesh/tests/MeshInvariants.h"
#include "mesh/CqvFace.h"
#include "scene/objects/CsgCircle.h"
#include "scene/objects/CsgCylinder.h"
#include "scene/objects/CsgSphere.h"
#include "tools/modelling/CtfCircularObjectPlacementTool.h"
#include "tools/modelling/CtfCylindricObjectPlacementTool.h"
#include "tools/modelling/CtfSphericObjectPlacementTool.h"

namespace {

using toolstest::ExpectNear;
using toolstest::PlacementFixture;
using Vect = CqvVect3<double>;

double Len(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// Every test here clicks on vertices of a reference mesh, reads the new primitive back from the
// document and undoes it before the next placement, so counts of added meshes and undo steps start
// again from zero.
class CirclePlacementTest : public PlacementFixture {
protected:
    // GetStep reads -1 once a primitive has been added, so the tests call BeginPlacement again
    // themselves before another round of clicks.
    template <class T> T* StartPlacing() {
        auto* tool = Start<T>();
        tool->BeginPlacement(nullptr);
        return tool;
    }
    // The one primitive added besides the reference.
    template <class T> T* AddedOne() {
        // A wrong count or another primitive type gives null, so callers must assert on the result
        // before using it.
        std::vector<CsgMesh*> added = Added();
        EXPECT_EQ(added.size(), 1u);
        return added.size() == 1 ? dynamic_cast<T*>(added[0]) : nullptr;
    }
    // Every face looks away from the object's origin.
    static bool NormalsOutwards(CsgMesh& mesh) {
        // The test compares each face normal with the direction from the origin to the face's
        // centroid, both in world space. That suits a convex body around its origin, such as the
        // cylinder. A face without a normal, or one seen edge-on from the origin (dot product 0),
        // fails.
        const Vect origin = mesh.LocalToWorld(Vect());
        for (int i = 0; i < mesh.GetFaces().GetCount(); ++i) {
            CqvFace* f = mesh.GetFaces()[i];
            Vect n;
            if (!mesh.GetFaceNormal(f, n))
                return false;
            const Vect c = mesh.LocalToWorld(f->GetCentroid());
            if (mesh.LocalToWorldVector(n).Dot(c - origin) <= 0.0)
                return false;
        }
        // A mesh without faces must not pass merely because the loop found nothing wrong.
        return mesh.GetFaces().GetCount() > 0;
    }
};

TEST_F(CirclePlacementTest, CylinderFreeStandsOnTheCircleOfThreePointsWithTheClickedHeight) {
    // The right angle lies at p0, so p1 p2 is the diameter of the circle through all three: centre
    // (1, 1, 0), radius half of 2.83, which is the square root of 2.
    const Vect p0(0, 0, 0), p1(2, 0, 0), p2(0, 2, 0);
    // Below the base, a vertex beside the height line, which the step's
    // constraint takes onto it.
    AddReference({p0, p1, p2, {0, 2, 3}, {-1.5, 2, -3}});
    auto* tool = StartPlacing<CtfCylindricObjectPlacementTool>();
    EXPECT_EQ(tool->GetSegments(), 16);
    // The height line runs through p2 along z. The click at (0, 2, 3) is already on it; the one at
    // (-1.5, 2, -3) counts as (0, 2, -3), so both rounds give length 3.
    for (double z : {3.0, -3.0}) {
        SCOPED_TRACE(z);
        ClickAt(p0);
        EXPECT_EQ(texts.instruction, Tag(8000110));
        ClickAt(p1);
        EXPECT_EQ(texts.instruction, Tag(8000115));
        ClickAt(p2);
        EXPECT_EQ(texts.instruction, Tag(8000118));
        // Three clicks leave the history untouched; only the fourth records the single step.
        EXPECT_EQ(Actions().GetUndoCount(), 0);
        ClickAt(Vect(z > 0 ? 0 : -1.5, 2, z));
        EXPECT_EQ(tool->GetStep(), -1);
        EXPECT_EQ(Actions().GetUndoCount(), 1);
        auto* cylinder = AddedOne<CsgCylinder>();
        ASSERT_NE(cylinder, nullptr);
        EXPECT_NEAR(cylinder->GetRadius(), std::sqrt(2.0), 1e-6);
        EXPECT_NEAR(cylinder->GetLength(), 3.0, 1e-6);
        EXPECT_EQ(cylinder->GetXSubdivisions(), 16);
        // The body spans from the base plane to the height point's plane.
        ExpectNear(cylinder->LocalToWorld(Vect()), Vect(1, 1, z / 2), 1e-6);
        // The cylinder's own axis is local y. Its sign in the world is left open, since the body
        // may point either way along z.
        const Vect axis = cylinder->LocalToWorldVector(Vect(0, 1, 0));
        EXPECT_NEAR(std::fabs(axis.z), 1.0, 1e-9);
        EXPECT_TRUE(NormalsOutwards(*cylinder));
        EXPECT_TRUE(CheckMeshInvariants(cylinder->GetTopoMesh()));
        // Without this undo the second round would find two added meshes and AddedOne would return
        // null.
        Actions().Undo(1, false);
        ASSERT_TRUE(Added().empty());
        tool->BeginPlacement(nullptr);
        view->Move(0, 0);
    }

    // Uniform: the height is the radius, whatever the fourth point.
    SetScaleMode(1);
    // The placement begun at the end of the loop is still waiting for its first point. The fourth
    // click is 3 above the base, yet the length must come out as 1.41.
    for (const Vect& p : {p0, p1, p2, Vect(0, 2, 3)})
        ClickAt(p);
    auto* cylinder = AddedOne<CsgCylinder>();
    ASSERT_NE(cylinder, nullptr);
    EXPECT_NEAR(cylinder->GetLength(), cylinder->GetRadius(), 1e-6);
    EXPECT_NEAR(cylinder->GetRadius(), std::sqrt(2.0), 1e-6);
    Actions().Undo(1, false);

    // No scale: the third click adds a unit cylinder touching p0, its centre
    // one unit towards p1.
    SetScaleMode(0);
    tool->BeginPlacement(nullptr);
    view->Move(0, 0);
    for (const Vect& p : {p0, p1, p2})
        ClickAt(p);
    EXPECT_EQ(tool->GetStep(), -1);
    cylinder = AddedOne<CsgCylinder>();
    ASSERT_NE(cylinder, nullptr);
    EXPECT_NEAR(cylinder->GetRadius(), 1.0, 1e-6);
    EXPECT_NEAR(cylinder->GetLength(), 1.0, 1e-6);
    // The unit cylinder reaches from -0.5 to 0.5 along local y. Either end may be the one standing
    // on the base plane, so one of them at (1, 0, 0) is enough.
    const Vect base = cylinder->LocalToWorld(Vect(0, -0.5, 0));
    const Vect top = cylinder->LocalToWorld(Vect(0, 0.5, 0));
    EXPECT_TRUE(Len(base - Vect(1, 0, 0)) < 1e-6 || Len(top - Vect(1, 0, 0)) < 1e-6);
    EXPECT_EQ(Actions().GetUndoCount(), 1);

    // - stops at 3 for the cylinder; + at 100.
    for (int i = 0; i < 20; ++i)
        view->Key(VK_SUBTRACT);
    EXPECT_EQ(tool->GetSegments(), 3);
}

TEST_F(CirclePlacementTest, SphereUniformFreeAndNoScale) {
    LookAt(Vect(0, 0, 0.3), 110, 20, 5);
    // The four points of u lie on the unit sphere about the origin. Those of f give half axes of 2
    // along x and 1 along y.
    const Vect u[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vect f[3] = {{-2, 0, 0}, {2, 0, 0}, {0, 1, 0}};
    // Off the normal line through (0, 1, 0): the line's constraint takes
    // them onto it, 0.5 above and below.
    const Vect above(1.5, 1, 0.5), below(1.5, 1, -0.5);
    // f[2] is left out because it equals u[2], whose vertex serves both sets.
    AddReference({u[0], u[1], u[2], u[3], f[0], f[1], above, below});
    SetScaleMode(1);
    auto* tool = StartPlacing<CtfSphericObjectPlacementTool>();
    for (int i = 0; i < 3; ++i)
        ClickAt(u[i]);
    // A fourth point in the plane of the first three cannot be clicked.
    ClickAt(u[1]);
    // The refused click leaves the step at 3, so the next valid click still finishes the same
    // sphere. Meanwhile the cursor and a second message appended to the instruction tell the user
    // why.
    EXPECT_FALSE(tool->IsFourthPointValid());
    EXPECT_EQ(tool->GetStep(), 3);
    EXPECT_EQ(CursorAt(*tool, u[1]), CtfObjectPlacementTool::kRefusedCursor);
    EXPECT_EQ(texts.instruction, Tag(8000118) + Tag(8000119));
    ClickAt(u[3]);
    EXPECT_EQ(tool->GetStep(), -1);
    auto* sphere = AddedOne<CsgSphere>();
    ASSERT_NE(sphere, nullptr);
    ExpectNear(sphere->LocalToWorld(Vect()), Vect(0, 0, 0), 1e-6);
    ExpectNear(sphere->GetTransformParams().GetScaling(), Vect(1, 1, 1), 1e-6);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    Actions().Undo(1, false);

    SetScaleMode(2);
    for (const Vect& fourth : {above, below}) {
        tool->BeginPlacement(nullptr);
        view->Move(0, 0);
        for (int i = 0; i < 3; ++i)
            ClickAt(f[i]);
        ClickAt(fourth);
        sphere = AddedOne<CsgSphere>();
        ASSERT_NE(sphere, nullptr);
        ExpectNear(sphere->LocalToWorld(Vect()), Vect(0, 0, 0), 1e-6);
        // Expected scaling: 2 is half the distance p0 p1, 1 the distance of the third point from
        // that axis, 0.5 the height. The sign of z is ignored, as the normal may face either side.
        const Vect s = sphere->GetTransformParams().GetScaling();
        ExpectNear(Vect(s.x, s.y, std::fabs(s.z)), Vect(2, 1, 0.5), 1e-6);
        // The axes of the ellipsoid: x along p0 p1, y towards p2, z the normal.
        ExpectNear(sphere->LocalToWorld(Vect(1, 0, 0)), Vect(2, 0, 0), 1e-6);
        ExpectNear(sphere->LocalToWorld(Vect(0, 1, 0)), Vect(0, 1, 0), 1e-6);
        EXPECT_NEAR(std::fabs(sphere->LocalToWorld(Vect(0, 0, 1)).z), 0.5, 1e-6);
        Actions().Undo(1, false);
    }

    // No scale: the second click adds it (the undo count rises there).
    SetScaleMode(0);
    tool->BeginPlacement(nullptr);
    view->Move(0, 0);
    ClickAt(f[0]);
    EXPECT_EQ(Actions().GetUndoCount(), 0);
    ClickAt(f[1]);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    EXPECT_EQ(tool->GetStep(), -1);
    sphere = AddedOne<CsgSphere>();
    ASSERT_NE(sphere, nullptr);
    // One unit from (-2, 0, 0) towards (2, 0, 0) is (-1, 0, 0), so the unit sphere touches the
    // first point.
    ExpectNear(sphere->LocalToWorld(Vect()), Vect(-1, 0, 0), 1e-6);
    ExpectNear(sphere->GetTransformParams().GetScaling(), Vect(1, 1, 1), 1e-9);
    // Moving the pointer after the placement has ended must not add a second sphere.
    view->Move(10, 10);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
}

TEST_F(CirclePlacementTest, DiskThroughThreePointsOrOnTheDiameter) {
    const Vect p0(0, 0, 0), p1(2, 0, 0), p2(0, 2, 0), aligned(-2, 0, 0);
    AddReference({p0, p1, p2, aligned});
    auto* tool = StartPlacing<CtfCircularObjectPlacementTool>();
    struct Case {
        int mode;
        Vect third;
        Vect centre;
        double radius;
    };
    // The first row is the circle through three points. In the second they are in line, so p0 p1
    // becomes the diameter. In the third, without scale, the centre stays at (1, 1, 0) but the
    // radius is fixed at 1, so the disk misses the points.
    const Case cases[] = {
        {2, p2, {1, 1, 0}, std::sqrt(2.0)},
        {2, aligned, {1, 0, 0}, 1.0},
        {0, p2, {1, 1, 0}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.third.x);
        SetScaleMode(c.mode);
        tool->BeginPlacement(nullptr);
        view->Move(0, 0);
        ClickAt(p0);
        EXPECT_EQ(texts.instruction, Tag(8000112));
        ClickAt(p1);
        EXPECT_EQ(texts.instruction, Tag(8000117));
        ClickAt(c.third);
        EXPECT_EQ(tool->GetStep(), -1);
        auto* disk = AddedOne<CsgCircle>();
        ASSERT_NE(disk, nullptr);
        EXPECT_NEAR(disk->GetRadius(), c.radius, 1e-6);
        ExpectNear(disk->LocalToWorld(Vect()), c.centre, 1e-6);
        EXPECT_EQ(Actions().GetUndoCount(), 1);
        Actions().Undo(1, false);
        ASSERT_TRUE(Added().empty());
    }
}

TEST_F(CirclePlacementTest, ComputeCircleOfAlignedPointsIsTheDiameterNeverTheOrigin) {
    // The points lie away from the origin so that a centre wrongly left at (0, 0, 0) would show.
    AddReference({{3, 3, 0}, {5, 3, 0}});
    auto* tool = StartPlacing<CtfCircularObjectPlacementTool>();
    ClickAt(Vect(3, 3, 0));
    ClickAt(Vect(5, 3, 0));
    Vect centre;
    double radius = 0.0;
    // Only two points have been clicked; the third is passed in directly. (7, 3, 0) is in line
    // with them, which leaves their midpoint and half their distance.
    tool->ComputeCircle(centre, radius, true, Vect(7, 3, 0), 2);
    ExpectNear(centre, Vect(4, 3, 0), 1e-12);
    EXPECT_NEAR(radius, 1.0, 1e-12);
    // (4, 4, 0) sees the two clicked points at a right angle, so the true circle through all three
    // has the same centre as the diameter case.
    tool->ComputeCircle(centre, radius, true, Vect(4, 4, 0), 2);
    ExpectNear(centre, Vect(4, 3, 0), 1e-12);
    // In mode 1 the passed point replaces the second click as the far end of the diameter: halfway
    // from (3, 3, 0) to (4, 5, 0) is (3.5, 4, 0).
    tool->ComputeCircle(centre, radius, true, Vect(4, 5, 0), 1);
    ExpectNear(centre, Vect(3.5, 4, 0), 1e-12);
    // With the flag false the passed point is ignored and the centre is again the middle of the
    // two clicks.
    tool->ComputeCircle(centre, radius, false, Vect(4, 5, 0), 1);
    ExpectNear(centre, Vect(4, 3, 0), 1e-12);
}

} // namespace
