// The box and rectangle placement tools driven through the window
// dispatcher: clicks snapped onto the vertices of a reference mesh, the
// added object read back from the document and its undo history.
#include "PlacementToolHarness.h"

#include "../../mesh/tests/MeshInvariants.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgCube.h"
#include "scene/objects/CsgPlane.h"
#include "tools/modelling/CtfCircularObjectPlacementTool.h"
#include "tools/modelling/CtfCubicObjectPlacementTool.h"
#include "tools/modelling/CtfCylindricObjectPlacementTool.h"
#include "tools/modelling/CtfImportedObjectPlacementTool.h"
#include "tools/modelling/CtfPlanarObjectPlacementTool.h"
#include "tools/modelling/CtfSphericObjectPlacementTool.h"

namespace {

using toolstest::ExpectNear;
using toolstest::PlacementFixture;
using Vect = CqvVect3<double>;

class PlanarPlacementTest : public PlacementFixture {
protected:
    // Corner, length, width and height points of the worked box.
    const Vect p0{0, 0, 0}, p1{2, 0, 0}, p2{2, 2, 0}, up{2, 2, 3}, down{2, 2, -3};
    void AddBoxReference() { AddReference({p0, p1, p2, up, down}); }
    CtfCubicObjectPlacementTool* StartBox() {
        auto* tool = Start<CtfCubicObjectPlacementTool>();
        tool->BeginPlacement(nullptr);
        return tool;
    }
};

TEST_F(PlanarPlacementTest, FourClicksAddOneBoxOnTheClickedCornerEdgesAndHeight) {
    AddBoxReference();
    auto* tool = StartBox();
    EXPECT_EQ(texts.instruction, Tag(8000107));
    EXPECT_EQ(texts.keys, Tag(8000120));
    const std::string expected[3] = {Tag(8000108), Tag(8000113), Tag(8000118)};
    const Vect clicks[4] = {p0, p1, p2, up};
    for (int i = 0; i < 4; ++i) {
        ClickAt(clicks[i]);
        if (i < 3) {
            EXPECT_EQ(tool->GetStep(), i + 1);
            EXPECT_EQ(texts.instruction, expected[i]);
            ExpectNear(tool->GetPoint(i), clicks[i], 1e-9);
            EXPECT_EQ(Actions().GetUndoCount(), 0);
        }
    }
    EXPECT_EQ(tool->GetStep(), -1);
    EXPECT_EQ(tool->GetPreview(), nullptr);
    EXPECT_EQ(texts.instruction, Tag(8000106));
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    std::vector<CsgMesh*> added = Added();
    ASSERT_EQ(added.size(), 1u);
    auto* box = dynamic_cast<CsgCube*>(added[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(CheckMeshInvariants(box->GetTopoMesh()));
    Vect min, max;
    WorldBounds(*box, min, max);
    ExpectNear(min, Vect(0, 0, 0), 1e-6);
    ExpectNear(max, Vect(2, 2, 3), 1e-6);

    Actions().Undo(1, false);
    EXPECT_TRUE(Added().empty());
    Actions().Redo(1);
    EXPECT_EQ(Added().size(), 1u);
}

TEST_F(PlanarPlacementTest, ScaleModesSizeTheBox) {
    struct Case {
        int mode; // 0 no scale, 1 uniform, 2 free
        Vect fourth;
        Vect min, max;
    };
    const Case cases[] = {
        {0, up, {0, 0, 0}, {1, 1, 1}},
        {1, up, {0, 0, 0}, {2, 2, 2}},
        {2, up, {0, 0, 0}, {2, 2, 3}},
        // Below the base: a negative height while placing, a box that is
        // not mirrored once added.
        {2, down, {0, 0, -3}, {2, 2, 0}},
        {1, down, {0, 0, -2}, {2, 2, 0}},
    };
    AddBoxReference();
    auto* tool = Start<CtfCubicObjectPlacementTool>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetScaleMode(c.mode);
        tool->BeginPlacement(nullptr);
        for (const Vect& p : {p0, p1, p2, c.fourth})
            ClickAt(p);
        // Away from the last click, so the next placement's first click counts.
        view->Move(0, 0);
        ASSERT_EQ(tool->GetStep(), -1);
        std::vector<CsgMesh*> added = Added();
        ASSERT_EQ(added.size(), 1u);
        const Vect s = added[0]->GetTransformParams().GetScaling();
        EXPECT_GT(s.x * s.y * s.z, 0.0);
        Vect min, max;
        WorldBounds(*added[0], min, max);
        ExpectNear(min, c.min, 1e-6);
        ExpectNear(max, c.max, 1e-6);
        Actions().Undo(1, false);
        ASSERT_TRUE(Added().empty());
    }
}

TEST_F(PlanarPlacementTest, AClickNearTheLastIsRefusedUntilTheCursorLeaves) {
    AddBoxReference();
    auto* tool = StartBox();
    EXPECT_EQ(CursorAt(*tool, p0), -1);
    ClickAt(p0);
    ASSERT_EQ(tool->GetStep(), 1);
    EXPECT_FALSE(tool->IsReady());
    const CqvPoint at = Pixel(p0);
    EXPECT_EQ(tool->GetCursor(CqvToolEvent(view.get(), 0, at)), CtfObjectPlacementTool::kRefusedCursor);
    // 20 pixels away: still refused.
    view->Click(at.x + 20, at.y);
    EXPECT_EQ(tool->GetStep(), 1);
    EXPECT_FALSE(tool->IsReady());
    // Beyond 25 pixels the cursor is free again and the click counts.
    ClickAt(p1);
    EXPECT_EQ(tool->GetStep(), 2);
}

TEST_F(PlanarPlacementTest, KeysStepBackRestartAndCountSegments) {
    AddBoxReference();
    auto* tool = StartBox();
    ClickAt(p0);
    ClickAt(p1);
    ASSERT_EQ(tool->GetStep(), 2);
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetStep(), 1);
    EXPECT_EQ(texts.instruction, Tag(8000108));
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetStep(), 0);
    EXPECT_EQ(texts.instruction, Tag(8000107));
    ClickAt(p1);
    ClickAt(p2);
    ASSERT_EQ(tool->GetStep(), 2);
    view->Key(VK_HOME);
    EXPECT_EQ(tool->GetStep(), 0);

