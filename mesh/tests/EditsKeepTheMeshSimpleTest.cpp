// Editor operations never leave a face that passes a vertex twice, two edges
// on one pair of vertices, or split points off their edge's line; what they
// cannot do that way they refuse before changing anything.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

#include <random>

namespace {

CqvFace* FaceWithCorners(CqvTopoMesh& mesh, std::initializer_list<int> corners) {
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvVertex*> v;
        faces[i]->GetVertices(v);
        if (v.GetCount() != static_cast<int>(corners.size()))
            continue;
        bool all = true;
        for (int c : corners) {
            bool found = false;
            for (int k = 0; k < v.GetCount(); ++k)
                found = found || v[k] == mesh.Vertices()[c];
            all = all && found;
        }
        if (all)
            return faces[i];
    }
    return nullptr;
}

} // namespace

TEST(EditsKeepTheMeshSimple, ChamferIgnoresRepeatedVertices) {
    CqvTopoMesh once;
    BuildCube(once);
    CqvTopoMeshEditor onceEditor(&once);
    ASSERT_EQ(onceEditor.ChamferVertices(Chain({once.Vertices()[0], once.Vertices()[7]}), 0.25), 0);
    ASSERT_TRUE(CheckMeshInvariants(once));

    CqvTopoMesh twice;
    BuildCube(twice);
    CqvTopoMeshEditor editor(&twice);
    CqvVertex* a = twice.Vertices()[0];
    CqvVertex* b = twice.Vertices()[7];
    ASSERT_EQ(editor.ChamferVertices(Chain({a, b, a, a, b}), 0.25), 0);
    ASSERT_TRUE(CheckMeshInvariants(twice));
    EXPECT_EQ(MeshSignature(twice), MeshSignature(once));
}

// A quad whose diagonal another face already uses: the fan takes the other
// diagonal.
TEST(EditsKeepTheMeshSimple, FanNeverDoublesAnEdge) {
    // Quad 0 1 2 3 and a triangle on two of its sides closing one diagonal.
    const struct {
        const char* what;
        std::initializer_list<int> triangle;
    } cases[] = {{"diagonal 0-2", {0, 3, 2}}, {"diagonal 1-3", {1, 0, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(1, 1, 0),
                           api.AddVertex(0, 1, 0)};
        CqvFace* quad = api.AddFace(Chain({v[0], v[1], v[2], v[3]}));
        CqvCollection<CqvVertex*> corners;
        for (int i : c.triangle)
            corners.Add(v[i]);
        ASSERT_NE(api.AddFace(corners), nullptr);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        CqvTopoMeshEditor editor(&mesh);
        EXPECT_TRUE(editor.TriangulateFan(quad, mesh.Faces(), mesh.Edges()));
        EXPECT_EQ(mesh.GetFaceCount(), 3);
        EXPECT_EQ(mesh.GetEdgeCount(), 6);
        EXPECT_TRUE(CheckMeshInvariants(mesh));
    }
}

// A quad whose diagonal another face already uses: a split along it would
// give the pair of corners a second edge, so it is refused untouched; the
// other diagonal splits.
TEST(EditsKeepTheMeshSimple, FaceSplitNeverDoublesAnEdge) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(1, 1, 0),
                       api.AddVertex(0, 1, 0)};
    CqvFace* quad = api.AddFace(Chain({v[0], v[1], v[2], v[3]}));
    ASSERT_NE(api.AddFace(Chain({v[0], v[3], v[2]})), nullptr);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    for (CqvVertex* p : {v[0], v[2]}) {
        CqvVertex* q = p == v[0] ? v[2] : v[0];
        EXPECT_FALSE(editor.SplitFaceAtVertices(quad, p, q, mesh.Faces(), mesh.Edges()));
        EXPECT_EQ(MeshSignature(mesh), before);
    }
    EXPECT_TRUE(editor.SplitFaceAtVertices(quad, v[1], v[3], mesh.Faces(), mesh.Edges()));
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

// Welding the bottom of a cube to its top would fold every side edge onto
// one vertex: refused, the cube untouched.
TEST(EditsKeepTheMeshSimple, WeldRefusesWhatWouldCollapseEdges) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    CqvFace* bottom = FaceWithCorners(mesh, {0, 2, 3, 1});
    CqvFace* top = FaceWithCorners(mesh, {4, 5, 7, 6});
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(editor.WeldFaces(bottom, top), 7);
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

