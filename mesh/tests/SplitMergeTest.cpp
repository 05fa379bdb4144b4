// Edge and face splits with their codes and append order, the merges that
// undo them, and the merge refusals.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"

#include <gtest/gtest.h>

// Small meshes are cut and joined through CqvTopoMeshEditor, and the tests look at the returned
// code, the element counts and the places that new elements take in the mesh's lists. Code 0 means
// the change was made, and the invariant checker then runs on the result. For a refusal, a
// signature taken beforehand must still match afterwards, except where a merge of several faces
// stops partway. The round trips split first and then merge, comparing face shapes from before the
// split with those at the end.
TEST(SplitEdge, PiecesKeepFlagsAndAppendVertexThenEdge) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    CqvEdge* e = FindEdgeBetween(mesh.Vertices()[1], mesh.Vertices()[4]);
    e->sharp = true;
    mesh.SetEdgeSelected(static_cast<std::uint32_t>(mesh.IndexOfEdge(e)), true);
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.SplitEdge(e, 0.25f), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    ASSERT_EQ(mesh.GetVertexCount(), 7);
    ASSERT_EQ(mesh.GetEdgeCount(), 8);
    // The grid starts with six vertices and seven edges, so the new ones land at indices 6 and 7.
    CqvVertex* m = mesh.Vertices()[6];
    CqvEdge* piece = mesh.Edges()[7];
    // t weighs the first end: 0.25 * (1, 0) + 0.75 * (1, 1).
    EXPECT_EQ(m->x, 1.0);
    EXPECT_EQ(m->y, 0.75);
    EXPECT_EQ(CommonVertex(e, piece), m);
    for (CqvEdge* x : {e, piece}) {
        EXPECT_TRUE(x->sharp);
        EXPECT_TRUE(x->selected);
    }
    // The edge lies between both faces, so each of the two quads gains the new corner.
    for (int i : {0, 1}) {
        CqvCollection<CqvVertex*> corners;
        mesh.Faces()[i]->GetVertices(corners);
        EXPECT_EQ(corners.GetCount(), 5);
    }
    EXPECT_EQ(editor.SplitEdge(nullptr, 0.5f), 16);
}

TEST(SplitEdge, AtVerticesListsEachVertexOnce) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    CqvEdge* e = mesh.Edges()[0]; // (0,0) to (1,0)
    CqvTopoMeshEditor editor(&mesh);
    CqvCollection<CqvVertex*> at;
    // The mesh takes in these very objects, as the comparison with its list below shows, so the
    // test does not delete them.
    at.Add(new CqvVertex(0.75, 0, 0));
    at.Add(new CqvVertex(0.25, 0, 0));
    ASSERT_TRUE(editor.SplitEdgeAtVertices(e, at, mesh.Edges(), mesh.Vertices()));
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 6);
    EXPECT_EQ(mesh.GetEdgeCount(), 6);
    // The vertices are listed in the order given, not by position along the edge: 0.75 comes
    // before 0.25.
    EXPECT_EQ(mesh.Vertices()[4], at[0]);
    EXPECT_EQ(mesh.Vertices()[5], at[1]);
    CqvCollection<CqvVertex*> corners;
    mesh.Faces()[0]->GetVertices(corners);
    // The single quad had four corners and the two points add two more.
    EXPECT_EQ(corners.GetCount(), 6);
    // A vertex already in use is refused before any change.
    const std::string before = MeshSignature(mesh);
    CqvCollection<CqvVertex*> used;
    used.Add(mesh.Vertices()[3]);
    EXPECT_FALSE(editor.SplitEdgeAtVertices(mesh.Edges()[1], used, mesh.Edges(), mesh.Vertices()));
    EXPECT_EQ(MeshSignature(mesh), before);
}

