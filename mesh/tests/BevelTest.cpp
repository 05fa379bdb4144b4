// Edge bevel: refusals, the cube edge, the offsets of several segments,
// large segment counts and large units.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The cube edge from (0,0,0) to (1,0,0), scaled.
CqvEdge* FrontBottomEdge(CqvTopoMesh& mesh, double scale) {
    return FindEdgeBetween(VertexAt(mesh, 0, 0, 0), VertexAt(mesh, scale, 0, 0));
}

void ScaledCube(CqvTopoMesh& mesh, double scale) {
    BuildCube(mesh);
    for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
        CqvVertex* v = mesh.Vertices()[i];
        v->x *= scale;
        v->y *= scale;
        v->z *= scale;
    }
}

// Smallest y > 0 among vertices on the cube edge x = 0, z = 0.
double FirstCutOnSideEdge(CqvTopoMesh& mesh) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
        const CqvVertex* v = mesh.Vertices()[i];
        if (v->x == 0.0 && v->z == 0.0 && v->y > 0.0)
            best = std::min(best, v->y);
    }
    return best;
}

} // namespace

TEST(BevelEdges, RefusalsChangeNothing) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    CqvCollection<CqvEdge*> one;
    one.Add(FrontBottomEdge(mesh, 1));
    CqvCollection<CqvEdge*> none;
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    struct Case {
        const CqvCollection<CqvEdge*>* edges;
        double t;
        int n;
    };
    const Case cases[] = {{&one, 0.0, 1},
                          {&one, 1.0, 1},
                          {&one, 1.5, 1},
                          {&one, std::numeric_limits<double>::quiet_NaN(), 1},
                          {&one, 0.5, 0},
                          {&one, 0.5, 65},
                          {&none, 0.5, 1},
                          // Strips double with every segment: far too many.
                          {&one, 0.5, 11},
                          {&one, 0.5, 31},
                          {&one, 0.5, 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(editor.BevelEdges(*c.edges, c.t, c.n), 16) << c.t << " " << c.n;
        EXPECT_EQ(MeshSignature(mesh), before);
    }
    // Two bevel edges meeting at a corner are not built: refused first.
    CqvCollection<CqvEdge*> corner(one);
    corner.Add(FindEdgeBetween(VertexAt(mesh, 0, 0, 0), VertexAt(mesh, 0, 1, 0)));
    EXPECT_EQ(editor.BevelEdges(corner, 0.5, 1), 16);
    EXPECT_EQ(MeshSignature(mesh), before);

    // A border edge cannot be bevelled.
    CqvTopoMesh grid;
    BuildGrid(grid, 2, 2);
    const std::string gridBefore = MeshSignature(grid);
    CqvCollection<CqvEdge*> border;
    border.Add(grid.Edges()[0]);
    CqvTopoMeshEditor gridEditor(&grid);
    EXPECT_EQ(gridEditor.BevelEdges(border, 0.5, 1), 11);
    EXPECT_EQ(MeshSignature(grid), gridBefore);
    for (int i = 0; i < grid.Edges().GetCount(); ++i)
        EXPECT_NE(grid.Edges()[i]->stamp, grid.stamp + 1);
}