// Two pentagons sharing the edge p-q that also touch at v: one loop around
// both would pass v twice.
TEST(EditsKeepTheMeshSimple, MergeRefusesFacesThatAlsoTouchAtAVertex) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* p = api.AddVertex(0, 0, 0);
    CqvVertex* q = api.AddVertex(2, 0, 0);
    CqvVertex* a = api.AddVertex(2, 1, 1);
    CqvVertex* v = api.AddVertex(1, 0, 2);
    CqvVertex* b = api.AddVertex(0, 1, 1);
    CqvVertex* c = api.AddVertex(0, -1, 1);
    CqvVertex* d = api.AddVertex(2, -1, 1);
    CqvFace* f = api.AddFace(Chain({p, q, a, v, b}));
    CqvFace* g = api.AddFace(Chain({q, p, c, v, d}));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    EXPECT_EQ(editor.MergeFacePair(f, g), 4);
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

// The split point lies on the edge's line: where both ends share a
// coordinate, the point has it exactly.
TEST(EditsKeepTheMeshSimple, SplitPointsStayOnTheirEdge) {
    for (const float t : {0.1f, 0.3f, 1.0f / 3.0f, 0.7f, 0.123456f, 0.9f}) {
        SCOPED_TRACE(t);
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvVertex* a = api.AddVertex(1.0, 0.0, -1.0);
        CqvVertex* b = api.AddVertex(1.0, 3.0, -1.0);
        CqvVertex* c = api.AddVertex(0.0, 1.0, -1.0);
        api.AddFace(Chain({a, b, c}));
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.SplitEdge(FindEdgeBetween(a, b), t), 0);
        const CqvVertex* m = mesh.Vertices()[mesh.GetVertexCount() - 1];
        EXPECT_EQ(m->x, 1.0);
        EXPECT_EQ(m->z, -1.0);
        EXPECT_GT(m->y, 0.0);
        EXPECT_LT(m->y, 3.0);
    }
    // A two-segment bevel of the unit cube keeps every vertex on the cube.
    CqvTopoMesh cube;
    BuildCube(cube);
    CqvTopoMeshEditor editor(&cube);
    CqvCollection<CqvEdge*> edges;
    for (int i = 0; i < cube.GetEdgeCount(); ++i)
        edges.Add(cube.Edges()[i]);
    ASSERT_EQ(editor.BevelEdges(edges, 0.2, 2), 0);
    ASSERT_TRUE(CheckMeshInvariants(cube));
    for (int i = 0; i < cube.GetVertexCount(); ++i) {
        const CqvVertex* v = cube.Vertices()[i];
        for (const double x : {v->x, v->y, v->z}) {
            EXPECT_GE(x, 0.0) << i;
            EXPECT_LE(x, 1.0) << i;
        }
    }
}

// Seeded random sequences of the fan, chamfer, merge, weld and split edits
// on closed and open meshes, the full check after every step.
TEST(EditsKeepTheMeshSimple, RandomEditSequences) {
    int applied = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        CqvTopoMesh mesh;
        if (seed % 2 == 0)
            BuildCube(mesh);
        else
            BuildGrid(mesh, 3, 3);
        CqvTopoMeshEditor editor(&mesh);
        const MeshCheckOptions options;
        for (int step = 0; step < 150 && mesh.GetFaceCount() > 1; ++step) {
            const int op = pick(6);
            CqvEntityList<CqvFace>& faces = mesh.Faces();
            CqvFace* f = faces[pick(faces.GetCount())];
            int code = -1;
            switch (op) {
            case 0:
                code = editor.TriangulateFan(f, mesh.Faces(), mesh.Edges()) ? 0 : 1;
                break;
            case 1: {
                CqvCollection<CqvVertex*> some;
                for (int k = 0, n = 1 + pick(3); k < n; ++k)
                    some.Add(mesh.Vertices()[pick(mesh.GetVertexCount())]);
                if (pick(2) == 0)
                    some.Add(some[0]);
                code = editor.ChamferVertices(some, 0.1 + 0.3 * pick(2));
                break;
            }
            case 2: {
                CqvCollection<CqvFace*> near;
                f->GetNeighbourFaces(near);
                if (near.GetCount() > 0)
                    code = editor.MergeFacePair(f, near[pick(near.GetCount())]);
                break;
            }
            case 3:
                code = editor.WeldFaces(f, faces[pick(faces.GetCount())]);
                break;
            default: {
                CqvEntityList<CqvEdge>& edges = mesh.Edges();
                code = editor.SplitEdge(edges[pick(edges.GetCount())], 0.05f + 0.9f * (pick(100) / 100.0f));
                break;
            }
            }
            applied += code == 0;
            ASSERT_TRUE(CheckMeshInvariants(mesh, options)) << "step " << step << " operation " << op;
        }
    }
    EXPECT_GT(applied, 1000);
}