TEST(ConnectVertices, Codes) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* lone = api.AddVertex(5, 5, 5);
    CqvEntityList<CqvVertex>& v = mesh.Vertices();
    CqvTopoMeshEditor editor(&mesh);
    // Taken after the lone vertex is added, so it describes the mesh that the refusals must leave
    // alone.
    const std::string before = MeshSignature(mesh);
    struct Case {
        CqvVertex* p;
        CqvVertex* q;
        int code;
    };
    // Code 5 is for a vertex paired with itself, 7 for two that already share an edge, and 12 for
    // two with no face in common: 0 and 2 lie in different quads, and the lone vertex lies in
    // none.
    const Case refusals[] = {{v[0], v[0], 5}, {v[0], v[1], 7}, {v[0], v[2], 12}, {v[0], lone, 12}};
    for (const Case& c : refusals) {
        EXPECT_EQ(editor.ConnectVertices(c.p, c.q), c.code);
        EXPECT_EQ(MeshSignature(mesh), before);
    }
    CqvCollection<CqvVect3<double>> none;
    // With an empty path, the path form refuses these pairs with the same codes.
    EXPECT_EQ(editor.ConnectVerticesAlongPath(v[0], v[0], none), 5);
    EXPECT_EQ(editor.ConnectVerticesAlongPath(v[0], v[1], none), 7);
    // Opposite corners of the first quad: two triangles sharing the new edge.
    ASSERT_EQ(editor.ConnectVertices(v[0], v[4]), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    // The split face keeps index 0 as one triangle and the other is appended at index 2, so the
    // untouched quad stays at index 1.
    EXPECT_EQ(mesh.Faces()[0]->sideCount, 3);
    EXPECT_EQ(mesh.Faces()[2]->sideCount, 3);
    // The grid had edges 0 to 6, so the new one is at 7.
    CqvEdge* n = mesh.Edges()[7];
    EXPECT_EQ(n->halfEdge->origin, v[0]);
    EXPECT_EQ(n->GetOtherVertex(v[0]), v[4]);
    // A triangle is never split.
    EXPECT_FALSE(editor.SplitFaceAtVertices(mesh.Faces()[0], v[0], v[4], mesh.Faces(), mesh.Edges()));
}

TEST(SplitFaceAlongPoints, InterpolatesTextureAndAppendsInOrder) {
    // A quad whose texture coordinates equal its positions: every new corner
    // gets its own position back, third coordinate 1.
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(4, 0, 0), api.AddVertex(4, 2, 0),
                       api.AddVertex(0, 2, 0)};
    CqvCollection<CqvUV*> uvs;
    for (CqvVertex* c : v)
        uvs.Add(new CqvUV(At(c)));
    ASSERT_NE(api.AddFaceWithUVs(Chain({v[0], v[1], v[2], v[3]}), uvs), nullptr);
    CqvCollection<CqvVect3<double>> points;
    // Both points lie on the diagonal from (0, 0) to (4, 2), so the cut stays inside the quad.
    points.Add({1, 0.5, 0});
    points.Add({3, 1.5, 0});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.ConnectVerticesAlongPath(v[0], v[2], points), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 6);
    // Two points make three new edges, at indices 4 to 6. The first starts at v[0] and the last
    // ends at v[2].
    EXPECT_EQ(mesh.GetEdgeCount(), 7);
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    EXPECT_EQ(mesh.Vertices()[4]->x, 1.0);
    EXPECT_EQ(mesh.Vertices()[5]->x, 3.0);
    // Per point its vertex and edge, then the last edge.
    EXPECT_EQ(mesh.Edges()[4]->halfEdge->origin, v[0]);
    EXPECT_EQ(mesh.Edges()[6]->halfEdge->twin->origin, v[2]);
    // The path borders both faces, so each new point is checked once on either side of the cut.
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        CqvCollection<CqvHalfEdge*> loop;
        mesh.Faces()[i]->GetHalfEdges(loop);
        EXPECT_EQ(mesh.Faces()[i]->uvCache.GetCount(), loop.GetCount());
        for (int k = 0; k < loop.GetCount(); ++k) {
            const CqvUV* uv = loop[k]->GetCurrentUV();
            ASSERT_NE(uv, nullptr);
            EXPECT_NEAR(uv->u, loop[k]->origin->x, 1e-12);
            EXPECT_NEAR(uv->v, loop[k]->origin->y, 1e-12);
            if (loop[k]->origin == mesh.Vertices()[4] || loop[k]->origin == mesh.Vertices()[5]) {
                EXPECT_EQ(uv->w, 1.0);
            }
        }
    }
}

TEST(SplitFaceAlongPoints, NoTextureNoRecords) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    CqvCollection<CqvVect3<double>> points;
    points.Add({0.5, 0.5, 0});
    CqvTopoMeshEditor editor(&mesh);
    // These two vertices already share an edge and would be refused with code 7 on an empty path.
    // The point between them makes the cut possible, since it splits off a triangle of area 0.25.
    ASSERT_EQ(editor.ConnectVerticesAlongPath(mesh.Vertices()[0], mesh.Vertices()[1], points), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.UVRecords().GetCount(), 0);
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    EXPECT_NEAR(mesh.Faces()[0]->GetArea() + mesh.Faces()[1]->GetArea(), 1.0, 1e-12);
}

