// Cutting closed lines into faces: one face, several faces, crossings at
// vertices, faces in between, and random lines over a grid.
#include "JoinTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <queue>
#include <random>

namespace {

using Points = CqvCollection<CqvVect3<double>>;

Points Line(std::initializer_list<std::array<double, 2>> xy, double scale = 1.0) {
    Points out;
    for (const auto& p : xy)
        out.Add(CqvVect3<double>(p[0] * scale, p[1] * scale, 0.0));
    return out;
}

// A collection apart from the mesh's own face list, which changes while the cut adds faces.
CqvCollection<CqvFace*> AllFaces(CqvTopoMesh& mesh) {
    CqvCollection<CqvFace*> out;
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        out.Add(mesh.Faces()[i]);
    return out;
}

bool OnSegment(const CqvVect3<double>& p, const CqvVect3<double>& a, const CqvVect3<double>& b, double tol) {
    const CqvVect3<double> ab = b - a;
    const CqvVect3<double> ap = p - a;
    // The cross product's length over len is the distance of p from the line, and along is its
    // position from 0 at a to 1 at b. For a = (0,0), b = (4,0), p = (1,0.5) these are 2 / 4 = 0.5
    // and 4 / 16 = 0.25. If a and b coincide, both are NaN and the result is false.
    const double len = Norm(ab);
    const CqvVect3<double> c = ab.Cross(ap);
    const double along = ab.Dot(ap) / (len * len);
    // tol is a distance in mesh units and has to grow with the mesh; the slack on along is a
    // fraction of the segment and does not.
    return Norm(c) / len <= tol && along >= -1e-12 && along <= 1.0 + 1e-12;
}

// A path of mesh edges from the vertex at a to the vertex at b that stays
// on the segment between them.
bool JoinedAlongEdges(CqvTopoMesh& mesh, const CqvVect3<double>& a, const CqvVect3<double>& b, double tol) {
    CqvVertex* from = VertexAt(mesh, a.x, a.y, a.z, tol);
    CqvVertex* to = VertexAt(mesh, b.x, b.y, b.z, tol);
    if (!from || !to)
        return false;
    // A breadth-first search. Vertices are marked when queued, not when taken out, so each enters
    // the queue at most once and the loop ends.
    std::set<CqvVertex*> seen{from};
    std::queue<CqvVertex*> open;
    open.push(from);
    while (!open.empty()) {
        CqvVertex* v = open.front();
        open.pop();
        if (v == to)
            return true;
        for (int i = 0; i < v->halfEdges.GetCount(); ++i) {
            CqvVertex* w = v->halfEdges[i]->twin->origin;
            // Without the segment test a detour over other edges would also reach the goal, and a
            // segment missing from the mesh would pass as cut.
            if (!seen.count(w) && OnSegment(At(w), a, b, tol)) {
                seen.insert(w);
                open.push(w);
            }
        }
    }
    return false;
}

void ExpectCutInPlace(CqvTopoMesh& mesh, const Points& line, double area, double tol = 1e-9) {
    // The tolerance is relative: at an area of 6e12 it allows 6000, at an area of 2 only 2e-9.
    EXPECT_NEAR(mesh.GetTotalArea(), area, area * 1e-9);
    const int n = line.GetCount();
    for (int i = 0; i < n; ++i) {
        EXPECT_NE(VertexAt(mesh, line[i].x, line[i].y, line[i].z, tol), nullptr) << "point " << i;
        // The modulo joins the last point to the first, as the line is closed. Failures do not
        // stop the loop, so every missing point or segment is reported.
        EXPECT_TRUE(JoinedAlongEdges(mesh, line[i], line[(i + 1) % n], tol)) << "segment " << i;
    }
}

// One triangle split into three around the origin.
void BuildTriangleFan(CqvTopoMesh& mesh) {
    CqvTopoMeshAPI api(&mesh);
    // The centre is added first because the test finds it as Vertices()[0]. The three triangles
    // have an area of 2 each, 6 together.
    CqvVertex* c = api.AddVertex(0, 0, 0);
    CqvVertex* v0 = api.AddVertex(0, -2, 0);
    CqvVertex* v1 = api.AddVertex(2, 1, 0);
    CqvVertex* v2 = api.AddVertex(-2, 1, 0);
    api.AddFace(Chain({c, v0, v1}));
    api.AddFace(Chain({c, v1, v2}));
    api.AddFace(Chain({c, v2, v0}));
}

bool CrossesItself(const Points& line) {
    const int n = line.GetCount();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            CqvVect3<double> x;
            // Neighbouring segments share a point, and a touch exactly there is no crossing: j = i
            // + 1 shares line[j], and the last segment shares line[0] with the first. The
            // comparison is exact, so a touch reported slightly beside the shared point counts as
            // a crossing.
            if (SegmentsTouch(line[i], line[(i + 1) % n], line[j], line[(j + 1) % n], x) &&
                (j != i + 1 || x.x != line[j].x || x.y != line[j].y) &&
                ((j + 1) % n != i || x.x != line[i].x || x.y != line[i].y))
                return true;
        }
    return false;
}

} // namespace

