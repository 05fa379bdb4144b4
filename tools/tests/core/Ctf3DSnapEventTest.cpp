// The 3D snapping engine over a turned cube and a locator in an off-screen
// view: each hit checked against a ray cast on the CPU with Eigen from the
// camera's own matrices (vertex over edge at one depth, faces in a 2-pixel
// region, a locator never over a vertex, edge midpoints, the free point, a
// far hit), then the locks, the axis guides and the drawn feedback.
#include <Eigen/Dense>

#include <cmath>
#include <limits>

#include "SnapTestHarness.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DSnapEvent.h"

namespace {

using Vect = CqvVect3<double>;
using toolstest::ToolsGLFixture;

// Runs the snapping engine on a real off-screen view and compares its answers with geometry worked
// out separately in double precision, so an error in the engine cannot hide in a shared formula.
// The fixture's helpers turn world points into pixels, pixels into rays and rays into cube faces;
// a test takes a cursor from them, sets the public fields of snap, calls it and reads the hit
// back. Guides, reference and Shift lock carry over between calls on one snap, so the order of
// calls in a test matters. Masks and hit kinds share their bits: 1 vertex, 2 edge, 4 face, 8
// locator. The tests under Ctf3DSnapEventRules use a bare engine and need no view.
Eigen::Vector3d E(const Vect& v) {
    return {v.x, v.y, v.z};
}

// Copies entry by entry through the (row, column) access, so the result does not depend on how
// either type stores its elements.
Eigen::Matrix4d ToEigen(const CqvMatrix4& m) {
    Eigen::Matrix4d e;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m(r, c);
    return e;
}

class SnapEngineScene : public ToolsGLFixture {
protected:
    void SetUp() override {
        ToolsGLFixture::SetUp();
        // The base can only skip its own SetUp; without this return the cube would be built for a
        // test that will not run.
        if (IsSkipped())
            return;
        cube = new CsgMesh;
        scenetest::BuildBox(cube->GetTopoMesh());
        // Turned about all three axes, the cube shows tilted faces and its corners lie at
        // different depths.
        cube->GetTransformParams().SetRotation(Vect(0.5, 0.7, 0.1));
        cube->OnPropertyChanged(-1);
        db.AddEntity(cube, false);
    }

