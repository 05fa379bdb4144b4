// Bridging two faces by a tube of side faces.
#include "JoinTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

namespace {

// The face whose normal points most along dir, among faces whose centroid
// is nearest the axis through the mesh's centre.
CqvFace* FaceFacing(CqvTopoMesh& mesh, const CqvVect3<double>& dir) {
    CqvFace* best = nullptr;
    double score = -1e300;
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        CqvFace* f = mesh.Faces()[i];
        const CqvVect3<double> n = f->GetNormal();
        const double s = n.Dot(dir) / Norm(n);
        if (s > score + 1e-9) {
            score = s;
            best = f;
        }
    }
    return best;
}

// A quad at z = 0 facing up and a polygon of n corners at z = 1 facing
// down, each standing alone.
void BuildQuadUnderPolygon(CqvTopoMesh& mesh, int n) {
    CqvTopoMeshAPI api(&mesh);
    api.AddFace(Chain({api.AddVertex(1, -1, 0), api.AddVertex(1, 1, 0), api.AddVertex(-1, 1, 0),
                       api.AddVertex(-1, -1, 0)}));
    CqvCollection<CqvVertex*> ring;
    for (int i = n - 1; i >= 0; --i) {
        const double a = 6.283185307179586 * i / n;
        ring.Add(api.AddVertex(std::cos(a), std::sin(a), 1.0));
    }
    api.AddFace(ring);
}

} // namespace

TEST(BridgeFacePair, TopAndBottomOfACubeMakeARing) {
    std::string unit;
    for (double scale : {1.0, 1e6}) {
        SCOPED_TRACE(scale);
        CqvTopoMesh mesh;
        ASSERT_TRUE(CqvTopoMeshCreator(&mesh).CreateCube(2, 1, 2, 1));
        ScaleMesh(mesh, scale);
        // y is up; the sides between top and bottom are split in two, so
        // the tube's edges are all new.
        CqvFace* top = FaceFacing(mesh, CqvVect3<double>(0, 1, 0));
        CqvFace* bottom = FaceFacing(mesh, CqvVect3<double>(0, -1, 0));
        ASSERT_NE(top, bottom);
        const int f0 = mesh.GetFaceCount(), e0 = mesh.GetEdgeCount(), v0 = mesh.GetVertexCount();
        CqvCollection<CqvVertex*> corners;
        top->GetVertices(corners);
        const int n = corners.GetCount();
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.BridgeFaces(top, bottom), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetVertexCount(), v0);
        EXPECT_EQ(mesh.GetEdgeCount(), e0 + n);
        EXPECT_EQ(mesh.GetFaceCount(), f0 - 2 + n);
        EXPECT_EQ(EulerCharacteristic(mesh), 0);
        EXPECT_FALSE(mesh.HasBorder());
        if (scale == 1.0)
            unit = TopologySignature(mesh);
        else
            EXPECT_EQ(TopologySignature(mesh), unit);
    }
}

TEST(BridgeFacePair, SideFaceOnAnEdgeInUseUndoesTheBridge) {
    // The cube is one unit deep along z: its z faces are joined by edges
    // that already carry two faces.
    CqvTopoMesh mesh;
    ASSERT_TRUE(CqvTopoMeshCreator(&mesh).CreateCube(2, 1, 2, 1));
    mesh.Faces()[0]->AddMaterialId(3);
    mesh.SetFaceSelected(0, true);
    const std::string sig = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    EXPECT_EQ(editor.BridgeFacePair(mesh.Faces()[0], mesh.Faces()[1]), 16);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(MeshSignature(mesh), sig);
}

TEST(BridgeFacePair, FacingFacesOfTwoShapesBecomeOne) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    CqvTopoMesh upper;
    BuildCube(upper);
    CqvEntityList<CqvVertex>& vs = upper.Vertices();
    for (int i = 0; i < vs.GetCount(); ++i)
        vs[i]->z += 2.0;
    CqvTopoMeshEditor editor(&mesh);
    editor.AppendMesh(&upper);
    const std::string sig = MeshSignature(mesh);
    // Faces that share an edge, and faces facing the same way, are refused.
    EXPECT_EQ(editor.BridgeFacePair(mesh.Faces()[1], mesh.Faces()[2]), 7);
    EXPECT_EQ(editor.BridgeFacePair(mesh.Faces()[1], mesh.Faces()[7]), 3);
    EXPECT_EQ(editor.BridgeFacePair(mesh.Faces()[1], nullptr), 16);
    EXPECT_EQ(MeshSignature(mesh), sig);

    ASSERT_EQ(editor.BridgeFacePair(mesh.Faces()[1], mesh.Faces()[6]), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 16);
    EXPECT_EQ(mesh.GetEdgeCount(), 28);
    EXPECT_EQ(mesh.GetFaceCount(), 14);
    EXPECT_FALSE(mesh.HasBorder());
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    // The side faces do not twist: every rung is vertical.
    for (int i = 24; i < 28; ++i) {
        const CqvVect3<double> d = mesh.Edges()[i]->GetDirection();
        EXPECT_EQ(d.x, 0.0);
        EXPECT_EQ(d.y, 0.0);
    }
}

TEST(BridgeFacePair, LoopsOfDifferentLength) {
    struct Case {
        const char* name;
        int corners;
        bool quadFirst;
    } cases[] = {{"quad to triangle", 3, true},
                 {"triangle to quad", 3, false},
                 {"quad to hexagon", 6, true},
                 {"hexagon to quad", 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        BuildQuadUnderPolygon(mesh, c.corners);
        CqvFace* quad = mesh.Faces()[0];
        CqvFace* other = mesh.Faces()[1];
        CqvTopoMeshEditor editor(&mesh);
        const int code =
            c.quadFirst ? editor.BridgeFacePair(quad, other) : editor.BridgeFacePair(other, quad);
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // One side face per vertex of the longer loop, an open tube.
        EXPECT_EQ(mesh.GetFaceCount(), std::max(4, c.corners));
        EXPECT_EQ(BorderLoopCount(mesh), 2);
        EXPECT_EQ(EulerCharacteristic(mesh), 0);
        // Every side face points out of the tube.
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            const CqvFace* f = mesh.Faces()[i];
            CqvVect3<double> c0 = f->GetCentroid();
            c0.z = 0.0;
            EXPECT_GT(f->GetNormal().Dot(c0), 0.0) << i;
        }
        // Tags are cleared.
        for (int i = 0; i < mesh.GetVertexCount(); ++i)
            EXPECT_NE(mesh.Vertices()[i]->stamp, mesh.stamp + 1);
    }
}
