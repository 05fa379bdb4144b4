// Edge bevel: refusals, the cube edge, the offsets of several segments,
// corners where bevel edges meet, face sets, large segment counts and large
// units.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <random>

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

// The unit cube with a vertex in the middle of its edge from (0,0,0) to
// (1,0,0): the front and bottom faces have a straight corner there.
void CubeWithSplitEdge(CqvTopoMesh& mesh) {
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v[9];
    for (int i = 0; i < 8; ++i)
        v[i] = api.AddVertex(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    v[8] = api.AddVertex(0.5, 0, 0);
    api.AddFace(Chain({v[0], v[2], v[3], v[1], v[8]}));
    api.AddFace(Chain({v[4], v[5], v[7], v[6]}));
    api.AddFace(Chain({v[0], v[8], v[1], v[5], v[4]}));
    api.AddFace(Chain({v[2], v[6], v[7], v[3]}));
    api.AddFace(Chain({v[0], v[4], v[6], v[2]}));
    api.AddFace(Chain({v[1], v[3], v[7], v[5]}));
}

// A prism one deep on an L (x, z): (0,0), (2,0), (2,1), (1,1), (1,2), (0,2),
// front at y = 0; its front face has a reflex corner at (1, 0, 1).
void LPrism(CqvTopoMesh& mesh) {
    CqvTopoMeshAPI api(&mesh);
    const double outline[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    CqvVertex* front[6];
    CqvVertex* back[6];
    for (int i = 0; i < 6; ++i) {
        front[i] = api.AddVertex(outline[i][0], 0, outline[i][1]);
        back[i] = api.AddVertex(outline[i][0], 1, outline[i][1]);
    }
    api.AddFace(Chain({front[0], front[1], front[2], front[3], front[4], front[5]}));
    api.AddFace(Chain({back[5], back[4], back[3], back[2], back[1], back[0]}));
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        api.AddFace(Chain({front[j], front[i], back[i], back[j]}));
    }
}

// The unit cube with every edge split at a point of its own: each face is an
// octagon with four straight corners.
void CubeWithEveryEdgeSplit(CqvTopoMesh& mesh) {
    BuildCube(mesh);
    CqvTopoMeshEditor editor(&mesh);
    const CqvEntityList<CqvEdge> edges = mesh.Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        editor.SplitEdge(edges[i], 0.3f + 0.03f * static_cast<float>(i));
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
                          {&none, 0.5, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(editor.BevelEdges(*c.edges, c.t, c.n), 16) << c.t << " " << c.n;
        EXPECT_EQ(MeshSignature(mesh), before);
    }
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

namespace {

CqvEdge* CubeEdge(CqvTopoMesh& mesh, double x0, double y0, double z0, double x1, double y1, double z1) {
    return FindEdgeBetween(VertexAt(mesh, x0, y0, z0), VertexAt(mesh, x1, y1, z1));
}

bool AllFinite(CqvTopoMesh& mesh) {
    for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
        const CqvVertex* v = mesh.Vertices()[i];
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z))
            return false;
    }
    return true;
}

// Whether some face has exactly these corners (any order).
bool HasFaceOn(CqvTopoMesh& mesh, std::vector<CqvVect3<double>> points) {
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        mesh.Faces()[i]->GetVertices(corners);
        if (corners.GetCount() != static_cast<int>(points.size()))
            continue;
        bool all = true;
        for (const CqvVect3<double>& p : points) {
            bool found = false;
            for (int k = 0; k < corners.GetCount(); ++k)
                found = found || Norm(At(corners[k]) - p) < 1e-7; // cuts are float parameters
            all = all && found;
        }
        if (all)
            return true;
    }
    return false;
}

} // namespace

