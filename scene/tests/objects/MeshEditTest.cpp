/*
 * Tests the editing operations of CsgMesh, which pass an edit to a topology editor and keep the
 * mesh's cached drawing state in step. A test builds a small mesh through fixtures, makes an edit,
 * then checks the answer, the counts or positions and the mesh's invariants. Where the caches
 * matter, MarkDrawn comes after building and before the edit, so that a reset can be seen. One
 * table pins the wrappers' answer codes; another makes the same edit with an editor on a twin mesh
 * and compares the two. Further tests make geometry out of other meshes: mirrored, merged, or as a
 * box shell.
 */
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "mesh/tests/MeshInvariants.h"
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using V = CqvVect3<double>;
using Point = std::array<double, 3>;

// Gives the stored coordinates in vertex order, without the mesh's transform. Tests that compare
// by index rely on that order; where the order is not part of what is tested, the result goes
// through Sorted first.
std::vector<Point> Positions(CsgMesh& mesh) {
    std::vector<Point> out;
    CqvEntityList<CqvVertex>& vertices = mesh.GetVertices();
    for (int i = 0; i < vertices.GetCount(); ++i)
        out.push_back({vertices[i]->x, vertices[i]->y, vertices[i]->z});
    return out;
}

// Orders by x, then y, then z, as std::array compares, so that two point sets can be tested for
// equality whatever order the vertices were made in. That equality is exact, which suits the
// whole-number coordinates used with it.
std::vector<Point> Sorted(std::vector<Point> points) {
    std::sort(points.begin(), points.end());
    return points;
}

// Checks each component on its own with an absolute tolerance, so a failure shows which one is off
// and the others are still compared. Meant for results that went through a transform, where exact
// equality would be too strict.
void ExpectNear(const V& a, const V& b) {
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

// Cached state that an edit which did not happen must leave alone.
void MarkDrawn(CsgMesh& mesh) {
    // The drawers are only declared valid, nothing is built. If one is found invalid later, the
    // call under test has reset it.
    mesh.GetAllFacesDrawer().SetValid();
    mesh.GetEdgeDrawer().SetValid();
    mesh.ClearGeometryChanged();
}

// The collection holds bare pointers. The tests make a new one from the mesh for each edit,
// because an edit may replace the faces or edges that an earlier list named.
template <class T> CqvCollection<T*> List(std::initializer_list<T*> items) {
    CqvCollection<T*> out;
    for (T* item : items)
        out.Add(item);
    return out;
}

// Holds the points themselves, not pointers, so a path or outline made here can be kept and used
// by several cases.
CqvCollection<V> Points(std::initializer_list<V> items) {
    CqvCollection<V> out;
    for (const V& item : items)
        out.Add(item);
    return out;
}

} // namespace

// Two quads without a common vertex have no common rim, so each moves by itself. Each becomes a
// cap and four sides, 2 * 5 = 10 faces, and gains four vertices, 8 + 8 = 16 in all.
TEST(MeshEditTest, DisconnectedFacesExtrudeEachAlongItsOwnNormal) {
    CsgMesh mesh;
    // A quad facing +z and, apart from it, a quad facing +x.
    auto faces = scenetest::BuildFaces(
        mesh.GetTopoMesh(),
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}, {5, 1, 1}, {5, 0, 1}},
        {{0, 1, 2, 3}, {4, 5, 6, 7}});
    ASSERT_NE(faces[0], nullptr);
    ASSERT_NE(faces[1], nullptr);
    // A new mesh already counts as changed, so without this step the check of IsGeometryChanged()
    // below would pass even if the extrusion never set the flag.
    MarkDrawn(mesh);

    EXPECT_EQ(mesh.ExtrudeFaces(List<CqvFace>({faces[0], faces[1]}), 2.0), 0);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_FALSE(mesh.GetAllFacesDrawer().IsValid());
    // Each quad's corners stay and its cap stands 2 away along its normal.
    const std::vector<Point> expected = Sorted({{0, 0, 0},
                                                {1, 0, 0},
                                                {1, 1, 0},
                                                {0, 1, 0},
                                                {0, 0, 2},
                                                {1, 0, 2},
                                                {1, 1, 2},
                                                {0, 1, 2},
                                                {5, 0, 0},
                                                {5, 1, 0},
                                                {5, 1, 1},
                                                {5, 0, 1},
                                                {7, 0, 0},
                                                {7, 1, 0},
                                                {7, 1, 1},
                                                {7, 0, 1}});
    EXPECT_EQ(Sorted(Positions(mesh)), expected);
    EXPECT_EQ(mesh.GetFaceCount(), 10);
}

