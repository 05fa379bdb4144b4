// The whole calibration through the facade, called as the scene calibration
// calls it, on synthetic scenes with noisy markers: cameras and points
// against the truth, progress and cancel, quality figures, residual lengths,
// single-point triangulation and a changed coordinate system.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/facade/CydDCalibDriverItf_Impl.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/FacadeScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace facade_test;

TEST(CalibFacade, RunWithoutFrameMatchesTheTruthUpToASimilarity) {
    struct Case {
        const char* name;
        bool sequence;
    };
    for (const Case& c : {Case{"pipe_ring", false}, Case{"pipe_box", false}, Case{"pipe_walk", true}}) {
        SCOPED_TRACE(c.name);
        FacadeScene f(c.name, c.sequence);
        if (c.sequence) {
            // The sequence is calibrated at its key shots: those the
            // selection finds, and further ones every fifth frame between.
            f.facade.m_keyShots.clear();
            f.facade.m_runOption = 5;
        }
        ASSERT_EQ(f.Calibrate(), 0);
        const auto& keys = f.facade.m_keyShots;
        if (c.sequence) {
            EXPECT_GE(keys.size(), 6u);
            EXPECT_LT(keys.size(), 20u);
            EXPECT_EQ(*keys.begin(), 0);
        }
        const int a = f.facade.m_initialShotPair[0], b = f.facade.m_initialShotPair[1];
        EXPECT_NE(a, b);
        EXPECT_TRUE(f.facade.m_calibrationShots.count(a) && f.facade.m_calibrationShots.count(b));
        ExpectAtTruth(f);

        // The automatic frame: written back, and the two scale points 10
        // apart in the result.
        const CydDCoordSystem& cs = *f.facade.m_coordSystem;
        ASSERT_NE(cs.m_origin, -1);
        EXPECT_EQ(cs.m_scaleDistance, 10.0);
        EXPECT_EQ(cs.m_scalePoints[0], cs.m_origin);
        const auto& points = f.facade.m_result.m_points;
        EXPECT_LT(Distance(points.at(cs.m_origin), V3(0, 0, 0)), 1e-9);
        EXPECT_NEAR(Distance(points.at(cs.m_scalePoints[0]), points.at(cs.m_scalePoints[1])), 10.0, 1e-9);

        // Progress: start, initial pair, shots, final, write-back, in order;
        // the count of the write-back is off.
        std::vector<int> phases;
        for (const auto& r : g_log.reports)
            if (phases.empty() || phases.back() != r.m_phase)
                phases.push_back(r.m_phase);
        ASSERT_FALSE(phases.empty());
        EXPECT_EQ(phases.front(), 1);

        // Residual lengths: one per observation of a solved point in a
        // solved shot; Gaussian noise of 0.5 px per axis gives 0.63 px.
        std::map<std::int32_t, std::map<std::int32_t, double>> lengths;
        f.facade.ComputeResidualLengths(lengths);
        std::size_t count = 0;
        const double mean = MeanLength(lengths, count);
        EXPECT_EQ(count, static_cast<std::size_t>(std::count_if(
                             f.scene.observations.begin(), f.scene.observations.end(),
                             [&](const SyntheticObservation& o) { return keys.count(o.shot) != 0; })));
        EXPECT_GT(mean, 0.3);
        EXPECT_LT(mean, 0.8);

        // A marker triangulated again from three solved cameras stands where
        // the run put it.
        const int id = 5;
        std::deque<CydDSolvedCamera> cameras;
        std::map<std::int32_t, V2> seen;
        for (const auto& [shot, position] : f.facade.m_observations.at(id).m_positions) {
            if (cameras.size() == 3)
                break;
            if (!f.facade.m_result.m_cameras.count(shot))
                continue;
            seen[static_cast<std::int32_t>(cameras.size())] = position;
            cameras.push_back(f.facade.m_result.m_cameras.at(shot));
        }
        ASSERT_EQ(cameras.size(), 3u);
        V3 x;
        ASSERT_TRUE(f.facade.TriangulatePoint(cameras, seen, x));
        EXPECT_LT(Distance(x, points.at(id)), 0.01 * 10.0);
    }
}

