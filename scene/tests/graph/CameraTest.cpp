/*
 * Checks a scene camera against numbers worked out by hand and against a pinhole projection built
 * with Eigen. The tests set a pose, a frustum, an image window and a lens model, then follow
 * points from camera space to world space, on to normalised coordinates or pixels, and back. The
 * camera looks down its negative z axis. Setup order matters, because a new focal distance
 * rescales the stored window and a new near plane rescales the stored frustum. Each test builds
 * its own cameras, but the up axis is shared by the class, so the test that changes it restores
 * it.
 */
#include "scene/graph/CsgCamera.h"

#include "CameraFixtures.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace camera_fixtures;
using Homogeneous = CsgTransformed::Homogeneous;

constexpr double kPi = 3.14159265358979323846;

// Copies by (row, column) index, so the result does not depend on how either matrix type orders
// its elements in memory.
Eigen::Matrix4d ToEigen(const CqvMatrix4& m) {
    Eigen::Matrix4d e;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m(r, c);
    return e;
}

// Compares component by component with non-fatal checks, so one failing call can report x, y and z
// together. A tolerance of 0 demands equal values.
void ExpectNear(const Vect& got, const Vect& want, double tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Leaves the scaling as it was, so tests can mix local and world lengths. The pivot is set after
// the rotations, so its setter has to cope with a camera that is already turned.
void RandomPose(CsgCamera& camera, Rng& rng) {
    CsgTransformParams& t = camera.GetTransformParams();
    t.SetTranslation(rng.V(-5.0, 5.0));
    t.SetRotation(rng.V(-3.0, 3.0));
    t.SetRotationAxis(rng.V(-0.5, 0.5));
    t.SetRotationPivot(rng.V(-1.0, 1.0));
}

// The frustum array is ordered left, right, bottom, top, near, far. The 0.0075 used below is the
// near distance 0.01 times 12 / 16.
TEST(CsgCamera, NewCameraValues) {
    CsgCamera camera;
    EXPECT_EQ(camera.GetId(), -1);
    EXPECT_DOUBLE_EQ(camera.GetFieldOfView(), 46.9732);
    EXPECT_DOUBLE_EQ(camera.GetNear(), 0.01);
    EXPECT_DOUBLE_EQ(camera.GetFar(), 5000.0);
    EXPECT_DOUBLE_EQ(camera.GetFocalDistance(), 2500.0);
    EXPECT_DOUBLE_EQ(camera.GetLocalImagePlaneDistance(), 10.0);
    EXPECT_EQ(camera.GetShotId(), 0);
    EXPECT_FALSE(camera.IsLocked());
    const CsgCamera::Frustum f = camera.GetFrustum();
    // 0.0075 tan(fov / 2), the 16 x 12 film's vertical angle.
    EXPECT_NEAR(f[3], 0.0032590, 5e-8);
    // Dividing by 360 rather than 180 halves the angle and converts it to radians in one step:
    // 46.9732 degrees gives a half angle of about 0.4099 rad.
    EXPECT_NEAR(f[3], 0.0075 * std::tan(46.9732 * kPi / 360.0), 1e-15);
    EXPECT_DOUBLE_EQ(f[2], -f[3]);
    EXPECT_DOUBLE_EQ(f[0], -f[3]);
    EXPECT_DOUBLE_EQ(f[1], f[3]);
    // The default camera stands at z = 10 and its image plane is 10 in front of it, which puts the
    // plane's centre on the world origin.
    ExpectNear(camera.LocalToWorld(Vect()), Vect(0.0, 0.0, 10.0), 0.0);
    ExpectNear(camera.GetImagePlaneCenter(), Vect(0.0, 0.0, 0.0), 1e-15);
    EXPECT_NEAR(camera.GetImagePlaneDistance(), 10.0, 1e-15);
}

// The setters keep the viewing angle by scaling the stored extents with the ratio of new to old
// distance. Going from 2500 to 5000 doubles the window, so -4 becomes -8.
TEST(CsgCamera, WindowScalingSetters) {
    CsgCamera camera;
    camera.SetImageWindow(-4.0, 2.0, -1.0, 3.0);
    camera.SetFocalDistance(5000.0);
    const CsgCamera::Window w = camera.GetImageWindow();
    EXPECT_EQ(w, (CsgCamera::Window{-8.0, 4.0, -2.0, 6.0}));

    camera.SetFrustum(-0.4, 0.2, -0.1, 0.3, 0.01, 100.0);
    // The near plane goes from 0.01 to 0.02, so the four side values double. The far value is
    // replaced and plays no part in the ratio.
    camera.SetClipPlanes(0.02, 200.0);
    EXPECT_EQ(camera.GetFrustum(), (CsgCamera::Frustum{-0.8, 0.4, -0.2, 0.6, 0.02, 200.0}));

    // From a distance of 0 there is nothing to scale by: the window stays
    // finite and the new distance is stored.
    camera.SetFocalDistance(0.0);
    // The window is set while the distance is 0, so the next call meets a zero divisor. The window
    // must come out unchanged, not infinite or NaN.
    camera.SetImageWindow(-1.0, 1.0, -1.0, 1.0);
    camera.SetFocalDistance(10.0);
    EXPECT_EQ(camera.GetImageWindow(), (CsgCamera::Window{-1.0, 1.0, -1.0, 1.0}));
    EXPECT_DOUBLE_EQ(camera.GetFocalDistance(), 10.0);
}

// The near plane and the image window are parallel cuts through the same viewing pyramid, so
// converting between them is one factor, near / focal distance. Here that is 0.5 / 1000, which
// takes 300 to 0.15.
TEST(CsgCamera, ImageWindowAndNearPlane) {
    CsgCamera camera;
    camera.SetFrustum(-1.0, 1.0, -1.0, 1.0, 0.5, 100.0);
    camera.SetFocalDistance(1000.0);
    CsgCamera::Window w{-100.0, 300.0, -50.0, 50.0};
    // The conversion overwrites its argument, so the second call below starts from the first one's
    // result and must restore the original window.
    camera.ImageWindowToNearPlane(w);
    EXPECT_EQ(w, (CsgCamera::Window{-0.05, 0.15, -0.025, 0.025}));
    camera.NearPlaneToImageWindow(w);
    EXPECT_EQ(w, (CsgCamera::Window{-100.0, 300.0, -50.0, 50.0}));
    // A local point is scaled by plane distance / depth. At depth 10 the near plane gives 0.5 / 10
    // = 0.05, so x goes from 2 to 0.1; the image plane gives 1000 / 10 = 100, so x becomes 200.
    ExpectNear(camera.ProjectToNearPlane(Vect(2.0, -4.0, -10.0)), Vect(0.1, -0.2, -0.5), 1e-15);
    ExpectNear(camera.ProjectToImagePlane(Vect(2.0, -4.0, -10.0)), Vect(200.0, -400.0, -1000.0), 1e-12);
    // A point on the camera plane is not divided.
    ExpectNear(camera.ProjectToImagePlane(Vect(1.0, 1.0, 0.0)), Vect(-1000.0, -1000.0, 0.0), 0.0);
}

// The distortion grid is derived data that can be rebuilt, so a copy starts without one while the
// pose, shot data and both lens models carry over.
TEST(CsgCamera, CopiesTakeEverythingButTheGrid) {
    CsgCamera camera;
    camera.SetName(CqvString("Shot 4"));
    camera.SetAuxiliaryText(CqvString("note"));
    camera.GetTransformParams().SetTranslation(Vect(1.0, 2.0, 3.0));
    camera.SetFrustum(-0.2, 0.2, -0.1, 0.1, 0.05, 50.0);
    camera.AttachToShot(CqvString("/photos/a.jpg"), -3.0, 3.0, -2.0, 2.0, 77, 300, 200, nullptr);
    camera.SetPositioned(true);
    camera.SetDistortionModel(
        0.1, CqvDisto1Camera(Vect(), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), 500.0, 1.0, 150.0, 100.0, 0.1));
    ASSERT_TRUE(camera.BuildDistortionGrid());
    ASSERT_TRUE(camera.HasDistortionGrid());

    CsgCamera copy(camera);
    CsgCamera assigned;
    // A new camera has no image size, so building fails. This establishes that the target has no
    // grid of its own before the assignment.
    ASSERT_TRUE(assigned.BuildDistortionGrid() == false);
    assigned = camera;
    for (const CsgCamera* c : {&copy, &assigned}) {
        EXPECT_FALSE(c->HasDistortionGrid());
        EXPECT_EQ(c->GetName(), CqvString("Shot 4"));
        EXPECT_EQ(c->GetAuxiliaryText(), CqvString("note"));
        EXPECT_EQ(c->GetShotId(), 77);
        EXPECT_TRUE(c->IsLocked());
        EXPECT_TRUE(c->IsShotAttached());
        EXPECT_TRUE(c->IsPositioned());
        EXPECT_EQ(c->GetImageFileName(), CqvString("/photos/a.jpg"));
        EXPECT_EQ(c->GetImageWidth(), 300.0);
        EXPECT_EQ(c->GetFrustum(), camera.GetFrustum());
        EXPECT_EQ(c->GetImageWindow(), camera.GetImageWindow());
        EXPECT_EQ(c->GetCalibrationStamp(), 0.1);
        EXPECT_EQ(c->GetLensModel().GetDistortion(), 0.1);
        // The linear model is the same lens with its distortion set to zero, so it must not pick
        // up the 0.1 given to the full model.
        EXPECT_EQ(c->GetLinearModel().GetDistortion(), 0.0);
        ExpectNear(c->LocalToWorld(Vect()), Vect(1.0, 2.0, 3.0), 0.0);
    }
    // Self-assignment keeps the grid.
    CsgCamera& same = camera;
    camera = same;
    EXPECT_TRUE(camera.HasDistortionGrid());
}

