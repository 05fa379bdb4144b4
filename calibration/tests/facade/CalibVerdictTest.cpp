// The verdict of a run on scenes of known truth, in both focal settings (one
// focal length for every photograph, and one per photograph as photographs
// are loaded by default) and from start focal lengths half to twice the
// truth: the figure of precision follows the true error of the cameras; a
// run that answers 0 is never far off (more than 5 % of the scene, 2
// degrees turned, or a focal length that is not positive); photographs and
// markers that disagree with the rest are left out, not installed.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/tests/HouseScene.h"
#include "foundation/geometry/RotationParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace house_scene;

namespace {

// Points spread over the walls and the roof of the house, 1 cm proud.
std::vector<V3> SurfacePoints(const House& h, int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0.05, 0.95);
    std::vector<V3> out;
    for (int i = 0; i < n; ++i) {
        const double a = u(random), b = u(random);
        const double roof = h.eave + b * (h.ridge - h.eave) + 0.01;
        switch (i % 6) {
        case 0:
            out.emplace_back(a * h.width, b * h.eave, -0.01);
            break;
        case 1:
            out.emplace_back(a * h.width, b * h.eave, h.depth + 0.01);
            break;
        case 2:
            out.emplace_back(-0.01, b * h.eave, a * h.depth);
            break;
        case 3:
            out.emplace_back(h.width + 0.01, b * h.eave, a * h.depth);
            break;
        case 4:
            out.emplace_back(a * h.width, roof, 0.5 * h.depth * (1.0 - b));
            break;
        default:
            out.emplace_back(a * h.width, roof, h.depth - 0.5 * h.depth * (1.0 - b));
            break;
        }
    }
    return out;
}

// Photographs side by side, spacing metres apart, 9 m in front of the
// house, all looking at its middle.
Scene SideBySide(int shots, double spacing, int points) {
    Scene s = EightPlaceHouse();
    s.cameras.clear();
    const V3 middle(2.0, 1.6, 1.5);
    for (int k = 0; k < shots; ++k) {
        const V3 eye(2.0 + spacing * (k - 0.5 * (shots - 1)), 1.7, -9.0);
        s.cameras.push_back({eye, LookAt(eye, middle)});
    }
    s.points = SurfacePoints(s.house, points, 7);
    return s;
}

// Five photographs from one place, turned across the house.
Scene TripodPan(int points) {
    Scene s = EightPlaceHouse();
    s.cameras.clear();
    const V3 eye(2.0, 1.7, -9.0);
    for (int k = 0; k < 5; ++k)
        s.cameras.push_back({eye, LookAt(eye, V3(-1.0 + 1.5 * k, 1.6 + 0.3 * (k % 2), 1.5))});
    s.points = SurfacePoints(s.house, points, 7);
    return s;
}

struct Verdict {
    int code = -1;
    Outcome outcome;
    double centre = 0.0, turn = 0.0;
    CqvCalibDriver::Precision precision = CqvCalibDriver::Precision::kUndetermined;
    double lowestFocal = 0.0;
    std::unique_ptr<Api> api;
};

Verdict Calibrate(const Scene& scene, const std::vector<int>& shots, const std::vector<int>& corners,
                  double noise, unsigned seed, bool perShot, double startFactor,
                  const std::function<void(Api&)>& change = nullptr) {
    Verdict run;
    run.api = scene.Observe(shots, corners, noise, seed, false, perShot, startFactor * scene.focal);
    if (change)
        change(*run.api);
    run.api->SelectInitialPair();
    run.code = run.api->Run(GoOn);
    run.outcome = Judge(scene, shots, run.code, *run.api);
    const CqvCalibDriver& driver = *run.api->GetDriver();
    run.centre = driver.m_centreUncertainty;
    run.turn = driver.m_turnUncertainty;
    run.precision = CqvCalibDriver::JudgePrecision(run.centre, run.turn);
    run.lowestFocal = std::numeric_limits<double>::infinity();
    for (const auto& [k, c] : run.api->m_result.m_cameras)
        run.lowestFocal = std::min(run.lowestFocal, c.m_focalLength);
    return run;
}

std::string Describe(const Verdict& r) {
    char text[200];
    std::snprintf(text, sizeof text, "code %d, figure %.2f %% %.2f deg, true %.2f %% %.2f deg, focal %.1f %%",
                  r.code, 100.0 * r.centre, r.turn, 100.0 * r.outcome.centreError, r.outcome.rotationError,
                  100.0 * r.outcome.focalError);
    return text;
}

