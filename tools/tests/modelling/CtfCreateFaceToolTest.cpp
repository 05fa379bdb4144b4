// The face creation tool driven through the window dispatcher of an off-screen
// 3D view: corners checked against ray casts of the camera's own matrices,
// results read from the document and its undo history, every touched mesh
// checked by the half-edge invariant checker.
#include "ModelingToolHarness.h"

#include "../../mesh/tests/MeshInvariants.h"
#include "kernel/data/CqvActionManager.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "tools/modelling/CtfCreateFaceTool.h"

#include <set>
#include <string>

namespace {

using toolstest::ModelingFixture;
using Vect = CqvVect3<double>;

// Converts to Eigen, so the distances and dot products in the checks are worked out by Eigen and
// not by the program's own vector class.
Eigen::Vector3d E(const Vect& v) {
    return {v.x, v.y, v.z};
}

class CreateFaceTest : public ModelingFixture {
protected:
    // Returns a reference to the host's own record, so a choice set here changes what the host
    // holds. The pointer is dereferenced directly, so the host must have a record for this tool
    // id.
    CtfkToolProperties& Record() { return *host.GetToolProperties(kCtfkToolCreateFace); }
    // Reads back up to 100 labels from the undo history. Comparing the result with a one-label
    // list therefore checks the text and also that no second step was recorded.
    std::vector<std::string> UndoLabels() {
        std::vector<CqvString> labels;
        Actions().ListUndoLabels(labels, 100);
        std::vector<std::string> out;
        // Copies the text into std::string, so the result does not depend on the local label list
        // once the function returns.
        for (const CqvString& l : labels)
            out.emplace_back(l.ToCharString());
        return out;
    }
    // The world positions of a face's corners.
    static std::vector<Vect> Corners(CsgMesh& mesh, CqvFace* face) {
        // Vertices are stored in mesh coordinates, so they go through the mesh transform before
        // being compared with world points. In the grid below, local (1, 0, 0) becomes world (0,
        // -2, 0).
        CqvCollection<CqvVertex*> vs;
        face->GetVertices(vs);
        std::vector<Vect> out;
        for (int i = 0; i < vs.GetCount(); ++i)
            out.push_back(mesh.LocalToWorld(Vect(vs[i]->x, vs[i]->y, vs[i]->z)));
        return out;
    }
    // Transforms the normal as a direction, so the mesh's translation must not enter. The length
    // is not normalised here; the tests use just the z component, asking for more than 0.9 to show
    // that the face looks towards the camera.
    static Vect WorldNormal(CsgMesh& mesh, CqvFace* face) {
        return mesh.LocalToWorldVector(face->GetNormal());
    }
    // A 2 x 2 grid of unit quads, scaled by 2 and centred: corners at
    // (+-2, +-2, 0), vertices 40 pixels apart, normals towards the camera.
    CsgMesh* AddGrid(bool selected) {
        auto* mesh = new CsgMesh;
        BuildGrid(mesh->GetTopoMesh(), 2, 2);
        mesh->GetTransformParams().SetScaling(Vect(2, 2, 2));
        // With the scaling this gives world = 2 * local - 2, so local 0, 1 and 2 land on -2, 0 and
        // 2. Indices run along x first: vertex 1 is at (0, -2, 0) and vertex 3 at (-2, 0, 0).
        mesh->GetTransformParams().SetTranslation(Vect(-2, -2, 0));
        return AddMesh(mesh, selected);
    }
    // Goes from vertex index to world position to window pixel, so a test can aim at a vertex
    // whatever the mesh transform is.
    CqvPoint VertexPixel(CsgMesh& mesh, int index) {
        const CqvVertex* v = mesh.GetVertex(index);
        return Pixel(mesh.LocalToWorld(Vect(v->x, v->y, v->z)));
    }
};

// Follows one mesh through creation, undo, redo and a second face. The second half depends on the
// redone mesh being selected and the tool refreshed before the next clicks.
TEST_F(CreateFaceTest, ThreeClicksOnXOYMakeOneUndoableMeshThatTakesTheNextFace) {
    Record().SetPlaneChoice(CtfWorkingPlaneTool::kModeXOY);
    auto* tool = Start<CtfCreateFaceTool>();
    // Clockwise on screen, then counter-clockwise: both faces face the camera.
    const int clicks[2][3][2] = {{{50, 150}, {100, 50}, {150, 150}}, {{10, 10}, {10, 40}, {40, 10}}};
    // The expected corners come from casting a ray through each clicked pixel onto z = 0 (normal
    // (0, 0, 1), offset 0), independently of the points the tool stored.
    std::vector<Eigen::Vector3d> expected;
    for (const auto& c : clicks[0]) {
        view->Click(c[0], c[1]);
        expected.push_back(OnPlane(c[0], c[1], Eigen::Vector3d(0, 0, 1), 0.0));
    }
    // Nothing is created yet: the three points wait in the tool until Enter turns them into a
    // face.
    ASSERT_EQ(tool->GetFacePoints().size(), 3u);
    view->Key(VK_RETURN);

    std::vector<CsgMesh*> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    CsgMesh* made = meshes[0];
    ASSERT_EQ(made->GetFaceCount(), 1);
    EXPECT_TRUE(CheckMeshInvariants(made->GetTopoMesh()));
    const std::vector<Vect> corners = Corners(*made, made->GetFace(0));
    ASSERT_EQ(corners.size(), 3u);
    // Looks for each expected corner anywhere in the face, because the face may start at another
    // corner or run the other way round from the clicks.
    for (const Eigen::Vector3d& e : expected) {
        bool matched = false;
        for (const Vect& c : corners)
            matched = matched || (E(c) - e).norm() < 1e-9;
        EXPECT_TRUE(matched) << e.transpose();
    }
    EXPECT_GT(WorldNormal(*made, made->GetFace(0)).z, 0.9);
    // A single label means that adding the mesh and building its face were recorded together, so
    // the one Undo below has to remove the mesh itself and not just leave it empty.
    EXPECT_EQ(UndoLabels(), std::vector<std::string>{"Create face"});
    // A successful Enter also clears the chain, which lets the next face start from nothing.
    EXPECT_TRUE(tool->GetFacePoints().empty());

    Actions().Undo(1, false);
    EXPECT_TRUE(Meshes().empty());
    Actions().Redo(1);
    ASSERT_EQ(Meshes().size(), 1u);
    // The mesh is fetched from the document again, so the rest does not rely on the redo bringing
    // back the object at its old address.
    made = Meshes()[0];
    EXPECT_EQ(made->GetFaceCount(), 1);

    // The new mesh is selected: the next face goes to it.
    scene.SelectEntity(made, false);
    // The selection has changed since the tool last looked, so Refresh comes before the target is
    // read.
    tool->Refresh();
    EXPECT_EQ(tool->GetTargetMesh(), made);
    for (const auto& c : clicks[1])
        view->Click(c[0], c[1]);
    view->Key(VK_RETURN);
    ASSERT_EQ(Meshes().size(), 1u);
    // The mesh count stays at one while the face count goes from 1 to 2: the face was added to the
    // target instead of to a second mesh.
    ASSERT_EQ(made->GetFaceCount(), 2);
    EXPECT_TRUE(CheckMeshInvariants(made->GetTopoMesh()));
    EXPECT_GT(WorldNormal(*made, made->GetFace(1)).z, 0.9);
    for (const Vect& c : Corners(*made, made->GetFace(1)))
        EXPECT_NEAR(c.z, 0.0, 1e-9);
    // One step from the redone first face and one from the second.
    EXPECT_EQ(Actions().GetUndoCount(), 2);
}

// One click in the middle of a border edge stands for two corners. Enter must then build on those
// vertices instead of on copies at the same place.
TEST_F(CreateFaceTest, ABorderEdgeClickAddsBothEndsAndTheFaceSharesThem) {
    CsgMesh* grid = AddGrid(true);
    auto* tool = Start<CtfCreateFaceTool>();
    ASSERT_EQ(tool->GetTargetMesh(), grid);
    // The bottom border edge between vertices 0 and 1: world (-2,-2)-(0,-2).
    const CqvPoint mid = Pixel(Vect(-1, -2, 0));
    view->Click(mid.x, mid.y);
    ASSERT_EQ(tool->GetFacePoints().size(), 2u);
    // A set, because which end of the edge comes first in the chain is not fixed.
    std::set<int> ends;
    for (const CsgIntersectionElement& e : tool->GetFacePoints()) {
        EXPECT_EQ(e.GetElementKind(), CsgIntersectionElement::kVertex);
        EXPECT_EQ(e.GetObjectId(), grid->GetId());
        ends.insert(e.GetElementIndex());
    }
    EXPECT_EQ(ends, (std::set<int>{0, 1}));
    // Two units below the border there is no mesh to snap to, so this click gives a free point,
    // which becomes a new vertex.
    const CqvPoint below = Pixel(Vect(-1, -4, 0));
    view->Click(below.x, below.y);
    view->Key(VK_RETURN);

    EXPECT_EQ(Meshes().size(), 1u);
    // Four grid faces plus the new one; likewise 9 vertices plus the one free corner make 10.
    ASSERT_EQ(grid->GetFaceCount(), 5);
    EXPECT_EQ(grid->GetVertexCount(), 10);
    EXPECT_TRUE(CheckMeshInvariants(grid->GetTopoMesh()));
    CqvCollection<CqvVertex*> vs;
    grid->GetFace(4)->GetVertices(vs);
    // Compares vertex pointers, not positions: a duplicate vertex lying exactly on vertex 0 would
    // still fail here.
    std::set<const CqvVertex*> corners;
    for (int i = 0; i < vs.GetCount(); ++i)
        corners.insert(vs[i]);
    EXPECT_EQ(corners.count(grid->GetVertex(0)), 1u);
    EXPECT_EQ(corners.count(grid->GetVertex(1)), 1u);
    EXPECT_GT(WorldNormal(*grid, grid->GetFace(4)).z, 0.9);
    Actions().Undo(1, false);
    // Undo must take away the added vertex as well as the face, giving back the 4 faces and 9
    // vertices of the grid.
    EXPECT_EQ(grid->GetFaceCount(), 4);
    EXPECT_EQ(grid->GetVertexCount(), 9);
    EXPECT_TRUE(CheckMeshInvariants(grid->GetTopoMesh()));
}

TEST_F(CreateFaceTest, TwoBorderEdgesMakeAFaceOnExistingVerticesOnly) {
    CsgMesh* grid = AddGrid(true);
    auto* tool = Start<CtfCreateFaceTool>();
    // The bottom edge (0, 1) and the left edge (0, 3) meet at the corner vertex 0.
    for (const Vect& m : {Vect(-1, -2, 0), Vect(-2, -1, 0)}) {
        const CqvPoint p = Pixel(m);
        view->Click(p.x, p.y);
    }
    // The two edges name four ends, 0, 1 and 0, 3, but the shared vertex 0 enters the chain once,
    // leaving three corners.
    ASSERT_EQ(tool->GetFacePoints().size(), 3u);
    std::set<int> corners;
    for (const CsgIntersectionElement& e : tool->GetFacePoints())
        corners.insert(e.GetElementIndex());
    EXPECT_EQ(corners, (std::set<int>{0, 1, 3}));
    view->Key(VK_RETURN);
    ASSERT_EQ(grid->GetFaceCount(), 5);
    // Still the grid's own 9 vertices, since no corner was a free point.
    EXPECT_EQ(grid->GetVertexCount(), 9);
    EXPECT_TRUE(CheckMeshInvariants(grid->GetTopoMesh()));
    EXPECT_EQ(Actions().GetUndoCount(), 1);
}

// Vertex 4 is surrounded by the four quads and has no border where a face could be attached. The
// cursor still snaps to its position, but the element is recorded as a free point without a vertex
// reference.
TEST_F(CreateFaceTest, AnInteriorVertexGivesAFreePointAtItsPosition) {
    CsgMesh* grid = AddGrid(true);
    auto* tool = Start<CtfCreateFaceTool>();
    // Vertex 4 is the grid's centre, world (0, 0, 0).
    const CqvPoint centre = VertexPixel(*grid, 4);
    // A few pixels off the vertex, so the exact position checked below can come only from
    // snapping.
    view->Move(centre.x + 2, centre.y + 1);
    ASSERT_TRUE(tool->HasCursorPoint());
    EXPECT_EQ(tool->GetCursorElement().GetElementKind(), CsgIntersectionElement::kNoElement);
    EXPECT_LT((E(tool->GetCursorElement().GetPosition()) - Eigen::Vector3d(0, 0, 0)).norm(), 1e-9);
    // So does an interior edge, at the snapped point on it.
    const CqvPoint inner = Pixel(Vect(0, -1, 0));
    // The edge from vertex 1 to vertex 4 lies on x = 0. At 20 pixels per unit the cursor is about
    // 0.1 beside it, so x = 0 within 1e-9 shows the snap.
    view->Move(inner.x + 2, inner.y);
    EXPECT_EQ(tool->GetCursorElement().GetElementKind(), CsgIntersectionElement::kNoElement);
    EXPECT_NEAR(tool->GetCursorElement().GetPosition().x, 0.0, 1e-9);
    // A border vertex is taken as itself.
    const CqvPoint corner = VertexPixel(*grid, 0);
    view->Move(corner.x + 1, corner.y - 2);
    EXPECT_EQ(tool->GetCursorElement().GetElementKind(), CsgIntersectionElement::kVertex);
    EXPECT_EQ(tool->GetCursorElement().GetElementIndex(), 0);
}

TEST_F(CreateFaceTest, ClosingOnAVertexJoinedToTheChainFrontMakesTheFace) {
    CsgMesh* grid = AddGrid(true);
    Start<CtfCreateFaceTool>();
    // The closing click depends on this option. The test does not set it, so it first makes sure
    // that the record has it on.
    ASSERT_TRUE(Record().GetClosedLine());
    // Vertex 0 at (-2,-2), two free corners below, then vertex 1 at (0,-2).
    const CqvPoint a = VertexPixel(*grid, 0);
    const CqvPoint p1 = Pixel(Vect(-2, -4, 0));
    const CqvPoint p2 = Pixel(Vect(0, -4, 0));
    const CqvPoint b = VertexPixel(*grid, 1);
    for (const CqvPoint& p : {a, p1, p2, b})
        view->Click(p.x, p.y);
    // No Enter: the click on vertex 1 closed the face.
    ASSERT_EQ(grid->GetFaceCount(), 5);
    // The grid's 9 vertices plus the two free corners; vertices 0 and 1 are reused.
    EXPECT_EQ(grid->GetVertexCount(), 11);
    EXPECT_TRUE(CheckMeshInvariants(grid->GetTopoMesh()));
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    EXPECT_GT(WorldNormal(*grid, grid->GetFace(4)).z, 0.9);
    EXPECT_NE(FindEdgeBetween(grid->GetVertex(0), grid->GetVertex(1)), nullptr);
    // The edge between vertices 0 and 1 had one quad beside it and was a border. The new face
    // takes its other side, so it must no longer count as one.
    EXPECT_FALSE(IsBorderEdge(FindEdgeBetween(grid->GetVertex(0), grid->GetVertex(1))));
}

// Backspace goes by the order in which points were added, not by their place in the chain.
// Inserting at the front makes the newest point the first one, which tells the two orders apart.
TEST_F(CreateFaceTest, BackspaceAfterAFrontInsertionRemovesTheFirstPoint) {
    CsgMesh* grid = AddGrid(true);
    auto* tool = Start<CtfCreateFaceTool>();
    const CqvPoint mid = Pixel(Vect(-1, -2, 0));
    view->Click(mid.x, mid.y);
    ASSERT_EQ(tool->GetFacePoints().size(), 2u);
    // Either end of the clicked edge may be in front, so the test reads it from the tool and works
    // out the next edge from it.
    CqvVertex* front = grid->GetVertex(tool->GetFacePoints()[0].GetElementIndex());
    // The other border edge at the front vertex: its far end goes in front.
    CqvCollection<CqvEdge*> edges;
    front->GetEdges(edges);
    CqvEdge* next = nullptr;
    // Skips interior edges and the edge already clicked. With vertex 0 in front this leaves the
    // edge to vertex 3; with vertex 1 in front, the edge to vertex 2, since the one to vertex 4 is
    // not a border.
    for (int i = 0; i < edges.GetCount(); ++i)
        if (edges[i]->IsBorder() &&
            edges[i]->GetOtherVertex(front) != grid->GetVertex(tool->GetFacePoints()[1].GetElementIndex()))
            next = edges[i];
    ASSERT_NE(next, nullptr);
    CqvVertex* far = next->GetOtherVertex(front);
    // The midpoint is taken in mesh coordinates, where the flat grid has z = 0, and then moved to
    // the world: the edge from 0 to 3 gives local (0, 0.5, 0), world (-2, -1, 0).
    const Vect m = grid->LocalToWorld(Vect((front->x + far->x) / 2, (front->y + far->y) / 2, 0));
    const CqvPoint nextMid = Pixel(m);
    view->Click(nextMid.x, nextMid.y);
    ASSERT_EQ(tool->GetFacePoints().size(), 3u);
    EXPECT_EQ(tool->GetFacePoints()[0].GetElementIndex(), grid->IndexOfVertex(far));
    // Remembered before Backspace, to show that the tail of the chain stays and the front goes.
    const int last = tool->GetFacePoints()[2].GetElementIndex();
    view->Key(VK_BACK);
    ASSERT_EQ(tool->GetFacePoints().size(), 2u);
    EXPECT_EQ(tool->GetFacePoints()[0].GetElementIndex(), grid->IndexOfVertex(front));
    EXPECT_EQ(tool->GetFacePoints()[1].GetElementIndex(), last);
    // The first edge click added two points at once, yet Backspace takes back one of them at a
    // time.
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetFacePoints().size(), 1u);
}