// Corners where bevel edges meet, worked by hand on the unit cube with
// t = 0.5. Around a vertex the offset points are the cuts of its side edges
// and, inside each face between two bevel edges, a point f from both; two
// such points make the strips meet on one edge, three or more a corner face.
TEST(BevelEdges, CornersOfTheCube) {
    struct Case {
        const char* name;
        std::function<int(CqvTopoMesh&, CqvTopoMeshEditor&)> run;
        int vertices, edges, faces;
        std::vector<CqvVect3<double>> points;       // vertices that must be there
        std::vector<CqvVect3<double>> cornerFace;   // a face on exactly these
    };
    const double fi = 0.5 * 0.495; // inset faces limit the room to 0.99 of half an edge
    const Case cases[] = {
        {"two edges meeting",
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             CqvCollection<CqvEdge*> edges;
             edges.Add(CubeEdge(m, 0, 0, 0, 1, 0, 0));
             edges.Add(CubeEdge(m, 0, 0, 0, 0, 1, 0));
             return e.BevelEdges(edges, 0.5, 1);
         },
         11, 17, 8,
         {{0.5, 0.5, 0}, {0, 0, 0.5}, {1, 0.5, 0}, {1, 0, 0.5}, {0.5, 1, 0}, {0, 1, 0.5}},
         {}},
        {"three edges at a corner",
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             CqvCollection<CqvEdge*> edges;
             edges.Add(CubeEdge(m, 0, 0, 0, 1, 0, 0));
             edges.Add(CubeEdge(m, 0, 0, 0, 0, 1, 0));
             edges.Add(CubeEdge(m, 0, 0, 0, 0, 0, 1));
             return e.BevelEdges(edges, 0.5, 1);
         },
         13, 21, 10,
         {{0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}},
         {{0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}}},
        {"top face",
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             CqvCollection<CqvFace*> faces;
             for (int i = 0; i < m.Faces().GetCount(); ++i)
                 if (m.Faces()[i]->GetCentroid().z > 0.9)
                     faces.Add(m.Faces()[i]);
             return e.BevelFaces(faces, 0.5);
         },
         12, 20, 10,
         {{fi, fi, 1}, {1 - fi, 1 - fi, 1}, {0, 0, 1 - fi}, {1, 1, 1 - fi}},
         {{fi, fi, 1}, {1 - fi, fi, 1}, {1 - fi, 1 - fi, 1}, {fi, 1 - fi, 1}}},
        {"top edge loop",
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             CqvCollection<CqvEdge*> edges;
             edges.Add(CubeEdge(m, 0, 0, 1, 1, 0, 1));
             edges.Add(CubeEdge(m, 1, 0, 1, 1, 1, 1));
             edges.Add(CubeEdge(m, 1, 1, 1, 0, 1, 1));
             edges.Add(CubeEdge(m, 0, 1, 1, 0, 0, 1));
             return e.BevelEdges(edges, 0.5, 1);
         },
         12, 20, 10, {{fi, fi, 1}, {1, 0, 1 - fi}}, {}},
        {"whole cube",
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             CqvCollection<CqvFace*> faces(m.Faces().ToCollection());
             return e.BevelFaces(faces, 0.5);
         },
         24, 48, 26,
         {{fi, fi, 0}, {fi, 0, fi}, {0, fi, fi}, {1 - fi, 1, 1 - fi}},
         {{fi, fi, 0}, {fi, 0, fi}, {0, fi, fi}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        BuildCube(mesh);
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(c.run(mesh, editor), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
        EXPECT_EQ(mesh.GetVertexCount(), c.vertices);
        EXPECT_EQ(mesh.GetEdgeCount(), c.edges);
        EXPECT_EQ(mesh.GetFaceCount(), c.faces);
        EXPECT_FALSE(mesh.HasBorder());
        EXPECT_TRUE(NormalsPointOutward(mesh));
        for (const CqvVect3<double>& p : c.points)
            EXPECT_NE(VertexAt(mesh, p.x, p.y, p.z, 1e-7), nullptr) << p.x << " " << p.y << " " << p.z;
        if (!c.cornerFace.empty()) {
            EXPECT_TRUE(HasFaceOn(mesh, c.cornerFace));
        }
        // Every vertex stays on the cube's surface.
        for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
            const CqvVertex* v = mesh.Vertices()[i];
            const double low = std::min({v->x, v->y, v->z});
            const double high = std::max({v->x, v->y, v->z});
            EXPECT_TRUE(std::fabs(low) < 1e-9 || std::fabs(high - 1) < 1e-9);
        }
        // The offset points lie f from the old edges: the faces of the cube
        // shrink by f at each bevelled edge.
        EXPECT_NE(VertexAt(mesh, c.points[0].x, c.points[0].y, c.points[0].z, 1e-7), nullptr);
        EXPECT_EQ(VertexAt(mesh, 0, 0, c.vertices == 12 ? 1 : 0), nullptr);
    }
}

