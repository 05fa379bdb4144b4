// Extrusion along a path and normal inversion.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvEntityPool.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Turns a braced list into the collection the editor takes, in the order written. A list of n
// points describes n - 1 segments, and consecutive points may coincide.
CqvCollection<CqvVect3<double>> Path(std::initializer_list<CqvVect3<double>> points) {
    CqvCollection<CqvVect3<double>> out;
    for (const auto& p : points)
        out.Add(p);
    return out;
}

// Counts the selected faces through the reference and returns the last of them, or null when there
// are none. Callers must check the count before using the pointer; some want only the count and
// drop the result.
CqvFace* LastSelectedFace(CqvTopoMesh& mesh, int& count) {
    CqvCollection<CqvFace*> selected;
    mesh.GetSelectedFaces(selected);
    count = selected.GetCount();
    return count ? selected[count - 1] : nullptr;
}

} // namespace

// A single quad has 4 vertices. A segment adds 4 vertices and 4 side faces, and the swept face is
// replaced by its cap, so two segments give 4 + 2 * 4 = 12 vertices and 1 + 2 * 4 = 9 faces.
TEST(ExtrudeAlongPath, StraightPathTwoPlainExtrusions) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    mesh.SetFaceSelected(0, true);
    CqvCollection<CqvFace*> faces = FacesAt(mesh, {0});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.ExtrudeAlongPath(faces, Path({{0.5, 0.5, 0}, {0.5, 0.5, 1}, {0.5, 0.5, 3}})), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetVertexCount(), 12);
    EXPECT_EQ(mesh.GetFaceCount(), 9);
    int count = 0;
    CqvFace* cap = LastSelectedFace(mesh, count);
    // Has to be an assertion that stops the test: with no selected face the cap is null and the
    // next checks would read through it.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(cap, mesh.Faces()[8]);
    // The segments are 1 and 2 long, so the final cap ends at the height of the last path point, z
    // = 3.
    EXPECT_NEAR(cap->GetCentroid().z, 3.0, 1e-12);
    EXPECT_NEAR(cap->GetArea(), 1.0, 1e-12);
    // No rotation: every vertex keeps x and y of a grid corner.
    for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
        const CqvVertex* v = mesh.Vertices()[i];
        // Compared exactly, without a tolerance, so even a tiny turn that changes a coordinate is
        // noticed.
        EXPECT_TRUE(v->x == 0.0 || v->x == 1.0);
        EXPECT_TRUE(v->y == 0.0 || v->y == 1.0);
    }
    // The first input face's flag goes to the last cap: unselected stays so.
    CqvTopoMesh plain;
    BuildGrid(plain, 1, 1);
    CqvCollection<CqvFace*> one = FacesAt(plain, {0});
    CqvTopoMeshEditor second(&plain);
    ASSERT_EQ(second.ExtrudeAlongPath(one, Path({{0.5, 0.5, 0}, {0.5, 0.5, 1}})), 0);
    // The helper overwrites the count even when nothing is selected, so the 1 left from the first
    // mesh cannot leak into this check.
    LastSelectedFace(plain, count);
    EXPECT_EQ(count, 0);
}

