// The extrusion tool driven through the dispatcher of an off-screen view
// over a cube whose top face looks at the camera: a drag up, a drag that is
// too short, a scale dragged to zero, a typed size, and the undo history of
// one extrusion (undo gives the cube back, redo the dragged geometry exactly).
#include <gtest/gtest.h>

#include "EditToolHarness.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "tools/modelling/CtfExtrudeFacesTool.h"

namespace {

using modeltest::Signature;

class ExtrudeTool : public modeltest::ModelingFixture {
protected:
    void SetUp() override {
        ModelingFixture::SetUp();
        if (IsSkipped())
            return;
        cube = new CsgMesh;
        scenetest::BuildBox(cube->GetTopoMesh());
        AddMesh(cube);
        original = Signature(*cube);
        pane.tool = &tool;
        tool.Activate();
    }
    void TearDown() override {
        tool.Deactivate();
        ModelingFixture::TearDown();
    }
    // Vertices of the selected faces, with their z.
    std::vector<double> SelectedZ() {
        CqvCollection<CqvVertex*> vs;
        cube->GetVerticesOfSelectedFaces(vs);
        std::vector<double> z;
        for (int i = 0; i < vs.GetCount(); ++i)
            z.push_back(vs[i]->z);
        return z;
    }
    CtfkToolProperties& Record() { return *host.GetToolProperties(CtfExtrudeFacesTool::kToolType); }