TEST(BevelEdges, CubeEdgeOneSegment) {
    for (double scale : {1.0, 1e6}) {
        SCOPED_TRACE(scale);
        CqvTopoMesh mesh;
        ScaledCube(mesh, scale);
        CqvCollection<CqvEdge*> edges;
        edges.Add(FrontBottomEdge(mesh, scale));
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.BevelEdges(edges, 0.5, 1), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
        EXPECT_EQ(mesh.GetVertexCount(), 10);
        EXPECT_EQ(mesh.GetEdgeCount(), 15);
        EXPECT_EQ(mesh.GetFaceCount(), 7);
        EXPECT_EQ(EulerCharacteristic(mesh), 2);
        EXPECT_FALSE(mesh.HasBorder());
        EXPECT_TRUE(NormalsPointOutward(mesh));
        // The side edges have length L, so the cuts lie L/2 from the edge.
        const double h = 0.5 * scale;
        for (double x : {0.0, scale}) {
            EXPECT_NE(VertexAt(mesh, x, h, 0), nullptr);
            EXPECT_NE(VertexAt(mesh, x, 0, h), nullptr);
            EXPECT_EQ(VertexAt(mesh, x, 0, 0), nullptr);
        }
        // The strip is a flat quad; the edges along it are the selection.
        CqvCollection<CqvEdge*> selected;
        mesh.GetSelectedEdges(selected);
        ASSERT_EQ(selected.GetCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(std::fabs(selected[i]->GetDirection().x), 1.0, 1e-12);
        EXPECT_NEAR(mesh.GetTotalArea(), (6 - 0.5 - 0.5 - 0.125 * 2 + std::sqrt(0.5)) * scale * scale,
                    1e-9 * scale * scale);
    }
}

TEST(BevelEdges, OffsetsOfSeveralSegments) {
    const double t = 0.3;
    // Two segments: the first cut at D t 2/3 (D = 1), the second one further
    // by the room left (half the new cross edge) over 1 + |u1 - u2| / 2.
    {
        CqvTopoMesh mesh;
        BuildCube(mesh);
        CqvCollection<CqvEdge*> edges;
        edges.Add(FrontBottomEdge(mesh, 1));
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.BevelEdges(edges, t, 2), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
        const double f1 = t * 2.0 / 3.0;
        const CqvVect3<double> u1(0, 1, 0);
        const CqvVect3<double> u2(0, -std::sqrt(0.5), std::sqrt(0.5));
        const double f2 = (f1 * std::sqrt(0.5)) / (1.0 + Norm(u1 - u2) / 2.0);
        EXPECT_NEAR(FirstCutOnSideEdge(mesh), f1 + f2, 1e-6);
        EXPECT_FALSE(mesh.HasBorder());
        EXPECT_TRUE(NormalsPointOutward(mesh));
        CqvCollection<CqvEdge*> selected;
        mesh.GetSelectedEdges(selected);
        EXPECT_EQ(selected.GetCount(), 4);
    }
    // Three segments: the first cut at D t 4/7, later ones beyond it.
    {
        CqvTopoMesh mesh;
        BuildCube(mesh);
        CqvCollection<CqvEdge*> edges;
        edges.Add(FrontBottomEdge(mesh, 1));
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.BevelEdges(edges, t, 3), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
        const double first = FirstCutOnSideEdge(mesh);
        EXPECT_GT(first, t * 4.0 / 7.0);
        EXPECT_LT(first, 2 * t * 4.0 / 7.0);
        EXPECT_EQ(EulerCharacteristic(mesh), 2);
        EXPECT_TRUE(NormalsPointOutward(mesh));
    }
}

TEST(BevelEdges, ManySegmentsStayClosed) {
    for (int n : {4, 10}) {
        SCOPED_TRACE(n);
        CqvTopoMesh mesh;
        BuildCube(mesh);
        CqvCollection<CqvEdge*> edges;
        edges.Add(FrontBottomEdge(mesh, 1));
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.BevelEdges(edges, 0.5, n), 0);
        EXPECT_EQ(mesh.GetFaceCount(), 6 + (1 << n) - 1);
        ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
        EXPECT_EQ(EulerCharacteristic(mesh), 2);
        EXPECT_FALSE(mesh.HasBorder());
        for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
            const CqvVertex* v = mesh.Vertices()[i];
            EXPECT_TRUE(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
        }
    }
}

TEST(BevelEdges, TwoParallelEdgesOfOneFace) {
    // Both edges border the bottom face; the side edge between their ends
    // has bevel vertices at both ends and gives half its length as room.
    CqvTopoMesh mesh;
    BuildCube(mesh);
    CqvCollection<CqvEdge*> edges;
    edges.Add(FindEdgeBetween(VertexAt(mesh, 0, 0, 0), VertexAt(mesh, 1, 0, 0)));
    edges.Add(FindEdgeBetween(VertexAt(mesh, 0, 1, 0), VertexAt(mesh, 1, 1, 0)));
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.BevelEdges(edges, 0.5, 1), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
    EXPECT_EQ(mesh.GetVertexCount(), 12);
    EXPECT_EQ(mesh.GetFaceCount(), 8);
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    EXPECT_TRUE(NormalsPointOutward(mesh));
    // The cut parameters are single precision.
    EXPECT_NE(VertexAt(mesh, 0, 0.25, 0, 1e-7), nullptr);
    EXPECT_NE(VertexAt(mesh, 0, 0.75, 0, 1e-7), nullptr);
    EXPECT_NE(VertexAt(mesh, 0, 0, 0.25, 1e-7), nullptr);
}
