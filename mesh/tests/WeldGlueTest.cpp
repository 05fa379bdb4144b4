// Welding border vertices, stitching border edges, welding facing faces and
// gluing loops of border vertices.
#include "JoinTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 2 grid without its upper right quad: the border edges from the
// centre to (2, 1) and to (1, 2) meet at the centre.
void BuildNotchedGrid(CqvTopoMesh& mesh) {
    // Face 3 of a 2 x 2 grid is the quad from (1, 1) to (2, 2); with it gone the centre lies on
    // the border.
    BuildGrid(mesh, 2, 2);
    ++mesh.stamp;
    mesh.DeleteFace(mesh.Faces()[3]);
}

// Two unit cubes, the second above the first with a gap; faces 0 (bottom)
// and 1 (top) of each cube as BuildCube makes them.
void BuildTwoCubes(CqvTopoMesh& mesh, double gap) {
    // The first cube keeps vertices 0 to 7 and faces 0 to 5, so the appended one starts at vertex
    // 8 and face 6. Tests below index it that way: face 6 is its bottom, face 7 its top.
    BuildCube(mesh);
    CqvTopoMesh upper;
    BuildCube(upper);
    CqvEntityList<CqvVertex>& vs = upper.Vertices();
    // The shift is made while the second cube is still a mesh of its own, so the first stays in
    // place. A gap of 0.5 puts its bottom at z = 1.5, above the first cube's top at 1.
    for (int i = 0; i < vs.GetCount(); ++i)
        vs[i]->z += 1.0 + gap;
    CqvTopoMeshEditor(&mesh).AppendMesh(&upper);
}

} // namespace

// Both welded vertices are border neighbours of the centre, so joining them lays two border edges
// over each other. The mesh must lose one vertex and one edge and no face, which leaves its Euler
// characteristic as it was.
TEST(WeldBorderVertices, ClosesTheSeamAtACommonNeighbour) {
    CqvTopoMesh mesh;
    BuildNotchedGrid(mesh);
    ASSERT_EQ(mesh.GetFaceCount(), 3);
    CqvVertex* centre = VertexAt(mesh, 1, 1, 0);
    CqvVertex* a = VertexAt(mesh, 2, 1, 0);
    CqvVertex* b = VertexAt(mesh, 1, 2, 0);
    ASSERT_TRUE(IsBorderVertex(centre));
    const int v0 = mesh.GetVertexCount(), e0 = mesh.GetEdgeCount();
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.WeldBorderVertices(a, b, CqvVect3<double>(1.5, 1.5, 0.0)), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), v0 - 1);
    EXPECT_EQ(mesh.GetEdgeCount(), e0 - 1);
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    // The first argument is the vertex that survives, moved to the given point, so a may still be
    // read here while b is only looked up by its old position.
    EXPECT_EQ(At(a).x, 1.5);
    EXPECT_EQ(At(a).y, 1.5);
    EXPECT_EQ(VertexAt(mesh, 1, 2, 0), nullptr);
    // The two border edges became one edge between two faces.
    CqvEdge* seam = FindEdgeBetween(centre, a);
    ASSERT_NE(seam, nullptr);
    EXPECT_FALSE(IsBorderEdge(seam));
    EXPECT_FALSE(IsBorderVertex(centre));
    // The outline stays a single loop, shorter by the two edges that ran through the centre.
    EXPECT_EQ(BorderLoopCount(mesh), 1);
}

// The pairs in the table that return 6 each share a quad, including the two with the inner vertex.
// The cubes further down give a pair that has no border and shares no face, and there the code is
// 16.
TEST(WeldBorderVertices, RefusalsLeaveTheMeshUnchanged) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    CqvVertex* corner = VertexAt(mesh, 0, 0, 0);
    CqvVertex* sameFace = VertexAt(mesh, 1, 0, 0);
    CqvVertex* inner = VertexAt(mesh, 1, 1, 0);
    CqvVertex* far = VertexAt(mesh, 2, 2, 0);
    const std::string sig = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    // The target point has no effect in this test, as the calls that take it are all refused.
    const CqvVect3<double> p(0.0);
    struct Case {
        const char* name;
        CqvVertex* a;
        CqvVertex* b;
        int code;
    } cases[] = {
        {"same face", corner, sameFace, 6},
        {"inside the surface", inner, far, 6},
        {"vertex not on a border", inner, corner, 6},
        {"same vertex", corner, corner, 16},
        {"null", corner, nullptr, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.WeldBorderVertices(c.a, c.b, p), c.code);
        EXPECT_EQ(MeshSignature(mesh), sig);
    }
    // A vertex inside a closed surface has no border.
    CqvTopoMesh cubes;
    BuildTwoCubes(cubes, 1.0);
    const std::string cubeSig = MeshSignature(cubes);
    CqvTopoMeshEditor cubeEditor(&cubes);
    // Vertices 0 and 8 belong to different cubes, so a shared face cannot be the reason for this
    // refusal.
    EXPECT_EQ(cubeEditor.WeldBorderVertices(cubes.Vertices()[0], cubes.Vertices()[8], p), 16);
    EXPECT_EQ(MeshSignature(cubes), cubeSig);
    // These two vertices are opposite border corners with no common face, so the missing mesh is
    // what yields code 1.
    CqvTopoMeshEditor none(nullptr);
    EXPECT_EQ(none.WeldBorderVertices(corner, far, p), 1);
}

