#include "calibration/engine/ObservationResiduals.h"
#include "calibration/engine/CqvMapMapCumulateResidual.h"
#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/SceneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace {

// Records the order of the calls and releases each node.
class Recorder : public CqvMapMapFuncObject<int, int, CqvENode*> {
public:
    int Apply(const int& feature, const int& shot, CqvENode* const& node) override {
        calls.emplace_back(feature, shot);
        node->RemoveFather(node);
        return static_cast<int>(calls.size());
    }
    std::vector<std::pair<int, int>> calls;
};

} // namespace

TEST(ObservationResiduals, SceneGraphReproducesTheCameras) {
    const SyntheticScene scene = SyntheticScene::Load("box");
    SceneGraph graph(scene, false);
    for (int id : graph.shotIds) {
        CqvNodeShot* shot = graph.Shot(id);
        shot->Evaluate();
        EXPECT_LT(
            RotationAngleBetween(shot->GetRotation(), scene.shots[static_cast<std::size_t>(id)].rotation),
            1e-12);
        EXPECT_EQ(shot->GetFocalLength(), scene.focal);
        EXPECT_EQ(shot->GetPrincipalPoint().x, scene.cx);
    }
}

TEST(ObservationResiduals, MeanResidualOfTheScenes) {
    for (const char* name : {"ring", "box"}) {
        SCOPED_TRACE(name);
        const SyntheticScene scene = SyntheticScene::Load(name);
        {
            SceneGraph exact(scene, false);
            EXPECT_NEAR(
                MeanResidual(exact.table, *exact.shots, *exact.features, exact.shotIds, exact.featureIds),
                0.0, 1e-8);
        }
        // With noise: the mean of the observed-minus-projected lengths, which
        // the residual node measures on the observed side.
        SceneGraph noisy(scene, true);
        const double mean =
            MeanResidual(noisy.table, *noisy.shots, *noisy.features, noisy.shotIds, noisy.featureIds);
        double sum = 0.0;
        for (const auto& o : scene.observations)
            sum += std::hypot(o.noisy.x - o.exact.x, o.noisy.y - o.exact.y);
        const double expected = sum / static_cast<double>(scene.observations.size());
        EXPECT_NEAR(mean, expected, 0.02 * expected);
        EXPECT_NEAR(mean, scene.sigma * std::sqrt(M_PI / 2.0), 0.15 * scene.sigma);
    }
}

TEST(ObservationResiduals, SelectionAndOrder) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    SceneGraph graph(scene, true);
    // Feature 0 is seen by several shots; leave one of them out of S.
    const auto& byFeature = graph.table.GetByFeature();
    std::set<int> observing;
    for (const auto& [shot, point] : byFeature.at(0))
        observing.insert(shot);
    ASSERT_GE(observing.size(), 3u);
    std::set<int> shots = observing;
    shots.erase(*observing.begin());
    int count = 0;
    double sum = 0.0;
    CqvMapMapCumulateResidual cumulate(&count, &sum);
    ForEachObservation(graph.table, *graph.shots, *graph.features, shots, {0}, cumulate);
    EXPECT_EQ(count, static_cast<int>(observing.size()) - 1);

    // Fewest observing shots first, then ascending id; shots ascending.
    Recorder recorder;
    ForEachObservation(graph.table, *graph.shots, *graph.features, graph.shotIds, graph.featureIds, recorder);
    ASSERT_EQ(recorder.calls.size(), scene.observations.size());
    for (std::size_t i = 1; i < recorder.calls.size(); ++i) {
        const auto [f0, s0] = recorder.calls[i - 1];
        const auto [f1, s1] = recorder.calls[i];
        const auto key = [&](int f) { return std::pair(byFeature.at(f).size(), f); };
        if (f0 == f1)
            EXPECT_LT(s0, s1);
        else
            EXPECT_LT(key(f0), key(f1));
    }

    // Nothing usable: -1. An uninitialised shot or point counts as absent.
    EXPECT_EQ(MeanResidual(graph.table, *graph.shots, *graph.features, {}, graph.featureIds), -1.0);
    EXPECT_EQ(MeanResidual(graph.table, *graph.shots, *graph.features, graph.shotIds, {99}), -1.0);
    graph.Point(0)->GetComponentLeaf(1)->ClearInitialized();
    EXPECT_EQ(MeanResidual(graph.table, *graph.shots, *graph.features, graph.shotIds, {0}), -1.0);
}

