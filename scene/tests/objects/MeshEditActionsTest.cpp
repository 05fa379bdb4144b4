/*
 * Runs mesh editing actions through a scene document and checks the mesh, the history and the
 * notices after do, undo and redo. The table of cases gives a shape, a selection and a factory to
 * one parameterized test, which compares a textual state of the mesh around each step. The tests
 * after it cover what a table row cannot: stacked and random edits, sharpness by angle, meshes
 * that enter or leave the document, and leaks. Actions are handed over as raw pointers and not
 * deleted here, so the leak tests take a count of live entities, let the document go out of scope
 * and compare.
 */
#include "MeshActionFixtures.h"
#include "SceneKernelDocument.h"

#include "scene/actions/CsgBevelAction.h"
#include "scene/actions/CsgCreateFaceAction.h"
#include "scene/actions/CsgDeleteMeshItemsAction.h"
#include "scene/actions/CsgExtrudeAction.h"
#include "scene/actions/CsgMergeMeshAction.h"
#include "scene/actions/CsgMeshEditionAction.h"
#include "scene/actions/CsgMeshSetActions.h"
#include "scene/actions/CsgSnapshotEditActions.h"
#include "scene/actions/CsgSplitActions.h"
#include "scene/actions/CsgVertexPositionsAction.h"

#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <memory>
#include <string>
#include <vector>

using meshact::Shape;

namespace {

// The notice sequences of the mesh actions, '@' standing for the mesh's id.
const std::string kEdit = "Scene#8 Data 15000554/31 Data 15000596/31";
// Undo names the mesh ahead of the two Data notices and redo names it after them, while the first
// do names no mesh at all. The order is part of what the tests compare.
const std::string kUndo = "Scene#8 Update{@} Data 15000554/31 Data 15000596/31";
const std::string kRedo = kEdit + " Update{@}";

// Puts one space between texts and none at either end, so an empty list gives an empty string,
// which is what a case without notices expects.
std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : " ") + t;
    return out;
}

// Replaces each '@' with the decimal id. The search resumes behind the inserted digits: with id
// 12, "Update{@} Add{@}" becomes "Update{12} Add{12}". A pattern without '@' comes back unchanged.
std::string WithId(std::string pattern, std::int32_t id) {
    const std::string text = std::to_string(id);
    for (std::size_t at = pattern.find('@'); at != std::string::npos; at = pattern.find('@', at + text.size()))
        pattern.replace(at, 1, text);
    return pattern;
}

// A mesh of the document, inserted the way the scene holds meshes.
struct MeshDocument {
    // The recorder is cleared after the insertion, so the first call of Events reports only what
    // the test itself caused.
    explicit MeshDocument(Shape shape) : mesh(meshact::MakeMesh(shape)) {
        doc.kernel.InsertEntity(mesh, false, false, -1);
        doc.recorder.Clear();
    }
    void Perform(CqvAction* action) { doc.kernel.PerformAction(action, false); }
    // Reading the notices also empties the recorder. Each call therefore returns what happened
    // since the previous call, and a step whose notices are not read adds them to those of the
    // next step.
    std::string Events() {
        std::string out = Joined(doc.Events());
        doc.recorder.Clear();
        return out;
    }
    // The document is declared first and so outlives the plain pointer below it. Nothing in this
    // struct deletes the mesh.
    SceneKernelDocument doc;
    CsgMesh* mesh;
};

void SelectFaces(CsgMesh& mesh, std::initializer_list<int> faces) {
    for (int i : faces)
        mesh.SetFaceSelected(i, true);
}
void SelectVertices(CsgMesh& mesh, std::initializer_list<int> vertices) {
    for (int i : vertices)
        mesh.SetVertexSelected(i, true);
}

// Finds an edge by the list places of its two end vertices. An edit can change those places, so
// the lookup has to happen right before the edge is used, not ahead of earlier edits.
CqvEdge* EdgeOf(CsgMesh& mesh, int a, int b) {
    return FindEdgeBetween(mesh.GetVertex(a), mesh.GetVertex(b));
}
using Points = CqvCollection<CqvVect3<double>>;
using meshact::PathOf;

// Wraps the mesh for the actions that take a list. The list holds the pointer, not a copy of the
// mesh.
CqvCollection<CsgMesh*> One(CsgMesh& mesh) {
    CqvCollection<CsgMesh*> out;
    out.Add(&mesh);
    return out;
}
void SelectAllEdges(CsgMesh& mesh) {
    for (int i = 0; i < mesh.GetEdgeCount(); ++i)
        mesh.SetEdgeSelected(i, true);
}
// The only notice expected from the edits that flip normals or set sharpness, which leave the
// counts of vertices, edges and faces as they were.
const std::string kScene = "Data 15000596/31";
// The braces after Remove and Add are really empty here, not a place for the id: the mesh keeps
// some faces and stays in the document. When its last face goes, the id does appear there, as the
// last test of the file expects.
const std::string kDelete = "Remove{} " + std::string("Scene#8 Update{@} Data 15000554/31 Data 15000596/31");
const std::string kRestore = "Add{} " + std::string("Scene#8 Update{@} Data 15000554/31 Data 15000596/31");
// The update of the whole-mesh edits names every mesh.
const std::string kAll = "Scene#8 Update{@} Data 15000554/31 Data 15000596/31";

