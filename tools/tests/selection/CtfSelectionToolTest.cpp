// The selection tool driven through the dispatcher of an off-screen view
// over a 10 x 10 quad grid and a cube beside it (camera at (0, 0, 10)
// looking down -z, 20 pixels per unit at z = 0): clicks and rectangles in
// each mode with the modifier keys, one undo step each and the former
// selection back on Undo; the selection types; the rubber band; the face
// rings.
#include <gtest/gtest.h>

#include "EditToolHarness.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvVertex.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/selection/CtfSelectionTool.h"

#include <algorithm>

#include <cmath>
#include <sstream>

namespace {

using Vect = CqvVect3<double>;

// A host with a settable workflow step and a record of tool choices.
class StepHost : public modeltest::KernelHost, public CtfManipHost_Itf {
public:
    int GetWorkflowStep() override { return step; }
    CtfSceneManipulators* GetSceneManipulators() override { return nullptr; }
    bool HasMainWindow() override { return true; }
    void SetToolChoice(std::int32_t id, std::int32_t value) override { choices.emplace_back(id, value); }
    int step = 4;
    std::vector<std::pair<std::int32_t, std::int32_t>> choices;
};

class SelectionTool : public modeltest::ModelingFixture {
protected:
    static constexpr double kStep = 0.3;

    void SetUp() override {
        ModelingFixture::SetUp();
        if (IsSkipped())
            return;
        stepHost.scene = &scene;
        stepHost.view = &pane;
        stepHost.kernel = &kernel;
        CtfInstallToolHost(&stepHost);
        m_previousManip = CtfInstallManipHost(&stepHost);
        grid = new CsgMesh;
        CqvTopoMeshCreator(&grid->GetTopoMesh()).CreateGrid(static_cast<float>(kStep), 10, 2);
        AddMesh(grid, false);
        cube = new CsgMesh;
        scenetest::BuildBox(cube->GetTopoMesh());
        CqvEntityList<CqvVertex>& vs = cube->GetTopoMesh().Vertices();
        for (int i = 0; i < vs.GetCount(); ++i)
            vs[i]->x += 3.5;
        AddMesh(cube, false);
        pane.tool = &tool;
        tool.Activate();
    }
    void TearDown() override {
        if (!IsSkipped())
            tool.Deactivate();
        CtfInstallManipHost(m_previousManip);
        ModelingFixture::TearDown();
    }

    // Window pixel of a point of the z = 0 plane.
    static CqvPoint Pixel(double x, double y) {
        return CqvPoint(static_cast<int>(std::lround(100 + 20 * x)), static_cast<int>(std::lround(100 - 20 * y)));
    }
    // Centre of the grid's quad (i, j), counted from the lower left.
    static Vect Quad(int i, int j) { return Vect(-1.5 + kStep * (i + 0.5), -1.5 + kStep * (j + 0.5), 0.0); }
    static Vect Corner(int i, int j) { return Vect(-1.5 + kStep * i, -1.5 + kStep * j, 0.0); }

    static int FaceAt(CsgMesh& mesh, const Vect& p) {
        CqvEntityList<CqvFace>& faces = mesh.GetTopoMesh().Faces();
        for (int i = 0; i < faces.GetCount(); ++i) {
            const Vect c = faces[i]->GetCentroid();
            if (std::fabs(c.x - p.x) < 1e-6 && std::fabs(c.y - p.y) < 1e-6)
                return i;
        }
        return -1;
    }
    static int EdgeAt(CsgMesh& mesh, const Vect& p) {
        CqvEntityList<CqvEdge>& edges = mesh.GetTopoMesh().Edges();
        for (int i = 0; i < edges.GetCount(); ++i) {
            const Vect c = edges[i]->GetMidpoint();
            if (std::fabs(c.x - p.x) < 1e-6 && std::fabs(c.y - p.y) < 1e-6 && std::fabs(c.z - p.z) < 1e-6)
                return i;
        }
        return -1;
    }
    static int VertexAt(CsgMesh& mesh, const Vect& p) {
        CqvEntityList<CqvVertex>& vs = mesh.GetTopoMesh().Vertices();
        for (int i = 0; i < vs.GetCount(); ++i)
            if (std::fabs(vs[i]->x - p.x) < 1e-6 && std::fabs(vs[i]->y - p.y) < 1e-6 && std::fabs(vs[i]->z - p.z) < 1e-6)
                return i;
        return -1;
    }

