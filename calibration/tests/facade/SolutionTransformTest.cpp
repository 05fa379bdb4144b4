/*
 * Moves a solved ring scene by coordinate frames, scales and depth mirrors and checks what must
 * and must not change. DriverScene supplies the scene and its driver; Snapshot copies feature
 * positions and cameras, so a state taken before a call can be compared with the one after it.
 * Successful transforms are judged by residuals, which a change of world frame leaves alone, and
 * by the positions they promise. Refused calls are judged by their return code, and several also
 * by a comparison at zero tolerance. Snapshots have to be built before the call under test, since
 * they record the driver at the moment of construction.
 */
#include "calibration/graph/nodes/CqvCoordAxis.h"
#include "calibration/tests/DriverScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

// Pads the ids with -1 to the three slots an axis holds, so Axis(0, 0, {1}) stores 1, -1, -1. Kind
// 0 uses one point together with the origin, kind 1 two points, and kind 2 the normal of three.
CqvCoordAxis Axis(int kind, int axis, std::vector<int> ids) {
    CqvCoordAxis a;
    a.m_kind = kind;
    a.m_axis = axis;
    ids.resize(3, -1);
    a.m_pointIds = ids;
    return a;
}

// Every feature position and camera centre and rotation of the solution.
struct Snapshot {
    std::map<int, V3> positions;
    std::map<int, CqvDisto1Camera> cameras;
    // The driver fills both maps, so later moves of the solution do not reach the values held
    // here.
    explicit Snapshot(CqvCalibDriver& d) {
        d.CollectFeaturePositions(positions);
        d.CollectShotCameras(cameras);
    }
};

// A tolerance of 0.0 demands that positions, centres and rotation angles do not differ at all,
// which is how the refused calls are checked. The ASSERT lines leave this helper only; the calling
// test goes on.
void ExpectSame(const Snapshot& a, const Snapshot& b, double tolerance) {
    ASSERT_EQ(a.positions.size(), b.positions.size());
    // Equal sizes together with at(), which throws on an absent id, establish that both maps hold
    // the same ids.
    for (const auto& [id, p] : a.positions)
        EXPECT_LE(Distance(p, b.positions.at(id)), tolerance) << "feature " << id;
    ASSERT_EQ(a.cameras.size(), b.cameras.size());
    for (const auto& [id, c] : a.cameras) {
        const CqvDisto1Camera& other = b.cameras.at(id);
        // Column 3 of the inverse matrix is the camera centre in world coordinates, so a shift of
        // the camera is measured apart from its rotation.
        EXPECT_LE(Distance(c.GetInverseMatrix().GetColumn(3), other.GetInverseMatrix().GetColumn(3)),
                  tolerance)
            << "shot " << id;
        EXPECT_LE(RotationAngleBetween(CqvMatrix33::FromMatrix34(c.GetProjectionMatrix()),
                                       CqvMatrix33::FromMatrix34(other.GetProjectionMatrix())),
                  tolerance)
            << "shot " << id;
    }
}

// The truth with every marker moved a little, so that residuals are not 0.
void SetPerturbedSolution(DriverScene& s) {
    s.SetAllTruth();
    for (std::size_t i = 0; i < s.scene.points.size(); ++i) {
        const V3& p = s.scene.points[i];
        // The offset runs from -0.03 at i % 7 == 0 through about 0 at 3 to 0.03 at 6. Neighbouring
        // markers thus move by different amounts, which no common shift of the scene could absorb.
        const double d = 0.01 * static_cast<double>(i % 7) - 0.03;
        s.driver.SetFeatureCoordinate(static_cast<int>(i), 0, p.x + d);
        s.driver.SetFeatureCoordinate(static_cast<int>(i), 2, p.z - 0.5 * d);
    }
}

// Compares residuals component by component under their pair key. It expects a solution that does
// not fit perfectly, such as the one SetPerturbedSolution leaves.
void ExpectSameResiduals(const std::map<std::pair<int, int>, std::vector<double>>& before,
                         const std::map<std::pair<int, int>, std::vector<double>>& after) {
    ASSERT_EQ(before.size(), after.size());
    double largest = 0.0;
    for (const auto& [key, r] : before) {
        ASSERT_EQ(r.size(), after.at(key).size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            largest = std::max(largest, std::fabs(r[i]));
            EXPECT_NEAR(after.at(key)[i], r[i], 1e-9);
        }
    }
    // If all residuals were near 0, equality would hold for almost any transform that keeps a
    // perfect fit, so at least one has to be clearly larger.
    EXPECT_GT(largest, 0.1);
}

} // namespace