// The totals expected after the edit. A negative vertex count switches off the comparison of all
// three, as the bevel in three segments does with {-1, 0, 0}.
struct Counts {
    int vertices, edges, faces;
};

// One row of the table. The test runs setup before it notes the starting state and make after it,
// so whatever make changes in the mesh must also be taken back by undo, whereas a selection made
// in setup belongs to the starting state.
struct ActionCase {
    const char* name;
    Shape shape;
    std::function<void(CsgMesh&)> setup;
    std::function<CqvAction*(CsgMesh&)> make;
    // Deletion takes along what no longer has a face. Deleting grid vertices 6 and 7 removes the 6
    // faces around them, leaving 10. Vertices 0, 1, 2, 5, 6 and 7 then have no face, so 25 becomes
    // 19, and 12 of the 40 edges go. Deleting edge 6-7 removes its 2 faces and also border edge
    // 1-2, hence 38 edges and 14 faces, with all 25 vertices still in use.
    Counts after;
    std::string doEvents, undoEvents, redoEvents;
};

// The totals follow from the untouched shapes: the grid has 25 vertices, 40 edges and 16 faces,
// the cube 8, 12 and 6, the prism 12, 18 and 8. Extruding the adjacent grid faces 5 and 6 lifts
// them as one block with a rim of 6 vertices: 6 vertices, 6 upright and 6 rim edges and 6 walls
// are added, giving 31, 52 and 22. Two cube faces without a common edge each add 4, 8 and 4
// instead, giving 16, 28 and 14.
const std::vector<ActionCase>& Cases() {
    // Subdividing the whole cube adds a vertex per edge and per face, 8 + 12 + 6 = 26, and splits
    // each of the 6 quads into 4, so 24 faces. Triangulating the prism turns its 2 hexagons into 4
    // triangles each and its 6 quads into 2 each, so 8 + 12 = 20. A row that changes nothing in
    // the mesh still expects one history entry.
    static const std::vector<ActionCase> cases = {
        {"ExtrudeAdjacentFaces", Shape::Grid, [](CsgMesh& m) { SelectFaces(m, {5, 6}); },
         [](CsgMesh& m) { return new CsgExtrudeAction(&m, 0.5); }, {31, 52, 22}, kEdit, kUndo, kRedo},
        {"ExtrudeSeparateFaces", Shape::Cube, [](CsgMesh& m) { SelectFaces(m, {0, 1}); },
         [](CsgMesh& m) { return new CsgExtrudeAction(&m, 0.25); }, {16, 28, 14}, kEdit, kUndo, kRedo},
        {"ExtrudeNothingSelected", Shape::Cube, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgExtrudeAction(&m, 0.25); }, {8, 12, 6}, kEdit, kUndo, kRedo},
        {"BevelOneEdgeInThreeSegments", Shape::Cube, [](CsgMesh& m) { m.SetEdgeSelected(0, true); },
         [](CsgMesh& m) { return new CsgBevelAction(&m, 0.4, 3); }, {-1, 0, 0}, kEdit, kUndo, kRedo},
        {"BevelNothingSelected", Shape::Cube, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgBevelAction(&m, 0.4, 1); }, {8, 12, 6}, kEdit, kUndo, kRedo},
        {"MoveListedVertices", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) {
             CqvCollection<int> indices;
             CqvCollection<CqvVect3<double>> before, after;
             // The grid has no vertex 99, so the list carries an index without a vertex, together
             // with a filler position that keeps the three collections the same length. The action
             // has to cope with that entry.
             for (int i : {0, 6, 99}) {
                 indices.Add(i);
                 const CqvVertex* v = m.GetVertex(i);
                 before.Add(v != nullptr ? CqvVect3<double>(v->x, v->y, v->z) : CqvVect3<double>());
                 // For vertex 6 this is (0.6, -0.25, 0.5), away from its grid place (1, 1, 0), so
                 // a missed undo shows in the state.
                 after.Add(CqvVect3<double>(0.1 * i, -0.25, 0.5));
             }
             // The mesh shows the second set already, as after a drag.
             for (int k = 0; k < 2; ++k) {
                 // Only the first two entries are moved by hand, since the third has no vertex to
                 // write to. The test has already noted the starting state, so undo must bring
                 // back the first set of positions rather than what the mesh shows when the action
                 // is made.
                 CqvVertex* v = m.GetVertex(indices[k]);
                 v->x = after[k].x;
                 v->y = after[k].y;
                 v->z = after[k].z;
             }
             return new CsgVertexPositionsAction(&m, indices, before, after);
         },
         {25, 40, 16}, kEdit, kUndo, kRedo},
        {"CutInsideOneFace", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) {
             // The outline lies wholly inside face 5 and touches none of its edges. Its 4 vertices
             // and 4 edges plus 2 edges joining it to the face border give 29 vertices and 46
             // edges. The face becomes the inner quad and two pieces around it, so 18 faces.
             CqvCollection<CqvFace*> faces;
             faces.Add(m.GetFace(5));
             CqvCollection<CqvVect3<double>> outline;
             for (const auto& p : {CqvVect3<double>(1.25, 1.25, 0), CqvVect3<double>(1.75, 1.25, 0),
                                   CqvVect3<double>(1.75, 1.75, 0), CqvVect3<double>(1.25, 1.75, 0)})
                 outline.Add(p);
             return new CsgCutFacesAction(&m, faces, outline);
         },
         {29, 46, 18}, kEdit, kUndo, kRedo},
        {"MergeTwoFaces", Shape::Grid, [](CsgMesh& m) { SelectFaces(m, {1, 5}); },
         [](CsgMesh& m) { return new CsgMergeFacesAction(&m); }, {25, 39, 15}, kEdit, kEdit, kEdit},
        {"GlueTwoVertices", Shape::Grid, [](CsgMesh& m) { SelectVertices(m, {0, 4}); },
         [](CsgMesh& m) { return new CsgGlueVerticesAction(&m); }, {24, 40, 16}, kEdit, kUndo, kEdit},
        // Grid face 5 has the corners 6 (1, 1), 7 (2, 1), 12 (2, 2), 11 (1, 2).
        {"SplitTwoPointsOnOneEdge", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) {
             // Both ends lie on edge 6-7, so the edge is cut into three parts: 2 vertices and 2
             // edges more. No line crosses the face, which is why the face count stays at 16.
             return new CsgSplitAction(&m, m.GetFace(5), EdgeOf(m, 6, 7), {1.25, 1, 0}, EdgeOf(m, 6, 7),
                                       {1.75, 1, 0}, Points());
         },
         {27, 42, 16}, kEdit, kUndo, kRedo},
        {"SplitTwoPointsOnOneEdgeReversed", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) {
             // The same two points given from the other end of the edge. The result must have the
             // same totals whichever point comes first.
             return new CsgSplitAction(&m, m.GetFace(5), EdgeOf(m, 7, 6), {1.75, 1, 0}, EdgeOf(m, 7, 6),
                                       {1.25, 1, 0}, Points());
         },
         {27, 42, 16}, kEdit, kUndo, kRedo},
        {"SplitPointPastTheEdgeEnd", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) {
             // The point at x = 3.5 lies beyond vertex 7 at x = 2. The split is still carried out
             // on edge 6-7: one new vertex, one edge more from the cut and one across to vertex
             // 11, and a second face.
             return new CsgSplitAction(&m, m.GetFace(5), EdgeOf(m, 6, 7), {3.5, 1, 0}, m.GetVertex(11), Points());
         },
         {26, 42, 17}, kEdit, kUndo, kRedo},
        {"SplitVertexToEdgePoint", Shape::Grid, [](CsgMesh& m) { SelectFaces(m, {5}); },
         [](CsgMesh& m) {
             // From a corner to the middle of an opposite edge: the cut edge and the crossing line
             // add 2 edges, the midpoint 1 vertex, and the face is split in two.
             return new CsgSplitAction(&m, m.GetFace(5), m.GetVertex(6), EdgeOf(m, 7, 12), {2, 1.5, 0}, Points());
         },
         {26, 42, 17}, kEdit, kUndo, kRedo},
        {"SplitTwoEdgeEnds", Shape::LPrism, [](CsgMesh&) {},
         [](CsgMesh& m) {
             // Across the top hexagon, from its first edge to its fifth.
             return new CsgSplitAction(&m, m.GetFace(0), EdgeOf(m, 6, 7), {0.5, 0, 1}, EdgeOf(m, 10, 11),
                                       {0.5, 2, 1}, Points());
         },
         {14, 21, 9}, kEdit, kUndo, kRedo},
        {"SplitAlongPath", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) {
             // No face is named, so the action must find the one that holds both corners. The
             // path's single point becomes a vertex between them, so the line consists of 2 edges:
             // 26 vertices, 42 edges, 17 faces.
             return new CsgSplitAction(&m, nullptr, m.GetVertex(6), m.GetVertex(12), PathOf({{1.6, 1.4, 0}}));
         },
         {26, 42, 17}, kEdit, kUndo, kRedo},
        {"SplitNullFaceFindsTheFace", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgSplitAction(&m, nullptr, m.GetVertex(6), m.GetVertex(12), Points()); },
         {25, 41, 17}, kEdit, kUndo, kRedo},
        {"SplitWithoutEnds", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgSplitAction(&m, m.GetFace(5), nullptr, m.GetVertex(6), Points()); },
         {25, 40, 16}, kEdit, kUndo, kRedo},
        {"SplitEdgeAtPoint", Shape::Grid, [](CsgMesh& m) { m.SetEdgeSelected(m.IndexOfEdge(EdgeOf(m, 6, 7)), true); },
         [](CsgMesh& m) { return new CsgSplitEdgeAction(&m, EdgeOf(m, 6, 7), {1.25, 1, 0}); }, {26, 41, 16},
         kEdit, kUndo, kRedo},
        {"SplitEdgeAtMiddle", Shape::Cube, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgSplitEdgeAction(&m, m.GetEdge(3)); }, {9, 13, 6}, kEdit, kUndo, kRedo},
        {"SubdivideWhole", Shape::Cube, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgSubdivideAction(One(m), true, 0); }, {26, 48, 24}, kAll, kAll, kAll},
        {"SubdivideSelected", Shape::Grid, [](CsgMesh& m) { SelectFaces(m, {5}); },
         [](CsgMesh& m) { return new CsgSubdivideAction(One(m), false, 0); }, {30, 48, 19}, kAll, kAll, kAll},
        {"SubdivideSchemeTwo", Shape::LPrism, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgSubdivideAction(One(m), true, 2); }, {18, 29, 13}, kAll, kAll, kAll},
        {"TriangulateWhole", Shape::LPrism, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgTriangulateAction(One(m), true); }, {12, 30, 20}, kAll, kAll, kAll},
        {"TriangulateSelected", Shape::Grid, [](CsgMesh& m) { SelectFaces(m, {5, 6}); },
         [](CsgMesh& m) { return new CsgTriangulateAction(One(m), false); }, {25, 42, 18}, kAll, kAll, kAll},
        {"InvertNormals", Shape::LPrism, [](CsgMesh&) {},
         [](CsgMesh& m) { return new CsgInvertNormalsAction(One(m)); }, {12, 18, 8}, kScene, kScene, kScene},
        {"SharpByValue", Shape::Cube, [](CsgMesh& m) { SelectAllEdges(m); },
         [](CsgMesh& m) { return new CsgEditSharpEdgesAction(One(m), true); }, {8, 12, 6}, kScene, kScene, kScene},
        {"SmoothByValue", Shape::Cube, [](CsgMesh& m) { SelectAllEdges(m); },
         [](CsgMesh& m) { return new CsgEditSharpEdgesAction(One(m), false); }, {8, 12, 6}, kScene, kScene,
         kScene},
        {"SharpByAngle", Shape::Grid, [](CsgMesh& m) { SelectAllEdges(m); },
         [](CsgMesh& m) { return new CsgEditSharpEdgesAction(One(m), std::int32_t{30}); }, {25, 40, 16}, kScene,
         kScene, kScene},
        {"CreateFaceOnMesh", Shape::Grid, [](CsgMesh&) {},
         [](CsgMesh& m) {
             // The chain runs from 9 to 4 while grid face 3 runs from 4 to 9 along the same border
             // edge, so the new triangle winds the same way as its neighbour. That edge is reused:
             // only 1 vertex, 2 edges and 1 face are added.
             CqvCollection<CqvVertex*> chain;
             chain.Add(m.GetVertex(9));
             chain.Add(m.GetVertex(4));
             chain.Add(new CqvVertex(5, 0.5, 0));
             return new CsgCreateFaceAction(&m, chain);
         },
         {26, 42, 17}, kEdit, kUndo, kEdit},
        {"DeleteVertices", Shape::Grid, [](CsgMesh& m) { SelectVertices(m, {6, 7}); },
         [](CsgMesh& m) { return new CsgDeleteMeshSelectedItemsAction(One(m), 0); }, {19, 28, 10}, kDelete, kRestore,
         kDelete},
        {"DeleteEdges", Shape::Grid, [](CsgMesh& m) { m.SetEdgeSelected(m.IndexOfEdge(EdgeOf(m, 6, 7)), true); },
         [](CsgMesh& m) { return new CsgDeleteMeshSelectedItemsAction(One(m), 1); }, {25, 38, 14}, kDelete, kRestore,
         kDelete},
        {"DeleteFaces", Shape::Cube, [](CsgMesh& m) { SelectFaces(m, {0, 1}); },
         [](CsgMesh& m) { return new CsgDeleteMeshSelectedItemsAction(One(m), 2); }, {8, 12, 4}, kDelete, kRestore,
         kDelete},
        {"GlueThreeVerticesDoesNothing", Shape::Grid, [](CsgMesh& m) { SelectVertices(m, {0, 1, 2}); },
         [](CsgMesh& m) { return new CsgGlueVerticesAction(&m); }, {25, 40, 16}, "", kUndo, ""},
    };
    return cases;
}

