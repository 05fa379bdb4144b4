#include "calibration/engine/Triangulation.h"
#include "calibration/facade/CydDSolvedCamera.h"
#include "calibration/tests/LinearReferences.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

CqvMthMatrix Camera(const V3& t) {
    CqvMthMatrix p = CqvMthMatrix::Adopt(mthMatAlloc(3, 4, 1));
    for (int i = 0; i < 3; ++i)
        p.At(i, i) = 1.0;
    p.At(0, 3) = t.x, p.At(1, 3) = t.y, p.At(2, 3) = t.z;
    return p;
}

constexpr FixedCoordinateFlags kFree = {false, false, false};
constexpr FixedCoordinateValues kNoValues = {0.0, 0.0, 0.0};

} // namespace

TEST(Triangulation, TwoCamerasSeeTheWorkedPoint) {
    const CqvMthMatrix p1 = Camera(V3(0, 0, 0)), p2 = Camera(V3(-1, 0, 0));
    CqvMthVector x;
    ASSERT_TRUE(TriangulateTwoViews(p1, p2, V2(0, 0), V2(-0.2, 0), x));
    ASSERT_EQ(x.GetLength(), 4);
    EXPECT_NEAR(x[0] / x[3], 0.0, 1e-12);
    EXPECT_NEAR(x[1] / x[3], 0.0, 1e-12);
    EXPECT_NEAR(x[2] / x[3], 5.0, 1e-12);

    const std::deque<CqvMthMatrix> cameras = {p1, p2};
    CqvMthVector y;
    ASSERT_TRUE(
        TriangulateObservations(cameras, {{0, V2(0, 0)}, {1, V2(-0.2, 0)}}, {0, 1}, y, kFree, kNoValues));
    EXPECT_NEAR(y[0], 0.0, 1e-12);
    EXPECT_NEAR(y[2], 5.0, 1e-12);
    EXPECT_EQ(y[3], 1.0);
}

TEST(Triangulation, FixedCoordinates) {
    const std::deque<CqvMthMatrix> cameras = {Camera(V3(0, 0, 0)), Camera(V3(-1, 0, 0))};
    // One view and z held at 4: the point of the ray (0.25, -0.5, 1) at z = 4.
    CqvMthVector x;
    ASSERT_TRUE(TriangulateObservations(cameras, {{0, V2(0.25, -0.5)}}, {0}, x, {false, false, true},
                                        {0.0, 0.0, 4.0}));
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], -2.0, 1e-12);
    EXPECT_EQ(x[2], 4.0);
    // All three held: the fixed point, whatever the views say.
    ASSERT_TRUE(
        TriangulateObservations(cameras, {{0, V2(0.25, -0.5)}}, {0}, x, {true, true, true}, {7.0, 8.0, 9.0}));
    EXPECT_EQ(x[0], 7.0);
    EXPECT_EQ(x[1], 8.0);
    EXPECT_EQ(x[2], 9.0);
    EXPECT_EQ(x[3], 1.0);
    // Two views, x held at 0.5: y and z from both rows.
    const V3 point(0.5, 0.3, 6.0);
    const std::map<int, V2> seen = {{0, V2(point.x / point.z, point.y / point.z)},
                                    {1, V2((point.x - 1.0) / point.z, point.y / point.z)}};
    ASSERT_TRUE(TriangulateObservations(cameras, seen, {0, 1}, x, {true, false, false}, {0.5, 0.0, 0.0}));
    EXPECT_NEAR(x[1], 0.3, 1e-12);
    EXPECT_NEAR(x[2], 6.0, 1e-12);
}