    // The cursor ray from the camera's matrices alone.
    void Ray(const CqvPoint& p, Eigen::Vector3d& origin, Eigen::Vector3d& direction) const {
        // Undoes projection and view together, so a point in normalized device coordinates goes
        // straight back to world space.
        const Eigen::Matrix4d inverse =
            (ToEigen(camera.GetProjectionMatrix()) * ToEigen(camera.GetInverseWorldMatrix())).inverse();
        // Maps pixel 0 to -1 and pixel 200 to 1, so (100, 100) is the view's axis. y is not
        // flipped: it counts upward from the bottom row, as in GL.
        const double x = 2.0 * p.x / w - 1.0, y = 2.0 * p.y / h - 1.0;
        const Eigen::Vector4d n = inverse * Eigen::Vector4d(x, y, -1.0, 1.0);
        const Eigen::Vector4d f = inverse * Eigen::Vector4d(x, y, 1.0, 1.0);
        // Dividing by w undoes the perspective. The origin is therefore on the near plane, not at
        // the eye.
        origin = n.head<3>() / n.w();
        // Unit length makes the t of a later intersection a distance in world units.
        direction = (f.head<3>() / f.w() - origin).normalized();
    }
    // Viewport pixel of a world point, from the camera's matrices.
    CqvPoint Pixel(const Eigen::Vector3d& world) const {
        // The reverse of Ray. For (1, 0, 0), clip x is 2 and w is 10, which gives 0.2 and so pixel
        // (0.2 + 1) * 0.5 * 200 = 120. Rounding down means that a ray through the result can pass
        // up to a pixel beside the point.
        const Eigen::Vector4d c = ToEigen(camera.GetProjectionMatrix()) *
                                  ToEigen(camera.GetInverseWorldMatrix()) *
                                  Eigen::Vector4d(world.x(), world.y(), world.z(), 1.0);
        return CqvPoint(static_cast<int>(std::floor((c.x() / c.w() + 1.0) * 0.5 * w)),
                        static_cast<int>(std::floor((c.y() / c.w() + 1.0) * 0.5 * h)));
    }
    Eigen::Vector3d WorldVertex(int i) const {
        const CqvVertex* v = cube->GetVertex(i);
        return E(cube->LocalToWorld(Vect(v->x, v->y, v->z)));
    }
    // The face the ray meets first and where (Moller-Trumbore over fans).
    int CastFace(const Eigen::Vector3d& o, const Eigen::Vector3d& d, Eigen::Vector3d& at) const {
        // Keeps the nearest intersection over all faces. Both sides of a face count, and with no
        // hit the result is -1 and at is left unwritten.
        double best = std::numeric_limits<double>::infinity();
        int found = -1;
        for (int f = 0; f < cube->GetFaceCount(); ++f) {
            CqvCollection<CqvVertex*> corners;
            cube->GetFace(f)->GetVertices(corners);
            std::vector<Eigen::Vector3d> p;
            for (int i = 0; i < corners.GetCount(); ++i)
                p.push_back(E(cube->LocalToWorld(Vect(corners[i]->x, corners[i]->y, corners[i]->z))));
            // Splits a face into triangles around its corner 0, which holds for convex faces: four
            // corners give (0, 1, 2) and (0, 2, 3).
            for (std::size_t k = 1; k + 1 < p.size(); ++k) {
                Eigen::Matrix3d m;
                // Solves o + t * d = p0 + u * e1 + v * e2 for t, u and v, with the unknowns'
                // factors as columns; moving t * d across gives the minus sign.
                m << -d, p[k] - p[0], p[k + 1] - p[0];
                // A determinant near zero means that the ray runs along the triangle's plane or
                // the triangle has no area, so there is no single point to solve for.
                if (std::fabs(m.determinant()) < 1e-14)
                    continue;
                const Eigen::Vector3d tuv = m.inverse() * (o - p[0]);
                // Drops points outside the triangle, points not in front of the ray's origin, and
                // points no nearer than the best so far.
                if (tuv[1] < 0 || tuv[2] < 0 || tuv[1] + tuv[2] > 1 || tuv[0] <= 0 || tuv[0] >= best)
                    continue;
                best = tuv[0];
                found = f;
                at = o + d * tuv[0];
            }
        }
        return found;
    }
    // The vertex nearest the camera: it is in front, seen.
    int FrontVertex() const {
        int best = -1;
        double nearest = 1e300;
        for (int i = 0; i < cube->GetVertexCount(); ++i) {
            // The eye is written out here as (0, 0, 10), so this holds only under the fixture's
            // own camera position.
            const double d = (WorldVertex(i) - Eigen::Vector3d(0, 0, 10)).norm();
            if (d < nearest) {
                nearest = d;
                best = i;
            }
        }
        return best;
    }
    // An edge through the front vertex and its other end.
    int FrontEdge(int vertex, Eigen::Vector3d& a, Eigen::Vector3d& b) const {
        // Takes the first such edge in index order. The ends come in the edge's own order, so
        // either a or b may be the front vertex; both stay unwritten when -1 is returned.
        for (int i = 0; i < cube->GetEdgeCount(); ++i) {
            CqvVertex* v0 = nullptr;
            CqvVertex* v1 = nullptr;
            cube->GetEdge(i)->GetVertices(v0, v1);
            if (v0 == cube->GetVertex(vertex) || v1 == cube->GetVertex(vertex)) {
                a = E(cube->LocalToWorld(Vect(v0->x, v0->y, v0->z)));
                b = E(cube->LocalToWorld(Vect(v1->x, v1->y, v1->z)));
                return i;
            }
        }
        return -1;
    }
    static void ExpectAt(const Vect& got, const Eigen::Vector3d& want, double tol) {
        EXPECT_NEAR(got.x, want.x(), tol);
        EXPECT_NEAR(got.y, want.y(), tol);
        EXPECT_NEAR(got.z, want.z(), tol);
    }