// Carries no state of its own; every row builds a fresh document inside the test body.
class MeshActionTable : public ::testing::TestWithParam<ActionCase> {};

} // namespace

TEST_P(MeshActionTable, DoUndoRedo) {
    const ActionCase& c = GetParam();
    MeshDocument d(c.shape);
    CsgMesh& mesh = *d.mesh;
    c.setup(mesh);
    const std::int32_t id = mesh.GetId();
    const std::string before = meshact::State(mesh);
    // The ids are noted before the action so that undo can be held to the same set of entities in
    // the document, not just to the same mesh.
    const auto ids = d.doc.EntityIds();

    // The factory runs here, after the starting state was taken and before the kernel performs the
    // action.
    d.Perform(c.make(mesh));
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    if (c.after.vertices >= 0) {
        EXPECT_EQ(mesh.GetVertexCount(), c.after.vertices);
        EXPECT_EQ(mesh.GetEdgeCount(), c.after.edges);
        EXPECT_EQ(mesh.GetFaceCount(), c.after.faces);
    }
    EXPECT_EQ(d.Events(), WithId(c.doEvents, id));
    const std::string after = meshact::State(mesh);
    // The steps below undo one entry and redo one entry, so they mean something only if the action
    // entered the history exactly once. A wrong count ends this case at once.
    ASSERT_EQ(d.doc.Actions().GetUndoCount(), 1);

    d.doc.Actions().Undo(1, false);
    EXPECT_EQ(meshact::State(mesh), before);
    EXPECT_EQ(mesh.GetId(), id);
    EXPECT_EQ(d.doc.EntityIds(), ids);
    EXPECT_EQ(d.Events(), WithId(c.undoEvents, id));

    d.doc.Actions().Redo(1);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh()));
    // Redo is held to the state noted after the first do, not merely to the totals, so it must
    // rebuild the same result.
    EXPECT_EQ(meshact::State(mesh), after);
    EXPECT_EQ(d.Events(), WithId(c.redoEvents, id));
}