// A run that answers 0 is installed (at once or after a question): never
// far from the truth, never with a focal length that is not positive.
void ExpectNoWrongSuccess(const Verdict& r) {
    if (r.code != 0)
        return;
    EXPECT_NE(r.precision, CqvCalibDriver::Precision::kUndetermined) << Describe(r);
    EXPECT_LT(r.outcome.centreError, 0.05) << Describe(r);
    EXPECT_LT(r.outcome.rotationError, 2.0) << Describe(r);
    EXPECT_GT(r.lowestFocal, 0.0) << Describe(r);
}

} // namespace

// The figure against the true error, on scenes whose runs calibrate: the
// worst centre (as a share of the centres' spread) and the worst turn after
// the similarity that best fits the solution onto the truth. Each run's
// true error lies within a fifth and three times its figure, and over the
// table the figure is within half and twice the true error.
TEST(CalibVerdict, FigureFollowsTheTrueError) {
    struct Row {
        Scene scene;
        std::vector<int> shots;
        int corners;
    };
    const std::vector<Row> rows = {{SampleHouse(), {0, 1, 2}, 14},
                                   {SampleHouse(), {0, 1, 2, 3}, 14},
                                   {EightPlaceHouse(), Range(8), 30},
                                   {EightPlaceHouse(), {0, 2, 4, 6}, 30}};
    double centreLogs = 0.0, turnLogs = 0.0;
    int runs = 0;
    for (const Row& row : rows)
        for (bool perShot : {false, true})
            for (unsigned seed = 1; seed <= 3; ++seed) {
                const Verdict r =
                    Calibrate(row.scene, row.shots, Range(row.corners), 1.0, seed, perShot, 1.0);
                SCOPED_TRACE(std::to_string(row.shots.size()) + " photographs, " +
                             (perShot ? "per-shot" : "shared") + ", seed " + std::to_string(seed) + ": " +
                             Describe(r));
                if (r.code != 0)
                    continue;
                const double centre = r.outcome.centreError / r.centre,
                             turn = r.outcome.rotationError / r.turn;
                EXPECT_GT(centre, 0.2);
                EXPECT_LT(centre, 3.0);
                EXPECT_GT(turn, 0.2);
                EXPECT_LT(turn, 3.0);
                centreLogs += std::log(centre);
                turnLogs += std::log(turn);
                ++runs;
            }
    ASSERT_GT(runs, 12);
    EXPECT_NEAR(centreLogs / runs, 0.0, std::log(2.0));
    EXPECT_NEAR(turnLogs / runs, 0.0, std::log(2.0));
}

// The cases where runs reported badly wrong cameras as a success, in both
// focal settings and from start focal lengths half to one and a half times
// the truth: four photographs 90 degrees apart with 30 corners at 0.5 px;
// three photographs 1 m apart 9 m from the house with 205 and 220 points
// (more unknowns than the check once looked at); a tripod pan of five
// photographs from one place with 220 points, which is never precise.
TEST(CalibVerdict, NoWrongSuccess) {
    struct Row {
        const char* what;
        Scene scene;
        std::vector<int> shots;
        int points;
        bool neverPrecise;
    };
    const std::vector<Row> rows = {{"90 degrees apart", EightPlaceHouse(), {0, 2, 4, 6}, 30, false},
                                   {"1 m apart", SideBySide(3, 1.0, 205), Range(3), 205, false},
                                   {"1 m apart", SideBySide(3, 1.0, 220), Range(3), 220, false},
                                   {"tripod pan", TripodPan(220), Range(5), 220, true}};
    for (const Row& row : rows)
        for (bool perShot : {false, true})
            for (double start : {0.5, 1.0, 1.5})
                for (unsigned seed = 1; seed <= 2; ++seed) {
                    const Verdict r =
                        Calibrate(row.scene, row.shots, Range(row.points), 0.5, seed, perShot, start);
                    SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(row.points) + " points, " +
                                 (perShot ? "per-shot" : "shared") + ", start " + std::to_string(start) +
                                 ", seed " + std::to_string(seed) + ": " + Describe(r));
                    ExpectNoWrongSuccess(r);
                    if (row.neverPrecise && r.code == 0) {
                        EXPECT_NE(r.precision, CqvCalibDriver::Precision::kPrecise);
                    }
                }
}