// The directions are (0, 0, 1) and (1, 0, 0), whose bisector is (1, 0, 1) / sqrt(2), about (0.707,
// 0, 0.707). If the segments were added without normalising them first, lengths 2 and 3 would give
// (3, 0, 2) / sqrt(13), about (0.832, 0, 0.555), and the normal checks would fail.
TEST(ExtrudeAlongPath, RightAngleTurnsTheCapsHalfWay) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    mesh.SetFaceSelected(0, true);
    CqvCollection<CqvFace*> faces = FacesAt(mesh, {0});
    CqvTopoMeshEditor editor(&mesh);
    // Segments of different lengths: the turn still bisects the directions.
    ASSERT_EQ(editor.ExtrudeAlongPath(faces, Path({{0.5, 0.5, 0}, {0.5, 0.5, 2}, {3.5, 0.5, 2}})), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    int count = 0;
    CqvFace* cap = LastSelectedFace(mesh, count);
    ASSERT_EQ(count, 1);
    const CqvVect3<double> n = cap->GetNormal();
    EXPECT_NEAR(n.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(n.y, 0.0, 1e-12);
    EXPECT_NEAR(n.z, std::sqrt(0.5), 1e-12);
    // The cap is turned as a rigid shape. A slanted cut through the unit column at 45 degrees
    // would have area sqrt(2) instead.
    EXPECT_NEAR(cap->GetArea(), 1.0, 1e-12);
}

TEST(ExtrudeAlongPath, DotProductRoundingAboveOneGivesFinitePositions) {
    // A tilted quad and a segment almost along its normal, chosen so that
    // the computed cosine of the turn rounds above 1.
    std::mt19937 random(5);
    // The generator yields the same sequence for seed 5 everywhere, but the distribution's results
    // depend on the standard library, so the attempt that succeeds may differ between platforms.
    std::uniform_real_distribution<double> tiny(-1e-9, 1e-9);
    auto unit = [](const CqvVect3<double>& v) {
        const double len = std::sqrt(v.Dot(v));
        return len == 0.0 ? CqvVect3<double>(0.0) : v.Divide(len);
    };
    bool found = false;
    for (int attempt = 0; attempt < 2000 && !found; ++attempt) {
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        // The corners lie in the plane z = 0.3x + 0.4y, so the normal runs along (-0.3, -0.4, 1)
        // and its dot products are subject to rounding.
        CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0.3), api.AddVertex(1, 1, 0.7),
                           api.AddVertex(0, 1, 0.4)};
        CqvFace* f = api.AddFace(Chain({v[0], v[1], v[2], v[3]}));
        const CqvVect3<double> n = unit(f->GetNormal());
        const CqvVect3<double> d = unit(f->GetNormal());
        // The nudge of at most 1e-9 per component leaves the exact cosine below 1 by roughly 1e-18
        // at most, far less than a double can show next to 1. Rounding alone then decides whether
        // the computed value is 1 or a neighbour of it.
        const CqvVect3<double> m = n + CqvVect3<double>(tiny(random), tiny(random), tiny(random));
        const CqvVect3<double> b = unit(unit(m) + d);
        const CqvVect3<double> axis = b.Cross(n);
        // Both conditions matter: the arc cosine of a value above 1 is NaN, and a zero axis would
        // give no direction to turn about.
        if (!(b.Dot(n) > 1.0) || (axis.x == 0.0 && axis.y == 0.0 && axis.z == 0.0))
            continue;
        found = true;
        const CqvVect3<double> c = f->GetCentroid();
        CqvCollection<CqvFace*> faces = FacesAt(mesh, {0});
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.ExtrudeAlongPath(faces, Path({c, c + m})), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
            const CqvVertex* x = mesh.Vertices()[i];
            EXPECT_TRUE(std::isfinite(x->x) && std::isfinite(x->y) && std::isfinite(x->z));
        }
    }
    // Without this the test would pass silently when no attempt met the condition and nothing was
    // extruded.
    EXPECT_TRUE(found);
}

TEST(ExtrudeAlongPath, VertexTouchingFacesGoOneByOne) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    CqvCollection<CqvFace*> faces = FacesAt(mesh, {0, 3});
    CqvTopoMeshEditor editor(&mesh);
    // A repeated point is a zero-length segment and is skipped.
    ASSERT_EQ(editor.ExtrudeAlongPath(faces, Path({{1, 1, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 2}})), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // Faces 0 and 3 are diagonal neighbours sharing just the centre vertex. Swept separately they
    // get 4 new vertices per face and real segment, so 9 + 16 = 25; a shared copy of the centre
    // would give 23, and counting the zero-length segment would give 33.
    EXPECT_EQ(mesh.GetVertexCount(), 9 + 2 * 2 * 4);
    EXPECT_EQ(mesh.GetFaceCount(), 4 + 2 * 2 * 4);
    int count = 0;
    LastSelectedFace(mesh, count);
    EXPECT_EQ(count, 0);

    CqvCollection<CqvFace*> none;
    // Code 16 covers both an empty face list and a path with a single point, which has no segment.
    EXPECT_EQ(editor.ExtrudeAlongPath(none, Path({{0, 0, 0}, {0, 0, 1}})), 16);
    EXPECT_EQ(editor.ExtrudeAlongPath(faces, Path({{0, 0, 0}})), 16);
}

