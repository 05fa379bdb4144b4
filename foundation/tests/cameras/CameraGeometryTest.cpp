#include "foundation/cameras/CameraGeometry.h"
#include "foundation/geometry/CqvQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

CqvMatrix33 RandomRotation(std::mt19937& rng) {
    std::normal_distribution<double> n(0.0, 1.0);
    CqvQuaternion q(n(rng), n(rng), n(rng), n(rng));
    const double len = std::sqrt(q.Dot(q));
    return CqvQuaternion(q.x / len, q.y / len, q.z / len, q.w / len).GetRotationMatrix();
}

V3 Unit(const V3& v) {
    return v * (1.0 / std::sqrt(v.Dot(v)));
}

void ExpectNear(const V3& a, const V3& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectNear(const CqvPoint2d& a, const CqvPoint2d& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

void ExpectRotation(const CqvMatrix33& m) {
    const CqvMatrix33 p = Transpose3x3(m) * m;
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double got[9] = {p.a00, p.a01, p.a02, p.a10, p.a11, p.a12, p.a20, p.a21, p.a22};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got[i], id[i], 1e-12);
    EXPECT_NEAR(Determinant3x3(m), 1.0, 1e-12);
}

V3 Column(const CqvMatrix33& m, int i) {
    return i == 0 ? V3(m.a00, m.a10, m.a20) : (i == 1 ? V3(m.a01, m.a11, m.a21) : V3(m.a02, m.a12, m.a22));
}

CqvPoint2d Project(const CqvDisto1Camera& camera, const V3& world) {
    const CqvMatrix34& p = camera.GetProjectionMatrix();
    return camera.CameraToImage(CqvMatrix33::FromMatrix34(p).Transform(world) + p.GetColumn(3));
}

} // namespace

TEST(CameraGeometryTest, IsInFrontOfCameraIsStrict) {
    const CqvDisto1Camera camera(V3(1, 2, 3), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), 500, 1, 0, 0, 0);
    const V3 axis(0, 0, 2);
    EXPECT_TRUE(IsInFrontOfCamera(camera, axis, V3(1, 2, 3.001)));
    EXPECT_FALSE(IsInFrontOfCamera(camera, axis, V3(5, -7, 3))); // in the plane through the centre
    EXPECT_FALSE(IsInFrontOfCamera(camera, axis, V3(1, 2, 2)));
}

TEST(CameraGeometryTest, ResidualsVanishAtTheProjectionAndFollowTheUndistortedOffset) {
    std::mt19937 rng(31);
    for (int n = 0; n < 3; ++n) {
        const CqvMatrix33 r = n == 0 ? CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1) : RandomRotation(rng);
        const CqvDisto1Camera camera(V3(1, 2, -5), r, 800.0, 1.1, 320.0, 240.0, 0.1);
        const V3 point(2, 3, 4);
        const V3 inCamera = r.Transform(point - V3(1, 2, -5));
        if (inCamera.z < 0)
            continue; // only points in front project sensibly
        const CqvPoint2d p = Project(camera, point);
        ExpectNear(CameraPoseParameters(camera, p, point), CqvPoint2d(0, 0), 1e-9);
        ExpectNear(CameraToParameters(camera, p), Unit(point - V3(1, 2, -5)), 1e-12);

        // f times (undistorted observation - projection), the observation
        // undistorted here through the camera's own ImageToCamera.
        const CqvPoint2d moved(p.x + 8.0, p.y);
        const V3 observed = camera.ImageToCamera(moved);
        const CqvPoint2d expected(800.0 * (observed.x - inCamera.x / inCamera.z),
                                  800.0 * (observed.y - inCamera.y / inCamera.z));
        ExpectNear(CameraPoseParameters(camera, moved, point), expected, 1e-9);
        ExpectNear(CameraDirectionResidual(camera, moved, point - V3(1, 2, -5)), expected, 1e-9);
        // Distortion stretches the offset: more than 8 pixels in u.
        EXPECT_GT(expected.x, 8.0);
    }
}