    // Undo steps: runs of actions of one group.
    int Steps() {
        std::vector<CqvString> labels;
        main.GetActionManager().ListUndoLabels(labels, -1);
        return static_cast<int>(labels.size());
    }
    static int SelectedFaces(CsgMesh& mesh) {
        int n = 0;
        for (int i = 0; i < mesh.GetFaceCount(); ++i)
            n += mesh.GetFace(i)->selected ? 1 : 0;
        return n;
    }
    static int SelectedEdges(CsgMesh& mesh) {
        int n = 0;
        for (int i = 0; i < mesh.GetEdgeCount(); ++i)
            n += mesh.GetEdge(i)->selected ? 1 : 0;
        return n;
    }
    // The whole selection: entities, then the selected components per mesh.
    std::string State() {
        std::ostringstream out;
        for (CsgMesh* mesh : {grid, cube}) {
            out << (mesh == grid ? "G" : "C") << (mesh->IsSelected() ? "* " : " ");
            CqvTopoMesh& m = mesh->GetTopoMesh();
            out << "f";
            for (int i = 0; i < m.Faces().GetCount(); ++i)
                if (m.Faces()[i]->selected)
                    out << ' ' << i;
            out << " e";
            for (int i = 0; i < m.Edges().GetCount(); ++i)
                if (m.Edges()[i]->selected)
                    out << ' ' << i;
            out << " v";
            for (int i = 0; i < m.Vertices().GetCount(); ++i)
                if (m.Vertices()[i]->selected)
                    out << ' ' << i;
            out << " | ";
        }
        return out.str();
    }
    void ClickAt(const Vect& p, WPARAM keys = 0) {
        const CqvPoint q = Pixel(p.x, p.y);
        pane.Move(q.x + 1, q.y, keys);
        pane.Click(q.x, q.y, keys);
    }
    void DragBetween(const Vect& a, const Vect& b, WPARAM keys = 0) {
        const CqvPoint p = Pixel(a.x, a.y), q = Pixel(b.x, b.y);
        pane.Drag(p.x, p.y, q.x, q.y, keys);
    }