// A camera of a negative focal length rolled half a turn projects as the
// same camera with the positive one: the run puts it right, in both focal
// settings. A camera that is truly mirrored, or that sees points behind
// it, is no success.
TEST(CalibVerdict, NegativeFocalLengthsAndPointsBehind) {
    const Scene scene = EightPlaceHouse();
    for (bool perShot : {false, true}) {
        SCOPED_TRACE(perShot ? "per-shot" : "shared");
        const Verdict r = Calibrate(scene, Range(8), Range(30), 0.5, 1, perShot, 1.0);
        ASSERT_EQ(r.code, 0) << Describe(r);
        CqvCalibDriver& driver = *r.api->GetDriver();
        const int shot = 3;
        CqvDisto1Camera original;
        ASSERT_EQ(driver.GetShotCamera(shot, original), 0);
        const CqvMatrix33 rotation = CqvMatrix33::FromMatrix34(original.GetProjectionMatrix());
        double focal = 0.0;
        ASSERT_EQ(driver.GetShotParameter(shot, CqvENodeCamera::kFocalLength, &focal), 0);
        std::set<int> all;
        driver.CollectInitializedShotIds(all);
        const std::set<int> features = driver.InitialisedFeatures(3);
        const auto before = driver.ResidualLengths(all, features);
        // The twin: focal length negated, every camera of that focal length
        // (one for all where the markers do not tell the photographs'
        // apart) rolled half a turn.
        const double negative = -focal;
        driver.SetShotParameter(shot, CqvENodeCamera::kFocalLength, &negative);
        for (int s : all) {
            double own = 0.0;
            ASSERT_EQ(driver.GetShotParameter(s, CqvENodeCamera::kFocalLength, &own), 0);
            if (own != negative)
                continue;
            CqvDisto1Camera c;
            ASSERT_EQ(driver.GetShotCamera(s, c), 0);
            const CqvMatrix33 q = CqvMatrix33::FromMatrix34(c.GetProjectionMatrix());
            CqvVect3<double> turned;
            RotationToParameters(
                0, CqvMatrix33(-q.a00, -q.a01, -q.a02, -q.a10, -q.a11, -q.a12, q.a20, q.a21, q.a22), turned);
            const double values[3] = {turned.x, turned.y, turned.z};
            driver.SetShotParameter(s, CqvENodeCamera::kRotation, values);
        }
        const auto twin = driver.ResidualLengths(all, features);
        EXPECT_EQ(driver.CheckCameraSides(), CqvCalibDriver::kWrongSide);
        EXPECT_EQ(driver.RepairFocalSigns(), 1);
        EXPECT_EQ(driver.CheckCameraSides(), 0);
        CqvDisto1Camera camera;
        ASSERT_EQ(driver.GetShotCamera(shot, camera), 0);
        EXPECT_GT(camera.GetIntrinsic().a00, 0.0);
        EXPECT_LT(RotationAngleBetween(CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix()), rotation),
                  1e-6);
        const auto after = driver.ResidualLengths(all, features);
        for (const auto& [id, byShot] : before)
            for (const auto& [s, length] : byShot) {
                EXPECT_NEAR(twin.at(id).at(s), length, 1e-6);
                EXPECT_NEAR(after.at(id).at(s), length, 1e-6);
            }

        // Two points put behind the camera that sees them.
        CqvDisto1Camera seen;
        ASSERT_EQ(driver.GetShotCamera(shot, seen), 0);
        const CqvVect3<double> centre = seen.GetInverseMatrix().GetColumn(3);
        const CqvMatrix33 r3 = CqvMatrix33::FromMatrix34(seen.GetProjectionMatrix());
        const CqvVect3<double> axis(r3.a20, r3.a21, r3.a22);
        int moved = 0;
        for (const auto& [id, position] : r.api->GetDriver()->m_observations->GetByShot().at(shot)) {
            if (moved == 2 || !features.count(id))
                continue;
            driver.SetFeaturePosition(id, centre - axis * (5.0 + moved), 7);
            ++moved;
        }
        ASSERT_EQ(moved, 2);
        EXPECT_EQ(driver.CheckCameraSides(), CqvCalibDriver::kWrongSide);
        EXPECT_EQ(driver.m_wrongSideShots, std::set<int>{shot});
    }
}

// A mirrored photograph among eight: about half of its markers are left
// out and a wrong pose fits the rest; it is not calibrated, and the other
// seven are, in both focal settings.
TEST(CalibVerdict, MirroredPhotographIsLeftOut) {
    const Scene scene = EightPlaceHouse();
    const int mirrored = 5;
    for (bool perShot : {false, true})
        for (unsigned seed = 1; seed <= 2; ++seed) {
            const Verdict r = Calibrate(scene, Range(8), Range(30), 0.5, seed, perShot, 1.0, [&](Api& api) {
                for (auto& [id, o] : api.m_observations)
                    if (auto it = o.m_positions.find(mirrored); it != o.m_positions.end())
                        it->second.x = scene.width - it->second.x;
            });
            SCOPED_TRACE(std::string(perShot ? "per-shot" : "shared") + ", seed " + std::to_string(seed) +
                         ": " + Describe(r));
            ASSERT_EQ(r.code, 0);
            EXPECT_EQ(r.api->m_result.m_cameras.count(mirrored), 0u);
            EXPECT_EQ(r.outcome.cameras, 7);
            EXPECT_EQ(r.api->GetDriver()->m_disagreeingShots, std::set<int>{mirrored});
            EXPECT_EQ(r.api->GetDriver()->m_uncalibratedShots.count(mirrored), 1u);
            EXPECT_LT(r.outcome.centreError, 0.01);
            EXPECT_LT(r.outcome.rotationError, 0.5);
        }
}

