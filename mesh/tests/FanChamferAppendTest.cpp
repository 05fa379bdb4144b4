// Fans over a face, corner chamfers and appending one mesh to another.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"

#include <gtest/gtest.h>

namespace {

// One flat face of n corners on the unit circle.
CqvFace* BuildPolygon(CqvTopoMesh& mesh, int n) {
    // Corner i lies at angle 2*pi*i/n, so the chain runs counter-clockwise seen from +z and the
    // face normal points up. The fan test relies on this when it asks for a positive normal z.
    CqvTopoMeshAPI api(&mesh);
    CqvCollection<CqvVertex*> chain;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        chain.Add(api.AddVertex(std::cos(a), std::sin(a), 0.0));
    }
    return api.AddFace(chain);
}

std::vector<CqvVertex*> Corners(CqvFace* f) {
    std::vector<CqvVertex*> out;
    f->GetVerticesInto(out);
    return out;
}

} // namespace

// A polygon of n corners splits into n - 2 triangles by n - 3 diagonals. For n = 5 that is 3 faces
// and 5 + 2 = 7 edges.
TEST(TriangulateFan, TrianglesWithDiagonalsFromLastCorner) {
    for (int n : {4, 5, 7}) {
        SCOPED_TRACE(n);
        CqvTopoMesh mesh;
        CqvFace* f = BuildPolygon(mesh, n);
        // Area and corner order are read before the edit, because the fan reuses f as one of its
        // triangles and both would then describe that triangle alone.
        const double area = f->GetArea();
        CqvCollection<CqvVertex*> before;
        f->GetVertices(before);
        CqvVertex* centre = before[n - 1];
        CqvTopoMeshEditor editor(&mesh);
        // The mesh's own lists serve as the output lists here, so the call itself lists the new
        // faces and edges in the mesh and no AppendFace or AppendEdge has to follow.
        ASSERT_TRUE(editor.TriangulateFan(f, mesh.Faces(), mesh.Edges()));
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetFaceCount(), n - 2);
        EXPECT_EQ(mesh.GetEdgeCount(), n + n - 3);
        // F keeps its place and becomes the last triangle of the fan.
        EXPECT_EQ(mesh.Faces()[0], f);
        const std::vector<CqvVertex*> last = Corners(f);
        EXPECT_NE(std::find(last.begin(), last.end(), centre), last.end());
        double sum = 0.0;
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            EXPECT_EQ(Corners(mesh.Faces()[i]).size(), 3u);
            // A triangle wound the other way would have its normal pointing down, so this checks
            // that the winding of the polygon is kept.
            EXPECT_GT(mesh.Faces()[i]->GetNormal().z, 0.0);
            sum += mesh.Faces()[i]->GetArea();
        }
        EXPECT_NEAR(sum, area, 1e-12);
        // Diagonals in order: from the last corner to corners 1 .. n-3.
        for (int j = 0; j < n - 3; ++j) {
            // The n sides hold places 0 to n - 1, so the diagonals start at place n. With n = 5,
            // edge 5 joins before[1] to before[4] and edge 6 joins before[2] to before[4]; corners
            // 0 and 3 are already neighbours of the last corner and get no diagonal.
            CqvEdge* d = mesh.Edges()[n + j];
            CqvVertex *a, *b;
            d->GetVertices(a, b);
            EXPECT_EQ(a, before[j + 1]);
            EXPECT_EQ(b, centre);
        }
    }
}