// Two separate unit quads stand 0.2 apart, with facing sides at x = 1 and x = 1.2. Stitching those
// sides welds two pairs of vertices and one pair of edges: 8 - 2 = 6 vertices and 8 - 1 = 7 edges.
TEST(StitchBorderEdges, JoinsTwoQuadsAcrossAGap) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a0 = api.AddVertex(0, 0, 0);
    CqvVertex* a1 = api.AddVertex(1, 0, 0);
    CqvVertex* a2 = api.AddVertex(1, 1, 0);
    CqvVertex* a3 = api.AddVertex(0, 1, 0);
    CqvVertex* b0 = api.AddVertex(1.2, 0, 0);
    CqvVertex* b1 = api.AddVertex(2.2, 0, 0);
    CqvVertex* b2 = api.AddVertex(2.2, 1, 0);
    CqvVertex* b3 = api.AddVertex(1.2, 1, 0);
    api.AddFace(Chain({a0, a1, a2, a3}));
    api.AddFace(Chain({b0, b1, b2, b3}));
    CqvTopoMeshEditor editor(&mesh);
    const std::string sig = MeshSignature(mesh);
    // These edges are neighbours in the same quad and share a1, so they cannot be stitched.
    EXPECT_EQ(editor.StitchBorderEdges(FindEdgeBetween(a0, a1), FindEdgeBetween(a1, a2)), 6);
    EXPECT_EQ(editor.StitchBorderEdges(nullptr, FindEdgeBetween(b0, b3)), 10);
    EXPECT_EQ(MeshSignature(mesh), sig);

    // The call gets edges and no vertex order, so the pairing of ends is checked through the
    // positions below. a1 with b0 gives (1.1, 0) and a2 with b3 gives (1.1, 1); a crossed pairing
    // would put both at (1.1, 0.5).
    ASSERT_EQ(editor.StitchBorderEdges(FindEdgeBetween(a1, a2), FindEdgeBetween(b0, b3)), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 6);
    EXPECT_EQ(mesh.GetEdgeCount(), 7);
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    EXPECT_TRUE(FacesShareEdge(mesh.Faces()[0], mesh.Faces()[1]));
    EXPECT_NE(VertexAt(mesh, 1.1, 0, 0), nullptr);
    EXPECT_NE(VertexAt(mesh, 1.1, 1, 0), nullptr);
    EXPECT_EQ(BorderLoopCount(mesh), 1);
}

// Both welded faces vanish and their rings merge: 16 - 4 = 12 vertices, 24 - 4 = 20 edges and 12 -
// 2 = 10 faces. 12 - 20 + 10 = 2 is the value for one closed surface without handles; two separate
// cubes would give 4.
TEST(WeldFaces, FacingCubeFacesBecomeOneClosedSurface) {
    CqvTopoMesh mesh;
    BuildTwoCubes(mesh, 0.5);
    CqvFace* top = mesh.Faces()[1];    // first cube, facing +z
    CqvFace* bottom = mesh.Faces()[6]; // second cube, facing -z
    CqvTopoMeshEditor editor(&mesh);
    // Same direction, shared edge and corner counts are refused first.
    const std::string sig = MeshSignature(mesh);
    // Face 7 is the second cube's top and faces +z like the first one's, hence code 3. Face 2 is a
    // side of the first cube and shares an edge with its top, hence code 7.
    EXPECT_EQ(editor.WeldFaces(top, mesh.Faces()[7]), 3);
    EXPECT_EQ(editor.WeldFaces(top, mesh.Faces()[2]), 7);
    EXPECT_EQ(MeshSignature(mesh), sig);

    ASSERT_EQ(editor.WeldFaces(top, bottom), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 12);
    EXPECT_EQ(mesh.GetEdgeCount(), 20);
    EXPECT_EQ(mesh.GetFaceCount(), 10);
    EXPECT_FALSE(mesh.HasBorder());
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    // The welded ring lies half-way across the gap.
    EXPECT_NE(VertexAt(mesh, 0, 0, 1.25), nullptr);
    EXPECT_NE(VertexAt(mesh, 1, 1, 1.25), nullptr);
}