TEST(CalibFacade, KnownPointsGiveTheTruthsFrame) {
    FacadeScene f("pipe_box");
    // Six surveyed markers, as the scene calibration enters them: one
    // relation per coordinate, state 0.
    int relation = 0;
    for (int id : {3, 17, 29, 44, 58, 71}) {
        const V3& p = f.scene.points[static_cast<std::size_t>(id)];
        const double xyz[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            CydDPtRelation& r = f.facade.m_pointRelations[relation++];
            r.m_type = k;
            r.m_pointIds = {id};
            r.m_value = xyz[k];
            r.m_state = 0;
        }
    }
    ASSERT_EQ(f.Calibrate(), 0);
    const Similarity sim = ExpectAtTruth(f);
    // Already in the truth's frame.
    EXPECT_NEAR(sim.s, 1.0, 0.002);
    EXPECT_LT(RotationAngleBetween(sim.r, CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1)), 0.1 * kDegree);
    EXPECT_LT(std::sqrt(sim.t.Dot(sim.t)), 0.003 * f.Size());
    for (int id : {3, 17, 29, 44, 58, 71})
        EXPECT_LT(Distance(f.facade.m_result.m_points.at(id), f.scene.points[static_cast<std::size_t>(id)]),
                  1e-9);
    // Aligned to the points: the record keeps what the caller gave.
    EXPECT_EQ(f.facade.m_coordSystem->m_origin, -1);
}

namespace {

// The user frame: origin marker o, X towards marker x, Y into the plane of
// marker y; markers s0 and s1 at distance d.
CydDCoordSystem UserSystem(int o, int x, int y, int s0, int s1, double d) {
    CydDCoordSystem cs;
    cs.m_origin = o;
    cs.m_firstAxis.m_kind = 0;
    cs.m_firstAxis.m_axis = 0;
    cs.m_firstAxis.m_pointIds = {x, -1, -1};
    cs.m_secondAxis.m_kind = 0;
    cs.m_secondAxis.m_axis = 1;
    cs.m_secondAxis.m_pointIds = {y, -1, -1};
    cs.m_scalePoints[0] = s0;
    cs.m_scalePoints[1] = s1;
    cs.m_scaleDistance = d;
    return cs;
}

// A true point in the user frame of UserSystem.
V3 InUserFrame(const SyntheticScene& scene, const CydDCoordSystem& cs, const V3& p) {
    auto at = [&](int id) { return scene.points[static_cast<std::size_t>(id)]; };
    CqvMthMatrix m;
    EXPECT_EQ(CqvCalibEngine::FrameChange(at(cs.m_origin), at(cs.m_firstAxis.m_pointIds[0]), 0,
                                          at(cs.m_secondAxis.m_pointIds[0]), 1, m),
              0);
    const double s = cs.m_scaleDistance / Distance(at(cs.m_scalePoints[0]), at(cs.m_scalePoints[1]));
    V3 q;
    EXPECT_EQ(CqvCalibEngine::TransformPoint(m, p, q), 0);
    return q * s;
}

} // namespace