    StepHost stepHost;
    CtfSelectionTool tool;
    CsgMesh* grid = nullptr;
    CsgMesh* cube = nullptr;

private:
    CtfManipHost_Itf* m_previousManip = nullptr;
};

struct Gesture {
    const char* name;
    int type;        // selection type
    bool rectangle;  // else a click
    Vect a, b;       // click at a; rectangle from a to b
    WPARAM keys;
    // What the release selects, as faces, edges or vertices of the grid
    // (indices found from positions), or "objects".
    std::vector<Vect> expected;
    bool changes;
};

TEST_F(SelectionTool, ClicksAndRectanglesByModeAndModifiersAreOneUndoStepEach) {
    const Vect seedFace = Quad(4, 4);
    const Vect seedEdge = (Corner(4, 4) + Corner(5, 4)) * 0.5;
    const Vect seedVertex = Corner(4, 4);
    const std::vector<Gesture> gestures = {
        {"face click", 1, false, Quad(2, 2), {}, 0, {Quad(2, 2)}, true},
        {"face shift click adds", 1, false, Quad(2, 2), {}, MK_SHIFT, {seedFace, Quad(2, 2)}, true},
        {"face ctrl click removes", 1, false, seedFace, {}, MK_CONTROL, {}, true},
        {"face shift+ctrl click adds", 1, false, Quad(2, 2), {}, MK_SHIFT | MK_CONTROL, {seedFace, Quad(2, 2)}, true},
        {"face rectangle", 1, true, Quad(6, 6), Quad(7, 7), 0,
         {Quad(6, 6), Quad(7, 6), Quad(6, 7), Quad(7, 7)}, true},
        {"face shift rectangle adds", 1, true, Quad(6, 6), Quad(7, 7), MK_SHIFT,
         {seedFace, Quad(6, 6), Quad(7, 6), Quad(6, 7), Quad(7, 7)}, true},
        {"face shift+ctrl rectangle removes", 1, true, Quad(4, 4), Quad(5, 5), MK_SHIFT | MK_CONTROL, {}, true},
        {"face click in empty space clears", 1, false, Vect(-4, 4, 0), {}, 0, {}, true},
        {"face shift click in empty space", 1, false, Vect(-4, 4, 0), {}, MK_SHIFT, {seedFace}, false},
        {"face empty rectangle with ctrl", 1, true, Vect(-4.5, 4.5, 0), Vect(-3.5, 3.5, 0), MK_CONTROL, {seedFace},
         false},
        {"edge click", 2, false, (Corner(1, 1) + Corner(1, 2)) * 0.5, {}, 0, {(Corner(1, 1) + Corner(1, 2)) * 0.5},
         true},
        {"edge ctrl click removes", 2, false, seedEdge, {}, MK_CONTROL, {}, true},
        {"edge rectangle", 2, true, Quad(6, 6), Quad(7, 7), 0,
         {(Corner(7, 6) + Corner(7, 7)) * 0.5, (Corner(7, 7) + Corner(7, 8)) * 0.5,
          (Corner(6, 7) + Corner(7, 7)) * 0.5, (Corner(7, 7) + Corner(8, 7)) * 0.5},
         true},
        {"vertex shift click adds", 3, false, Corner(1, 1), {}, MK_SHIFT, {seedVertex, Corner(1, 1)}, true},
        {"vertex rectangle", 3, true, Quad(6, 6), Quad(7, 7), 0, {Corner(7, 7)}, true},
        {"vertex click in empty space clears", 3, false, Vect(-4, 4, 0), {}, 0, {}, true},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        tool.SetSelectionType(g.type);
        // The former selection: one component of the mode, on the grid.
        if (g.type == 1)
            kernel.NewFacesSelection(grid, FaceAt(*grid, seedFace));
        else if (g.type == 2)
            kernel.NewEdgesSelection(grid, EdgeAt(*grid, seedEdge));
        else
            kernel.NewVerticesSelection(grid, VertexAt(*grid, seedVertex));
        const std::string before = State();
        const int undo = Steps();
        if (g.rectangle)
            DragBetween(g.a, g.b, g.keys);
        else
            ClickAt(g.a, g.keys);
        std::vector<int> expected;
        for (const Vect& p : g.expected)
            expected.push_back(g.type == 1 ? FaceAt(*grid, p) : g.type == 2 ? EdgeAt(*grid, p) : VertexAt(*grid, p));
        std::sort(expected.begin(), expected.end());
        CqvTopoMesh& m = grid->GetTopoMesh();
        std::vector<int> got;
        const int count = g.type == 1 ? m.Faces().GetCount() : g.type == 2 ? m.Edges().GetCount() : m.Vertices().GetCount();
        for (int i = 0; i < count; ++i)
            if (g.type == 1 ? m.Faces()[i]->selected : g.type == 2 ? m.Edges()[i]->selected : m.Vertices()[i]->selected)
                got.push_back(i);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(Steps(), undo + (g.changes ? 1 : 0));
        if (g.changes) {
            main.UndoGroups(1);
            EXPECT_EQ(State(), before) << "Undo gives the former selection back";
        } else {
            EXPECT_EQ(State(), before);
        }
        kernel.ResetFacesSelection();
        kernel.ResetEdgesSelection();
        kernel.ResetVerticesSelection();
        kernel.ResetTransformedSelection();
    }
}

TEST_F(SelectionTool, ObjectsByClickAndRectangle) {
    tool.SetSelectionType(0);
    ClickAt(Quad(3, 3));
    EXPECT_EQ(State().substr(0, 2), "G*");
    EXPECT_FALSE(cube->IsSelected());
    const int undo = main.GetUndoCount();
    ClickAt(Vect(3.5, 0, 0), MK_SHIFT);
    EXPECT_TRUE(grid->IsSelected());
    EXPECT_TRUE(cube->IsSelected());
    EXPECT_EQ(main.GetUndoCount(), undo + 1);
    // Ctrl on a rectangle over the cube alone removes it.
    DragBetween(Vect(2.8, 0.5, 0), Vect(4.2, -0.5, 0), MK_CONTROL);
    EXPECT_TRUE(grid->IsSelected());
    EXPECT_FALSE(cube->IsSelected());
    main.UndoGroups(1);
    EXPECT_TRUE(cube->IsSelected());
    // A rectangle over both, no modifier: both; a click in empty space: none.
    DragBetween(Vect(-2, 2, 0), Vect(4.5, -2, 0));
    EXPECT_TRUE(grid->IsSelected() && cube->IsSelected());
    ClickAt(Vect(-4, 4, 0));
    EXPECT_FALSE(grid->IsSelected() || cube->IsSelected());
}

TEST_F(SelectionTool, FaceRectanglesAndTheRowOfThePress) {
    tool.SetSelectionType(1);
    kernel.NewFacesSelection(grid, FaceAt(*grid, Quad(4, 4)));
    const std::string before = State();
    const int undo = main.GetUndoCount();
    // A drag that leaves the press point in both coordinates, released back
    // on its row: nothing changes at all.
    const CqvPoint p = Pixel(Quad(6, 6).x, Quad(6, 6).y);
    pane.Send(WM_MOUSEMOVE, 0, p.x, p.y);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, p.x, p.y);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON, p.x + 12, p.y + 12);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON, p.x + 20, p.y);
    pane.Send(WM_LBUTTONUP, 0, p.x + 20, p.y);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(main.GetUndoCount(), undo);
    // In edges mode the same release is a degenerate rectangle: nothing
    // found, the selection cleared.
    tool.SetSelectionType(2);
    kernel.NewEdgesSelection(grid, 0);
    pane.Send(WM_MOUSEMOVE, 0, p.x, p.y);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, p.x, p.y);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON, p.x + 12, p.y + 12);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON, p.x + 1, p.y);
    pane.Send(WM_LBUTTONUP, 0, p.x + 1, p.y);
    EXPECT_EQ(State(), "G f e v | C f e v | ");
    // A press whose drags stay on its row is a click.
    tool.SetSelectionType(1);
    pane.Send(WM_MOUSEMOVE, 0, p.x, p.y);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, p.x, p.y);
    pane.Send(WM_MOUSEMOVE, MK_LBUTTON, p.x + 2, p.y);
    pane.Send(WM_LBUTTONUP, 0, p.x, p.y);
    EXPECT_TRUE(grid->GetFace(FaceAt(*grid, Quad(6, 6)))->selected);
}