TEST(WeldFaces, FaceOnTheBorderIsRefusedUnchanged) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v[8];
    // The bits of the index are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so v[3] is
    // (1, 1, 0) and v[6] is (0, 1, 1).
    for (int i = 0; i < 8; ++i)
        v[i] = api.AddVertex(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    // The lower quad faces up, the upper one down.
    api.AddFace(Chain({v[0], v[1], v[3], v[2]}));
    api.AddFace(Chain({v[4], v[6], v[7], v[5]}));
    CqvTopoMeshEditor editor(&mesh);
    CqvFace* lower = mesh.Faces()[0];
    CqvFace* upper = mesh.Faces()[1];
    // Opposed normals rule out the refusal for faces of the same direction, so code 4 below has to
    // come from the border. Neither quad has a neighbour that could take over its edges.
    ASSERT_LT(lower->GetNormal().Dot(upper->GetNormal()), 0.0);
    const std::string sig = MeshSignature(mesh);
    EXPECT_EQ(editor.WeldFaces(lower, upper), 4);
    EXPECT_EQ(MeshSignature(mesh), sig);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

// Each tube has four side quads and no caps, with its lower ring numbered before its upper one.
// Gluing one ring to the other leaves 16 - 4 = 12 vertices and 24 - 4 = 20 edges, and no face is
// lost.
TEST(GlueVertexLoops, TwoOpenTubesEndToEnd) {
    struct Case {
        const char* name;
        int mode;
        double z;
    } cases[] = {{"at midpoints", 0, 1.25}, {"to first", 1, 1.0}, {"to second", 2, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        BuildTube(mesh, SquareRing(), 0.0, 1.0);
        BuildTube(mesh, SquareRing(), 1.5, 2.5);
        CqvTopoMeshEditor editor(&mesh);
        const CqvCollection<CqvVertex*> l1 = VertexRange(mesh, 4, 4); // first tube's top
        // Loops run as faces closing the two ends would: against each other.
        const CqvCollection<CqvVertex*> l2 = Reversed(VertexRange(mesh, 8, 4)); // second tube's bottom
        ASSERT_EQ(editor.GlueVertexLoops(l1, l2, c.mode), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetVertexCount(), 12);
        EXPECT_EQ(mesh.GetEdgeCount(), 20);
        EXPECT_EQ(mesh.GetFaceCount(), 8);
        // The glued ends are no longer border; the outer ends at z = 0 and z = 2.5 remain.
        EXPECT_EQ(BorderLoopCount(mesh), 2);
        for (RingPoint p : SquareRing())
            EXPECT_NE(VertexAt(mesh, p.x, p.y, c.z), nullptr);
    }
}

TEST(GlueVertexLoops, SquareToItsEightVertexOutline) {
    // The Part put both loops' welds at the second loop's positions when the
    // first loop is the shorter; each mode keeps its own loop's positions.
    struct Case {
        const char* name;
        // Selects which ring is passed as the first loop. The square lies at z = 1.0 and the
        // octagon at 1.5, so mode 1 must give 1.0 when this is true and 1.5 when it is false.
        bool squareFirst;
        int mode;
        double z;
    } cases[] = {
        {"shorter first, to first", true, 1, 1.0},
        {"shorter first, to second", true, 2, 1.5},
        {"longer first, to first", false, 1, 1.5},
        {"longer first, to second", false, 2, 1.0},
        {"midpoints", true, 0, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        BuildTube(mesh, SquareRing(), 0.0, 1.0);
        BuildTube(mesh, OctagonOnSquare(), 1.5, 2.5);
        CqvCollection<CqvVertex*> square = VertexRange(mesh, 4, 4);
        // With the octagon first, both loops change direction: the square is reversed here and the
        // octagon turned back in the call. They still run against each other, as gluing expects.
        if (!c.squareFirst)
            square = Reversed(square);
        const CqvCollection<CqvVertex*> octagon = Reversed(VertexRange(mesh, 8, 8));
        CqvTopoMeshEditor editor(&mesh);
        const int code = c.squareFirst ? editor.GlueVertexLoops(square, octagon, c.mode)
                                       : editor.GlueVertexLoops(Reversed(octagon), square, c.mode);
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // Four splits of the square's sides, eight welds.
        EXPECT_EQ(mesh.GetVertexCount(), 8 + 16 + 4 - 8);
        // The square tube's 4 sides and the octagon tube's 8. Splitting a side's upper edge gives
        // that face a fifth corner and adds no face.
        EXPECT_EQ(mesh.GetFaceCount(), 12);
        EXPECT_EQ(BorderLoopCount(mesh), 2);
        // Midpoint welds split the square's sides after their first corner
        // moved, so only the corners lie exactly half-way.
        for (RingPoint p : c.mode == 0 ? SquareRing() : OctagonOnSquare())
            EXPECT_NE(VertexAt(mesh, p.x, p.y, c.z), nullptr) << p.x << " " << p.y;
        // 20 vertices, 32 edges and 12 faces: a tube open at both ends.
        EXPECT_EQ(EulerCharacteristic(mesh), 0);
    }
}

// Loops of a single vertex join two separate quads at one corner, with no edge welded. The second
// quad is moved to x = 2 to 3 before it is appended, so the facing corners are (1, 0) and (2, 0).
TEST(GlueVertexLoops, OneVertexLoopsAndRefusals) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    CqvTopoMesh other;
    BuildGrid(other, 1, 1);
    CqvEntityList<CqvVertex>& ov = other.Vertices();
    for (int i = 0; i < ov.GetCount(); ++i)
        ov[i]->x += 2.0;
    CqvTopoMeshEditor editor(&mesh);
    editor.AppendMesh(&other);
    CqvVertex* a = VertexAt(mesh, 1, 0, 0);
    CqvVertex* b = VertexAt(mesh, 2, 0, 0);
    const std::string sig = MeshSignature(mesh);
    // Two vertices of one face stay apart.
    EXPECT_EQ(editor.GlueAtMidpoints(Chain({a}), Chain({VertexAt(mesh, 0, 0, 0)})), 6);
    // Modes 0 to 2 are the ones used above; 5 is refused with the same code as an empty loop.
    EXPECT_EQ(editor.GlueVertexLoops(Chain({a}), Chain({b}), 5), 16);
    EXPECT_EQ(editor.GlueVertexLoops(Chain({a}), CqvCollection<CqvVertex*>(), 0), 16);
    EXPECT_EQ(MeshSignature(mesh), sig);

    ASSERT_EQ(editor.GlueAtMidpoints(Chain({a}), Chain({b})), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 7);
    // Half-way between x = 1 and x = 2, read through the first loop's vertex, which survives the
    // weld.
    EXPECT_EQ(At(a).x, 1.5);
}

TEST(GlueVertexLoops, LoopFacesFacingTheSameWayAreRefused) {
    CqvTopoMesh mesh;
    BuildTwoCubes(mesh, 0.5);
    CqvCollection<CqvVertex*> top, lowerOfSecond, topOfSecond;
    // Corners come in each face's own order, so the loops of two facing faces already run against
    // each other and need no Reversed, unlike the tube rings.
    mesh.Faces()[1]->GetVertices(top);
    mesh.Faces()[6]->GetVertices(lowerOfSecond);
    mesh.Faces()[7]->GetVertices(topOfSecond);
    CqvTopoMeshEditor editor(&mesh);
    const std::string sig = MeshSignature(mesh);
    EXPECT_EQ(editor.GlueAtMidpoints(top, topOfSecond), 3);
    EXPECT_EQ(MeshSignature(mesh), sig);
    // Facing loops: both loop faces go and the cubes become one.
    ASSERT_EQ(editor.GlueAtMidpoints(top, lowerOfSecond), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetFaceCount(), 10);
    EXPECT_FALSE(mesh.HasBorder());
}

// The same gluing at unit size and a million times larger must give equal connectivity. A distance
// limit that ignored the scale could match or split vertices differently at one of the sizes.
TEST(GlueVertexLoops, LargeUnitsGiveTheUnitTopology) {
    std::string unit;
    for (double scale : {1.0, 1e6}) {
        SCOPED_TRACE(scale);
        CqvTopoMesh mesh;
        BuildTube(mesh, SquareRing(), 0.0, 1.0, scale);
        BuildTube(mesh, OctagonOnSquare(), 1.5, 2.5, scale);
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.GlueToFirst(VertexRange(mesh, 4, 4), Reversed(VertexRange(mesh, 8, 8))), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // The unit size has to come first in the list, because its signature is the reference for
        // the later pass.
        if (scale == 1.0)
            unit = TopologySignature(mesh);
        else
            EXPECT_EQ(TopologySignature(mesh), unit);
    }
}