TEST(MergeEdgeChain, RejoinsASplitEdge) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    CqvEdge* e = FindEdgeBetween(mesh.Vertices()[1], mesh.Vertices()[4]);
    e->sharp = true;
    const auto shapes = FaceShapes(mesh);
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.SplitEdge(e, 0.5f), 0);
    CqvCollection<CqvEdge*> chain;
    chain.Add(e);
    // The split appended its new edge last, and e is still the other piece.
    chain.Add(mesh.Edges()[mesh.GetEdgeCount() - 1]);
    ASSERT_EQ(editor.MergeEdgeChain(chain), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 9);
    EXPECT_EQ(mesh.GetEdgeCount(), 12);
    EXPECT_EQ(FaceShapes(mesh), shapes);
    // Looked up by its ends, so the test does not depend on which of the two edge objects survives
    // the merge.
    CqvEdge* joined = FindEdgeBetween(mesh.Vertices()[1], mesh.Vertices()[4]);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(joined->sharp);
    // Faces at their old indices: face 0 and face 1 still have corner 1.
    for (int i : {0, 1}) {
        std::vector<CqvVertex*> corners;
        mesh.Faces()[i]->GetVerticesInto(corners);
        EXPECT_EQ(corners.size(), 4u);
        EXPECT_NE(std::find(corners.begin(), corners.end(), mesh.Vertices()[1]), corners.end());
    }
    // The two faces share corner 1, so the corner check alone would not notice them swapped; the
    // centroids tell them apart.
    EXPECT_NE(mesh.Faces()[0]->GetCentroid().x, mesh.Faces()[1]->GetCentroid().x);
    EXPECT_EQ(mesh.Faces()[0]->GetCentroid().x, 0.5);
}

TEST(MergeFaces, SplitThenMergeRestoresTheFace) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    const auto shapes = FaceShapes(mesh);
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.ConnectVertices(mesh.Vertices()[0], mesh.Vertices()[4]), 0);
    // The grid had faces 0 to 3. The split leaves one triangle at index 0 and appends the other at
    // 4.
    CqvCollection<CqvFace*> pieces = FacesAt(mesh, {0, 4});
    ASSERT_EQ(editor.MergeFaces(pieces), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(FaceShapes(mesh), shapes);
    EXPECT_EQ(mesh.GetEdgeCount(), 12);
}

TEST(MergeFaces, FlatPairBecomesAQuad) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 3, 1);
    CqvCollection<CqvFace*> pair = FacesAt(mesh, {0, 1});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.MergeFaces(pair), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    // The two vertices between collinear edges are dissolved.
    EXPECT_EQ(mesh.GetVertexCount(), 6);
    // Of ten edges, the shared one goes first, and dissolving two vertices then joins two pairs,
    // leaving 10 - 1 - 2 = 7.
    EXPECT_EQ(mesh.GetEdgeCount(), 7);
    for (int i : {0, 1}) {
        CqvCollection<CqvVertex*> corners;
        mesh.Faces()[i]->GetVertices(corners);
        EXPECT_EQ(corners.GetCount(), 4);
    }
    // Adds both areas, so the test does not fix which index the merged face gets.
    EXPECT_NEAR(mesh.Faces()[0]->GetArea() + mesh.Faces()[1]->GetArea(), 3.0, 1e-12);
}

namespace {

// One refusal to try: how to build the mesh, which face indices to merge and the code expected.
// The builder is a plain function pointer, so grids of a given size need small wrappers.
struct MergeCase {
    const char* name;
    void (*build)(CqvTopoMesh&);
    std::vector<int> faces;
    int code;
};

void Grid33(CqvTopoMesh& m) {
    BuildGrid(m, 3, 3);
}
void Cube(CqvTopoMesh& m) {
    BuildCube(m);
}
void MixedMaterials(CqvTopoMesh& m) {
    BuildGrid(m, 3, 1);
    // Only the middle face gets the extra id, so faces 0 and 1 no longer match.
    m.Faces()[1]->AddMaterialId(3);
}

} // namespace