    // Counted without a preview: a 100-segment box is slow to rebuild.
    tool->ResetPlacement();
    for (int i = 0; i < 150; ++i)
        view->Key(VK_ADD);
    EXPECT_EQ(tool->GetSegments(), 100);
    for (int i = 0; i < 150; ++i)
        view->Key(VK_SUBTRACT);
    EXPECT_EQ(tool->GetSegments(), 1);
    view->Key(VK_ADD);
    tool->BeginPlacement(nullptr);
    const auto* preview = dynamic_cast<const CsgCube*>(tool->GetPreview());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetXSubdivisions(), 2);
    EXPECT_EQ(Actions().GetUndoCount(), 0);

    // Enter with nothing chosen adds nothing.
    tool->ResetPlacement();
    EXPECT_EQ(tool->GetPreview(), nullptr);
    view->Key(VK_RETURN);
    EXPECT_EQ(tool->GetStep(), -1);
    EXPECT_EQ(Actions().GetUndoCount(), 0);
    EXPECT_TRUE(Added().empty());
}

TEST_F(PlanarPlacementTest, EnterAddsTheBoxAsPreviewedAndPageKeysCycleThePlaneMode) {
    AddBoxReference();
    auto* tool = StartBox();
    for (const Vect& p : {p0, p1, p2})
        ClickAt(p);
    ClickAt(up);
    ASSERT_EQ(Added().size(), 1u);
    Actions().Undo(1, false);

    // Enter after three points: the box with the height under the cursor.
    tool->BeginPlacement(nullptr);
    view->Move(0, 0);
    for (const Vect& p : {p0, p1, p2})
        ClickAt(p);
    const CqvPoint top = Pixel(up);
    view->Move(top.x, top.y);
    view->Key(VK_RETURN);
    EXPECT_EQ(tool->GetStep(), -1);
    std::vector<CsgMesh*> added = Added();
    ASSERT_EQ(added.size(), 1u);
    Vect min, max;
    WorldBounds(*added[0], min, max);
    ExpectNear(max, Vect(2, 2, 3), 1e-6);
    EXPECT_EQ(Actions().GetUndoCount(), 1);

    Placement().SetPlaneMode(0);
    view->Key(VK_PRIOR);
    EXPECT_EQ(Placement().GetPlaneMode(), 4);
    view->Key(VK_NEXT);
    EXPECT_EQ(Placement().GetPlaneMode(), 0);
}

