// The bevel tool through the dispatcher of an off-screen view, on a cube
// with one selected edge: drag values, one bevel per activation in the
// history, someone else's step kept, a panel preview taken back.
#include <gtest/gtest.h>

#include "EditToolHarness.h"
#include "kernel/data/CqvActionManager.h"
#include "mesh/CqvEdge.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "tools/modelling/CtfBevelTool.h"

#include <algorithm>

namespace {

using modeltest::Signature;

class BevelTool : public modeltest::ModelingFixture {
protected:
    void SetUp() override {
        ModelingFixture::SetUp();
        if (IsSkipped())
            return;
        other = AddMesh(new CsgMesh, false);
        scenetest::BuildBox(other->GetTopoMesh());
        cube = AddMesh(new CsgMesh);
        scenetest::BuildBox(cube->GetTopoMesh());
        cube->SetEdgeSelected(4, true);
        original = Signature(*cube);
        pane.tool = &tool;
        tool.Activate();
    }
    void TearDown() override {
        tool.Deactivate();
        ModelingFixture::TearDown();
    }
    int BevelsInHistory() {
        std::vector<CqvString> labels;
        main.GetActionManager().ListUndoLabels(labels, -1);
        return static_cast<int>(std::count(labels.begin(), labels.end(), CqvString("Bevel edges")));
    }

    CtfBevelTool tool;
    CsgMesh* cube = nullptr;
    CsgMesh* other = nullptr;
    std::string original;
};

TEST_F(BevelTool, DragValuesAndOneBevelPerActivation) {
    ASSERT_EQ(tool.GetTarget(), cube) << "the selected mesh, not the first one";
    EXPECT_EQ(tool.GetCursor(CqvToolEvent(&pane, 0, CqvPoint(0, 0))), CtfBevelTool::kTargetCursor);
    // A quarter of the height up and a tenth of the width right: size 0.5, two segments.
    pane.Drag(100, 150, 120, 100);
    EXPECT_DOUBLE_EQ(tool.GetSize(), 0.5);
    EXPECT_DOUBLE_EQ(tool.GetSubdivisions(), 1.0);
    EXPECT_EQ(CtfBevelTool::SegmentsOf(tool.GetSubdivisions()), 2);
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    EXPECT_GT(cube->GetFaceCount(), 6);
    EXPECT_EQ(BevelsInHistory(), 1);
    const std::string first = Signature(*cube);

    // The second release replaces the first: still one bevel, from the cube.
    pane.Drag(100, 150, 100, 130);
    EXPECT_DOUBLE_EQ(tool.GetSize(), 0.7);
    EXPECT_EQ(BevelsInHistory(), 1);
    EXPECT_NE(Signature(*cube), first);
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    main.UndoGroups(1);
    EXPECT_EQ(Signature(*cube), original);

    // Limits: far up never reaches 1; far right caps at three segments.
    tool.Deactivate();
    tool.Activate();
    pane.Drag(10, 190, 190, 5);
    EXPECT_EQ(tool.GetSize(), CtfBevelTool::kMaxSize);
    EXPECT_EQ(tool.GetSubdivisions(), 2.0);
    EXPECT_EQ(CtfBevelTool::SegmentsOf(2.0), 3);
    EXPECT_EQ(CtfBevelTool::SegmentsOf(0.999), 1);
}

TEST_F(BevelTool, AnotherStepBetweenReleasesStays) {
    pane.Drag(100, 150, 100, 100);
    ASSERT_EQ(BevelsInHistory(), 1);
    const int before = main.GetUndoCount();
    kernel.NewVerticesSelection(other, 0);
    ASSERT_EQ(main.GetUndoCount(), before + 1);
    pane.Drag(100, 150, 100, 140);
    // The other step is not undone; the new bevel builds on the mesh as it was.
    EXPECT_EQ(main.GetUndoCount(), before + 2);
    EXPECT_EQ(BevelsInHistory(), 2);
    EXPECT_TRUE(other->GetVertex(0)->selected);
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
}

TEST_F(BevelTool, PanelPreviewIsTakenBackAndNoTargetDoesNothing) {
    CtfkToolProperties& record = *host.GetToolProperties(CtfBevelTool::kToolType);
    record.SetBevelSize(0.4);
    record.SetBevelSubdivision(0.0);
    tool.OnToolPropertiesChanged();
    EXPECT_NE(Signature(*cube), original);
    EXPECT_EQ(main.GetUndoCount(), 0) << "a preview is no step";
    EXPECT_EQ(tool.GetSize(), 0.0) << "nor the tool's values";
    tool.Deactivate();
    EXPECT_EQ(Signature(*cube), original);

    // After a bevel, the preview goes back to the bevelled state at the next press.
    tool.Activate();
    pane.Drag(100, 150, 100, 100);
    const std::string committed = Signature(*cube);
    tool.OnToolPropertiesChanged();
    EXPECT_NE(Signature(*cube), committed);
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 150);
    EXPECT_EQ(Signature(*cube), committed);
    pane.Send(WM_LBUTTONUP, 0, 100, 150);

    // Release without upward movement from size 0: no bevel.
    tool.Deactivate();
    scene.DeselectEntity(cube, false);
    tool.Activate();
    EXPECT_EQ(tool.GetTarget(), nullptr);
    EXPECT_EQ(tool.GetCursor(CqvToolEvent(&pane, 0, CqvPoint(0, 0))), CtfBevelTool::kRefusedCursor);
    const int steps = main.GetUndoCount();
    pane.Drag(100, 150, 100, 50);
    EXPECT_EQ(main.GetUndoCount(), steps);
}

} // namespace