TEST(TriangulateFan, TriangleRefusedUnchanged) {
    CqvTopoMesh mesh;
    CqvFace* f = BuildPolygon(mesh, 3);
    const std::string sig = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    // A triangle has no diagonal to add, so it is refused just like a null face, and the signature
    // shows that neither call changed the mesh.
    EXPECT_FALSE(editor.TriangulateFan(f, mesh.Faces(), mesh.Edges()));
    EXPECT_FALSE(editor.TriangulateFan(nullptr, mesh.Faces(), mesh.Edges()));
    EXPECT_EQ(MeshSignature(mesh), sig);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(TriangulateFan, OtherCollectionsGetTheNewElements) {
    CqvTopoMesh mesh;
    CqvFace* f = BuildPolygon(mesh, 5);
    CqvTopoMeshEditor editor(&mesh);
    // With separate lists the caller receives the new elements and has to list them in the mesh. A
    // pentagon gives 3 triangles, but f is one of them, so 2 new faces and 2 diagonals arrive.
    CqvCollection<CqvFace*> faces;
    CqvCollection<CqvEdge*> edges;
    ASSERT_TRUE(editor.TriangulateFan(f, faces, edges));
    EXPECT_EQ(faces.GetCount(), 2);
    EXPECT_EQ(edges.GetCount(), 2);
    // This has to come before the checker runs, since until then the new faces and edges are
    // linked to f but not listed in the mesh.
    for (int i = 0; i < faces.GetCount(); ++i)
        mesh.AppendFace(faces[i]);
    for (int i = 0; i < edges.GetCount(); ++i)
        mesh.AppendEdge(edges[i]);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(FanToVertex, QuadAroundRaisedCentre) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    CqvFace* top = nullptr;
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        if (mesh.Faces()[i]->GetNormal().z > 0.5)
            top = mesh.Faces()[i];
    ASSERT_NE(top, nullptr);
    CqvTopoMeshEditor editor(&mesh);
    CqvTopoMeshAPI api(&mesh);
    // AddVertex lists p in the mesh at once, so the fan must not list it again: 8 corners and p
    // make 9 vertices.
    CqvVertex* p = api.AddVertex(0.5, 0.5, 1.5);
    ASSERT_TRUE(editor.FanToVertex(top, p, mesh.Faces(), mesh.Edges()));
    ASSERT_TRUE(CheckMeshInvariants(mesh, MeshCheckOptions{false, false}));
    EXPECT_EQ(mesh.GetVertexCount(), 9);
    // Four spokes join the 12 cube edges, and four triangles replace one of 6 faces: 6 - 1 + 4 =
    // 9. The surface stays closed, with 9 - 16 + 9 = 2.
    EXPECT_EQ(mesh.GetEdgeCount(), 16);
    EXPECT_EQ(mesh.GetFaceCount(), 9);
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    const std::vector<CqvVertex*> last = Corners(top);
    EXPECT_EQ(last.size(), 3u);
    EXPECT_NE(std::find(last.begin(), last.end(), p), last.end());
    EXPECT_TRUE(NormalsPointOutward(mesh));
    // p is a corner of every triangle now: refused.
    EXPECT_FALSE(editor.FanToVertex(top, p, mesh.Faces(), mesh.Edges()));
    EXPECT_FALSE(editor.FanToVertex(mesh.Faces()[0], nullptr, mesh.Faces(), mesh.Edges()));
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(FanToVertex, FreeVertexListedOnce) {
    CqvTopoMesh mesh;
    CqvFace* f = BuildPolygon(mesh, 4);
    // Unlike the vertex in the test above, this one is made outside the mesh. The fan has to list
    // it, once, although four spokes end at it; it lands at place 4, right after the corners.
    CqvVertex* p = new CqvVertex(0.0, 0.0, 0.0);
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_TRUE(editor.FanToVertex(f, p, mesh.Faces(), mesh.Edges()));
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 5);
    EXPECT_EQ(mesh.Vertices()[4], p);
    EXPECT_EQ(mesh.GetFaceCount(), 4);
    EXPECT_EQ(mesh.GetEdgeCount(), 8);
}

TEST(ChamferVertices, CubeCornerBecomesTriangle) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    CqvVertex* corner = VertexAt(mesh, 0, 0, 0);
    ASSERT_NE(corner, nullptr);
    CqvCollection<CqvVertex*> vs;
    vs.Add(corner);
    CqvTopoMeshEditor editor(&mesh);
    // The second argument is the fraction of each edge to cut off, measured from the corner. The
    // cube's edges have length 1, so the cuts fall 0.25 from the origin on the three axes.
    ASSERT_EQ(editor.ChamferVertices(vs, 0.25), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh, MeshCheckOptions{false, false}));
    // The corner goes and three cut points come, 8 - 1 + 3 = 10. The new triangle adds three
    // edges, 12 + 3 = 15, and one face.
    EXPECT_EQ(mesh.GetVertexCount(), 10);
    EXPECT_EQ(mesh.GetEdgeCount(), 15);
    EXPECT_EQ(mesh.GetFaceCount(), 7);
    EXPECT_EQ(VertexAt(mesh, 0, 0, 0), nullptr);
    for (auto p : {std::array<double, 3>{0.25, 0, 0}, {0, 0.25, 0}, {0, 0, 0.25}})
        EXPECT_NE(VertexAt(mesh, p[0], p[1], p[2], 1e-6), nullptr);
    // The three quads that met at the corner lose one vertex and gain two, so they become
    // pentagons and the chamfer is the one triangle.
    int triangles = 0;
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        if (Corners(mesh.Faces()[i]).size() == 3)
            ++triangles;
    EXPECT_EQ(triangles, 1);
    EXPECT_TRUE(NormalsPointOutward(mesh));
}