TEST_F(SelectionTool, WithOneMeshSelectedAFaceRectangleTakesItsFacesOnly) {
    tool.SetSelectionType(0);
    ClickAt(Vect(3.5, 0, 0));
    ASSERT_TRUE(cube->IsSelected());
    tool.SetSelectionType(1);
    // Over the grid's right column and the cube.
    DragBetween(Vect(1.4, 1.4, 0), Vect(4.5, -1.4, 0));
    int gridFaces = SelectedFaces(*grid), cubeFaces = SelectedFaces(*cube);
    EXPECT_EQ(gridFaces, 0);
    EXPECT_GT(cubeFaces, 0);
    // A click in empty space leaves no mesh selected: the next rectangle
    // works on every visible mesh.
    ClickAt(Vect(-4, 4, 0));
    EXPECT_FALSE(cube->IsSelected());
    DragBetween(Vect(1.4, 1.4, 0), Vect(4.5, -1.4, 0));
    gridFaces = SelectedFaces(*grid);
    EXPECT_GT(gridFaces, 0);
}

TEST_F(SelectionTool, SelectionTypesMapToModesAndAreStored) {
    struct Case {
        int type;
        int mode;
    };
    const Case cases[] = {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 5}, {5, 5}, {6, 6}, {0, 4}};
    for (const Case& c : cases) {
        tool.SetSelectionType(c.type);
        EXPECT_EQ(scene.GetSelectionMode(), c.mode) << "type " << c.type;
        ASSERT_FALSE(stepHost.choices.empty());
        EXPECT_EQ(stepHost.choices.back(), std::make_pair(8000056, c.type));
    }
    // The same type twice: no second mode change (which would clear the
    // component selection of the mode).
    tool.SetSelectionType(1);
    kernel.NewFacesSelection(grid, 3);
    tool.SetSelectionType(1);
    EXPECT_TRUE(grid->GetFace(3)->selected);
    // Leaving mode 5 clears the locator sub-tool's hover; the hover it had
    // is seen through a move over nothing.
    tool.SetSelectionType(4);
    pane.Move(10, 10);
    EXPECT_EQ(tool.GetLocatorTool().GetHoveredLocator(), nullptr);
    tool.SetSelectionType(0);
    EXPECT_EQ(scene.GetSelectionMode(), CsgScene::kObjectMode);
}