    CtfExtrudeFacesTool tool;
    CsgMesh* cube = nullptr;
    std::string original;
};

TEST_F(ExtrudeTool, DraggedUpThenUndoneAndRedoneExactly) {
    pane.Click(100, 100);
    ASSERT_EQ(tool.GetMesh(), cube);
    ASSERT_TRUE(cube->GetFace(1)->selected);
    EXPECT_EQ(tool.GetCursor(CqvToolEvent(&pane, 0, CqvPoint(0, 0))), CtfExtrudeFacesTool::kCursor);
    const std::string selected = Signature(*cube);
    EXPECT_NE(selected, original) << "the face is selected";
    // Up by 40 pixels and half the height: one unit out, beyond the kernel's 0.001.
    pane.Drag(100, 170, 100, 170 - 40 - h / 2);
    ASSERT_TRUE(tool.IsExtruding());
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    const std::vector<double> z = SelectedZ();
    ASSERT_EQ(z.size(), 4u);
    for (double v : z)
        EXPECT_NEAR(v, 1.0 + 1.001, 1e-12);
    EXPECT_DOUBLE_EQ(Record().GetExtrudeSize(), 1.0);
    EXPECT_DOUBLE_EQ(Record().GetExtrudeScale(), 1.0);
    EXPECT_EQ(cube->GetFaceCount(), 10);
    // A second drag of the same extrusion goes on from the first: 20 more pixels.
    pane.Drag(60, 100, 60, 80);
    EXPECT_EQ(tool.GetDragOffset().y, 160);
    for (double v : SelectedZ())
        EXPECT_NEAR(v, 1.001 + 1.2, 1e-12);
    EXPECT_EQ(cube->GetFaceCount(), 10) << "still the one extrusion";

    pane.Key(VK_RETURN);
    EXPECT_FALSE(tool.IsExtruding());
    EXPECT_EQ(Record().GetExtrudeSize(), 0.0) << "the panel shows the validated state";
    EXPECT_EQ(Record().GetExtrudeScale(), 1.0);
    const std::string extruded = Signature(*cube);
    const int steps = main.GetUndoCount();

    main.UndoGroups(1);
    EXPECT_EQ(Signature(*cube), selected);
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    main.RedoGroups(1);
    EXPECT_EQ(Signature(*cube), extruded) << "redo replays the drag, not only the kernel's extrusion";
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    EXPECT_EQ(main.GetUndoCount(), steps);
}

TEST_F(ExtrudeTool, ShortDragScaleToZeroAndTypedSize) {
    pane.Click(100, 100);
    const std::string selected = Signature(*cube);
    // Four pixels each way: no extrusion, a click on the selected face.
    pane.Drag(100, 100, 96, 104);
    EXPECT_FALSE(tool.IsExtruding());
    EXPECT_EQ(Signature(*cube), selected);
    EXPECT_EQ(main.GetUndoCount(), 0);

    // Far to the right: scale 0, applied as 0.001 about the face centre.
    pane.Drag(20, 100, 160, 100);
    ASSERT_TRUE(tool.IsExtruding());
    EXPECT_EQ(Record().GetExtrudeScale(), 0.0);
    CqvCollection<CqvVertex*> vs;
    cube->GetVerticesOfSelectedFaces(vs);
    ASSERT_EQ(vs.GetCount(), 4);
    for (int i = 0; i < vs.GetCount(); ++i) {
        EXPECT_NEAR(std::fabs(vs[i]->x), 0.001, 1e-12);
        EXPECT_NEAR(std::fabs(vs[i]->y), 0.001, 1e-12);
        EXPECT_NEAR(vs[i]->z, 1.001, 1e-12);
    }
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    pane.Key(VK_RETURN);

    // A size typed in the panel extrudes the selection at once.
    const int before = cube->GetFaceCount();
    Record().SetExtrudeSize(0.5);
    Record().SetExtrudeScale(1.0);
    tool.OnToolPropertiesChanged();
    EXPECT_TRUE(tool.IsExtruding());
    EXPECT_EQ(cube->GetFaceCount(), before + 4);
    for (double v : SelectedZ())
        EXPECT_NEAR(v, 1.002 + 0.5, 1e-12) << "on top of the first extrusion";
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    // Leaving the tool keeps the extrusion as one step.
    tool.Deactivate();
    EXPECT_FALSE(tool.IsExtruding());
    const std::string kept = Signature(*cube);
    main.UndoGroups(1);
    EXPECT_EQ(cube->GetFaceCount(), before);
    main.RedoGroups(1);
    EXPECT_EQ(Signature(*cube), kept);
}

TEST_F(ExtrudeTool, ClicksSelectAddAndClear) {
    pane.Click(100, 100);
    // Another face of the cube seen from the side is not reachable here:
    // a Shift click on empty space keeps the selection, a plain one clears it.
    pane.Click(5, 5, MK_SHIFT);
    EXPECT_TRUE(cube->GetFace(1)->selected);
    pane.Click(5, 5);
    EXPECT_FALSE(cube->GetFace(1)->selected);
    EXPECT_EQ(tool.GetCursor(CqvToolEvent(&pane, 0, CqvPoint(0, 0))), -1);
    // Nothing selected: a drag does nothing.
    pane.Drag(100, 170, 100, 30);
    EXPECT_FALSE(tool.IsExtruding());
    EXPECT_EQ(Signature(*cube), original);
    EXPECT_EQ(Record().GetExtrudeSize(), 0.0);
}

TEST_F(ExtrudeTool, ShiftAddsAFaceAndANewFaceValidates) {
    // Seen from above a corner: the top, front and right faces show.
    camera.GetTransformParams().SetTranslation(Vect(5, -6, 8));
    camera.OnPropertyChanged(-1);
    CsgFreeCamEditor(&camera).LookAt(Vect(), Vect(0, 0, 1));
    const auto clickOn = [&](const Vect& p, WPARAM keys) {
        const CqvPoint at = WindowPixel(p);
        pane.Click(at.x, at.y, keys);
    };
    const auto selectedCount = [&] {
        CqvCollection<CqvFace*> faces;
        cube->GetSelectedFaces(faces);
        return faces.GetCount();
    };
    clickOn(Vect(0, 0, 1), 0);
    ASSERT_EQ(selectedCount(), 1);
    pane.Drag(100, 190, 100, 20);
    ASSERT_TRUE(tool.IsExtruding());
    const int steps = main.GetUndoCount();
    // Shift and another face: both selected, the extrusion finished.
    clickOn(Vect(0.2, -1, -0.3), MK_SHIFT);
    EXPECT_FALSE(tool.IsExtruding());
    EXPECT_EQ(selectedCount(), 2);
    EXPECT_EQ(main.GetUndoCount(), steps + 1) << "the vertex move joined the extrusion's group";
    // A plain click on a third face selects it alone.
    clickOn(Vect(1, 0.3, -0.2), 0);
    EXPECT_EQ(selectedCount(), 1);
    EXPECT_TRUE(CheckMeshInvariants(cube->GetTopoMesh()));
    main.UndoGroups(1);
    EXPECT_EQ(cube->GetFaceCount(), 6);
}

} // namespace
