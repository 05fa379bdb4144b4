/*
 * Exercises the two camera editors, which hold a pointer to a camera and change its transform,
 * frustum and image window in place. The free camera tests compare position, view direction and
 * image plane centre before and after a move. The shot camera tests work on the near-plane window,
 * which is fitted to the photograph shown behind the scene, and compare projected pixels with
 * those of the shot's calibrated model. Dolly and orbit start from the camera stored by
 * SaveCamera, so that call comes first, while roll and pan add up from call to call. Random cases
 * use fixed seeds, so the inputs repeat from run to run.
 */
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgShotCamEditor.h"

#include "CameraFixtures.h"
#include "database/document/CqvDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace camera_fixtures;

constexpr double kPi = 3.14159265358979323846;

// Compares component by component. A tolerance of 0.0, used further down, asks for exact equality.
void ExpectNear(const Vect& got, const Vect& want, double tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Needs a vector of non-zero length, since it divides by that length.
Vect Normalised(const Vect& v) {
    return v * (1.0 / std::sqrt(v.Dot(v)));
}

Vect Position(const CsgCamera& c) {
    return c.LocalToWorld(Vect());
}

// The camera looks along its local -z axis. The result is normalised so that a scale in the
// transform cannot change the comparison.
Vect ViewDirection(const CsgCamera& c) {
    return Normalised(c.LocalToWorldVector(Vect(0.0, 0.0, -1.0)));
}

Vect UpDirection(const CsgCamera& c) {
    return Normalised(c.LocalToWorldVector(Vect(0.0, 1.0, 0.0)));
}

// The order is left, right, bottom, top, measured on the near plane. Near and far are not looked
// at, so tests that care about them check them separately.
void ExpectFrustum(const CsgCamera& c, double l, double r, double b, double t, double tol = 1e-12) {
    const CsgCamera::Frustum f = c.GetFrustum();
    EXPECT_NEAR(f[0], l, tol);
    EXPECT_NEAR(f[1], r, tol);
    EXPECT_NEAR(f[2], b, tol);
    EXPECT_NEAR(f[3], t, tol);
}

// ---- Free camera editor ----

TEST(CsgFreeCamEditor, DollyKeepsTheImagePlaneCentre) {
    // The new distance is the saved one times (1 + ratio): from 10, a ratio of 0.5 gives 15 and
    // -0.95 gives 0.5. A ratio of -3 would put the camera behind the centre, and 0.5 is expected
    // instead.
    struct Case {
        double ratio;
        double distance;
    } cases[] = {{0.5, 15.0}, {-0.5, 5.0}, {-0.95, 0.5}, {-3.0, 0.5}, {0.0, 10.0}};
    Rng rng(3);
    for (const Case& c : cases) {
        CsgCamera camera;
        camera.GetTransformParams().SetRotation(rng.V(-2.0, 2.0));
        camera.GetTransformParams().SetTranslation(rng.V(-4.0, 4.0));
        // Taken before any edit. The centre must stay put while the camera slides along its view,
        // so the expected position is this point minus the view direction times the distance.
        const Vect centre = camera.GetImagePlaneCenter();
        CsgFreeCamEditor editor(&camera);
        editor.SaveCamera();
        editor.Dolly(0.3); // each step starts from the saved camera
        editor.Dolly(c.ratio);
        EXPECT_NEAR(camera.GetImagePlaneDistance(), c.distance, 1e-12) << c.ratio;
        ExpectNear(camera.GetImagePlaneCenter(), centre, 1e-12);
        ExpectNear(Position(camera), centre - ViewDirection(camera) * c.distance, 1e-12);
    }
}

TEST(CsgFreeCamEditor, RollAndPanAccumulate) {
    CsgCamera camera;
    camera.GetTransformParams().SetRotation(Vect(0.2, 0.4, -0.3));
    const Vect position = Position(camera);
    const Vect view = ViewDirection(camera);
    const Vect up = UpDirection(camera);
    CsgFreeCamEditor editor(&camera);
    // Two rolls of 0.25 with no save between them must add up to 0.5, the angle used in the cosine
    // and sine checks below.
    editor.Roll(0.25);
    editor.Roll(0.25);
    ExpectNear(Position(camera), position, 1e-12);
    ExpectNear(ViewDirection(camera), view, 1e-12);
    EXPECT_NEAR(UpDirection(camera).Dot(up), std::cos(0.5), 1e-12);
    // Right-handed about the view: seen along it, up turns towards the right.
    const Vect right = Normalised(up.Cross(view * -1.0));
    EXPECT_NEAR(UpDirection(camera).Dot(right), std::sin(0.5), 1e-12);

    // Read after the roll, because panning follows the camera's present axes. They are left
    // unnormalised, so a pan of 1 is one local unit.
    const Vect x = camera.LocalToWorldVector(Vect(1.0, 0.0, 0.0));
    const Vect y = camera.LocalToWorldVector(Vect(0.0, 1.0, 0.0));
    editor.Pan(1.0, 2.0);
    editor.Pan(0.5, -1.0);
    // The sums of both pans: 1.0 + 0.5 = 1.5 to the right and 2.0 - 1.0 = 1.0 up.
    ExpectNear(Position(camera), position + x * 1.5 + y * 1.0, 1e-12);
}

TEST(CsgFreeCamEditor, OrbitTurnsAboutTheSavedCentre) {
    CsgCamera camera; // at (0, 0, 10) looking at the origin
    CsgFreeCamEditor editor(&camera);
    editor.SaveCamera();
    // A zero orbit still moves the rotation pivot onto the image plane centre, 10 in front of the
    // camera in local space. Neither the rotation nor the world position may change with it.
    editor.Orbit(0.0, 0.0);
    ExpectNear(camera.GetTransformParams().GetRotation(),
               editor.GetSavedCamera().GetTransformParams().GetRotation(), 0.0);
    ExpectNear(camera.GetTransformParams().GetRotationPivot(), Vect(0.0, 0.0, -10.0), 1e-12);
    ExpectNear(Position(camera), Vect(0.0, 0.0, 10.0), 1e-12);

    // A quarter turn about the world up axis: the angles are totals.
    editor.Orbit(0.3, 0.0);
    editor.Orbit(kPi / 2, 0.0);
    // Turning (0, 0, 10) by 90 degrees about y gives (10, 0, 0). If the earlier 0.3 were added,
    // the camera would end up beyond that point.
    ExpectNear(Position(camera), Vect(10.0, 0.0, 0.0), 1e-12);
    ExpectNear(ViewDirection(camera), Vect(-1.0, 0.0, 0.0), 1e-12);
    ExpectNear(camera.GetImagePlaneCenter(), Vect(), 1e-12);

    // Down over the saved right axis: the camera rises.
    editor.Orbit(0.0, -kPi / 2);
    // The quarter turn about the up axis is gone, as this call also starts from the saved camera.
    // Turning (0, 0, 10) by -90 degrees about x gives (0, 10, 0).
    ExpectNear(Position(camera), Vect(0.0, 10.0, 0.0), 1e-12);
    ExpectNear(camera.GetImagePlaneCenter(), Vect(), 1e-12);
}

// The same quarter turn about x, y and z. About z the camera stays where it is, since it sits on
// that axis. Values outside 0 to 2 are expected to behave like y.
TEST(CsgFreeCamEditor, OrbitFollowsTheUpAxis) {
    struct Case {
        int axis;
        Vect position;
    } cases[] = {{0, Vect(0.0, -10.0, 0.0)},
                 {1, Vect(10.0, 0.0, 0.0)},
                 {2, Vect(0.0, 0.0, 10.0)},
                 {5, Vect(10.0, 0.0, 0.0)},
                 {-1, Vect(10.0, 0.0, 0.0)}};
    // The up axis is static and shared by all cameras, so the old value is kept and put back at
    // the end; otherwise later tests in the same process would orbit about another axis. The
    // checks in the loop are non-fatal, so a failed one does not skip the restore.
    const int old = CsgCamera::GetUpAxis();
    for (const Case& c : cases) {
        CsgCamera::SetUpAxis(c.axis);
        CsgCamera camera;
        CsgFreeCamEditor editor(&camera);
        editor.SaveCamera();
        editor.Orbit(kPi / 2, 0.0);
        ExpectNear(Position(camera), c.position, 1e-12);
    }
    CsgCamera::SetUpAxis(old);
}

TEST(CsgFreeCamEditor, FrustumSetters) {
    CsgCamera camera;
    camera.SetAspectRatio(1.5);
    CsgFreeCamEditor editor(&camera);
    editor.SetFieldOfView(90.0);
    // The angle is the vertical one: half of 90 degrees has tangent 1, so top equals near, 0.01,
    // and the aspect ratio widens that to 0.015.
    ExpectFrustum(camera, -0.015, 0.015, -0.01, 0.01);
    EXPECT_DOUBLE_EQ(camera.GetNear(), 0.01);
    EXPECT_DOUBLE_EQ(camera.GetFar(), 5000.0);

    // 24 is the film height. Half of it over the focal length, 12 / 35, is the slope of the top
    // edge, and times near this gives about 0.00343.
    editor.SetFocalLength(35.0, 24.0);
    EXPECT_NEAR(editor.GetFocalLength(24.0), 35.0, 1e-12);
    ExpectFrustum(camera, -1.5 * 0.01 * 12.0 / 35.0, 1.5 * 0.01 * 12.0 / 35.0, -0.01 * 12.0 / 35.0,
                  0.01 * 12.0 / 35.0);

    camera.SetFrustum(-1.0, 1.0, -0.5, 0.7, 0.1, 10.0);
    editor.SetAspectRatio(2.0);
    EXPECT_EQ(camera.GetAspectRatio(), 2.0);
    // The height of 1.2 and the left edge are kept, and the right edge moves: -1.0 + 2.0 * 1.2 =
    // 1.4. An off-centre frustum is thus not centred again.
    ExpectFrustum(camera, -1.0, 1.4, -0.5, 0.7);
}

TEST(CsgFreeCamEditor, LookAtPutsTheTargetOnTheViewAxis) {
    Rng rng(5);
    for (int n = 0; n < 30; ++n) {
        CsgCamera camera;
        camera.GetTransformParams().SetTranslation(rng.V(-5.0, 5.0));
        camera.GetTransformParams().SetRotation(rng.V(-3.0, 3.0));
        // A random pivot makes sure that the new rotation is made up for in the translation.
        // Without that the camera would swing about the pivot and lose its position.
        camera.GetTransformParams().SetRotationPivot(rng.V(-1.0, 1.0));
        const Vect position = Position(camera);
        const Vect target = rng.V(-10.0, 10.0);
        // Odd rounds pass a zero up vector, which asks the editor to keep the camera's present up
        // direction as the reference.
        const Vect up = n % 2 == 0 ? Vect(0.0, 1.0, 0.0) : Vect();
        const Vect oldUp = UpDirection(camera);
        CsgFreeCamEditor editor(&camera);
        editor.LookAt(target, up);

        ExpectNear(Position(camera), position, 1e-9);
        const Vect local = camera.WorldToLocal(target);
        EXPECT_NEAR(local.x, 0.0, 1e-9);
        EXPECT_NEAR(local.y, 0.0, 1e-9);
        // The sign matters: with x and y at zero the target could also lie exactly behind the
        // camera.
        EXPECT_LT(local.z, 0.0);
        ExpectNear(camera.GetImagePlaneCenter(), target, 1e-9);
        const Vect f = ViewDirection(camera);
        const Vect reference = n % 2 == 0 ? up : oldUp;
        // Up is the reference made square to the view.
        ExpectNear(UpDirection(camera), Normalised(reference - f * reference.Dot(f)), 1e-9);
    }
}

TEST(CsgFreeCamEditor, LookAtEdgeCases) {
    // A target at the camera's own origin: the camera first steps aside.
    CsgCamera camera;
    CsgFreeCamEditor editor(&camera);
    // The camera already sits at this point, so there is no direction to look along. It is
    // expected to move by (5, 5, 5) first and then look back at the target.
    editor.LookAt(Vect(0.0, 0.0, 10.0), Vect(0.0, 1.0, 0.0));
    ExpectNear(Position(camera), Vect(5.0, 5.0, 15.0), 1e-12);
    ExpectNear(camera.GetImagePlaneCenter(), Vect(0.0, 0.0, 10.0), 1e-12);

    // An up along the view: the world axis least parallel to it serves.
    CsgCamera down;
    CsgFreeCamEditor downEditor(&down);
    downEditor.LookAt(Vect(0.0, -5.0, 10.0), Vect(0.0, 1.0, 0.0));
    const Vect r = down.GetTransformParams().GetRotation();
    // With up parallel to the view their cross product is zero, and normalising it would give
    // non-finite angles.
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    ExpectNear(ViewDirection(down), Vect(0.0, -1.0, 0.0), 1e-12);
    ExpectNear(down.GetImagePlaneCenter(), Vect(0.0, -5.0, 10.0), 1e-12);

    // Looking along the world's x axis with y up puts the right axis on z.
    CsgCamera side;
    side.GetTransformParams().SetTranslation(Vect(10.0, 0.0, 0.0));
    // Here the right axis is view cross up, (-1, 0, 0) x (0, 1, 0) = (0, 0, -1). An aligned case
    // like this is where a flipped or swapped axis shows up.
    CsgFreeCamEditor(&side).LookAt(Vect(), Vect(0.0, 1.0, 0.0));
    ExpectNear(ViewDirection(side), Vect(-1.0, 0.0, 0.0), 1e-12);
    ExpectNear(UpDirection(side), Vect(0.0, 1.0, 0.0), 1e-12);
}

TEST(CsgFreeCamEditor, FrameBoxAndFit) {
    CsgCamera camera;
    camera.GetTransformParams().SetTranslation(Vect(20.0, 5.0, 30.0));
    CsgFreeCamEditor editor(&camera);
    CsgBoundingBox box;
    // Centre first, then the full side lengths. The longest side is 2, and the square of 2.6 used
    // below is 1.3 times that.
    box.Set(1.0, 2.0, 3.0, 2.0, 1.0, 0.5);
    editor.FrameBox(box);
    const double top = camera.GetFrustum()[3];
    // The distance at which a half side of 1.3 just reaches the top edge: top / near is the
    // tangent of half the vertical angle.
    const double need = 2.6 * 0.5 / (top / camera.GetNear()); // a square of side 2.6
    EXPECT_NEAR(camera.GetImagePlaneDistance(), need, 1e-9);
    ExpectNear(camera.GetImagePlaneCenter(), Vect(1.0, 2.0, 3.0), 1e-9);

    // A frustum of no width or height leaves the camera alone.
    const Vect before = Position(camera);
    camera.SetFrustum(0.0, 0.0, -1.0, 1.0, 0.01, 100.0);
    editor.Fit(2.0, 2.0);
    ExpectNear(Position(camera), before, 0.0);
    EXPECT_NEAR(camera.GetImagePlaneDistance(), need, 1e-9);
    camera.SetFrustum(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    editor.FrameBox(box);
    // The box is the one already framed, so the camera looks at its centre and aiming again may
    // shift it by rounding at most. Hence 1e-9 and not exact equality.
    ExpectNear(Position(camera), before, 1e-9);
}

TEST(CsgFreeCamEditor, UnlockAndImageFromFile) {
    TempFolder folder;
    CsgCamera source;
    source.SetName(CqvString("IMG_7"));
    // After the name and the four window edges comes the shot id, here 12, and then the image
    // size.
    source.AttachToShot(CqvString("x"), -1, 1, -1, 1, 12, 10, 10, nullptr);
    CsgCamera view;
    CsgFreeCamEditor editor(&view);
    editor.Unlock(source, nullptr);
    // Without a shot the view takes over the id and the marked name but still counts as locked. It
    // is reported as unlocked once the shot itself is given.
    EXPECT_TRUE(view.IsLocked());
    EXPECT_EQ(view.GetShotId(), 12);
    EXPECT_EQ(view.GetName(), CqvString("IMG_7 (Unlocked)"));

    // With a shot: its field of view (1000 x 500, focal 250: 90 degrees).
    auto shot = ShotWithCamera(
        Parameters(Vect(), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), 250.0, 1.0, 500.0, 250.0, 0.0));
    ASSERT_TRUE(shot->SetImage(CqvString(folder.WriteImage("wide.pgm", 1000, 500)), CqvShot::kPlane));
    editor.Unlock(source, shot.get());
    EXPECT_FALSE(view.IsLocked());
    // Half the image height over the focal length is 250 / 250 = 1, so the top of the frustum
    // equals near.
    EXPECT_NEAR(view.GetFrustum()[3], view.GetNear(), 1e-15);

    CsgCamera plain;
    CsgFreeCamEditor plainEditor(&plain);
    // A file that cannot be read must leave the camera as it was: no shot id and not locked.
    plainEditor.SetImageFromFile(nullptr, CqvString(folder.Path("missing.pgm")), 40);
    EXPECT_EQ(plain.GetShotId(), 0);
    EXPECT_FALSE(plain.IsLocked());
    const std::string path = folder.WriteImage("small.pgm", 200, 100);
    plainEditor.SetImageFromFile(nullptr, CqvString(path), 40);
    EXPECT_EQ(plain.GetShotId(), 40);
    EXPECT_TRUE(plain.IsLocked());
    EXPECT_EQ(plain.GetImageWidth(), 200.0);
    EXPECT_EQ(plain.GetImageHeight(), 100.0);
    // Half the height of the view at the focal distance, found by scaling the top edge from the
    // near plane. The 200 x 100 picture fills that height and is twice as wide, hence 2e by e.
    const double e = plain.GetFrustum()[3] * plain.GetFocalDistance() / plain.GetNear();
    const CsgCamera::Window w = plain.GetImageWindow();
    EXPECT_NEAR(w[0], -2.0 * e, 1e-12);
    EXPECT_NEAR(w[1], 2.0 * e, 1e-12);
    EXPECT_NEAR(w[2], -e, 1e-12);
    EXPECT_NEAR(w[3], e, 1e-12);
}

// ---- Shot camera editor ----

TEST(CsgShotCamEditor, ShotFieldOfView) {
    TempFolder folder;
    const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    auto shot = ShotWithCamera(Parameters(Vect(), identity, 250.0, 1.0, 500.0, 250.0, 0.0));
    ASSERT_TRUE(shot->SetImage(CqvString(folder.WriteImage("wide.pgm", 1000, 500)), CqvShot::kPlane));
    CsgCamera camera;
    camera.SetFocalDistance(100.0);
    CsgShotCamEditor editor(&camera);
    EXPECT_NEAR(editor.GetShotFieldOfView(shot.get()), 90.0, 1e-12);
    const CsgCamera::Window w = camera.GetImageWindow();
    // The angle gives a half height of 100 * tan(45 degrees) = 100 at the focal distance. The 1000
    // x 500 image doubles it for the half width.
    EXPECT_NEAR(w[0], -200.0, 1e-9);
    EXPECT_NEAR(w[1], 200.0, 1e-9);
    EXPECT_NEAR(w[2], -100.0, 1e-9);
    EXPECT_NEAR(w[3], 100.0, 1e-9);
    // Cleared so that the next call has to write the window again. Scaling the shot by 0.25
    // shrinks the image and the focal length alike, so both angle and window come out as before.
    camera.SetImageWindow(0, 0, 0, 0);
    EXPECT_NEAR(editor.GetScaledShotFieldOfView(shot.get(), 0.25), 90.0, 1e-12);
    EXPECT_NEAR(camera.GetImageWindow()[1], 200.0, 1e-9);

    // Without image, without focal length or without shot: 45 and the window kept.
    camera.SetImageWindow(-1, 1, -1, 1);
    auto noImage = ShotWithCamera(Parameters(Vect(), identity, 250.0, 1.0, 500.0, 250.0, 0.0));
    auto noFocal = ShotWithCamera(Parameters(Vect(), identity, 0.0, 1.0, 500.0, 250.0, 0.0));
    // Reads the file written for the first shot, so the focal length of 0 is what makes this shot
    // unusable, not a missing image.
    ASSERT_TRUE(noFocal->SetImage(CqvString(folder.Path("wide.pgm")), CqvShot::kPlane));
    for (CqvShot* s : {noImage.get(), noFocal.get(), static_cast<CqvShot*>(nullptr)}) {
        EXPECT_EQ(editor.GetShotFieldOfView(s), 45.0);
        EXPECT_EQ(camera.GetImageWindow(), (CsgCamera::Window{-1, 1, -1, 1}));
    }
}

// The camera's image window equals its near-plane window (focal distance
// = near = 1); the photograph spans (-2, 2, -1, 1).
CsgCamera PhotoCamera(double aspect) {
    CsgCamera camera;
    camera.SetFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 100.0);
    camera.SetFocalDistance(1.0);
    // Twice as wide as high, so a view aspect above 2 counts as wide and one below 2 as narrow in
    // the tests that follow.
    camera.SetImageWindow(-2.0, 2.0, -1.0, 1.0);
    camera.SetAspectRatio(aspect);
    return camera;
}

