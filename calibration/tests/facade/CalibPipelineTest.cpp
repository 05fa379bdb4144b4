// The incremental stages of a calibration run, driven in the run's order over
// synthetic scenes with noisy markers, and checked against the scene's truth
// after the best similarity.
#include "calibration/engine/KeyFrameDistanceLess.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/tests/DriverScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Focal length and k1 estimated (starting 4 % and fully off), principal
// point and aspect ratio known; the noisy markers.
std::unique_ptr<DriverScene> NoisyScene(const char* name) {
    auto s = std::make_unique<DriverScene>(name);
    CydDCameraInfo& info = s->facade.m_cameraInfos[0];
    info.SetFocalLength(1, 0, s->scene.focal * 1.04);
    info.SetDistortion(1, 0, 0.0);
    for (const auto& o : s->scene.observations)
        s->facade.m_observations[o.point].m_positions[o.shot] = o.noisy;
    s->driver.SetTolerantMode(true);
    s->driver.m_initialPair[0] = 0;
    s->driver.m_initialPair[1] = 1;
    s->driver.m_shotsToCalibrate = s->AllShots();
    return s;
}

// What the run does before the initial pair: observations, shot nodes, known
// points.
void Prepare(DriverScene& s) {
    s.driver.RebuildObservationTable();
    s.driver.BuildNodes();
    std::map<int, V3> known;
    s.itf.GetKnownPoints(known, true);
    s.driver.AddKnownPoints(known, true, true);
}

struct StageCodes {
    int pair = -1, refine = -1, remaining = -1, final = -1;
};

// The stages in the run's order, stopping at the first failure, with the
// depth-sign checks between them; the final evaluation's releases.
StageCodes RunStages(DriverScene& s, std::set<int>* released = nullptr) {
    StageCodes codes;
    CqvCalibDriver& d = s.driver;
    Prepare(s);
    if ((codes.pair = d.InitialisePair()) != 0 || (codes.refine = d.RefinePair()) != 0)
        return codes;
    d.FixDepthSign();
    if ((codes.remaining = d.CalibrateRemainingShots(false, false)) != 0)
        return codes;
    d.FixDepthSign();
    if ((codes.final = d.FinalMinimisation(3)) != 0)
        return codes;
    d.FixDepthSign();
    std::set<int> out;
    d.EvaluateFeatures(out, true);
    if (released)
        *released = out;
    return codes;
}

// Centres and rotations of the solved shots after the similarity that best
// carries the solved centres and features onto the truth.
struct Aligned {
    std::map<int, V3> centres;
    std::map<int, CqvMatrix33> rotations;
    std::map<int, V3> features;
};

bool Align(DriverScene& s, const std::set<int>& shots, Aligned& out) {
    std::vector<V3> solved, truth;
    for (int shot : shots) {
        solved.push_back(s.Centre(shot));
        truth.push_back(s.scene.shots[static_cast<std::size_t>(shot)].centre);
    }
    std::map<int, V3> positions;
    s.driver.CollectFeaturePositions(positions);
    for (const auto& [id, p] : positions) {
        solved.push_back(p);
        truth.push_back(s.scene.points[static_cast<std::size_t>(id)]);
    }
    double t[16];
    if (!EstimateSimilarityTransform(solved, truth, t))
        return false;
    const CqvMatrix33 sr(t[0], t[1], t[2], t[4], t[5], t[6], t[8], t[9], t[10]);
    const double scale = std::cbrt(Determinant3x3(sr));
    const CqvMatrix33 r(sr.a00 / scale, sr.a01 / scale, sr.a02 / scale, sr.a10 / scale, sr.a11 / scale,
                        sr.a12 / scale, sr.a20 / scale, sr.a21 / scale, sr.a22 / scale);
    auto map = [&](const V3& p) { return sr.Transform(p) + V3(t[3], t[7], t[11]); };
    for (int shot : shots) {
        out.centres[shot] = map(s.Centre(shot));
        // x_cam ~ R_e (X_e - C_e) with X_e = R^T (X - t) / s.
        out.rotations[shot] = s.Rotation(shot) * Transpose3x3(r);
    }
    for (const auto& [id, p] : positions)
        out.features[id] = map(p);
    return true;
}