TEST_F(CreateFaceTest, BackspaceAfterShiftIRemovesTheLastAddedPointStill) {
    Record().SetPlaneChoice(CtfWorkingPlaneTool::kModeXOY);
    auto* tool = Start<CtfCreateFaceTool>();
    for (const auto& c : {std::pair{40, 40}, std::pair{160, 40}, std::pair{100, 160}})
        view->Click(c.first, c.second);
    const Eigen::Vector3d last = E(tool->GetFacePoints()[2].GetPosition());
    // The tool reads modifiers from this shared input state, so Shift is set before the key is
    // sent and released afterwards; left down, it would carry over into later key events.
    CpfInputState::GetInstance().SetKeyDown(VK_SHIFT, true);
    view->Key('I');
    CpfInputState::GetInstance().SetKeyDown(VK_SHIFT, false);
    ASSERT_EQ(tool->GetFacePoints().size(), 3u);
    EXPECT_LT((E(tool->GetFacePoints()[0].GetPosition()) - last).norm(), 1e-12);
    view->Key(VK_BACK);
    ASSERT_EQ(tool->GetFacePoints().size(), 2u);
    // The point added last must be gone although it now stood first. The other two clicks are well
    // over one unit from it, so the bound cannot confuse them.
    for (const CsgIntersectionElement& e : tool->GetFacePoints())
        EXPECT_GT((E(e.GetPosition()) - last).norm(), 1.0);
}