    // A test that wants an empty scene removes the cube from the database, deletes it and sets
    // this to null; the helpers that read cube must not be called after that.
    CsgMesh* cube = nullptr;
    Ctf3DSnapEvent snap;
};

// Goes through masks and cursors on one engine and works out the expected point for each kind of
// hit from the ray.
TEST_F(SnapEngineScene, HitsFollowTheRayCastByKindAndMask) {
    const int vertex = FrontVertex();
    Eigen::Vector3d a, b;
    const int edge = FrontEdge(vertex, a, b);
    ASSERT_GE(edge, 0);
    // One pixel off the corner in each direction, so the expected hit is the vertex itself and not
    // the point under the cursor.
    const CqvPoint atVertex = Pixel(WorldVertex(vertex)) + CqvPoint(1, 1);
    // At 0.3 of the length the cursor keeps clear of both ends and of the middle.
    const CqvPoint alongEdge = Pixel(a + 0.3 * (b - a));
    Eigen::Vector3d faceCentre = Eigen::Vector3d::Zero();
    {
        // The centre of the face the ray through the cube's centre pixel meets.
        Eigen::Vector3d o, d, at;
        Ray(Pixel(Eigen::Vector3d::Zero()), o, d);
        ASSERT_GE(CastFace(o, d, at), 0);
        faceCentre = at;
    }
    const CqvPoint onFace = Pixel(faceCentre);

    struct Case {
        const char* name;
        CqvPoint cursor;
        int mask;
        int kind;
    };
    // Masks are sums of the kinds: 15 allows all four, 6 allows edge and face. The cursor in the
    // last case is on a face, but its mask admits only locators, so kind 0 is expected.
    const Case cases[] = {
        {"vertex alone", atVertex, 1, 1}, {"vertex over edge and face at one depth", atVertex, 15, 1},
        {"edge alone", alongEdge, 2, 2},  {"edge over face", alongEdge, 6, 2},
        {"face alone", onFace, 4, 4},     {"nothing but locators", onFace, 8, 0},
    };
    // The engine is not reset between cases: the last one follows a face hit and has to find
    // entity and id cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snap.targetMask = c.mask;
        Vect out;
        const bool found = snap.ComputeSnap(c.cursor, context, out, nullptr, nullptr, false);
        EXPECT_EQ(found, c.kind != 0);
        EXPECT_EQ(snap.GetHitKind(), c.kind);
        EXPECT_EQ(context.GetPickSize(), 4) << "pick size set back";
        Eigen::Vector3d o, d;
        Ray(c.cursor, o, d);
        if (c.kind == 1) {
            EXPECT_EQ(snap.GetHitElementIndex(), vertex);
            EXPECT_EQ(snap.GetHitEntityId(), cube->GetId());
            // A tolerance of 1e-9 is far finer than a pixel of this view, which spans 0.05 units
            // at the origin, so the position has to come from the mesh.
            ExpectAt(snap.GetHitPosition(), WorldVertex(vertex), 1e-9);
            ExpectAt(out, WorldVertex(vertex), 1e-9);
            EXPECT_EQ(snap.hitEntity, cube);
        } else if (c.kind == 2) {
            EXPECT_EQ(snap.GetHitElementIndex(), edge);
            // The point of the edge line nearest the cursor ray.
            const Eigen::Vector3d u = (b - a).normalized();
            // n is the part of the ray's direction at right angles to the edge. The plane through
            // a with this normal holds the edge line and the shortest link between the two lines,
            // so the ray crosses it at its point nearest the edge; projecting that point onto u
            // gives the expected hit.
            const Eigen::Vector3d n = u.cross(d.cross(u));
            const double t = (a - o).dot(n) / d.dot(n);
            const Eigen::Vector3d onRay = o + t * d;
            ExpectAt(snap.GetHitPosition(), a + u * (onRay - a).dot(u), 1e-6);
        } else if (c.kind == 4) {
            Eigen::Vector3d at;
            // The cast also fills at, which the next check compares, so the two have to stay in
            // this order.
            EXPECT_EQ(snap.GetHitElementIndex(), CastFace(o, d, at));
            ExpectAt(snap.GetHitPosition(), at, 1e-6);
        } else {
            EXPECT_EQ(snap.hitEntity, nullptr);
            EXPECT_EQ(snap.GetHitEntityId(), -1);
        }
    }
}

TEST_F(SnapEngineScene, FacesPickATwoPixelRegionWhateverThePickSize) {
    // Just off the cube's outline: the face region misses where an edge
    // region of the view's pick size would not.
    Eigen::Vector3d a, b;
    FrontEdge(FrontVertex(), a, b);
    context.SetPickSize(12);
    // Walk out of the cube along a row until the ray misses it, then 4 more.
    CqvPoint p = Pixel(Eigen::Vector3d::Zero());
    Eigen::Vector3d o, d, at;
    // Ends on the first pixel whose ray misses the cube; the assertion stops the walk should the
    // ray still hit at the view's right border.
    for (;; ++p.x) {
        Ray(p, o, d);
        if (CastFace(o, d, at) < 0)
            break;
        ASSERT_LT(p.x, w);
    }
    // A region 12 pixels wide about the cursor reaches 6 to each side, past this gap; one of 2
    // pixels reaches only 1.
    p.x += 4;
    snap.targetMask = 4;
    Vect out;
    EXPECT_FALSE(snap.ComputeSnap(p, context, out, nullptr, nullptr, false));
    // The same cursor does find an edge, so the miss above comes from the smaller face region and
    // not from an empty spot.
    snap.targetMask = 2;
    EXPECT_TRUE(snap.ComputeSnap(p, context, out, nullptr, nullptr, false));
    EXPECT_EQ(context.GetPickSize(), 12);
}