TEST(ChamferVertices, AdjacentCornersAndRefusals) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    CqvCollection<CqvVertex*> vs;
    // These two corners share an edge, which is therefore cut from both ends. At 0.25 the cuts are
    // at x = 0.25 and x = 0.75 and leave a piece between them.
    vs.Add(VertexAt(mesh, 0, 0, 0));
    vs.Add(VertexAt(mesh, 1, 0, 0));
    CqvTopoMeshEditor editor(&mesh);
    const std::string sig = MeshSignature(mesh);
    // At 0.5 the two cuts on the shared edge would meet and at 0.6 they would pass each other;
    // 0.0, 1.0 and -0.1 are at or beyond the ends of an edge. Each gives code 16, and the
    // signature must hold every time because the valid chamfer below uses the same mesh.
    for (double t : {0.6, 0.5, 0.0, 1.0, -0.1}) {
        EXPECT_EQ(editor.ChamferVertices(vs, t), 16) << t;
        EXPECT_EQ(MeshSignature(mesh), sig);
    }
    ASSERT_EQ(editor.ChamferVertices(vs, 0.25), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh, MeshCheckOptions{false, false}));
    // Two corners are replaced by three points each, 8 - 2 + 6 = 12, and each leaves a triangle, 6
    // + 2 = 8.
    EXPECT_EQ(mesh.GetVertexCount(), 12);
    EXPECT_EQ(mesh.GetFaceCount(), 8);
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    for (auto p : {std::array<double, 3>{0.25, 0, 0}, {0.75, 0, 0}})
        EXPECT_NE(VertexAt(mesh, p[0], p[1], p[2], 1e-6), nullptr);
}

TEST(ChamferVertices, BorderCornerOfGrid) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    CqvCollection<CqvVertex*> vs;
    vs.Add(mesh.Vertices()[4]); // inner
    vs.Add(mesh.Vertices()[1]); // border
    CqvTopoMeshEditor editor(&mesh);
    // The two vertices are neighbours too: the edge between (1, 0) and (1, 1) is cut at y = 0.25
    // and y = 0.75.
    const int r = editor.ChamferVertices(vs, 0.25);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(VertexAt(mesh, 1, 1, 0), nullptr);
    EXPECT_EQ(VertexAt(mesh, 1, 0, 0), nullptr);
    // Flat and along a straight border: the corners' faces only change shape.
    EXPECT_NEAR(mesh.GetTotalArea(), 4.0, 1e-9);
    // A flat sheet without holes gives 1. Here that is 14 vertices, 19 edges and 6 faces: 14 - 19
    // + 6 = 1.
    EXPECT_EQ(EulerCharacteristic(mesh), 1);
    for (auto p : {std::array<double, 3>{0.75, 0, 0},
                   {1.25, 0, 0},
                   {1, 0.25, 0},
                   {1, 0.75, 0},
                   {0.75, 1, 0},
                   {1.25, 1, 0},
                   {1, 1.25, 0}})
        EXPECT_NE(VertexAt(mesh, p[0], p[1], p[2], 1e-6), nullptr);
    // The chamfer faces: a quad where the inner corner was, a triangle on the border.
    std::multiset<std::size_t> sizes;
    // The two lower quads lose both vertices and end with 6 corners, the two upper ones lose the
    // inner vertex and end with 5. Just the border chamfer can have 3.
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        sizes.insert(Corners(mesh.Faces()[i]).size());
    EXPECT_EQ(sizes.count(3), 1u);
}

TEST(AppendMesh, CopyKeepsCountsOrderAndLooks) {
    CqvTopoMesh source;
    BuildCube(source);
    // One edge and one face are marked at places that can be found again in the copy, so both the
    // order and the looks are tested.
    source.Edges()[3]->sharp = true;
    source.Faces()[2]->SetMaterialId(5);
    CqvTopoMesh target;
    CqvTopoMeshEditor editor(&target);
    ASSERT_EQ(editor.AppendMesh(&source), 0);
    ASSERT_TRUE(CheckMeshInvariants(target));
    EXPECT_EQ(MeshSignature(target), MeshSignature(source));
    // Appending to itself copies once, beside the original.
    ASSERT_EQ(editor.AppendMesh(&target), 0);
    ASSERT_TRUE(CheckMeshInvariants(target));
    EXPECT_EQ(target.GetVertexCount(), 16);
    EXPECT_EQ(target.GetEdgeCount(), 24);
    EXPECT_EQ(target.GetFaceCount(), 12);
    // Two separate closed surfaces count 2 each.
    EXPECT_EQ(EulerCharacteristic(target), 4);
    // The copies follow the originals: edge 3 reappears at 12 + 3 = 15 and face 2 at 6 + 2 = 8.
    EXPECT_TRUE(target.Edges()[15]->sharp);
    EXPECT_TRUE(target.Faces()[8]->HasMaterialId(5));
    // Code 1 covers a missing source as well as an editor that has no mesh.
    EXPECT_EQ(editor.AppendMesh(nullptr), 1);
    CqvTopoMeshEditor none(nullptr);
    EXPECT_EQ(none.AppendMesh(&source), 1);
}