// A grid is valid for one lens model, so accepting a different model must discard it. The two
// setters decide differently: SetCalibratedCamera goes by the stamp, SetDistortionModel by
// comparing the model.
TEST(CsgCamera, LensModelChangesDropTheGrid) {
    const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    const CqvDisto1Camera model(Vect(), identity, 400.0, 1.0, 100.0, 50.0, 0.2);
    const CqvDisto1Camera refocused(Vect(), identity, 420.0, 1.0, 100.0, 50.0, 0.2);
    CsgCamera camera;
    camera.AttachToShot(CqvString("a"), -1, 1, -1, 1, 5, 200, 100, nullptr);

    camera.SetCalibratedCamera(3.0, model);
    ASSERT_TRUE(camera.BuildDistortionGrid());
    camera.SetCalibratedCamera(3.0, refocused); // same stamp: nothing
    EXPECT_TRUE(camera.HasDistortionGrid());
    EXPECT_EQ(camera.GetLensModel().GetIntrinsic().a00, 400.0);
    // A new stamp makes the camera take the model, so the intrinsic moves from 400 to 420 and the
    // grid built for 400 is dropped.
    camera.SetCalibratedCamera(4.0, refocused);
    EXPECT_FALSE(camera.HasDistortionGrid());
    EXPECT_EQ(camera.GetLensModel().GetIntrinsic().a00, 420.0);

    // The distortion model follows the model itself, not the coefficient alone.
    ASSERT_TRUE(camera.BuildDistortionGrid());
    camera.SetDistortionModel(4.0, refocused);
    EXPECT_TRUE(camera.HasDistortionGrid());
    // The first argument is still 4.0 and the distortion is still 0.2; the focal value alone
    // differs, and that is enough to drop the grid. The linear model has to follow the same
    // change.
    camera.SetDistortionModel(4.0, model);
    EXPECT_FALSE(camera.HasDistortionGrid());
    EXPECT_EQ(camera.GetLensModel().GetIntrinsic().a00, 400.0);
    EXPECT_EQ(camera.GetLinearModel().GetIntrinsic().a00, 400.0);
    EXPECT_EQ(camera.GetLinearModel().GetDistortion(), 0.0);
}