// The row's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Actions, MeshActionTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

TEST(MeshEditionAction, UndoRestoresTheCopyTakenAtConstructionAndKeepsTheObject) {
    MeshDocument d(Shape::LPrism);
    CsgMesh& mesh = *d.mesh;
    mesh.SetName("prism");
    SelectFaces(mesh, {0});
    const std::string before = meshact::State(mesh);
    // Edited after construction: the copy is the state at construction.
    auto* action = new CsgExtrudeAction(&mesh, 1.0);
    EXPECT_EQ(action->Label(), "Extrude faces");
    d.Perform(action);
    EXPECT_FALSE(mesh.IsUnedited());
    // The rename bypasses the history. Undo still reverts it, because the name belongs to the copy
    // the action restores from.
    mesh.SetName("renamed");
    d.doc.Actions().Undo(1, false);
    EXPECT_EQ(meshact::State(mesh), before);
    EXPECT_TRUE(mesh.IsUnedited());
    EXPECT_EQ(mesh.GetName(), CqvString("prism"));
    // The database must still return the very same object: undo refills the mesh in place, so
    // pointers held elsewhere to the mesh itself stay good. That does not extend to its vertices,
    // edges and faces.
    EXPECT_EQ(d.doc.Database().GetEntity(mesh.GetId()), &mesh);
}