// The facade's form: pixels through each camera's intrinsic values and
// distortion; the i-th camera goes with the i-th smallest key.
TEST(Triangulation, FromScenePixelsPairedByPosition) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    const std::vector<CqvDisto1Camera> cameras = {scene.Camera(1), scene.Camera(0), scene.Camera(2)};
    const auto p0 = scene.Pixels(0, false), p1 = scene.Pixels(1, false), p2 = scene.Pixels(2, false);
    int checked = 0;
    for (const auto& [id, pixel] : p0) {
        if (!p1.count(id) || !p2.count(id))
            continue;
        // Keys 10 < 20 < 30 pair with cameras 1, 0, 2 of the scene.
        const std::map<int, V2> observations = {{20, pixel}, {10, p1.at(id)}, {30, p2.at(id)}};
        V3 x;
        ASSERT_TRUE(TriangulatePointFromCameras(cameras, observations, x));
        EXPECT_LT(Distance(x, scene.points[static_cast<std::size_t>(id)]), 1e-9);
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

// OpenCV's triangulatePoints solves the same rows: the same point with and
// without noise; without noise, the true marker.
TEST(Triangulation, MatchesOpenCvOnTheScenes) {
    const auto references = ReferencesOf("triangulate");
    ASSERT_GT(references.size(), 100u);
    for (const auto& ref : references) {
        const bool noisy = ref.keys[0] != 0;
        const int a = ref.keys[1], b = ref.keys[2], id = ref.keys[3];
        SCOPED_TRACE(ref.scene + " noisy " + std::to_string(noisy) + " point " + std::to_string(id));
        const SyntheticScene scene = SyntheticScene::Load(ref.scene);
        const std::deque<CqvMthMatrix> cameras = {scene.Pose(a), scene.Pose(b)};
        const V3 ma = scene.CameraPlane(scene.Pixels(a, noisy).at(id));
        const V3 mb = scene.CameraPlane(scene.Pixels(b, noisy).at(id));
        CqvMthVector x;
        ASSERT_TRUE(TriangulateObservations(cameras, {{0, V2(ma.x, ma.y)}, {1, V2(mb.x, mb.y)}}, {0, 1}, x,
                                            kFree, kNoValues));
        const V3 got(x[0], x[1], x[2]);
        const V3 cv(ref.values[0], ref.values[1], ref.values[2]);
        EXPECT_LT(Distance(got, cv), 1e-8 * (1.0 + std::sqrt(cv.Dot(cv))));
        if (!noisy) {
            EXPECT_LT(Distance(got, scene.points[static_cast<std::size_t>(id)]), 1e-9);
        }
        CqvMthVector two;
        ASSERT_TRUE(TriangulateTwoViews(cameras[0], cameras[1], V2(ma.x, ma.y), V2(mb.x, mb.y), two));
        EXPECT_LT(Distance(V3(two[0] / two[3], two[1] / two[3], two[2] / two[3]), cv),
                  1e-8 * (1.0 + std::sqrt(cv.Dot(cv))));
    }
}

TEST(Triangulation, MatrixRowsAreTheCrossProducts) {
    const std::deque<CqvMthMatrix> cameras = {Camera(V3(1, 2, 3))};
    CqvMthMatrix a;
    ASSERT_TRUE(BuildTriangulationMatrix(cameras, {{0, V3(0.5, 0.25, 1.0)}}, {0}, a));
    ASSERT_EQ(a.GetRows(), 2);
    // m x column c; column 3 is (1, 2, 3): (0.25 * 3 - 2, 1 - 0.5 * 3).
    EXPECT_EQ(a.At(0, 3), 0.75 - 2.0);
    EXPECT_EQ(a.At(1, 3), 1.0 - 1.5);
    EXPECT_EQ(a.At(0, 0), 0.0);
    EXPECT_EQ(a.At(1, 0), 1.0);
    // An index without a camera or without an observation.
    EXPECT_FALSE(BuildTriangulationMatrix(cameras, {{0, V3(0, 0, 1)}}, {1}, a));
    EXPECT_FALSE(BuildTriangulationMatrix(cameras, {{1, V3(0, 0, 1)}}, {0}, a));
    EXPECT_FALSE(BuildTriangulationMatrix(cameras, {{0, V3(0, 0, 1)}}, {-1}, a));
}

// Rays from one centre (a tripod pan) or nearly parallel rays fix no point:
// false, the point untouched. Two pixels' angles of parallax are enough.
TEST(Triangulation, NoPointWithoutParallax) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    const V3 point = scene.points[3];
    auto pixel = [](const CqvDisto1Camera& camera, const V3& p) {
        const CqvMatrix34& pose = camera.GetProjectionMatrix();
        double c[3];
        for (int r = 0; r < 3; ++r) {
            const auto row = pose.GetRow(r);
            c[r] = row[0] * p.x + row[1] * p.y + row[2] * p.z + row[3];
        }
        const CqvPoint2d q = camera.CameraToImage(V3(c[0], c[1], c[2]));
        return V2(q.x, q.y);
    };
    const V3 c0 = scene.shots[0].centre;
    const double range = Distance(c0, point);
    // The ring's cameras look sideways: up is across every ray.
    const V3 up(0, 0, 1);
    struct Case {
        const char* what;
        V3 centre;
        CqvMatrix33 rotation;
        bool found;
    };
    const Case cases[] = {
        {"the same centre, turned", c0, RotationAbout(up, 0.15) * scene.shots[0].rotation, false},
        {"a baseline of a tenth of a pixel's angle", c0 + up * (range * 1e-4), scene.shots[0].rotation,
         false},
        {"a baseline of two pixels' angles", c0 + up * (range * 2e-3), scene.shots[0].rotation, true},
        {"the scene's second shot", scene.shots[1].centre, scene.shots[1].rotation, true},
    };
    const CqvDisto1Camera a = scene.Camera(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CqvDisto1Camera b(c.centre, c.rotation, scene.focal, scene.aspect, scene.cx, scene.cy,
                                scene.k1);
        const std::vector<CqvDisto1Camera> cameras = {a, b};
        V3 x(7, 7, 7);
        EXPECT_EQ(TriangulatePointFromCameras(cameras, {{0, pixel(a, point)}, {1, pixel(b, point)}}, x),
                  c.found);
        if (c.found)
            EXPECT_LT(Distance(x, point), 1e-6 * range);
        else
            EXPECT_EQ(x.x, 7.0);
    }
}