TEST_F(PlanarPlacementTest, ThreeClicksAddOneRectangle) {
    AddBoxReference();
    auto* tool = Start<CtfPlanarObjectPlacementTool>();
    tool->BeginPlacement(nullptr);
    ClickAt(p0);
    EXPECT_EQ(texts.instruction, Tag(8000109));
    ClickAt(p1);
    EXPECT_EQ(texts.instruction, Tag(8000114));
    ClickAt(p2);
    EXPECT_EQ(tool->GetStep(), -1);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    std::vector<CsgMesh*> added = Added();
    ASSERT_EQ(added.size(), 1u);
    ASSERT_NE(dynamic_cast<CsgPlane*>(added[0]), nullptr);
    Vect min, max;
    WorldBounds(*added[0], min, max);
    ExpectNear(min, Vect(0, 0, 0), 1e-6);
    ExpectNear(max, Vect(2, 2, 0), 1e-6);
    // Segments stop at 1 for the rectangle too.
    tool->BeginPlacement(nullptr);
    view->Key(VK_SUBTRACT);
    EXPECT_EQ(tool->GetSegments(), 1);
}

} // namespace

namespace {

using toolstest::PlacementFixture;
using Vect = CqvVect3<double>;

class PlacementLifecycleTest : public PlacementFixture {
protected:
    const Vect p0{0, 0, 0}, p1{2, 0, 0}, p2{2, 2, 0};
};

TEST_F(PlacementLifecycleTest, ADoubleClickEndsThePlacementWithTheDoubleClickedPoint) {
    AddReference({p0, p1, p2});
    auto* tool = Start<CtfCubicObjectPlacementTool>();
    tool->BeginPlacement(nullptr);
    ClickAt(p0);
    ClickAt(p1);
    const CqvPoint at = Pixel(p2);
    view->Move(at.x + 1, at.y);
    view->Move(at.x, at.y);
    view->Press(at.x, at.y);
    view->Release(at.x, at.y);
    view->DoubleClick(at.x, at.y);
    EXPECT_EQ(tool->GetStep(), -1);
    EXPECT_EQ(tool->GetPreview(), nullptr);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    std::vector<CsgMesh*> added = Added();
    ASSERT_EQ(added.size(), 1u);
    Vect min, max;
    WorldBounds(*added[0], min, max);
    // Length and width from the clicks; the height still the length's.
    toolstest::ExpectNear(min, Vect(0, 0, 0), 1e-6);
    toolstest::ExpectNear(max, Vect(2, 2, 2), 1e-6);
}

TEST_F(PlacementLifecycleTest, APointOnThePreviousDefiningPointIsRefused) {
    AddReference({p0, p1, p2});
    auto* tool = Start<CtfCubicObjectPlacementTool>();
    tool->BeginPlacement(nullptr);
    ClickAt(p0);
    ClickAt(p1);
    view->Key(VK_BACK);
    ASSERT_EQ(tool->GetStep(), 1);
    // Far from the last click, but on point 0 again: a zero-length edge.
    ClickAt(p0);
    EXPECT_EQ(tool->GetStep(), 1);
    EXPECT_FALSE(tool->IsReady());
    EXPECT_EQ(CursorAt(*tool, p0), CtfObjectPlacementTool::kRefusedCursor);
    ClickAt(p2);
    EXPECT_EQ(tool->GetStep(), 2);
}

TEST_F(PlacementLifecycleTest, TabLocksAnAxisThroughTheLastPointAndTheRecordReachesThePreview) {
    AddReference({p0, p1, p2});
    auto* tool = Start<CtfCubicObjectPlacementTool>();
    tool->BeginPlacement(nullptr);
    ClickAt(p0);
    ASSERT_EQ(tool->GetStep(), 1);
    EXPECT_FALSE(tool->GetSnap().HasLockedCandidates());
    view->Key(VK_TAB);
    ASSERT_TRUE(tool->GetSnap().HasLockedCandidates());
    ASSERT_EQ(tool->GetSnap().lockedLines.size(), 1u);
    const Vect& origin = tool->GetSnap().lockedLines[0].origin;
    const Vect& d = tool->GetSnap().lockedLines[0].direction;
    // The line passes through point 0.
    const Vect off = p0 - origin;
    const Vect across = off - d * (off.Dot(d) / d.Dot(d));
    EXPECT_LT(across.Dot(across), 1e-18);

    // Shift drops the working plane.
    Placement().SetPlaneMode(CtfWorkingPlaneTool::kModeXOY);
    view->Key(VK_SHIFT);
    EXPECT_EQ(Placement().GetPlaneMode(), CtfWorkingPlaneTool::kModeNone);

    Placement().SetPrimitiveType(5);
    tool->OnToolPropertiesChanged();
    const auto* preview = dynamic_cast<const Csg3DPrimitive*>(tool->GetPreview());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetXSubdivisions(), 5);
}

