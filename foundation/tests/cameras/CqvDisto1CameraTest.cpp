/*
 * Checks the distortion model, the pixel and ray mappings, partial updates and the splitting of a
 * full projection matrix. The projection matrix of a camera here holds only the pose, rotation and
 * translation; the intrinsic map and the distortion are applied separately by CameraToImage. Most
 * tests therefore go round a loop, such as pixel to ray to pixel, and compare the ends. Random
 * input comes from generators with fixed seeds.
 */
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/cameras/CqvLinearCameraInterface.h"
#include "foundation/geometry/CqvQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using V3 = CqvVect3<double>;

// Four independent normal draws, scaled to unit length, give a quaternion with no preferred
// direction, so the rotations are spread evenly. The order in which the four arguments are drawn
// is up to the compiler, so a seed need not give the same rotation everywhere; the tests compare
// against the returned matrix and not against fixed numbers.
CqvMatrix33 RandomRotation(std::mt19937& rng) {
    std::normal_distribution<double> n(0.0, 1.0);
    CqvQuaternion q(n(rng), n(rng), n(rng), n(rng));
    const double len = std::sqrt(q.Dot(q));
    return CqvQuaternion(q.x / len, q.y / len, q.z / len, q.w / len).GetRotationMatrix();
}

// A tolerance of 0 demands equal values, which some callers use to show that a matrix was left
// untouched.
void ExpectMatrixNear(const CqvMatrix34& a, const CqvMatrix34& b, double tol) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.GetRow(i)[j], b.GetRow(i)[j], tol) << "entry " << i << "," << j;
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

// With the camera at the origin, no rotation, a focal and ratio of 1 and the principal point at
// zero, nothing but the distortion is left to influence a result.
CqvDisto1Camera CameraWithDistortion(double k) {
    return CqvDisto1Camera(V3(0, 0, 0), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), 1.0, 1.0, 0.0, 0.0, k);
}

} // namespace

// Reference values: the closed-form roots of k t^3 + t - r = 0, checked
// against the undistorting model p_u = p_d (1 + k |p_d|^2).
TEST(CqvDisto1CameraTest, DistortionWorkedValues) {
    struct Case {
        double k;
        bool distort;
        CqvPoint2d in;
        CqvPoint2d expected;
    };
    // Only the radius changes, never the direction: (0.3, 0.4) has radius 0.5, and both
    // coordinates shrink by the same factor 0.9767. For negative k, t + k t^3 peaks at t =
    // 1/sqrt(3|k|) with the value 2t/3. For k = -0.1 that is about 1.217, so a radius of 2 has no
    // solution on the branch and comes back unchanged. For k = -1 the peak is about 0.385: 0.3 is
    // solved with the smallest positive root, while 0.4 is returned as it is.
    const Case cases[] = {
        {0.1, true, {1.0, 0.0}, {0.921698994, 0.0}},
        {0.1, false, {0.9216989942, 0.0}, {1.0, 0.0}},
        {0.1, true, {0.3, 0.4}, {0.2930119876, 0.3906826501}},
        {-0.1, true, {0.5, 0.0}, {0.5135435270, 0.0}},
        {-0.1, true, {2.0, 0.0}, {2.0, 0.0}}, // beyond the reachable radius
        {-0.1, false, {2.0, 0.0}, {1.2, 0.0}},
        {-1.0, true, {0.3, 0.0}, {0.3389362415, 0.0}}, // three real roots
        {-1.0, true, {0.4, 0.0}, {0.4, 0.0}},
        {0.0, true, {0.3, 0.4}, {0.3, 0.4}},
        {0.0, false, {0.3, 0.4}, {0.3, 0.4}},
        {0.1, true, {0.0, 0.0}, {0.0, 0.0}},
        {0.1, false, {0.0, 0.0}, {0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "k " << c.k << (c.distort ? " distort " : " undistort ") << c.in.x << "," << c.in.y);
        const CqvDisto1Camera camera = CameraWithDistortion(c.k);
        const CqvPoint2d out = c.distort ? camera.Distort(c.in) : camera.Undistort(c.in);
        ExpectNear(out, c.expected, 1e-9);
    }
}

TEST(CqvDisto1CameraTest, DistortAndUndistortAreInverseOnTheMonotonicBranch) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> kd(-0.6, 0.6);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int n = 0; n < 500; ++n) {
        const double k = kd(rng);
        const CqvDisto1Camera camera = CameraWithDistortion(k);
        // Keep the distorted radius below 1/sqrt(3|k|), where the model
        // p_u = p_d (1 + k |p_d|^2) stops growing.
        const double limit = k < 0.0 ? 0.95 / std::sqrt(3.0 * -k) : 2.0;
        // For k = -0.6 the limit is 0.95 / sqrt(1.8), about 0.708, so points near the corners of
        // the square are pulled in along their own direction. For k of zero or more the limit of 2
        // exceeds the largest possible radius, sqrt(2), and no point is scaled.
        CqvPoint2d pd(unit(rng), unit(rng));
        const double r = std::hypot(pd.x, pd.y);
        if (r > limit)
            pd = pd * (limit / r);
        const CqvPoint2d pu = camera.Undistort(pd);
        // Starting from a distorted point guarantees that pu is reachable; a freely chosen
        // undistorted point could lie beyond the peak, where Distort returns its input and the
        // loop would not close.
        ExpectNear(camera.Distort(pu), pd, 1e-12);
        ExpectNear(camera.Undistort(camera.Distort(pu)), pu, 1e-12);
    }
}