TEST(MergeFaces, Refusals) {
    // The 3 x 3 faces are numbered by rows, so 0 and 4 meet at a corner only, and {0, 1, 3} and
    // {5, 7, 8} are separate pieces. Leaving out 2 and 4 keeps the rest connected, but faces 1 and
    // 5 then meet at a single vertex, where the outline passes twice. The full cube has no outline
    // at all.
    const MergeCase cases[] = {
        {"one face", Grid33, {4}, 13},
        {"not edge-connected", Grid33, {0, 4}, 13},
        {"closed box", Cube, {0, 1, 2, 3, 4, 5}, 4},
        {"two pieces", Grid33, {0, 1, 3, 5, 7, 8}, 13},
        {"outline touches itself", Grid33, {0, 1, 3, 5, 6, 7, 8}, 8},
        {"materials differ", MixedMaterials, {0, 1}, 15},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        c.build(mesh);
        const std::string before = MeshSignature(mesh);
        CqvCollection<CqvFace*> faces;
        for (int i : c.faces)
            faces.Add(mesh.Faces()[i]);
        CqvTopoMeshEditor editor(&mesh);
        EXPECT_EQ(editor.MergeFaces(faces), c.code);
        EXPECT_EQ(MeshSignature(mesh), before);
        // A face left with the next stamp value would look visited to the first walk after the
        // stamp is raised.
        for (int i = 0; i < mesh.Faces().GetCount(); ++i)
            EXPECT_NE(mesh.Faces()[i]->stamp, mesh.stamp + 1);
    }
}

TEST(MergeFacePair, TwoSeparateSharedRunsAreRefused) {
    // Two faces of a 3 x 3 ring: the outer band split into two U shapes
    // sharing two separate edges.
    CqvTopoMesh mesh;
    BuildGrid(mesh, 3, 3);
    CqvTopoMeshEditor editor(&mesh);
    CqvCollection<CqvFace*> left = FacesAt(mesh, {0, 3, 6});
    // Both lists are collected before the first merge, because merging changes the face indices.
    CqvCollection<CqvFace*> right = FacesAt(mesh, {1, 2, 5, 7, 8});
    ASSERT_EQ(editor.MergeFaces(left), 0);
    ASSERT_EQ(editor.MergeFaces(right), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    ASSERT_EQ(mesh.GetFaceCount(), 3);
    const std::string before = MeshSignature(mesh);
    // The centre face has moved to index 0, with the two merged faces after it. They meet along
    // the edges once between faces 0 and 1 and between 6 and 7; joining them would close a ring
    // with an inner and an outer outline.
    CqvFace* a = mesh.Faces()[1];
    CqvFace* b = mesh.Faces()[2];
    ASSERT_TRUE(FacesShareEdge(a, b));
    EXPECT_EQ(editor.MergeFacePair(a, b), 4);
    EXPECT_EQ(MeshSignature(mesh), before);
}

TEST(MergeFaces, RefusedPairInsideTheLoopStopsWithItsCode) {
    // The ring about the centre face passes every check before the loop;
    // its last pair shares two separate runs and is refused there.
    CqvTopoMesh mesh;
    BuildGrid(mesh, 3, 3);
    CqvCollection<CqvFace*> ring = FacesAt(mesh, {0, 1, 2, 3, 5, 6, 7, 8});
    CqvTopoMeshEditor editor(&mesh);
    // Pairs merged before the refusal stay merged, so no signature is compared here, just
    // consistency and the overall shape.
    EXPECT_EQ(editor.MergeFaces(ring), 4);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // The value of a flat sheet without holes: the untouched grid gives 16 - 24 + 9 = 1, and the
    // partial merges must not change it.
    EXPECT_EQ(EulerCharacteristic(mesh), 1);
    EXPECT_NEAR(mesh.GetTotalArea(), 9.0, 1e-12);
    for (int i = 0; i < mesh.Faces().GetCount(); ++i)
        EXPECT_NE(mesh.Faces()[i]->stamp, mesh.stamp + 1);
}

TEST(MergeEdgeChain, Refusals) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    CqvTopoMeshEditor editor(&mesh);
    const std::string before = MeshSignature(mesh);
    CqvEntityList<CqvVertex>& v = mesh.Vertices();
    // Two edges that do not follow each other in a face.
    CqvCollection<CqvEdge*> apart;
    apart.Add(FindEdgeBetween(v[0], v[1]));
    // This edge is on the opposite side of the grid and shares no vertex with the first.
    apart.Add(FindEdgeBetween(v[7], v[8]));
    EXPECT_EQ(editor.MergeEdgeChain(apart), 14);
    // A border edge and an inner edge: the faces beside them differ.
    CqvCollection<CqvEdge*> sides;
    sides.Add(FindEdgeBetween(v[0], v[1]));
    // The two edges meet at vertex 1, but the first has one face beside it and the second has two.
    sides.Add(FindEdgeBetween(v[1], v[4]));
    EXPECT_EQ(editor.MergeEdgeChain(sides), 4);
    EXPECT_EQ(MeshSignature(mesh), before);
}