// The grid has 50 x 50 samples stored as fractions of the image width and height. Undistorting may
// push a sample outside 0..1, and it is not clamped.
TEST(CsgCamera, DistortionGridHoldsUndistortedPositions) {
    const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    CsgCamera camera;
    EXPECT_FALSE(camera.BuildDistortionGrid()); // no image size
    camera.AttachToShot(CqvString("a"), -1, 1, -1, 1, 5, 200, 100, nullptr);
    camera.SetDistortionModel(0.3, CqvDisto1Camera(Vect(), identity, 100.0, 1.0, 100.0, 50.0, 0.3));
    ASSERT_TRUE(camera.BuildDistortionGrid());
    const auto& grid = camera.GetDistortionGrid();
    ASSERT_EQ(grid.size(), 2500u);
    // Corner (0, 0): normalised (-1, -0.5), radius^2 1.25, scaled by 1 + 0.3 * 1.25.
    const double s = 1.0 + 0.3 * 1.25;
    // With s = 1.375 the corner lands at pixel (-37.5, -18.75), which is (-0.1875, -0.1875) after
    // division by 200 and 100. The opposite corner gives 1.1875 in both.
    EXPECT_NEAR(grid[0].x, (100.0 - 100.0 * s) / 200.0, 1e-12);
    EXPECT_NEAR(grid[0].y, (50.0 - 50.0 * s) / 100.0, 1e-12);
    // The centre row and column pass near the principal point, which stays.
    const CqvPoint2d last = grid[49 * 50 + 49];
    EXPECT_NEAR(last.x, (100.0 + 100.0 * s) / 200.0, 1e-12);
    EXPECT_NEAR(last.y, (50.0 + 50.0 * s) / 100.0, 1e-12);
}