// The largest distance between two true shot centres.
double SceneSize(const SyntheticScene& scene) {
    double size = 0.0;
    for (const auto& a : scene.shots)
        for (const auto& b : scene.shots)
            size = std::max(size, Distance(a.centre, b.centre));
    return size;
}

void ExpectSolvedAtTruth(DriverScene& s, const std::set<int>& shots) {
    Aligned aligned;
    ASSERT_TRUE(Align(s, shots, aligned));
    const double size = SceneSize(s.scene);
    for (int shot : shots) {
        const SyntheticShot& truth = s.scene.shots[static_cast<std::size_t>(shot)];
        EXPECT_LT(Distance(aligned.centres[shot], truth.centre), 0.005 * size) << "shot " << shot;
        EXPECT_LT(RotationAngleBetween(aligned.rotations[shot], truth.rotation), 0.1 * kDegree)
            << "shot " << shot;
        EXPECT_NEAR(s.Camera(shot).GetIntrinsic().a00, s.scene.focal, 0.005 * s.scene.focal)
            << "shot " << shot;
    }
}

// Moves a shot's centre and turns it a little.
void Perturb(DriverScene& s, int shot) {
    const SyntheticShot& truth = s.scene.shots[static_cast<std::size_t>(shot)];
    const V3 c = truth.centre + V3(0.15, -0.1, 0.08);
    const double centre[3] = {c.x, c.y, c.z};
    V3 v;
    RotationToParameters(0, RotationAbout(V3(1, 2, -1), 0.03) * truth.rotation, v);
    const double rv[3] = {v.x, v.y, v.z};
    s.driver.SetShotParameter(shot, CqvENodeCamera::kOpticalCenter, centre);
    s.driver.SetShotParameter(shot, CqvENodeCamera::kRotation, rv);
}

std::set<int> Without(std::set<int> ids, int id) {
    ids.erase(id);
    return ids;
}

} // namespace

TEST(CalibPipeline, ScenesAreSolvedToTheNoiseLevel) {
    for (const char* name : {"pipe_ring", "pipe_box"}) {
        SCOPED_TRACE(name);
        auto s = NoisyScene(name);
        std::set<int> released;
        const StageCodes codes = RunStages(*s, &released);
        ASSERT_EQ(codes.pair, 0);
        ASSERT_EQ(codes.refine, 0);
        ASSERT_EQ(codes.remaining, 0);
        ASSERT_EQ(codes.final, 0);
        EXPECT_TRUE(s->driver.m_uncalibratedShots.empty());
        std::set<int> solved;
        s->driver.CollectInitializedShotIds(solved);
        EXPECT_EQ(solved, s->AllShots());
        std::set<int> placed;
        s->driver.CollectInitializedFeatureIds(placed);
        EXPECT_EQ(placed, s->AllFeatures());
        ExpectSolvedAtTruth(*s, s->AllShots());
        // Mean residual length of Gaussian noise of 0.5 px per axis: 0.63 px.
        const double mean = s->MeanResidualOf(s->AllShots(), s->AllFeatures());
        EXPECT_GT(mean, 0.3);
        EXPECT_LT(mean, 0.8);
        // Progress went through the stages' phases in order.
        std::vector<int> phases;
        for (const auto& r : s->itf.records)
            if (phases.empty() || phases.back() != r.m_phase)
                phases.push_back(r.m_phase);
        EXPECT_EQ(phases, (std::vector<int>{3, 4, 6}));
    }
}

TEST(CalibPipeline, StarvedShotStaysUncalibrated) {
    // Shot 5 of the ring keeps three of its markers; every shot is a still
    // photograph, so no neighbour in a sequence can stand in.
    for (bool tolerant : {true, false}) {
        SCOPED_TRACE(tolerant);
        auto s = NoisyScene("pipe_ring");
        s->driver.SetTolerantMode(tolerant);
        int kept = 0;
        for (auto& [point, observations] : s->facade.m_observations)
            if (observations.m_positions.count(5) && ++kept > 3)
                observations.m_positions.erase(5);
        const StageCodes codes = RunStages(*s);
        ASSERT_EQ(codes.refine, 0);
        EXPECT_EQ(s->driver.m_uncalibratedShots, std::set<int>{5});
        std::set<int> solved;
        s->driver.CollectInitializedShotIds(solved);
        EXPECT_EQ(solved, Without(s->AllShots(), 5));
        if (!tolerant) {
            EXPECT_EQ(codes.remaining, 10);
            continue;
        }
        EXPECT_EQ(codes.remaining, 0);
        EXPECT_EQ(codes.final, 0);
        ExpectSolvedAtTruth(*s, solved);
    }
}