TEST(CqvDisto1CameraTest, DefaultCameraIsIdentity) {
    const CqvDisto1Camera camera;
    ExpectMatrixNear(camera.GetProjectionMatrix(), CqvMatrix34(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0), 0.0);
    const CqvMatrix23 k = camera.GetIntrinsic();
    EXPECT_EQ(k.a00, 1.0);
    EXPECT_EQ(k.a11, 1.0);
    EXPECT_EQ(k.a01 + k.a02 + k.a10 + k.a12, 0.0);
    EXPECT_EQ(camera.GetDistortion(), 0.0);
    // Dividing by the depth gives (2/2, -4/2) = (1, -2), which is exact in floating point, so no
    // tolerance is needed.
    ExpectNear(camera.CameraToImage(V3(2.0, -4.0, 2.0)), CqvPoint2d(1.0, -2.0), 0.0);
}

TEST(CqvDisto1CameraTest, CentreRayAndProjectionOfAKnownCamera) {
    std::mt19937 rng(3);
    const CqvMatrix33 r = RandomRotation(rng);
    const CqvDisto1Camera camera(V3(1, 2, -5), r, 800.0, 1.1, 320.0, 240.0, 0.1);
    const CqvMatrix23 k = camera.GetIntrinsic();
    EXPECT_DOUBLE_EQ(k.a11, 880.0);
    ExpectNear(camera.GetCenter(), V3(1, 2, -5), 1e-12);
    const CqvPoint2d pixel(400.0, 300.0);
    const V3 c = camera.ImageToCamera(pixel);
    EXPECT_EQ(c.z, 1.0);
    // Doubling the point also doubles its depth, and the division by depth cancels both. This
    // shows that CameraToImage accepts points off the plane z = 1.
    ExpectNear(camera.CameraToImage(c * 2.0), pixel, 1e-9);
    // The ray direction is in world axes, so this loop applies the rotation and its inverse, but
    // not the centre.
    ExpectNear(camera.ProjectDirection(camera.GetRayDirection(pixel)), pixel, 1e-9);
    // The back-projection block of a rotation camera is R^T.
    const CqvMatrix33 b = camera.GetBackProjectionMatrix();
    EXPECT_NEAR(b.a01, r.a10, 1e-15);
    EXPECT_NEAR(b.a20, r.a02, 1e-15);
}

TEST(CqvDisto1CameraTest, RandomCamerasRoundTrip) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(-10.0, 10.0);
    std::uniform_real_distribution<double> focal(300.0, 3000.0);
    std::uniform_real_distribution<double> aspect(0.8, 1.25);
    std::uniform_real_distribution<double> kd(-0.2, 0.2);
    std::uniform_real_distribution<double> pixel(-400.0, 400.0);
    for (int n = 0; n < 200; ++n) {
        const V3 centre(pos(rng), pos(rng), pos(rng));
        const CqvMatrix33 r = RandomRotation(rng);
        // The focal is kept in a variable because the pixel offsets below are scaled by it. That
        // bounds the viewing angle for short focals too, and keeps the points on the branch where
        // the distortion can be inverted.
        const double f = focal(rng);
        const CqvDisto1Camera camera(centre, r, f, aspect(rng), 320.0 + pixel(rng) / 10,
                                     240.0 + pixel(rng) / 10, kd(rng));
        ExpectNear(camera.GetCenter(), centre, 1e-9);

        // pixel -> ray -> pixel
        const CqvPoint2d p(320.0 + pixel(rng) * f / 3000.0, 240.0 + pixel(rng) * f / 3000.0);
        ExpectNear(camera.ProjectDirection(camera.GetRayDirection(p)), p, 1e-7);

        // world -> pixel -> ray: the ray through the pixel points at X.
        const V3 inCamera(pixel(rng) / 1000.0, pixel(rng) / 1000.0, 1.0);
        // The depth lies between 1 and 11, so the point is in front of the camera and its ray must
        // point towards it, not away from it.
        const double depth = 1.0 + std::fabs(pos(rng));
        // Inverts the pose: a camera point is R (X - C), so X is R^T times the camera point plus
        // C.
        const V3 world = Transpose3x3(r).Transform(inCamera * depth) + centre;
        const CqvMatrix34& proj = camera.GetProjectionMatrix();
        // Applies the 3x4 pose to a point by hand: its left block rotates, its last column is
        // added.
        const V3 projected = CqvMatrix33::FromMatrix34(proj).Transform(world) + proj.GetColumn(3);
        const CqvPoint2d q = camera.CameraToImage(projected);
        const V3 ray = camera.GetRayDirection(q);
        const V3 toWorld = world - centre;
        const V3 cross = ray.Cross(toWorld);
        // The length of the cross product is both lengths times the sine of the angle, so the
        // bound limits that sine to 1e-9 whatever the depth.
        EXPECT_LT(std::sqrt(cross.Dot(cross)), 1e-9 * std::sqrt(ray.Dot(ray) * toWorld.Dot(toWorld)));
        // The cross product also vanishes for opposite vectors; the positive dot product rules
        // that out.
        EXPECT_GT(ray.Dot(toWorld), 0.0);
    }
}

