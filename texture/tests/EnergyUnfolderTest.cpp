// The energy unfolder: its preparation, its sweeps, the run's progress and
// cancel protocol, and what it makes of known shapes.
#include "ChartChecker.h"
#include "PatchFixtures.h"
#include "TestUnfolder.h"

#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"

#include <gtest/gtest.h>

#include <random>

using namespace txtest;

namespace {

// An unfolder that also keeps the energy at every check.
class RecordingUnfolder : public CountingUnfolder {
public:
    using CountingUnfolder::CountingUnfolder;
    // The energy is stored before the base class decides, so a check that cancels the run still
    // leaves its entry.
    bool ContinueOrCancel() override {
        energies.push_back(GetEnergy());
        return CountingUnfolder::ContinueOrCancel();
    }
    // Kept in the order of the checks, so front() is the energy the run started from and back()
    // the one at its last check.
    std::vector<double> energies;
};

// With corners (0,0), (2,0) and (0.5,1.5), every expected value can be worked out by hand. Twice
// the area is 2 * 1.5 - 0.5 * 0 = 3.
TEST(EnergyUnfolder, UnfoldMeasuresEdgesAndRestShapes) {
    Mesh m;
    m.Vertex(0, 0, 0);
    m.Vertex(2, 0, 0);
    m.Vertex(0.5, 1.5, 0);
    m.Face({0, 1, 2});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    CountingUnfolder unfolder(&patch);
    unfolder.Unfold();
    EXPECT_DOUBLE_EQ(unfolder.GetThreshold(), 0.5);
    const CqvTxFace2D* f = patch.Faces()[0];
    EXPECT_DOUBLE_EQ(f->area, 3.0) << "twice the triangle's area";
    EXPECT_DOUBLE_EQ(f->inverseArea, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(f->inverseSquare, 1.0 / 9.0);
    // The corners in loop order: find the one at the origin.
    int k = 0;
    // The loop has no bound of its own: it ends because vertex 0 lies exactly at the origin. Which
    // corner the face's loop starts with is left open.
    while (f->points[k]->wx != 0.0 || f->points[k]->wy != 0.0)
        ++k;
    // The rest shape at a corner lays the triangle flat with that corner at the origin: h is the
    // length to the next corner, o how far the third corner lies along that side, and l its height
    // above it. So h * l is the doubled area, here 2 * 1.5 = 3.
    const CqvTxRestShape& r = f->rest[k];
    const bool nextIsB = f->points[(k + 1) % 3]->wx == 2.0;
    // Run the other way, the next corner would be (0.5,1.5) and h would be the square root of 2.5,
    // so the three numbers below hold for this direction only.
    ASSERT_TRUE(nextIsB) << "counter-clockwise loop";
    EXPECT_DOUBLE_EQ(r.h, 2.0);
    EXPECT_DOUBLE_EQ(r.o, 0.5);
    EXPECT_DOUBLE_EQ(r.l, 1.5);
    // A single triangle has three corners and three edges, so one index serves both.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(f->rest[i].l, 0.0);
        const CqvTxEdge2D* e = patch.Edges()[i];
        const CqvVect3<double> d = e->second->GetWorld() - e->first->GetWorld();
        // The weight is the inverse of the squared length on the surface: the side from (0,0) to
        // (2,0) weighs 1/4. Short edges therefore pull harder in the neighbour average.
        EXPECT_DOUBLE_EQ(e->weight, 1.0 / d.Dot(d));
        EXPECT_EQ(e->stamp, 0);
    }
}

// Three corners in one place give edges of length zero and a face of area zero, where inverse
// lengths and areas would divide by zero.
TEST(EnergyUnfolder, WeightlessNeighboursAndEmptyPatches) {
    Mesh m;
    m.Vertex(1, 1, 1);
    m.Vertex(1, 1, 1);
    m.Vertex(1, 1, 1);
    m.Face({0, 1, 2});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    // Gives the point a place of its own, so the average below can be recognised: without weighted
    // neighbours a point averages to where it already is. Both numbers are exact in binary, hence
    // the comparison without tolerance.
    patch.Points()[0]->u = 0.25, patch.Points()[0]->v = 0.5;
    CountingUnfolder unfolder(&patch);
    unfolder.Unfold();
    UpdateWeightSums(&patch);
    const CqvVect2<double> avg = GetNeighbourAverage(patch.Points()[0]);
    EXPECT_EQ(avg.x, 0.25);
    EXPECT_EQ(avg.y, 0.5);
    // A face without area is no failure: the run ends normally, leaves finite coordinates and
    // still reports its one face as one step.
    EXPECT_EQ(unfolder.Minimize(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(patch.Points()[i]->u) && std::isfinite(patch.Points()[i]->v));
    EXPECT_EQ(unfolder.steps, 1);

    // A patch without faces also succeeds, but never reaches a check, so there is no point at
    // which it could be cancelled.
    Mesh none;
    CqvTxUVPatch empty(&none.mesh);
    ASSERT_TRUE(empty.Build(none.AllFaces(), false));
    CountingUnfolder idle(&empty);
    idle.Unfold();
    EXPECT_EQ(idle.Minimize(), 0);
    EXPECT_EQ(idle.steps, 0);
    EXPECT_EQ(idle.checks, 0);
}

TEST(EnergyUnfolder, CollapsedStartHasNoSmoothingWeight) {
    Mesh m;
    Grid(m, 3, 3, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u = patch.Points()[i]->v = 0.0;
    // The second argument is the number of the check that cancels. Cancelling at the first one
    // ends the run with its weights already set, so they can be read without any sweep having
    // changed the layout.
    CountingUnfolder unfolder(&patch, 1);
    unfolder.Unfold();
    EXPECT_EQ(unfolder.Minimize(), -1);
    EXPECT_EQ(unfolder.GetSmoothingWeight(), 0.0);
    // The 3 by 3 grid has two triangles per cell, so 18 faces share the 100. Unlike the smoothing
    // weight, these two do not depend on the collapsed start.
    EXPECT_DOUBLE_EQ(unfolder.GetAreaWeight(), 100.0 / 18);
    EXPECT_DOUBLE_EQ(unfolder.GetShapeWeight(), 100.0 / 18);
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        EXPECT_TRUE(std::isfinite(patch.Points()[i]->u));
}

TEST(EnergyUnfolder, MinimisedLayoutConvergesAtTheFirstCheck) {
    Mesh m;
    Grid(m, 10, 8, 0.4, true, Bump);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.InitialLayout();
    CountingUnfolder first(&patch);
    first.Unfold();
    ASSERT_EQ(first.Minimize(), 0);
    // The first run has to need several iterations, or the smaller count expected of the second
    // would prove nothing.
    ASSERT_GT(first.GetIterationCount(), 1);
    ASSERT_EQ(first.GetResult(), CqvTxEnergyUnfolder::Result::Energy);
    // A copy is needed because the second run writes to the same points.
    const std::vector<double> firstU = [&] {
        std::vector<double> u;
        for (int i = 0; i < patch.Points().GetCount(); ++i)
            u.push_back(patch.Points()[i]->u);
        return u;
    }();
    // A second run starts where the first ended: it keeps that layout and
    // has little left to do.
    CountingUnfolder unfolder(&patch);
    unfolder.Unfold();
    EXPECT_EQ(unfolder.Minimize(), 0);
    EXPECT_LT(unfolder.GetIterationCount(), first.GetIterationCount());
    EXPECT_EQ(unfolder.GetResult(), CqvTxEnergyUnfolder::Result::Energy);
    // However few iterations a run takes, the steps it reports add up to the face count by the
    // end, so a progress bar still fills.
    EXPECT_EQ(unfolder.steps, patch.Faces().GetCount());
    EXPECT_EQ(unfolder.stepsAtCheck.front(), 0) << "no step before the first check";
    double moved = 0.0;
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        moved = std::max(moved, std::fabs(patch.Points()[i]->u - firstU[static_cast<std::size_t>(i)]));
    EXPECT_LT(moved, 0.5) << "not restarted from the conformal map (the patch is 4 wide)";
}

TEST(EnergyUnfolder, CancelAtTheFirstCheckStopsWithoutSteps) {
    Mesh m;
    Hemisphere(m, 12, 4, 1.0);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.InitialLayout();
    CountingUnfolder unfolder(&patch, 1);
    unfolder.Unfold();
    EXPECT_EQ(unfolder.Minimize(), -1);
    EXPECT_EQ(unfolder.GetIterationCount(), 0);
    EXPECT_EQ(unfolder.checks, 1);
    EXPECT_EQ(unfolder.steps, 0);
    // Cancelled at the second check: one step taken, still no progress
    // beyond the start's share.
    CountingUnfolder later(&patch, 2);
    later.Unfold();
    EXPECT_EQ(later.Minimize(), -1);
    EXPECT_EQ(later.GetIterationCount(), 1);
    EXPECT_EQ(later.checks, 2);
    // The start's share is a tenth of the faces, rounded down by the integer division: 84 faces
    // would give 8 steps.
    EXPECT_EQ(later.steps, patch.Faces().GetCount() / 10);
}

TEST(EnergyUnfolder, SeparatePartsEndSideBySide) {
    // Two triangles apart in space that lie across each other in texture
    // space: no term of the energy pulls them apart, the start has to.
    Mesh m;
    // The first triangle lies at height 0 and the second at height 1, with no vertex in common.
    // Projecting along z drops the height and lays one over the other.
    m.Vertex(0, 0, 0);
    m.Vertex(2, 0, 0);
    m.Vertex(0, 2, 0);
    m.Vertex(1.5, 1.5, 1);
    m.Vertex(-0.5, 0.5, 1);
    m.Vertex(1.8, -0.6, 1);
    m.Face({0, 1, 2});
    m.Face({3, 4, 5});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.ProjectAlongNormal(CqvVect3<double>(0, 0, 1));
    // Without a crossing at the start, its absence at the end would show nothing.
    ASSERT_TRUE(patch.HasCrossingEdges());
    CountingUnfolder unfolder(&patch);
    unfolder.Unfold();
    EXPECT_EQ(unfolder.Minimize(), 0);
    EXPECT_LT(unfolder.GetIterationCount(), CqvTxEnergyUnfolder::kMaxIterations);
    EXPECT_EQ(unfolder.steps, 2);
    EXPECT_FALSE(patch.HasCrossingEdges());
    EXPECT_EQ(unfolder.GetResult(), CqvTxEnergyUnfolder::Result::Energy);
    // Both keep their surface area.
    for (int i = 0; i < 2; ++i) {
        const CqvTxFace2D* f = patch.Faces()[i];
        // The cross product of two sides in texture space is twice the signed area, which matches
        // the doubled area field (4 and 4.5 here). A ratio near +1 thus also rules out a mirrored
        // triangle, which would give -1.
        const double d = (f->points[1]->u - f->points[0]->u) * (f->points[2]->v - f->points[0]->v) -
                         (f->points[2]->u - f->points[0]->u) * (f->points[1]->v - f->points[0]->v);
        EXPECT_NEAR(d / f->area, 1.0, 1e-3);
    }
}

TEST(EnergyUnfolder, StepsAddUpToTheFacesAndTheEnergyFalls) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> make;
    };
    const std::vector<Case> cases = {
        {"hemisphere", [](Mesh& m) { Hemisphere(m, 16, 6, 1.0); }},
        {"height field", [](Mesh& m) { Grid(m, 10, 8, 0.4, true, Bump); }},
        {"quad mesh", [](Mesh& m) { Grid(m, 6, 5, 1.0, false, Bump); }},
        {"grid with hole",
         [](Mesh& m) {
             Grid(m, 6, 6, 1.0, true, Bump,
                  [](int i, int j) { return i >= 2 && i <= 3 && j >= 2 && j <= 3; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        c.make(m);
        CqvTxUVPatch patch(&m.mesh);
        ASSERT_TRUE(patch.Build(m.AllFaces(), false));
        patch.InitialLayout();
        RecordingUnfolder unfolder(&patch);
        unfolder.Unfold();
        EXPECT_EQ(unfolder.Minimize(), 0);
        EXPECT_EQ(unfolder.steps, patch.Faces().GetCount());
        ASSERT_FALSE(unfolder.energies.empty());
        // Reported progress may stand still between two checks but must not go back.
        for (std::size_t i = 1; i < unfolder.stepsAtCheck.size(); ++i)
            EXPECT_LE(unfolder.stepsAtCheck[i - 1], unfolder.stepsAtCheck[i]);
        // Only the end is compared with the start here; the descent from check to check is tested
        // on the height fields below.
        EXPECT_LE(unfolder.GetEnergy(), unfolder.energies.front());
        EXPECT_LT(unfolder.GetIterationCount(), CqvTxEnergyUnfolder::kMaxIterations) << "converges";
        EXPECT_FALSE(patch.HasCrossingEdges());
    }
}

// A factorisation of a large chart costs many steps: there one serves every
// step after the conformal map's, and the remembered gradients make up for
// its growing age; small charts renew theirs every second step.
TEST(EnergyUnfolder, LargeChartsFactoriseOnceForAllSteps) {
    struct Case {
        const char* name;
        int columns, rows;
        double spacing;
        bool large;
    };
    const std::vector<Case> cases = {
        {"small height field", 10, 8, 0.4, false},
        {"large height field", 40, 36, 0.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        Grid(m, c.columns, c.rows, c.spacing, true, Bump);
        CqvTxUVPatch patch(&m.mesh);
        ASSERT_TRUE(patch.Build(m.AllFaces(), false));
        // Ties the cases to the constant: the grids have 10 * 8 * 2 = 160 and 40 * 36 * 2 = 2880
        // faces, and a limit moved past either fails here rather than in the counts below.
        ASSERT_EQ(patch.Faces().GetCount() > CqvTxEnergyUnfolder::kSmallChart, c.large);
        patch.InitialLayout();
        RecordingUnfolder unfolder(&patch);
        unfolder.Unfold();
        ASSERT_EQ(unfolder.Minimize(), 0);
        ASSERT_EQ(unfolder.GetResult(), CqvTxEnergyUnfolder::Result::Energy);
        const int steps = unfolder.GetIterationCount();
        // With one or two steps, renewing every second step and factorising once would give the
        // same count.
        ASSERT_GT(steps, 2);
        // For a small chart, 5 steps need at least 1 + 6 / 2 = 4 factorisations: the conformal
        // map's and those of steps 1, 3 and 5. More are accepted, fewer are not.
        if (c.large)
            EXPECT_EQ(unfolder.GetFactorisationCount(), 2) << "the conformal map's and the first step's";
        else
            EXPECT_GE(unfolder.GetFactorisationCount(), 1 + (steps + 1) / 2);
        // Each check's energy at most the last one's: the stale steps still
        // descend.
        for (std::size_t i = 1; i < unfolder.energies.size(); ++i)
            EXPECT_LE(unfolder.energies[i], unfolder.energies[i - 1] * (1.0 + 1e-12)) << "check " << i;
        // A run that stood still would pass the descent check above; this one demands real
        // progress.
        EXPECT_LT(unfolder.energies.back(), 0.9 * unfolder.energies.front())
            << "well below the conformal map's";
        // Not yet fitted to the texture: only the turns and crossings count.
        const ChartReport report = CheckChart(patch);
        EXPECT_EQ(report.flipped, 0) << report.Describe();
        EXPECT_EQ(report.overlapping, 0) << report.Describe();
    }
}

TEST(EnergyUnfolder, DevelopableStripUnfoldsNearlyIsometrically) {
    Mesh m;
    Cylinder(m, 12, 4, 1.0, 2.0, std::numbers::pi);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.InitialLayout();
    CountingUnfolder unfolder(&patch);
    unfolder.Unfold();
    ASSERT_EQ(unfolder.Minimize(), 0);
    // Lengths in texture space over lengths on the surface: one scale.
    double lo = INFINITY, hi = 0.0;
    for (int i = 0; i < patch.Edges().GetCount(); ++i) {
        const CqvTxEdge2D* e = patch.Edges()[i];
        const CqvVect3<double> d = e->second->GetWorld() - e->first->GetWorld();
        // A map that keeps all lengths gives 1 for every edge, so the spread between lo and hi
        // measures the stretching.
        const double r = e->GetLength(-1) / std::sqrt(d.Dot(d));
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // The smoothing term bends lengths a little; the areas are kept.
    EXPECT_GT(lo, 0.75);
    EXPECT_LT(hi, 1.25);
    // The total is halved because it sums the doubled area fields, while the area in texture space
    // is the plain one.
    EXPECT_NEAR(patch.GetAreaUV() / (0.5 * patch.GetTotalArea(false)), 1.0, 0.03)
        << "area fields are doubled";
}

// One point's share of the energy, with the rest frame of each face taken
// at its corner 0.
double Share(const CqvTxEnergyUnfolder& unfolder, const CqvTxPoint2D* p) {
    const CqvVect2<double> avg = GetNeighbourAverage(p);
    double e =
        unfolder.GetSmoothingWeight() * ((p->u - avg.x) * (p->u - avg.x) + (p->v - avg.y) * (p->v - avg.y));
    for (int j = 0; j < p->faces.GetCount(); ++j) {
        const CqvTxFace2D* f = p->faces[j];
        // Finds which corner of the face p is, so that n and a follow it in loop order and d keeps
        // the sign of the face's orientation.
        const int k = f->points[0] == p ? 0 : (f->points[1] == p ? 1 : 2);
        const CqvTxPoint2D* n = f->points[(k + 1) % 3];
        const CqvTxPoint2D* a = f->points[(k + 2) % 3];
        const double d = (n->u - p->u) * (a->v - p->v) - (a->u - p->u) * (n->v - p->v);
        // This is the squared relative error of the doubled area: for a face of 3 laid out as 2.4
        // it is 0.6 * 0.6 / 9 = 0.04, whatever the size of the face.
        e += unfolder.GetAreaWeight() * f->inverseSquare * (d - f->area) * (d - f->area);
        // Any corner's frame would do: turning the frame turns the gradients of u and v together
        // and leaves their dot product, m below, unchanged.
        const CqvTxRestShape& r = f->rest[0];
        const CqvTxPoint2D* p0 = f->points[0];
        const double u1 = f->points[1]->u - p0->u, v1 = f->points[1]->v - p0->v;
        const double u2 = f->points[2]->u - p0->u, v2 = f->points[2]->v - p0->v;
        // The map is linear on the face, so its derivative along the first side is (u1, v1) / h,
        // and taking that part out of the third corner leaves the derivative across it. With h =
        // 2, o = 0.5, l = 1.5, an undistorted face gives (1, 0) and (0, 1), so m = 0; moving the
        // third corner to u2 = 2 makes c2u = 1 and m = 1.
        const double c2u = (u2 - u1 * r.o / r.h) / r.l, c2v = (v2 - v1 * r.o / r.h) / r.l;
        const double m = (u1 / r.h) * (v1 / r.h) + c2u * c2v;
        e += unfolder.GetShapeWeight() * m * m;
    }
    return e;
}

TEST(EnergyUnfolder, EachMoveMinimisesThePointsShare) {
    Mesh m;
    Hemisphere(m, 10, 4, 1.0);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.InitialLayout();
    CountingUnfolder unfolder(&patch, 1);
    unfolder.Unfold();
    ASSERT_EQ(unfolder.Minimize(), -1); // weights set, layout not yet settled
    // The fixed seed makes every run test the same layout. The jitter takes the points away from
    // the starting layout, so the sweep has something to correct.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u += jitter(rng), patch.Points()[i]->v += jitter(rng);
    std::vector<std::pair<double, double>> before;
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        before.emplace_back(patch.Points()[i]->u, patch.Points()[i]->v);
    ASSERT_TRUE(unfolder.Sweep());
    // The first point moved from the old layout; put the others back.
    CqvTxPoint2D* p = patch.Points()[0];
    const double u = p->u, v = p->v;
    // The later points moved after this one. Its share must be measured against the neighbours it
    // saw, or the minimum would lie elsewhere.
    for (int i = 1; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u = before[static_cast<std::size_t>(i)].first,
        patch.Points()[i]->v = before[static_cast<std::size_t>(i)].second;
    // A point that had not moved would make the comparisons below say little about the sweep.
    ASSERT_NE(u, before[0].first);
    // Along one axis the share is a parabola opening upwards, so two probes suffice: if the
    // minimum were more than h / 2 away, the probe on that side would come out lower.
    const double h = 1e-4;
    // u minimises the share along u with v as it was, and v along v.
    p->v = before[0].second;
    p->u = u;
    const double atU = Share(unfolder, p);
    p->u = u + h;
    EXPECT_GE(Share(unfolder, p), atU);
    p->u = u - h;
    EXPECT_GE(Share(unfolder, p), atU);
    // Back to the old u: both coordinates of a move are worked out from the same old position, not
    // v from the new u.
    p->u = before[0].first;
    p->v = v;
    const double atV = Share(unfolder, p);
    p->v = v + h;
    EXPECT_GE(Share(unfolder, p), atV);
    p->v = v - h;
    EXPECT_GE(Share(unfolder, p), atV);
}

TEST(EnergyUnfolder, DivergingSweepLeavesTheLaterPoints) {
    Mesh m;
    Grid(m, 2, 2, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.ProjectAlongNormal(CqvVect3<double>(0, 0, 1));
    CountingUnfolder unfolder(&patch, 1);
    unfolder.Unfold();
    ASSERT_EQ(unfolder.Minimize(), -1); // sets the weights
    // Scaled only after the weights are set, so the sweep meets a layout far out of proportion to
    // the weights and rest areas it works with.
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u *= 1e11, patch.Points()[i]->v *= 1e11;
    std::vector<double> before;
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        before.push_back(patch.Points()[i]->u);
    // The sweep reports divergence through its result and stops at the point where it happens.
    EXPECT_FALSE(unfolder.Sweep());
    int moved = 0;
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        moved += patch.Points()[i]->u != before[static_cast<std::size_t>(i)];
    EXPECT_LE(moved, 1) << "only the point that diverged was written";
    // Starts at 1 because points are swept in index order and the first one may have been written
    // before the sweep gave up.
    for (int i = 1; i < patch.Points().GetCount(); ++i)
        EXPECT_EQ(patch.Points()[i]->u, before[static_cast<std::size_t>(i)]);
}

} // namespace
