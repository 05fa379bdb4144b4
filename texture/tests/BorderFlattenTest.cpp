// Border loops of patches and the 3-D flattening that pulls a curved patch
// flat by its longest loop.
#include "ChartChecker.h"
#include "PatchFixtures.h"

#include "texture/CqvTx3DUnfoldProjection.h"
#include "texture/CqvTxBorderPoint2D.h"
#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPatchBorder.h"
#include "texture/CqvTxPoint2D.h"

#include <gtest/gtest.h>

#include <set>

using namespace txtest;

namespace {

// Faces of the layout turning against the first one (or without area).
int CountFlips(const CqvTxUVPatch& patch) {
    int flips = 0;
    double first = 0.0;
    for (int i = 0; i < patch.Faces().GetCount(); ++i) {
        const CqvTxFace2D* f = patch.Faces()[i];
        const CqvTxPoint2D *a = f->points[0], *b = f->points[1], *c = f->points[2];
        // D is twice the signed area in the texture plane, positive for a counter-clockwise turn:
        // corners (0,0), (1,0), (0,1) give 1 * 1 - 0 * 0 = 1. A face with more corners is judged
        // by its first three.
        const double d = (b->u - a->u) * (c->v - a->v) - (b->v - a->v) * (c->u - a->u);
        if (i == 0)
            first = d;
        // Written as a negated >= so that a NaN area counts as a flip too; a plain < would let it
        // pass.
        if (!(std::fabs(d) >= 1e-10) || d * first < 0)
            ++flips;
    }
    return flips;
}

TEST(PatchBorder, SingleTriangleLoopEndsAtItsStart) {
    Mesh m;
    m.Vertex(0, 0, 0);
    m.Vertex(1, 0, 0);
    m.Vertex(0, 1, 0);
    m.Face({0, 1, 2});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    CqvTxPatchBorder border(&patch);
    ASSERT_EQ(border.Trace(), 1);
    // The walk sets out from the first end of the patch's first edge and lists that point last, so
    // loop[0] is already its neighbour.
    const CqvTxPoint2D* start = patch.Edges()[0]->first;
    CqvCollection<CqvTxBorderPoint2D*>& loop = border.GetLoop(0);
    ASSERT_EQ(loop.GetCount(), 3);
    EXPECT_EQ(loop[2]->point, start);
    EXPECT_EQ(loop[0]->point, start->edges[0]->GetOther(start))
        << "the walk takes the start's first border edge";
    EXPECT_NE(loop[1]->point, start);
    EXPECT_NE(loop[1]->point, loop[0]->point);
    EXPECT_NEAR(border.GetLength(0), 2.0 + std::sqrt(2.0), 1e-12);
    EXPECT_EQ(border.GetLongest(), 0);
    EXPECT_EQ(patch.borderStamp, 1);
    // The copy carries the point's data.
    EXPECT_EQ(loop[0]->x, loop[0]->point->x);
}

TEST(PatchBorder, HoleGivesTwoLoopsAndClosedSurfaceNone) {
    Mesh m;
    // The callback takes out the middle 2 x 2 cells of the 4 x 4 grid: the outer border is 4 * 4 =
    // 16 long, the hole's 4 * 2 = 8.
    Grid(m, 4, 4, 1.0, true, nullptr, [](int i, int j) { return i >= 1 && i <= 2 && j >= 1 && j <= 2; });
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    CqvTxPatchBorder border(&patch);
    ASSERT_EQ(border.Trace(), 2);
    const int longest = border.GetLongest();
    ASSERT_GE(longest, 0);
    EXPECT_NEAR(border.GetLength(longest), 16.0, 1e-12);
    // With exactly two loops, asserted above, 1 - longest is the index of the other one.
    EXPECT_NEAR(border.GetLength(1 - longest), 8.0, 1e-12);
    EXPECT_EQ(border.GetLoop(longest).GetCount(), 16);

    Mesh cube;
    Cube(cube);
    CqvTxUVPatch closed(&cube.mesh);
    ASSERT_TRUE(closed.Build(cube.AllFaces(), false));
    CqvTxPatchBorder none(&closed);
    // No border at all is a valid result of 0, distinct from the -1 of a border that does not
    // close. GetLongest then gives -1, which is no index for GetLoop.
    EXPECT_EQ(none.Trace(), 0);
    EXPECT_EQ(none.GetLongest(), -1);
}

TEST(PatchBorder, OpenChainFailsAndTheOwnLoopIsRefused) {
    Mesh m;
    m.Vertex(0, 0, 0);
    m.Vertex(1, 0, 0);
    m.Vertex(0, 1, 0);
    m.Face({0, 1, 2});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    // One side seen as inner: the border is an open chain of two edges.
    CqvTxEdge2D* side = patch.Edges()[1];
    // Listing the one face twice gives the side two faces, as an inner edge has, which leaves only
    // the other two sides on the border.
    side->faces.Add(side->faces[0]);
    CqvTxPatchBorder border(&patch);
    EXPECT_EQ(border.Trace(), -1);
    EXPECT_EQ(border.GetLoopCount(), 0);

    // A marker value that no step here writes, so that any write to u by Run would show.
    for (int i = 0; i < 3; ++i)
        patch.Points()[i]->u = 7.0;
    CqvTx3DUnfoldProjection own(&patch);
    EXPECT_FALSE(own.IsUsable());
    own.Run();
    EXPECT_EQ(own.GetSweepCount(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(patch.Points()[i]->u, 7.0) << "no flattening without a closed loop";
    // Takes the doubled entry out again before the patch is destroyed. The checks since it was
    // added are EXPECTs, which carry on after a failure, so they do not skip this line.
    side->faces.Erase(1, 2);
}

TEST(Flattening, FlatPatchHasNoHeightAndStaysUntangled) {
    Mesh m;
    Grid(m, 5, 4, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    CqvTxPatchBorder border(&patch);
    ASSERT_EQ(border.Trace(), 1);
    CqvTx3DUnfoldProjection flat(&patch, &border.GetLoop(border.GetLongest()));
    EXPECT_EQ(flat.GetInitialHeight(), 0.0);
    // 5 x 4 unit cells: area 20, and an outer loop of 2 * (5 + 4) = 18.
    EXPECT_NEAR(flat.GetArea3D(), 20.0, 1e-9);
    EXPECT_NEAR(flat.GetLoopLength(), 18.0, 1e-9);
    flat.Run();
    EXPECT_LE(flat.GetSweepCount(), 2) << "flat and consistent at once";
    EXPECT_EQ(CountFlips(patch), 0);
    EXPECT_FALSE(patch.HasCrossingEdges());
    // World positions stay; only the working ones moved into the frame.
    EXPECT_EQ(patch.Points()[7]->wx, 1.0);
    // A row has six points, one more than its cells, so point 7 is the second of the second row,
    // at (1, 1).
    EXPECT_EQ(patch.Points()[7]->wy, 1.0);
    EXPECT_NE(patch.Points()[7]->x, 1.0);
}

TEST(Flattening, CurvedPatchesComeOutFlatAndOneWay) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> make;
    };
    const std::vector<Case> cases = {
        {"hemisphere", [](Mesh& m) { Hemisphere(m, 16, 6, 1.0); }},
        {"three-quarter tube", [](Mesh& m) { Cylinder(m, 18, 4, 1.0, 2.0, 1.5 * std::numbers::pi); }},
        {"height field", [](Mesh& m) { Grid(m, 8, 8, 0.5, true, Bump); }},
    };
    for (const Case& c : cases) {
        // Names the shape in failure messages. A failed ASSERT below leaves the whole test, so the
        // shapes after it are not run.
        SCOPED_TRACE(c.name);
        Mesh m;
        c.make(m);
        CqvTxUVPatch patch(&m.mesh);
        ASSERT_TRUE(patch.Build(m.AllFaces(), false));
        CqvTxPatchBorder border(&patch);
        ASSERT_GE(border.Trace(), 1);
        CqvTx3DUnfoldProjection flat(&patch, &border.GetLoop(border.GetLongest()));
        EXPECT_GT(flat.GetInitialHeight(), 0.0);
        flat.Run();
        EXPECT_GT(flat.GetSweepCount(), 0);
        // Strictly below the bound: the sweeps ended because the patch settled, not because they
        // ran out.
        EXPECT_LT(flat.GetSweepCount(), CqvTx3DUnfoldProjection::kMaxSweeps);
        EXPECT_EQ(CountFlips(patch), 0);
        EXPECT_FALSE(patch.HasCrossingEdges());
        bool up = false;
        EXPECT_TRUE(flat.IsConsistent(up));
    }
}

TEST(Flattening, ClockwiseFacesSwapTheAxes) {
    Mesh m;
    Grid(m, 2, 2, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    CqvTx3DUnfoldProjection own(&patch);
    EXPECT_TRUE(own.IsUsable()) << "the own loop closes around the grid";
    // Of the 3 x 3 points all but the middle one lie on the border.
    EXPECT_EQ(own.GetLoop().GetCount(), 8);
    // Mirror the working positions: every face now turns clockwise.
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        CqvTxPoint2D* p = patch.Points()[i];
        p->x = -p->x;
    }
    // Starts as the opposite of the expected answer, so the false below must come from the call.
    bool up = true;
    EXPECT_TRUE(own.IsConsistent(up));
    EXPECT_FALSE(up);
    // With up false u takes y and v takes x. Exchanging axes is itself a mirroring and undoes the
    // one above: (0,0), (-1,0), (0,1) with D = -1 becomes (0,0), (0,-1), (1,0) with D = 1.
    own.WriteUV(up);
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        EXPECT_EQ(patch.Points()[i]->u, patch.Points()[i]->y);
        EXPECT_EQ(patch.Points()[i]->v, patch.Points()[i]->x);
    }
    EXPECT_EQ(CountFlips(patch), 0);
    const CqvTxFace2D* f = patch.Faces()[0];
    // CountFlips only compares faces with the first one and would accept a layout that is mirrored
    // as a whole, so the sign itself is checked here.
    const double d = (f->points[1]->u - f->points[0]->u) * (f->points[2]->v - f->points[0]->v) -
                     (f->points[1]->v - f->points[0]->v) * (f->points[2]->u - f->points[0]->u);
    EXPECT_GT(d, 0.0) << "the swap turns the faces counter-clockwise";
    // One face turned the other way is inconsistent.
    patch.Points()[4]->x += 10.0;
    // Point 4 is the middle of the grid, and moving it far past one side turns over some of the
    // faces around it. The check reads the working x and y; u and v are still those written before
    // the move.
    EXPECT_FALSE(own.IsConsistent(up));
}

} // namespace

