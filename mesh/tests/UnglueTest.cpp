// Ungluing along paths and loops of edges and around regions of faces.
#include "JoinTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

// The edges between consecutive grid points (i, j) of a grid nx wide.
CqvCollection<CqvEdge*> GridPath(CqvTopoMesh& mesh, int nx, std::initializer_list<std::array<int, 2>> points,
                                 bool closed = false) {
    std::vector<CqvVertex*> vs;
    for (const auto& p : points)
        vs.push_back(mesh.Vertices()[p[1] * (nx + 1) + p[0]]);
    CqvCollection<CqvEdge*> out;
    const std::size_t n = closed ? vs.size() : vs.size() - 1;
    for (std::size_t i = 0; i < n; ++i)
        out.Add(FindEdgeBetween(vs[i], vs[(i + 1) % vs.size()]));
    return out;
}

// No vertex left on the path, and every vertex near it lies the gap away.
void ExpectOpenedAlong(CqvTopoMesh& mesh, const std::vector<std::array<double, 2>>& pathPoints, double gap) {
    for (const auto& p : pathPoints)
        EXPECT_EQ(VertexAt(mesh, p[0], p[1], 0.0), nullptr) << p[0] << " " << p[1];
    CqvEntityList<CqvVertex>& vs = mesh.Vertices();
    for (int i = 0; i < vs.GetCount(); ++i) {
        double nearest = 1e300;
        for (std::size_t k = 0; k < pathPoints.size(); ++k) {
            const CqvVect3<double> d = At(vs[i]) - CqvVect3<double>(pathPoints[k][0], pathPoints[k][1], 0.0);
            nearest = std::min(nearest, Norm(d));
        }
        // Corners of the path are set back diagonally, half a gap along each side.
        EXPECT_TRUE(nearest > gap * std::sqrt(0.5) - 1e-6) << At(vs[i]).x << " " << At(vs[i]).y;
    }
}

} // namespace

TEST(UnglueEdges, ClosedLoopOnAGridAddsTwoBorders) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 6, 6);
    ASSERT_EQ(BorderLoopCount(mesh), 1);
    CqvCollection<CqvEdge*> loop =
        GridPath(mesh, 6, {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {2, 3}}, true);
    const double area = mesh.GetTotalArea();
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.UnglueEdges(loop, 0.1), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(BorderLoopCount(mesh), 3);
    // The gap around the loop is all that was lost.
    EXPECT_LT(mesh.GetTotalArea(), area);
    EXPECT_GT(mesh.GetTotalArea(), area - 8 * 2 * 0.1 - 1e-9);
    ExpectOpenedAlong(mesh, {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {2, 3}}, 0.1 * 0.999);
    for (int i = 0; i < mesh.GetVertexCount(); ++i)
        EXPECT_NE(mesh.Vertices()[i]->stamp, mesh.stamp + 1);
}

TEST(UnglueEdges, OpenPathAcrossAStripSeparatesIt) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 4, 2);
    CqvCollection<CqvEdge*> path = GridPath(mesh, 4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.UnglueEdges(path, 0.25), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(BorderLoopCount(mesh), 2);
    ExpectOpenedAlong(mesh, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, 0.25 * 0.999);
    EXPECT_NEAR(mesh.GetTotalArea(), 8.0 - 4 * 0.5, 1e-9);
}

TEST(UnglueEdges, SingleEdgeFromBorderToBorder) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    CqvCollection<CqvEdge*> path = GridPath(mesh, 2, {{1, 0}, {1, 1}});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.UnglueEdges(path, 0.1), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(BorderLoopCount(mesh), 2);
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    // Splits are placed in single precision.
    EXPECT_NE(VertexAt(mesh, 0.9, 0, 0, 1e-6), nullptr);
    EXPECT_NE(VertexAt(mesh, 1.1, 1, 0, 1e-6), nullptr);
    EXPECT_NEAR(mesh.GetTotalArea(), 1.8, 1e-6);
}

TEST(UnglueEdges, RefusalsLeaveTheMeshUnchanged) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 4, 4);
    const std::string sig = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    struct Case {
        const char* name;
        CqvCollection<CqvEdge*> edges;
        int code;
    } cases[] = {
        {"interior edge", GridPath(mesh, 4, {{1, 2}, {2, 2}}), 11},
        {"edge on the border", GridPath(mesh, 4, {{0, 0}, {1, 0}}), 11},
        {"branch", GridPath(mesh, 4, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}), 16},
        {"one end inside", GridPath(mesh, 4, {{0, 2}, {1, 2}, {2, 2}}), 11},
        {"star of three", CqvCollection<CqvEdge*>(), 16},
        {"empty", CqvCollection<CqvEdge*>(), 16},
    };
    cases[2].edges.Add(FindEdgeBetween(mesh.Vertices()[12], mesh.Vertices()[17]));
    for (CqvEdge* e : {FindEdgeBetween(mesh.Vertices()[12], mesh.Vertices()[11]),
                       FindEdgeBetween(mesh.Vertices()[12], mesh.Vertices()[13]),
                       FindEdgeBetween(mesh.Vertices()[12], mesh.Vertices()[17])})
        cases[4].edges.Add(e);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.UnglueEdges(c.edges, 0.1), c.code);
        EXPECT_EQ(MeshSignature(mesh), sig);
    }
    CqvCollection<CqvEdge*> across = GridPath(mesh, 4, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}});
    for (double fraction : {0.0, -0.1, std::nan("")})
        EXPECT_EQ(editor.UnglueEdges(across, fraction), 16) << fraction;
    EXPECT_EQ(MeshSignature(mesh), sig);
    // Two loops apart are not one path.
    CqvTopoMesh big;
    BuildGrid(big, 6, 6);
    const std::string bigSig = MeshSignature(big);
    CqvCollection<CqvEdge*> loops = GridPath(big, 6, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, true);
    const CqvCollection<CqvEdge*> other = GridPath(big, 6, {{4, 4}, {5, 4}, {5, 5}, {4, 5}}, true);
    for (int i = 0; i < other.GetCount(); ++i)
        loops.Add(other[i]);
    CqvTopoMeshEditor bigEditor(&big);
    EXPECT_EQ(bigEditor.UnglueEdges(loops, 0.1), 16);
    EXPECT_EQ(MeshSignature(big), bigSig);
}