// Every corner of every triangle holds the record of the same corner of the
// textured face (u, v = x, y); spokes' ends at an added centre hold none.
TEST(FanOperations, CornersKeepTheirTextureRecords) {
    for (bool toVertex : {false, true}) {
        SCOPED_TRACE(toVertex);
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvCollection<CqvVertex*> chain;
        CqvCollection<CqvUV*> uvs;
        for (int i = 0; i < 5; ++i) {
            const double a = 6.283185307179586 * i / 5;
            chain.Add(api.AddVertex(std::cos(a), std::sin(a), 0.0));
            // Each record repeats the position of its corner, so the loop below can check any
            // corner without knowing which one it is.
            uvs.Add(new CqvUV(CqvVect3<double>(std::cos(a), std::sin(a), 0.0)));
        }
        CqvFace* f = api.AddFaceWithUVs(chain, uvs);
        ASSERT_NE(f, nullptr);
        CqvTopoMeshEditor editor(&mesh);
        // In the first pass p stays null and matches no half-edge origin, so the branch for the
        // added centre is not taken.
        CqvVertex* p = toVertex ? api.AddVertex(0.1, 0.1, 0.0) : nullptr;
        ASSERT_TRUE(toVertex ? editor.FanToVertex(f, p, mesh.Faces(), mesh.Edges())
                             : editor.TriangulateFan(f, mesh.Faces(), mesh.Edges()));
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetFaceCount(), toVertex ? 5 : 3);
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            CqvCollection<CqvHalfEdge*> hs;
            mesh.Faces()[i]->GetHalfEdges(hs);
            // Around the added centre a triangle has two textured corners and one without a
            // record; in the plain fan all three have one.
            EXPECT_EQ(mesh.Faces()[i]->uvCache.GetCount(), toVertex ? 2 : 3);
            for (int j = 0; j < hs.GetCount(); ++j) {
                CqvVect3<double> c;
                if (hs[j]->origin == p) {
                    EXPECT_FALSE(hs[j]->GetCurrentUVCoords(c));
                    continue;
                }
                ASSERT_TRUE(hs[j]->GetCurrentUVCoords(c)) << i << " " << j;
                // Exact comparison works because the vertex and its record were built from the
                // same cosine and sine, and the fan is expected to carry the record over
                // unaltered.
                EXPECT_EQ(c.x, hs[j]->origin->x);
                EXPECT_EQ(c.y, hs[j]->origin->y);
            }
        }
    }
}

TEST(AppendMesh, TextureRecordsAreCopiedNotShared) {
    CqvTopoMesh source;
    CqvTopoMeshAPI api(&source);
    CqvVertex* v[3] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(0, 1, 0)};
    CqvCollection<CqvUV*> uvs;
    for (int i = 0; i < 3; ++i)
        uvs.Add(new CqvUV(CqvVect3<double>(0.5 * i, 0.25, 0)));
    ASSERT_NE(api.AddFaceWithUVs(Chain({v[0], v[1], v[2]}), uvs), nullptr);
    CqvTopoMesh target;
    // The target starts with one face, so the appended copy is at place 1 instead of 0.
    BuildGrid(target, 1, 1);
    CqvTopoMeshEditor editor(&target);
    ASSERT_EQ(editor.AppendMesh(&source), 0);
    ASSERT_TRUE(CheckMeshInvariants(target));
    ASSERT_TRUE(CheckMeshInvariants(source));
    CqvFace* copy = target.Faces()[1];
    CqvFace* original = source.Faces()[0];
    ASSERT_EQ(copy->uvCache.GetCount(), 3);
    CqvCollection<CqvHalfEdge*> a, b;
    copy->GetHalfEdges(a);
    original->GetHalfEdges(b);
    // The records must be different objects with equal values. The x values 0, 0.5 and 1 differ
    // from corner to corner, so a changed order would show as well.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(a[i]->GetCurrentUV(), b[i]->GetCurrentUV());
        EXPECT_EQ(copy->uvCache[i].x, original->uvCache[i].x);
    }
}