TEST_F(SnapEngineScene, ALocatorNeverReplacesAVertexEvenWhenNearer) {
    const int vertex = FrontVertex();
    // A locator on the vertex's line of sight, nearer the eye.
    const Eigen::Vector3d eye(0, 0, 10);
    // Moving 0.3 units toward the eye keeps the locator on the same line of sight, so both compete
    // for one pixel.
    const Eigen::Vector3d at = WorldVertex(vertex) + 0.3 * (eye - WorldVertex(vertex)).normalized();
    auto* locator = new CsgLocator(&db);
    locator->GetTransformParams().SetTranslation(Vect(at.x(), at.y(), at.z()));
    locator->OnPropertyChanged(-1);
    db.AddEntity(locator, false);
    const CqvPoint cursor = Pixel(WorldVertex(vertex));

    // With locators alone allowed, the locator is found here. Without this step, the vertex
    // winning below would not show that a locator was in the running.
    snap.targetMask = 8;
    Vect out;
    ASSERT_TRUE(snap.ComputeSnap(cursor, context, out, nullptr, nullptr, false));
    EXPECT_EQ(snap.GetHitKind(), 8);
    EXPECT_EQ(snap.hitEntity, locator);
    ExpectAt(out, at, 1e-9);

    // 9 is 1 + 8: vertices and locators together.
    snap.targetMask = 9;
    ASSERT_TRUE(snap.ComputeSnap(cursor, context, out, nullptr, nullptr, false));
    EXPECT_EQ(snap.GetHitKind(), 1);
    EXPECT_EQ(snap.GetHitElementIndex(), vertex);
    ExpectAt(out, WorldVertex(vertex), 1e-9);

    // Excluded, the locator is not a candidate.
    snap.targetMask = 8;
    // The fifth argument is the entity to leave out; the cursor and mask are those that found the
    // locator before.
    EXPECT_FALSE(snap.ComputeSnap(cursor, context, out, nullptr, locator, false));
}

TEST_F(SnapEngineScene, CentreModeTwoTakesTheEdgeMidpointExactly) {
    Eigen::Vector3d a, b;
    const int edge = FrontEdge(FrontVertex(), a, b);
    const Eigen::Vector3d mid = 0.5 * (a + b);
    // A pixel beside the midpoint, so that the point under the cursor and the midpoint can be told
    // apart.
    const CqvPoint cursor = Pixel(mid) + CqvPoint(1, 0);
    snap.targetMask = 2;
    Vect out;
    ASSERT_TRUE(snap.ComputeSnap(cursor, context, out, nullptr, nullptr, false));
    EXPECT_EQ(snap.GetHitFlags(), 1) << "centre mode 1: the point under the cursor";
    // Only the mode changes between the two calls, so the flags going from 1 to 2 are its doing.
    snap.centreMode = 2;
    ASSERT_TRUE(snap.ComputeSnap(cursor, context, out, nullptr, nullptr, false));
    EXPECT_EQ(snap.GetHitElementIndex(), edge);
    EXPECT_EQ(snap.GetHitFlags(), 2);
    EXPECT_TRUE(snap.snappedToCentre);
    const Vect m(mid.x(), mid.y(), mid.z());
    EXPECT_EQ(out.x, snap.GetHitPosition().x);
    // 1e-12 leaves no room for a point taken from the cursor's ray: the midpoint has to be worked
    // out from the edge's ends.
    ExpectAt(snap.GetHitPosition(), mid, 1e-12);
    ExpectAt(snap.constrainedPoint, mid, 1e-12);
    // Far from the midpoint the hit stays under the cursor.
    ASSERT_TRUE(snap.ComputeSnap(Pixel(a + 0.1 * (b - a)), context, out, nullptr, nullptr, false));
    EXPECT_EQ(snap.GetHitFlags(), 1);
}