namespace {

TEST(Flattening, RunStopsAtTheSweepBound) {
    // Three pieces: a triangle that is pulled to the circle, one turned the
    // other way whose points lie on another loop and never move, and a
    // quad. The patch can never face one way, and the loop's height only
    // shrinks by a factor each sweep, never settling.
    Mesh m;
    m.Vertex(0, 0, 0);
    m.Vertex(2, 0, 0);
    m.Vertex(0, 2, 0);
    m.Vertex(0, 0, 1);
    m.Vertex(0, 1, 1);
    m.Vertex(1, 0, 1);
    m.Vertex(5, 5, 0.5);
    m.Vertex(6, 5, 0.6);
    m.Vertex(5, 6, 0.7);
    m.Vertex(6, 6, 0.5);
    m.Face({0, 1, 2});
    // Seen along z, the first face has D = 2 * 2 = 4 and this one 0 * 0 - 1 * 1 = -1, so the two
    // disagree.
    m.Face({3, 4, 5});
    // The last two vertices were added row by row; 9 before 8 walks around the square instead of
    // crossing it.
    m.Face({6, 7, 9, 8});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    CqvTxPatchBorder border(&patch);
    ASSERT_EQ(border.Trace(), 3);
    // The first triangle's loop is 4 + 2 * sqrt(2), about 6.83, against about 3.41 for the second
    // and 4.05 for the quad. Only the longest loop is handed to the flattening.
    ASSERT_EQ(border.GetLongest(), 0);
    CqvTx3DUnfoldProjection flat(&patch, &border.GetLoop(0));
    flat.Run();
    EXPECT_EQ(flat.GetSweepCount(), CqvTx3DUnfoldProjection::kMaxSweeps);
    bool up = true;
    EXPECT_FALSE(flat.IsConsistent(up));
    // Running out of sweeps must still leave usable numbers in every point, including those of the
    // pieces off the chosen loop.
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        EXPECT_TRUE(std::isfinite(patch.Points()[i]->u) && std::isfinite(patch.Points()[i]->v));
}

} // namespace