// Corners carry on through later segments: every step stays consistent and
// closed.
TEST(BevelEdges, CornersWithSeveralSegments) {
    for (int n : {2, 3}) {
        for (bool whole : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << (whole ? " whole cube" : " top loop"));
            CqvTopoMesh mesh;
            BuildCube(mesh);
            CqvCollection<CqvEdge*> edges;
            for (int i = 0; i < mesh.Edges().GetCount(); ++i)
                if (whole || mesh.Edges()[i]->GetMidpoint().z > 0.9)
                    edges.Add(mesh.Edges()[i]);
            CqvTopoMeshEditor editor(&mesh);
            ASSERT_EQ(editor.BevelEdges(edges, 0.4, n), 0);
            ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
            EXPECT_EQ(EulerCharacteristic(mesh), 2);
            EXPECT_FALSE(mesh.HasBorder());
            EXPECT_TRUE(NormalsPointOutward(mesh));
            CqvCollection<CqvEdge*> selected;
            mesh.GetSelectedEdges(selected);
            EXPECT_GT(selected.GetCount(), 0);
        }
    }
}

// Large segment counts: the strips double with every step until a cut
// would fall below what the cut parameter resolves; that step is refused
// (16) on a consistent, closed mesh. No shift overflows (UBSan), and the
// work stays linear.
TEST(BevelEdges, LargeSegmentCounts) {
    for (int n : {31, 40}) {
        SCOPED_TRACE(n);
        CqvTopoMesh mesh;
        BuildCube(mesh);
        CqvCollection<CqvEdge*> edges;
        edges.Add(FrontBottomEdge(mesh, 1));
        CqvTopoMeshEditor editor(&mesh);
        const int code = editor.BevelEdges(edges, 0.5, n);
        EXPECT_TRUE(code == 0 || code == 16) << code;
        EXPECT_GT(mesh.GetFaceCount(), 6 + 1000);
        EXPECT_EQ(EulerCharacteristic(mesh), 2);
        EXPECT_FALSE(mesh.HasBorder());
        EXPECT_TRUE(AllFinite(mesh));
        EXPECT_TRUE(NormalsPointOutward(mesh));
    }
}

// A face set whose faces lie in one plane: the edge between them is no
// crease and stays, cut like a side edge; the outline is bevelled. The box
// is a 2 x 1 grid extruded by 1 (open at the bottom). Room: the caps allow
// 0.99 of half an edge, so f = 0.5 * 0.495.
TEST(BevelFaces, CoplanarFacesKeepTheirSharedEdge) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    CqvCollection<CqvFace*> faces = FacesAt(mesh, {0, 1});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.ExtrudeFaces(faces, {0, 0, 0}, 1.0), 0);
    CqvCollection<CqvFace*> caps = FacesAt(mesh, {0, 1});
    ASSERT_EQ(editor.BevelFaces(caps, 0.5), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
    const double f = 0.5 * 0.495;
    EXPECT_EQ(mesh.GetVertexCount(), 18);
    EXPECT_EQ(mesh.GetEdgeCount(), 31);
    EXPECT_EQ(mesh.GetFaceCount(), 14);
    EXPECT_EQ(EulerCharacteristic(mesh), 1);
    // The caps shrank by f at the outline and meet on the cut shared edge.
    EXPECT_TRUE(HasFaceOn(mesh, {{f, f, 1}, {1, f, 1}, {1, 1 - f, 1}, {f, 1 - f, 1}}));
    EXPECT_TRUE(HasFaceOn(mesh, {{1, f, 1}, {2 - f, f, 1}, {2 - f, 1 - f, 1}, {1, 1 - f, 1}}));
    EXPECT_NE(VertexAt(mesh, 0, 0, 1 - f, 1e-7), nullptr);
    EXPECT_NE(VertexAt(mesh, 1, 0, 1 - f, 1e-7), nullptr);
    EXPECT_EQ(VertexAt(mesh, 1, 0, 1), nullptr);
    // Caps, sides, four trapezoid strips along the long sides and two at the
    // ends.
    const double r2 = std::sqrt(2.0);
    EXPECT_NEAR(mesh.GetTotalArea(),
                2 * (1 - f) * (1 - 2 * f) + 6 * (1 - f) + 4 * (2 - f) / 2 * f * r2 + 2 * (1 - f) * f * r2, 1e-6);
}