TEST_F(SnapEngineScene, TheFreePointLiesOnTheFacingPlaneThroughTheOrigin) {
    // Near the upper left corner, since y counts upward, and well away from the cube.
    const CqvPoint empty(10, 190);
    Eigen::Vector3d o, d;
    Ray(empty, o, d);
    struct Case {
        Vect origin;
    };
    // Only the origin's z moves the plane. At z = 3 the eye is 7 units away and the pixel is at
    // -0.9 and 0.9 of the half width, so the free point is (-3.15, 3.15, 3); at z = 0 it is (-4.5,
    // 4.5, 0).
    for (const Vect& origin : {Vect(0, 0, 0), Vect(0.5, -2.0, 3.0), Vect(0, 0, -4)}) {
        snap.constraintOrigin = origin;
        Vect out;
        // The result is false because nothing was hit, yet out is still filled with the free
        // point.
        EXPECT_FALSE(snap.ComputeSnap(empty, context, out, nullptr, nullptr, false));
        EXPECT_EQ(snap.GetHitKind(), 0);
        // On the ray, and on the plane facing the camera (normal -z) through
        // the origin (the camera's parent origin, the world origin, for zero).
        const Eigen::Vector3d p = E(out);
        // The cross product with a unit direction is the distance from the ray.
        EXPECT_NEAR(((p - o).cross(d)).norm(), 0.0, 1e-9);
        EXPECT_NEAR(p.z(), origin.z, 1e-9);
        ExpectAt(snap.constrainedPoint, p, 1e-12);
        ExpectAt(snap.GetHitPosition(), p, 1e-12);
    }
}

TEST_F(SnapEngineScene, AHitTwentyThousandUnitsAwayIsFound) {
    cube->GetTransformParams().SetScaling(Vect(1000, 1000, 1000));
    cube->GetTransformParams().SetTranslation(Vect(0, 0, -21500));
    cube->OnPropertyChanged(-1);
    // The fixture's far plane is at 100 units, which would clip the cube away.
    camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100000.0);
    // GL still holds the old projection until the camera is loaded again.
    LoadCamera();
    const CqvPoint cursor(w / 2, h / 2);
    snap.targetMask = 4;
    Vect out;
    ASSERT_TRUE(snap.ComputeSnap(cursor, context, out, nullptr, nullptr, false));
    EXPECT_EQ(snap.GetHitKind(), 4);
    Eigen::Vector3d o, d, at;
    Ray(cursor, o, d);
    EXPECT_EQ(snap.GetHitElementIndex(), CastFace(o, d, at));
    // With the near plane at 1, a 24-bit depth buffer resolves only about 24 units at this
    // distance (20000 squared over 2 to the 24th). Agreement to 1e-3 therefore needs a point
    // computed from the face.
    ExpectAt(out, at, 1e-3);
    EXPECT_GT((at - Eigen::Vector3d(0, 0, 10)).norm(), 20000.0);
}

TEST_F(SnapEngineScene, AnAxisLockKeepsTheHitOnTheLockedLine) {
    const int vertex = FrontVertex();
    snap.constraintOrigin = Vect(1, 1, 1);
    snap.constraintMode = 1;
    // Called once mode and origin are both set, as the constraint is built from them.
    snap.RebuildConstraintGeometry();
    snap.targetMask = 1;
    Vect out;
    ASSERT_TRUE(snap.ComputeSnap(Pixel(WorldVertex(vertex)), context, out, nullptr, nullptr, false));
    const Eigen::Vector3d v = WorldVertex(vertex);
    // Mode 1 frees x alone: x follows the vertex, while y and z stay at the origin's 1.
    ExpectAt(snap.constrainedPoint, Eigen::Vector3d(v.x(), 1, 1), 1e-9);
    ASSERT_NE(snap.guideLine[0], nullptr);
    EXPECT_TRUE(snap.guideOrigin[0] != nullptr);
    ASSERT_NE(snap.referencePoint, nullptr);
    // The reference point is the vertex as it was hit, not its place on the locked line.
    ExpectAt(*snap.referencePoint, v, 1e-9);
}

TEST(Ctf3DSnapEventRules, ConstrainHitKeepsTheLockedCoordinate) {
    struct Case {
        unsigned mode;
        bool workingPlane;
        Vect want;
    };
    // From a hit at (3, 4, 5) and an origin at (1, 1, 1), modes 1, 2 and 4 keep the hit's x, y or
    // z and take the rest from the origin. Mode 8 keeps x and y and takes z from the origin, and
    // mode 0 changes nothing. On the working plane mode 1 has no effect either.
    const Case cases[] = {
        {1, false, Vect(3, 1, 1)}, {2, false, Vect(1, 4, 1)}, {4, false, Vect(1, 1, 5)},
        {0, false, Vect(3, 4, 5)}, {8, false, Vect(3, 4, 1)}, {1, true, Vect(3, 4, 5)},
    };
    for (const Case& c : cases) {
        Ctf3DSnapEvent snap;
        // The hit is written by hand, which lets ConstrainHit run without a view or a pick.
        snap.hit.SetPosition(Vect(3, 4, 5));
        snap.constraintOrigin = Vect(1, 1, 1);
        snap.constraintMode = c.mode;
        snap.onWorkingPlane = c.workingPlane;
        snap.RebuildConstraintGeometry();
        snap.ConstrainHit();
        // Exact comparison works because small whole numbers like these are held exactly in a
        // double.
        EXPECT_EQ(snap.constrainedPoint.x, c.want.x) << c.mode;
        EXPECT_EQ(snap.constrainedPoint.y, c.want.y) << c.mode;
        EXPECT_EQ(snap.constrainedPoint.z, c.want.z) << c.mode;
    }
}