TEST(InvertNormals, TwiceRestoresTheMesh) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    ASSERT_TRUE(creator.CreateCube(2.0f, 2, 1, 1));
    mesh.Edges()[3]->sharp = true;
    mesh.Faces()[2]->AddMaterialId(5);
    mesh.Faces()[4]->AddMaterialId(6);
    // Texture on one face, held unlisted as the builder leaves it.
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = api.AddVertex(5, 5, 5);
    CqvVertex* b = api.AddVertex(6, 5, 5);
    CqvVertex* c = api.AddVertex(5, 6, 5);
    CqvFace* textured = api.AddTriangle(a, {0.1, 0.2, 0}, b, {0.3, 0.4, 0}, c, {0.5, 0.6, 0});
    ASSERT_NE(textured, nullptr);
    const std::string original = MeshSignature(mesh);
    std::vector<CqvVect3<double>> normals;
    for (int i = 0; i < mesh.Faces().GetCount(); ++i)
        normals.push_back(mesh.Faces()[i]->GetNormal());
    mesh.SetFaceSelected(0, true);

    // The pools count entities of the whole process, so the baseline is taken after the mesh is
    // built and right before the call.
    const std::int64_t liveVertices = CqvEntityPool<CqvVertex>::Instance().LiveCount();
    const std::int64_t liveFaces = CqvEntityPool<CqvFace>::Instance().LiveCount();
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.InvertNormals(), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // The old elements are released, not left behind.
    EXPECT_EQ(CqvEntityPool<CqvVertex>::Instance().LiveCount(), liveVertices);
    EXPECT_EQ(CqvEntityPool<CqvFace>::Instance().LiveCount(), liveFaces);
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        const CqvVect3<double> n = mesh.Faces()[i]->GetNormal();
        // Comparing by index also requires the inverted faces to keep their places in the list.
        EXPECT_NEAR(n.x, -normals[static_cast<std::size_t>(i)].x, 1e-12);
        EXPECT_NEAR(n.y, -normals[static_cast<std::size_t>(i)].y, 1e-12);
        EXPECT_NEAR(n.z, -normals[static_cast<std::size_t>(i)].z, 1e-12);
        EXPECT_FALSE(mesh.Faces()[i]->selected);
    }
    CqvFace* inverted = mesh.Faces()[mesh.GetFaceCount() - 1];
    // The triangle was added last, so a, b and c are the last three vertices. They are looked up
    // by index because the inversion replaces the elements. Texture must follow the vertex, not
    // the corner's position: b keeps 0.3 although the loop now runs the other way.
    EXPECT_NEAR(GetCornerUVCoords(inverted, mesh.Vertices()[mesh.GetVertexCount() - 2]).x, 0.3, 1e-15);
    EXPECT_NEAR(GetCornerUVCoords(inverted, mesh.Vertices()[mesh.GetVertexCount() - 1]).y, 0.6, 1e-15);

    ASSERT_EQ(editor.InvertNormals(), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // Positions, edges, sharp flags and materials in order; each face's
    // corners are the same cycle, possibly from another first corner.
    const std::string again = MeshSignature(mesh);
    // Cuts the signature before the line of face 0, since face lines depend on which corner comes
    // first.
    auto withoutFaces = [](const std::string& s) { return s.substr(0, s.find("\nf0 ")); };
    EXPECT_EQ(withoutFaces(again), withoutFaces(original));
    EXPECT_EQ(FaceShapes(mesh).size(), static_cast<std::size_t>(mesh.GetFaceCount()));
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        const CqvVect3<double> n = mesh.Faces()[i]->GetNormal();
        EXPECT_NEAR(n.Dot(normals[static_cast<std::size_t>(i)]), 1.0, 1e-12);
    }
    EXPECT_TRUE(mesh.Faces()[2]->HasMaterialId(5));
    EXPECT_TRUE(mesh.Faces()[4]->HasMaterialId(6));
    EXPECT_NEAR(
        GetCornerUVCoords(mesh.Faces()[mesh.GetFaceCount() - 1], mesh.Vertices()[mesh.GetVertexCount() - 3])
            .x,
        0.1, 1e-15);

    CqvTopoMesh empty;
    CqvTopoMeshEditor emptyEditor(&empty);
    EXPECT_EQ(emptyEditor.InvertNormals(), 0);
    EXPECT_EQ(empty.GetVertexCount() + empty.GetEdgeCount() + empty.GetFaceCount(), 0);
    // An editor without a mesh reports 1, whereas an empty mesh is a success that creates nothing.
    CqvTopoMeshEditor none(nullptr);
    EXPECT_EQ(none.InvertNormals(), 1);
}