TEST_F(PlacementLifecycleTest, EnterWhileRefusedAndDeactivationAddNothing) {
    AddReference({p0, p1, p2});
    auto* tool = Start<CtfCubicObjectPlacementTool>();
    tool->BeginPlacement(nullptr);
    ClickAt(p0);
    ASSERT_FALSE(tool->IsReady());
    view->Key(VK_RETURN);
    EXPECT_EQ(tool->GetStep(), 1);
    EXPECT_EQ(Actions().GetUndoCount(), 0);
    tool->Deactivate();
    EXPECT_EQ(tool->GetPreview(), nullptr);
    EXPECT_EQ(tool->GetStep(), -1);
    tool->Activate();
    EXPECT_EQ(tool->GetStep(), -1);
    EXPECT_EQ(texts.instruction, Tag(8000106));
    EXPECT_TRUE(Added().empty());
}

TEST_F(PlacementLifecycleTest, ThePreviewIsDrawnInTheToolColour) {
    texts.colours["TF-ToolColor"] = {0, 255, 0};
    auto* tool = Start<CtfPlanarObjectPlacementTool>();
    tool->BeginPlacement(nullptr);
    view->Move(100, 100);
    ASSERT_NE(tool->GetPreview(), nullptr);
    Render(*tool);
    int green = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const CqvColor c = ReadPixel(x, y);
            green += c.green > 200 && c.red < 30 && c.blue < 30 ? 1 : 0;
        }
    EXPECT_GT(green, 20);
}

TEST(PlacementRegistry, TheSevenToolClassesAreCreatedByName) {
    for (const char* name :
         {"CtfObjectPlacementTool", "CtfSphericObjectPlacementTool", "CtfCylindricObjectPlacementTool",
          "CtfCubicObjectPlacementTool", "CtfPlanarObjectPlacementTool", "CtfCircularObjectPlacementTool",
          "CtfImportedObjectPlacementTool"}) {
        std::unique_ptr<CqvTool> tool(CpfClassRegistry<CqvTool>::GetInstance().Create(name));
        ASSERT_NE(tool, nullptr) << name;
        EXPECT_STREQ(tool->GetClassName(), name);
        auto* placement = dynamic_cast<CtfObjectPlacementTool*>(tool.get());
        ASSERT_NE(placement, nullptr);
        EXPECT_EQ(placement->GetStep(), -1);
        EXPECT_EQ(placement->GetPropertiesIndex(), kCtfkToolPrimitivesObjectPlacement);
    }
}

} // namespace