TEST(Ctf3DSnapEventRules, CycleConstraintModeDoublesAndWraps) {
    Ctf3DSnapEvent snap;
    // The first entry is the starting mode, so the loop begins at 1. After 64 the mode goes to 0,
    // and the second 0 shows that it stays there, as doubling zero gives zero.
    const unsigned sequence[] = {1, 2, 4, 8, 16, 32, 64, 0, 0};
    snap.constraintMode = 1;
    for (std::size_t i = 1; i < std::size(sequence); ++i) {
        snap.CycleConstraintMode();
        EXPECT_EQ(snap.constraintMode, sequence[i]);
    }
}

TEST(Ctf3DSnapEventRules, ShiftLocksOnlyWithoutCtrlOrAlt) {
    struct Case {
        std::uint32_t flags;
        bool locked;
    };
    const Case cases[] = {{CqvToolEvent::kShift, true},
                          {CqvToolEvent::kShift | CqvToolEvent::kLeft, true},
                          {CqvToolEvent::kShift | CqvToolEvent::kCtrl, false},
                          {CqvToolEvent::kShift | CqvToolEvent::kAlt, false},
                          {0, false}};
    for (const Case& c : cases) {
        // A new engine for each case, so no lock is left over from the one before.
        Ctf3DSnapEvent snap;
        snap.UpdateShiftLock(CqvToolEvent(nullptr, c.flags, CqvPoint(0, 0)));
        EXPECT_EQ(snap.IsShiftLocked(), c.locked) << c.flags;
    }
}

TEST(Ctf3DSnapEventRules, AddAxisGuideRefusesAPointTheGuidesWouldMove) {
    Ctf3DSnapEvent snap;
    ASSERT_TRUE(snap.AddAxisGuide(Vect(0, 0, 0), Vect(1, 0, 0)));
    EXPECT_TRUE(snap.guideActive[0]);
    ASSERT_NE(snap.lockedGuide[0], nullptr);
    // 0.1 off the X guide is refused (the projection moves it by more than
    // 0.1 only beyond), 0.05 is taken and lands on the guide.
    EXPECT_FALSE(snap.AddAxisGuide(Vect(2, 0.1001, 0), Vect(0, 1, 0)));
    // A refused call must not leave a half-added guide behind.
    EXPECT_FALSE(snap.guideActive[1]);
    EXPECT_TRUE(snap.AddAxisGuide(Vect(2, 0.05, 0), Vect(0, 1, 0)));
    EXPECT_TRUE(snap.guideActive[1]);
    // The point is projected onto the X guide, from (2, 0.05, 0) to (2, 0, 0), where the new Y
    // guide crosses it.
    EXPECT_EQ(snap.constrainedPoint.y, 0.0);
    EXPECT_EQ(snap.constrainedPoint.x, 2.0);
    // Without Shift the new guide is the only locked one.
    EXPECT_EQ(snap.lockedGuide[0], nullptr);
    EXPECT_NE(snap.lockedGuide[1], nullptr);
}