// The two quads share an edge, so the region has six corners and six outer edges: 6 + 6 = 12
// vertices, and two caps plus six sides. Extruded separately they would give 6 + 8 = 14 vertices
// and ten faces, with walls standing along the shared edge.
TEST(MeshEditTest, ConnectedFacesExtrudeAsOneRegion) {
    CsgMesh mesh;
    BuildGrid(mesh.GetTopoMesh(), 2, 1);
    EXPECT_EQ(mesh.ExtrudeFaces(List<CqvFace>({mesh.GetFace(0), mesh.GetFace(1)}), 1.0), 0);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    // One shared rim: six corners raised, not eight.
    EXPECT_EQ(mesh.GetVertexCount(), 12);
    EXPECT_EQ(mesh.GetFaceCount(), 2 + 6);
}

// Each wrapper answers what the editor answered and leaves a sound mesh.
TEST(MeshEditTest, WrappersPassTheEditorsAnswerOn) {
    // One call on a fresh 2 by 2 grid. The expected answer is a literal code, so a renumbering of
    // the codes shows up here; the twin-mesh comparison further down would not notice it, as both
    // sides would change together.
    struct Case {
        std::string name;
        std::function<int(CsgMesh&)> edit;
        int expected;
        bool changed; // whether the drawers were invalidated
    };
    // A failure code does not by itself mean that the caches were kept. Connecting a vertex to
    // itself answers 5 and bevelling an empty set answers 16, yet both reset the drawers. A
    // missing entity also answers 16 but leaves the drawers valid, so 16 alone does not tell the
    // two situations apart.
    const std::vector<Case> cases = {
        {"split edge", [](CsgMesh& m) { return m.SplitEdge(m.GetEdge(0), 0.5f); }, 0, true},
        {"connect same vertex", [](CsgMesh& m) { return m.ConnectVertices(m.GetVertex(0), m.GetVertex(0)); },
         5, true},
        {"connect joined vertices",
         [](CsgMesh& m) { return m.ConnectVertices(m.GetVertex(0), m.GetVertex(1)); }, 7, true},
        {"connect across a face",
         [](CsgMesh& m) { return m.SplitFaceBetween(m.GetVertex(0), m.GetVertex(4)); }, 0, true},
        {"subdivide", [](CsgMesh& m) { return m.Subdivide(false); }, 0, true},
        {"invert", [](CsgMesh& m) { return m.InvertNormals(); }, 0, true},
        {"bevel nothing", [](CsgMesh& m) { return m.BevelEdges(CqvCollection<CqvEdge*>(), 0.5, 1); }, 16,
         true},
        {"extrude nothing", [](CsgMesh& m) { return m.ExtrudeFaces(CqvCollection<CqvFace*>(), 1.0); }, 13,
         true},
        {"missing edge", [](CsgMesh& m) { return m.SplitEdge(m.GetEdge(999), 0.5f); }, 16, false},
        {"missing face", [](CsgMesh& m) { return m.CutFaces(List<CqvFace>({m.GetFace(999)}), {}); }, 16,
         false},
        {"missing vertex", [](CsgMesh& m) { return m.GlueVertices(m.GetVertex(0), nullptr); }, 16, false},
        {"merge edge pair",
         [](CsgMesh& m) {
             // The split makes the pair that is merged again: edge 0 and the last edge in the
             // list, where the new half is expected. The edge count is read after the split,
             // because before it the last index would name an unrelated edge.
             m.SplitEdge(m.GetEdge(0), 0.5f);
             return m.MergeEdges(List<CqvEdge>({m.GetEdge(0), m.GetEdge(m.GetEdgeCount() - 1)}));
         },
         0, true},
    };
    // Each case gets a mesh of its own, since the edits change the topology and with it what the
    // indices refer to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsgMesh mesh;
        BuildGrid(mesh.GetTopoMesh(), 2, 2); // vertices 0 and 4 are opposite corners of face 0
        MarkDrawn(mesh);
        EXPECT_EQ(c.edit(mesh), c.expected);
        EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
        // The change flag and the drawers must tell the same story: either both report an edit or
        // neither does.
        EXPECT_EQ(mesh.IsGeometryChanged(), c.changed);
        EXPECT_EQ(mesh.GetAllFacesDrawer().IsValid(), !c.changed);
    }
}

