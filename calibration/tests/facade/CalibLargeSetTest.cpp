// Sets of more shots than every addition minimises whole: the shots added
// between two whole minimisations are minimised with their neighbourhood
// only, and the run must still place every shot where the truth has it.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/tests/ArcSceneChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace {

using ring_facade::ArcOptions;
using ring_facade::ArcScene;
using ring_facade::CentreError;
using ring_facade::Rms;

TEST(CalibLargeSet, EveryShotPlacedBesideTheTruth) {
    struct Case {
        const char* name;
        int shots;
        bool planar;
        bool focalLocked;
    };
    for (const Case& c :
         {Case{"box, focal estimated", 30, false, false}, Case{"wall, focal known", 36, true, true}}) {
        SCOPED_TRACE(c.name);
        ArcOptions options;
        options.shots = c.shots;
        options.markers = 50;
        options.k1 = 0.0;
        options.planar = c.planar;
        options.focalLocked = c.focalLocked;
        ArcScene scene(options);
        auto api = scene.Observe();
        ASSERT_TRUE(api->SelectInitialPair());
        ASSERT_EQ(api->Run(nullptr), 0);
        EXPECT_EQ(static_cast<int>(api->m_result.m_cameras.size()), c.shots);
        EXPECT_EQ(api->m_result.m_points.size(), 50u);
        // 0.5 px of noise in each axis: the fitted residual lengths stay
        // below its length, 0.71 px.
        EXPECT_LT(Rms(scene, *api), 0.71);
        EXPECT_LT(CentreError(scene, *api), 0.003);
    }
}

// The locked bit of every shot parameter leaf and feature coordinate.
std::map<const CqvENode*, bool> Locks(CqvCalibDriver& d) {
    std::map<const CqvENode*, bool> locks;
    for (const auto& [id, node] : d.m_shots->GetSons()) {
        auto* shot = dynamic_cast<CqvNodeShot*>(node);
        for (int son = 0; shot && son < shot->GetSonCount(); ++son) {
            if (auto* composite = dynamic_cast<CqvENodeCompositeVector*>(shot->GetSon(son))) {
                for (int i = 0; i < composite->GetSonCount(); ++i)
                    if (CqvENode* leaf = composite->GetSon(i))
                        locks[leaf] = leaf->GetFlags() & CqvENode::kLocked;
            } else if (CqvENode* leaf = shot->GetSon(son)) {
                locks[leaf] = leaf->GetFlags() & CqvENode::kLocked;
            }
        }
    }
    for (const auto& [id, node] : d.m_features->GetSons())
        if (auto* point = dynamic_cast<CqvCalibEngine::PointNode*>(node))
            for (int i = 0; i < 3; ++i)
                locks[point->GetSon(i)] = point->GetSon(i)->GetFlags() & CqvENode::kLocked;
    return locks;
}

} // namespace

TEST(CalibLargeSet, WholeMinimisationHoldsTheGaugeOnlyWhereNothingElseDoes) {
    ArcOptions options;
    options.shots = 24;
    options.markers = 60;
    options.k1 = 0.0;
    ArcScene scene(options);
    auto api = scene.Observe();
    ASSERT_TRUE(api->SelectInitialPair());
    ASSERT_EQ(api->Run(nullptr), 0);
    CqvCalibDriver& d = *api->GetDriver();
    std::set<int> shots, features;
    d.CollectInitializedShotIds(shots);
    d.CollectInitializedFeatureIds(features);
    ASSERT_EQ(shots.size(), 24u);
    const int first = d.m_initialPair[0], second = d.m_initialPair[1];
    double a[3], b[3];
    d.GetShotParameter(first, CqvENodeCamera::kOpticalCenter, a);
    d.GetShotParameter(second, CqvENodeCamera::kOpticalCenter, b);
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(b[i] - a[i]) > std::fabs(b[axis] - a[axis]))
            axis = i;
    const auto before = Locks(d);
    const auto locked = [&](int shot, int son) {
        bool on = false;
        d.IsShotParameterLocked(shot, son, on);
        return on;
    };

    // Held: the first shot's pose and the second's centre along the baseline.
    const int scale = d.HoldGauge(shots, features);
    EXPECT_EQ(scale, 1 << axis);
    EXPECT_TRUE(locked(first, CqvENodeCamera::kOpticalCenter));
    EXPECT_TRUE(locked(first, CqvENodeCamera::kRotation));
    d.ReleaseGauge(scale);
    EXPECT_EQ(Locks(d), before);

    // A whole minimisation from moved shots leaves the held values where
    // they are and frees them again.
    for (int shot : shots) {
        double c[3];
        d.GetShotParameter(shot, CqvENodeCamera::kOpticalCenter, c);
        c[0] += 0.01 * (shot % 3);
        d.SetShotParameter(shot, CqvENodeCamera::kOpticalCenter, c);
    }
    double heldFirst[3], heldSecond[3];
    d.GetShotParameter(first, CqvENodeCamera::kOpticalCenter, heldFirst);
    d.GetShotParameter(second, CqvENodeCamera::kOpticalCenter, heldSecond);
    ASSERT_EQ(d.MinimiseWhole(shots, features), 0);
    double c[3];
    d.GetShotParameter(first, CqvENodeCamera::kOpticalCenter, c);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c[i], heldFirst[i]);
    d.GetShotParameter(second, CqvENodeCamera::kOpticalCenter, c);
    EXPECT_EQ(c[axis], heldSecond[axis]);
    EXPECT_NE(c[(axis + 1) % 3], heldSecond[(axis + 1) % 3]);
    EXPECT_EQ(Locks(d), before);

    // Nothing held where the set is small, or where a known coordinate
    // already fixes the solution.
    std::set<int> few{first, second};
    for (auto it = shots.begin(); few.size() < 16; ++it)
        few.insert(*it);
    EXPECT_EQ(d.HoldGauge(few, features), 0);
    d.LockFeatureCoordinate(*features.begin(), 2, true);
    const auto known = Locks(d);
    EXPECT_EQ(d.HoldGauge(shots, features), 0);
    EXPECT_EQ(Locks(d), known);
}
