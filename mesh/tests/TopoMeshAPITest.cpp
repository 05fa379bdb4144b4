// Building faces: which edges a face may reuse, adoption of free vertices,
// and what a refused face leaves behind.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <string>

TEST(TopoMeshAPI, FacesShareEdgesThroughTheirFreeSides) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(1, 1, 0);
    CqvVertex* d = api.AddVertex(0, 1, 0);
    CqvFace* first = api.AddTriangle(a, b, c);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(api.AddTriangle(a, c, d), nullptr);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    EXPECT_EQ(mesh.GetEdgeCount(), 5);
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    const std::string before = MeshSignature(mesh);
    // The same triangle again: its sides are taken.
    EXPECT_EQ(api.AddTriangle(a, b, c), nullptr);
    // The reverse triangle finds free sides, but a face lies on the chain.
    EXPECT_EQ(api.AddTriangle(a, c, b), nullptr);
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    // The loop of a face on p0, p1, p2 starts at p1.
    EXPECT_EQ(first->halfEdge->origin, b);
}

TEST(TopoMeshAPI, AdoptsFreeVerticesOnce) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = new CqvVertex(0, 0, 0);
    CqvVertex* b = new CqvVertex(1, 0, 0);
    CqvVertex* c = new CqvVertex(0, 1, 0);
    ASSERT_NE(api.AddFace(Chain({a, b, c})), nullptr);
    EXPECT_EQ(mesh.GetVertexCount(), 3);
    EXPECT_EQ(api.addedVertices.GetCount(), 3);
    // A vertex from AddVertex without edges is not appended a second time.
    CqvVertex* d = api.AddVertex(1, 1, 0);
    ASSERT_NE(api.AddEdge(d, b), nullptr);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    // A detached vertex with edges is adopted again.
    ASSERT_TRUE(mesh.DetachVertex(d));
    ASSERT_NE(api.AddTriangle(b, d, c), nullptr);
    EXPECT_EQ(mesh.IndexOfVertex(d), 3);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    // Refused outright: null ends, one vertex twice, short chains.
    EXPECT_EQ(api.AddEdge(a, a), nullptr);
    EXPECT_EQ(api.AddEdge(nullptr, a), nullptr);
    EXPECT_EQ(api.AddFace(Chain({})), nullptr);
    EXPECT_EQ(api.AddFace(Chain({a, b})), nullptr);
    EXPECT_EQ(api.addedVertices.GetCount(), 4); // refusals leave the list alone
}

TEST(TopoMeshAPI, RefusedTriangleTakesBackItsAdditions) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v0 = mesh.Vertices()[0];
    CqvVertex* v1 = mesh.Vertices()[1];
    // A new vertex and a new edge, then the taken side 0 -> 1 refuses it.
    CqvVertex* loose = new CqvVertex(0.5, -1, 0);
    EXPECT_EQ(api.AddTriangle(loose, v0, v1), nullptr);
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    CqvCollection<CqvUV*> none;
    CqvVertex* other = new CqvVertex(0.5, -2, 0);
    EXPECT_EQ(api.AddFaceWithUVs(Chain({other, v0, v1}), none), nullptr);
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(TopoMeshAPI, FacesOnEdgesNeedFreeSides) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 3, 3);
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshAPI api(&mesh);
    // The middle quad's edges have faces on both sides: no border chain is
    // found, but its sides are taken, so a second face must be refused.
    CqvCollection<CqvEdge*> middle;
    mesh.Faces()[4]->GetEdges(middle);
    EXPECT_EQ(api.AddFaceOnEdges(middle), nullptr);
    EXPECT_EQ(api.AddTriangleOnEdges(middle[0], middle[1], middle[2]), nullptr); // not closed either
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));

    // Free sides: a face on a new triangle of edges, and on the reverse of
    // a border chain.
    CqvVertex* a = api.AddVertex(9, 0, 0);
    CqvVertex* b = api.AddVertex(10, 0, 0);
    CqvVertex* c = api.AddVertex(9, 1, 0);
    CqvEdge* ab = api.AddEdge(a, b);
    CqvEdge* bc = api.AddEdge(b, c);
    CqvEdge* ca = api.AddEdge(c, a);
    CqvFace* t = api.AddTriangleOnEdges(ab, bc, ca);
    ASSERT_NE(t, nullptr);
    CqvCollection<CqvEdge*> again;
    again.Add(ca);
    again.Add(bc);
    again.Add(ab);
    CqvFace* back = api.AddFaceOnEdges(again); // the other sides: a closed sheet
    EXPECT_EQ(back, nullptr);                  // both lie along the first face
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(TopoMeshAPI, FaceWithTextureRecords) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* p[4] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(1, 1, 0),
                       api.AddVertex(0, 1, 0)};
    CqvCollection<CqvUV*> uvs;
    for (int k = 0; k < 3; ++k) // one short: the last corner gets none
        uvs.Add(new CqvUV(CqvVect3<double>(k, 10 + k, 0)));
    CqvFace* f = api.AddFaceWithUVs(Chain({p[0], p[1], p[2], p[3]}), uvs);
    ASSERT_NE(f, nullptr);
    for (int k = 0; k < 4; ++k) {
        const CqvHalfEdge* h = FindFaceHalfEdgeFrom(f, p[k]);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->FindUV(0), k < 3 ? uvs[k] : nullptr) << k;
    }
    EXPECT_EQ(f->uvCache.GetCount(), 3);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}