TEST(CsgShotCamEditor, SetViewWindowFitsInsideThePhotograph) {
    struct Case {
        const char* what;
        double aspect;
        // The window asked for, and below it the one expected, both as left, right, bottom, top. A
        // wide view keeps the height asked for and derives the width; a narrow one keeps the
        // width. In the first row the height of 1.6 slides up into the photograph, and its width
        // becomes 3 * 1.6 = 4.8, or 2.4 to either side.
        double wanted[4];
        double want[4];
        // Scaled rows use a factor of 2, so the limits are (-4, 4, -2, 2), and the derived side
        // grows from the left or bottom edge instead of the middle. For the row past the doubled
        // top, a height of 2 from 1.5 would reach 3.5, so it slides down to (0, 2).
        bool scaled;
    } cases[] = {
        {"wide view, 0.1 below: moved up, height kept",
         3.0,
         {-1.5, 1.5, -1.1, 0.5},
         {-2.4, 2.4, -1.0, 0.6},
         false},
        {"wide view, taller: full height, centred",
         3.0,
         {0.5, 1.5, -2.0, 2.0},
         {-3.0, 3.0, -1.0, 1.0},
         false},
        {"narrow view, wider: full width, centred",
         1.0,
         {-3.0, 3.0, 0.0, 0.5},
         {-2.0, 2.0, -2.0, 2.0},
         false},
        {"narrow view, inside: aspect fitted", 1.0, {0.5, 1.0, 0.2, 0.4}, {0.5, 1.0, 0.05, 0.55}, false},
        {"narrow view, past the right edge: slid back",
         1.0,
         {1.5, 2.5, 0.0, 1.0},
         {1.0, 2.0, 0.0, 1.0},
         false},
        {"same aspect, covering", 2.0, {-2.0, 2.0, -1.0, 1.0}, {-2.0, 2.0, -1.0, 1.0}, false},
        {"scaled: bottom edge kept", 1.0, {-1.0, 1.0, -1.5, 0.0}, {-1.0, 1.0, -1.5, 0.5}, true},
        {"scaled: past the doubled top", 1.0, {-1.0, 1.0, 1.5, 2.5}, {-1.0, 1.0, 0.0, 2.0}, true},
        {"scaled: wide, left edge kept", 4.0, {-3.0, 0.0, -0.5, 0.5}, {-3.0, 1.0, -0.5, 0.5}, true},
    };
    for (const Case& c : cases) {
        CsgCamera camera = PhotoCamera(c.aspect);
        CsgShotCamEditor editor(&camera);
        if (c.scaled)
            editor.SetViewWindowScaled(c.wanted[0], c.wanted[1], c.wanted[2], c.wanted[3], 2.0);
        else
            editor.SetViewWindow(c.wanted[0], c.wanted[1], c.wanted[2], c.wanted[3]);
        SCOPED_TRACE(c.what);
        ExpectFrustum(camera, c.want[0], c.want[1], c.want[2], c.want[3]);
        // Fitting the window may change the four edges but must pass near and far through.
        EXPECT_EQ(camera.GetNear(), 1.0);
        EXPECT_EQ(camera.GetFar(), 100.0);
    }
}