namespace {

// A linear camera with a skewed intrinsic map, to reach the undistorted
// pixel maps of the linear interface.
class SkewedLinearCamera : public CqvLinearCameraInterface {
public:
    // An identity pose, so that the results depend on the intrinsic map alone.
    CqvMatrix34 GetInverseMatrix() const override { return CqvMatrix34(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0); }
    // Stored row by row: 15 is the skew, which adds 15 times y to the horizontal pixel coordinate.
    CqvMatrix23 GetIntrinsic() const override { return CqvMatrix23{700.0, 15.0, 300.0, 0.0, 720.0, 200.0}; }
};

} // namespace

TEST(CqvDisto1CameraTest, LinearInterfaceMapsThroughTheFullIntrinsicMatrix) {
    const SkewedLinearCamera camera;
    // The pixel is (367, 56). The inverse must find y first, (56 - 200) / 720 = -0.2, since x
    // needs it to remove the skew: (367 - 300 + 3) / 700 = 0.1.
    const V3 c = camera.ImageToCamera(CqvPoint2d(300.0 + 700.0 * 0.1 + 15.0 * -0.2, 200.0 + 720.0 * -0.2));
    ExpectNear(c, V3(0.1, -0.2, 1.0), 1e-14);
    ExpectNear(camera.CameraToImage(V3(0.3, 0.6, 3.0)), CqvPoint2d(300.0 + 70.0 + 3.0, 200.0 + 144.0), 1e-12);
    ExpectNear(camera.ProjectDirection(camera.GetRayDirection(CqvPoint2d(12.0, 34.0))),
               CqvPoint2d(12.0, 34.0), 1e-10);
}

TEST(CqvDisto1CameraTest, SetChangesOnlyTheGivenValues) {
    std::mt19937 rng(7);
    const CqvMatrix33 r = RandomRotation(rng);
    const CqvDisto1Camera original(V3(1, 2, 3), r, 900.0, 1.2, 310.0, 250.0, 0.05);

    CqvDisto1Camera c = original;
    // An empty argument means "keep", while 0.0 is a real value that must be stored. Telling them
    // apart needs the presence of a value, not a test for nonzero.
    c.Set({}, {}, {}, {}, {}, 0.0);
    ExpectMatrixNear(c.GetProjectionMatrix(), original.GetProjectionMatrix(), 0.0);
    EXPECT_EQ(c.GetIntrinsic().a11, original.GetIntrinsic().a11);
    EXPECT_EQ(c.GetDistortion(), 0.0);

    // A new centre keeps the rotation.
    c = original;
    // The matrix stores the translation -R C and not the centre, so that column has to be worked
    // out again from the kept rotation.
    c.Set(V3(-4, 5, 6), {}, {}, {}, {}, {});
    ExpectNear(c.GetCenter(), V3(-4, 5, 6), 1e-12);
    const CqvMatrix33 m = CqvMatrix33::FromMatrix34(c.GetProjectionMatrix());
    EXPECT_NEAR(m.a01, r.a01, 1e-15);
    EXPECT_NEAR(m.a22, r.a22, 1e-15);
    EXPECT_EQ(c.GetDistortion(), 0.05);

    // A new rotation keeps the centre.
    c = original;
    const CqvMatrix33 r2 = RandomRotation(rng);
    // The translation depends on the rotation too. Replacing only the left block would silently
    // move the centre.
    c.Set({}, r2, {}, {}, {}, {});
    ExpectNear(c.GetCenter(), V3(1, 2, 3), 1e-12);
    EXPECT_NEAR(CqvMatrix33::FromMatrix34(c.GetProjectionMatrix()).a12, r2.a12, 1e-15);

    // A new focal keeps aspect and principal point.
    c = original;
    c.Set({}, {}, 1000.0, {}, {}, {});
    const CqvMatrix23 k = c.GetIntrinsic();
    EXPECT_DOUBLE_EQ(k.a00, 1000.0);
    // The aspect of 1.2 is applied to the new focal: 1000 * 1.2 = 1200.
    EXPECT_DOUBLE_EQ(k.a11, 1200.0);
    EXPECT_EQ(k.a02, 310.0);
    EXPECT_EQ(k.a12, 250.0);

    // A new principal point keeps focal and aspect.
    c = original;
    c.Set({}, {}, {}, {}, CqvPoint2d(1.0, 2.0), {});
    EXPECT_DOUBLE_EQ(c.GetIntrinsic().a00, 900.0);
    EXPECT_DOUBLE_EQ(c.GetIntrinsic().a11, 1080.0);
    EXPECT_EQ(c.GetIntrinsic().a02, 1.0);

    CqvDisto1Camera copy;
    copy.SetFromCamera(original);
    ExpectMatrixNear(copy.GetProjectionMatrix(), original.GetProjectionMatrix(), 0.0);
    EXPECT_EQ(copy.GetDistortion(), 0.05);
}