// One marker of a point 25 px off, its other markers right: that marker is
// left out with its residual, the point keeps its position from the others.
TEST(CalibVerdict, OneMarkerOffLeavesOutOnlyIt) {
    const Scene scene = EightPlaceHouse();
    const int point = 7;
    for (bool perShot : {false, true}) {
        int shot = -1;
        const Verdict r = Calibrate(scene, Range(8), Range(30), 0.5, 1, perShot, 1.0, [&](Api& api) {
            auto& first = *api.m_observations[point].m_positions.begin();
            shot = first.first;
            first.second.x += 25.0;
        });
        SCOPED_TRACE(std::string(perShot ? "per-shot" : "shared") + ": " + Describe(r));
        ASSERT_EQ(r.code, 0);
        const CqvCalibDriver& driver = *r.api->GetDriver();
        EXPECT_EQ(r.api->m_result.m_points.count(point), 1u);
        EXPECT_EQ(driver.m_leftOut, (std::set<std::pair<int, int>>{{shot, point}}));
        ASSERT_EQ(driver.m_leftOutErrors.count({shot, point}), 1u);
        // Measured before the cameras left the marker's pull.
        EXPECT_GT(driver.m_leftOutErrors.at({shot, point}), 15.0);
        EXPECT_LT(driver.m_leftOutErrors.at({shot, point}), 30.0);
        EXPECT_TRUE(driver.m_releasedFeatures.empty());
    }
}

// A focal length per photograph (the load-images wizard's default): where
// the photographs share one lens the run gives the answer of one focal
// length for all, the same cameras; where two were zoomed, they keep
// their own, each found. From starts below and above the truth.
TEST(CalibVerdict, AFocalLengthEachIsKeptWhereTheMarkersTellTheLensesApart) {
    const Scene scene = EightPlaceHouse();
    const double cx = 0.5 * scene.width, cy = 0.5 * scene.height;
    for (double start : {0.75, 1.5}) {
        SCOPED_TRACE("start " + std::to_string(start));
        // One lens: one answer whatever the setting.
        const Verdict shared = Calibrate(scene, Range(8), Range(30), 0.5, 3, false, start);
        const Verdict own = Calibrate(scene, Range(8), Range(30), 0.5, 3, true, start);
        ASSERT_EQ(shared.code, 0) << Describe(shared);
        ASSERT_EQ(own.code, 0) << Describe(own);
        ASSERT_EQ(own.api->m_result.m_cameras.size(), shared.api->m_result.m_cameras.size());
        for (const auto& [k, c] : own.api->m_result.m_cameras) {
            const auto& s = shared.api->m_result.m_cameras.at(k);
            EXPECT_NEAR(c.m_focalLength / s.m_focalLength, 1.0, 1e-6) << "shot " << k;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(c.m_center[i], s.m_center[i], 1e-4 * scene.Size()) << "shot " << k;
        }

        // Photographs 2 and 5 taken zoomed out to 0.7 of the focal length:
        // their markers move towards the middle.
        constexpr double kZoom = 0.7;
        const Verdict zoomed = Calibrate(scene, Range(8), Range(30), 0.5, 3, true, start, [&](Api& api) {
            for (auto& [id, o] : api.m_observations)
                for (auto& [shot, p] : o.m_positions)
                    if (shot == 2 || shot == 5)
                        p = V2(cx + kZoom * (p.x - cx), cy + kZoom * (p.y - cy));
        });
        ASSERT_EQ(zoomed.code, 0) << Describe(zoomed);
        ASSERT_EQ(zoomed.api->m_result.m_cameras.size(), 8u);
        for (const auto& [k, c] : zoomed.api->m_result.m_cameras) {
            const double truth = (k == 2 || k == 5 ? kZoom : 1.0) * scene.focal;
            EXPECT_NEAR(c.m_focalLength / truth, 1.0, 0.01) << "shot " << k;
        }
        EXPECT_LT(zoomed.outcome.centreError, 0.01) << Describe(zoomed);
    }
}