TEST(CutLoopInFace, SquareInsideOneQuad) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    CqvFace* quad = mesh.Faces()[0];
    Points line = Line({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}});
    // The editor may add points to line, so the checks on the segments use a copy of what was
    // passed in.
    const Points given = line;
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.CutLoopInFace(line, quad), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // No side crossed: the augmented loop is the loop itself.
    ASSERT_EQ(line.GetCount(), 4);
    EXPECT_EQ(mesh.GetVertexCount(), 8);
    // Four quad sides, four loop sides and two edges joining the loop to the outside, which split
    // the ring around it into two faces.
    EXPECT_EQ(mesh.GetEdgeCount(), 4 + 4 + 2);
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(JoinedAlongEdges(mesh, given[i], given[(i + 1) % 4], 1e-12));
    // The loop's inside is a face of its own.
    int insides = 0;
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        mesh.Faces()[i]->GetVertices(corners);
        // The faces of the ring also have corners of the quad, at 0 or 1, and so fail the range
        // from 0.2 to 0.8.
        bool allOnLoop = corners.GetCount() == 4;
        for (int k = 0; k < corners.GetCount(); ++k)
            allOnLoop = allOnLoop && At(corners[k]).x > 0.2 && At(corners[k]).x < 0.8 &&
                        At(corners[k]).y > 0.2 && At(corners[k]).y < 0.8;
        if (allOnLoop) {
            ++insides;
            EXPECT_NEAR(mesh.Faces()[i]->GetArea(), 0.25, 1e-12);
            EXPECT_GT(mesh.Faces()[i]->GetNormal().z, 0.0);
        }
    }
    EXPECT_EQ(insides, 1);
}