TEST(CsgShotCamEditor, DegenerateWindowsChangeNothing) {
    CsgCamera flat = PhotoCamera(1.0);
    // Top equals bottom, so the photograph has no height and no aspect ratio to compare with. The
    // second camera has a usable photograph but a view aspect of 0.
    flat.SetImageWindow(-2.0, 2.0, 1.0, 1.0);
    CsgCamera noAspect = PhotoCamera(0.0);
    for (CsgCamera* camera : {&flat, &noAspect}) {
        CsgShotCamEditor editor(camera);
        editor.SetViewWindow(-0.5, 0.5, -0.5, 0.5);
        editor.ResetViewWindow();
        editor.ZoomAt(Vect(0.0, 0.0, -5.0), 2.0);
        ExpectFrustum(*camera, -1.0, 1.0, -1.0, 1.0, 0.0);
    }
}

TEST(CsgShotCamEditor, WindowOperations) {
    CsgCamera camera = PhotoCamera(1.0);
    CsgShotCamEditor editor(&camera);
    // Already the photograph's window, so setting the matching aspect of 2 must reproduce it. The
    // aspect of 1 that follows keeps the width of 4 and needs the same height, hence 2 up and 2
    // down.
    camera.SetFrustum(-2.0, 2.0, -1.0, 1.0, 1.0, 100.0);
    editor.SetAspectRatio(2.0);
    ExpectFrustum(camera, -2.0, 2.0, -1.0, 1.0);
    // A square view keeps the photograph's width and overhangs its height.
    editor.SetAspectRatio(1.0);
    ExpectFrustum(camera, -2.0, 2.0, -2.0, 2.0);
    camera.SetAspectRatio(2.0);
    camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
    editor.ResetViewWindow();
    ExpectFrustum(camera, -2.0, 2.0, -1.0, 1.0);

    // Recentred without fitting, even outside the photograph.
    camera.SetFocalDistance(10.0); // image window (-20, 20, -10, 10) now
    camera.SetFrustum(-0.2, 0.4, -0.1, 0.1, 1.0, 100.0);
    // The point is read in the camera's own axes, unlike the world point ZoomAt takes. Brought
    // from 10 in front to the near plane at 1 it becomes (3, -0.5), and the window keeps its size
    // of 0.6 by 0.2 around it.
    editor.CenterOn(Vect(30.0, -5.0, -10.0));
    ExpectFrustum(camera, 2.7, 3.3, -0.6, -0.4);

    // Zoom: a window of the photograph's width over the factor around the point.
    camera = PhotoCamera(2.0);
    editor.ZoomAt(camera.LocalToWorld(Vect(0.5, 0.25, -2.0)), 4.0);
    // Near-plane point (0.25, 0.125); d = 4 / 4 = 1.
    ExpectFrustum(camera, -0.75, 1.25, -0.375, 0.625);
    // A factor of 0 cannot be divided by, and the next point lies in the camera's own plane, where
    // it has no projection. Both calls must leave the window alone.
    editor.ZoomAt(camera.LocalToWorld(Vect(0.5, 0.25, -2.0)), 0.0);
    editor.ZoomAt(camera.LocalToWorld(Vect(0.5, 0.25, 0.0)), 2.0);
    ExpectFrustum(camera, -0.75, 1.25, -0.375, 0.625);

    // A box whose corners all project onto one point.
    camera = PhotoCamera(2.0);
    CsgBoundingBox box;
    box.Set(0.0, 0.0, 9.0, 0.0, 0.0, 0.0);
    editor.FrameBox(box);
    // Zero extent would give an empty frustum, so a half width of 1e-4 is expected in its place,
    // halved for the height by the aspect of 2.
    ExpectFrustum(camera, -1e-4, 1e-4, -5e-5, 5e-5, 1e-15);
    // A box centred on the camera's own plane cannot be projected.
    box.Set(3.0, 0.0, 10.0, 1.0, 1.0, 1.0);
    editor.FrameBox(box);
    ExpectFrustum(camera, -1e-4, 1e-4, -5e-5, 5e-5, 1e-15);
    // A unit box 9 in front: its x edge spans 0.111 on the near plane.
    box.Set(0.0, 0.0, 1.0, 1.0, 1.0, 1.0);
    editor.FrameBox(box);
    const double w = 1.0 / 9.0;
    // The half width equals the whole projected edge, 1 / 9, so the box fills half of the window's
    // width.
    ExpectFrustum(camera, -w, w, -w / 2, w / 2);

    editor.SetFocalLength(50.0, 24.0);
    EXPECT_NEAR(editor.GetFocalLength(24.0), 50.0, 1e-12);
}