TEST(CalibPipeline, DisplacedObservationsReleaseTheirFeatures) {
    // Four of the eighty markers (5 %) have one observation moved by 30 px;
    // with no position taken for a gross outlier, their features are
    // released.
    const std::map<int, int> outliers{{7, 3}, {23, 6}, {41, 0}, {66, 2}};
    auto displace = [&](DriverScene& scene, double length) {
        for (const auto& [point, shot] : outliers) {
            CqvVect2<double>& p = scene.facade.m_observations[point].m_positions[shot];
            p.x += point % 2 ? length : -0.6 * length;
            p.y += point % 2 ? 0.0 : 0.8 * length;
        }
    };
    auto displace30 = [&](DriverScene& scene) {
        scene.driver.m_outlierDistance = std::numeric_limits<double>::infinity();
        displace(scene, 30.0);
    };
    auto s = NoisyScene("pipe_ring");
    s->itf.allowRemoval = true;
    displace30(*s);
    std::set<int> released;
    const StageCodes codes = RunStages(*s, &released);
    ASSERT_EQ(codes.final, 0);
    std::set<int> placed;
    s->driver.CollectInitializedFeatureIds(placed);
    for (const auto& [id, shot] : outliers)
        EXPECT_EQ(placed.count(id), 0u) << "feature " << id;
    EXPECT_EQ(placed.size(), 76u);
    // The cameras carry the displaced observations until the final
    // evaluation lets them go; the features kept stand near the truth.
    Aligned aligned;
    ASSERT_TRUE(Align(*s, s->AllShots(), aligned));
    const double size = SceneSize(s->scene);
    for (const auto& [id, p] : aligned.features)
        EXPECT_LT(Distance(p, s->scene.points[static_cast<std::size_t>(id)]), 0.002 * size)
            << "feature " << id;
    for (const auto& [shot, c] : aligned.centres)
        EXPECT_LT(Distance(c, s->scene.shots[static_cast<std::size_t>(shot)].centre), 0.005 * size);
    EXPECT_EQ(released, (std::set<int>{7, 23, 41, 66}));

    // The facade's interface never lets a feature go: the same scene keeps
    // all eighty.
    auto kept = NoisyScene("pipe_ring");
    displace30(*kept);
    std::set<int> none;
    ASSERT_EQ(RunStages(*kept, &none).final, 0);
    EXPECT_TRUE(none.empty());
    placed.clear();
    kept->driver.CollectInitializedFeatureIds(placed);
    EXPECT_EQ(placed, kept->AllFeatures());

    // As the run takes them, the observations moved by 30 px are gross
    // outliers: left out, and their features kept near the truth from their
    // other views.
    auto gross = NoisyScene("pipe_ring");
    gross->itf.allowRemoval = true;
    displace(*gross, 30.0);
    std::set<int> letGo;
    ASSERT_EQ(RunStages(*gross, &letGo).final, 0);
    EXPECT_TRUE(letGo.empty());
    std::set<std::pair<int, int>> expected;
    for (const auto& [point, shot] : outliers)
        expected.emplace(shot, point);
    EXPECT_EQ(gross->driver.m_leftOut, expected);
    placed.clear();
    gross->driver.CollectInitializedFeatureIds(placed);
    EXPECT_EQ(placed, gross->AllFeatures());
    Aligned grossAligned;
    ASSERT_TRUE(Align(*gross, gross->AllShots(), grossAligned));
    for (const auto& [id, p] : grossAligned.features)
        EXPECT_LT(Distance(p, gross->scene.points[static_cast<std::size_t>(id)]), 0.002 * size)
            << "feature " << id;
}