// The counts at the end cover both calls. The refused split, with a null corner, adds nothing; the
// path adds its one inner point, 4 + 1 = 5 vertices, and parts the quad into two faces.
TEST(MeshEditTest, SplitFaceWrappersAnswerWhetherTheFaceWasSplit) {
    CsgMesh mesh;
    BuildGrid(mesh.GetTopoMesh(), 1, 1);
    CqvFace* face = mesh.GetFace(0);
    EXPECT_FALSE(mesh.SplitFace(face, mesh.GetVertex(0), nullptr));
    EXPECT_TRUE(
        mesh.SplitFaceAlongPath(face, mesh.GetVertex(0), mesh.GetVertex(3), Points({V(0.4, 0.6, 0)})));
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    EXPECT_EQ(mesh.GetVertexCount(), 5);
}

TEST(MeshEditTest, MergeFacesAnswersFalseAndKeepsTheDrawersWhenRefused) {
    CsgMesh mesh;
    BuildGrid(mesh.GetTopoMesh(), 3, 1);
    // Face 0 now has material 7 while face 1 has none, and faces whose materials differ are not
    // merged. This refusal comes before any pair is joined, so the mesh, the flag and the drawers
    // must all be as they were.
    mesh.GetFace(0)->AddMaterialId(7);
    MarkDrawn(mesh);
    EXPECT_FALSE(mesh.MergeFaces(List<CqvFace>({mesh.GetFace(0), mesh.GetFace(1)})));
    EXPECT_FALSE(mesh.IsGeometryChanged());
    EXPECT_TRUE(mesh.GetAllFacesDrawer().IsValid());
    EXPECT_TRUE(mesh.GetEdgeDrawer().IsValid());
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));

    // Faces 1 and 2 share their materials (none): merged, appended last.
    EXPECT_TRUE(mesh.MergeFaces(List<CqvFace>({mesh.GetFace(1), mesh.GetFace(2)})));
    // Everything was still marked as drawn after the refusal, so this reset can only come from the
    // second merge.
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_FALSE(mesh.GetAllFacesDrawer().IsValid());
    EXPECT_EQ(mesh.GetFaceCount(), 2);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
}

TEST(MeshEditTest, CutFacesLeavesTheCallersOutline) {
    CsgMesh mesh;
    BuildGrid(mesh.GetTopoMesh(), 1, 1);
    const CqvCollection<V> outline = Points({V(0.25, 0.25, 0), V(0.75, 0.25, 0), V(0.5, 0.75, 0)});
    // The values are kept from before the cut, to be compared one by one afterwards. The outline
    // is a triangle inside the single face, so the cut has to add at least one face.
    const CqvCollection<V> before = outline;
    EXPECT_EQ(mesh.CutFaces(List<CqvFace>({mesh.GetFace(0)}), outline), 0);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    EXPECT_GT(mesh.GetFaceCount(), 1);
    // Fatal on purpose: the loop reads both collections with the same index and needs them to be
    // equally long.
    ASSERT_EQ(outline.GetCount(), before.GetCount());
    for (int i = 0; i < outline.GetCount(); ++i)
        ExpectNear(outline[i], before[i]);
}