TEST_F(SnapEngineScene, AxisGuidesFromTheReferencePointButNeverEndOn) {
    // Removed from the database before it is deleted, so that the scene holds no pointer to a dead
    // mesh.
    db.RemoveEntity(cube->GetId(), false);
    delete cube;
    cube = nullptr;
    snap.SetReferencePoint(Vect(0, 0, 0));
    const CqvPoint centre = Pixel(Eigen::Vector3d::Zero());
    // On the reference point's own pixel nothing is done.
    EXPECT_FALSE(snap.AlignToReferencePoint(centre, context));
    // 30 pixels right, 1 up (20 pixels a unit at the origin): the X guide.
    ASSERT_TRUE(snap.AlignToReferencePoint(centre + CqvPoint(30, 1), context));
    EXPECT_TRUE(snap.guideActive[0]);
    EXPECT_NEAR(snap.constrainedPoint.y, 0.0, 1e-12);
    EXPECT_NEAR(snap.constrainedPoint.z, 0.0, 1e-12);
    // 30 pixels at 20 a unit make 1.5. The tolerance of 0.06 is a little over one pixel, or 0.05
    // units, to allow for the rounding of the centre.
    EXPECT_NEAR(snap.constrainedPoint.x, 1.5, 0.06);
    // The Z axis looks straight at the eye: no guide wherever the cursor is.
    snap.ClearSnap();
    for (int dx = -20; dx <= 20; dx += 5)
        for (int dy = -20; dy <= 20; dy += 5)
            if (dx != 0 || dy != 0) {
                // The result is ignored because the X or Y guide may well be found at some of
                // these offsets; only the third guide has to stay off.
                snap.AlignToReferencePoint(centre + CqvPoint(dx, dy), context);
                EXPECT_FALSE(snap.guideActive[2]);
            }
    // Diagonal, away from both screen axes: nothing.
    snap.ClearSnap();
    // At 45 degrees the cursor is 30 pixels from either guide.
    EXPECT_FALSE(snap.AlignToReferencePoint(centre + CqvPoint(30, 30), context));
}

TEST_F(SnapEngineScene, ShiftKeepsThePointOnTheLockedGuide) {
    snap.SetReferencePoint(Vect(0, 0, 0));
    const CqvPoint centre = Pixel(Eigen::Vector3d::Zero());
    db.RemoveEntity(cube->GetId(), false);
    delete cube;
    cube = nullptr;
    // The guide has to exist before Shift goes down, since the lock holds on to a guide already
    // found.
    ASSERT_TRUE(snap.AlignToReferencePoint(centre + CqvPoint(30, 0), context));
    snap.UpdateShiftLock(CqvToolEvent(nullptr, CqvToolEvent::kShift, CqvPoint(0, 0)));
    Vect out;
    // Without the lock, 25 pixels up would mean y = 1.25. On the guide only the 40 pixels to the
    // left count, which is x = -2.
    snap.ComputeSnap(centre + CqvPoint(-40, 25), context, out, nullptr, nullptr, false);
    EXPECT_TRUE(snap.IsShiftLockApplied());
    EXPECT_NEAR(snap.constrainedPoint.y, 0.0, 1e-9);
    EXPECT_NEAR(snap.constrainedPoint.z, 0.0, 1e-9);
    EXPECT_NEAR(snap.constrainedPoint.x, -2.0, 0.06);
}

TEST_F(SnapEngineScene, FeedbackDrawsTheCrossAndTheGuideDashes) {
    db.RemoveEntity(cube->GetId(), false);
    delete cube;
    cube = nullptr;
    host.colours["TF-ToolColor"] = {0, 0, 200};
    snap.SetReferencePoint(Vect(0, 0, 0));
    const CqvPoint centre = Pixel(Eigen::Vector3d::Zero());
    ASSERT_TRUE(snap.AlignToReferencePoint(centre + CqvPoint(50, 0), context));
    // Taken from the constrained point and not from the cursor, since rounding can put the two a
    // pixel apart.
    const CqvPoint cross = Pixel(E(snap.constrainedPoint));
    snap.DrawFeedback(context);
    glFinish();
    // The cross in the tool colour lightened, 3 pixels above its centre.
    const CqvColor c = ReadPixel(cross.x, cross.y + 3);
    // Halfway to white: 0 becomes 127 and 200 becomes 227.
    EXPECT_NEAR(c.red, 127, 2);
    EXPECT_NEAR(c.green, 127, 2);
    EXPECT_NEAR(c.blue, 227, 2);
    // The X guide dashed along the row: red pieces between dark ones.
    int red = 0, other = 0;
    // Leaves out the view's borders and the columns around the cross, whose own colour would count
    // as a gap.
    for (int x = 5; x < w - 5; ++x) {
        if (std::abs(x - cross.x) < 8)
            continue;
        bool isRed = false;
        // Looks at three rows, as the line may be drawn a row above or below the computed pixel.
        for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
            const CqvColor p = ReadPixel(x, y);
            isRed = isRed || (p.red > 60 && p.green < 30 && p.blue < 30);
        }
        ++(isRed ? red : other);
    }
    EXPECT_GT(red, 20);
    // A solid line would pass the check for red but leave no dark columns, so both counts are
    // needed to show dashes.
    EXPECT_GT(other, 20);
    // A view without 3D objects draws nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    context.SetDraw3dObjects(false);
    snap.DrawFeedback(context);
    glFinish();
    const CqvColor none = ReadPixel(cross.x, cross.y + 3);
    EXPECT_EQ(none.red + none.green + none.blue, 0);
}

