// Ownership of a whole calibration graph: shots sharing intrinsics, points
// and their residuals, released through the roots.
#include "GraphTestSupport.h"

#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "calibration/graph/residuals/CqvENode_ext.h"
#include "calibration/graph/residuals/CqvObservationTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CountedShot = Counted<CqvNodeShot>;
using CountedPoint = Counted<Point3Node>;
using CountedLeaf = Counted<ScalarLeaf>;
using CountedRotation = Counted<CqvENodeGeneral3Rotation>;
using CountedObservation = Counted<CqvENode_ext<CqvEExtMapMapAccessor<V2, int>>>;
using CountedResidual = Counted<CqvENodeResidualProj>;

// Builds a graph whose roots hold themselves: both maps and each residual are their own father.
// There is no destructor, so a test must drop those self references before the Graph goes out of
// scope. Observation nodes are given the address of the table's by-feature map and shots the
// address of the device, and both are members here, so the Graph has to outlive its nodes.
struct Graph {
    static constexpr int kShots = 20;
    static constexpr int kPoints = 200;

    Graph() : device(V2(1, 1), V2(0, 0), 640, 480) {
        shots = new Counted<CqvENodeCompositeMap>();
        features = new Counted<CqvENodeCompositeMap>();
        // The self reference keeps a map alive until RemoveFather is called with the map itself.
        shots->AddFather(shots);
        features->AddFather(features);

        // Intrinsics shared by every shot.
        auto* principal = new Counted<Point2Node>(true);
        SetVector(principal, V2(0.5, 0.5));
        auto* aspect = new CountedLeaf(1.0, true);
        auto* focal = new CountedLeaf(1.2, true);
        auto* distortion = new CountedLeaf(0.0, true);
        // The four intrinsics are made once, outside this loop, so each ends up with 20 shots as
        // fathers and may only go with the last of them.
        for (int s = 0; s < kShots; ++s) {
            auto* shot = new CountedShot(0, s);
            shot->SetScanDevice(&device);
            auto* center = new CountedPoint(true);
            SetVector(center, V3(s * 0.5, 0.0, -10.0));
            shot->SetSon(CqvENodeCamera::kOpticalCenter, center);
            shot->SetSon(CqvENodeCamera::kRotation, new CountedRotation(1, false));
            shot->SetSon(CqvENodeCamera::kPrincipalPoint, principal);
            shot->SetSon(CqvENodeCamera::kAspectRatio, aspect);
            shot->SetSon(CqvENodeCamera::kFocalLength, focal);
            shot->SetSon(CqvENodeCamera::kDistortion, distortion);
            shot->SetRotation(CqvEMatrixRot3(), 1, false);
            shots->SetSon(s, shot);
        }
        for (int f = 0; f < kPoints; ++f) {
            auto* point = new CountedPoint(true);
            // Lays the points on a 20 by 10 grid; f = 25 gives (1.61, 0.37, 5). The offsets 0.11
            // and 0.07 keep each point off the x and y of each optical centre (x = s * 0.5, y =
            // 0), so with the identity rotation a change of focal length moves each projection.
            SetVector(point, V3((f % 20) * 0.3 + 0.11, (f / 20) * 0.3 + 0.07, 5.0));
            features->SetSon(f, point);
            for (int s = f % 3; s < kShots; s += 3)
                table.AddObservation(s, f, V2(300 + f, 200 + s));
        }
        // Every third shot sees a point: 7 shots when f % 3 is 0 or 1, 6 when it is 2. That makes
        // 67 * 7 + 67 * 7 + 66 * 6 = 1334 residuals.
        for (const auto& [f, byShot] : table.GetByFeature())
            for (const auto& [s, observed] : byShot) {
                auto* residual =
                    new CountedResidual(shots->GetSon(s), new CountedObservation(&table.GetByFeature(), f, s),
                                        features->GetSon(f));
                // Nothing else fathers a residual, so it holds itself just as the maps do.
                residual->AddFather(residual);
                residuals.push_back(residual);
            }
    }

    FakeScanDevice device;
    CqvObservationTable table;
    CqvENodeCompositeMap* shots;
    CqvENodeCompositeMap* features;
    std::vector<CqvENodeResidualProj*> residuals;
};

TEST(GraphOwnership, EveryNodeIsDestroyedOnceThroughTheRoots) {
    // Both release orders must empty the graph, because shots and points are held from two sides:
    // by their map and by the residuals that use them.
    for (bool rootsFirst : {true, false}) {
        SCOPED_TRACE(rootsFirst ? "roots released first" : "residuals released first");
        Tally::Reset();
        Graph graph;
        // Taken before any evaluation, so it counts only what the constructor built: 2 + 4 + 60 +
        // 200 + 2668 = 2934.
        const std::size_t made = Tally::constructed;
        // Maps, 4 shared intrinsics, per shot a shot, centre and rotation,
        // per point a point, per observation an observation and a residual.
        EXPECT_EQ(made, 2 + 4 + 3 * Graph::kShots + Graph::kPoints + 2 * graph.residuals.size());
        for (CqvENodeResidualProj* residual : graph.residuals)
            residual->Evaluate();

        if (rootsFirst) {
            graph.shots->RemoveFather(graph.shots);
            graph.features->RemoveFather(graph.features);
            // Only the maps go: shots and points live on in the residuals.
            EXPECT_EQ(Tally::destroyed, 2u);
            // Still evaluable after the roots are gone.
            graph.residuals.front()->Invalidate();
            // Invalidate came first so that this call has to compute through the shot and point
            // again instead of returning a held result.
            graph.residuals.front()->Evaluate();
            for (CqvENodeResidualProj* residual : graph.residuals)
                residual->RemoveFather(residual);
        } else {
            for (CqvENodeResidualProj* residual : graph.residuals)
                residual->RemoveFather(residual);
            // Each residual takes its own observation along, 2668 nodes in all. The remaining 266
            // are still held by the maps.
            EXPECT_EQ(Tally::destroyed, graph.residuals.size() * 2);
            graph.shots->RemoveFather(graph.shots);
            graph.features->RemoveFather(graph.features);
        }
        EXPECT_EQ(Tally::destroyed, made);
        EXPECT_EQ(Tally::destroyedTwice, 0u);
        EXPECT_TRUE(Tally::Live().empty());
    }
}

TEST(GraphOwnership, SharedFocalChangeReachesEveryResidual) {
    Tally::Reset();
    Graph graph;
    for (CqvENodeResidualProj* residual : graph.residuals)
        residual->Evaluate();
    std::vector<double> before;
    for (CqvENodeResidualProj* residual : graph.residuals)
        before.push_back(residual->GetData()->x);
    // Fetched through shot 0 only; the other 19 shots have the same leaf as their son, so one
    // SetData must reach them all.
    auto* focal =
        ScalarOf(dynamic_cast<CqvENodeCamera*>(graph.shots->GetSon(0)), CqvENodeCamera::kFocalLength);
    focal->SetData(1.3);
    for (std::size_t i = 0; i < graph.residuals.size(); ++i) {
        // Checked before this residual's own Evaluate. Evaluating the earlier ones may refresh
        // shared nodes, but must not make a later residual look valid.
        EXPECT_FALSE(graph.residuals[i]->IsValid());
        graph.residuals[i]->Evaluate();
        EXPECT_NE(graph.residuals[i]->GetData()->x, before[i]);
    }
    for (CqvENodeResidualProj* residual : graph.residuals)
        residual->RemoveFather(residual);
    graph.shots->RemoveFather(graph.shots);
    graph.features->RemoveFather(graph.features);
    EXPECT_TRUE(Tally::Live().empty());
}

} // namespace