TEST(CameraGeometryTest, CameraRayIsTheUnitRayThroughTheUndistortedPoint) {
    std::mt19937 rng(32);
    std::uniform_real_distribution<double> pix(0.0, 640.0);
    const CqvMatrix33 r = RandomRotation(rng);
    const CqvDisto1Camera camera(V3(0.5, 0, 1), r, 700.0, 0.9, 330.0, 230.0, -0.08);
    for (int n = 0; n < 50; ++n) {
        const CqvPoint2d p(pix(rng), pix(rng) * 0.75);
        const V3 ray = CameraRayOfImagePoint(camera, p);
        EXPECT_NEAR(ray.Dot(ray), 1.0, 1e-14);
        ExpectNear(ray, Unit(camera.ImageToCamera(p)), 1e-14);
        const V3 world = CameraToParameters(camera, p);
        ExpectNear(world, Unit(camera.GetRayDirection(p)), 1e-12);
        ExpectNear(Project(camera, camera.GetCenter() + world * 3.0), p, 1e-8);
    }
}

TEST(CameraGeometryTest, FrameFromTwoVectorsIsOrthonormal) {
    // Parallel vectors: the largest component (index 2) and the next one
    // (index 0) build a vector off the line.
    const CqvMatrix33 parallel = FrameFromTwoVectors(V3(1, 2, 3), V3(2, 4, 6));
    ExpectRotation(parallel);
    ExpectNear(Column(parallel, 0), Unit(V3(1, 2, 3)), 1e-15);
    ExpectNear(Column(parallel, 2), Unit(V3(1, 2, 3).Cross(V3(3, 2, -1))), 1e-15);

    std::mt19937 rng(33);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int n = 0; n < 50; ++n) {
        const V3 p(u(rng), u(rng), u(rng)), q(u(rng), u(rng), u(rng));
        const CqvMatrix33 f = FrameFromTwoVectors(p, q);
        ExpectRotation(f);
        ExpectNear(Column(f, 0), Unit(p), 1e-14);
        EXPECT_NEAR(Column(f, 2).Dot(q), 0.0, 1e-12);
        EXPECT_GT(Column(f, 1).Dot(q), 0.0); // q lies on the e2 side
    }
}

TEST(CameraGeometryTest, RotationFromVectorPairsRecoversTheRotation) {
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int n = 0; n < 50; ++n) {
        const CqvMatrix33 r = RandomRotation(rng);
        const V3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng));
        CqvMatrix33 got;
        RotationFromVectorPairs(r.Transform(a), r.Transform(b) * 2.0, a, b, got);
        const double e[9] = {got.a00 - r.a00, got.a01 - r.a01, got.a02 - r.a02,
                             got.a10 - r.a10, got.a11 - r.a11, got.a12 - r.a12,
                             got.a20 - r.a20, got.a21 - r.a21, got.a22 - r.a22};
        for (const double x : e)
            EXPECT_NEAR(x, 0.0, 1e-12);
    }

    // From two image points: the first world direction turns onto the first
    // camera ray.
    const CqvDisto1Camera camera(V3(0, 0, 0), RandomRotation(rng), 600, 1, 320, 240, 0.05);
    CqvMatrix33 got;
    RotationFromImagePointPairs(camera, CqvPoint2d(100, 50), CqvPoint2d(500, 400), V3(1, 0, 0), V3(0, 1, 0),
                                got);
    ExpectRotation(got);
    ExpectNear(got.Transform(V3(1, 0, 0)), CameraRayOfImagePoint(camera, CqvPoint2d(100, 50)), 1e-12);
}

TEST(CameraGeometryTest, InfiniteHomographyMapsPixelsBetweenCamerasSharingACentre) {
    std::mt19937 rng(35);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const V3 centre(3, -1, 2);
    const CqvDisto1Camera c1(centre, RandomRotation(rng), 800, 1.05, 320, 240, 0.0);
    const CqvDisto1Camera c2(centre, RandomRotation(rng), 650, 0.95, 300, 260, 0.0);
    const CqvMatrix33 h = InfiniteHomography(c1, c2);
    for (int n = 0; n < 20; ++n) {
        const V3 world = centre + V3(u(rng), u(rng), u(rng)) * 10.0;
        const CqvPoint2d p1 = Project(c1, world);
        CqvPoint2d p2;
        ASSERT_TRUE(ApplyHomography(h, p1, p2));
        ExpectNear(p2, Project(c2, world), 1e-7);
    }
}