TEST(MeshEditTest, MirroredCopyTakesTheTransformParentAndMirroredPivots) {
    // Declared before the meshes and therefore destroyed after them, as both have it as their
    // parent.
    CsgGroup group;
    CsgMesh source;
    scenetest::BuildBox(source.GetTopoMesh());
    source.GetTransformParams().SetTranslation(V(1, 2, 3));
    ASSERT_GE(source.SetParent(&group), 0);
    // Compared again at the end to show that mirroring only read the source's geometry.
    const std::string signature = MeshSignature(source.GetTopoMesh());

    CsgMesh copy;
    EXPECT_TRUE(copy.BuildMirroredCopy(&source, V(0, 0, 1), V(0, 0, 1)));
    EXPECT_TRUE(CheckMeshInvariants(copy.GetTopoMesh()));
    EXPECT_EQ(copy.GetParent(), &group);
    ExpectNear(copy.GetTransformParams().GetTranslation(), V(1, 2, 3));
    // The translation is taken over as it is, but the pivot is mirrored. Local z = 0 lands at 2 *
    // 1 - 0 = 2 on the other side of the plane z = 1, and with the translation's 3 that makes 5.
    // The plane does not affect x and y.
    ExpectNear(copy.GetTransformParams().GetRotationPivot(), V(1, 2, 5));
    // This pivot is stored as a negated offset, so its sign is turned before it is compared with
    // the same point as the rotation pivot.
    const V scalingPivot = copy.GetTransformParams().GetScalingPivotOffset();
    ExpectNear(V(-scalingPivot.x, -scalingPivot.y, -scalingPivot.z), V(1, 2, 5));
    // Vertices mirrored in z = 1; the box spans z in [-1, 1], so its copy [1, 3].
    CsgBoundingBox box;
    // The box is measured in the mesh's own space, so the translation by 3 does not enter and the
    // centre is at z = 2, not 5.
    copy.GetBoundingBox(box, false);
    ExpectNear(box.GetCenter(), V(0, 0, 2));
    EXPECT_EQ(copy.GetFaceCount(), 6);
    EXPECT_EQ(MeshSignature(source.GetTopoMesh()), signature);
    EXPECT_TRUE(copy.IsGeometryChanged());
    EXPECT_FALSE(copy.BuildMirrorOf(nullptr, V(0, 0, 0), V(0, 0, 1)));
}

TEST(MeshEditTest, MeshFromTranslatedMeshesHoldsWorldPositionsAndLeavesTheSources) {
    CsgMesh left, right;
    scenetest::BuildBox(left.GetTopoMesh());
    scenetest::BuildBox(right.GetTopoMesh());
    left.GetTransformParams().SetTranslation(V(1, 0, 0));
    right.GetTransformParams().SetTranslation(V(-1, 0, 0));
    const std::string leftBefore = MeshSignature(left.GetTopoMesh());
    const std::string rightBefore = MeshSignature(right.GetTopoMesh());

    CqvCollection<CsgMesh*> sources;
    sources.Add(&left);
    // A null entry is passed over. The counts below are those of two boxes: 2 * 8 vertices and 2 *
    // 6 faces.
    sources.Add(nullptr);
    sources.Add(&right);
    CsgMesh merged(sources);
    EXPECT_TRUE(CheckMeshInvariants(merged.GetTopoMesh()));
    EXPECT_TRUE(merged.IsRoot());
    EXPECT_TRUE(merged.IsUnedited());
    EXPECT_EQ(merged.GetName(), "");
    // The sources' translations now sit in the vertices, so the merged mesh must have none itself;
    // otherwise they would be applied twice.
    ExpectNear(merged.GetTransformParams().GetTranslation(), V(0, 0, 0));
    ASSERT_EQ(merged.GetVertexCount(), 16);
    EXPECT_EQ(merged.GetFaceCount(), 12);
    const std::vector<Point> positions = Positions(merged);
    const std::vector<Point> leftPositions = Positions(left), rightPositions = Positions(right);
    // Vertices come in the order of the sources: 0 to 7 from left, 8 to 15 from right. Each
    // carries its source's shift, so a left corner at x = -1 is stored at -1 + 1 = 0 and a right
    // one at -1 - 1 = -2.
    for (int i = 0; i < 8; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(positions[k], (Point{leftPositions[k][0] + 1, leftPositions[k][1], leftPositions[k][2]}));
        EXPECT_EQ(positions[k + 8],
                  (Point{rightPositions[k][0] - 1, rightPositions[k][1], rightPositions[k][2]}));
    }
    EXPECT_EQ(MeshSignature(left.GetTopoMesh()), leftBefore);
    EXPECT_EQ(MeshSignature(right.GetTopoMesh()), rightBefore);
}