// A bevel edge whose ends lie on the border: the fans there are open and the
// strip's ends become border edges. Grid of two quads, middle edge.
TEST(BevelEdges, EdgeEndingOnTheBorder) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    CqvCollection<CqvEdge*> edges;
    edges.Add(FindEdgeBetween(VertexAt(mesh, 1, 0, 0), VertexAt(mesh, 1, 1, 0)));
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.BevelEdges(edges, 0.5, 1), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
    EXPECT_EQ(mesh.GetVertexCount(), 8);
    EXPECT_EQ(mesh.GetEdgeCount(), 10);
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    EXPECT_TRUE(mesh.HasBorder());
    EXPECT_NEAR(mesh.GetTotalArea(), 2.0, 1e-9);
    EXPECT_TRUE(HasFaceOn(mesh, {{0.5, 0, 0}, {1.5, 0, 0}, {1.5, 1, 0}, {0.5, 1, 0}}));
    EXPECT_EQ(VertexAt(mesh, 1, 0, 0), nullptr);
}

// Edge and face sets drawn at random (fixed seed) on primitives with
// triangles, quads and vertices of several valences: every answer leaves a
// consistent mesh, and a bevel that succeeds keeps a closed mesh closed and
// its Euler characteristic.
TEST(BevelEdges, RandomSetsOnPrimitives) {
    struct Primitive {
        const char* name;
        std::function<bool(CqvTopoMesh&, CqvTopoMeshCreator&)> build;
    };
    // Built by hand: faces with straight and reflex corners.
    auto byHand = [](void (*build)(CqvTopoMesh&)) {
        return [build](CqvTopoMesh& mesh, CqvTopoMeshCreator&) {
            build(mesh);
            return true;
        };
    };
    const Primitive primitives[] = {
        {"sphere", [](CqvTopoMesh&, CqvTopoMeshCreator& c) { return c.CreateSphere(1, 6.2831854820251465f, 8, 4); }},
        {"cylinder",
         [](CqvTopoMesh&, CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 2, 6.2831854820251465f, 8, 2, 1); }},
        {"cube 2x2x2", [](CqvTopoMesh&, CqvTopoMeshCreator& c) { return c.CreateCube(1, 2, 2, 2); }},
        {"cube with split edges", byHand(CubeWithEveryEdgeSplit)},
        {"L prism", byHand(LPrism)},
    };
    std::mt19937 random(21);
    int succeeded = 0;
    for (const Primitive& p : primitives) {
        for (int trial = 0; trial < 24; ++trial) {
            SCOPED_TRACE(testing::Message() << p.name << " trial " << trial);
            CqvTopoMesh mesh;
            CqvTopoMeshCreator creator(&mesh);
            ASSERT_TRUE(p.build(mesh, creator));
            const bool closed = !mesh.HasBorder();
            const int euler = EulerCharacteristic(mesh);
            CqvTopoMeshEditor editor(&mesh);
            const double t = std::uniform_real_distribution<double>(0.05, 0.95)(random);
            int code = 0;
            if (trial % 3 == 2) {
                CqvCollection<CqvFace*> faces;
                for (int i = 0; i < mesh.Faces().GetCount(); ++i)
                    if (random() % 4 == 0)
                        faces.Add(mesh.Faces()[i]);
                if (faces.GetCount() == 0)
                    faces.Add(mesh.Faces()[0]);
                code = editor.BevelFaces(faces, t);
            } else {
                CqvCollection<CqvEdge*> edges;
                for (int i = 0; i < mesh.Edges().GetCount(); ++i)
                    if (random() % 5 == 0)
                        edges.Add(mesh.Edges()[i]);
                if (edges.GetCount() == 0)
                    edges.Add(mesh.Edges()[0]);
                code = editor.BevelEdges(edges, t, 1 + trial % 3);
            }
            EXPECT_TRUE(code == 0 || code == 11 || code == 16) << code;
            ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
            EXPECT_TRUE(AllFinite(mesh));
            if (code == 0) {
                ++succeeded;
                EXPECT_EQ(EulerCharacteristic(mesh), euler);
                EXPECT_EQ(mesh.HasBorder(), !closed);
            }
        }
    }
    // The draw is not idle: most bevels go through.
    EXPECT_GT(succeeded, 30);
}

