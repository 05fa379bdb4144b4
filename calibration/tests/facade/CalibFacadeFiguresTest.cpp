// The facade's own figures on small hand-made problems: quality figures,
// key shots, the initial pair's failure paths, single-point triangulation,
// and runs over degenerate problems.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/facade/CqvKeyShotSelector.h"
#include "calibration/facade/CydDCalibDriverItf_Impl.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/LinearReferences.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;
using Shots = std::map<int, std::map<int, V2>>;

// One sequence per entry of frames (its frame count), images w x h; the
// observations go into the facade by point.
void Fill(CydDTrack3DApi& api, const std::vector<int>& frames, const Shots& shots, int w = 400, int h = 400) {
    CydDCameraInfo& info = api.m_cameraInfos[0];
    info.m_filmBackWidth = w;
    info.SetImageWidth(w);
    info.SetImageHeight(h);
    info.SetFocalLength(1, 0, 500.0);
    info.SetPrincipalPoint(0, 0, 0.5, 0.5);
    info.SetPixelAspect(0, 0, 1.0);
    info.SetDistortion(0, 0, 0.0);
    int start = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        CydDImgSeqInfo& s = api.m_sequences[static_cast<int>(i)];
        s.m_frameCount = frames[i];
        s.m_cameraInfoId = 0;
        s.m_imageWidth = w;
        s.m_imageHeight = h;
        api.m_sequenceOrder.push_back(static_cast<int>(i));
        for (int k = 0; k < frames[i]; ++k)
            api.m_calibrationShots.insert(start + k);
        start += frames[i];
    }
    for (const auto& [shot, points] : shots)
        for (const auto& [id, p] : points) {
            CydDPointObservations& o = api.m_observations[id];
            o.m_positions[shot] = p;
            o.m_computed = true;
            o.m_observed = true;
        }
}

// n points of a cell of a 400 x 400 image (cells 100 px), ids from first.
std::map<int, V2> InCell(int cell, int n, int first) {
    std::map<int, V2> points;
    for (int i = 0; i < n; ++i)
        points[first + i] = V2(100.0 * (cell % 4) + 10.0 + 7.0 * i, 100.0 * (cell / 4) + 20.0 + 3.0 * i);
    return points;
}