TEST(MeshEditTest, MergeMeshesCarriesCopiesIntoThisSpace) {
    CsgMesh target;
    scenetest::BuildBox(target.GetTopoMesh());
    // The target is shifted and scaled and the source shifted and rotated, so a copy that skipped
    // either mesh's transform would end up in the wrong place.
    target.GetTransformParams().SetTranslation(V(0, 0, 5));
    target.GetTransformParams().SetScaling(V(2, 2, 2));
    CsgMesh source;
    BuildGrid(source.GetTopoMesh(), 1, 1);
    source.GetTransformParams().SetTranslation(V(1, 0, 0));
    source.GetTransformParams().SetRotation(V(0, 0, 0.5));
    const std::string before = MeshSignature(source.GetTopoMesh());
    const std::vector<Point> sourcePositions = Positions(source);
    MarkDrawn(target);

    CqvCollection<CsgMesh*> sources;
    sources.Add(&source);
    target.MergeFrom(sources);
    EXPECT_TRUE(CheckMeshInvariants(target.GetTopoMesh()));
    EXPECT_TRUE(target.IsGeometryChanged());
    // The box's 8 vertices and 6 faces gain the single quad's 4 vertices and 1 face.
    ASSERT_EQ(target.GetVertexCount(), 12);
    EXPECT_EQ(target.GetFaceCount(), 7);
    for (int i = 0; i < 4; ++i) {
        const Point& p = sourcePositions[static_cast<std::size_t>(i)];
        const CqvVertex* v = target.GetVertex(8 + i);
        // The box keeps places 0 to 7, so copy 8 + i belongs to source vertex i. They are compared
        // in world space, since the local numbers differ by design.
        ExpectNear(target.LocalToWorld(V(v->x, v->y, v->z)), source.LocalToWorld(V(p[0], p[1], p[2])));
    }
    EXPECT_EQ(MeshSignature(source.GetTopoMesh()), before);
}

// The copy is not the triangle but a box with its extents. The coordinates run over x 1 to 3, y 2
// to 6 and z 3 to 9, which gives the centre (2, 4, 6) and the sizes 2, 4 and 6. With three
// different sizes, swapped axes would be noticed.
TEST(MeshEditTest, BoxShellStandsForTheMesh) {
    CsgMesh mesh;
    scenetest::BuildFaces(mesh.GetTopoMesh(), {{1, 2, 3}, {3, 2, 3}, {3, 6, 9}}, {{0, 1, 2}});
    CsgMesh target;
    mesh.CopyGeometryTo(target);
    EXPECT_TRUE(CheckMeshInvariants(target.GetTopoMesh()));
    EXPECT_EQ(target.GetVertexCount(), 8);
    EXPECT_EQ(target.GetFaceCount(), 6);
    CsgBoundingBox shell, original;
    target.GetBoundingBox(shell, false);
    mesh.GetBoundingBox(original, true);
    ExpectNear(shell.GetCenter(), V(2, 4, 6));
    ExpectNear(shell.GetSize(), original.GetSize()); // x 2, y 4, z 6 each on its own axis
    EXPECT_TRUE(target.IsGeometryChanged());
}

TEST(MeshEditTest, MergeFacesRefusedAfterSomePairsInvalidatesTheDrawers) {
    // The ring about the centre passes the first checks; its last pair
    // shares two separate runs, after the other pairs have merged.
    CsgMesh mesh;
    BuildGrid(mesh.GetTopoMesh(), 3, 3);
    CqvCollection<CqvFace*> ring;
    // Index 4, the centre, is left out. Merging all eight would need a face with a hole around it.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
        ring.Add(mesh.GetFace(i));
    MarkDrawn(mesh);
    EXPECT_FALSE(mesh.MergeFaces(ring));
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    // The pairs already merged are not undone, so a false answer does not mean an untouched mesh.
    // The caches must be reset here, unlike in a merge refused at the outset.
    EXPECT_LT(mesh.GetFaceCount(), 9);
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_FALSE(mesh.GetAllFacesDrawer().IsValid());
}