TEST(CalibFacade, UserCoordinateSystemAndItsChange) {
    FacadeScene f("pipe_ring");
    *f.facade.m_coordSystem = UserSystem(10, 20, 30, 40, 50, 3.5);
    ASSERT_EQ(f.Calibrate(), 0);
    ExpectAtTruth(f);
    const double size = f.Size() * 3.5 / Distance(f.scene.points[40], f.scene.points[50]);
    for (const auto& [id, p] : f.facade.m_result.m_points)
        EXPECT_LT(Distance(p, InUserFrame(f.scene, *f.facade.m_coordSystem,
                                          f.scene.points[static_cast<std::size_t>(id)])),
                  0.004 * size)
            << "point " << id;
    ASSERT_FALSE(g_log.reports.empty());
    EXPECT_TRUE(g_log.reports.back().m_coordSystemApplied);
    EXPECT_TRUE(g_log.reports.back().m_coordSystemSucceeded);

    // Another system afterwards: the result is rewritten in it, the facade's
    // own record stays.
    const CydDCoordSystem other = UserSystem(1, 2, 3, 4, 5, 12.0);
    ASSERT_EQ(f.facade.SetCoordinateSystem(other), 0);
    EXPECT_EQ(f.facade.m_coordSystem->m_origin, 10);
    const auto& points = f.facade.m_result.m_points;
    EXPECT_LT(Distance(points.at(1), V3(0, 0, 0)), 1e-9);
    EXPECT_NEAR(Distance(points.at(4), points.at(5)), 12.0, 1e-9);
    const double otherSize = f.Size() * 12.0 / Distance(f.scene.points[4], f.scene.points[5]);
    for (const auto& [id, p] : points)
        EXPECT_LT(Distance(p, InUserFrame(f.scene, other, f.scene.points[static_cast<std::size_t>(id)])),
                  0.004 * otherSize);
    for (const auto& [shot, camera] : f.facade.m_result.m_cameras)
        EXPECT_LT(Distance(f.Centre(shot),
                           InUserFrame(f.scene, other, f.scene.shots[static_cast<std::size_t>(shot)].centre)),
                  0.006 * otherSize);

    // A failing system (no scale: equal points; an unknown origin) moves
    // nothing and leaves the result as it was.
    const auto before = f.facade.m_result.m_points;
    const auto cameras = f.facade.m_result.m_cameras;
    EXPECT_NE(f.facade.SetCoordinateSystem(UserSystem(1, 2, 3, 4, 4, 12.0)), 0);
    EXPECT_NE(f.facade.SetCoordinateSystem(UserSystem(999, 2, 3, 4, 5, 12.0)), 0);
    EXPECT_NE(f.facade.SetCoordinateSystem(UserSystem(1, 2, 3, 4, 5, std::nan(""))), 0);
    ASSERT_EQ(f.facade.m_result.m_points.size(), before.size());
    for (const auto& [id, p] : f.facade.m_result.m_points)
        EXPECT_EQ(Distance(p, before.at(id)), 0.0);
    ASSERT_EQ(f.facade.m_result.m_cameras.size(), cameras.size());
    std::map<int, CqvVect3<double>> engine;
    f.facade.GetDriver()->CollectFeaturePositions(engine);
    for (const auto& [id, p] : engine)
        EXPECT_EQ(Distance(p, before.at(id)), 0.0);
}