TEST_F(SnapEngineScene, UnderShiftTheReferenceFaceShowsFilledWithItsPlanesGrid) {
    host.colours["TF-ConstraintColor"] = {0, 200, 0};
    host.colours["QV-SelectedColor"] = {0, 0, 0}; // the hit face over it in grey
    snap.targetMask = 4;
    const CqvPoint centre = Pixel(Eigen::Vector3d::Zero());
    Vect out;
    // This hit supplies the reference plane that the Shift lock then shows, so it has to come
    // first.
    ASSERT_TRUE(snap.ComputeSnap(centre, context, out, nullptr, nullptr, false));
    ASSERT_NE(snap.referencePlane, nullptr);
    const int face = snap.GetHitElementIndex();
    snap.UpdateShiftLock(CqvToolEvent(nullptr, CqvToolEvent::kShift, CqvPoint(0, 0)));
    snap.DrawFeedback(context);
    glFinish();
    // The face tinted green at alpha 60 exactly where the ray cast meets
    // it; the grid's lines in full constraint colour, also beyond the cube.
    int fill = 0, onFace = 0, grid = 0, gridOffCube = 0;
    Eigen::Vector3d o, d, at;
    // Every second pixel in each direction, which makes 10000 samples and keeps the ray casts few.
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const CqvColor c = ReadPixel(x, y);
            // Green over black or grey leaves red and blue equal, so pixels where they differ
            // belong to something else and are skipped.
            if (c.red != c.blue)
                continue;
            Ray(CqvPoint(x, y), o, d);
            const int cast = CastFace(o, d, at);
            // Subtracting red takes out the grey of the hit face drawn on top. Green 200 at alpha
            // 60 of 255 gives about 47, inside the range for the fill, while a grid line at full
            // strength is well above 100. Values in between count as neither.
            const int tint = c.green - c.red;
            if (tint >= 12 && tint <= 60) {
                ++fill;
                onFace += cast == face ? 1 : 0;
            } else if (tint > 100) {
                ++grid;
                gridOffCube += cast < 0 ? 1 : 0;
            }
        }
    EXPECT_GT(fill, 100);
    // The 5 percent allow for the outline, where the ray through a pixel's corner and the drawn
    // pixel can disagree.
    EXPECT_GE(onFace, fill * 95 / 100);
    EXPECT_GT(grid, 50);
    EXPECT_GT(gridOffCube, 10);
    // Without Shift none of it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // An event without flags releases the lock, while the hit and its reference plane stay from
    // before.
    snap.UpdateShiftLock(CqvToolEvent(nullptr, 0, CqvPoint(0, 0)));
    snap.DrawFeedback(context);
    glFinish();
    int green = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const CqvColor c = ReadPixel(x, y);
            // A difference of up to 2 is taken as rounding and not as green.
            green += c.green > c.red + 2 ? 1 : 0;
        }
    EXPECT_EQ(green, 0);
}

TEST_F(SnapEngineScene, AFaceHitShowsItsCrossInTheDarkenedSelectedColour) {
    host.colours["QV-SelectedColor"] = {0, 0, 200};
    snap.targetMask = 4;
    // The cross on the hit is asked for explicitly here; the feedback tests above leave this field
    // alone.
    snap.drawHitCross = true;
    Vect out;
    ASSERT_TRUE(snap.ComputeSnap(Pixel(Eigen::Vector3d::Zero()), context, out, nullptr, nullptr, false));
    snap.DrawFeedback(context);
    glFinish();
    const CqvPoint at = Pixel(E(snap.GetHitPosition()));
    // Searches the 3 by 3 block around a pixel, from (-1, -1) at d = 0 to (1, 1) at d = 8, so a
    // line drawn one pixel off is still found. The colour sought is half of the selected one: blue
    // 100 from 200.
    auto darkNear = [](int x, int y) {
        for (int d = 0; d < 9; ++d) {
            const CqvColor c = ReadPixel(x + d % 3 - 1, y + d / 3 - 1);
            if (c.red == 0 && c.green == 0 && std::abs(c.blue - 100) <= 2)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(darkNear(at.x, at.y + 3));
    EXPECT_TRUE(darkNear(at.x + 3, at.y));
    // The block around (3, 3) begins 2 pixels from either arm's centre line, so thin arms do not
    // reach it. Finding nothing there tells a cross from a filled square.
    EXPECT_FALSE(darkNear(at.x + 3, at.y + 3));
}

} // namespace