TEST(CalibPipeline, ReferenceErrorAndReleaseThreshold) {
    struct Case {
        std::vector<double> errors;
        double reference;
        std::set<int> released; // indices into errors
    };
    const Case cases[] = {
        {{5.0, 7.0}, 3.0, {1}},
        {{0.5, 0.6, 0.7, 3.0, 9.0}, 0.7, {3, 4}},
        {{9.0, 0.7, 3.0, 0.5, 0.6}, 0.7, {0, 2}},
        {{1.0, 2.0, 2.9}, 2.0, {}},
        {{1.0, 2.0, 4.0, 5.0}, 4.0, {}}, // upper median 4.0: nothing stands out
        {{4.0, 4.5, 40.0}, 4.5, {}},
        {{0.1}, 3.0, {}},
    };
    for (const Case& c : cases) {
        std::map<int, double> errors;
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            errors[static_cast<int>(i)] = c.errors[i];
        EXPECT_EQ(CqvCalibDriver::ReferenceError(errors), c.reference);
        EXPECT_EQ(CqvCalibDriver::FeaturesToRelease(errors), c.released);
    }
}

TEST(CalibPipeline, ReleaseFeaturePaths) {
    DriverScene s("ring");
    s.Build();
    s.SetAllTruth();
    CqvCalibDriver& d = s.driver;
    for (int id : {1, 2, 3, 4})
        d.m_triangulatedFeatures.insert(id);
    for (int id : {1, 2, 3, 4})
        d.m_featureRecords[id].evaluated = true;

    // The facade's answer: nothing changes.
    EXPECT_FALSE(d.ReleaseFeature(1, true, false));
    EXPECT_TRUE(d.m_triangulatedFeatures.count(1));
    ASSERT_TRUE(d.m_featureRecords.count(1));

    s.itf.allowRemoval = true;
    EXPECT_FALSE(d.ReleaseFeature(1, true, true));
    EXPECT_TRUE(d.m_triangulatedFeatures.count(1));

    // Remove: node and record go, the observations stay.
    EXPECT_TRUE(d.ReleaseFeature(1, true, false));
    EXPECT_EQ(d.m_features->GetSon(1), nullptr);
    EXPECT_FALSE(d.m_featureRecords.count(1));
    EXPECT_TRUE(d.m_observations->GetByFeature().at(1).size() > 0);
    EXPECT_TRUE(s.itf.removed.empty());

    // Discard: the observations go too, and the interface hears of it.
    EXPECT_TRUE(d.ReleaseFeature(2, false, true));
    EXPECT_EQ(d.m_features->GetSon(2), nullptr);
    EXPECT_FALSE(d.m_featureRecords.count(2));
    EXPECT_TRUE(d.m_observations->GetByFeature().count(2) == 0 ||
                d.m_observations->GetByFeature().at(2).empty());
    EXPECT_EQ(s.itf.removed, std::vector<int>{2});

    // Neither: the node stays without a position, the record unevaluated.
    EXPECT_TRUE(d.ReleaseFeature(3, false, false));
    ASSERT_NE(d.m_features->GetSon(3), nullptr);
    EXPECT_FALSE(d.m_features->GetSon(3)->IsInitialized());
    ASSERT_TRUE(d.m_featureRecords.count(3));
    EXPECT_FALSE(d.m_featureRecords[3].evaluated);

    EXPECT_EQ(d.m_triangulatedFeatures, std::set<int>{4});
}

TEST(CalibPipeline, TriangulationPlacesFeaturesAndKeepsRecords) {
    DriverScene s("ring");
    s.Build();
    CqvCalibDriver& d = s.driver;
    for (int shot : {0, 2, 5})
        s.SetShotTruth(shot);
    const std::set<int> all = s.AllFeatures();
    ASSERT_EQ(d.TriangulateFeatures(all, false), 0);
    EXPECT_EQ(d.m_triangulatedFeatures, all);
    EXPECT_EQ(d.m_initializedShots, (std::set<int>{0, 2, 5}));
    for (int id : all) {
        EXPECT_LT(Distance(s.FeaturePosition(id), s.scene.points[static_cast<std::size_t>(id)]), 1e-6);
        const CqvFeatureRecord& record = d.m_featureRecords.at(id);
        EXPECT_TRUE(record.evaluated);
        EXPECT_LT(record.error, 1e-5);
        EXPECT_EQ(record.featureSet, std::set<int>{id});
        // The first calibrated observer is the reference camera.
        EXPECT_LT(Distance(record.referenceCamera.GetInverseMatrix().GetColumn(3), s.scene.shots[0].centre),
                  1e-9);
    }
    // Nothing is left without a position: nothing to do.
    EXPECT_EQ(d.TriangulateFeatures(all, false), 1);

    // One calibrated shot gives no position.
    DriverScene one("ring");
    one.Build();
    one.SetShotTruth(3);
    EXPECT_EQ(one.driver.TriangulateFeature(0), 1);
    EXPECT_EQ(one.driver.TriangulateFeature(999), 1);
    EXPECT_FALSE(one.driver.m_features->GetSon(0)->IsInitialized());
}