TEST(MeshEditTest, FacesExtrudedOneByOneAnswerTheFirstFailure) {
    CsgMesh mesh;
    // A quad, and apart from it a flat triangle whose normal is zero.
    auto faces = scenetest::BuildFaces(
        mesh.GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}},
        {{0, 1, 2, 3}, {4, 5, 6}});
    // The flat triangle has to exist, or the extrusion below would meet a null face instead of a
    // face with a zero normal.
    ASSERT_NE(faces[1], nullptr);
    // The quad comes first and succeeds, yet the answer is the triangle's failure code. One bad
    // face neither stops nor undoes the others, and its failure is not hidden by their success.
    EXPECT_EQ(mesh.ExtrudeFaces(List<CqvFace>({faces[0], faces[1]}), 1.0), 2);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    EXPECT_EQ(mesh.GetFaceCount(), 1 + 5); // the quad went on; the triangle stayed
    EXPECT_EQ(mesh.GetVertexCount(), 7 + 4);
}

// Each wrapper runs its editor operation with its own arguments in the
// editor's order: the same edit made directly by an editor on a twin mesh
// gives the same answer and the same mesh.
TEST(MeshEditTest, WrappersMakeTheEditorsEdit) {
    using M = CqvTopoMesh;
    using E = CqvTopoMeshEditor;
    // Two routes to one edit, both brought to int so that bools and codes can be compared. No
    // expected value is written down; the editor's answer is the expectation.
    struct Case {
        std::string name;
        std::function<int(CsgMesh&)> wrapper;
        std::function<int(M&, E&)> editor;
    };
    // These look an entity up in the mesh they are given, so the wrapper and the editor each get
    // their own mesh's entity at the same index. A pointer from one mesh must not be used on the
    // other.
    auto v = [](M& m, int i) { return m.Vertices()[i]; };
    auto e = [](M& m, int i) { return m.Edges()[i]; };
    auto f = [](M& m, int i) { return m.Faces()[i]; };
    // The point lists are declared before the cases because the lambdas hold them by reference.
    // The path's two points are not symmetric about its line from corner to corner in the order
    // given, so walking it backwards makes a different cut.
    const CqvCollection<V> path = Points({V(0.4, 0.6, 0), V(0.6, 0.4, 0)});
    const CqvCollection<V> sweep = Points({V(0, 0, 0), V(0, 0, 1), V(1, 0, 2)});
    const CqvCollection<V> cut = Points({V(0.25, 0.25, 0), V(1.5, 0.25, 0), V(1.5, 1.5, 0), V(0.25, 1.5, 0)});
    // Arguments are picked so that a mix-up can show: an edge split at 0.25 tells its two ends
    // apart, which 0.5 would not.
    const std::vector<Case> cases = {
        {"split edge", [&](CsgMesh& m) { return m.SplitEdge(e(m.GetTopoMesh(), 3), 0.25f); },
         [&](M& m, E& x) { return x.SplitEdge(e(m, 3), 0.25f); }},
        {"connect", [&](CsgMesh& m) { return m.ConnectVertices(m.GetVertex(1), m.GetVertex(3)); },
         [&](M& m, E& x) { return x.ConnectVertices(v(m, 1), v(m, 3)); }},
        {"connect along",
         [&](CsgMesh& m) { return m.ConnectVerticesAlongPath(m.GetVertex(0), m.GetVertex(4), path); },
         [&](M& m, E& x) { return x.ConnectVerticesAlongPath(v(m, 0), v(m, 4), path); }},
        {"split face",
         [&](CsgMesh& m) { return int(m.SplitFaceAtVertices(m.GetFace(0), m.GetVertex(0), m.GetVertex(4))); },
         [&](M& m, E& x) {
             // The editor also wants the lists of the mesh it works on; the wrapper takes only the
             // face and the corners and has to supply the lists itself.
             return int(x.SplitFaceAtVertices(f(m, 0), v(m, 0), v(m, 4), m.Faces(), m.Edges()));
         }},
        {"split face along",
         [&](CsgMesh& m) {
             return int(m.SplitFaceAlongPoints(m.GetFace(0), m.GetVertex(0), m.GetVertex(4), path));
         },
         [&](M& m, E& x) {
             return int(
                 x.SplitFaceAlongPoints(f(m, 0), v(m, 0), v(m, 4), path, m.Faces(), m.Edges(), m.Vertices()));
         }},
        {"subdivide selected",
         [&](CsgMesh& m) {
             // Selected on each mesh separately, because the selection is stored in the mesh and
             // Subdivide(true) works from it.
             m.SetFaceSelected(1, true);
             return m.Subdivide(true);
         },
         [&](M& m, E& x) {
             m.SetFaceSelected(1, true);
             return x.Subdivide(true);
         }},
        {"slice", [&](CsgMesh& m) { return m.SliceAlongAxis(1, false); },
         [&](M&, E& x) { return x.SliceAlongAxis(1, false); }},
        {"bevel", [&](CsgMesh& m) { return m.BevelEdges(List<CqvEdge>({m.GetEdge(1)}), 0.3, 2); },
         [&](M& m, E& x) { return x.BevelEdges(List<CqvEdge>({e(m, 1)}), 0.3, 2); }},
        {"extrude region",
         [&](CsgMesh& m) {
             return m.ExtrudeFaces(List<CqvFace>({m.GetFace(0), m.GetFace(1)}), 0.5);
         },
         [&](M& m, E& x) {
             auto faces = List<CqvFace>({f(m, 0), f(m, 1)});
             // The editor takes a vector that the wrapper does not ask for. The zero vector is the
             // one that must reproduce the wrapper's result.
             return x.ExtrudeFaces(faces, V(0, 0, 0), 0.5);
         }},
        {"extrude along",
         [&](CsgMesh& m) { return m.ExtrudeAlongPath(List<CqvFace>({m.GetFace(2)}), sweep); },
         [&](M& m, E& x) {
             auto faces = List<CqvFace>({f(m, 2)});
             return x.ExtrudeAlongPath(faces, sweep);
         }},
        {"merge faces",
         [&](CsgMesh& m) {
             return int(m.MergeFaces(List<CqvFace>({m.GetFace(0), m.GetFace(1)})));
         },
         [&](M& m, E& x) {
             auto faces = List<CqvFace>({f(m, 0), f(m, 1)});
             // The editor answers 0 for success and the wrapper true, so the code is turned into 1
             // or 0 before the two are compared.
             return int(x.MergeFaces(faces) == 0);
         }},
        {"glue", [&](CsgMesh& m) { return m.GlueVertices(m.GetVertex(0), m.GetVertex(2)); },
         [&](M& m, E& x) {
             // Gluing two vertices is the editor's list operation with one vertex in each list.
             return x.GlueAtMidpoints(List<CqvVertex>({v(m, 0)}), List<CqvVertex>({v(m, 2)}));
         }},
        {"invert", [&](CsgMesh& m) { return m.InvertNormals(); },
         [&](M&, E& x) { return x.InvertNormals(); }},
        {"chamfer", [&](CsgMesh& m) { return m.ChamferVertices(List<CqvVertex>({m.GetVertex(4)}), 0.25); },
         [&](M& m, E& x) { return x.ChamferVertices(List<CqvVertex>({v(m, 4)}), 0.25); }},
        {"cut",
         [&](CsgMesh& m) {
             return m.CutFaces(List<CqvFace>({m.GetFace(0), m.GetFace(1), m.GetFace(2), m.GetFace(3)}), cut);
         },
         [&](M& m, E& x) {
             // The shared outline is const and the wrapper reads it after the editor has run, so
             // the editor is given a copy to work on.
             CqvCollection<V> points = cut;
             return x.CutFaces(points, List<CqvFace>({f(m, 0), f(m, 1), f(m, 2), f(m, 3)}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsgMesh mesh;
        M twin;
        BuildGrid(mesh.GetTopoMesh(), 2, 2);
        BuildGrid(twin, 2, 2);
        MarkDrawn(mesh);
        // Taken before the edit. Without the check against it, a case in which both routes did
        // nothing would pass as a match.
        const std::string fresh = MeshSignature(twin);
        E editor(&twin);
        const int expected = c.editor(twin, editor);
        EXPECT_NE(MeshSignature(twin), fresh); // every case makes a real edit
        EXPECT_EQ(c.wrapper(mesh), expected);
        EXPECT_EQ(MeshSignature(mesh.GetTopoMesh()), MeshSignature(twin));
        EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
        EXPECT_TRUE(mesh.IsGeometryChanged());
        EXPECT_FALSE(mesh.GetAllFacesDrawer().IsValid());
    }
}