TEST(MeshEditionAction, BaseChangesNothingOnDoAndRestoresOnUndo) {
    MeshDocument d(Shape::Cube);
    CsgMesh& mesh = *d.mesh;
    const std::string before = meshact::State(mesh);
    auto* action = new CsgMeshEditionAction(&mesh);
    EXPECT_EQ(action->Label(), "Mesh edition");
    d.Perform(action);
    EXPECT_EQ(meshact::State(mesh), before);
    // Performing the base action changes nothing, so the face is deleted directly to give undo
    // something to restore.
    mesh.DeleteFaceAt(0);
    d.doc.Actions().Undo(1, false);
    EXPECT_EQ(meshact::State(mesh), before);
    // Events were not read before in this test, so the empty text covers do and undo together: the
    // base action sends no notices, and a derived action has to bring its own.
    EXPECT_EQ(d.Events(), "");
}

TEST(MeshEditionAction, ActionsLeavingTheHistoryFreeTheirCopies) {
    // Taken before the document exists. The inner block makes sure that document, history and
    // meshes are gone before the second count is taken.
    const scenetest::LiveEntities start;
    {
        MeshDocument d(Shape::Grid);
        SelectFaces(*d.mesh, {1, 2});
        d.Perform(new CsgExtrudeAction(d.mesh, 0.5));
        d.Perform(new CsgMergeFacesAction(d.mesh));
        d.doc.Actions().Undo(1, false);
        // The undone merge leaves the history here.
        d.Perform(new CsgExtrudeAction(d.mesh, 0.5));
    }
    EXPECT_EQ(scenetest::LiveEntities{}, start);
}

// Five edits stacked, undone newest first and redone: every step shows the
// state it showed on the way.
TEST(MeshEditionAction, StackedEditsUndoAndRedoThroughEveryState) {
    MeshDocument d(Shape::Grid);
    CsgMesh& m = *d.mesh;
    // Selected for the extrusion, which is only the third edit. Face 9 has the corners 11, 12, 17
    // and 16, so the second edit, from 11 to 17, cuts a selected face before it is extruded.
    SelectFaces(m, {9, 10});
    std::vector<std::string> states{meshact::State(m)};
    // The edits are kept as functions because their arguments are looked up in the mesh as it
    // stands when each one runs. Edges and faces fetched up front could be stale after the edits
    // before them.
    const std::vector<std::function<CqvAction*()>> edits = {
        [&] { return new CsgSplitEdgeAction(&m, EdgeOf(m, 6, 7)); },
        [&] { return new CsgSplitAction(&m, nullptr, m.GetVertex(11), m.GetVertex(17), Points()); },
        [&] { return new CsgExtrudeAction(&m, 0.5); },
        [&] { return new CsgSplitAction(&m, m.GetFace(0), EdgeOf(m, 0, 1), {0.5, 0, 0}, m.GetVertex(6), Points()); },
        [&] { return new CsgSplitEdgeAction(&m, EdgeOf(m, 3, 4), {3.25, 0, 0}); },
    };
    for (const auto& edit : edits) {
        d.Perform(edit());
        ASSERT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
        states.push_back(meshact::State(m));
    }
    ASSERT_EQ(d.doc.Actions().GetUndoCount(), 5);
    // Six states belong to five edits: states[0] is the start and states[n] the mesh after edit n.
    // Undoing edit 5 must therefore show states[4], and redoing edit 1 shows states[1].
    for (int step = 5; step > 0; --step) {
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), states[static_cast<std::size_t>(step - 1)]) << "undo " << step;
    }
    for (int step = 1; step <= 5; ++step) {
        d.doc.Actions().Redo(1);
        EXPECT_EQ(meshact::State(m), states[static_cast<std::size_t>(step)]) << "redo " << step;
    }
}