TEST(CutFaces, OneFaceHandsOverAndAugmentsTheCallersPoints) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    // A triangle inside the first quad; CutFaces passes it on whole.
    Points line = Line({{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.CutFaces(line, AllFaces(mesh)), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(line.GetCount(), 3);
    // The cut quad turns into three faces and the other stays as it was.
    EXPECT_EQ(mesh.GetFaceCount(), 4);
    ExpectCutInPlace(mesh, line, 2.0);
}

TEST(CutFaces, RefusalsLeaveTheMeshUnchanged) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    const std::string sig = MeshSignature(mesh);
    CqvTopoMeshEditor editor(&mesh);
    Points outside = Line({{0.5, 0.5}, {1.5, 0.5}, {2.5, 0.5}});
    EXPECT_EQ(editor.CutFaces(outside, AllFaces(mesh)), 16);
    // The middle point lies on x = 1, the side shared by both quads, rather than inside one of
    // them.
    Points onEdge = Line({{0.5, 0.5}, {1.0, 0.5}, {1.5, 0.8}});
    EXPECT_EQ(editor.CutFaces(onEdge, AllFaces(mesh)), 16);
    Points none;
    EXPECT_EQ(editor.CutFaces(none, AllFaces(mesh)), 16);
    EXPECT_EQ(editor.CutLoopInFace(none, mesh.Faces()[0]), 16);
    Points inside = Line({{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
    EXPECT_EQ(editor.CutLoopInFace(inside, nullptr), 4);
    // The refused call must leave the caller's points alone as well as the mesh.
    EXPECT_EQ(inside.GetCount(), 3);
    EXPECT_EQ(MeshSignature(mesh), sig);
}

TEST(CutFaces, RectangleOverSixQuadsCrossesTheFacesBetween) {
    // Corners on four quads; the long sides pass through the middle column,
    // whose quads hold no point.
    for (double scale : {1.0, 1e6}) {
        SCOPED_TRACE(scale);
        CqvTopoMesh mesh;
        BuildGrid(mesh, 3, 2);
        ScaleMesh(mesh, scale);
        Points line = Line({{0.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {0.5, 1.5}}, scale);
        const Points given = line;
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.CutFaces(line, AllFaces(mesh)), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // Four points and six split sides.
        EXPECT_EQ(mesh.GetVertexCount(), 12 + 4 + 6);
        // The distance tolerance is scaled along with the mesh, to 1e-3 at 1e6.
        ExpectCutInPlace(mesh, given, 6.0 * scale * scale, 1e-9 * scale);
        EXPECT_EQ(EulerCharacteristic(mesh), 1);
        EXPECT_EQ(BorderLoopCount(mesh), 1);
        // The bounds below are in unscaled coordinates, so they fit only the first pass.
        if (scale == 1.0) {
            // The cut's inside: faces whose centroids lie within the line.
            double inside = 0.0;
            for (int i = 0; i < mesh.GetFaceCount(); ++i) {
                const CqvVect3<double> c = mesh.Faces()[i]->GetCentroid();
                if (c.x > 0.5 && c.x < 2.5 && c.y > 0.5 && c.y < 1.5)
                    inside += mesh.Faces()[i]->GetArea();
            }
            EXPECT_NEAR(inside, 2.0, 1e-12);
        }
    }
}

TEST(CutFaces, CrossingAtAVertexUsesIt) {
    CqvTopoMesh mesh;
    BuildTriangleFan(mesh);
    CqvVertex* centre = mesh.Vertices()[0];
    // From the first triangle through the centre into the second, then back
    // across their common side.
    Points line = Line({{0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.6}});
    const Points given = line;
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.CutFaces(line, AllFaces(mesh)), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // Three points and one split side; the centre was not split around.
    EXPECT_EQ(mesh.GetVertexCount(), 4 + 3 + 1);
    // The same vertex object must still be in the mesh, not a new one at its position.
    EXPECT_TRUE(mesh.IsListed(centre));
    EXPECT_NE(FindEdgeBetween(centre, VertexAt(mesh, 0.5, -0.5, 0)), nullptr);
    EXPECT_NE(FindEdgeBetween(centre, VertexAt(mesh, -0.5, 0.5, 0)), nullptr);
    ExpectCutInPlace(mesh, given, 6.0);
}

TEST(CutFaces, CrossingAtAVertexBetweenFacesSharingNoEdge) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    // The first segment passes from the lower left quad to the upper right one through the vertex
    // (1, 1), where the two meet only at a corner.
    Points line = Line({{0.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}});
    CqvTopoMeshEditor editor(&mesh);
    const int code = editor.CutFaces(line, AllFaces(mesh));
    EXPECT_EQ(code, 16);
    // Only soundness is asked for after this refusal; the mesh is not compared with its state
    // before the call.
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(CutFaces, RandomClosedLinesOverAGrid) {
    // The seed fixes the engine's numbers, but the distributions are left to the standard library,
    // so a trial number may mean another line elsewhere.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> cell(0, 2);
    // Keeps points at least 0.05 away from the grid lines, since a point on a side is refused.
    // With cells 0 to 2 they lie between 0.05 and 2.95.
    std::uniform_real_distribution<double> within(0.05, 0.95);
    std::uniform_int_distribution<int> count(3, 6);
    int made = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        CqvTopoMesh mesh;
        BuildGrid(mesh, 3, 3);
        Points line;
        const int n = count(random);
        for (int i = 0; i < n; ++i)
            line.Add(CqvVect3<double>(cell(random) + within(random), cell(random) + within(random), 0.0));
        CqvTopoMeshEditor editor(&mesh);
        const int code = editor.CutFaces(line, AllFaces(mesh));
        EXPECT_TRUE(code == 0 || code == 16) << code;
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // Adds 1 for a cut that was made and 0 for a refusal.
        made += code == 0;
        // A line that crosses itself folds faces over each other; a simple
        // one must keep the area and lie on edges (split points are placed
        // in single precision).
        if (code == 0 && !CrossesItself(line))
            ExpectCutInPlace(mesh, line, 9.0, 1e-6);
    }
    // Refusals are allowed in each trial, so without this check the test would pass even if no
    // line were ever cut.
    EXPECT_GT(made, 0);
    // A generous limit for all the trials together, there to catch a cut that becomes extremely
    // slow; a call that never returns would not get this far.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}
