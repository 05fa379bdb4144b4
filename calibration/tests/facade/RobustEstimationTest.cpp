// Gross outliers (positions anywhere in the image) in the first camera
// values: the pair's relative orientation, the resection of a shot and the
// triangulation of a feature follow the positions that agree, and leave the
// others out of the run.
#include "calibration/engine/RobustSampling.h"
#include "calibration/tests/DriverScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;
using Observation = std::pair<int, int>;

// Moves positions of the facade far from where their points are (before the
// observation table is built).
void Move(DriverScene& s, const std::vector<Observation>& moved) {
    for (const auto& [shot, id] : moved) {
        V2& p = s.facade.m_observations[id].m_positions.at(shot);
        p = V2(p.x > s.scene.width / 2.0 ? p.x - 400.0 : p.x + 400.0,
               p.y > s.scene.height / 2.0 ? p.y - 250.0 : p.y + 250.0);
    }
}

std::vector<int> SeenBy(const DriverScene& s, int shot) {
    std::vector<int> ids;
    for (const auto& [id, p] : s.scene.Pixels(shot, false))
        ids.push_back(id);
    return ids;
}

std::set<Observation> InTable(const CqvCalibDriver& d) {
    std::set<Observation> in;
    for (const auto& [shot, points] : d.m_observations->GetByShot())
        for (const auto& [id, p] : points)
            in.emplace(shot, id);
    return in;
}

bool Placed(const CqvCalibDriver& d, int id) {
    std::set<int> placed;
    d.CollectInitializedFeatureIds(placed);
    return placed.count(id) != 0;
}

} // namespace

TEST(RobustEstimation, SamplesAreDistinctAscendingAndRepeatable) {
    RobustSampler a(10, 6), b(10, 6), other(10, 6, 7u);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const std::vector<int> sample = a.Draw();
        ASSERT_EQ(sample.size(), 6u);
        for (std::size_t k = 0; k < sample.size(); ++k) {
            EXPECT_GE(sample[k], 0);
            EXPECT_LT(sample[k], 10);
            if (k) {
                EXPECT_LT(sample[k - 1], sample[k]);
            }
        }
        EXPECT_EQ(b.Draw(), sample);
        differs = differs || other.Draw() != sample;
    }
    EXPECT_TRUE(differs);
    // A sample never holds more than there is.
    EXPECT_EQ(RobustSampler(3, 8).Draw(), (std::vector<int>{0, 1, 2}));
    // Draw counts: at least the minimum; no more once a consensus of all is
    // found; never beyond the maximum.
    EXPECT_TRUE(a.More(RobustSampler::kMinimumDraws - 1, 10));
    EXPECT_FALSE(a.More(RobustSampler::kMinimumDraws, 10));
    EXPECT_TRUE(a.More(RobustSampler::kMinimumDraws, 5));
    EXPECT_FALSE(a.More(RobustSampler::kMaximumDraws, 5));
}

TEST(RobustEstimation, ObservationTableRemovesOneObservation) {
    CqvObservationTable table;
    table.AddObservation(1, 7, V2(1.0, 2.0));
    table.AddObservation(2, 7, V2(3.0, 4.0));
    EXPECT_TRUE(table.RemoveObservation(1, 7));
    EXPECT_FALSE(table.RemoveObservation(1, 7));
    EXPECT_FALSE(table.RemoveObservation(5, 7));
    EXPECT_FALSE(table.GetByShot().at(1).count(7));
    EXPECT_EQ(table.GetByFeature().at(7).size(), 1u);
    EXPECT_TRUE(table.GetByFeature().at(7).count(2));
}

TEST(RobustEstimation, ResectionLeavesOutThePositionsItsPoseDoesNotReproject) {
    struct Path {
        const char* what;
        CameraStates states;
        const char* scene;
    };
    CameraStates unknown;
    unknown.focal = 2;
    unknown.aspect = 2;
    unknown.principal = 2;
    for (const Path& path :
         {Path{"known intrinsics", CameraStates(), "ring"}, Path{"unknown", unknown, "box"}}) {
        SCOPED_TRACE(path.what);
        DriverScene s(path.scene, path.states, false, true);
        const std::vector<int> seen = SeenBy(s, 2);
        ASSERT_GE(seen.size(), 12u);
        // Features that three other shots or more see: they stand.
        std::vector<int> firm;
        for (int id : seen) {
            int views = 0;
            for (const auto& o : s.scene.observations)
                views += o.point == id && o.shot != 2 ? 1 : 0;
            if (views >= 3)
                firm.push_back(id);
        }
        ASSERT_GE(firm.size(), 10u);
        const std::vector<Observation> moved = {{2, firm[1]}, {2, firm[4]}, {2, firm[9]}};
        Move(s, moved);
        s.Build();
        for (int shot : s.AllShots())
            if (shot != 2)
                s.SetShotTruth(shot);
        for (int id : seen)
            s.SetFeatureTruth(id);
        const std::set<Observation> before = InTable(s.driver);
        ASSERT_EQ(s.driver.ResectShot(2), 0);
        const SyntheticShot& truth = s.scene.shots[2];
        EXPECT_LT(Distance(s.Centre(2), truth.centre), 1e-6);
        EXPECT_LT(RotationAngleBetween(s.Rotation(2), truth.rotation), 1e-6);
        EXPECT_EQ(s.driver.m_leftOut, std::set<Observation>(moved.begin(), moved.end()));
        std::set<Observation> expected = before;
        for (const Observation& o : moved)
            expected.erase(o);
        EXPECT_EQ(InTable(s.driver), expected);
        // A rebuilt table takes every position again.
        s.driver.RebuildObservationTable();
        EXPECT_TRUE(s.driver.m_leftOut.empty());
        EXPECT_EQ(InTable(s.driver), before);
    }
}

