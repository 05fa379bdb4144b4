// Building patches over mesh faces, their measures, crossing test and the
// writing back of coordinates and materials.
#include "ChartChecker.h"
#include "PatchFixtures.h"

#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "mesh/TopoHelpers.h"
#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace txtest;

namespace {

// One row of the build table: a mesh to lay out and what Build must make of it. A refused row
// expects zero for all counts, so a failed build has to leave the patch empty rather than half
// filled.
struct BuildCase {
    const char* name;
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::vector<int>> faces;
    // The answer expected from Build. It also selects what CountFaces must return: faces2d when
    // true, -1 when false.
    bool built;
    // A face of n corners is cut into n - 2 triangles by n - 3 new diagonals, so a lone face gives
    // n points and 2n - 3 edges. The pentagon row follows this: 5 points, 5 + 2 = 7 edges, 3
    // triangles.
    int points, edges, faces2d;
};

class BuildTable : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildTable, BuildsOrRefuses) {
    const BuildCase& c = GetParam();
    Mesh m;
    for (const auto& v : c.vertices)
        m.Vertex(v[0], v[1], v[2]);
    // The mesh has to accept even the collapsed faces. Otherwise a refusal further down could come
    // from a missing face and not from the patch.
    for (const auto& f : c.faces)
        ASSERT_NE(m.Face(f), nullptr);
    CqvTxUVPatch patch(&m.mesh);
    EXPECT_EQ(patch.Build(m.AllFaces(), false), c.built);
    EXPECT_EQ(patch.Points().GetCount(), c.points);
    EXPECT_EQ(patch.Edges().GetCount(), c.edges);
    EXPECT_EQ(patch.Faces().GetCount(), c.faces2d);
    // This runs for refused rows too, so an emptied patch must also satisfy the checker.
    EXPECT_EQ(CheckInvariants(patch), "");
    // Counting without building agrees with the build.
    EXPECT_EQ(CqvTxUVPatch::CountFaces(&m.mesh, m.AllFaces()), c.built ? c.faces2d : -1);
}