// After UpdateFromShot a scene camera maps world points to the pixels the
// shot's own calibrated camera gives (principal point centred).
TEST(CsgShotCamEditor, UpdateFromShotMatchesTheShotCamera) {
    TempFolder folder;
    const std::string image = folder.WriteImage("IMG_0042.pgm", 160, 120);
    Rng rng(17);
    for (int n = 0; n < 12; ++n) {
        const Vect centre = rng.V(-20.0, 20.0);
        const Vect target = rng.V(-2.0, 2.0);
        // Some rounds use square pixels or no distortion, so that a failure in the other rounds
        // alone points to the pixel ratio or the lens term.
        const double ratio = n % 3 == 0 ? 1.0 : rng.U(0.8, 1.2);
        const double k = n % 4 == 0 ? 0.0 : rng.U(-0.1, 0.1);
        // Every fourth shot looks along the world's x axis, y up.
        const Vect along = n % 4 == 1 ? centre + Vect(n % 8 == 1 ? 5.0 : -5.0, 0.0, 0.0) : target;
        // Rounds 3, 7 and 11 take an arbitrary rotation, which may include roll. The others look
        // at a point, and rounds 1, 5 and 9 do so straight along +x or -x.
        const CqvMatrix33 r = n % 2 == 0   ? LookingAt(centre, along)
                              : n % 4 == 1 ? LookingAt(centre, along)
                                           : rng.Rotation();
        const CqvCameraParameters p = Parameters(centre, r, rng.U(100.0, 300.0), ratio, 80.0, 60.0, k);
        auto shot = ShotWithCamera(p);
        ASSERT_TRUE(shot->SetImage(CqvString(image), CqvShot::kPlane));
        shot->SetName(CqvString("/photos/IMG_0042.pgm"));
        shot->SetId(16777301);

        CsgCamera camera;
        CsgShotCamEditor editor(&camera);
        editor.UpdateFromShotWithImage(nullptr, shot.get());
        // The camera name is the shot's name without folder and extension, while the image file
        // name checked below is the full path of the loaded picture.
        EXPECT_EQ(camera.GetName(), CqvString("IMG_0042"));
        EXPECT_EQ(camera.GetShotId(), 16777301);
        EXPECT_TRUE(camera.IsLocked());
        EXPECT_TRUE(camera.IsPositioned());
        EXPECT_EQ(camera.GetImageFileName(), CqvString(image));
        EXPECT_EQ(camera.GetImageWidth(), 160.0);

        const CqvDisto1Camera model = p.GetDisto1Camera();
        const CqvMatrix34& m = model.GetProjectionMatrix();
        for (int j = 0; j < 20; ++j) {
            // Points in front of the shot camera.
            const Vect local(rng.U(-1.0, 1.0), rng.U(-1.0, 1.0), rng.U(2.0, 30.0));
            // Undoes the shot camera's world-to-camera step: the transposed rotation is its
            // inverse. A positive local z is in front of the shot camera, while scene cameras look
            // along -z.
            const Vect world = Transpose3x3(r).Transform(local) + centre;
            // The 3x4 matrix times the world point, written out. It gives camera coordinates, to
            // which CameraToImage then applies the lens, so the expected pixel does not depend on
            // any scene camera code.
            const Vect cam(m.a00 * world.x + m.a01 * world.y + m.a02 * world.z + m.a03,
                           m.a10 * world.x + m.a11 * world.y + m.a12 * world.z + m.a13,
                           m.a20 * world.x + m.a21 * world.y + m.a22 * world.z + m.a23);
            const CqvPoint2d want = model.CameraToImage(cam);
            const CqvPoint2d got = camera.WorldToImage(world);
            EXPECT_NEAR(got.x, want.x, 1e-9);
            EXPECT_NEAR(got.y, want.y, 1e-9);
        }
    }
}

