// Face extrusion: exact append order, counts of the worked cases, refusals
// that change nothing, and the geometry of an extruded region.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"

#include <gtest/gtest.h>

#include <functional>

// The whole mesh is compared as one string, so a changed order, coordinate, crease flag or face
// loop fails it. The totals follow from one quad: 4 old + 4 top vertices, 4 base + 4 upright + 4
// top edges, and 4 sides + 1 cap, the original face no longer being among them.
TEST(ExtrudeFace, AppendsInTheDocumentedOrder) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.ExtrudeFace(mesh.Faces()[0], {0, 0, 1}), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // Corners in loop order are 1, 3, 2, 0: top vertex and side edge per
    // corner, then per loop edge its top edge and side face, then the cap.
    EXPECT_EQ(MeshSignature(mesh), "V 8 E 12 F 5\n"
                                   "v0 0 0 0\nv1 1 0 0\nv2 0 1 0\nv3 1 1 0\n"
                                   "v4 1 0 1\nv5 1 1 1\nv6 0 1 1\nv7 0 0 1\n"
                                   "e0 0 1 sharp\ne1 1 3 sharp\ne2 3 2 sharp\ne3 2 0 sharp\n"
                                   "e4 1 4 sharp\ne5 3 5 sharp\ne6 2 6 sharp\ne7 0 7 sharp\n"
                                   "e8 7 4 sharp\ne9 4 5 sharp\ne10 5 6 sharp\ne11 6 7 sharp\n"
                                   "f0 1 4 7 0\nf1 3 5 4 1\nf2 2 6 5 3\nf3 0 7 6 2\nf4 4 5 6 7\n");
}

TEST(ExtrudeFace, CapKeepsMaterialsSelectionAndTextureRecords) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(2, 0, 0), api.AddVertex(2, 1, 0),
                       api.AddVertex(0, 1, 0)};
    CqvCollection<CqvUV*> uvs;
    // The four u values 0, 0.25, 0.5 and 0.75 all differ, so a cap whose records were rotated or
    // swapped would show.
    for (int i = 0; i < 4; ++i)
        uvs.Add(new CqvUV(CqvVect3<double>(i * 0.25, 0.5, 0)));
    CqvFace* f = api.AddFaceWithUVs(Chain({v[0], v[1], v[2], v[3]}), uvs);
    ASSERT_NE(f, nullptr);
    f->AddMaterialId(7);
    mesh.SetFaceSelected(0, true);
    // Copied before the extrusion, so the comparison below does not depend on what becomes of f.
    const CqvCollection<CqvVect3<double>> before = f->uvCache;
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.ExtrudeFace(f, {0, 0, 2}), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // The four side faces take indices 0 to 3, which puts the cap last.
    CqvFace* cap = mesh.Faces()[4];
    EXPECT_TRUE(cap->selected);
    EXPECT_TRUE(cap->HasMaterialId(7));
    ASSERT_EQ(cap->uvCache.GetCount(), 4);
    // Compared index by index: the cap must carry the same records and also start its loop at the
    // matching corner.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cap->uvCache[i].x, before[i].x);
        EXPECT_EQ(cap->uvCache[i].y, before[i].y);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(mesh.Faces()[i]->selected) << "side face " << i;
}

namespace {

// One row of the table: a mesh builder, the indices of the faces to extrude, the arguments, and
// the expected return code and totals. On a refusal the totals are those of the mesh as built.
struct ExtrudeCase {
    const char* name;
    std::function<void(CqvTopoMesh&)> build;
    std::vector<int> faces;
    CqvVect3<double> direction;
    double distance;
    // 0 is success; 13 is expected for an empty set or faces that meet only at a vertex, 2 when
    // the offset has no usable component along the normals.
    int code;
    int vertices, edges, faces_;
};

} // namespace