TEST(CameraGeometryTest, ApplyHomographyRefusesThePointAtInfinity) {
    const CqvMatrix33 h(1, 0, 0, 0, 1, 0, 1, 0, -2); // w = x - 2
    CqvPoint2d out(7, 7);
    EXPECT_FALSE(ApplyHomography(h, CqvPoint2d(2, 5), out));
    ExpectNear(out, CqvPoint2d(7, 7), 0.0);
    EXPECT_TRUE(ApplyHomography(h, CqvPoint2d(4, 5), out));
    ExpectNear(out, CqvPoint2d(2, 2.5), 1e-15);
}

TEST(CameraGeometryTest, HomographiesAgreeOnTheMeanSquaredDistanceOfPointsInside) {
    const CqvMatrix33 id(1, 0, 0, 0, 1, 0, 0, 0, 1);
    const auto shifted = [](double dx) { return CqvMatrix33(1, 0, dx, 0, 1, 0, 0, 0, 1); };
    const std::vector<CqvPoint2d> inside = {{10, 10}, {50, 20}};
    const std::vector<CqvPoint2d> outside = {{-1, 10}, {100, 10}, {10, 80}}; // width 100, height 80
    EXPECT_FALSE(HomographiesAgree(id, id, {}, 100, 80));
    EXPECT_FALSE(HomographiesAgree(id, id, outside, 100, 80));
    EXPECT_TRUE(HomographiesAgree(id, id, std::vector<CqvPoint2d>{{0, 0}}, 100, 80));
    EXPECT_TRUE(HomographiesAgree(id, shifted(14.9), inside, 100, 80));
    EXPECT_FALSE(HomographiesAgree(id, shifted(15.0), inside, 100, 80));
    // A point pushed outside by one homography does not count.
    EXPECT_FALSE(HomographiesAgree(id, shifted(60.0), std::vector<CqvPoint2d>{{50, 20}}, 100, 80));
}

TEST(CameraGeometryTest, AnglesOfADirection) {
    const double piF = 3.1415927410125732; // pi in single precision
    struct Case {
        V3 d;
        double azimuth, elevation;
    };
    const Case cases[] = {
        {{1, 1, 1}, M_PI / 4, 0.6154797087},
        {{0, -1, 0}, -M_PI / 2, 0.0},
        {{-1, 1, 0}, -M_PI / 4 + piF, 0.0}, // 2.3561945776...
        {{-1, 0, 0}, -piF, 0.0},
        {{-1, -1, -1}, M_PI / 4 - piF, -0.6154797087},
    };
    for (const Case& c : cases) {
        double a = 0, e = 0;
        AnglesFromDirection(c.d.x, c.d.y, c.d.z, a, e);
        EXPECT_NEAR(a, c.azimuth, 1e-10);
        EXPECT_NEAR(e, c.elevation, 1e-10);
    }
    double a = 0, e = 0;
    // Not the double-precision 3 pi / 4.
    AnglesFromDirection(-1, 1, 0, a, e);
    EXPECT_NEAR(a, 2.3561945776, 1e-10);
    EXPECT_GT(std::fabs(a - 3 * M_PI / 4), 8e-8);
    AnglesFromDirection(0, 0, 1, a, e);
    EXPECT_TRUE(std::isnan(a));

    ExpectNear(CameraFromDirection(M_PI / 2, 0.0), V3(0, 1, 0), 1e-15);
    std::mt19937 rng(36);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n = 0; n < 50; ++n) {
        const V3 d = Unit(V3(u(rng), u(rng), u(rng)));
        AnglesFromDirection(d.x, d.y, d.z, a, e);
        // The single-precision half turn is off by under 1e-7.
        ExpectNear(CameraFromDirection(a, e), d, 1e-7);
    }
}

TEST(CameraGeometryTest, SetMatrix3x4FillsRowByRow) {
    const double values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CqvMatrix34 m;
    SetMatrix3x4(m, values);
    EXPECT_EQ(m.GetRow(0)[3], 4.0);
    EXPECT_EQ(m.GetRow(1)[0], 5.0);
    EXPECT_EQ(m.GetColumn(2).z, 11.0);
    EXPECT_EQ(m.a23, 12.0);
}