TEST(SolutionTransform, TransformsKeepEveryResidual) {
    DriverScene s("ring");
    s.Build();
    SetPerturbedSolution(s);
    CqvCalibDriver& d = s.driver;
    // Taken once, after the perturbation, and used as the reference after the frame change, the
    // scaling and the mirroring alike.
    const auto before = s.Residuals(s.AllShots(), s.AllFeatures());

    // Origin 0, X through 1, the normal of (2, 3, 4) onto Z.
    const CqvCoordAxis x = Axis(0, 0, {1});
    const CqvCoordAxis z = Axis(2, 2, {2, 3, 4});
    // The origin and the first axis are met exactly; the second axis can then only settle the turn
    // about the first. That is why the checks below ask for a point on +X but merely for a normal
    // without a y component.
    ASSERT_EQ(d.ApplyCoordinateSystem(0, &x, &z), 0);
    ExpectSameResiduals(before, s.Residuals(s.AllShots(), s.AllFeatures()));
    const V3 origin = s.FeaturePosition(0);
    EXPECT_LT(std::sqrt(origin.Dot(origin)), 1e-9);
    const V3 onX = s.FeaturePosition(1);
    EXPECT_GT(onX.x, 0.0);
    EXPECT_NEAR(onX.y, 0.0, 1e-9);
    EXPECT_NEAR(onX.z, 0.0, 1e-9);
    // The plane normal lies in the half-plane of X and +Z.
    const V3 normal =
        (s.FeaturePosition(3) - s.FeaturePosition(2)).Cross(s.FeaturePosition(4) - s.FeaturePosition(2));
    // The normal need not be perpendicular to X, so its x component may be anything and is not
    // tested.
    EXPECT_NEAR(normal.y, 0.0, 1e-9);
    EXPECT_GT(normal.z, 0.0);

    double scale = 0.0;
    const double length = Distance(s.FeaturePosition(5), s.FeaturePosition(9));
    // Has to be taken before the scaling, because the checks below multiply these old positions
    // and centres by the returned factor.
    const Snapshot unscaled(d);
    ASSERT_EQ(d.ApplyScaleFromDistance(5, 9, 10.0, scale), 0);
    // The factor is wanted distance over present distance: a present length of 4 would give 2.5.
    EXPECT_NEAR(scale, 10.0 / length, 1e-12);
    EXPECT_NEAR(Distance(s.FeaturePosition(5), s.FeaturePosition(9)), 10.0, 1e-9);
    ExpectSameResiduals(before, s.Residuals(s.AllShots(), s.AllFeatures()));
    // About the world origin; rotations unchanged.
    const Snapshot scaled(d);
    for (const auto& [id, p] : unscaled.positions)
        EXPECT_LT(Distance(scaled.positions.at(id), p * scale), 1e-9);
    for (const auto& [id, c] : unscaled.cameras) {
        EXPECT_LT(Distance(scaled.cameras.at(id).GetInverseMatrix().GetColumn(3),
                           c.GetInverseMatrix().GetColumn(3) * scale),
                  1e-9);
        // Scaling moves the centres but must not turn the cameras, hence the much tighter limit
        // than for positions.
        EXPECT_LT(
            RotationAngleBetween(CqvMatrix33::FromMatrix34(c.GetProjectionMatrix()),
                                 CqvMatrix33::FromMatrix34(scaled.cameras.at(id).GetProjectionMatrix())),
            1e-12);
    }

    // Negating the depth of the points alone would change the images; the residuals stay because
    // the cameras are mirrored with them. A second call undoes the first.
    d.MirrorDepth();
    ExpectSameResiduals(before, s.Residuals(s.AllShots(), s.AllFeatures()));
    EXPECT_NEAR(s.FeaturePosition(7).z, -scaled.positions.at(7).z, 1e-12);
    d.MirrorDepth();
    ExpectSame(scaled, Snapshot(d), 1e-9);
}