std::map<int, V2> Merge(std::map<int, V2> a, const std::map<int, V2>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

TEST(CalibFacadeFigures, PointCoverageAndPointPercentages) {
    CydDTrack3DApi api;
    Shots shots;
    shots[0] = InCell(0, 2, 0);
    shots[1] = InCell(3, 3, 0);
    shots[2] = Merge(InCell(5, 5, 0), InCell(6, 8, 100));
    std::map<int, V2> spread;
    for (int c = 0; c < 16; ++c)
        spread = Merge(spread, InCell(c, 2, 200 + 2 * c));
    shots[3] = spread;
    // One of the five points outside the image: no cell of the grid.
    shots[4] = Merge(InCell(9, 4, 0), {{50, V2(410.0, 150.0)}});
    Fill(api, {1, 1, 1, 1, 1, 1}, shots);
    // Shot 5 has no observation; shot 6 has no sequence.
    api.m_calibrationShots.insert(6);
    api.m_observations[300].m_positions[6] = V2(10, 10);
    api.m_observations[300].m_observed = true;

    CydDQualityReport report;
    report.m_points[999] = CydDPointQuality();
    api.ReadResults(report);
    EXPECT_FALSE(report.m_points.count(999));
    EXPECT_EQ(report.m_shots.at(0).m_pointScore, 0);
    EXPECT_EQ(report.m_shots.at(1).m_pointScore, 35);
    EXPECT_EQ(report.m_shots.at(2).m_pointScore, 100);
    EXPECT_EQ(report.m_shots.at(3).m_coverageScore, 100.0);
    // Four points in one cell, the fifth outside: 1/16 x (1/8 + 0.8).
    EXPECT_DOUBLE_EQ(report.m_shots.at(4).m_coverageScore, 100.0 / 16.0 * (1.0 / 8.0 + 0.8));
    EXPECT_EQ(report.m_shots.at(1).m_residualScore, 0.0);
    const CydDShotQuality& none = report.m_shots.at(5);
    EXPECT_EQ(none.m_pointScore, 0);
    EXPECT_EQ(none.m_coverageScore, 0.0);
    EXPECT_EQ(none.m_parallaxScore, 0.0);
    EXPECT_FALSE(report.m_shots.count(6));
    // Six calibration shots with observations (shot 6 counts without a
    // device): point 0 is seen in 0, 1, 2 and 4.
    EXPECT_DOUBLE_EQ(report.m_points.at(0).m_seenPercentage, 100.0 * 4 / 6);
    EXPECT_DOUBLE_EQ(report.m_points.at(300).m_seenPercentage, 100.0 / 6);
    EXPECT_EQ(report.m_points.at(0).m_value1, 1.0);
    EXPECT_EQ(report.m_points.at(0).m_value2, 0.0);
    EXPECT_EQ(report.m_points.at(0).m_value3, 1.0);

    // Five points in one cell: 1/16 x (1/10 + 0.8).
    CydDTrack3DApi one;
    Fill(one, {1}, {{0, InCell(7, 5, 0)}});
    one.ReadResults(report);
    EXPECT_DOUBLE_EQ(report.m_shots.at(0).m_coverageScore, 5.625);

    // No calibration shot with observations: percentages 0, not a division.
    CydDTrack3DApi empty;
    Fill(empty, {1, 1}, {});
    empty.m_observations[1].m_positions[7] = V2(1, 1);
    empty.ReadResults(report);
    EXPECT_EQ(report.m_points.at(1).m_seenPercentage, 0.0);
    EXPECT_EQ(report.m_shots.at(0).m_coverageScore, 0.0);
}

TEST(CalibFacadeFigures, Parallax) {
    // Shot 1 is an exact affine image of shot 0; shot 2 is not; shot 3
    // shares only two points with shot 0 (no fit).
    std::map<int, V2> a, b, c, d;
    for (int i = 0; i < 12; ++i) {
        const V2 p(30.0 + 27.0 * i, 50.0 + (i * 37) % 300);
        a[i] = p;
        b[i] = V2(1.1 * p.x + 0.2 * p.y - 12.0, -0.1 * p.x + 0.9 * p.y + 30.0);
        c[i] = V2(p.x + 0.002 * p.x * p.y / 4.0, p.y + 8.0 * std::sin(p.x / 40.0));
    }
    d = {{0, V2(5, 5)}, {1, V2(60, 90)}, {50, V2(1, 1)}};
    CydDTrack3DApi api;
    Fill(api, {1, 1, 1, 1}, {{0, a}, {1, b}, {2, c}, {3, d}});
    api.m_calibrationShots = {0, 1, 3};
    CydDQualityReport report;
    api.ReadResults(report);
    EXPECT_LT(report.m_shots.at(1).m_parallaxScore, 1e-9);
    EXPECT_EQ(report.m_shots.at(3).m_parallaxScore, 0.0);
    EXPECT_LT(report.m_shots.at(0).m_parallaxScore, 1e-6);

    // With the shot that bends the picture: the residual of the affine fit
    // over sqrt(2 x 12) x 40.
    api.m_calibrationShots = {0, 2};
    api.ReadResults(report);
    CqvKeyShotSelector selector;
    const Shots shots{{0, a}, {2, c}};
    selector.m_observations = &shots;
    const double residual = selector.AffineResidual(0, 0, 2);
    ASSERT_GT(residual, 0.0);
    EXPECT_NEAR(report.m_shots.at(0).m_parallaxScore,
                100.0 * std::min(1.0, residual / (std::sqrt(24.0) * 40.0)), 1e-9);
    EXPECT_GT(report.m_shots.at(0).m_parallaxScore, 1.0);

    // Residuals by index: index 2 on an empty vector leaves [0, 0, value];
    // no fit answers -1.
    selector.m_residuals.clear();
    selector.AffineResidual(2, 0, 2);
    ASSERT_EQ(selector.m_residuals.size(), 3u);
    EXPECT_EQ(selector.m_residuals[0], 0.0);
    EXPECT_EQ(selector.m_residuals[2], residual);
    EXPECT_EQ(selector.AffineResidual(0, 0, 9), -1.0);
    EXPECT_EQ(selector.m_residuals.size(), 1u);
}

namespace {

// Answers the progress reports from a list (true when it runs out).
class ScriptedItf : public CydDCalibDriverItf_Impl {
public:
    using CydDCalibDriverItf_Impl::CydDCalibDriverItf_Impl;
    bool ReportProgress(const CqvCalibProgress* progress) override {
        phases.push_back(progress->m_phase);
        return static_cast<int>(phases.size()) - 1 != cancelAt;
    }
    std::vector<int> phases;
    int cancelAt = -1;
};

struct KeyCase {
    const char* what;
    std::vector<int> frames; // sequences
    std::function<Shots()> shots;
    std::set<int> calibration; // empty: every shot
    int spacing, budget;
    int answer;
    std::set<int> keys;
};

// n features fixed in place over the given shots; ids from first.
Shots Still(int firstShot, int lastShot, int n, int first = 0) {
    Shots shots;
    for (int s = firstShot; s <= lastShot; ++s)
        for (int i = 0; i < n; ++i)
            shots[s][first + i] = V2(15.0 + 23.0 * i, 20.0 + 17.0 * ((i * 7) % 20));
    return shots;
}

} // namespace

TEST(CalibFacadeFigures, KeyShots) {
    const KeyCase cases[] = {
        {"no start shot: three observations at most",
         {1, 1, 1},
         [] { return Still(0, 2, 3); },
         {},
         -1,
         -1,
         0,
         {}},
        {"one segment over one sequence", {8}, [] { return Still(0, 7, 10); }, {}, -1, -1, 2, {0, 7}},
        {"a sequence end: the segment ends one shot after it",
         {5, 5},
         [] { return Still(0, 9, 10); },
         {},
         -1,
         -1,
         3,
         {0, 5, 9}},
        {"spacing 2 between 10 and 20, 12 not calibrated",
         {21},
         [] { return Still(10, 20, 10); },
         {10, 11, 13, 14, 15, 16, 17, 18, 19, 20},
         2,
         30,
         6,
         {10, 11, 13, 14, 15, 20}},
        {"spacing 2 with a budget of three",
         {21},
         [] { return Still(10, 20, 10); },
         {},
         2,
         3,
         5,
         {10, 11, 12, 13, 20}},
        {"spacing 1 adds nothing", {21}, [] { return Still(10, 20, 10); }, {}, 1, 30, 2, {10, 20}},
        {"spacing 0 adds nothing", {21}, [] { return Still(10, 20, 10); }, {}, 0, 30, 2, {10, 20}},
        {"every feature of a cell gone at the start of a segment (r = -1)",
         {4, 6},
         [] {
             Shots s = Still(0, 9, 20);
             for (int shot = 0; shot <= 9; ++shot)
                 s[shot] = Merge(s[shot], InCell(5, 6, 100));
             for (int shot = 5; shot <= 9; ++shot)
                 for (int i = 0; i < 6; ++i)
                     s[shot].erase(100 + i);
             return s;
         },
         {},
         -1,
         -1,
         3,
         {0, 4, 9}},
        {"features leave: a segment ends where too few are left",
         {12},
         [] {
             Shots s = Still(0, 5, 6);
             const Shots t = Still(6, 11, 6, 50);
             s.insert(t.begin(), t.end());
             for (int shot = 3; shot <= 8; ++shot)
                 s[shot] = Merge(s[shot], InCell(10, 6, 200));
             return s;
         },
         {},
         -1,
         -1,
         4,
         {0, 5, 8, 11}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        CydDTrack3DApi api;
        const Shots shots = c.shots();
        Fill(api, c.frames, shots);
        if (!c.calibration.empty())
            api.m_calibrationShots = std::set<std::int32_t>(c.calibration.begin(), c.calibration.end());
        api.m_runOption = c.spacing;
        api.m_shotCount = c.budget;
        ScriptedItf itf(&api);
        CqvKeyShotSelector selector;
        selector.m_observations = &shots;
        selector.m_firstShot = 0;
        selector.m_lastShot = api.GetDriverInterface()->GetCalibrationShotEnd() - 1;
        selector.m_width = 400;
        selector.m_height = 400;
        EXPECT_EQ(selector.SelectKeyShots(4, 4.0f, &itf), c.answer);
        EXPECT_EQ(selector.m_keyShots, c.keys);
    }
}

TEST(CalibFacadeFigures, KeyShotCancelAndInitialPairFailures) {
    const Shots shots = Still(0, 7, 10);
    CydDTrack3DApi api;
    Fill(api, {8}, shots);
    ScriptedItf itf(&api);
    itf.cancelAt = 2;
    CqvKeyShotSelector selector;
    selector.m_observations = &shots;
    selector.m_lastShot = 7;
    selector.m_width = selector.m_height = 400;
    EXPECT_EQ(selector.SelectKeyShots(4, 4.0f, &itf), -1);
    // The report after the refusal closes with phase 0.
    EXPECT_EQ(itf.phases, (std::vector<int>{2, 2, 2, 0}));

    // Through the driver: a cancel in the key shots gives -1, -1 and false.
    CqvCalibDriver driver(&itf);
    itf.phases.clear();
    itf.cancelAt = 0;
    std::set<int> keys;
    int first = 7, second = 7;
    EXPECT_FALSE(driver.SelectInitialPair(keys, first, second));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);

    struct Case {
        const char* what;
        Shots shots;
    };
    const Case cases[] = {
        {"one shot with observations", Still(0, 0, 10)},
        {"shots sharing three features", Shots{{0, Still(0, 0, 10).at(0)}, {1, Still(1, 1, 10, 7).at(1)}}},
        {"no observation at all", Shots{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CydDTrack3DApi facade;
        Fill(facade, {1, 1}, c.shots);
        facade.SetTolerantMode(true);
        EXPECT_FALSE(facade.SelectInitialPair());
        EXPECT_EQ(facade.m_initialShotPair[0], 0);
        EXPECT_EQ(facade.m_initialShotPair[1], 0);
    }
}

TEST(CalibFacadeFigures, FourCommonFeaturesMakeACandidatePair) {
    // Features 6 to 9 in both shots: a pair, even when its trial cannot
    // orient it (the pair of the best score stands).
    CydDTrack3DApi facade;
    Fill(facade, {1, 1}, {{0, Still(0, 0, 10).at(0)}, {1, Still(1, 1, 10, 6).at(1)}});
    facade.SetTolerantMode(true);
    EXPECT_TRUE(facade.SelectInitialPair());
    EXPECT_EQ(facade.m_initialShotPair[0], 0);
    EXPECT_EQ(facade.m_initialShotPair[1], 1);
    EXPECT_EQ(facade.m_keyShots, (std::set<std::int32_t>{0, 1}));
}

// OpenCV's triangulatePoints from the true poses of two shots (committed
// references of data/make_linear_fixtures.py): the facade's triangulation
// from solved cameras and pixels gives the same point.
TEST(CalibFacadeFigures, TriangulatePoint) {
    CydDTrack3DApi api;
    int checked = 0;
    for (const auto& ref : ReferencesOf("triangulate")) {
        const bool noisy = ref.keys[0] != 0;
        const int a = ref.keys[1], b = ref.keys[2], id = ref.keys[3];
        const SyntheticScene scene = SyntheticScene::Load(ref.scene);
        const std::deque<CydDSolvedCamera> cameras = {SolvedCameraFromCamera(scene.Camera(a)),
                                                      SolvedCameraFromCamera(scene.Camera(b))};
        const std::map<std::int32_t, V2> seen = {{0, scene.Pixels(a, noisy).at(id)},
                                                 {1, scene.Pixels(b, noisy).at(id)}};
        V3 x;
        ASSERT_TRUE(api.TriangulatePoint(cameras, seen, x));
        const V3 cv(ref.values[0], ref.values[1], ref.values[2]);
        EXPECT_LT(Distance(x, cv), 1e-7 * (1.0 + std::sqrt(cv.Dot(cv)))) << ref.scene << " point " << id;
        ++checked;
    }
    EXPECT_GT(checked, 100);

    // Two cameras and three observations.
    const SyntheticScene scene = SyntheticScene::Load("ring");
    const std::deque<CydDSolvedCamera> two = {SolvedCameraFromCamera(scene.Camera(0)),
                                              SolvedCameraFromCamera(scene.Camera(1))};
    V3 x(7, 7, 7);
    EXPECT_FALSE(api.TriangulatePoint(two, {{0, V2(1, 2)}, {1, V2(3, 4)}, {2, V2(5, 6)}}, x));
    EXPECT_EQ(x.x, 7.0);
    EXPECT_FALSE(api.TriangulatePoint({}, {}, x));
}

namespace {

unsigned char GoOn(CydDProgressInfo*) {
    return 1;
}

} // namespace

// Problems no calibration can solve end in a failure code or a partial
// result, never in a crash or a hang.
TEST(CalibFacadeFigures, DegenerateProblems) {
    const SyntheticScene scene = SyntheticScene::Load("pipe_ring");
    auto sceneShots = [&] {
        Shots shots;
        for (const auto& o : scene.observations)
            shots[o.shot][o.point] = o.noisy;
        return shots;
    };
    struct Case {
        const char* what;
        std::function<void(CydDTrack3DApi&)> setup;
        int code;
    };
    const Case cases[] = {
        {"no observations",
         [](CydDTrack3DApi& api) {
             Fill(api, {1, 1, 1}, {});
         },
         5},
        {"one shot",
         [&](CydDTrack3DApi& api) {
             Fill(api, {1}, {{0, sceneShots().at(0)}}, 1280, 960);
         },
         5},
        {"an empty calibration-shot set",
         [&](CydDTrack3DApi& api) {
             Fill(api, std::vector<int>(8, 1), sceneShots(), 1280, 960);
             api.m_calibrationShots.clear();
         },
         5},
        {"every marker in one shot only",
         [&](CydDTrack3DApi& api) {
             Shots shots = sceneShots();
             Shots split;
             for (const auto& [shot, points] : shots)
                 for (const auto& [id, p] : points)
                     split[shot][1000 * shot + id] = p;
             Fill(api, std::vector<int>(8, 1), split, 1280, 960);
         },
         5},
        {"coincident cameras",
         [&](CydDTrack3DApi& api) {
             const Shots shots = sceneShots();
             Fill(api, {1, 1, 1}, {{0, shots.at(0)}, {1, shots.at(0)}, {2, shots.at(0)}}, 1280, 960);
         },
         4},
        {"positions that are not numbers",
         [&](CydDTrack3DApi& api) {
             Shots shots = sceneShots();
             const double nan = std::numeric_limits<double>::quiet_NaN();
             for (auto& [shot, points] : shots)
                 for (auto& [id, p] : points)
                     if ((id + shot) % 5 == 0)
                         p = V2(nan, id % 2 ? nan : 3.0);
             Fill(api, std::vector<int>(8, 1), shots, 1280, 960);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int repeat = 0; repeat < 2; ++repeat) {
            CydDTrack3DApi api;
            c.setup(api);
            api.SetTolerantMode(true);
            api.SelectInitialPair();
            // 5: no pair was found, so the pair is (0, 0); 4: no
            // orientation from shots that see the same picture.
            const int code = api.Run(GoOn);
            EXPECT_EQ(code, c.code);
            if (code != 0) {
                EXPECT_TRUE(api.m_result.m_cameras.empty());
                EXPECT_TRUE(api.m_result.m_points.empty());
            } else {
                // The positions that are not numbers are left out; the rest
                // calibrates every shot and marker.
                EXPECT_EQ(api.m_result.m_cameras.size(), 8u);
                EXPECT_EQ(api.m_result.m_points.size(), 80u);
                for (const auto& [id, p] : api.m_result.m_points)
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << id;
            }
            CydDQualityReport report;
            api.ReadResults(report);
            std::map<std::int32_t, std::map<std::int32_t, double>> lengths;
            api.ComputeResidualLengths(lengths);
        }
    }
}