// The matrix multiplies column vectors. With left -1, right 3, near 1 and far 3, the entries are 2
// * 1 / 4 = 0.5 for the x scale, (3 - 1) / 4 = 0.5 for the off-centre shift, -(3 + 1) / 2 = -2 and
// -2 * 3 * 1 / 2 = -3 for depth.
TEST(CsgCamera, ProjectionMatrixByHand) {
    CsgCamera camera;
    camera.SetFrustum(-1.0, 3.0, -2.0, 2.0, 1.0, 3.0);
    const CqvMatrix4 m = camera.GetProjectionMatrix();
    const double want[4][4] = {
        {0.5, 0.0, 0.5, 0.0}, {0.0, 0.5, 0.0, 0.0}, {0.0, 0.0, -2.0, -3.0}, {0.0, 0.0, -1.0, 0.0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(m(r, c), want[r][c]) << r << "," << c;
}

// Project against a pinhole projection written from the pose and frustum,
// and Unproject back.
TEST(CsgCamera, ProjectAndUnprojectAgainstPinhole) {
    Rng rng(7);
    for (int n = 0; n < 20; ++n) {
        CsgCamera camera;
        RandomPose(camera, rng);
        const double l = rng.U(-0.3, -0.05), r = rng.U(0.05, 0.3), b = rng.U(-0.2, -0.05),
                     t = rng.U(0.05, 0.2);
        const double nearPlane = rng.U(0.1, 1.0), farPlane = rng.U(50.0, 200.0);
        camera.SetFrustum(l, r, b, t, nearPlane, farPlane);
        // Eigen inverts the world matrix here, so the expected values do not rely on the camera's
        // own inverse.
        const Eigen::Matrix4d toCamera = ToEigen(camera.GetWorldMatrix()).inverse();
        for (int k = 0; k < 10; ++k) {
            // A point in front of the camera.
            const Vect local(rng.U(-3.0, 3.0), rng.U(-3.0, 3.0), -rng.U(1.0, 40.0));
            const Vect world = camera.LocalToWorld(local);
            const Eigen::Vector4d pc = toCamera * Eigen::Vector4d(world.x, world.y, world.z, 1.0);
            const double d = -pc(2);
            const double xn = nearPlane * pc(0) / d;
            const double yn = nearPlane * pc(1) / d;
            // The side extents map to -1..1. Depth maps near to -1 and far to 1: putting d = near
            // into the formula gives (near - far) / (far - near).
            const Eigen::Vector3d want(2.0 * (xn - l) / (r - l) - 1.0, 2.0 * (yn - b) / (t - b) - 1.0,
                                       ((farPlane + nearPlane) - 2.0 * farPlane * nearPlane / d) /
                                           (farPlane - nearPlane));

            const Homogeneous ndc = camera.Project({world.x, world.y, world.z, 1.0});
            EXPECT_NEAR(ndc[0], want(0), 1e-9);
            EXPECT_NEAR(ndc[1], want(1), 1e-9);
            EXPECT_NEAR(ndc[2], want(2), 1e-9);
            EXPECT_EQ(ndc[3], 1.0);

            // Project has already divided by w, so Unproject must find the depth from the z value
            // alone. Depth is not linear in that value, hence the looser tolerance on the way
            // back.
            const Homogeneous back = camera.Unproject(ndc);
            EXPECT_NEAR(back[0], world.x, 1e-7);
            EXPECT_NEAR(back[1], world.y, 1e-7);
            EXPECT_NEAR(back[2], world.z, 1e-7);
            EXPECT_EQ(back[3], 1.0);
        }
    }
}

TEST(CsgCamera, ProjectOfAPointOnTheCameraPlaneKeepsW) {
    CsgCamera camera;
    camera.SetFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 10.0);
    // Camera at (0, 0, 10): the world point (1, 2, 10) has camera z 0, so w is 0.
    const Homogeneous p = camera.Project({1.0, 2.0, 10.0, 1.0});
    // With no division the x and y values are the clip coordinates. The near / half-width factor
    // is 1 / 1, so 1 and 2 pass through unchanged.
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 2.0);
    EXPECT_TRUE(std::isfinite(p[2]));
    EXPECT_EQ(p[3], 1.0);
}