// Texture records: every corner of a rebuilt face keeps one, a cut's corner
// lies between the records of the edge's ends, and a new inner point takes
// the record of the corner it replaces.
TEST(BevelEdges, CornersKeepTheirTextureRecords) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    // Planar coordinates per face: u, v from the two axes the face spans.
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        CqvFace* face = mesh.Faces()[i];
        const CqvVect3<double> n = face->GetNormal();
        CqvCollection<CqvHalfEdge*> loop;
        face->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            const CqvVertex* o = loop[k]->origin;
            CqvUV* uv = new CqvUV;
            if (std::fabs(n.x) > 0.5)
                uv->Set(o->y, o->z, 0);
            else if (std::fabs(n.y) > 0.5)
                uv->Set(o->x, o->z, 0);
            else
                uv->Set(o->x, o->y, 0);
            mesh.AppendUVRecord(uv);
            loop[k]->SetUV(0, uv);
        }
    }
    CqvCollection<CqvEdge*> edges;
    edges.Add(CubeEdge(mesh, 0, 0, 0, 1, 0, 0));
    edges.Add(CubeEdge(mesh, 0, 0, 0, 0, 1, 0));
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.BevelEdges(edges, 0.5, 1), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
    // The old faces: each corner's record matches its position (cuts
    // interpolate, so this holds on the cube's planar mapping).
    int checked = 0;
    for (int i = 0; i < 6; ++i) {
        CqvFace* face = mesh.Faces()[i];
        const CqvVect3<double> n = face->GetNormal();
        CqvCollection<CqvHalfEdge*> loop;
        face->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            const CqvUV* uv = loop[k]->GetCurrentUV();
            ASSERT_NE(uv, nullptr);
            const CqvVertex* o = loop[k]->origin;
            const bool inner = std::fabs(o->x - 0.5) < 1e-9 && std::fabs(o->y - 0.5) < 1e-9 && o->z == 0.0;
            if (inner) {
                // The bottom face's corner at the origin moved inside.
                EXPECT_EQ(uv->u, 0.0);
                EXPECT_EQ(uv->v, 0.0);
                continue;
            }
            const double u = std::fabs(n.x) > 0.5 ? o->y : o->x;
            const double v = std::fabs(n.z) > 0.5 ? o->y : o->z;
            EXPECT_NEAR(uv->u, u, 1e-6);
            EXPECT_NEAR(uv->v, v, 1e-6);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

namespace {

// Volume enclosed by a closed mesh, positive when its faces point outward.
double SignedVolume(CqvTopoMesh& mesh) {
    double volume = 0.0;
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        mesh.Faces()[i]->GetVertices(corners);
        for (int k = 1; k + 1 < corners.GetCount(); ++k)
            volume += At(corners[0]).Dot(At(corners[k]).Cross(At(corners[k + 1]))) / 6.0;
    }
    return volume;
}

// Bevels one edge with t = 0.5 and one segment; the mesh stays closed.
void BevelOneEdgeKeepsItClosed(CqvTopoMesh& mesh, CqvEdge* edge) {
    CqvCollection<CqvEdge*> edges;
    edges.Add(edge);
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.BevelEdges(edges, 0.5, 1), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    EXPECT_FALSE(mesh.HasBorder());
}

} // namespace