TEST_F(CreateFaceTest, FromTheThirdPointFreePointsLieInThePlaneOfTheFirstThree) {
    // A quad in the plane z = x, not selected; its corners are clicked.
    auto* slope = new CsgMesh;
    scenetest::BuildFaces(slope->GetTopoMesh(), {{-2, -2, -2}, {2, -2, 2}, {2, 2, 2}, {-2, 2, -2}},
                          {{0, 1, 2, 3}});
    AddMesh(slope, false);
    auto* tool = Start<CtfCreateFaceTool>();
    for (const Vect& p : {Vect(-2, -2, -2), Vect(2, -2, 2), Vect(2, 2, 2)}) {
        const CqvPoint q = Pixel(p);
        view->Click(q.x, q.y);
    }
    ASSERT_EQ(tool->GetFacePoints().size(), 3u);
    // The plane z = x contains the origin, so its offset is 0 and a point lies in it exactly when
    // its dot product with this normal is zero.
    const Eigen::Vector3d n = Eigen::Vector3d(-1, 0, 1).normalized();
    for (const auto& c : {std::pair{110, 95}, std::pair{80, 120}}) {
        view->Move(c.first, c.second);
        const Eigen::Vector3d got = E(tool->GetCursorElement().GetPosition());
        EXPECT_NEAR(n.dot(got), 0.0, 1e-9);
        // Lying in the plane is not enough: the point must also be where the ray through this very
        // pixel meets it.
        EXPECT_LT((got - OnPlane(c.first, c.second, n, 0.0)).norm(), 1e-9);
    }
    // Pressed where the last Move left the cursor, so the stored corner should be the one just
    // previewed, lying in the same plane.
    view->Press(80, 120);
    view->Release(80, 120);
    ASSERT_EQ(tool->GetFacePoints().size(), 4u);
    EXPECT_NEAR(n.dot(E(tool->GetFacePoints()[3].GetPosition())), 0.0, 1e-9);
}