TEST(CalibFacade, CancelAndInvalidPairs) {
    struct Case {
        const char* what;
        int cancelAt; // -1: never
        int pair[2];  // -1 -1: the selected pair
        int code;
    };
    const Case cases[] = {
        {"cancel at the first report", 0, {-1, -1}, 2},     {"cancel in the initial pair", 3, {-1, -1}, 2},
        {"cancel while adding shots", 12, {-1, -1}, 2},     {"the same shot twice", -1, {2, 2}, 5},
        {"a shot outside the calibration", -1, {2, 42}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FacadeScene f("pipe_ring");
        f.facade.SetTolerantMode(true);
        ASSERT_TRUE(f.facade.SelectInitialPair());
        if (c.pair[0] != -1) {
            f.facade.m_initialShotPair[0] = c.pair[0];
            f.facade.m_initialShotPair[1] = c.pair[1];
        }
        g_log = ProgressLog();
        g_log.cancelAt = c.cancelAt;
        EXPECT_EQ(f.facade.Run(Record), c.code);
        if (c.cancelAt >= 0) {
            EXPECT_EQ(static_cast<int>(g_log.reports.size()), c.cancelAt + 1);
        }
        // Nothing written back.
        EXPECT_TRUE(f.facade.m_result.m_cameras.empty());
        EXPECT_TRUE(f.facade.m_result.m_points.empty());
    }
}

namespace {

double LargestMove(const std::map<std::int32_t, V3>& a, const std::map<std::int32_t, V3>& b) {
    EXPECT_EQ(a.size(), b.size());
    double d = 0.0;
    for (const auto& [id, p] : a)
        d = b.count(id) ? std::max(d, Distance(p, b.at(id))) : std::numeric_limits<double>::infinity();
    return d;
}

} // namespace

TEST(CalibFacade, RepeatedRunsGiveTheSameResult) {
    FacadeScene f("pipe_ring");
    ASSERT_EQ(f.Calibrate(), 0);
    const auto first = f.facade.m_result.m_points;
    const int origin = f.facade.m_coordSystem->m_origin;

    // The trials of the pair selection leave nothing behind: a fresh facade
    // given the same pair and key shots solves to the same numbers.
    FacadeScene g("pipe_ring");
    g.facade.SetTolerantMode(true);
    g.facade.m_initialShotPair[0] = f.facade.m_initialShotPair[0];
    g.facade.m_initialShotPair[1] = f.facade.m_initialShotPair[1];
    g.facade.m_keyShots = f.facade.m_keyShots;
    ASSERT_EQ(g.facade.Run(nullptr), 0);
    EXPECT_EQ(LargestMove(first, g.facade.m_result.m_points), 0.0);

    // The automatic frame written back by the first run is the user's frame
    // of the next one: the same frame, reached by another path, so the same
    // solution within the minimiser's tolerance. A run cancelled half-way
    // leaves nothing behind, and from then on the runs repeat exactly.
    g_log = ProgressLog();
    g_log.cancelAt = 8;
    ASSERT_EQ(f.facade.Run(Record), 2);
    ASSERT_EQ(f.facade.Run(nullptr), 0);
    EXPECT_EQ(f.facade.m_coordSystem->m_origin, origin);
    const auto second = f.facade.m_result.m_points;
    EXPECT_LT(LargestMove(first, second), 1e-4);
    ASSERT_EQ(f.facade.Run(nullptr), 0);
    EXPECT_EQ(LargestMove(second, f.facade.m_result.m_points), 0.0);
}

namespace {

// Counts the write-back and the progress reports of a driver's run.
class CountingItf : public CydDCalibDriverItf_Impl {
public:
    using CydDCalibDriverItf_Impl::CydDCalibDriverItf_Impl;
    void ClearCameras() override {
        ++clearCameras;
        CydDCalibDriverItf_Impl::ClearCameras();
    }
    void StoreCamera(int shot, const CqvDisto1Camera& camera) override {
        ++cameras[shot];
        CydDCalibDriverItf_Impl::StoreCamera(shot, camera);
    }
    void ClearPoints() override {
        ++clearPoints;
        CydDCalibDriverItf_Impl::ClearPoints();
    }
    void StorePoint(int point, const CqvVect3<double>* position, int unused) override {
        ++points[point];
        CydDCalibDriverItf_Impl::StorePoint(point, position, unused);
    }
    bool ReportProgress(const CqvCalibProgress* progress) override {
        phases.push_back(progress->m_phase);
        return !refuse;
    }
    int clearCameras = 0, clearPoints = 0;
    std::map<int, int> cameras, points;
    std::vector<int> phases;
    bool refuse = false;
};

} // namespace

TEST(CalibFacade, RunWritesEachCameraAndPointOnce) {
    FacadeScene f("pipe_ring");
    f.facade.SetTolerantMode(true);
    ASSERT_TRUE(f.facade.SelectInitialPair());
    CountingItf itf(&f.facade);
    CqvCalibDriver driver(&itf);
    driver.SetTolerantMode(true);

    // Refused at the first report: 2 before any node is built.
    itf.refuse = true;
    EXPECT_EQ(driver.RunCalibration(CqvLockTable()), 2);
    EXPECT_EQ(itf.phases, std::vector<int>{1});
    std::set<int> built;
    driver.CollectInitializedShotIds(built);
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(driver.m_shots->GetSon(0), nullptr);

    itf.refuse = false;
    itf.phases.clear();
    ASSERT_EQ(driver.RunCalibration(CqvLockTable()), 0);
    EXPECT_EQ(itf.clearCameras, 1);
    EXPECT_EQ(itf.clearPoints, 1);
    EXPECT_EQ(itf.cameras.size(), f.scene.shots.size());
    EXPECT_EQ(itf.points.size(), f.scene.points.size());
    for (const auto& [shot, n] : itf.cameras)
        EXPECT_EQ(n, 1) << "shot " << shot;
    for (const auto& [id, n] : itf.points)
        EXPECT_EQ(n, 1) << "point " << id;
    // Phases in the run's order: start, initial pair, shots, final, writing.
    std::vector<int> phases;
    for (int p : itf.phases)
        if (phases.empty() || phases.back() != p)
            phases.push_back(p);
    EXPECT_EQ(phases, (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(driver.m_progress.m_phase, 0);
}