// Uses points one unit apart along the solution's own axes, so the expected matrices can be
// written down by hand: feature 1 is feature 0 plus (1, 0, 0), and feature 2 is feature 0 plus (0,
// 1, 0).
TEST(SolutionTransform, FrameOfThreePoints) {
    DriverScene s("ring");
    s.Build();
    CqvCalibDriver& d = s.driver;
    s.SetShotTruth(0);
    const V3 points[3] = {V3(1, 2, 3), V3(2, 2, 3), V3(1, 3, 3)};
    for (int i = 0; i < 3; ++i)
        d.SetFeaturePosition(i, points[i], 7);
    // Second axis onto Y: a pure translation by (-1, -2, -3).
    CqvMthMatrix m;
    const CqvCoordAxis x = Axis(0, 0, {1});
    // The same axis cannot serve as both first and second, and the call answers with code 14.
    ASSERT_EQ(d.AxesToMatrix(0, &x, &x, m), 14);
    const CqvCoordAxis y = Axis(0, 1, {2});
    ASSERT_EQ(d.AxesToMatrix(0, &x, &y, m), 0);
    const double translation[4][4] = {{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.At(r, c), translation[r][c], 1e-12);
    // Onto Z: the solution's y axis becomes world Z, its z axis world -Y.
    const CqvCoordAxis toZ = Axis(0, 2, {2});
    ASSERT_EQ(d.AxesToMatrix(0, &x, &toZ, m), 0);
    // The rows are the world axes in solution coordinates. With X kept and the solution's y sent
    // to Z, a right-handed frame leaves only the solution's -z for world Y.
    const double yz[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.At(r, c), yz[r][c], 1e-12);
    // Feature 2 minus the origin is (1, 3, 3) - (1, 2, 3) = (0, 1, 0), and the matrix turns that
    // into (0, 0, 1).
    V3 moved;
    ASSERT_EQ(CqvCalibEngine::TransformPoint(m, V3(1, 3, 3), moved), 0);
    EXPECT_LT(Distance(moved, V3(0, 0, 1)), 1e-12);
    // Two-point axes: direction from the first point to the second.
    const CqvCoordAxis xy = Axis(1, 0, {0, 1});
    // The axis from 0 to 1 has the same direction as the one-point axis through 1, so the
    // translation is again minus the position of feature 0.
    ASSERT_EQ(d.AxesToMatrix(0, &xy, &y, m), 0);
    EXPECT_NEAR(m.At(0, 3), -1.0, 1e-12);
}

TEST(SolutionTransform, FailuresMoveNothing) {
    DriverScene s("ring");
    s.Build();
    SetPerturbedSolution(s);
    CqvCalibDriver& d = s.driver;
    // Without its y coordinate feature 20 counts as having no position, which the code 15 cases
    // and the later scale call rely on.
    d.ClearFeatureCoordinateInit(20, 1);
    const Snapshot before(d);
    const CqvCoordAxis x = Axis(0, 0, {1});
    struct Case {
        const char* name;
        int origin;
        CqvCoordAxis first, second;
        int code;
    };
    // Code 14 stands for axes that define no frame, such as repeated points, equal codes or
    // parallel directions. Code 15 stands for a point the frame needs that has no position or is
    // not a feature.
    const Case cases[] = {
        {"equal axis codes", 0, x, Axis(0, 0, {2}), 14},
        {"codes 2 and 7 are both Z", 0, Axis(0, 2, {1}), Axis(0, 7, {2}), 14},
        {"one-point axis on the origin", 0, Axis(0, 0, {0}), Axis(0, 1, {2}), 14},
        {"two equal ids", 0, Axis(1, 0, {3, 3}), Axis(0, 1, {2}), 14},
        {"collinear three points", 0, x, Axis(2, 2, {3, 3, 4}), 14},
        {"unknown kind", 0, x, Axis(5, 1, {2}), 14},
        {"parallel directions", 0, x, Axis(1, 1, {0, 1}), 14},
        {"origin without position", 20, x, Axis(0, 1, {2}), 15},
        {"axis point without position", 0, x, Axis(0, 1, {20}), 15},
        {"axis point not a feature", 0, x, Axis(0, 1, {999}), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d.ApplyCoordinateSystem(c.origin, &c.first, &c.second), c.code);
    }
    // Three collinear points.
    d.SetFeaturePosition(30, V3(0, 0, 0), 7);
    d.SetFeaturePosition(31, V3(1, 1, 1), 7);
    d.SetFeaturePosition(32, V3(3, 3, 3), 7);
    // Taken after features 30 to 32 were placed, so that the comparisons below see only what the
    // refused calls do.
    const Snapshot collinear(d);
    // The edges from feature 30 are (1, 1, 1) and (3, 3, 3); their cross product is zero, so the
    // plane has no normal although its three ids differ.
    const CqvCoordAxis plane = Axis(2, 2, {30, 31, 32});
    EXPECT_EQ(d.ApplyCoordinateSystem(0, &x, &plane), 14);
    ExpectSame(collinear, Snapshot(d), 0.0);
    // A start value no successful call could return shows below that a refused scaling leaves the
    // output argument unwritten.
    double scale = -1.0;
    // The refusals are, in turn, two equal features with no distance between them, a wanted
    // distance too close to zero, and a feature without a position.
    EXPECT_EQ(d.ApplyScaleFromDistance(4, 4, 10.0, scale), 1);
    EXPECT_EQ(d.ApplyScaleFromDistance(4, 5, 1e-11, scale), 1);
    EXPECT_EQ(d.ApplyScaleFromDistance(4, 20, 10.0, scale), 1);
    // A negative distance would mirror everything through the origin.
    EXPECT_EQ(d.ApplyScaleFromDistance(4, 5, -2.5, scale), 1);
    EXPECT_EQ(scale, -1.0);
    ExpectSame(collinear, Snapshot(d), 0.0);

    // A projective matrix that sends shot 3's centre to infinity: nothing
    // moves, not even the features, which could all be formed.
    const V3 c3 = s.Centre(3);
    CqvMthMatrix m = CqvMthMatrix::MakeScaleMatrix4(1.0);
    // The last row becomes (1, 0, 0, -c3.x), so the homogeneous coordinate of a point is x - c3.x,
    // which is 0 exactly at the centre of shot 3.
    m.At(3, 0) = 1.0;
    m.At(3, 3) = -c3.x;
    EXPECT_EQ(d.ApplyTransform(m), 14);
    ExpectSame(collinear, Snapshot(d), 0.0);
}

TEST(SolutionTransform, FixDepthSign) {
    DriverScene s("ring");
    s.Build();
    CqvCalibDriver& d = s.driver;
    s.SetAllTruth();
    const Snapshot truth(d);
    // Starts from the truth, where points lie in front of the cameras; one mirror puts them
    // behind, and the depth check has to mirror them back.
    d.MirrorDepth();
    d.FixDepthSign();
    ExpectSame(truth, Snapshot(d), 1e-9);
    // With the constrained-cameras flag nothing is checked.
    d.MirrorDepth();
    d.m_constrainedCameras = true;
    d.FixDepthSign();
    EXPECT_NEAR(s.FeaturePosition(3).z, -truth.positions.at(3).z, 1e-12);
    d.m_constrainedCameras = false;
    d.FixDepthSign();
    ExpectSame(truth, Snapshot(d), 1e-9);

    // Two shots, their common features only: shot 1 turned half about its
    // own x axis sees every one behind it. Equal counts leave it alone.
    DriverScene t("ring");
    t.Build();
    t.SetShotTruth(0);
    t.SetShotTruth(1);
    const std::vector<int> common = t.scene.CommonPoints(0, 1);
    ASSERT_GE(common.size(), 6u);
    for (int id : common)
        t.SetFeatureTruth(id);
    const CqvMatrix33 r1 = t.scene.shots[1].rotation;
    // diag(1, -1, -1) has determinant +1, so the product is still a rotation. It negates the
    // camera's y and z, turning the depth of each common point from d to -d while the centre
    // stays.
    const CqvMatrix33 turned = CqvMatrix33(1, 0, 0, 0, -1, 0, 0, 0, -1) * r1;
    CqvVect3<double> v;
    RotationToParameters(0, turned, v);
    const double rv[3] = {v.x, v.y, v.z};
    t.driver.SetShotParameter(1, CqvENodeCamera::kRotation, rv);
    // Each common point is now in front of shot 0 and behind shot 1, a tie that must not trigger a
    // mirror.
    const Snapshot equal(t.driver);
    t.driver.FixDepthSign();
    ExpectSame(equal, Snapshot(t.driver), 0.0);
    // One more shot behind: mirrored.
    t.driver.SetShotParameter(0, CqvENodeCamera::kRotation, rv);
    t.driver.FixDepthSign();
    EXPECT_NEAR(t.FeaturePosition(common[0]).z, -equal.positions.at(common[0]).z, 1e-12);
}