// The mean is the one the residual nodes give, to the last bit, over all
// of a noisy scene and over a part of its shots and features.
TEST(ObservationResiduals, MeanResidualIsTheNodesMean) {
    for (const char* name : {"ring", "box"}) {
        SCOPED_TRACE(name);
        const SyntheticScene scene = SyntheticScene::Load(name);
        SceneGraph graph(scene, true);
        std::set<int> someShots, someFeatures;
        for (int id : graph.shotIds)
            if (id % 2 == 0)
                someShots.insert(id);
        for (int id : graph.featureIds)
            if (id % 3 != 1)
                someFeatures.insert(id);
        for (const auto& [shots, features] :
             {std::pair(graph.shotIds, graph.featureIds), std::pair(someShots, someFeatures)}) {
            int count = 0;
            double sum = 0.0;
            CqvMapMapCumulateResidual cumulate(&count, &sum);
            ForEachObservation(graph.table, *graph.shots, *graph.features, shots, features, cumulate);
            ASSERT_GT(count, 0);
            EXPECT_EQ(MeanResidual(graph.table, *graph.shots, *graph.features, shots, features), sum / count);
        }
    }
}

// A few shots among many features take another walk through the table; the
// residuals must still come in the order of the whole set, restricted to
// those shots, with uninitialised points and features outside the set left
// out.
TEST(ObservationResiduals, FewShotsKeepTheOrderOfTheWholeSet) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    SceneGraph graph(scene, true);
    ASSERT_GE(graph.shotIds.size(), 6u);
    // Every marker is seen by every shot: vary the numbers of observers, as
    // the order goes by them first.
    for (int feature : graph.featureIds)
        for (int shot = 0; shot < feature % 5; ++shot)
            ASSERT_TRUE(graph.table.RemoveObservation(*std::next(graph.shotIds.begin(), shot), feature));
    std::set<int> features = graph.featureIds;
    features.erase(*features.begin());
    graph.Point(*std::next(features.begin()))->GetComponentLeaf(1)->ClearInitialized();

    Recorder whole;
    ForEachObservation(graph.table, *graph.shots, *graph.features, graph.shotIds, features, whole);
    const int first = *graph.shotIds.begin(), last = *graph.shotIds.rbegin();
    for (const std::set<int>& shots : {std::set<int>{first}, std::set<int>{last}, std::set<int>{first, last}}) {
        SCOPED_TRACE(testing::PrintToString(shots));
        std::vector<std::pair<int, int>> expected;
        for (const auto& call : whole.calls)
            if (shots.count(call.second))
                expected.push_back(call);
        ASSERT_FALSE(expected.empty());
        Recorder few;
        ForEachObservation(graph.table, *graph.shots, *graph.features, shots, features, few);
        EXPECT_EQ(few.calls, expected);
    }
}

// Features walked among many shots (each alone, then a few together): the
// residuals are exactly their observations in ascending shot order by shots
// of the set that are initialised, wherever those shots lie in the set and
// whether or not the shots looked at first already settle the walk.
TEST(ObservationResiduals, FeaturesAmongManyShotsMeetOnlyUsableShots) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    SceneGraph graph(scene, true);
    ASSERT_GE(graph.shotIds.size(), 6u);
    // Shots left out of the set, and shots in it but not initialised, at
    // the start, in the middle and at the end.
    const std::vector<int> ids(graph.shotIds.begin(), graph.shotIds.end());
    std::set<int> shots = graph.shotIds;
    shots.erase(ids[1]);
    shots.erase(ids[ids.size() - 1]);
    for (std::size_t i : {std::size_t{0}, ids.size() / 2, ids.size() - 2}) {
        graph.Shot(ids[i])->GetSon(CqvENodeCamera::kFocalLength)->ClearInitialized();
        ASSERT_FALSE(graph.Shot(ids[i])->IsInitialized());
    }
    const auto expected = [&](const std::vector<int>& features) {
        std::vector<std::pair<std::size_t, int>> order;
        for (int f : features)
            order.emplace_back(graph.table.GetByFeature().at(f).size(), f);
        std::sort(order.begin(), order.end());
        std::vector<std::pair<int, int>> calls;
        for (const auto& [count, f] : order)
            for (const auto& [shot, point] : graph.table.GetByFeature().at(f))
                if (shots.count(shot) && graph.Shot(shot)->IsInitialized())
                    calls.emplace_back(f, shot);
        return calls;
    };
    std::vector<std::vector<int>> sets;
    for (int f : graph.featureIds)
        sets.push_back({f});
    sets.push_back({*graph.featureIds.begin(), *graph.featureIds.rbegin()});
    for (const std::vector<int>& features : sets) {
        SCOPED_TRACE(testing::PrintToString(features));
        Recorder recorder;
        ForEachObservation(graph.table, *graph.shots, *graph.features, shots,
                           std::set<int>(features.begin(), features.end()), recorder);
        const auto calls = expected(features);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(recorder.calls, calls);
    }
}
