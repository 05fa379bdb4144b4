// Complete layouts of patches into the unit square, and the transforms of
// the patch layout.
#include "ChartChecker.h"
#include "PatchFixtures.h"
#include "TestUnfolder.h"

#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPatchLayout.h"
#include "texture/CqvTxPoint2D.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace txtest;

namespace {

// The fields start at -5, a value Layout has no reason to write, so a test can tell an output left
// alone (-5) from one set to zero.
struct LayoutResult {
    int width = -5, height = -5, status = -5;
};

// Runs one layout with alignment angle 0 and face 0. With energy set it first attaches a new
// CountingUnfolder and keeps no pointer to it; a test that needs its counters fetches it again
// through GetUnfolder. The other outputs come back in the result.
LayoutResult RunLayout(CqvTxUVPatch& patch, int resolution, bool energy, bool search = true,
                       int cancelAt = 0) {
    if (energy)
        patch.SetUnfolder(new CountingUnfolder(&patch, cancelAt));
    LayoutResult r;
    patch.Layout(resolution, r.width, r.height, energy, search, 0.0, 0, r.status);
    return r;
}

// Only prints the chart's figures and records the largest distortion as a test property; it checks
// nothing, so a worse distortion alone does not fail here.
void ReportDistortion(const char* name, const ChartReport& report) {
    std::cout << "[ chart    ] " << name << ": " << report.Describe() << "\n";
    ::testing::Test::RecordProperty(std::string(name) + "_max_distortion",
                                    std::to_string(report.maxDistortion));
}

// One mesh with its expected status. The name also becomes the suffix of the test's name, so it
// must be unique and hold only letters, digits and underscores. Set clean to false where the chart
// cannot be free of faults; the bounds, invariants and status are still checked then.
struct ShapeCase {
    const char* name;
    std::function<void(Mesh&)> make;
    int status;
    bool clean;
};

class LayoutShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LayoutShapes, EnergyLayoutStatusAndChart) {
    const ShapeCase& c = GetParam();
    Mesh m;
    c.make(m);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    const LayoutResult r = RunLayout(patch, 256, true);
    EXPECT_EQ(r.status, c.status);
    EXPECT_GT(r.width, 2);
    EXPECT_GT(r.height, 2);
    // 8192 is the largest side a layout may have; LargeRequestsAreScaledDownToTheLargestSide
    // drives a request into that limit.
    EXPECT_LE(std::max(r.width, r.height), 8192);
    const ChartReport report = CheckChart(patch);
    ReportDistortion(c.name, report);
    EXPECT_EQ(report.invariants, "");
    EXPECT_EQ(report.outside, 0) << "every layout ends normalised";
    if (c.clean) {
        EXPECT_TRUE(report.Clean()) << report.Describe();
    }
    // Status 1 is also given for closed or degenerate patches, but for these shapes it has to
    // agree with the crossing test in both directions.
    EXPECT_EQ(patch.HasCrossingEdges(), r.status == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LayoutShapes,
    ::testing::Values(ShapeCase{"hemisphere", [](Mesh& m) { Hemisphere(m, 24, 8, 1.0); }, 0, true},
                      ShapeCase{"height_field", [](Mesh& m) { Grid(m, 16, 12, 0.3, true, Bump); }, 0, true},
                      ShapeCase{"grid", [](Mesh& m) { Grid(m, 6, 4, 1.0, true); }, 0, true},
                      ShapeCase{"quad_mesh", [](Mesh& m) { Grid(m, 6, 5, 1.0, false, Bump); }, 0, true},
                      ShapeCase{"grid_with_hole",
                                [](Mesh& m) {
                                    // The predicate picks the cells whose i and j are both 2 or 3,
                                    // the middle four of 36, so the patch has an inner boundary
                                    // besides its outer one.
                                    Grid(m, 6, 6, 1.0, true, Bump,
                                         [](int i, int j) { return i >= 2 && i <= 3 && j >= 2 && j <= 3; });
                                },
                                0, true},
                      // A tube folds over itself whatever is done: status 1, yet the
                      // layout is oriented, scaled and normalised all the same.
                      ShapeCase{"open_cylinder", [](Mesh& m) { Cylinder(m, 16, 4, 1.0, 3.0); }, 1, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// A cube has no boundary to unfold from. Layout must report status 1 without writing the sizes or
// moving a point, unlike the degenerate inputs below, which set both sizes to 0.
TEST(Layout, ClosedPatchIsLeftAsItWas) {
    Mesh m;
    Cube(m);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u = 0.5 * i, patch.Points()[i]->v = -1.0 * i;
    // Both runs use the same patch and compare exactly with the values set above, so the second
    // also starts from untouched coordinates.
    for (bool energy : {false, true}) {
        const LayoutResult r = RunLayout(patch, 64, energy);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.width, -5);
        EXPECT_EQ(r.height, -5);
        for (int i = 0; i < patch.Points().GetCount(); ++i) {
            EXPECT_EQ(patch.Points()[i]->u, 0.5 * i);
            EXPECT_EQ(patch.Points()[i]->v, -1.0 * i);
        }
    }
}

// With cancelAt at 1 the unfolder completes no step. The initial layout of the hemisphere has no
// crossings, so the status is -1 rather than 1, and the chart is still scaled and normalised to
// the unit square.
TEST(Layout, CancelledWithoutCrossingsGivesMinusOneAndAFullLayout) {
    Mesh m;
    Hemisphere(m, 12, 4, 1.0);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    const LayoutResult r = RunLayout(patch, 64, true, true, 1);
    EXPECT_EQ(r.status, -1);
    // The cast holds because RunLayout attached a CountingUnfolder to this patch, which it does
    // only when energy is true.
    EXPECT_EQ(static_cast<CountingUnfolder*>(patch.GetUnfolder())->steps, 0);
    EXPECT_GT(r.width, 2);
    const ChartReport report = CheckChart(patch);
    EXPECT_EQ(report.outside, 0);
    EXPECT_FALSE(patch.HasCrossingEdges());
}

TEST(Layout, ResolutionGivesTexelsAndOneTexelMargin) {
    // A 2 x 1 rectangle: projected it stands upright (u = y, v = -x); the
    // search lays it down.
    Mesh m;
    Grid(m, 4, 2, 0.5, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    const LayoutResult r = RunLayout(patch, 100, false);
    EXPECT_EQ(r.status, 0);
    // The resolution is the square root of the texture area in texels. An area of 2 gives sides of
    // 100 * sqrt(2) = 141.42 and 100 / sqrt(2) = 70.71; a texel of margin on either side makes
    // 143.42 by 72.71, which needs 144 by 73 whole texels.
    EXPECT_EQ(r.width, 144);
    EXPECT_EQ(r.height, 73);
    double u0 = INFINITY, v0 = INFINITY, u1 = -INFINITY, v1 = -INFINITY;
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        u0 = std::min(u0, patch.Points()[i]->u);
        v0 = std::min(v0, patch.Points()[i]->v);
        u1 = std::max(u1, patch.Points()[i]->u);
        v1 = std::max(v1, patch.Points()[i]->v);
    }
    // Coordinates are divided by the whole texture size, so the margin of one texel appears as
    // 1/144 in u and 1/73 in v, and multiplying by the size gives lengths in texels again.
    EXPECT_NEAR(u0, 1.0 / 144, 1e-9);
    EXPECT_NEAR(v0, 1.0 / 73, 1e-9);
    EXPECT_NEAR((u1 - u0) * 144, 100 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR((v1 - v0) * 73, 100 / std::sqrt(2.0), 1e-6);
}

TEST(Layout, LargeRequestsAreScaledDownToTheLargestSide) {
    Mesh m;
    Grid(m, 4, 2, 0.5, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    // A resolution of 1048576 would make the long side about 1.48 million texels. Both sides must
    // shrink by one factor, so the 2 to 1 shape survives; the 3 taken off each side below allows
    // for margins and rounding.
    const LayoutResult r = RunLayout(patch, 1 << 20, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_LE(r.width, 8192);
    EXPECT_GE(r.width, 8190);
    EXPECT_NEAR(static_cast<double>(r.width - 3) / (r.height - 3), 2.0, 1e-3);
    EXPECT_TRUE(CheckChart(patch).Clean());
}

TEST(Layout, DegenerateInputsGiveNoTexture) {
    // Collinear corners have no texture area.
    Mesh line;
    // The corners lie at 0, 1 and 3 on the x axis, so they are distinct and Build accepts the
    // face, yet its area is zero and no scale can give it the requested number of texels.
    line.Vertex(0, 0, 0);
    line.Vertex(1, 0, 0);
    line.Vertex(3, 0, 0);
    line.Face({0, 1, 2});
    CqvTxUVPatch flat(&line.mesh);
    ASSERT_TRUE(flat.Build(line.AllFaces(), false));
    for (bool energy : {false, true}) {
        const LayoutResult r = RunLayout(flat, 64, energy);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
    }
    // A resolution below one texel is refused before anything moves.
    Mesh m;
    Grid(m, 2, 2, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    for (int resolution : {0, -3}) {
        const LayoutResult r = RunLayout(patch, resolution, false);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
        // No layout has run on this patch yet, so a u of exactly zero shows that the refusal came
        // before even the projection.
        EXPECT_EQ(patch.Points()[4]->u, 0.0);
    }
    // So is an angle that is not a number, when the edge is to be aligned.
    {
        LayoutResult bad;
        // The search is off here, since the angle matters only when the patch is turned to an
        // edge.
        patch.Layout(32, bad.width, bad.height, false, false, NAN, 0, bad.status);
        EXPECT_EQ(bad.status, 1);
        EXPECT_EQ(bad.width, 0);
        EXPECT_EQ(patch.Points()[4]->u, 0.0);
    }
    // No unfolder attached: the initial layout stands.
    const LayoutResult r = [&] {
        // Layout is called directly because RunLayout would attach an unfolder when energy is
        // true. The earlier runs on this patch had energy off, so it has none.
        LayoutResult out;
        patch.Layout(32, out.width, out.height, true, false, 0.0, 0, out.status);
        return out;
    }();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(CheckChart(patch).Clean());
}

TEST(Layout, PlanarPatchKeepsLengthsAndAreas) {
    // A quad mesh in a tilted plane, moved by the world transform.
    Mesh m;
    // The height is linear in x and y, so all the quads lie in one plane and an exact flattening
    // exists.
    Grid(m, 5, 3, 0.7, false, [](double x, double y) { return 0.4 * x - 0.3 * y; });
    // The matrix is stored column by column: a rotation about x with cosine 0.6 and sine 0.8, then
    // the translation (3, -2, 1). As 0.36 + 0.64 = 1, it changes no length.
    double t[16] = {1, 0, 0, 0, 0, 0.6, 0.8, 0, 0, -0.8, 0.6, 0, 3, -2, 1, 1};
    std::copy(t, t + 16, m.mesh.worldTransform);
    for (bool energy : {false, true}) {
        SCOPED_TRACE(energy ? "energy" : "projection");
        CqvTxUVPatch patch(&m.mesh);
        ASSERT_TRUE(patch.Build(m.AllFaces(), false));
        const LayoutResult r = RunLayout(patch, 128, energy, false);
        EXPECT_EQ(r.status, 0);
        double lo = INFINITY, hi = 0.0;
        for (int i = 0; i < patch.Edges().GetCount(); ++i) {
            const CqvTxEdge2D* e = patch.Edges()[i];
            // u and v are normalised by different sizes, so each is scaled back by its own before
            // lengths are compared; otherwise a texture that is not square would seem to distort
            // the edges.
            const double du = (e->second->u - e->first->u) * r.width;
            const double dv = (e->second->v - e->first->v) * r.height;
            const CqvVect3<double> d = e->second->GetWorld() - e->first->GetWorld();
            const double ratio = std::sqrt(du * du + dv * dv) / std::sqrt(d.Dot(d));
            lo = std::min(lo, ratio);
            hi = std::max(hi, ratio);
        }
        // The number of texels per world unit is left open; what counts is that the smallest and
        // largest ratio over the edges agree.
        EXPECT_LT(hi / lo - 1.0, 1e-6);
        const ChartReport report = CheckChart(patch);
        EXPECT_TRUE(report.Clean()) << report.Describe();
        EXPECT_LT(report.maxDistortion - 1.0, 1e-6);
    }
}

// A box 30 wide and 10 high must come out 10 wide and 30 high. Layout relies on this final turn:
// the upright rectangle in ResolutionGivesTexelsAndOneTexelMargin ends up lying down.
TEST(PatchLayout, SearchRotationEndsAQuarterTurnOn) {
    Mesh m;
    Grid(m, 1, 1, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    const double rect[4][2] = {{0, 0}, {30, 0}, {0, 10}, {30, 10}};
    for (int i = 0; i < 4; ++i)
        patch.Points()[i]->u = rect[i][0], patch.Points()[i]->v = rect[i][1];
    CqvTxPatchLayout layout(&patch);
    layout.SearchRotation();
    double u0, u1, v0, v1;
    layout.GetBoundsExact(u0, u1, v0, v1);
    EXPECT_NEAR(u1 - u0, 10.0, 1e-9);
    EXPECT_NEAR(v1 - v0, 30.0, 1e-9);
    // The bounds with their margin.
    double w0, w1, x0, x1;
    // GetBounds widens the exact box by one unit, checked here at the lower u and the upper v.
    layout.GetBounds(w0, w1, x0, x1);
    EXPECT_DOUBLE_EQ(w0, u0 - 1);
    EXPECT_DOUBLE_EQ(x1, v1 + 1);
}

TEST(PatchLayout, AlignToEdgeTurnsTheFirstEdgeToTheAngle) {
    struct Case {
        double du, dv, angle;
    };
    // The cases include vertical edges in both directions, where a slope dv / du would divide by
    // zero, and one pointing to negative u, which must be turned by half a turn rather than taken
    // as aligned. The edge (1, 1) at angle 0, for example, must become (1.414, 0).
    const Case cases[] = {{0, -2, 0},
                          {0, 2, 0},
                          {-3, 0, 0},
                          {1, 1, 0},
                          {2, 0, std::numbers::pi / 2},
                          {0, -1, -std::numbers::pi / 4}};
    for (const Case& c : cases) {
        Mesh m;
        m.Vertex(0, 0, 0);
        m.Vertex(1, 0, 0);
        m.Vertex(0, 1, 0);
        m.Face({0, 1, 2});
        CqvTxUVPatch patch(&m.mesh);
        ASSERT_TRUE(patch.Build(m.AllFaces(), false));
        const CqvTxFace2D* f = patch.Faces()[0];
        f->points[0]->u = 5, f->points[0]->v = 5;
        f->points[1]->u = 5 + c.du, f->points[1]->v = 5 + c.dv;
        CqvTxPatchLayout layout(&patch);
        layout.AlignToEdge(c.angle, 0);
        // Only the difference of the two end points is compared, so the test fixes the edge's
        // direction and length but not the centre of the turn.
        const double du = f->points[1]->u - f->points[0]->u;
        const double dv = f->points[1]->v - f->points[0]->v;
        const double len = std::hypot(c.du, c.dv);
        EXPECT_NEAR(du, len * std::cos(c.angle), 1e-9) << c.du << " " << c.dv;
        EXPECT_NEAR(dv, len * std::sin(c.angle), 1e-9) << c.du << " " << c.dv;
    }
    // An index outside the faces turns nothing.
    Mesh m;
    Grid(m, 1, 1, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.Points()[1]->u = 4.0;
    CqvTxPatchLayout layout(&patch);
    layout.AlignToEdge(1.0, 9);
    layout.AlignToEdge(1.0, -1);
    EXPECT_EQ(patch.Points()[1]->u, 4.0);
}

TEST(PatchLayout, FlipsAndTurnsUndoThemselves) {
    Mesh m;
    Grid(m, 2, 1, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    std::vector<std::pair<double, double>> start;
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        patch.Points()[i]->u = 0.1 + 0.13 * i;
        patch.Points()[i]->v = 0.7 - 0.09 * i;
        start.emplace_back(patch.Points()[i]->u, patch.Points()[i]->v);
    }
    CqvTxPatchLayout layout(&patch);
    layout.RotateUVClockwise();
    // A clockwise turn maps (u, v) to (v, 1 - u) within the unit square: (0.1, 0.7) becomes (0.7,
    // 0.9).
    EXPECT_DOUBLE_EQ(patch.Points()[0]->u, 0.7);
    EXPECT_DOUBLE_EQ(patch.Points()[0]->v, 0.9);
    layout.RotateUVCounterClockwise();
    layout.FlipU();
    layout.FlipU();
    layout.FlipV();
    layout.FlipV();
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        EXPECT_NEAR(patch.Points()[i]->u, start[static_cast<std::size_t>(i)].first, 1e-15);
        EXPECT_NEAR(patch.Points()[i]->v, start[static_cast<std::size_t>(i)].second, 1e-15);
    }
    // Scaling is about the origin and comes before the shift, so the shift is not scaled: point 2
    // goes from (0.36, 0.52) to (1.72, 0.56).
    layout.ScaleU(2.0);
    layout.ScaleV(3.0);
    layout.Translate(1.0, -1.0);
    EXPECT_NEAR(patch.Points()[2]->u, 2 * start[2].first + 1.0, 1e-15);
    EXPECT_NEAR(patch.Points()[2]->v, 3 * start[2].second - 1.0, 1e-15);
}

TEST(PatchLayout, StretchIsTheLargestImageToTextureRatio) {
    Mesh m;
    Grid(m, 1, 1, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    // Texture coordinates equal to world x and y give each edge its true length in the texture, so
    // the expected stretch is simply the magnification of the shot.
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u = patch.Points()[i]->wx, patch.Points()[i]->v = patch.Points()[i]->wy;
    CqvTxPatchLayout layout(&patch);
    EXPECT_EQ(layout.GetStretch(), 1.0) << "no shot sees an edge";
    // Shot 3 sees the whole patch at three times the size, shot 4 one point.
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        CqvTxPoint2D* p = patch.Points()[i];
        p->shotProjections[3] = CqvVect3<double>(3 * p->wx, 3 * p->wy, 1);
    }
    // No edge has both ends in shot 4, so its far-off point must not count; pairing it with
    // another shot's projection would spoil the result of 3.
    patch.Points()[0]->shotProjections[4] = CqvVect3<double>(100, 100, 1);
    EXPECT_NEAR(layout.GetStretch(), 3.0, 1e-12);
    layout.SetSize(3, 4);
    int w = 0, h = 0;
    layout.GetSize(w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 4);
}

} // namespace

namespace {

TEST(InitialLayout, FlattensWhereTheProjectionFolds) {
    Mesh m;
    Cylinder(m, 18, 4, 1.0, 2.0, 1.5 * std::numbers::pi);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    // The projection is made explicitly first to prove that it folds for this mesh; without that,
    // a crossing-free initial layout would show nothing.
    patch.ProjectAlongNormal(patch.GetAverageNormal());
    ASSERT_TRUE(patch.HasCrossingEdges()) << "three quarters of a tube fold over in projection";
    patch.InitialLayout();
    EXPECT_FALSE(patch.HasCrossingEdges());
    // Without energy the layout is the plain projection: still folded.
    CqvTxUVPatch plain(&m.mesh);
    ASSERT_TRUE(plain.Build(m.AllFaces(), false));
    const LayoutResult r = RunLayout(plain, 64, false);
    EXPECT_EQ(r.status, 1);
    // A folded layout still reports status 1 but is normalised, so no point lies outside the unit
    // square.
    EXPECT_EQ(CheckChart(plain).outside, 0);
}

// A second patch on the same mesh is projected by hand as the reference. The comparison is exact,
// so InitialLayout must leave a closed patch with the plain projection and apply no further step
// to it.
TEST(InitialLayout, ClosedPatchKeepsItsProjection) {
    Mesh m;
    Cube(m);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    patch.InitialLayout();
    CqvTxUVPatch projected(&m.mesh);
    ASSERT_TRUE(projected.Build(m.AllFaces(), false));
    projected.ProjectAlongNormal(projected.GetAverageNormal());
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        EXPECT_EQ(patch.Points()[i]->u, projected.Points()[i]->u);
        EXPECT_EQ(patch.Points()[i]->v, projected.Points()[i]->v);
    }
}

} // namespace