TEST(CsgCamera, WorldToImageByHand) {
    CsgCamera camera; // at (0, 0, 10), focal distance 2500
    camera.AttachToShot(CqvString("a"), -1000.0, 1000.0, -500.0, 500.0, 3, 200, 100, nullptr);
    struct Case {
        Vect world;
        double px, py;
    } cases[] = {{Vect(0, 0, 0), 100.0, 50.0}, {Vect(4, 1, 0), 200.0, 25.0}, {Vect(-8, -4, -10), 0.0, 100.0}};
    for (const Case& c : cases) {
        const CqvPoint2d p = camera.WorldToImage(c.world);
        EXPECT_NEAR(p.x, c.px, 1e-9);
        EXPECT_NEAR(p.y, c.py, 1e-9);
        const CqvPoint2d e = camera.WorldToImageExtended(c.world);
        EXPECT_NEAR(e.x, c.px, 1e-9); // the same for a centred window
        EXPECT_NEAR(e.y, c.py, 1e-9);
    }
    // The returned point lies on the image plane at the focal distance, so it is not the original
    // (4, 1, 0) but another point on the same ray.
    ExpectNear(camera.ImageToWorld(CqvPoint2d(200.0, 25.0)), Vect(1000.0, 250.0, 10.0 - 2500.0), 1e-9);
}

TEST(CsgCamera, ExtendedMappingCoversThreeTimesTheWindow) {
    CsgCamera camera;
    // Set before the shot is attached, because going from 2500 to 10 afterwards would shrink the
    // window by a factor of 250. At depth 10 the test points' x and y are then window coordinates.
    camera.SetFocalDistance(10.0);
    camera.GetTransformParams().SetTranslation(Vect());
    // An off-centre window: the three-fold area spans 3 left .. 3 right.
    camera.AttachToShot(CqvString("a"), -1.0, 3.0, -0.5, 2.0, 3, 400, 250, nullptr);
    // The extended mapping scales the window edges about the axis: -3..9 across goes to -400..800
    // and -1.5..6 up goes to 500..-250. The plain mapping would send x = -3 to (-3 + 1) / 4 * 400
    // = -200 instead.
    const CqvPoint2d topLeft = camera.WorldToImageExtended(Vect(-3.0, 6.0, -10.0));
    EXPECT_NEAR(topLeft.x, -400.0, 1e-9);
    EXPECT_NEAR(topLeft.y, -250.0, 1e-9);
    const CqvPoint2d bottomRight = camera.WorldToImageExtended(Vect(9.0, -1.5, -10.0));
    EXPECT_NEAR(bottomRight.x, 800.0, 1e-9);
    EXPECT_NEAR(bottomRight.y, 500.0, 1e-9);
}

