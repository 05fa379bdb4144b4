/*
 * Checks the linear estimate of a 3x4 projection matrix from image and world points, and the split
 * of such a matrix into K, rotation and centre. Most resection tests run Resect and then
 * Decompose, and compare the parts with a synthetic scene, an OpenCV reference or a second run.
 * The decomposition is also tested alone on matrices composed from known parts. The last tests
 * cover cameras read from nodes and the normal-equation and matrix-filling helpers.
 */
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/tests/LinearReferences.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The parts of a projection matrix that equals K [R | -R c] up to a scale factor.
struct Decomposed {
    CqvMthMatrix k;
    CqvMatrix33 r;
    CqvVect3<double> c;
};

Decomposed Decompose(const CqvMthMatrix& p) {
    Decomposed d;
    CqvMthMatrix pose;
    DecomposeProjectionMatrix(p, d.k, pose);
    d.r = Matrix33Of(pose);
    // The array is both fallback and output: with a singular left block its values come back
    // unchanged, so such a matrix would give the centre (0, 0, 0).
    double c[3] = {0.0, 0.0, 0.0};
    d.c = CameraCenterFromProjection(c, p);
    return d;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and do not compile in a
// function that returns a matrix. A failed estimate is therefore recorded and the test runs on
// with whatever p holds.
CqvMthMatrix Resect(const ShotCorrespondences& c) {
    CqvMthMatrix p;
    EXPECT_TRUE(EstimateProjectionMatrix(c.image, c.world, p));
    return p;
}

} // namespace

// Every shot of both scenes: noise-free gives the true camera; with noise the
// centre and rotation stay near OpenCV's solvePnP of the same observations
// (which knows the intrinsic values the resection estimates).
TEST(Resection, RecoversTheScenesCameras) {
    for (const auto& ref : ReferencesOf("solvepnp")) {
        const bool noisy = ref.keys[0] != 0;
        const int shot = ref.keys[1];
        SCOPED_TRACE(ref.scene + " noisy " + std::to_string(noisy) + " shot " + std::to_string(shot));
        const SyntheticScene scene = SyntheticScene::Load(ref.scene);
        const ShotCorrespondences c = UndistortedPixelsOf(scene, shot, noisy);
        const CqvMthMatrix p = Resect(c);
        // Resect does not stop the test when it fails, so an empty matrix has to be caught before
        // it is decomposed.
        ASSERT_FALSE(p.IsEmpty());
        const Decomposed d = Decompose(p);
        const SyntheticShot& truth = scene.shots[static_cast<std::size_t>(shot)];
        const CqvVect3<double> pnpCentre(ref.values[9], ref.values[10], ref.values[11]);
        const CqvMatrix33 pnpRotation = Matrix33Of(ref.values.data());
        const double range = Distance(truth.centre, scene.points[0]);
        if (!noisy) {
            EXPECT_LT(Distance(d.c, truth.centre), 1e-8 * range);
            EXPECT_LT(RotationAngleBetween(d.r, truth.rotation), 1e-9);
            EXPECT_NEAR(d.k.At(0, 0), scene.focal, 1e-6 * scene.focal);
            // The vertical focal length is focal times aspect, while the tolerance stays relative
            // to focal for all entries of K.
            EXPECT_NEAR(d.k.At(1, 1), scene.focal * scene.aspect, 1e-6 * scene.focal);
            EXPECT_NEAR(d.k.At(0, 2), scene.cx, 1e-6 * scene.focal);
            EXPECT_NEAR(d.k.At(1, 2), scene.cy, 1e-6 * scene.focal);
            EXPECT_NEAR(d.k.At(0, 1), 0.0, 1e-6 * scene.focal);
            // The reference agrees with the truth too.
            EXPECT_LT(Distance(pnpCentre, truth.centre), 1e-6 * range);
        } else {
            // The linear estimate also fits five intrinsic values to 0.5 px
            // over a narrow field of view: rotation and principal point trade
            // off, so the pose is only near the reference.
            EXPECT_LT(Distance(d.c, pnpCentre), 0.05 * range);
            EXPECT_LT(RotationAngleBetween(d.r, pnpRotation), 0.05);
            EXPECT_NEAR(d.k.At(0, 0), scene.focal, 0.05 * scene.focal);
            // Its reprojection error is that of the noise: about the true
            // camera's on the same pixels (the fit is algebraic, not in pixels).
            double squared = 0.0, trueSquared = 0.0;
            const CqvDisto1Camera camera = scene.Camera(shot);
            for (std::size_t i = 0; i < c.image.size(); ++i) {
                const CqvVect3<double>& x = c.world[i];
                // Homogeneous pixel: dividing by m[2] cancels the arbitrary scale of p.
                double m[3];
                for (int r = 0; r < 3; ++r)
                    m[r] = p.At(r, 0) * x.x + p.At(r, 1) * x.y + p.At(r, 2) * x.z + p.At(r, 3);
                squared += std::pow(m[0] / m[2] - c.image[i].x, 2) + std::pow(m[1] / m[2] - c.image[i].y, 2);
                const CqvVect3<double> xc = truth.rotation.Transform(x - truth.centre);
                trueSquared +=
                    std::pow(scene.focal * xc.x / xc.z + scene.cx - c.image[i].x, 2) +
                    std::pow(scene.focal * scene.aspect * xc.y / xc.z + scene.cy - c.image[i].y, 2);
            }
            // The bound is on sums of squares, so 1.1 allows about 5 percent more in root mean
            // square (sqrt(1.1) = 1.049). There is no lower bound because the fit adapts to the
            // noise and may end below the true camera.
            EXPECT_LT(squared, 1.1 * trueSquared);
        }
        // Exact comparisons: the decomposition has to set these entries to 1 and 0, not merely
        // come close.
        EXPECT_EQ(d.k.At(2, 2), 1.0);
        EXPECT_EQ(d.k.At(1, 0), 0.0);
    }
}