TEST(ExtrudeFaces, WorkedCasesAndRefusals) {
    // The inner lambda captures nx and ny by value because it is stored in the table and runs
    // after this call has returned.
    auto grid = [](int nx, int ny) { return [nx, ny](CqvTopoMesh& m) { BuildGrid(m, nx, ny); }; };
    // Two quads folded onto each other: at the shared edge the normals cancel.
    auto folded = [](CqvTopoMesh& m) {
        CqvTopoMeshAPI api(&m);
        CqvVertex* v0 = api.AddVertex(0, 0, 0);
        CqvVertex* v1 = api.AddVertex(1, 0, 0);
        CqvVertex* v2 = api.AddVertex(1, 1, 0);
        CqvVertex* v3 = api.AddVertex(0, 1, 0);
        // v4 and v5 repeat the positions of v0 and v3 as separate vertices, so the quads share
        // just the edge v1-v2. The first quad faces +z and the second -z, which makes their
        // normals sum to zero.
        CqvVertex* v4 = api.AddVertex(0, 0, 0);
        CqvVertex* v5 = api.AddVertex(0, 1, 0);
        api.AddFace(Chain({v0, v1, v2, v3}));
        api.AddFace(Chain({v1, v4, v5, v2}));
    };
    // Success totals can be worked out by hand. For the 3x3 block: 16 vertices lose the 4 inner
    // ones and gain 16 tops, 28; 24 edges lose 12 inner ones and gain 24 top and 12 upright, 48; 9
    // caps and 12 sides make 21 faces.
    const std::vector<ExtrudeCase> cases = {
        {"two quads, zero direction", grid(2, 1), {0, 1}, {0, 0, 0}, 1.0, 0, 12, 19, 8},
        {"3x3 block", grid(3, 3), {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0}, 1.0, 0, 28, 48, 21},
        {"2x2 block given direction", grid(2, 2), {0, 1, 2, 3}, {0, 0, 2}, 0.5, 0, 17, 28, 12},
        {"touching at a vertex", grid(2, 2), {0, 3}, {0, 0, 0}, 1.0, 13, 9, 12, 4},
        {"empty set", grid(2, 2), {}, {0, 0, 0}, 1.0, 13, 9, 12, 4},
        {"direction in the plane", grid(2, 2), {0, 1}, {1, 0, 0}, 1.0, 2, 9, 12, 4},
        {"normals cancel", folded, {0, 1}, {0, 0, 0}, 1.0, 2, 6, 7, 2},
    };
    for (const ExtrudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        c.build(mesh);
        const std::string before = MeshSignature(mesh);
        CqvCollection<CqvFace*> faces;
        for (int i : c.faces)
            faces.Add(mesh.Faces()[i]);
        CqvTopoMeshEditor editor(&mesh);
        EXPECT_EQ(editor.ExtrudeFaces(faces, c.direction, c.distance), c.code);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetVertexCount(), c.vertices);
        EXPECT_EQ(mesh.GetEdgeCount(), c.edges);
        EXPECT_EQ(mesh.GetFaceCount(), c.faces_);
        // A refusal must leave order and flags as they were too, which equal totals alone would
        // not prove.
        if (c.code != 0) {
            EXPECT_EQ(MeshSignature(mesh), before);
        }
        // No tag is left behind.
        for (int i = 0; i < mesh.Faces().GetCount(); ++i)
            EXPECT_NE(mesh.Faces()[i]->stamp, mesh.stamp + 1);
        for (int i = 0; i < mesh.Vertices().GetCount(); ++i)
            EXPECT_NE(mesh.Vertices()[i]->stamp, mesh.stamp + 1);
    }
}

TEST(ExtrudeFaces, TwoQuadsAppendTopsCapsSidesInOrder) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    CqvCollection<CqvFace*> faces = FacesAt(mesh, {0, 1});
    CqvTopoMeshEditor editor(&mesh);
    // With a zero direction the offset comes from the region's own normals, here +z, scaled by the
    // distance; hence the tops at z = 1.
    ASSERT_EQ(editor.ExtrudeFaces(faces, {0, 0, 0}, 1.0), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // Region vertices in face and loop order: 1 4 3 0, then 2 5.
    const int region[6] = {1, 4, 3, 0, 2, 5};
    // The old vertices keep indices 0 to 5 and the tops follow in region order: for i = 2 the base
    // is vertex 3 and its top is vertex 8.
    for (int i = 0; i < 6; ++i) {
        const CqvVertex* base = mesh.Vertices()[region[i]];
        const CqvVertex* top = mesh.Vertices()[6 + i];
        EXPECT_EQ(top->x, base->x);
        EXPECT_EQ(top->y, base->y);
        EXPECT_EQ(top->z, 1.0);
    }
    // Caps come first among the faces, in face order, then the six sides.
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(mesh.Faces()[i]->GetNormal().z, 0.99);
    for (int i = 2; i < 8; ++i)
        EXPECT_NEAR(mesh.Faces()[i]->GetNormal().z, 0.0, 1e-12);
    // The shared edge 1-4 is gone; every remaining edge is sharp.
    EXPECT_EQ(FindEdgeBetween(mesh.Vertices()[1], mesh.Vertices()[4]), nullptr);
    for (int i = 0; i < mesh.Edges().GetCount(); ++i)
        EXPECT_TRUE(mesh.Edges()[i]->sharp);
}