// The rows fix three rules. No faces at all is a successful, empty build. A triangle is taken even
// when its corners coincide, while a quad with all corners on one line is refused. A single
// refused face rejects the whole patch, even when a good triangle comes before it in the list.
INSTANTIATE_TEST_SUITE_P(
    Faces, BuildTable,
    ::testing::Values(
        BuildCase{"empty", {}, {}, true, 0, 0, 0},
        BuildCase{"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, true, 3, 3, 1},
        BuildCase{"coincident", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}}, true, 3, 3, 1},
        BuildCase{"quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, true, 4, 5, 2},
        BuildCase{"pentagon",
                  {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}},
                  {{0, 1, 2, 3, 4}},
                  true,
                  5,
                  7,
                  3},
        BuildCase{
            "collapsed quad", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{0, 1, 2, 3}}, false, 0, 0, 0},
        BuildCase{"collapsed beside good",
                  {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}},
                  {{0, 1, 4}, {0, 3, 2, 1}},
                  false,
                  0,
                  0,
                  0}),
    [](const ::testing::TestParamInfo<BuildCase>& info) {
        // GoogleTest does not accept spaces in parameter names, so "collapsed quad" is registered
        // as "collapsed_quad". The names must also stay unique within the suite.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(PatchBuild, QuadSplitsIntoTwoTrianglesSharingANewDiagonal) {
    Mesh m;
    for (auto v : std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
        m.Vertex(v[0], v[1], v[2]);
    CqvFace* quad = m.Face({0, 1, 2, 3});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    ASSERT_EQ(patch.Faces().GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(patch.Faces()[i]->points.GetCount(), 3);
        EXPECT_EQ(patch.Faces()[i]->edges.GetCount(), 3);
        // Both halves point back to the same mesh face, which is how a result on the triangles
        // finds its way to the quad.
        EXPECT_EQ(patch.Faces()[i]->GetFace(), quad);
        EXPECT_NEAR(patch.Faces()[i]->area, 0.5, 1e-12);
    }
    int diagonals = 0;
    for (int i = 0; i < patch.Edges().GetCount(); ++i) {
        const CqvTxEdge2D* e = patch.Edges()[i];
        // A null meshLink marks an edge that exists only in the patch. The four sides of the quad
        // carry a link to the mesh.
        if (!e->meshLink) {
            ++diagonals;
            // The four sides take indices 0 to 3, so the diagonal has to sit at index 4.
            EXPECT_EQ(i, 4) << "the diagonal follows the mesh's edges";
            EXPECT_EQ(e->faces.GetCount(), 2);
        } else {
            ASSERT_EQ(e->faces.GetCount(), 1) << "a side keeps one face, the triangle with both its ends";
            EXPECT_TRUE(e->faces[0]->points.GetCount() == 3);
        }
    }
    EXPECT_EQ(diagonals, 1);
    EXPECT_NEAR(patch.GetTotalArea(false), 1.0, 1e-12);
    EXPECT_EQ(CheckInvariants(patch), "");
}

// Both meshes have the same layout, so only the owner of the faces can cause the refusal.
TEST(PatchBuild, RefusesFacesOfAnotherMesh) {
    Mesh a, b;
    Grid(a, 1, 1, 1.0, true);
    Grid(b, 1, 1, 1.0, true);
    CqvTxUVPatch patch(&a.mesh);
    EXPECT_FALSE(patch.Build(b.AllFaces(), false));
    // A null entry in the list is refused in the same way as a foreign face, and CountFaces
    // answers -1 to both.
    CqvCollection<CqvFace*> withNull;
    withNull.Add(nullptr);
    EXPECT_FALSE(patch.Build(withNull, false));
    // Checked after two failed builds on one patch: neither may leave points behind.
    EXPECT_EQ(patch.Points().GetCount(), 0);
    EXPECT_EQ(CqvTxUVPatch::CountFaces(&a.mesh, b.AllFaces()), -1);
    EXPECT_EQ(CqvTxUVPatch::CountFaces(&a.mesh, withNull), -1);
    EXPECT_EQ(CqvTxUVPatch::CountFaces(&a.mesh, a.AllFaces()), 2);
}

TEST(PatchBuild, WorldPositionsFollowTheTransformAndLocalAreaTheMesh) {
    Mesh m;
    Grid(m, 1, 1, 1.0, true);
    // Scale 2, a quarter turn about z (row vectors: x -> y, y -> -x), moved by (5, 6, 7).
    double t[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    // The transform is set before Build, because the world positions read below are stored in the
    // points as plain fields.
    std::copy(t, t + 16, m.mesh.worldTransform);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    // With row vectors (1, 0, 0) picks the first row, (0, 2, 0), and adding the last row (5, 6, 7)
    // gives (5, 8, 7).
    const CqvTxPoint2D* p = patch.Points()[1]; // vertex (1, 0, 0)
    EXPECT_DOUBLE_EQ(p->wx, 5.0);
    EXPECT_DOUBLE_EQ(p->wy, 8.0);
    EXPECT_DOUBLE_EQ(p->wz, 7.0);
    EXPECT_DOUBLE_EQ(p->x, p->wx);
    // The argument selects the space: false measures the world triangles, true the mesh's own
    // coordinates. Scale 2 turns the unit square's area of 1 into 4.
    EXPECT_NEAR(patch.GetTotalArea(false), 4.0, 1e-12);
    EXPECT_NEAR(patch.GetTotalArea(true), 1.0, 1e-12);
    const CqvTxFace2D* f = patch.Faces()[0];
    const CqvVect3<double> n = f->GetNormal();
    EXPECT_NEAR(n.z, 1.0, 1e-12);
    const CqvVect3<double> wn = f->GetWorldNormal();
    EXPECT_NEAR(wn.z, 1.0, 1e-12);
    CqvCollection<CqvVect3<double>> corners;
    // A leftover entry put in on purpose. GetPoints3D must replace the contents, so the count
    // below is 3 and not 4.
    corners.Add(CqvVect3<double>(9.0));
    f->GetPoints3D(corners);
    ASSERT_EQ(corners.GetCount(), 3);
    EXPECT_DOUBLE_EQ(corners[2].x, f->GetVertexPosition(2).x);
}

TEST(PatchBuild, TakesExistingCoordinatesAndZeroWhereACornerHasNone) {
    Mesh m;
    for (auto v : std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
        m.Vertex(v[0], v[1], v[2]);
    CqvFace* a = m.Face({0, 1, 2});
    ASSERT_NE(m.Face({0, 2, 3}), nullptr);
    CqvUV* r1 = new CqvUV(CqvVect3<double>(0.25, 0.75, 1.0));
    m.mesh.AppendUVRecord(r1);
    // Coordinates hang on a half edge, thus on one corner of one face. Only face a's corner at
    // vertex 1 gets a record here.
    FindFaceHalfEdgeFrom(a, m.vertices[1])->SetUV(0, r1);
    // The half edge was changed directly, so the face's cache is brought up to date by hand before
    // the patch is built.
    a->UpdateUVCache();
    CqvTxUVPatch patch(&m.mesh);
    // The second argument asks Build to start from the coordinates stored in the mesh.
    ASSERT_TRUE(patch.Build(m.AllFaces(), true));
    EXPECT_DOUBLE_EQ(patch.Points()[1]->u, 0.25);
    EXPECT_DOUBLE_EQ(patch.Points()[1]->v, 0.75);
    // Vertex 3 belongs to the second triangle only, and no corner there has a record, so the point
    // starts at zero.
    EXPECT_DOUBLE_EQ(patch.Points()[3]->u, 0.0);
    EXPECT_DOUBLE_EQ(patch.Points()[3]->v, 0.0);
}

TEST(PatchApply, QuadGivesTwoFacesAndOneSharedRecordPerVertex) {
    Mesh m;
    Grid(m, 2, 1, 1.0, false); // two quads sharing an edge
    CqvTxUVPatch patch(&m.mesh);
    // Only the first quad goes into the patch. The second stays outside to show that the material
    // does not spill over to a neighbour.
    ASSERT_TRUE(patch.Build(m.FacesAt({0}), false));
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        // Each point gets a different pair, so records attached to the wrong corner would show up
        // in the comparison below.
        patch.Points()[i]->u = 0.1 * (i + 1);
        patch.Points()[i]->v = 0.2 * (i + 1);
    }
    const int before = m.mesh.UVRecords().GetCount();
    // The result counts the patch's triangles, two here, not the single mesh face they were cut
    // from.
    EXPECT_EQ(patch.Apply(7, false), 2);
    EXPECT_EQ(m.mesh.UVRecords().GetCount(), before + 4) << "one record per vertex";
    CqvFace* quad = m.mesh.Faces()[0];
    // Two triangles write to this quad, yet the material must be listed once.
    EXPECT_EQ(quad->GetMaterialIds().GetCount(), 1);
    EXPECT_TRUE(quad->HasMaterialId(7));
    EXPECT_FALSE(m.mesh.Faces()[1]->HasMaterialId(7));
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        const CqvTxPoint2D* p = patch.Points()[i];
        // Reads back through the mesh: from the point to its vertex, then to the quad's half edge
        // leaving that vertex. Apply must also have written 1 to the third component, w.
        const CqvHalfEdge* h = FindFaceHalfEdgeFrom(quad, p->GetVertex());
        ASSERT_NE(h, nullptr);
        ASSERT_NE(h->FindUV(0), nullptr);
        EXPECT_DOUBLE_EQ(h->FindUV(0)->u, p->u);
        EXPECT_DOUBLE_EQ(h->FindUV(0)->v, p->v);
        EXPECT_DOUBLE_EQ(h->FindUV(0)->w, 1.0);
    }
    // The cache has one entry per corner of the quad, not one per triangle corner, which would
    // make six.
    EXPECT_EQ(quad->uvCache.GetCount(), 4);
}

TEST(PatchApply, KeepCoordinatesOnlySetsTheMaterial) {
    Mesh m;
    Grid(m, 1, 1, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    const int before = m.mesh.UVRecords().GetCount();
    // With true no records are made, but the count of treated faces is returned all the same.
    EXPECT_EQ(patch.Apply(3, true), 2);
    EXPECT_EQ(m.mesh.UVRecords().GetCount(), before);
    EXPECT_TRUE(m.mesh.Faces()[1]->HasMaterialId(3));
    // SetMaterial replaces the id on the patch's faces and does not add to it: 4 is present
    // afterwards and 3 is gone.
    patch.SetMaterial(4);
    EXPECT_TRUE(m.mesh.Faces()[0]->HasMaterialId(4));
    EXPECT_FALSE(m.mesh.Faces()[0]->HasMaterialId(3));
}

TEST(PatchApply, RewriteUVUpdatesExistingRecordsAndMakesNone) {
    Mesh m;
    Grid(m, 1, 1, 1.0, true);
    CqvTxUVPatch first(&m.mesh);
    ASSERT_TRUE(first.Build(m.FacesAt({0}), false));
    first.Apply(1, false); // the records of face 0 only
    CqvTxUVPatch patch(&m.mesh);
    // Covers both triangles, although only face 0 has records by now. The points of the shared
    // diagonal therefore meet one corner with a record and one without.
    ASSERT_TRUE(patch.Build(m.AllFaces(), true));
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u = 0.5, patch.Points()[i]->v = 0.25;
    // Taken after the first patch's Apply, so the records made there are part of the baseline.
    const int records = m.mesh.UVRecords().GetCount();
    patch.RewriteUV();
    EXPECT_EQ(m.mesh.UVRecords().GetCount(), records);
    CqvFace* f0 = m.mesh.Faces()[0];
    CqvFace* f1 = m.mesh.Faces()[1];
    CqvCollection<CqvHalfEdge*> hs;
    f0->GetHalfEdges(hs);
    for (int i = 0; i < hs.GetCount(); ++i) {
        ASSERT_NE(hs[i]->GetCurrentUV(), nullptr);
        EXPECT_DOUBLE_EQ(hs[i]->GetCurrentUV()->u, 0.5);
        EXPECT_DOUBLE_EQ(hs[i]->GetCurrentUV()->v, 0.25);
    }
    // The collection is used again for the other face and must not keep the half edges of face 0.
    hs.Clear();
    f1->GetHalfEdges(hs);
    // Face 1 shares records where it shares nothing: its corners had none.
    for (int i = 0; i < hs.GetCount(); ++i)
        EXPECT_EQ(hs[i]->GetCurrentUV(), nullptr);
    EXPECT_EQ(f0->uvCache.GetCount(), 3);
    // No corner of face 1 had a record, so its cache stays empty although two of its vertices are
    // shared with face 0.
    EXPECT_EQ(f1->uvCache.GetCount(), 0);
}

// Two segments, each written as x and y of its start followed by x and y of its end, with the
// expected answer.
struct CrossCase {
    const char* name;
    double p[4], q[4];
    bool cross;
};

class CrossTable : public ::testing::TestWithParam<CrossCase> {};

TEST_P(CrossTable, OnlyStrictCrossingsCount) {
    const CrossCase& c = GetParam();
    EXPECT_EQ(TxSegmentsCross(c.p[0], c.p[1], c.p[2], c.p[3], c.q[0], c.q[1], c.q[2], c.q[3]), c.cross);
    // Swapping the two segments must not change the answer.
    EXPECT_EQ(TxSegmentsCross(c.q[0], c.q[1], c.q[2], c.q[3], c.p[0], c.p[1], c.p[2], c.p[3]), c.cross);
}

// Only a point inside both segments counts. In "touching" the second segment starts at (1, 0), in
// the middle of the first, which is not enough. In "beyond the end" the two lines meet at (1, 1),
// but the second segment starts at (2, 0) and leads away from it. The last row is "diagonals" with
// one coordinate lost, and a NaN must answer false.
INSTANTIATE_TEST_SUITE_P(Segments, CrossTable,
                         ::testing::Values(CrossCase{"diagonals", {0, 0, 1, 1}, {0, 1, 1, 0}, true},
                                           CrossCase{"shared end", {0, 0, 1, 1}, {1, 1, 2, 0}, false},
                                           CrossCase{"touching", {0, 0, 2, 0}, {1, 0, 1, 1}, false},
                                           CrossCase{"collinear overlap", {0, 0, 2, 0}, {1, 0, 3, 0}, false},
                                           CrossCase{"apart", {0, 0, 1, 0}, {0, 1, 1, 1}, false},
                                           CrossCase{"beyond the end", {0, 0, 1, 1}, {2, 0, 3, -1}, false},
                                           CrossCase{"not a number", {0, NAN, 1, 1}, {0, 1, 1, 0}, false}),
                         [](const ::testing::TestParamInfo<CrossCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST(PatchCrossing, BowTieCrossesAndTheSquareDoesNot) {
    Mesh m;
    for (auto v : std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
        m.Vertex(v[0], v[1], v[2]);
    m.Face({0, 1, 2, 3});
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        patch.Points()[i]->u = square[i][0], patch.Points()[i]->v = square[i][1];
    // The quad's diagonal is among the tested edges. It meets the sides only at corners, and
    // shared ends are no crossing.
    EXPECT_FALSE(patch.HasCrossingEdges());
    // Points 2 and 3 now lie at (0, 1) and (1, 1), so sides 1-2 and 3-0 run through each other at
    // (0.5, 0.5).
    std::swap(patch.Points()[2]->u, patch.Points()[3]->u); // sides 1-2 and 3-0 now cross
    EXPECT_TRUE(patch.HasCrossingEdges());
}

// The same crossing test, pair by pair.
bool PairwiseCrossing(const CqvTxUVPatch& patch) {
    // Takes each unordered pair once. Edges with a common point need no special case, because the
    // strict test already answers false for a shared end.
    const auto& e = patch.Edges();
    for (int i = 0; i < e.GetCount(); ++i)
        for (int j = i + 1; j < e.GetCount(); ++j)
            if (TxSegmentsCross(e[i]->first->u, e[i]->first->v, e[i]->second->u, e[i]->second->v,
                                e[j]->first->u, e[j]->first->v, e[j]->second->u, e[j]->second->v))
                return true;
    return false;
}

TEST(PatchCrossing, GridTestEqualsPairwiseOnRandomLayouts) {
    Mesh m;
    Grid(m, 12, 9, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    // The fixed seed makes a failing round repeatable with the same standard library. The
    // generator's sequence is set by the standard, but the numbers a distribution makes from it
    // are not.
    std::mt19937 rng(20261217);
    int crossing = 0, clean = 0;
    for (int round = 0; round < 300; ++round) {
        // From small jitters that keep the grid untangled to large ones,
        // and a few layouts squeezed onto a line or with a point lost or
        // thrown to infinity.
        const double jitter = 0.02 * (round % 30);
        // The limit runs from 0 to 0.58 of a cell. When round is a multiple of 30 it is zero, and
        // the layout is exactly the flat grid.
        std::uniform_real_distribution<double> d(-jitter, jitter);
        // Each kind comes up in 30 of the 300 rounds. Kinds 0 to 3 use the plain jitter, the
        // others change it below.
        const int kind = round % 10;
        for (int i = 0; i < patch.Points().GetCount(); ++i) {
            CqvTxPoint2D* p = patch.Points()[i];
            p->u = p->wx + d(rng);
            // Kind 7 puts all points on the line v = 0, where edges overlap without strictly
            // crossing.
            p->v = kind == 7 ? 0.0 : p->wy + d(rng);
        }
        if (kind == 4 || kind == 5) {
            // The grid as it is with one point pushed: few crossings, if any,
            // all near that point.
            for (int i = 0; i < patch.Points().GetCount(); ++i)
                patch.Points()[i]->u = patch.Points()[i]->wx, patch.Points()[i]->v = patch.Points()[i]->wy;
            // A push of up to 1.6 cells can carry the point past its direct neighbours, or leave
            // it close enough that nothing crosses.
            std::uniform_real_distribution<double> push(-1.6, 1.6);
            CqvTxPoint2D* p = patch.Points()[static_cast<int>(rng() % patch.Points().GetCount())];
            p->u += push(rng);
            p->v += push(rng);
        }
        // Both signs occur: round 6 gives plus infinity and round 16, a multiple of 4, minus
        // infinity.
        if (kind == 6)
            patch.Points()[round % patch.Points().GetCount()]->u = round % 4 ? INFINITY : -INFINITY;
        if (kind == 8)
            patch.Points()[round % patch.Points().GetCount()]->u = NAN;
        // Finite but huge: the extent in v grows so large that the differences between the other
        // points vanish beside it.
        if (kind == 9)
            patch.Points()[round % patch.Points().GetCount()]->v = 1e300;
        const bool expected = PairwiseCrossing(patch);
        EXPECT_EQ(patch.HasCrossingEdges(), expected) << "round " << round;
        (expected ? crossing : clean)++;
    }
    // Guards the test itself. Without enough rounds of both outcomes, a constant answer could pass
    // nearly unnoticed.
    EXPECT_GT(crossing, 30);
    EXPECT_GT(clean, 30);
}

TEST(PatchMeasures, DegenerateSumsFallBack) {
    // A closed cube: the normals cancel; the largest face answers.
    Mesh cube;
    Cube(cube);
    CqvTxUVPatch closed(&cube.mesh);
    ASSERT_TRUE(closed.Build(cube.AllFaces(), false));
    const CqvVect3<double> n = closed.GetAverageNormal();
    EXPECT_NEAR(n.Dot(n), 1.0, 1e-12);
    // Cube adds the face with corners 0, 2, 3, 1 first. It lies at z = 0 and its winding gives the
    // normal (0, 0, -1), so a tie in area goes to the earlier face.
    EXPECT_NEAR(n.z, -1.0, 1e-12) << "the first of the equally large faces is the bottom";
    const CqvVect3<double> c = closed.GetCentroid();
    EXPECT_NEAR(c.x, 0.5, 1e-12);
    EXPECT_NEAR(c.z, 0.5, 1e-12);

    // Collinear corners: no normal at all, the centroid is the points' mean.
    Mesh flat;
    flat.Vertex(0, 0, 0);
    flat.Vertex(1, 0, 0);
    flat.Vertex(5, 0, 0);
    flat.Face({0, 1, 2});
    CqvTxUVPatch line(&flat.mesh);
    ASSERT_TRUE(line.Build(flat.AllFaces(), false));
    // No triangle has an area here, so not even the largest face can give a direction and the
    // answer is the fixed +z.
    const CqvVect3<double> up = line.GetAverageNormal();
    EXPECT_EQ(up.x, 0.0);
    EXPECT_EQ(up.y, 0.0);
    EXPECT_EQ(up.z, 1.0);
    // The mean of 0, 1 and 5 is 2. Weighting by area would have a total of zero to divide by.
    EXPECT_DOUBLE_EQ(line.GetCentroid().x, 2.0);
    const CqvVect3<double> zero = line.Faces()[0]->GetWorldNormal();
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.y, 0.0);
    EXPECT_EQ(zero.z, 0.0);
    EXPECT_FALSE(line.Faces()[0]->GetBoundsUV(0));
}

TEST(PatchMeasures, AreaUVAndBounds) {
    Mesh m;
    Grid(m, 2, 2, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        patch.Points()[i]->u = 3 * patch.Points()[i]->wx, patch.Points()[i]->v = patch.Points()[i]->wy;
    // The 2 x 2 grid has area 4, and stretching u by 3 makes it 12.
    EXPECT_NEAR(patch.GetAreaUV(), 12.0, 1e-12);
    CqvTxFace2D* f = patch.Faces()[0];
    // The argument is a margin added on all sides. Face 0 has u from 0 to 3 and v from 0 to 1, so
    // a margin of 1 gives -1 to 4 and -1 to 2, left in the face's own fields.
    EXPECT_TRUE(f->GetBoundsUV(1));
    EXPECT_DOUBLE_EQ(f->minU, -1.0);
    EXPECT_DOUBLE_EQ(f->maxU, 4.0);
    EXPECT_DOUBLE_EQ(f->minV, -1.0);
    EXPECT_DOUBLE_EQ(f->maxV, 2.0);
    CqvCollection<CqvVect2<double>> uv;
    f->GetPointsUV(uv);
    ASSERT_EQ(uv.GetCount(), 3);
    EXPECT_DOUBLE_EQ(uv[1].x, f->points[1]->u);
}

TEST(PatchEdges, ShotsAndLengths) {
    // Points and edges work without a patch or a mesh here; the edges get a null mesh link.
    CqvTxPoint2D a, b, c;
    a.u = 0, a.v = 0, b.u = 3, b.v = 4;
    // Projections are keyed by shot: a is seen in 1 and 2, b in 2 and 5, so 2 is the only one in
    // common.
    a.shotProjections[1] = CqvVect3<double>(0, 0, 1);
    a.shotProjections[2] = CqvVect3<double>(0, 0, 1);
    b.shotProjections[2] = CqvVect3<double>(6, 8, 1);
    b.shotProjections[5] = CqvVect3<double>(1, 1, 1);
    CqvTxEdge2D e(nullptr, &a, &b);
    CqvTxEdge2D f(nullptr, &b, &c);
    // With -1 the length is taken between the u, v pairs, sqrt(9 + 16) = 5. With a shot it is
    // taken between the projections, sqrt(36 + 64) = 10 in shot 2. Shot 1 lacks b, which answers
    // -1.
    EXPECT_DOUBLE_EQ(e.GetLength(-1), 5.0);
    EXPECT_DOUBLE_EQ(e.GetLength(2), 10.0);
    EXPECT_DOUBLE_EQ(e.GetLength(1), -1.0);
    CqvSet<int> shots;
    e.GetCommonShots(shots);
    ASSERT_EQ(shots.GetCount(), 1);
    // The set is read through its own cursor, which has to be placed on the first element before
    // GetCurrent.
    shots.First();
    EXPECT_EQ(shots.GetCurrent(), 2);
    EXPECT_EQ(e.GetOther(&a), &b);
    // A point that is not an end of the edge has no opposite, so the answer is null.
    EXPECT_EQ(e.GetOther(&c), nullptr);
    EXPECT_EQ(e.GetCommonPoint(&f), &b);
}

} // namespace

namespace {

TEST(PatchFaceInterface, NormalsTurnWithTheTransformOnly) {
    Mesh m;
    Grid(m, 2, 2, 1.0, true);
    // A quarter turn about x (y goes to z) and a move that normals ignore.
    double t[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 10, 20, 30, 1};
    // The grid's normal (0, 0, 1) picks the third row, (0, -1, 0), which is the direction expected
    // from all normals below.
    std::copy(t, t + 16, m.mesh.worldTransform);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    const CqvTxFace3D_Itf* f = patch.Faces()[3];
    const CqvVect3<double> n = f->GetNormal();
    EXPECT_NEAR(n.x, 0.0, 1e-12);
    EXPECT_NEAR(n.y, -1.0, 1e-12);
    EXPECT_NEAR(n.z, 0.0, 1e-12);
    for (int i = 0; i < 3; ++i) {
        // The grid is flat, so the normal at each corner equals that of the face and keeps unit
        // length.
        const CqvVect3<double> vn = f->GetVertexNormal(i);
        EXPECT_NEAR(vn.y, -1.0, 1e-12);
        EXPECT_NEAR(vn.Dot(vn), 1.0, 1e-12);
    }
    const CqvVect3<double> wn = patch.Faces()[3]->GetWorldNormal();
    EXPECT_NEAR(wn.y, -1.0, 1e-12) << "the world triangle agrees";
    const CqvVect3<double> none = f->GetVertexNormal(5);
    EXPECT_EQ(none.Dot(none), 0.0) << "a corner that does not exist has no normal";
}

} // namespace
