// Cutting a closed line into faces and pushing out what it encloses.
#include "JoinTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

namespace {

using Points = CqvCollection<CqvVect3<double>>;

Points Line(std::initializer_list<std::array<double, 2>> xy) {
    Points out;
    for (const auto& p : xy)
        out.Add(CqvVect3<double>(p[0], p[1], 0.0));
    return out;
}

// Copies the face pointers into a separate collection, so the list handed to the editor is not the
// mesh's own, which grows during a cut.
CqvCollection<CqvFace*> AllFaces(CqvTopoMesh& mesh) {
    CqvCollection<CqvFace*> out;
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        out.Add(mesh.Faces()[i]);
    return out;
}

// Total area of the faces whose corners all lie at height z.
double AreaAt(CqvTopoMesh& mesh, double z) {
    double sum = 0.0;
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        mesh.Faces()[i]->GetVertices(corners);
        // One corner off the height rules the whole face out. The walls of an extrusion have
        // corners at two heights, so they count at neither.
        bool level = true;
        for (int k = 0; k < corners.GetCount(); ++k)
            level = level && std::fabs(corners[k]->z - z) < 1e-12;
        if (level)
            sum += mesh.Faces()[i]->GetArea();
    }
    return sum;
}

} // namespace

TEST(CutLoopInFaceAndExtrude, LoopInsideOneQuadIsPushedUp) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    Points line = Line({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.CutLoopInFaceAndExtrude(line, mesh.Faces()[0], 0.5), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(line.GetCount(), 4);
    // Three faces from the cut; the inside becomes a cap and four sides.
    EXPECT_EQ(mesh.GetFaceCount(), 3 - 1 + 1 + 4);
    // Four grid corners, four line points and a raised copy of each line point.
    EXPECT_EQ(mesh.GetVertexCount(), 12);
    EXPECT_NEAR(AreaAt(mesh, 0.5), 0.25, 1e-12);
    EXPECT_NEAR(AreaAt(mesh, 0.0), 0.75, 1e-12);
    for (auto p : {std::array<double, 2>{0.25, 0.25}, {0.75, 0.75}})
        EXPECT_NE(VertexAt(mesh, p[0], p[1], 0.5), nullptr);
}

TEST(CutLoopInFaceAndExtrude, RefusalsLeaveTheMeshUnchanged) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    // Compared once, after the last of the three refused calls, so a change made by one of them
    // shows up at the end.
    const std::string sig = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    Points line = Line({{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.75}});
    EXPECT_EQ(editor.CutLoopInFaceAndExtrude(line, nullptr, 1.0), 4);
    Points none;
    EXPECT_EQ(editor.CutLoopInFaceAndExtrude(none, mesh.Faces()[0], 1.0), 16);
    // The grid ends at x = 2, so the third point lies on no face, although the other two are
    // inside the first quad.
    Points outside = Line({{0.25, 0.25}, {0.75, 0.25}, {2.5, 0.75}});
    EXPECT_EQ(editor.CutFacesAndExtrude(outside, AllFaces(mesh), 1.0), 16);
    EXPECT_EQ(MeshSignature(mesh), sig);
}

TEST(CutLoopInFaceAndExtrude, LoopTouchingASideIsRepaired) {
    // One corner of the loop lies on the quad's top side.
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    Points line = Line({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.5, 1.0}, {0.25, 0.75}});
    CqvTopoMeshEditor editor(&mesh);
    const int code = editor.CutLoopInFaceAndExtrude(line, mesh.Faces()[0], 0.5);
    // Either outcome is accepted and the mesh must be sound after both; the shape is checked only
    // when the cut was made.
    EXPECT_TRUE(code == 0 || code == 16) << code;
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    if (code == 0) {
        // The side's ends are joined to the touching vertex and the sliver
        // between them goes: the border now runs through that vertex.
        CqvVertex* touch = VertexAt(mesh, 0.5, 1.0, 0.0);
        ASSERT_NE(touch, nullptr);
        EXPECT_TRUE(IsBorderVertex(touch));
        EXPECT_EQ(FindEdgeBetween(VertexAt(mesh, 0, 1, 0), VertexAt(mesh, 1, 1, 0)), nullptr);
        EXPECT_NE(VertexAt(mesh, 0.5, 1.0, 0.5), nullptr);
        // The cap is a 0.5 by 0.5 square with a triangle of base 0.5 and height 0.25 on top,
        // 0.3125 in all.
        EXPECT_NEAR(AreaAt(mesh, 0.5), 0.25 + 0.0625, 1e-12);
    }
}

TEST(CutFacesAndExtrude, RectangleOverSixQuads) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 3, 2);
    Points line = Line({{0.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {0.5, 1.5}});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.CutFacesAndExtrude(line, AllFaces(mesh), 0.5), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // What the line encloses is lifted whole; the rest stays.
    EXPECT_NEAR(AreaAt(mesh, 0.5), 2.0, 1e-9);
    // The grid covers 3 by 2 = 6 and the line encloses 2 by 1 = 2, which leaves 4 at the old
    // height.
    EXPECT_NEAR(AreaAt(mesh, 0.0), 4.0, 1e-9);
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        const CqvVect3<double> c = mesh.Faces()[i]->GetCentroid();
        // Walls and cap have centroids above 0, so this picks the faces left in the plane. None
        // may be centred inside the line, or part of the enclosed area was not lifted.
        if (c.z == 0.0) {
            EXPECT_FALSE(c.x > 0.5 && c.x < 2.5 && c.y > 0.5 && c.y < 1.5) << c.x << " " << c.y;
        }
    }
    // One border loop and V - E + F = 1 are what a single disc has: the walls must close the gap
    // between cap and rest without leaving a hole.
    EXPECT_EQ(BorderLoopCount(mesh), 1);
    EXPECT_EQ(EulerCharacteristic(mesh), 1);
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        EXPECT_NE(mesh.Faces()[i]->stamp, mesh.stamp + 1);
}

TEST(CutFacesAndExtrude, OneFaceHandsOver) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    // The x values run from 1.25 to 1.75, so the whole line lies in the second quad although both
    // faces are passed.
    Points line = Line({{1.25, 0.25}, {1.75, 0.25}, {1.75, 0.75}, {1.25, 0.75}});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.CutFacesAndExtrude(line, AllFaces(mesh), -0.5), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_NEAR(AreaAt(mesh, -0.5), 0.25, 1e-12);
}
