// Essential-matrix decomposition, cameras of a fundamental matrix, camera
// decomposition and two-view triangulation on a synthetic two-camera scene.
#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"
#include "foundation/mth/projEToRT.h"
#include "foundation/mth/projFund.h"
#include "foundation/mth/projReconsIter.h"
#include "foundation/mth/projTrans.h"
#include "foundation/core/sysMapFunc.h"
#include "foundation/tests/TwoViewScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace twoview;

namespace {

// Reads a 3x3 matrix into row order through mthMatCoeff, so column-order storage gives the same
// array. The matrix is still the caller's to free.
Mat3 values3(mthMat m) {
    Mat3 v{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[3 * i + j] = *mthMatCoeff(m, i, j);
    return v;
}

// Rotation angle between two rotations.
double angleBetween(const Mat3& a, const Mat3& b) {
    // a^T b is the rotation that leads from a to b, and its trace is 1 + 2 cos(angle). A trace of
    // 3 gives angle 0 and a trace of -1 gives pi.
    const Mat3 d = multiply(transpose(a), b);
    // Rounding can push the cosine slightly outside [-1, 1], where acos would return NaN; the
    // clamp prevents that.
    const double c = std::clamp((d[0] + d[4] + d[8] - 1.0) / 2.0, -1.0, 1.0);
    return std::acos(c);
}

// [R | t] as a row-order 3x4 array.
std::array<double, 12> poseCamera(const Mat3& r, const Vec3& t) {
    // Rows are four apart, so the translation lands at indices 3, 7 and 11.
    std::array<double, 12> p{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            p[4 * i + j] = r[3 * i + j];
        p[4 * i + 3] = t[i];
    }
    return p;
}

// Both candidate rotations, the translation direction and the return code of one decomposition.
// result starts at -1, so a value that was never filled in reads as a failure.
struct Decomposition {
    Mat3 r1{}, r2{};
    Vec3 t{};
    int result = -1;
};

// Takes e by value because the matrix record needs writable storage; whatever the call does to it
// stays in this copy.
Decomposition decompose(Mat3 e) {
    Decomposition d;
    mthMat em = mthMatFromCArrayRef(e.data(), 3, 3);
    // These records refer to the arrays inside d, so the call writes its results straight into d
    // and there is nothing to free. They are not used after d is returned.
    mthMat r1 = mthMatFromCArrayRef(d.r1.data(), 3, 3), r2 = mthMatFromCArrayRef(d.r2.data(), 3, 3);
    mthVect t = mthVectFromArrayRef(d.t.data(), 3);
    d.result = EssentialToRotationTranslation(&em, &r1, &r2, &t);
    return d;
}

TEST(EssentialToRotationTranslation, TrueRotationIsACandidate) {
    const Scene scene(1, 0.0);
    const Decomposition d = decompose(scene.essential());
    ASSERT_EQ(d.result, 0);
    // Both candidates must be proper rotations, not just the one that matches the scene. A
    // determinant of +1 rules out reflections, which would also pass the orthogonality check.
    for (const Mat3* r : {&d.r1, &d.r2}) {
        EXPECT_NEAR(det3(r->data()), 1.0, 1e-12);
        // In the row-order product, indices 0, 4 and 8 are the diagonal, which is what i % 4 == 0
        // selects.
        const Mat3 rtr = multiply(transpose(*r), *r);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(rtr[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12);
    }
    EXPECT_LT(std::min(angleBetween(d.r1, scene.R), angleBetween(d.r2, scene.R)), 1e-10);
    // An essential matrix has no scale, so the length of the translation is lost and a unit vector
    // comes back. Its sign is open too, which is why the next check compares only up to a factor.
    EXPECT_NEAR(frobenius(d.t.data(), 3), 1.0, 1e-12);
    EXPECT_LT(proportionalityError(d.t.data(), scene.t.data(), 3), 1e-10);
}

TEST(EssentialToRotationTranslation, CheiralityPicksTheTruePoseFromNoisyData) {
    // The camera initialisation's route: F from noisy matches, E = K^T F K, the four
    // poses, and the one that puts the triangulated points in front of both cameras.
    const Scene scene(50, 0.0005);
    mthMat* solutions = nullptr;
    ASSERT_EQ(EstimateFundamentalMatrix(scene.m1.data(), scene.m2.data(), 50, nullptr, 0, &solutions), 1);
    // Copied out before the solution is freed. The assertion above fixed the count at 1, so one
    // matrix and then the array have to be released.
    const Mat3 f = values3(solutions[0]);
    mthMatFree(&solutions[0]);
    std::free(solutions);
    const Decomposition d = decompose(multiply(transpose(scene.K), multiply(f, scene.K)));
    ASSERT_EQ(d.result, 0);

    // Normalised image points.
    std::vector<Vec3> n1, n2;
    // Multiplying by the inverse intrinsics lets the plain poses [I | 0] and [R | t] serve as
    // cameras below, with no K in them.
    for (int i = 0; i < scene.size(); ++i) {
        n1.push_back(times(scene.Kinv, scene.image1[i]));
        n2.push_back(times(scene.Kinv, scene.image2[i]));
    }
    std::array<double, 12> first = poseCamera(Mat3{1, 0, 0, 0, 1, 0, 0, 0, 1}, Vec3{0, 0, 0});
    // Starting at -1 lets the first pose be taken even if no point lies in front of it.
    int bestCount = -1;
    Mat3 bestR{};
    Vec3 bestT{};
    // Two rotations and two signs of t give the four poses. All four explain the epipolar geometry
    // equally well; only the depths tell them apart.
    for (const Mat3* r : {&d.r1, &d.r2})
        for (double sign : {1.0, -1.0}) {
            const Vec3 t{sign * d.t[0], sign * d.t[1], sign * d.t[2]};
            std::array<double, 12> second = poseCamera(*r, t);
            mthMat p1 = mthMatFromCArrayRef(first.data(), 3, 4),
                   p2 = mthMatFromCArrayRef(second.data(), 3, 4);
            int inFront = 0;
            for (int i = 0; i < scene.size(); ++i) {
                double x[4];
                // xv refers to x, so the triangulated homogeneous point is written there and needs
                // no free.
                mthVect xv = mthVectFromArrayRef(x, 4);
                projReconsIterativeSimple(p1, p2, mthVectFromArrayRef(n1[i].data(), 3),
                                          mthVectFromArrayRef(n2[i].data(), 3), 5, &xv);
                // The depth is x[2] / x[3], and the product has the same sign without dividing, so
                // a point at infinity gives 0 and is not counted. With x[2] = -4 and x[3] = -2 the
                // product is 8, and the depth of 2 is indeed positive.
                const double depth1 = x[2] * x[3];
                // The third row of [R | t] times the point, again multiplied by x[3] for the sign.
                // Both depths must be positive, since wrong poses can put a point in front of one
                // camera only.
                const double depth2 = ((*r)[6] * x[0] + (*r)[7] * x[1] + (*r)[8] * x[2] + t[2] * x[3]) * x[3];
                if (depth1 > 0.0 && depth2 > 0.0)
                    ++inFront;
            }
            // A tie keeps the earlier pose.
            if (inFront > bestCount) {
                bestCount = inFront;
                bestR = *r;
                bestT = t;
            }
        }
    // Every one of the 50 points has to be in front, so the chosen pose wins outright and not by a
    // mere majority.
    EXPECT_EQ(bestCount, scene.size());
    // 0.01 radian is a little over half a degree.
    EXPECT_LT(angleBetween(bestR, scene.R), 0.01);
    // bestT already has unit length, so dividing by the length of scene.t makes the dot product a
    // cosine. Above 0.99 means within about 8 degrees, and a flipped sign would give a value near
    // -1.
    const double tn = frobenius(scene.t.data(), 3);
    double dot = 0.0;
    for (int k = 0; k < 3; ++k)
        dot += bestT[k] * scene.t[k] / tn;
    EXPECT_GT(dot, 0.99) << "the translation direction, with its sign";
}

TEST(EssentialToRotationTranslation, FailureLeavesTheOutputsAlone) {
    // The NaN makes the decomposition itself fail, while the 3x4 matrix further down fails because
    // of its shape. Both have to end in -1.
    Mat3 e{1, 0, 0, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0};
    Mat3 r1{}, r2{};
    // 7 is a marker that no rotation or unit vector can contain, so a partial write before the
    // failure would show.
    r1.fill(7.0);
    r2.fill(7.0);
    Vec3 t{7, 7, 7};
    mthMat em = mthMatFromCArrayRef(e.data(), 3, 3);
    mthMat m1 = mthMatFromCArrayRef(r1.data(), 3, 3), m2 = mthMatFromCArrayRef(r2.data(), 3, 3);
    mthVect tv = mthVectFromArrayRef(t.data(), 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(EssentialToRotationTranslation(&em, &m1, &m2, &tv), -1);
    mthMat wide = mthMatAllocZero(3, 4);
    EXPECT_EQ(EssentialToRotationTranslation(&wide, &m1, &m2, &tv), -1);
    testing::internal::GetCapturedStderr();
    mthMatFree(&wide);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(r1[i], 7.0);
        EXPECT_EQ(r2[i], 7.0);
    }
    EXPECT_EQ(t[0], 7.0);
}

TEST(ProjFFromCameras, FundamentalMatrixOfKnownCameras) {
    const Scene scene(1, 0.0);
    // [I | 0] and [R | t] give [t]x R.
    std::array<double, 12> a = poseCamera(Mat3{1, 0, 0, 0, 1, 0, 0, 0, 1}, Vec3{0, 0, 0});
    std::array<double, 12> b = poseCamera(scene.R, scene.t);
    // The returned matrix is newly allocated and has to be freed, while the camera records only
    // refer to a and b.
    mthMat f = projFFromCameras(mthMatFromCArrayRef(a.data(), 3, 4), mthMatFromCArrayRef(b.data(), 3, 4));
    ASSERT_FALSE(mthMatIsNil(f));
    const Mat3 e = scene.essential();
    EXPECT_LT(proportionalityError(values3(f).data(), e.data()), 1e-12);
    mthMatFree(&f);

    // With intrinsics, the scene's F; the cameras may be stored in column order.
    std::array<double, 12> c1 = scene.camera1(), c2 = scene.camera2();
    // Made without Ref, this matrix is freed at the end, and its reordering leaves c1 alone. The
    // call below then gets one camera in column order and one in row order, so it must read
    // entries by row and column rather than by position in memory.
    mthMat p1 = mthMatFromCArray(c1.data(), 3, 4);
    mthMatFortranify(&p1);
    f = projFFromCameras(p1, mthMatFromCArrayRef(c2.data(), 3, 4));
    ASSERT_FALSE(mthMatIsNil(f));
    const Mat3 truth = scene.fundamental();
    EXPECT_LT(proportionalityError(values3(f).data(), truth.data()), 1e-12);
    mthMatFree(&f);
    mthMatFree(&p1);
}

TEST(ProjFFromCameras, SingularFirstCameraIsReported) {
    // The left 3x3 block has the rows (1, 0, 0), (2, 0, 0) and (0, 0, 1). Its determinant is 0, so
    // it has no inverse.
    const std::array<double, 12> a{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 1}; // A row 1 = 2 x row 0
    std::array<double, 12> b = poseCamera(Mat3{1, 0, 0, 0, 1, 0, 0, 0, 1}, Vec3{1, 0, 0});
    mthMat p1 = mthMatFromCArray(a.data(), 3, 4), p2 = mthMatFromCArrayRef(b.data(), 3, 4);
    Mat3 kept{};
    kept.fill(5.0);
    // Filled with 5 so that the loop at the end can show that the failing call wrote nothing into
    // the caller's matrix.
    mthMat f = mthMatFromCArrayRef(kept.data(), 3, 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(projFFromCamerasRef(p1, p2, &f), -1);
    // The same failure through the allocating form: it returns nil where the Ref form returns -1.
    EXPECT_TRUE(mthMatIsNil(projFFromCameras(p1, p2)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("singular"), std::string::npos) << err;
    for (double v : kept)
        EXPECT_EQ(v, 5.0);
    mthMatFree(&p1);
}

TEST(ProjCanonicalCameras, CamerasReproduceTheirFundamentalMatrix) {
    const Scene scene(1, 0.0);
    Mat3 fv = scene.fundamental();
    mthMat f = mthMatFromCArrayRef(fv.data(), 3, 3);
    // Nil records make the call allocate both cameras; the records filled further down take the
    // other path.
    mthMat p1 = MTH_MAT_NIL, p2 = MTH_MAT_NIL;
    testing::internal::CaptureStdout();
    ASSERT_EQ(projCanonicalCameras(f, &p1, &p2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing is printed";
    ASSERT_FALSE(mthMatIsNil(p1));
    ASSERT_FALSE(mthMatIsNil(p2));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(*mthMatCoeff(p1, i, j), i == j ? 1.0 : 0.0);
    // p2 is not compared with the scene's camera, because F fixes a pair of cameras only up to a
    // projective transformation. The test goes back from the cameras to F, which has to agree up
    // to scale.
    mthMat g = projFFromCameras(p1, p2);
    ASSERT_FALSE(mthMatIsNil(g));
    EXPECT_LT(proportionalityError(values3(g).data(), fv.data()), 1e-10);
    mthMatFree(&g);

    // Into records the caller gave: overwritten in their own storage order.
    std::array<double, 12> a{}, b{};
    // With 9 in every entry, the zeros of [I | 0] must really be written; storage that was already
    // zero would hide an omission.
    a.fill(9.0);
    // q2 is created with 4, 3 over column-order storage but is read below as 3 rows by 4 columns.
    // Comparing it with p2 entry by entry shows that the result does not depend on the layout.
    mthMat q1 = mthMatFromCArrayRef(a.data(), 3, 4), q2 = mthMatFromFArrayRef(b.data(), 4, 3);
    ASSERT_EQ(projCanonicalCameras(f, &q1, &q2), 0);
    // The same pointer as before means that the call filled the caller's storage and did not
    // replace it.
    EXPECT_EQ(q1.values, a.data());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(a[4 * i + j], i == j ? 1.0 : 0.0);
            EXPECT_DOUBLE_EQ(*mthMatCoeff(q2, i, j), *mthMatCoeff(p2, i, j));
        }
    mthMatFree(&p1);
    mthMatFree(&p2);
}

TEST(ProjDecomposeCamera, GivesBackIntrinsicsRotationAndCentre) {
    const Scene scene(1, 0.0);
    Mat3 k = scene.K;
    // With skew, K is a full upper triangular matrix, so a decomposition that assumed a zero there
    // would be caught.
    k[1] = 0.01; // some skew
    const Vec3 centre{0.5, -0.2, -3.0};
    // A camera at the given centre has t = -R * centre, and the whole matrix is K [R | t].
    const Vec3 rc = times(scene.R, centre);
    const Vec3 t{-rc[0], -rc[1], -rc[2]};
    const Mat3 kr = multiply(k, scene.R);
    const Vec3 kt = times(k, t);
    // A camera matrix is defined only up to a factor. The factor must vanish from K and the pose,
    // and the negative one also requires the sign to be sorted out so that the same rotation comes
    // back.
    for (double scale : {1.0, -2.5}) {
        std::array<double, 12> p{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                p[4 * i + j] = scale * kr[3 * i + j];
            p[4 * i + 3] = scale * kt[i];
        }
        const std::array<double, 12> original = p;
        mthMat pm = mthMatFromCArrayRef(p.data(), 3, 4);
        mthMat km = MTH_MAT_NIL, pose = MTH_MAT_NIL;
        ASSERT_EQ(projDecomposeCamera(pm, &km, &pose), 0);
        EXPECT_EQ(p, original) << "the caller's matrix stays as it was";
        ASSERT_EQ(nrows(km), 3);
        // The intrinsics come back as 3x4 with a zero last column and the pose as 4x4, so their
        // product is again a 3x4 camera.
        ASSERT_EQ(ncols(km), 4);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(*mthMatCoeff(km, i, j), j < 3 ? k[3 * i + j] : 0.0, 1e-12) << i << j;
        ASSERT_EQ(nrows(pose), 4);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(*mthMatCoeff(pose, i, j), scene.R[3 * i + j], 1e-12);
            EXPECT_NEAR(*mthMatCoeff(pose, i, 3), t[i], 1e-12);
        }
        // Compared exactly, since the last row is the constant (0, 0, 0, 1) and not a computed
        // result.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(*mthMatCoeff(pose, 3, j), j == 3 ? 1.0 : 0.0);
        mthMatFree(&km);
        mthMatFree(&pose);
    }
}

TEST(ProjCameraPose, SingularCameraIsRefused) {
    std::array<double, 12> p{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}; // third row of A zero
    mthMat pm = mthMatFromCArrayRef(p.data(), 3, 4);
    mthMat pose = MTH_MAT_NIL, k = MTH_MAT_NIL;
    testing::internal::CaptureStderr();
    EXPECT_EQ(projCameraPose(pm, &pose), -1);
    EXPECT_EQ(projDecomposeCamera(pm, &k, &pose), -1);
    // The second kind of refusal: a 3x3 matrix has no translation column, so it is not a camera at
    // all.
    mthMat small = mthMatAllocZero(3, 3);
    EXPECT_EQ(projCameraPose(small, &pose), -1);
    testing::internal::GetCapturedStderr();
    // After a failure the outputs are still nil, so the caller has nothing to free.
    EXPECT_TRUE(mthMatIsNil(pose));
    EXPECT_TRUE(mthMatIsNil(k));
    mthMatFree(&small);
}

TEST(ProjReconsIterative, RecoversThePoints) {
    const Scene exact(20, 0.0), noisy(50, 0.0005);
    // The cameras come from one scene but are also used with the points of the other, which relies
    // on both scenes having the same cameras.
    std::array<double, 12> c1 = exact.camera1(), c2 = exact.camera2();
    mthMat p1 = mthMatFromCArrayRef(c1.data(), 3, 4), p2 = mthMatFromCArrayRef(c2.data(), 3, 4);
    // Exact data, one iteration: X proportional to the true point.
    for (int i = 0; i < exact.size(); ++i) {
        mthVect x = MTH_VECT_NIL; // allocated by the call
        double r[4];
        // Returns the sum of the squared residuals. r receives the four single ones, two image
        // coordinates in each of two images, and the check below ties them to the sum.
        const double sum = projReconsIterative(p1, p2, exact.m1[i], exact.m2[i], 1, &x, r);
        ASSERT_EQ(x.dim, 4);
        EXPECT_NEAR(sum, 0.0, 1e-20);
        EXPECT_NEAR(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3], sum, 1e-30);
        // The true point with a fourth coordinate of 1. The result has an arbitrary scale, so the
        // two are compared only up to a factor.
        const double h[4] = {exact.points[i][0], exact.points[i][1], exact.points[i][2], 1.0};
        EXPECT_LT(proportionalityError(x.values, h, 4), 1e-10);
        mthVectorFree(&x);
    }
    // Noisy data: the points within a small part of their depth, residuals at the noise.
    double total = 0.0;
    for (int i = 0; i < noisy.size(); ++i) {
        double x[4];
        mthVect xv = mthVectFromArrayRef(x, 4);
        total += projReconsIterativeSimple(p1, p2, noisy.m1[i], noisy.m2[i], 10, &xv);
        const Vec3& truth = noisy.points[i];
        double err = 0.0;
        for (int k = 0; k < 3; ++k)
            err += std::pow(x[k] / x[3] - truth[k], 2);
        // An allowance of 2 percent of the depth: a point at depth 5 may be off by 0.1. The error
        // grows with depth because the viewing rays become closer to parallel.
        EXPECT_LT(std::sqrt(err), 0.02 * truth[2]) << i;
    }
    // Four residuals a point, each of the 0.5 px noise or less.
    EXPECT_LT(std::sqrt(total / (4 * noisy.size())), 0.0005);
}

TEST(ProjReconsIterative, UnusableInputGivesInfinity) {
    const Scene scene(1, 0.0);
    std::array<double, 12> c1 = scene.camera1(), c2 = scene.camera2();
    mthMat p1 = mthMatFromCArrayRef(c1.data(), 3, 4), p2 = mthMatFromCArrayRef(c2.data(), 3, 4);
    mthVect x = MTH_VECT_NIL;
    // Failure is reported as an infinite sum, so a caller that looks for the smallest sum never
    // picks a failed point. The null last argument shows that the residuals are optional.
    const double inf = std::numeric_limits<double>::infinity();
    testing::internal::CaptureStderr();
    EXPECT_EQ(projReconsIterative(p1, p2, scene.m1[0], scene.m2[0], 0, &x, nullptr), inf);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("projReconsIterative: `iter' should be > 0.\n"),
              std::string::npos);
    // A point at infinity in the second image.
    double far[3] = {0.3, 0.2, 0.0};
    testing::internal::CaptureStderr();
    EXPECT_EQ(projReconsIterative(p1, p2, scene.m1[0], mthVectFromArrayRef(far, 3), 3, &x, nullptr), inf);
    // X of the wrong length.
    double three[3];
    // The result needs four components. A vector of three is refused, not reallocated.
    mthVect wrong = mthVectFromArrayRef(three, 3);
    EXPECT_EQ(projReconsIterative(p1, p2, scene.m1[0], scene.m2[0], 3, &wrong, nullptr), inf);
    testing::internal::GetCapturedStderr();
    // x was passed as nil to two failing calls and is still nil, so neither left an allocation
    // behind.
    EXPECT_TRUE(mthVectIsNil(x));
}

// visit has no return value and receives only the pointer, so it records its calls here. The list
// shows both which values were reached and in what order.
std::vector<int> visited;
void visit(int* value) {
    visited.push_back(*value);
}

TEST(SysMapFunc, AppliesToEachPointerUpToTheNull) {
    int a = 1, b = 2, c = 3;
    // The null in the middle ends the walk, so c is never visited and 3 is missing from the
    // result.
    sysMapFunc(visit, &a, &b, static_cast<int*>(nullptr), &c, nullptr);
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));

    mthMat m1 = mthMatAllocZero(2, 2), m2 = mthMatAllocZero(3, 3);
    // A typical use: freeing several matrices in one call. mthMatFree fits because it takes a
    // single pointer, and it resets each record to nil, which is what the checks look for.
    sysMapFunc(mthMatFree, &m1, &m2, nullptr);
    EXPECT_TRUE(mthMatIsNil(m1));
    EXPECT_TRUE(mthMatIsNil(m2));
}

} // namespace