TEST(RobustEstimation, ResectionOutlierOfAFeatureFromTwoViewsUnplacesTheFeature) {
    DriverScene s("ring");
    const std::vector<int> seen = SeenBy(s, 2);
    ASSERT_GE(seen.size(), 12u);
    s.Build();
    for (int shot : {0, 1})
        s.SetShotTruth(shot);
    for (int id : seen)
        s.SetFeatureTruth(id);
    // A feature that shots 0 and 1 both see, placed far off its point: it
    // rests on those two views only.
    int wrong = -1;
    for (int id : seen) {
        const auto& shots = s.driver.m_observations->GetByFeature().at(id);
        if (shots.count(0) && shots.count(1)) {
            wrong = id;
            break;
        }
    }
    ASSERT_GE(wrong, 0);
    const V3 off = s.scene.points[static_cast<std::size_t>(wrong)] + V3(0.8, -0.6, 0.7);
    s.driver.SetFeaturePosition(wrong, off, 7);
    const std::size_t views = s.driver.m_observations->GetByFeature().at(wrong).size();
    ASSERT_EQ(s.driver.ResectShot(2), 0);
    EXPECT_LT(Distance(s.Centre(2), s.scene.shots[2].centre), 1e-6);
    // The feature waits for more views; shot 2 keeps its position of it.
    EXPECT_FALSE(Placed(s.driver, wrong));
    EXPECT_TRUE(s.driver.m_leftOut.empty());
    EXPECT_EQ(s.driver.m_observations->GetByFeature().at(wrong).size(), views);
}

TEST(RobustEstimation, PairOrientationFollowsTheMarkersThatAgree) {
    DriverScene s("ring");
    const std::vector<int> common = s.scene.CommonPoints(0, 1);
    ASSERT_GE(common.size(), 20u);
    Move(s, {{1, common[2]}, {1, common[7]}, {0, common[11]}, {1, common[15]}});
    s.Build();
    ASSERT_EQ(s.driver.OrientPair(0, 1, s.AllFeatures(), false), 0);
    const SyntheticShot& a = s.scene.shots[0];
    const SyntheticShot& b = s.scene.shots[1];
    const CqvMatrix33 relative = b.rotation * Transpose3x3(a.rotation);
    V3 direction = a.rotation.Transform(b.centre - a.centre);
    direction = direction * (1.0 / std::sqrt(direction.Dot(direction)));
    EXPECT_LT(RotationAngleBetween(s.Rotation(1), relative), 1e-7);
    EXPECT_LT(Distance(s.Centre(1), direction), 1e-7);

    // Triangulated from these two views, the moved markers stay without a
    // position (which view is wrong cannot be told); the others are placed.
    ASSERT_EQ(s.driver.TriangulateFeatures(s.AllFeatures(), false), 0);
    const std::set<int> moved = {common[2], common[7], common[11], common[15]};
    for (int id : common)
        EXPECT_EQ(Placed(s.driver, id), !moved.count(id)) << id;
    EXPECT_TRUE(s.driver.m_leftOut.empty());
}

TEST(RobustEstimation, TriangulationLeavesOutTheViewTheOthersDisagreeWith) {
    DriverScene s("ring");
    // A feature seen by four shots or more.
    int id = -1;
    for (std::size_t i = 0; i < s.scene.points.size() && id < 0; ++i) {
        int views = 0;
        for (const auto& o : s.scene.observations)
            views += o.point == static_cast<int>(i) ? 1 : 0;
        if (views >= 4)
            id = static_cast<int>(i);
    }
    ASSERT_GE(id, 0);
    const std::map<int, V2> positions = s.facade.m_observations[id].m_positions;
    const int bad = std::next(positions.begin(), 1)->first;
    Move(s, {{bad, id}});
    s.Build();
    for (const auto& [shot, p] : positions)
        s.SetShotTruth(shot);
    ASSERT_EQ(s.driver.TriangulateFeature(id), 0);
    EXPECT_LT(Distance(s.FeaturePosition(id), s.scene.points[static_cast<std::size_t>(id)]), 1e-6);
    EXPECT_EQ(s.driver.m_leftOut, (std::set<Observation>{{bad, id}}));

    // Two views that disagree: no position, nothing left out.
    DriverScene t("ring");
    Move(t, {{bad, id}});
    t.Build();
    t.SetShotTruth(positions.begin()->first);
    t.SetShotTruth(bad);
    std::set<int> two;
    t.driver.CollectInitializedShotIds(two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(t.driver.TriangulateFeature(id), 1);
    EXPECT_FALSE(Placed(t.driver, id));
    EXPECT_TRUE(t.driver.m_leftOut.empty());
}