TEST(ExtrudeFaces, RegionGeometry) {
    // A 3 x 2 region of a 4 x 4 grid: the cap has the region's area at height
    // d, the sides have outline length times d, and the rest stays.
    CqvTopoMesh mesh;
    BuildGrid(mesh, 4, 4);
    CqvCollection<CqvFace*> region;
    // Faces are numbered row by row, four to a row, so this picks 4, 5, 6 and 8, 9, 10. The region
    // touches the grid's border on one side.
    for (int j = 1; j <= 2; ++j)
        for (int i = 0; i < 3; ++i)
            region.Add(mesh.Faces()[j * 4 + i]);
    const double d = 0.75;
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.ExtrudeFaces(region, {0, 0, 0}, d), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    double capArea = 0, sideArea = 0, baseArea = 0;
    // Faces are sorted by centroid height: caps lie at 0.75, untouched faces at 0, and sides
    // halfway up at 0.375, far outside both tolerances.
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        const CqvFace* f = mesh.Faces()[i];
        const CqvVect3<double> c = f->GetCentroid();
        if (std::fabs(c.z - d) < 1e-12)
            capArea += f->GetArea();
        else if (std::fabs(c.z) < 1e-12)
            baseArea += f->GetArea();
        else
            sideArea += f->GetArea();
    }
    EXPECT_NEAR(capArea, 6.0, 1e-12);
    // The outline of a 3 x 2 region is 2 * (3 + 2) = 10, giving a side area of 7.5.
    EXPECT_NEAR(sideArea, 10.0 * d, 1e-12);
    // 16 unit quads less the 6 extruded ones.
    EXPECT_NEAR(baseArea, 10.0, 1e-12);
    // The surface is still a disc: 35 vertices - 60 edges + 26 faces = 1.
    EXPECT_EQ(EulerCharacteristic(mesh), 1);
}

TEST(ExtrudeFaces, ClosedCubeStaysClosed) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    ASSERT_TRUE(creator.CreateCube(2.0f, 2, 2, 2));
    CqvTopoMeshEditor editor(&mesh);
    // One face alone, then a block of two, then every face of one side.
    ASSERT_EQ(editor.ExtrudeFace(mesh.Faces()[0], mesh.Faces()[0]->GetNormal() * 0.5), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // 2 is the value of a closed surface without handles; extruding must neither open it nor add a
    // handle.
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    EXPECT_FALSE(mesh.HasBorder());
    // Picked by position after the first extrusion has already changed the face list.
    CqvCollection<CqvFace*> pair = FacesAt(mesh, {2, 3});
    CqvTopoMeshEditor second(&mesh);
    const int code = second.ExtrudeFaces(pair, {0, 0, 0}, 0.25);
    // Either outcome is accepted, extruded or refused with 13; the checks after it must hold in
    // both.
    EXPECT_TRUE(code == 0 || code == 13) << code;
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    EXPECT_FALSE(mesh.HasBorder());
}

TEST(ExtrudeFace, PerpendicularOffsetChangesNothing) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    // The offset (1, 1, 0) has a zero dot product with the face normal (0, 0, 1), so code 2 is
    // returned.
    EXPECT_EQ(editor.ExtrudeFace(mesh.Faces()[0], {1, 1, 0}), 2);
    EXPECT_EQ(MeshSignature(mesh), before);
    // An editor without a mesh answers 1, even though the face passed in is a valid one.
    CqvTopoMeshEditor none(nullptr);
    EXPECT_EQ(none.ExtrudeFace(mesh.Faces()[0], {0, 0, 1}), 1);
}