// Seeded random splits and edge splits, undone in reverse.
TEST(MeshEditionAction, RandomSplitsUndoneInReverseGiveEachStateBack) {
    for (Shape shape : {Shape::Grid, Shape::Cube}) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            MeshDocument d(shape);
            CsgMesh& m = *d.mesh;
            // The generator yields the same numbers for a seed everywhere, but the standard leaves
            // the distribution's mapping to the library. A seed that fails with one standard
            // library may pick other edits with another.
            std::mt19937 random(seed);
            std::vector<std::string> states{meshact::State(m)};
            for (int step = 0; step < 12; ++step) {
                // The count must be at least 1, since an empty range has no valid result.
                auto pick = [&random](int count) {
                    return std::uniform_int_distribution<int>(0, count - 1)(random);
                };
                if (random() % 2 == 0) {
                    CqvEdge* edge = m.GetEdge(pick(m.GetEdgeCount()));
                    d.Perform(new CsgSplitEdgeAction(&m, edge));
                } else {
                    // Between two corners of one face that are not neighbours.
                    // Both have three edges or more: the face merge that
                    // undoes the split dissolves a corner left with two
                    // edges in a straight line, a vertex made by an earlier
                    // edge split among them.
                    CqvFace* face = m.GetFace(pick(m.GetFaceCount()));
                    CqvCollection<CqvVertex*> corners;
                    face->GetVertices(corners);
                    // A skipped step adds neither a history entry nor a state, so the two stay
                    // paired for the undo loop. Triangles are left out because two steps on from
                    // any corner is a neighbour there.
                    if (corners.GetCount() < 4)
                        continue;
                    const int a = pick(corners.GetCount());
                    // With four corners or more, the corner two places on is never adjacent. In a
                    // quad, a = 3 gives b = 5 % 4 = 1, the opposite corner.
                    const int b = (a + 2) % corners.GetCount();
                    CqvCollection<CqvEdge*> aroundA, aroundB;
                    corners[a]->GetEdgesAround(aroundA);
                    corners[b]->GetEdgesAround(aroundB);
                    if (aroundA.GetCount() < 3 || aroundB.GetCount() < 3)
                        continue;
                    d.Perform(new CsgSplitAction(&m, face, corners[a], corners[b], Points()));
                }
                ASSERT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
                states.push_back(meshact::State(m));
            }
            // Stops at 1 because the index is unsigned and the step compares with states[i - 1];
            // the starting state has no edit to undo.
            for (std::size_t i = states.size() - 1; i > 0; --i) {
                d.doc.Actions().Undo(1, false);
                ASSERT_EQ(meshact::State(m), states[i - 1]) << "undo to " << i - 1;
            }
        }
    }
}

// The angle form: an edge between faces at a right angle is sharp at 30
// degrees and one between faces 10 degrees apart smooth; above 180 every
// edge between two faces is smooth and border edges keep their flag.
TEST(MeshEditionAction, SharpEdgesByAngle) {
    // The flap rises by sin(10 degrees), about 0.174, over a length of 1, a slope of about 9.85
    // degrees. That lies between the thresholds 5 and 30, so those two rows give different results
    // for the folded edge.
    const double fold = 10.0 * 3.14159265358979323846 / 180.0;
    struct Row {
        std::int32_t threshold;
        bool rightAngleSharp, foldSharp, borderSharp;
    };
    for (const Row& row : {Row{30, true, false, true}, Row{181, false, false, true}, Row{5, true, true, true}}) {
        SCOPED_TRACE(row.threshold);
        SceneKernelDocument doc;
        auto* mesh = new CsgMesh;
        // Three quads: a floor, a wall at a right angle, a flap folded 10 degrees.
        scenetest::BuildFaces(mesh->GetTopoMesh(),
                              {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                               {2, 0, std::sin(fold)}, {2, 1, std::sin(fold)}},
                              {{0, 1, 2, 3}, {0, 4, 5, 1}, {1, 6, 7, 2}});
        doc.kernel.InsertEntity(mesh, false, false, -1);
        CqvTopoMesh& topo = mesh->GetTopoMesh();
        CqvEdge* rightAngle = EdgeOf(*mesh, 0, 1);
        CqvEdge* folded = EdgeOf(*mesh, 1, 2);
        CqvEdge* border = EdgeOf(*mesh, 2, 3);
        // Set before the state is noted, because a border edge has no second face to measure an
        // angle against. All three rows expect the flag to survive.
        border->sharp = true;
        // The border edge is selected too, so its unchanged flag cannot be put down to its being
        // left out of the selection.
        SelectAllEdges(*mesh);
        const std::string before = meshact::State(*mesh);
        // The type of the second argument tells the two forms apart: a bool sets the flag
        // directly, a std::int32_t is a threshold in degrees.
        doc.kernel.PerformAction(new CsgEditSharpEdgesAction(One(*mesh), row.threshold), false);
        EXPECT_EQ(rightAngle->sharp, row.rightAngleSharp);
        EXPECT_EQ(folded->sharp, row.foldSharp);
        EXPECT_EQ(border->sharp, row.borderSharp);
        doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(*mesh), before);
        EXPECT_TRUE(CheckMeshInvariants(topo));
    }
}

// Triangles are triangulated again: the same triangles, each removed and
// appended anew.
TEST(MeshEditionAction, TriangulatingTrianglesKeepsThem) {
    MeshDocument d(Shape::LPrism);
    CsgMesh& m = *d.mesh;
    d.Perform(new CsgTriangulateAction(One(m), true));
    const int faces = m.GetFaceCount();
    const int edges = m.GetEdgeCount();
    const std::string once = meshact::State(m);
    d.Perform(new CsgTriangulateAction(One(m), true));
    // Only the totals are compared here, since the new triangles take other places in the list.
    // The full state is compared after undo, which takes back just the second action.
    EXPECT_EQ(m.GetFaceCount(), faces);
    EXPECT_EQ(m.GetEdgeCount(), edges);
    EXPECT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
    d.doc.Actions().Undo(1, false);
    EXPECT_EQ(meshact::State(m), once);
}