TEST(Resection, OutputConventions) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    const ShotCorrespondences c = UndistortedPixelsOf(scene, 3, true);
    const CqvMthMatrix p = Resect(c);
    ASSERT_EQ(p.GetRows(), 3);
    ASSERT_EQ(p.GetColumns(), 4);
    // The projection is unchanged when p is multiplied by any nonzero factor, so two conventions
    // pin it down. The twelve squared entries sum to 1, and the first point's projection has a
    // positive dot product with its image vector, which chooses between p and -p.
    double norm = 0.0, along = 0.0;
    for (int r = 0; r < 3; ++r) {
        double projected = 0.0;
        for (int col = 0; col < 4; ++col) {
            norm += p.At(r, col) * p.At(r, col);
            projected += p.At(r, col) * (col < 3 ? (&c.world[0].x)[col] : 1.0);
        }
        along += projected * (&c.image[0].x)[r];
    }
    EXPECT_NEAR(norm, 1.0, 1e-12);
    EXPECT_GT(along, 0.0);
    // Six pairs in general position are enough.
    CqvMthMatrix six;
    // Each pair gives two independent equations, so six give 12 for the 11 unknowns of a 3x4
    // matrix up to scale; five would give only 10.
    EXPECT_TRUE(EstimateProjectionMatrix(std::span(c.image).first(6), std::span(c.world).first(6), six));
}

// Moving the pixel origin by 10^4 and scaling pixels by 10 changes only K.
TEST(Resection, InvariantToThePixelFrame) {
    for (const char* name : {"ring", "box"}) {
        const SyntheticScene scene = SyntheticScene::Load(name);
        for (int shot = 0; shot < 3; ++shot) {
            SCOPED_TRACE(std::string(name) + " shot " + std::to_string(shot));
            ShotCorrespondences c = UndistortedPixelsOf(scene, shot, true);
            // Has to be computed before the loop below, which overwrites the pixels in place.
            const Decomposed a = Decompose(Resect(c));
            for (auto& m : c.image)
                m = CqvVect3<double>(10.0 * m.x + 1e4, 10.0 * m.y + 1e4, 1.0);
            const Decomposed b = Decompose(Resect(c));
            EXPECT_LT(Distance(a.c, b.c), 1e-9 * std::sqrt(a.c.Dot(a.c)));
            EXPECT_LT(RotationAngleBetween(a.r, b.r), 1e-9);
            // With u' = 10 u + 10^4 the focal length grows tenfold, and the principal point is
            // scaled and then shifted: 320 would become 13200.
            EXPECT_NEAR(b.k.At(0, 0), 10.0 * a.k.At(0, 0), 1e-7 * b.k.At(0, 0));
            EXPECT_NEAR(b.k.At(0, 2), 10.0 * a.k.At(0, 2) + 1e4, 1e-7 * b.k.At(0, 2));
        }
    }
}