TEST(CalibPipeline, EvaluationFollowsWhatChangedSinceTheLast) {
    // Between two evaluations one thing changes; every feature's error must
    // then be what it measures afresh, and some must have changed.
    struct Case {
        const char* name;
        void (*change)(DriverScene&);
    };
    const Case cases[] = {
        {"a camera moves",
         [](DriverScene& s) {
             double c[3];
             s.driver.GetShotParameter(2, CqvENodeCamera::kOpticalCenter, c);
             c[0] += 0.002;
             s.driver.SetShotParameter(2, CqvENodeCamera::kOpticalCenter, c);
         }},
        {"a shot joins",
         [](DriverScene& s) {
             s.SetShotTruth(3);
             s.driver.m_initializedShots.insert(3);
         }},
        {"a shot leaves",
         [](DriverScene& s) {
             s.driver.UninitializeShot(5, 2047);
             s.driver.m_initializedShots.erase(5);
         }},
        {"an observation is left out",
         [](DriverScene& s) {
             for (int id : s.driver.m_triangulatedFeatures)
                 if (s.driver.m_observations->GetByFeature().at(id).count(5)) {
                     s.driver.LeaveOutObservation(5, id);
                     break;
                 }
         }},
        {"a feature moves",
         [](DriverScene& s) {
             const int id = *s.driver.m_triangulatedFeatures.begin();
             s.driver.SetFeatureCoordinate(id, 1, s.FeaturePosition(id).y + 0.002);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = NoisyScene("ring");
        s->Build();
        CqvCalibDriver& d = s->driver;
        for (int shot : {0, 2, 5})
            s->SetShotTruth(shot);
        ASSERT_EQ(d.TriangulateFeatures(s->AllFeatures(), false), 0);
        std::set<int> released;
        // Nothing changed: the records stay as they are.
        std::map<int, double> before;
        for (const auto& [id, record] : d.m_featureRecords)
            before[id] = record.error;
        d.EvaluateFeatures(released, false);
        for (const auto& [id, record] : d.m_featureRecords)
            EXPECT_EQ(record.error, before[id]) << "feature " << id;

        c.change(*s);
        d.EvaluateFeatures(released, false);
        ASSERT_TRUE(released.empty());
        int changed = 0;
        for (int id : d.m_triangulatedFeatures) {
            const CqvFeatureRecord& record = d.m_featureRecords.at(id);
            EXPECT_EQ(record.error, s->MeanResidualOf(d.m_initializedShots, {id})) << "feature " << id;
            changed += record.error != before[id];
        }
        EXPECT_GT(changed, 0);
    }
}

TEST(CalibPipeline, ShotOrderAroundTheInitialPair) {
    std::vector<int> shots{5, 9, 11, 15, 19, 21};
    std::sort(shots.begin(), shots.end(), KeyFrameDistanceLess(10, 20));
    std::vector<int> first(shots.begin(), shots.begin() + 4);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{9, 11, 19, 21}));
    EXPECT_TRUE((shots[4] == 5 && shots[5] == 15) || (shots[4] == 15 && shots[5] == 5));
    EXPECT_TRUE(KeyFrameDistanceLess(10, 20)(21, 5));
    EXPECT_EQ(KeyFrameDistanceLess(10, 20).Key(20), 0u);

    // Indices near both ends of the 32-bit range.
    const KeyFrameDistanceLess far(INT_MAX, INT_MAX - 4);
    EXPECT_EQ(far.Key(INT_MIN), 0xFFFFFFFBull * 0xFFFFFFFBull);
    EXPECT_TRUE(far(INT_MAX - 2, 0));
    EXPECT_TRUE(far(0, INT_MIN));
    EXPECT_TRUE(far(-5, INT_MIN + 1));
    EXPECT_FALSE(far(INT_MIN, 0));
}