// A face of new vertices without a mesh makes a mesh: in the document,
// selected, pivots at the first point; undo takes it out, redo puts it back
// under the same id, and an action that leaves the history deletes the mesh
// it holds.
TEST(CreateFaceAction, WithoutAMeshMakesOneAndPutsItBackUnderItsId) {
    const scenetest::LiveEntities start;
    {
        SceneKernelDocument doc;
        CqvCollection<CqvVertex*> chain;
        for (const auto& p : {CqvVect3<double>(1, 1, 0), CqvVect3<double>(2, 1, 0), CqvVect3<double>(2, 2, 0)})
            chain.Add(new CqvVertex(p.x, p.y, p.z));
        // No mesh is given, so the action must make one. The pointer to the action stays usable
        // below because the history keeps the action alive.
        auto* action = new CsgCreateFaceAction(nullptr, chain);
        doc.kernel.PerformAction(action, false);
        CsgMesh* mesh = action->GetMesh();
        ASSERT_NE(mesh, nullptr);
        const std::int32_t id = mesh->GetId();
        EXPECT_EQ(doc.Database().GetEntity(id), mesh);
        EXPECT_EQ(doc.SelectedIds(), std::set<std::int32_t>{id});
        EXPECT_EQ(mesh->GetFaceCount(), 1);
        const CqvVect3<double> pivot = mesh->GetTransformParams().GetRotationPivot();
        EXPECT_EQ(pivot.x, 1.0);
        EXPECT_EQ(pivot.y, 1.0);
        EXPECT_EQ(pivot.z, 0.0);
        EXPECT_FALSE(mesh->IsUnedited());
        const std::string made = meshact::State(*mesh);

        doc.recorder.Clear();
        doc.Actions().Undo(1, false);
        EXPECT_EQ(doc.Database().GetEntity(id), nullptr);
        // The mesh is out of the document but still alive, held by the undone action, which is why
        // this pointer may be read and why redo can return the same object.
        EXPECT_TRUE(mesh->IsUnedited());
        EXPECT_EQ(WithId("Remove{@} Update{} Scene#8 Update{@} Data 15000554/31 Data 15000596/31", id),
                  Joined(doc.Events()));
        doc.recorder.Clear();
        doc.Actions().Redo(1);
        EXPECT_EQ(doc.Database().GetEntity(id), mesh);
        EXPECT_EQ(meshact::State(*mesh), made);
        EXPECT_EQ(WithId("Add{@} Update{@} Data 15000554/31 Data 15000596/31", id), Joined(doc.Events()));
        doc.Actions().Undo(1, false);
        // A new action empties the redo history: the held mesh goes with it.
        doc.kernel.PerformAction(new CsgInvertNormalsAction(CqvCollection<CsgMesh*>()), false);
    }
    EXPECT_EQ(scenetest::LiveEntities{}, start);
}

// A chain on edges that already carry its face makes nothing: no history
// entry, the mesh made for it comes and goes, nothing leaks.
TEST(CreateFaceAction, ARefusedChainLeavesNoTrace) {
    const scenetest::LiveEntities start;
    {
        MeshDocument d(Shape::Grid);
        CsgMesh& m = *d.mesh;
        const std::string before = meshact::State(m);
        CqvCollection<CqvVertex*> chain;
        // The first four corners follow face 5 in its own order, along edges such as 6-7 that
        // already lie between two faces. The fifth, free vertex comes along to check that a
        // refusal also deals with a vertex the mesh never took in.
        for (int i : {6, 7, 12, 11})
            chain.Add(m.GetVertex(i));
        chain.Add(new CqvVertex(1.5, 1.5, 0));
        d.Perform(new CsgCreateFaceAction(&m, chain));
        EXPECT_EQ(d.doc.Actions().GetUndoCount(), 0);
        EXPECT_EQ(meshact::State(m), before);

        // Two points make no face. With no mesh given, one is made for the attempt and must be
        // taken out again, so the document is left with the grid alone.
        CqvCollection<CqvVertex*> lone;
        lone.Add(new CqvVertex(0, 0, 0));
        lone.Add(new CqvVertex(1, 0, 0));
        d.Perform(new CsgCreateFaceAction(nullptr, lone));
        EXPECT_EQ(d.doc.Actions().GetUndoCount(), 0);
        const auto ids = d.doc.EntityIds();
        EXPECT_EQ(ids.size(), 1u);
        // A refusal is not silent: the short-lived mesh is announced on its way in and on its way
        // out, although the history stays empty.
        const std::string events = d.Events();
        EXPECT_NE(events.find("Add{"), std::string::npos);
        EXPECT_NE(events.find("Remove{"), std::string::npos);
    }
    EXPECT_EQ(scenetest::LiveEntities{}, start);
}