// Panoramic shots give ray directions of any length.
TEST(Resection, AcceptsRayDirections) {
    const SyntheticScene scene = SyntheticScene::Load("box");
    const SyntheticShot& truth = scene.shots[2];
    ShotCorrespondences c;
    for (std::size_t i = 0; i < scene.points.size(); i += 3) {
        const CqvVect3<double> ray = truth.rotation.Transform(scene.points[i] - truth.centre);
        // The index advances by 3, so the factors run 0.5, 3.5, 2.5, 1.5 and repeat. Neighbouring
        // rays differ in length, and an estimate that took the third component as 1 would fail.
        c.image.push_back(ray * (0.5 + static_cast<double>(i % 4)));
        c.world.push_back(scene.points[i]);
    }
    const Decomposed d = Decompose(Resect(c));
    EXPECT_LT(Distance(d.c, truth.centre), 1e-9 * 10.0);
    EXPECT_LT(RotationAngleBetween(d.r, truth.rotation), 1e-9);
    // The rays are already in the camera frame, with no focal length or pixel offset applied, so K
    // comes out as the identity.
    EXPECT_NEAR(d.k.At(0, 0), 1.0, 1e-9);
    EXPECT_NEAR(d.k.At(1, 1), 1.0, 1e-9);
}

// OpenCV's decomposeProjectionMatrix of perturbed, scaled K [R | t]
// matrices (K with skew): the same K, R and centre.
TEST(ProjectionDecomposition, MatchesOpenCv) {
    const auto references = ReferencesOf("decompose");
    // Without a fixed count, an empty reference list would skip the loop and pass.
    ASSERT_EQ(references.size(), 14u);
    for (const auto& ref : references) {
        SCOPED_TRACE(ref.scene + " " + std::to_string(ref.keys[0]));
        // Layout of the 33 values: 0 to 11 the matrix by rows, 12 to 20 K, 21 to 29 the rotation,
        // 30 to 32 the centre.
        CqvMthMatrix p(3, 4);
        for (int i = 0; i < 12; ++i)
            p.At(i / 4, i % 4) = ref.values[static_cast<std::size_t>(i)];
        for (double scale : {1.0, 7.5e-3}) {
            const Decomposed d = Decompose(p.Scaled(scale));
            for (int i = 0; i < 9; ++i) {
                const double k = ref.values[12 + static_cast<std::size_t>(i)];
                // Relative for large entries and absolute near zero: k = 800 allows 8.01e-7, k = 0
                // allows 1e-9.
                EXPECT_NEAR(d.k.At(i / 3, i % 3), k, 1e-9 * (1.0 + std::fabs(k))) << i;
            }
            EXPECT_LT(RotationAngleBetween(d.r, Matrix33Of(ref.values.data() + 21)), 1e-12);
            const CqvVect3<double> c(ref.values[30], ref.values[31], ref.values[32]);
            EXPECT_LT(Distance(d.c, c), 1e-10 * std::sqrt(c.Dot(c)));
        }
    }
}