TEST_F(SelectionTool, DoubleClickActsAsTwoClicks) {
    tool.SetSelectionType(1);
    const CqvPoint p = Pixel(Quad(2, 2).x, Quad(2, 2).y);
    CtfSelectFacesTool& faces = tool.GetFacesTool();
    // A rectangle first, so that a stale press would be seen.
    DragBetween(Quad(6, 6), Quad(7, 7));
    pane.Move(p.x + 1, p.y);
    pane.Move(p.x, p.y);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, p.x, p.y);
    pane.Send(WM_LBUTTONUP, 0, p.x, p.y);
    // The second press reaches the faces sub-tool as a press: it sets the
    // neighbour count back to 0 as every press does.
    faces.SetNeighbourCount(3);
    pane.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, p.x, p.y);
    EXPECT_EQ(faces.GetNeighbourCount(), 0);
    pane.Send(WM_LBUTTONUP, 0, p.x, p.y);
    std::vector<int> selected;
    for (int i = 0; i < grid->GetFaceCount(); ++i)
        if (grid->GetFace(i)->selected)
            selected.push_back(i);
    EXPECT_EQ(selected, std::vector<int>{FaceAt(*grid, Quad(2, 2))});
    EXPECT_EQ(faces.GetSeedFace(), grid->GetFace(FaceAt(*grid, Quad(2, 2))));
}

TEST_F(SelectionTool, NoRubberBandWhileAManipulatorIsDragged) {
    tool.SetSelectionType(0);
    for (const bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "manipulator dragged" : "plain drag");
        tool.SetManipulatorDragging(dragging);
        pane.Send(WM_MOUSEMOVE, 0, 20, 20);
        pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
        pane.Send(WM_MOUSEMOVE, MK_LBUTTON, 40, 40);
        pane.Send(WM_MOUSEMOVE, MK_LBUTTON, 60, 60);
        LoadCamera();
        tool.DrawInView(&pane);
        glFinish();
        // The band's left side runs along window column 20 from row 20 to 60
        // (OpenGL rows count from the bottom).
        int lit = 0;
        for (int y = 22; y < 58; ++y)
            lit += Brightness(20, h - 1 - y) > 0 ? 1 : 0;
        if (dragging)
            EXPECT_EQ(lit, 0);
        else
            EXPECT_GT(lit, 8);
        pane.Send(WM_LBUTTONUP, 0, 60, 60);
        tool.SetManipulatorDragging(false);
    }
}