// ImageToWorld then WorldToImage, with distortion, for centred and
// off-centre windows; any point on the pixel's ray maps to the pixel.
TEST(CsgCamera, ImageMappingRoundTrips) {
    Rng rng(11);
    // The third window does not contain the optical axis, which catches code that assumes the axis
    // meets the image.
    const CsgCamera::Window windows[] = {
        {-400.0, 400.0, -300.0, 300.0}, {-100.0, 700.0, -450.0, 150.0}, {200.0, 900.0, 100.0, 620.0}};
    for (const CsgCamera::Window& w : windows) {
        for (double k : {0.0, 0.15, -0.1}) {
            CsgCamera camera;
            RandomPose(camera, rng);
            camera.SetFocalDistance(1000.0);
            camera.AttachToShot(CqvString("a"), w[0], w[1], w[2], w[3], 9, 640, 480, nullptr);
            camera.SetDistortionModel(k, CqvDisto1Camera(Vect(), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1),
                                                         700.0, 1.05, 330.0, 235.0, k));
            for (int n = 0; n < 25; ++n) {
                const CqvPoint2d pixel(rng.U(0.0, 640.0), rng.U(0.0, 480.0));
                const Vect world = camera.ImageToWorld(pixel);
                const CqvPoint2d back = camera.WorldToImage(world);
                EXPECT_NEAR(back.x, pixel.x, 1e-6) << "k " << k << " window " << w[0];
                EXPECT_NEAR(back.y, pixel.y, 1e-6) << "k " << k << " window " << w[0];
                const Vect centre = camera.LocalToWorld(Vect());
                // The factor stays positive, so the point slides along the ray but never passes
                // behind the camera.
                const Vect farther = centre + (world - centre) * rng.U(0.2, 5.0);
                const CqvPoint2d again = camera.WorldToImage(farther);
                EXPECT_NEAR(again.x, pixel.x, 1e-6);
                EXPECT_NEAR(again.y, pixel.y, 1e-6);
            }
        }
    }
}

// The corners run top right, top left, bottom left, bottom right. The camera is at z = 10 with
// focal distance 10, so they lie in the plane z = 0. They are computed on request and stay until
// cleared.
TEST(CsgCamera, ImageCornersFollowTheWindow) {
    CsgCamera camera;
    camera.SetFocalDistance(10.0);
    camera.SetImageWindow(-2.0, 2.0, -1.0, 1.0);
    camera.ComputeImageCorners();
    ASSERT_TRUE(camera.HasImageCorners());
    const auto& c = camera.GetImageCorners();
    ExpectNear(c[0], Vect(2.0, 1.0, 0.0), 1e-12);
    ExpectNear(c[1], Vect(-2.0, 1.0, 0.0), 1e-12);
    ExpectNear(c[2], Vect(-2.0, -1.0, 0.0), 1e-12);
    ExpectNear(c[3], Vect(2.0, -1.0, 0.0), 1e-12);
    camera.ClearImageCorners();
    EXPECT_FALSE(camera.HasImageCorners());
}

// The pose has no scaling, so the world distance and the local one must both read 7. The plane
// centre is the camera position plus the turned view vector; the vector transform leaves the
// translation out.
TEST(CsgCamera, ImagePlaneDistanceInTheWorld) {
    CsgCamera camera;
    camera.GetTransformParams().SetTranslation(Vect(1.0, -2.0, 4.0));
    camera.GetTransformParams().SetRotation(Vect(0.3, -0.2, 1.1));
    camera.SetImagePlaneDistance(7.0);
    EXPECT_NEAR(camera.GetLocalImagePlaneDistance(), 7.0, 1e-12);
    EXPECT_NEAR(camera.GetImagePlaneDistance(), 7.0, 1e-12);
    const Vect view = camera.LocalToWorldVector(Vect(0.0, 0.0, -7.0));
    ExpectNear(camera.GetImagePlaneCenter(), Vect(1.0, -2.0, 4.0) + view, 1e-12);
}

TEST(CsgCamera, FieldOfViewResetsAndUpAxisIsShared) {
    CsgCamera camera;
    camera.GetTransformParams().SetTranslation(Vect(3.0, 3.0, 3.0));
    camera.AttachToShot(CqvString("a"), -1, 1, -1, 1, 8, 10, 10, nullptr);
    // Setting the angle does more than change the frustum: it returns the camera to its default
    // pose and releases the shot. At 90 degrees the half-angle tangent is 1, so the top edge is
    // 0.0075 itself.
    camera.SetFieldOfView(90.0);
    EXPECT_DOUBLE_EQ(camera.GetFieldOfView(), 90.0);
    EXPECT_NEAR(camera.GetFrustum()[3], 0.0075, 1e-15);
    EXPECT_EQ(camera.GetShotId(), 0);
    EXPECT_FALSE(camera.IsLocked());
    ExpectNear(camera.LocalToWorld(Vect()), Vect(0.0, 0.0, 10.0), 0.0);

    const int old = CsgCamera::GetUpAxis();
    EXPECT_EQ(old, 1);
    CsgCamera::SetUpAxis(2);
    EXPECT_EQ(CsgCamera::GetUpAxis(), 2);
    // The axis is static and would otherwise stay changed for later tests in the same process,
    // including the check above that it starts at 1.
    CsgCamera::SetUpAxis(old);
}

} // namespace
