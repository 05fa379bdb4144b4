// Opening the surface around an edge between two regular vertices.
#include "JoinTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

TEST(OpenEdge, GridEdgeLeavesAHoleWithFourNewVertices) {
    std::string unit;
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        CqvTopoMesh mesh;
        BuildGrid(mesh, 5, 2);
        CqvTopoMeshEditor editor(&mesh);
        // Either direction of the edge's own half-edge.
        if (flipped)
            editor.InvertNormals();
        CqvEdge* e = FindEdgeBetween(VertexAt(mesh, 2, 1, 0), VertexAt(mesh, 3, 1, 0));
        ASSERT_NE(e, nullptr);
        const int v0 = mesh.GetVertexCount();
        ASSERT_EQ(editor.OpenEdge(e), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetVertexCount(), v0 - 2 + 4);
        EXPECT_EQ(VertexAt(mesh, 2, 1, 0), nullptr);
        EXPECT_EQ(VertexAt(mesh, 3, 1, 0), nullptr);
        // A tenth of the way along the four neighbouring edges (placed in
        // single precision).
        for (auto p : {std::array<double, 2>{2, 1.1}, {3, 1.1}, {2, 0.9}, {3, 0.9}})
            EXPECT_NE(VertexAt(mesh, p[0], p[1], 0, 1e-6), nullptr) << p[0] << " " << p[1];
        // A hole inside the surface: a second border loop.
        EXPECT_EQ(BorderLoopCount(mesh), 2);
        EXPECT_NEAR(mesh.GetTotalArea(), 10.0 - 2 * 0.1 - 2 * 0.1 * 0.5 * 2, 1e-6);
        for (int i = 0; i < mesh.GetFaceCount(); ++i)
            EXPECT_NE(mesh.Faces()[i]->stamp, mesh.stamp + 1);
    }
}

TEST(OpenEdge, RefusalsLeaveTheMeshUnchanged) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 5, 2);
    CqvTopoMeshEditor editor(&mesh);
    // Five faces around (3, 1): its upper right quad is cut in two.
    ASSERT_EQ(editor.ConnectVertices(VertexAt(mesh, 3, 1, 0), VertexAt(mesh, 4, 2, 0)), 0);
    const std::string sig = MeshSignature(mesh);
    struct Case {
        const char* name;
        CqvEdge* edge;
    } cases[] = {
        {"five faces at an end", FindEdgeBetween(VertexAt(mesh, 2, 1, 0), VertexAt(mesh, 3, 1, 0))},
        {"end on the border", FindEdgeBetween(VertexAt(mesh, 1, 0, 0), VertexAt(mesh, 1, 1, 0))},
        {"border edge", FindEdgeBetween(VertexAt(mesh, 0, 0, 0), VertexAt(mesh, 1, 0, 0))},
        {"null", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.OpenEdge(c.edge), 16);
        EXPECT_EQ(MeshSignature(mesh), sig);
    }
    // Three faces around a vertex: a grid corner notched out.
    CqvTopoMesh notched;
    BuildGrid(notched, 4, 4);
    ++notched.stamp;
    notched.DeleteFace(notched.Faces()[5]); // the quad from (1, 1) to (2, 2)
    CqvTopoMeshEditor notchedEditor(&notched);
    const std::string notchedSig = MeshSignature(notched);
    EXPECT_EQ(notchedEditor.OpenEdge(FindEdgeBetween(VertexAt(notched, 2, 2, 0), VertexAt(notched, 3, 2, 0))),
              16);
    EXPECT_EQ(MeshSignature(notched), notchedSig);
}