// Two cameras 2 m apart see a point 6 m away through a camera model whose
// values may be absurd; the observations are the model's own projections.
// Where the model cannot be inverted at the observations (its undistortion
// does not return to them), there is no point to answer: false. Otherwise
// the point is the true one.
TEST(Triangulation, AbsurdCameraValuesAnswerNoPointOrTheTrueOne) {
    struct Case {
        const char* what;
        double focal, aspect, k1, px;
        bool mustAnswer = false;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"healthy", 1000.0, 1.0, -0.05, 640.0, true}, {"k1 of 1e6", 1000.0, 1.0, 1e6, 640.0},
        {"k1 of -1e6", 1000.0, 1.0, -1e6, 640.0},     {"k1 of 1e3", 1000.0, 1.0, 1e3, 640.0},
        {"k1 not a number", 1000.0, 1.0, nan, 640.0}, {"focal 0", 0.0, 1.0, 0.0, 640.0},
        {"focal infinite", inf, 1.0, 0.0, 640.0},     {"focal not a number", nan, 1.0, 0.0, 640.0},
        {"aspect 0", 1000.0, 0.0, 0.0, 640.0},        {"principal point 1e300", 1000.0, 1.0, 0.0, 1e300},
    };
    const V3 truth(0.3, -0.2, 6.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CqvDisto1Camera> cameras;
        std::map<int, V2> observations;
        for (int i = 0; i < 2; ++i) {
            CydDSolvedCamera s{};
            s.m_rotation[0] = s.m_rotation[4] = s.m_rotation[8] = 1.0;
            s.m_center[0] = 2.0 * i;
            s.m_principalPoint[0] = c.px;
            s.m_principalPoint[1] = 480.0;
            s.m_focalLength = c.focal;
            s.m_aspectRatio = c.aspect;
            s.m_distortion = c.k1;
            cameras.push_back(CameraFromSolvedCamera(s));
            const V3 q = truth - V3(2.0 * i, 0.0, 0.0);
            const CqvPoint2d pixel = cameras.back().CameraToImage(q);
            observations[i] = V2(pixel.x, pixel.y);
        }
        V3 point(7.0, 7.0, 7.0);
        if (TriangulatePointFromCameras(cameras, observations, point)) {
            EXPECT_LT(Distance(point, truth), 1e-6);
        } else {
            EXPECT_EQ(point.x, 7.0);
        }
        if (c.mustAnswer) {
            EXPECT_NE(point.x, 7.0);
        }
    }
}