// Where the side edge at a bevel vertex runs along the bevel edge's line (a
// straight corner) or behind it (a reflex corner), its cut cannot bound the
// strip: the offset line ends f inside the face, as at a corner between two
// bevel edges, and the strip goes on from there to the cut.
TEST(BevelEdges, SideEdgeAlongOrBehindTheBevelLine) {
    {
        SCOPED_TRACE("straight corner");
        CqvTopoMesh mesh;
        CubeWithSplitEdge(mesh);
        // The side edge beyond the split is 0.5 long: f = 0.25.
        ASSERT_NO_FATAL_FAILURE(BevelOneEdgeKeepsItClosed(mesh, CubeEdge(mesh, 0, 0, 0, 0.5, 0, 0)));
        EXPECT_TRUE(NormalsPointOutward(mesh));
        EXPECT_EQ(VertexAt(mesh, 0.5, 0, 0), nullptr);
        EXPECT_TRUE(HasFaceOn(mesh, {{0, 0, 0.25}, {0, 0.25, 0}, {0.5, 0.25, 0}, {0.75, 0, 0}, {0.5, 0, 0.25}}));
        EXPECT_TRUE(HasFaceOn(mesh, {{0, 0, 0.25}, {0.5, 0, 0.25}, {0.75, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}));
        EXPECT_TRUE(HasFaceOn(mesh, {{0, 0.25, 0}, {0.5, 0.25, 0}, {0.75, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
        // The offset lines keep the strip's full width up to the corner.
        CqvCollection<CqvEdge*> selected;
        mesh.GetSelectedEdges(selected);
        ASSERT_EQ(selected.GetCount(), 2);
        EXPECT_NE(CubeEdge(mesh, 0, 0, 0.25, 0.5, 0, 0.25), nullptr);
        EXPECT_NE(CubeEdge(mesh, 0, 0.25, 0, 0.5, 0.25, 0), nullptr);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(std::fabs(selected[i]->GetDirection().x), 1.0, 1e-7);
        // A second segment runs on the new edges.
        CqvTopoMeshEditor editor(&mesh);
        EXPECT_EQ(editor.BevelEdges(selected, 0.5, 1), 0);
        EXPECT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
        EXPECT_EQ(EulerCharacteristic(mesh), 2);
        EXPECT_TRUE(NormalsPointOutward(mesh));
    }
    {
        SCOPED_TRACE("reflex corner");
        CqvTopoMesh mesh;
        LPrism(mesh);
        ASSERT_NEAR(SignedVolume(mesh), 3.0, 1e-12);
        // Every side edge is 1 long: f = 0.5; the cut above the corner lies
        // at (1, 0, 1.5), behind the bevel line z = 1.
        ASSERT_NO_FATAL_FAILURE(BevelOneEdgeKeepsItClosed(mesh, CubeEdge(mesh, 1, 0, 1, 2, 0, 1)));
        EXPECT_NE(VertexAt(mesh, 1, 0, 1.5), nullptr);
        // The front face's offset line runs at z = 0.5 to (0.5, 0, 0.5)
        // instead of climbing across the bevel line to the cut.
        EXPECT_TRUE(HasFaceOn(mesh, {{0, 0, 0}, {2, 0, 0}, {2, 0, 0.5}, {0.5, 0, 0.5}, {1, 0, 1.5}, {1, 0, 2}, {0, 0, 2}}));
        EXPECT_NE(CubeEdge(mesh, 2, 0, 0.5, 0.5, 0, 0.5), nullptr);
        // The bevel only takes material away.
        const double volume = SignedVolume(mesh);
        EXPECT_GT(volume, 2.5);
        EXPECT_LT(volume, 3.0);
    }
}