TEST(UnglueFaces, RegionInsideTheSurface) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 6, 6);
    CqvTopoMeshEditor editor(&mesh);
    const std::string sig = MeshSignature(mesh);
    CqvCollection<CqvFace*> touching = FacesAt(mesh, {0, 1});
    EXPECT_EQ(editor.UnglueFaces(touching, 0.3), 16);
    CqvCollection<CqvFace*> apart = FacesAt(mesh, {8, 10});
    EXPECT_EQ(editor.UnglueFaces(apart, 0.3), 13);
    EXPECT_EQ(MeshSignature(mesh), sig);
    // The 2 x 2 block with corners (2, 2) and (4, 4).
    CqvCollection<CqvFace*> block = FacesAt(mesh, {14, 15, 20, 21});
    ASSERT_EQ(editor.UnglueFaces(block, 0.3), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(BorderLoopCount(mesh), 3);
    // The fraction given is not used: the gap is a tenth of an edge.
    ExpectOpenedAlong(mesh, {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {2, 3}}, 0.1 * 0.999);
    // Set back a tenth of an edge on both sides of the loop's top side.
    EXPECT_NE(VertexAt(mesh, 3, 3.9, 0, 1e-12), nullptr);
    EXPECT_NE(VertexAt(mesh, 3, 4.1, 0, 1e-12), nullptr);
}

TEST(UnglueEdges, RandomPathsEndInBoundedTime) {
    // Random walks over a small grid, half of them with every quad cut by
    // a diagonal, so that a path can pass through a border vertex in its
    // middle. Many are refused; the rest include paths that the checks
    // admit but that do not separate the surface cleanly.
    std::mt19937 random(17122026);
    const auto start = std::chrono::steady_clock::now();
    int done = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        CqvTopoMesh mesh;
        BuildGrid(mesh, 4, 4);
        CqvTopoMeshEditor editor(&mesh);
        if (trial % 2) {
            const int quads = mesh.GetFaceCount();
            for (int i = 0; i < quads; ++i) {
                CqvCollection<CqvVertex*> corners;
                mesh.Faces()[i]->GetVertices(corners);
                ASSERT_EQ(editor.ConnectVertices(corners[0], corners[2]), 0);
            }
        }
        std::vector<CqvVertex*> walk{mesh.Vertices()[static_cast<int>(random() % 25)]};
        const int steps = 1 + static_cast<int>(random() % 8);
        for (int s = 0; s < steps; ++s) {
            CqvVertex* v = walk.back();
            CqvVertex* w =
                v->halfEdges[static_cast<int>(random() % static_cast<unsigned>(v->halfEdges.GetCount()))]
                    ->twin->origin;
            if (std::find(walk.begin(), walk.end(), w) == walk.end())
                walk.push_back(w);
        }
        CqvCollection<CqvEdge*> path;
        for (std::size_t i = 0; i + 1 < walk.size(); ++i)
            path.Add(FindEdgeBetween(walk[i], walk[i + 1]));
        if (walk.size() > 2 && random() % 2 && FindEdgeBetween(walk.front(), walk.back()))
            path.Add(FindEdgeBetween(walk.front(), walk.back()));
        if (path.GetCount() == 0)
            continue;
        const int code = editor.UnglueEdges(path, 0.1);
        EXPECT_TRUE(code == 0 || code == 11 || code == 16) << code;
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        done += code == 0;
    }
    EXPECT_GT(done, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(UnglueEdges, MiddleVertexOnTheBorder) {
    // Triangulated 3 x 2 grid: from an inner vertex down to the border, up
    // again and down to the border once more: one end inside, one on the
    // border and a border vertex between, as many border vertices as ends.
    CqvTopoMesh mesh;
    BuildGrid(mesh, 3, 2);
    CqvTopoMeshEditor editor(&mesh);
    const int quads = mesh.GetFaceCount();
    for (int i = 0; i < quads; ++i) {
        CqvCollection<CqvVertex*> corners;
        mesh.Faces()[i]->GetVertices(corners);
        ASSERT_EQ(editor.ConnectVertices(corners[0], corners[2]), 0);
    }
    auto at = [&mesh](int x, int y) { return mesh.Vertices()[y * 4 + x]; };
    CqvCollection<CqvEdge*> path;
    path.Add(FindEdgeBetween(at(1, 1), at(2, 0)));
    path.Add(FindEdgeBetween(at(2, 0), at(2, 1)));
    path.Add(FindEdgeBetween(at(2, 1), at(3, 0)));
    for (int i = 0; i < path.GetCount(); ++i)
        ASSERT_NE(path[i], nullptr) << i;
    const int code = editor.UnglueEdges(path, 0.1);
    EXPECT_TRUE(code == 0 || code == 16) << code;
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}