// With a single border vertex in the chain, Enter fills the hole that the vertex lies on. Starting
// from each of the three corners must give the same result.
TEST_F(CreateFaceTest, EnterOnABorderVertexFillsATriangularHoleAsOneStep) {
    // Three faces of a tetrahedron; the open triangle faces the camera.
    auto* tetra = new CsgMesh;
    const auto made =
        scenetest::BuildFaces(tetra->GetTopoMesh(), {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}, {0, 0, -2}},
                              {{0, 3, 1}, {1, 3, 2}, {2, 3, 0}});
    // A null entry would mean that a face could not be built, and the hole would then not be the
    // triangle this test expects.
    for (CqvFace* f : made)
        ASSERT_NE(f, nullptr);
    AddMesh(tetra, true);
    auto* tool = Start<CtfCreateFaceTool>();
    // From each corner of the hole (the walk runs either way round).
    for (const Vect& corner : {Vect(-2, -2, 0), Vect(2, -2, 0), Vect(0, 2, 0)}) {
        const CqvPoint a = Pixel(corner);
        view->Click(a.x, a.y);
        ASSERT_EQ(tool->GetFacePoints().size(), 1u);
        ASSERT_EQ(tool->GetFacePoints()[0].GetElementKind(), CsgIntersectionElement::kVertex);
        view->Key(VK_RETURN);
        ASSERT_EQ(tetra->GetFaceCount(), 4);
        // The hole is closed on its own three corners, so no vertex is added.
        EXPECT_EQ(tetra->GetVertexCount(), 4);
        EXPECT_TRUE(CheckMeshInvariants(tetra->GetTopoMesh()));
        // Once the fourth face is in, the surface is closed and each edge has a face on both
        // sides.
        for (int i = 0; i < tetra->GetEdgeCount(); ++i)
            EXPECT_FALSE(tetra->GetEdge(i)->IsBorder());
        EXPECT_EQ(UndoLabels(), std::vector<std::string>{"Create face"});
        Actions().Undo(1, false);
        // Empties the history after the undo, so the next corner starts with no steps and its
        // single-label check holds.
        Actions().Clear();
        EXPECT_EQ(tetra->GetFaceCount(), 3);
        EXPECT_TRUE(IsBorderVertex(tetra->GetVertex(0)));
        EXPECT_TRUE(CheckMeshInvariants(tetra->GetTopoMesh()));
    }
}