// A closed mesh (the cube) whose faces all lie within two rings of any face.
TEST_F(SelectionTool, NeighbourRingsStopAtTheRingsThatGrew) {
    stepHost.step = 5;
    tool.SetSelectionType(1);
    CtfSelectFacesTool& faces = tool.GetFacesTool();
    stepHost.ints["TF-DegreesPerTexture"] = 0;
    faces.SetSeed(cube, cube->GetFace(1));
    faces.SetNeighbourCount(5);
    faces.SelectNeighbourRings();
    EXPECT_EQ(SelectedFaces(*cube), 6);
    EXPECT_EQ(faces.GetNeighbourCount(), 2);
    EXPECT_EQ(stepHost.GetToolProperties(9)->GetNeighbourCount(), 2);
    tool.IncreaseFaceSelection();
    EXPECT_EQ(faces.GetNeighbourCount(), 2) << "raised to 3, lowered by the ring that did not grow";
    tool.DecreaseFaceSelection();
    EXPECT_EQ(faces.GetNeighbourCount(), 1);

    // Outside faces mode, or outside the modeling and texturing steps,
    // the commands do nothing.
    tool.SetSelectionType(2);
    tool.IncreaseFaceSelection();
    EXPECT_EQ(faces.GetNeighbourCount(), 1);
    tool.SetSelectionType(1);
    stepHost.step = 3;
    tool.IncreaseFaceSelection();
    tool.DecreaseFaceSelection();
    EXPECT_EQ(faces.GetNeighbourCount(), 1);
    // At count 0 Decrease does nothing.
    stepHost.step = 4;
    faces.SetNeighbourCount(0);
    const int undo = main.GetUndoCount();
    tool.DecreaseFaceSelection();
    EXPECT_EQ(faces.GetNeighbourCount(), 0);
    EXPECT_EQ(main.GetUndoCount(), undo);
}

TEST_F(SelectionTool, NeighbourRingsKeepFacesWithinHalfTheAngle) {
    // A flat quad, one bent by 30 degrees beyond it, one by 60 beyond that.
    auto* roof = new CsgMesh;
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    scenetest::BuildFaces(roof->GetTopoMesh(),
                          {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1 + c30, 0, s30}, {1 + c30, 1, s30},
                           {1 + c30 + c60, 0, s30 + s60}, {1 + c30 + c60, 1, s30 + s60}},
                          {{0, 1, 2, 3}, {1, 4, 5, 2}, {4, 6, 7, 5}});
    AddMesh(roof, false);
    stepHost.ints["TF-DegreesPerTexture"] = 90;
    tool.SetSelectionType(1);
    CtfSelectFacesTool& faces = tool.GetFacesTool();
    faces.SetSeed(roof, roof->GetFace(0));
    faces.SetNeighbourCount(3);
    faces.SelectNeighbourRings();
    EXPECT_TRUE(roof->GetFace(0)->selected);
    EXPECT_TRUE(roof->GetFace(1)->selected);
    EXPECT_FALSE(roof->GetFace(2)->selected);
}

TEST_F(SelectionTool, ThePivotKeysAndTheOtherKeysByMode) {
    // In mode 6 no sub-tool receives keys; the pivot keys still redraw
    // through the pivot sub-tool.
    tool.SetSelectionType(6);
    stepHost.calls.clear();
    // Down through the pivot sub-tool, up through its LeavePivotMode.
    for (const int key : {'I', 'O', 'W', 'X', 'Q'}) {
        pane.Key(key);
        EXPECT_EQ(std::count(stepHost.calls.begin(), stepHost.calls.end(), "RedrawAllViews"), key == 'Q' ? 1 : 2)
            << char(key);
        stepHost.calls.clear();
    }
    // 'l' reaches the edges sub-tool in edges mode only.
    tool.SetSelectionType(2);
    tool.GetEdgesTool().SetSeed(grid->GetId(), EdgeAt(*grid, (Corner(0, 5) + Corner(1, 5)) * 0.5));
    pane.Key('L');
    EXPECT_EQ(SelectedEdges(*grid), 9) << "the grid line from the seed to the far border";
    kernel.ResetEdgesSelection();
    tool.SetSelectionType(5);
    pane.Key('L');
    EXPECT_EQ(SelectedEdges(*grid), 0);
}

} // namespace