TEST(ProjectionDecomposition, PoseIsRotationAndCentre) {
    const CqvMatrix33 r = RotationAbout(CqvVect3<double>(0.3, -1.0, 0.4), 0.7);
    const CqvVect3<double> c(1.0, -2.0, 3.0);
    CqvMthMatrix p(3, 4);
    const double k[3][3] = {{800.0, 2.0, 320.0}, {0.0, 780.0, 240.0}, {0.0, 0.0, 1.0}};
    const CqvVect3<double> t = r.Transform(c) * -1.0;
    const double rt[3][4] = {
        {r.a00, r.a01, r.a02, t.x}, {r.a10, r.a11, r.a12, t.y}, {r.a20, r.a21, r.a22, t.z}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            p.At(i, j) = k[i][0] * rt[0][j] + k[i][1] * rt[1][j] + k[i][2] * rt[2][j];
    CqvMthMatrix pose;
    // The factor 3 must not reach the pose, whose entries are compared with the unscaled [R | t].
    PoseFromProjectionMatrix(p.Scaled(3.0), pose);
    // The pose comes back as a homogeneous matrix, with (0, 0, 0, 1) below the three rows of [R |
    // t].
    ASSERT_EQ(pose.GetRows(), 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(pose.At(i, j), rt[i][j], 1e-12) << i << "," << j;
    EXPECT_EQ(pose.At(3, 3), 1.0);
    EXPECT_EQ(pose.At(3, 0), 0.0);
    // A singular left block leaves the centre as it was.
    CqvMthMatrix singular = CqvMthMatrix::Adopt(mthMatAlloc(3, 4, 1));
    // Nonzero start values make an untouched centre distinguishable from one reset to zero; both
    // the returned vector and the array are checked.
    double centre[3] = {4.0, 5.0, 6.0};
    const CqvVect3<double> kept = CameraCenterFromProjection(centre, singular);
    EXPECT_EQ(kept.x, 4.0);
    EXPECT_EQ(centre[2], 6.0);
}

namespace {

// Camera node whose getters return its public fields, so a test sets a camera by assignment. Left
// untouched it stands at the origin, unrotated, with focal length 1 and no distortion, which the
// identity check in CamerasFromNodes relies on.
class FixedCameraNode : public CqvEDisto1CameraInterface {
public:
    CqvVect3<double> centre;
    CqvEMatrixRot3 rotation;
    double focal = 1.0, aspect = 1.0, distortion = 0.0;
    CqvVect2<double> principal;
    CqvVect3<double> GetOpticalCenter() const override { return centre; }
    CqvEMatrixRot3 GetRotation() const override { return rotation; }
    CqvVect2<double> GetPrincipalPoint() const override { return principal; }
    double GetAspectRatio() const override { return aspect; }
    double GetFocalLength() const override { return focal; }
    double GetDistortion() const override { return distortion; }
};

} // namespace

TEST(ProjectionDecomposition, CamerasFromNodes) {
    FixedCameraNode origin;
    // Starts away from the expected result, so values the conversion failed to overwrite would
    // show up below.
    CqvDisto1Camera camera(CqvVect3<double>(5, 5, 5), CqvMatrix33(), 2.0, 2.0, 1.0, 1.0, 0.3);
    Disto1CameraFromNode(origin, camera);
    const CqvMatrix34& pose = camera.GetProjectionMatrix();
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pose.GetRow(i / 4)[static_cast<std::size_t>(i % 4)], identity[i]) << i;
    EXPECT_EQ(camera.GetDistortion(), 0.0);

    // K [R | t] of a scene shot projects a marker onto its undistorted pixel.
    const SyntheticScene scene = SyntheticScene::Load("ring");
    FixedCameraNode node;
    node.centre = scene.shots[4].centre;
    node.rotation = scene.shots[4].rotation;
    node.focal = scene.focal;
    node.aspect = scene.aspect;
    node.distortion = scene.k1;
    node.principal = CqvVect2<double>(scene.cx, scene.cy);
    Disto1CameraFromNode(node, camera);
    EXPECT_EQ(camera.GetDistortion(), scene.k1);
    CqvMthMatrix p;
    // The function returns its first argument by reference, not a copy.
    EXPECT_EQ(&ProjectionMatrixFromNode(p, node), &p);
    for (const auto& [id, pixel] : scene.Pixels(4, false)) {
        const CqvVect3<double>& x = scene.points[static_cast<std::size_t>(id)];
        double m[3];
        for (int r = 0; r < 3; ++r)
            m[r] = p.At(r, 0) * x.x + p.At(r, 1) * x.y + p.At(r, 2) * x.z + p.At(r, 3);
        // A 3x4 matrix cannot express lens distortion, so the scene's pixel is undistorted before
        // the comparison.
        const CqvVect2<double> u = scene.UndistortedPixel(pixel);
        EXPECT_NEAR(m[0] / m[2], u.x, 1e-8);
        EXPECT_NEAR(m[1] / m[2], u.y, 1e-8);
    }
}

TEST(ResectionNormals, KroneckerEntries) {
    CqvMthMatrix n = CqvMthMatrix::Adopt(mthMatAlloc(12, 12, 1));
    const CqvVect3<double> m(2.0, 3.0, 5.0), x(7.0, 11.0, 13.0);
    AccumulateResectionNormals(m, x, n);
    // The second call must add to the first, hence the factor 2 in the expected values. Entry (4 i
    // + j, 4 k + l) of one call is (|m|^2 [i = k] - m_i m_k) x_j x_l with x extended by 1. Entry
    // (0, 4) is therefore -2 * 3 * 7 * 7 = -294, and -588 after two calls. Small integers are
    // exact in double, so equality can be tested.
    AccumulateResectionNormals(m, x, n);
    EXPECT_EQ(n.At(0, 0), 2.0 * (9.0 + 25.0) * 49.0);
    EXPECT_EQ(n.At(0, 3), 2.0 * (9.0 + 25.0) * 7.0);
    EXPECT_EQ(n.At(0, 4), 2.0 * -6.0 * 49.0);
    EXPECT_EQ(n.At(4, 0), n.At(0, 4));
    EXPECT_EQ(n.At(11, 11), 2.0 * (4.0 + 9.0));
    CqvMthVector values(12);
    for (int i = 0; i < 12; ++i)
        values[i] = i;
    CqvMthMatrix filled = CqvMthMatrix(3, 4).Transposed().Transposed();
    FillMatrixByRows(filled, values);
    EXPECT_EQ(filled.At(1, 2), 6.0);
    // A 3x4 matrix obtained by transposing a 4x3 one must still be filled along its own rows,
    // value 4 * row + column at each place. Filling down the columns would put 3 at (0, 1) instead
    // of 1.
    CqvMthMatrix transposed = CqvMthMatrix(4, 3).Transposed();
    FillMatrixByRows(transposed, values);
    EXPECT_EQ(transposed.At(2, 3), 11.0);
    EXPECT_EQ(transposed.At(0, 1), 1.0);
}