TEST_F(CreateFaceTest, ShiftCtrlAltEnterSmoothsASquareIntoSixteenCorners) {
    Record().SetPlaneChoice(CtfWorkingPlaneTool::kModeXOY);
    Start<CtfCreateFaceTool>();
    for (const auto& c : {std::pair{60, 60}, std::pair{140, 60}, std::pair{140, 140}, std::pair{60, 140}})
        view->Click(c.first, c.second);
    // All three modifiers have to be down while Enter is handled. They are released right after
    // it, because the input state is shared with the other tests.
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU})
        CpfInputState::GetInstance().SetKeyDown(key, true);
    view->Key(VK_RETURN);
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU})
        CpfInputState::GetInstance().SetKeyDown(key, false);
    ASSERT_EQ(Meshes().size(), 1u);
    CsgMesh* made = Meshes()[0];
    ASSERT_EQ(made->GetFaceCount(), 1);
    // Four clicked corners become 16, that is, four vertices for each side of the square.
    EXPECT_EQ(made->GetVertexCount(), 16);
    EXPECT_TRUE(CheckMeshInvariants(made->GetTopoMesh()));
    // The curve passes through the clicked corners.
    const Eigen::Vector3d corner = OnPlane(60, 60, Eigen::Vector3d(0, 0, 1), 0.0);
    // Checks the corner clicked at (60, 60) against the face's vertices in any order, as smoothing
    // may start the loop elsewhere.
    bool through = false;
    for (const Vect& c : Corners(*made, made->GetFace(0)))
        through = through || (E(c) - corner).norm() < 1e-9;
    EXPECT_TRUE(through);
}