TEST(CsgShotCamEditor, ScaledShotsAndUnplacedShots) {
    TempFolder folder;
    const std::string image = folder.WriteImage("b.pgm", 160, 120);
    const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    auto shot = ShotWithCamera(Parameters(Vect(), identity, 200.0, 1.0, 80.0, 60.0, 0.0));
    ASSERT_TRUE(shot->SetImage(CqvString(image), CqvShot::kPlane));
    shot->SetName(CqvString("b.pgm"));

    CsgCamera camera;
    camera.SetName(CqvString("kept"));
    camera.SetPositioned(true);
    CsgShotCamEditor editor(&camera);
    // The scaled update halves the 160 x 120 image to 80 x 60. It expects the camera to keep its
    // name and to carry shot id -1 instead of a real one.
    editor.UpdateFromScaledShotWithImage(nullptr, shot.get(), 0.5);
    EXPECT_EQ(camera.GetName(), CqvString("kept"));
    EXPECT_FALSE(camera.IsPositioned()); // the shot camera sits at the origin
    EXPECT_EQ(camera.GetShotId(), -1);
    EXPECT_EQ(camera.GetImageFileName(), CqvString("Scaled Shot - No associated file name"));
    EXPECT_EQ(camera.GetImageWidth(), 80.0);
    EXPECT_EQ(camera.GetImageHeight(), 60.0);
    const CsgCamera::Window scaled = camera.GetImageWindow();

    CsgCamera full;
    CsgShotCamEditor(&full).UpdateFromShot(shot.get());
    EXPECT_EQ(full.GetName(), CqvString("b"));
    // Scaling changes the pixel counts but not the geometry: the window and the frustum must equal
    // those of the full-size shot exactly.
    EXPECT_EQ(full.GetImageWindow(), scaled);
    EXPECT_EQ(full.GetFrustum(), camera.GetFrustum());

    // No shot: nothing happens.
    CsgCamera untouched;
    // A null shot must return before anything is written, so the id and the default position stay.
    CsgShotCamEditor(&untouched).UpdateFromShotWithImage(nullptr, nullptr);
    EXPECT_EQ(untouched.GetShotId(), 0);
    ExpectNear(Position(untouched), Vect(0.0, 0.0, 10.0), 0.0);
}