// Two meshes merged into one new mesh in world space; undo brings the sources
// back under their ids, redo the merged mesh under its id; whichever side is
// out of the document when the action goes is deleted with it.
TEST(MergeMeshAction, SwapsTheSourcesAndTheMergedMeshKeepingIds) {
    const scenetest::LiveEntities start;
    {
        SceneKernelDocument doc;
        CsgMesh* a = meshact::MakeMesh(Shape::Cube);
        CsgMesh* b = meshact::MakeMesh(Shape::LPrism);
        // Moves the prism away from the origin, so that the merged mesh shows whether the
        // translation was applied to its vertices.
        b->GetTransformParams().SetTranslation(CqvVect3<double>(10, 0, 0));
        doc.kernel.InsertEntity(a, false, false, -1);
        doc.kernel.InsertEntity(b, false, false, -1);
        const std::int32_t ia = a->GetId(), ib = b->GetId();
        const std::string stateB = meshact::State(*b);
        CqvCollection<CsgMesh*> sources;
        sources.Add(a);
        sources.Add(b);
        doc.recorder.Clear();
        auto* action = new CsgMergeMeshAction(sources);
        doc.kernel.PerformAction(action, false);
        CsgMesh* merged = action->GetMergedMesh();
        ASSERT_NE(merged, nullptr);
        const std::int32_t im = merged->GetId();
        EXPECT_EQ(doc.EntityIds(), std::set<std::int32_t>{im});
        // The cube's 6 faces and the prism's 8.
        EXPECT_EQ(merged->GetFaceCount(), 14);
        EXPECT_TRUE(CheckMeshInvariants(merged->GetTopoMesh()));
        // The prism's vertices are in world space in the merged mesh.
        EXPECT_EQ(merged->GetVertex(8)->x, 10.0);
        // Both source ids appear in one notice, so the expected text is built from the recorder's
        // own formatting instead of an '@' pattern.
        const std::string both = SceneEventRecorder::Ids({ia, ib});
        EXPECT_EQ(Joined(doc.Events()),
                  WithId("Add{@} Remove", im) + both + " Update{} Data 15000596/31");
        doc.recorder.Clear();
        doc.Actions().Undo(1, false);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces.
        EXPECT_EQ(doc.EntityIds(), (std::set<std::int32_t>{ia, ib}));
        EXPECT_EQ(meshact::State(*b), stateB);
        EXPECT_EQ(Joined(doc.Events()), WithId("Remove{@} Add", im) + both + " Update" + both + " Data 15000596/31");
        doc.recorder.Clear();
        doc.Actions().Redo(1);
        EXPECT_EQ(doc.EntityIds(), std::set<std::int32_t>{im});
        // Redo returns the object made the first time, not a second merge, so later entries that
        // refer to it stay valid.
        EXPECT_EQ(doc.Database().GetEntity(im), merged);
        EXPECT_EQ(Joined(doc.Events()), WithId("Add{@} Remove", im) + both + " Update" + both + " Data 15000596/31");
    }
    EXPECT_EQ(scenetest::LiveEntities{}, start);
}

TEST(MergeMeshAction, AnUndoneMergeDeletesTheMergedMeshWhenItLeavesTheHistory) {
    const scenetest::LiveEntities start;
    {
        SceneKernelDocument doc;
        CqvCollection<CsgMesh*> sources;
        for (Shape shape : {Shape::Cube, Shape::Grid}) {
            CsgMesh* mesh = meshact::MakeMesh(shape);
            doc.kernel.InsertEntity(mesh, false, false, -1);
            sources.Add(mesh);
        }
        doc.kernel.PerformAction(new CsgMergeMeshAction(sources), false);
        doc.Actions().Undo(1, false);
        // The sources are back in the document after the undo, so they can be edited again.
        // Performing this action drops the undone merge, and the merged mesh it held must go with
        // it.
        doc.kernel.PerformAction(new CsgInvertNormalsAction(sources), false);
        EXPECT_EQ(doc.EntityIds().size(), 2u);
    }
    EXPECT_EQ(scenetest::LiveEntities{}, start);
}

// Deleting the last face takes the mesh out of the document; undo puts it
// back under its id; an action that leaves the history holding it deletes it.
TEST(DeleteMeshItemsAction, TheLastFaceTakesTheMeshOut) {
    const scenetest::LiveEntities start;
    {
        MeshDocument d(Shape::Cube);
        CsgMesh& m = *d.mesh;
        const std::int32_t id = m.GetId();
        // All six faces of the cube, so nothing is left to keep the mesh in the document.
        SelectFaces(m, {0, 1, 2, 3, 4, 5});
        const std::string before = meshact::State(m);
        d.Perform(new CsgDeleteMeshSelectedItemsAction(One(m), 2));
        // The mesh can still be read while it is outside the document, because the action that
        // removed it holds it.
        EXPECT_EQ(m.GetFaceCount(), 0);
        EXPECT_TRUE(d.doc.EntityIds().empty());
        EXPECT_EQ(d.Events(), WithId("Remove{@} Scene#8 Update{@} Data 15000554/31 Data 15000596/31", id));
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(d.doc.Database().GetEntity(id), &m);
        EXPECT_EQ(meshact::State(m), before);
        EXPECT_EQ(d.Events(), WithId("Add{@} Scene#8 Update{@} Data 15000554/31 Data 15000596/31", id));
        // The test ends in the redone state on purpose: the mesh is then owned by the action, and
        // the count after the block shows whether it was freed.
        d.doc.Actions().Redo(1);
        EXPECT_TRUE(d.doc.EntityIds().empty());
    }
    EXPECT_EQ(scenetest::LiveEntities{}, start);
}