// The modes run from 0 to 4. Page Up steps down and Page Down steps up, each wrapping at its end:
// 0 goes to 4 and 4 goes to 0, while 2 goes to 1 or 3.
TEST_F(CreateFaceTest, PageUpAndDownWrapTheWorkingPlaneMode) {
    Start<CtfCreateFaceTool>();
    const struct {
        int from;
        int key;
        int to;
    } cases[] = {{0, VK_PRIOR, 4}, {4, VK_NEXT, 0}, {2, VK_PRIOR, 1}, {2, VK_NEXT, 3}};
    for (const auto& c : cases) {
        Record().SetPlaneChoice(c.from);
        // Cleared for each case, so the refresh found below was caused by this key press and not
        // by an earlier one.
        host.calls.clear();
        view->Key(c.key);
        EXPECT_EQ(Record().GetPlaneChoice(), c.to) << c.from << " " << c.key;
        // The face tool and the working plane tool have separate records, and the key must leave
        // both with the same mode.
        EXPECT_EQ(host.GetToolProperties(kCtfkToolWorkingPlane)->GetPlaneChoice(), c.to);
        EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "RefreshToolData 2"), host.calls.end());
    }
}

TEST_F(CreateFaceTest, TheLShapedPreviewFillsInsideAndNotTheNotch) {
    Record().SetPlaneChoice(CtfWorkingPlaneTool::kModeXOY);
    auto* tool = Start<CtfCreateFaceTool>();
    // An L: 40..160 wide at the bottom, 40..100 wide above; the notch is the
    // upper right square.
    for (const auto& c : {std::pair{40, 160}, std::pair{160, 160}, std::pair{160, 100}, std::pair{100, 100},
                          std::pair{100, 40}, std::pair{40, 40}})
        view->Click(c.first, c.second);
    // Puts the cursor back on the first corner, so the point that follows the mouse does not add
    // another corner to the L.
    view->Move(40, 160);
    Render(*tool);
    // One sample in the lower arm, one in the upper arm and one in the notch, away from the
    // outline. Window y grows downwards, so (130, 70) is at the upper right.
    const CqvColor inLower = ReadPixel(130, 130);
    const CqvColor inUpper = ReadPixel(70, 70);
    const CqvColor notch = ReadPixel(130, 70);
    EXPECT_GT(int(inLower[0]) + inLower[1] + inLower[2], 0);
    EXPECT_GT(int(inUpper[0]) + inUpper[1] + inUpper[2], 0);
    // The notch must still be black in all three channels, while the arms need just some light in
    // any channel.
    EXPECT_EQ(int(notch[0]) + notch[1] + notch[2], 0);
}