TEST(CqvDisto1CameraTest, CameraFromProjectionMatrixRecoversPoseAndIntrinsics) {
    std::mt19937 rng(9);
    const CqvMatrix33 r = RandomRotation(rng);
    const V3 t(0.5, -1.5, 4.0);
    const CqvMatrix33 k(800.0, 0.0, 320.0, 0.0, 880.0, 240.0, 0.0, 0.0, 1.0);
    const CqvMatrix33 kr = k * r;
    // The last column of K [R | t] is K t, so the translation has to be multiplied by K like the
    // rotation.
    const V3 kt = k.Transform(t);
    // A projection matrix is defined only up to a factor. With 2.5 the decomposition must divide
    // the factor out of the pose and the intrinsics, or both would come out scaled.
    for (const double s : {1.0, 2.5}) {
        SCOPED_TRACE(s);
        const CqvMatrix34 q(kr.a00 * s, kr.a01 * s, kr.a02 * s, kt.x * s, kr.a10 * s, kr.a11 * s, kr.a12 * s,
                            kt.y * s, kr.a20 * s, kr.a21 * s, kr.a22 * s, kt.z * s);
        const CqvDisto1Camera camera = CameraFromProjectionMatrix(q);
        ExpectMatrixNear(camera.GetProjectionMatrix(), CqvMatrix34(r, t), 1e-12);
        const CqvMatrix23 got = camera.GetIntrinsic();
        EXPECT_NEAR(got.a00, 800.0, 1e-9);
        EXPECT_NEAR(got.a11, 880.0, 1e-9);
        EXPECT_NEAR(got.a02, 320.0, 1e-9);
        EXPECT_NEAR(got.a12, 240.0, 1e-9);
        EXPECT_EQ(camera.GetDistortion(), 0.0);
    }
}

TEST(CqvDisto1CameraTest, DecomposeProjectionMatrixWithAndWithoutSkew) {
    std::mt19937 rng(13);
    const CqvMatrix33 r = RandomRotation(rng);
    const V3 t(1.0, 2.0, 7.0);
    const double alphaU = 750.0, alphaV = 800.0;
    // A right angle gives a skew of practically zero. At 1.4 radians the skew is about -129.4 and
    // the second diagonal entry is 800 / sin(1.4), about 811.8, so the ratio can only come out as
    // 800 / 750 if the sine is removed again.
    for (const double theta : {M_PI / 2, 1.4}) {
        SCOPED_TRACE(theta);
        const CqvMatrix33 k(alphaU, -alphaU / std::tan(theta), 330.0, 0.0, alphaV / std::sin(theta), 250.0,
                            0.0, 0.0, 1.0);
        const CqvMatrix33 kr = k * r;
        const V3 kt = k.Transform(t);
        const CqvMatrix34 q(kr, kt);
        CqvMatrix34 pose;
        // The zeros differ from the expected results, so an output that is not written fails its
        // check.
        double au = 0.0, ratio = 0.0, angle = 0.0;
        CqvPoint2d pp;
        DecomposeProjectionMatrix(q, pose, au, ratio, angle, pp);
        EXPECT_NEAR(au, alphaU, 1e-9);
        EXPECT_NEAR(ratio, alphaV / alphaU, 1e-12);
        EXPECT_NEAR(angle, theta, 1e-12);
        ExpectNear(pp, CqvPoint2d(330.0, 250.0), 1e-9);
        ExpectMatrixNear(pose, CqvMatrix34(r, t), 1e-9);
    }
}