TEST(CalibPipeline, MergeOverlappingGroups) {
    struct Case {
        std::vector<std::set<int>> groups;
        std::vector<std::set<int>> merged;
    };
    const Case cases[] = {
        // A chain of relations through shared features is one group.
        {{{1, 2}, {2, 3}, {3, 4}, {5}, {1}, {6}}, {{1, 2, 3, 4}, {5}, {6}}},
        // The order of the first member of each merged group stays.
        {{{7}, {1, 2}, {3}, {2, 3}}, {{7}, {1, 2, 3}}},
        {{{1, 2}, {3, 4}, {4, 5}, {5, 1}}, {{1, 2, 3, 4, 5}}},
        {{{}, {1}, {}, {2}}, {{1}, {2}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::set<int>> groups = c.groups;
        CqvCalibDriver::MergeOverlappingGroups(groups);
        EXPECT_EQ(groups, c.merged);
    }
}

TEST(CalibPipeline, InitialPairChecks) {
    auto s = NoisyScene("pipe_ring");
    Prepare(*s);
    CqvCalibDriver& d = s->driver;
    using Sons = std::map<int, CqvENode*>;
    const Sons before(d.m_shots->GetSons().begin(), d.m_shots->GetSons().end());
    d.m_initialPair[0] = d.m_initialPair[1] = 4;
    EXPECT_EQ(d.InitialisePair(), 5);
    EXPECT_EQ(Sons(d.m_shots->GetSons().begin(), d.m_shots->GetSons().end()), before);
    std::set<int> ids;
    d.CollectInitializedShotIds(ids);
    EXPECT_TRUE(ids.empty());
    d.CollectInitializedFeatureIds(ids);
    EXPECT_TRUE(ids.empty());
    ASSERT_FALSE(s->itf.records.empty());
    EXPECT_EQ(s->itf.records.back().m_phase, 3);

    d.m_initialPair[1] = 99;
    EXPECT_EQ(d.InitialisePair(), 6);
}

TEST(CalibPipeline, OnlyTheInitialPair) {
    // Two shots: nothing to add; the pair is minimised with the features and
    // its first shot keeps its pose locked.
    auto s = NoisyScene("pipe_ring");
    s->facade.m_calibrationShots = {0, 1};
    s->driver.m_shotsToCalibrate = {0, 1};
    Prepare(*s);
    CqvCalibDriver& d = s->driver;
    ASSERT_EQ(d.InitialisePair(), 0);
    ASSERT_EQ(d.RefinePair(), 0);
    ASSERT_EQ(d.CalibrateRemainingShots(false, false), 0);
    bool position = false, rotation = false;
    d.IsShotParameterLocked(0, CqvENodeCamera::kOpticalCenter, position);
    d.IsShotParameterLocked(0, CqvENodeCamera::kRotation, rotation);
    EXPECT_TRUE(position);
    EXPECT_TRUE(rotation);
    EXPECT_EQ(s->itf.records.back().m_done, 2);
    EXPECT_EQ(s->itf.records.back().m_remaining, 0);
}

TEST(CalibPipeline, ProgressAfterPreparation) {
    auto s = NoisyScene("pipe_box");
    ASSERT_EQ(s->scene.shots.size(), 12u);
    std::set<int> all, calibrated;
    s->driver.PrepareRemainingShots(all, calibrated);
    EXPECT_EQ(all.size(), 12u);
    EXPECT_EQ(calibrated, (std::set<int>{0, 1}));
    EXPECT_EQ(s->driver.m_progress.m_phase, 4);
    EXPECT_EQ(s->driver.m_progress.m_done, 2);
    EXPECT_EQ(s->driver.m_progress.m_remaining, 10);
}

TEST(CalibPipeline, CancelAtTheFirstReportOfEachStage) {
    for (int stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE(stage);
        auto s = NoisyScene("pipe_ring");
        CqvCalibDriver& d = s->driver;
        Prepare(*s);
        auto cancelNext = [&] {
            s->itf.records.clear();
            s->itf.answers = {false};
        };
        if (stage == 0) {
            cancelNext();
            EXPECT_EQ(d.InitialisePair(), 2);
            EXPECT_EQ(s->itf.records.size(), 1u);
            continue;
        }
        ASSERT_EQ(d.InitialisePair(), 0);
        if (stage == 1) {
            cancelNext();
            EXPECT_EQ(d.RefinePair(), 2);
            EXPECT_EQ(s->itf.records.size(), 1u);
            continue;
        }
        ASSERT_EQ(d.RefinePair(), 0);
        if (stage == 2) {
            cancelNext();
            EXPECT_EQ(d.CalibrateRemainingShots(false, false), 2);
            EXPECT_EQ(s->itf.records.size(), 1u);
            // Stopped inside the first shot's refinement.
            std::set<int> solved;
            d.CollectInitializedShotIds(solved);
            EXPECT_LE(solved.size(), 3u);
            continue;
        }
        ASSERT_EQ(d.CalibrateRemainingShots(false, false), 0);
        cancelNext();
        EXPECT_EQ(d.FinalMinimisation(3), 2);
        EXPECT_EQ(s->itf.records.size(), 1u);
    }
}

TEST(CalibPipeline, SequenceNeighboursAreInterpolated) {
    // One image sequence of the ring's shots: a shot whose markers are too
    // few for a resection still gets its camera from its calibrated
    // neighbours, then its refinement.
    DriverScene s("ring", CameraStates(), true);
    s.driver.SetTolerantMode(true);
    s.driver.m_initialPair[0] = 0;
    s.driver.m_initialPair[1] = 1;
    s.driver.m_shotsToCalibrate = s.AllShots();
    Prepare(s);
    int sequence = 0, first = 0, last = 0;
    s.driver.FindSequenceOfShot(4, sequence, first, last);
    EXPECT_EQ(sequence, 10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 7);
    s.driver.FindSequenceOfShot(99, sequence, first, last);
    EXPECT_EQ(sequence, -1);
    EXPECT_EQ(last, first - 1);

    for (int shot : {0, 1, 2, 4})
        s.SetShotTruth(shot);
    for (int id : s.AllFeatures())
        s.SetFeatureTruth(id);
    // Shot 3 sees only three features with positions.
    for (int id : s.AllFeatures())
        if (id > 2)
            for (int i = 0; i < 3; ++i)
                s.driver.ClearFeatureCoordinateInit(id, i);
    s.driver.m_features->Evaluate();
    EXPECT_EQ(s.driver.ResectShot(3), 4);
    ASSERT_EQ(s.driver.CalibrateShot(3), 0);
    const SyntheticShot& truth = s.scene.shots[3];
    EXPECT_LT(Distance(s.Centre(3), truth.centre), 1e-4);
    EXPECT_LT(RotationAngleBetween(s.Rotation(3), truth.rotation), 1e-6);
}

namespace {

class CountingDriver : public CqvCalibDriver {
public:
    using CqvCalibDriver::CqvCalibDriver;
    int CalibrateShot(int shot) override {
        calls.push_back(shot);
        return CqvCalibDriver::CalibrateShot(shot);
    }
    std::vector<int> calls;
};

} // namespace

TEST(CalibPipeline, RejectedFeaturesUndoTheShotOfThePass) {
    // Feature 50 is first seen from shot 2 (not from shot 1); shot 2's view
    // of feature 10 is 30 px off. With no position taken for a gross
    // outlier, adding shot 2 places feature 50 and shows feature 10 as an
    // outlier: shot 2 and feature 50 go back, feature 10 is let go, and the
    // second pass adds shot 2 again.
    for (bool releasing : {true, false}) {
        SCOPED_TRACE(releasing);
        auto s = NoisyScene("pipe_ring");
        s->itf.allowRemoval = releasing;
        s->facade.m_observations[50].m_positions.erase(1);
        s->facade.m_observations[10].m_positions[2].x += 30.0;
        CountingDriver d(&s->itf);
        d.SetTolerantMode(true);
        d.m_outlierDistance = std::numeric_limits<double>::infinity();
        d.m_initialPair[0] = 0;
        d.m_initialPair[1] = 1;
        d.m_shotsToCalibrate = s->AllShots();
        d.RebuildObservationTable();
        d.BuildNodes();
        d.AddKnownPoints({}, true, true);
        ASSERT_EQ(d.InitialisePair(), 0);
        ASSERT_EQ(d.RefinePair(), 0);
        EXPECT_FALSE(d.m_features->GetSon(50)->IsInitialized());

        std::set<int> all, calibrated;
        d.PrepareRemainingShots(all, calibrated);
        std::set<int> todo = Without(Without(all, 0), 1);
        EXPECT_EQ(d.CalibrateShotSet(calibrated, todo, 1, 0, -1, -1), 8);
        EXPECT_EQ(calibrated, (std::set<int>{0, 1, 2}));
        ASSERT_NE(d.m_features->GetSon(50), nullptr);
        EXPECT_TRUE(d.m_features->GetSon(50)->IsInitialized());
        EXPECT_EQ(d.m_progress.m_done, 3);
        EXPECT_EQ(d.m_progress.m_remaining, 5);
        if (releasing) {
            EXPECT_EQ(d.calls, (std::vector<int>{2, 2}));
            EXPECT_EQ(d.m_features->GetSon(10), nullptr);
        } else {
            // The facade's interface keeps every feature: no second pass.
            EXPECT_EQ(d.calls, std::vector<int>{2});
            EXPECT_NE(d.m_features->GetSon(10), nullptr);
        }
    }
}

TEST(CalibPipeline, InitialShotsResectedAgainstKnownPoints) {
    // Ten markers at known positions: both initial shots are resected in the
    // frame of the known points, not oriented relative to each other.
    DriverScene s("ring");
    s.driver.m_initialPair[0] = 0;
    s.driver.m_initialPair[1] = 1;
    s.driver.RebuildObservationTable();
    s.driver.BuildNodes();
    std::map<int, V3> known;
    for (int id = 0; id < 10; ++id)
        known[id] = s.scene.points[static_cast<std::size_t>(id)];
    s.driver.AddKnownPoints(known, false, true);
    ASSERT_EQ(s.driver.InitialisePair(), 0);
    for (int shot : {0, 1}) {
        EXPECT_LT(Distance(s.Centre(shot), s.scene.shots[static_cast<std::size_t>(shot)].centre), 1e-6);
        EXPECT_LT(
            RotationAngleBetween(s.Rotation(shot), s.scene.shots[static_cast<std::size_t>(shot)].rotation),
            1e-8);
    }
    std::set<int> placed;
    s.driver.CollectInitializedFeatureIds(placed);
    EXPECT_EQ(placed.size(), 10u);
    // With a frame, the pair's refinement leaves the first shot's pose free.
    ASSERT_EQ(s.driver.RefinePair(), 0);
    bool locked = true;
    s.driver.IsShotParameterLocked(0, CqvENodeCamera::kOpticalCenter, locked);
    EXPECT_FALSE(locked);
}

TEST(CalibPipeline, SequenceAndRangeRefinement) {
    DriverScene s("ring", CameraStates(), true);
    s.Build();
    s.SetAllTruth();
    Perturb(s, 3);
    Perturb(s, 5);
    const V3 moved = s.Centre(5);
    // Position only: the rotation of shot 3 keeps its error.
    ASSERT_EQ(s.driver.RefineShotRange(3, 3, 7), 0);
    EXPECT_GT(RotationAngleBetween(s.Rotation(3), s.scene.shots[3].rotation), 1e-3);
    EXPECT_LT(Distance(s.Centre(5), moved), 1e-12);

    s.itf.records.clear();
    ASSERT_EQ(s.driver.RefineSequences({3}), 0);
    EXPECT_EQ(s.driver.m_progress.m_phase, 5);
    for (int shot : {3, 5}) {
        EXPECT_LT(Distance(s.Centre(shot), s.scene.shots[static_cast<std::size_t>(shot)].centre), 1e-4);
        EXPECT_LT(
            RotationAngleBetween(s.Rotation(shot), s.scene.shots[static_cast<std::size_t>(shot)].rotation),
            1e-5);
    }
    // One count per shot of the sequence.
    EXPECT_GE(s.itf.records.size(), 8u);
}

TEST(CalibPipeline, TriangulationAtTheOriginFallsBackOnTheViewingRay) {
    // Every coordinate held at 0 gives the origin: the feature goes one unit
    // along its viewing ray from the calibrated observer instead (one
    // observer: the refinement that follows cannot move it).
    DriverScene s("ring");
    s.Build();
    s.SetShotTruth(2);
    for (int i = 0; i < 3; ++i)
        s.driver.SetFeatureCoordinate(5, i, 0.0);
    ASSERT_EQ(s.driver.TriangulateFeature(5), 0);
    const V3 centre = s.scene.shots[2].centre;
    const V3 p = s.FeaturePosition(5);
    EXPECT_NEAR(Distance(p, centre), 1.0, 1e-9);
    V3 towards = s.scene.points[5] - centre;
    towards = towards * (1.0 / std::sqrt(towards.Dot(towards)));
    EXPECT_LT(Distance(p - centre, towards), 1e-6);
}