// A waiting corner can refer to a vertex that an undo removes. The tool must keep the corner but
// drop the reference, so the next Enter builds a new vertex for it.
TEST_F(CreateFaceTest, AnUndoInTheMiddleOfAFaceLeavesNoStaleVertex) {
    CsgMesh* grid = AddGrid(true);
    auto* tool = Start<CtfCreateFaceTool>();
    const CqvPoint mid = Pixel(Vect(-1, -2, 0));
    const CqvPoint below = Pixel(Vect(-1, -4, 0));
    view->Click(mid.x, mid.y);
    view->Click(below.x, below.y);
    view->Key(VK_RETURN);
    ASSERT_EQ(grid->GetVertexCount(), 10);
    // The next face starts on the new vertex, which the undo then takes away.
    view->Click(below.x, below.y);
    ASSERT_EQ(tool->GetFacePoints().size(), 1u);
    ASSERT_EQ(tool->GetFacePoints()[0].GetElementKind(), CsgIntersectionElement::kVertex);
    Actions().Undo(1, false);
    ASSERT_EQ(grid->GetVertexCount(), 9);
    const CqvPoint free = Pixel(Vect(-3, -4, 0));
    view->Click(free.x, free.y);
    const CqvPoint corner = VertexPixel(*grid, 0);
    view->Click(corner.x, corner.y);
    // The corner placed before the undo still counts: it, the free point and grid vertex 0 make
    // three.
    ASSERT_EQ(tool->GetFacePoints().size(), 3u);
    view->Key(VK_RETURN);
    EXPECT_EQ(grid->GetFaceCount(), 5);
    // Back at 9 vertices after the undo, the face adds two: one for the corner whose vertex was
    // removed and one for the free point. Vertex 0 is reused.
    EXPECT_EQ(grid->GetVertexCount(), 11);
    EXPECT_TRUE(CheckMeshInvariants(grid->GetTopoMesh()));
}