TEST(CsgShotCamEditor, FindingCamerasAndShots) {
    CqvDatabase db(false);
    const std::int32_t first = db.AddShot(new CqvShot, false);
    const std::int32_t second = db.AddShot(new CqvShot, false);
    // Never attached to a shot, so its shot id stays 0. It is added first, so a search for id 0
    // would come upon it at once if such cameras were not left out.
    auto* free = new CsgCamera;
    auto* shotCamera = new CsgCamera;
    auto* other = new CsgCamera;
    shotCamera->AttachToShot(CqvString("a"), -1, 1, -1, 1, second, 10, 10, nullptr);
    // A second camera for the same shot. FindShotCamera is expected to return the one that was
    // added first.
    other->AttachToShot(CqvString("a"), -1, 1, -1, 1, second, 10, 10, nullptr);
    db.AddEntity(free, false);
    db.AddEntity(shotCamera, false);
    db.AddEntity(other, false);

    EXPECT_EQ(FindShotCamera(second, &db), shotCamera);
    EXPECT_EQ(FindShotCamera(first, &db), nullptr);
    EXPECT_EQ(FindShotCamera(0, &db), nullptr); // free cameras show no shot
    EXPECT_EQ(FindShotCamera(second, nullptr), nullptr);

    EXPECT_EQ(GetCameraShot(shotCamera, &db), db.GetShot(second));
    EXPECT_EQ(GetCameraShot(free, &db), nullptr);
    CsgCamera minusOne;
    minusOne.AttachToShot(CqvString("a"), -1, 1, -1, 1, -1, 10, 10, nullptr);
    EXPECT_EQ(GetCameraShot(&minusOne, &db), nullptr); // not the first shot
    EXPECT_EQ(GetCameraShot(nullptr, &db), nullptr);

    CsgShotCamEditor editor(shotCamera);
    // The editor reports the id and lock state of the camera it was given; attaching to a shot is
    // what locked that camera.
    EXPECT_EQ(editor.GetShotId(), second);
    EXPECT_TRUE(editor.IsLocked());
}

} // namespace