TEST_F(CreateFaceTest, KeepPlanarMovesAFarCornerOntoTheStartPlane) {
    // With this on, a corner that would leave the plane of the chain is moved into it, even when
    // the click snapped to a vertex.
    Record().SetForcePlanar(true);
    auto* slope = new CsgMesh;
    scenetest::BuildFaces(slope->GetTopoMesh(), {{2, 2, 3}, {4, 2, 3}, {4, 4, 3}}, {{0, 1, 2}});
    AddMesh(slope, false);
    auto* tool = Start<CtfCreateFaceTool>();
    // Free corners on the plane facing the camera through the origin: z = 0.
    for (const auto& c : {std::pair{40, 160}, std::pair{100, 160}, std::pair{40, 100}})
        view->Click(c.first, c.second);
    for (const CsgIntersectionElement& e : tool->GetFacePoints())
        ASSERT_NEAR(e.GetPosition().z, 0.0, 1e-9);
    // A vertex three units above the plane z = 0, far from its projection on screen.
    const CqvPoint v = Pixel(Vect(2, 2, 3));
    view->Click(v.x, v.y);
    ASSERT_EQ(tool->GetFacePoints().size(), 4u);
    const CsgIntersectionElement& last = tool->GetFacePoints()[3];
    // Once moved off the vertex the corner no longer coincides with it, so it is a free point. It
    // drops straight along the plane's normal, from (2, 2, 3) to (2, 2, 0), and not along the
    // viewing ray.
    EXPECT_EQ(last.GetElementKind(), CsgIntersectionElement::kNoElement);
    EXPECT_LT((E(last.GetPosition()) - Eigen::Vector3d(2, 2, 0)).norm(), 1e-9);
}

TEST_F(CreateFaceTest, AShotViewWithoutCameraPositionTakesNoPoint) {
    Record().SetPlaneChoice(CtfWorkingPlaneTool::kModeXOY);
    auto* tool = Start<CtfCreateFaceTool>();
    // A view that is locked but has no camera position offers no usable ray, so the click is
    // ignored. Setting the position is enough for the next click to count, without restarting the
    // tool.
    camera.SetLocked(true);
    camera.SetPositioned(false);
    view->Click(50, 50);
    EXPECT_TRUE(tool->GetFacePoints().empty());
    camera.SetPositioned(true);
    view->Click(60, 50);
    EXPECT_EQ(tool->GetFacePoints().size(), 1u);
}

TEST_F(CreateFaceTest, FewerThanThreePointsCreateNothing) {
    Record().SetPlaneChoice(CtfWorkingPlaneTool::kModeXOY);
    auto* tool = Start<CtfCreateFaceTool>();
    view->Click(50, 50);
    view->Click(150, 50);
    view->Key(VK_RETURN);
    // Double-clicking is tried as well as Enter, and neither may create a mesh or record an undo
    // step with two points.
    view->DoubleClick(150, 50);
    EXPECT_TRUE(Meshes().empty());
    EXPECT_EQ(Actions().GetUndoCount(), 0);
    // The refused attempts keep the points, so the user can go on and add the third.
    EXPECT_FALSE(tool->GetFacePoints().empty());
}

// Needs no scene, so it is a plain test without the fixture. Each name must give a tool that
// reports the same name back, which covers both the registration and the class's own name.
TEST(ModelingToolClasses, AreCreatedByTheirClassNames) {
    for (const char* name : {"CtfWorkingPlaneTool", "CtfCreateFaceTool"}) {
        std::unique_ptr<CqvTool> tool(CpfClassRegistry<CqvTool>::GetInstance().Create(name));
        ASSERT_NE(tool, nullptr) << name;
        EXPECT_STREQ(tool->GetClassName(), name);
    }
}

} // namespace
