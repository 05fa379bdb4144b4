// The split tool through the dispatcher of an off-screen view over a grid of
// 3 x 3 square faces that look at the camera; the middle one is split: edge to edge, vertex to neighbour (refused
// until a point inside), both click orders, a face cut from inner points, a
// vertex inserted into an edge; each change one undo step, the mesh checked
// after each.
#include <gtest/gtest.h>

#include "EditToolHarness.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "platform/win/CpfClassRegistry.h"
#include "tools/modelling/CtfCreate3DLineTool.h"
#include "tools/modelling/CtfExtrudeFacesTool.h"
#include "tools/modelling/CtfSculptTool.h"
#include "tools/modelling/CtfSplitTool.h"

#include <memory>

namespace {

using modeltest::Signature;

class SplitTool : public modeltest::ModelingFixture {
protected:
    void SetUp() override {
        ModelingFixture::SetUp();
        if (IsSkipped())
            return;
        camera.GetTransformParams().SetTranslation(Vect(0, 0, 5));
        camera.OnPropertyChanged(-1);
        quad = AddMesh(new CsgMesh);
        CqvTopoMeshAPI api(&quad->GetTopoMesh());
        std::vector<CqvVertex*> v;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                v.push_back(api.AddVertex(Vect(-3 + 2 * i, -3 + 2 * j, 0)));
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const int a = j * 4 + i;
                api.AddFace(Chain({v[a], v[a + 1], v[a + 5], v[a + 4]}));
            }
        original = Signature(*quad);
        pane.tool = &tool;
        tool.Activate();
    }
    void TearDown() override {
        tool.Deactivate();
        ModelingFixture::TearDown();
    }
    void ClickAt(double x, double y, WPARAM keys = 0) {
        const CqvPoint p = WindowPixel(Vect(x, y, 0));
        pane.Click(p.x, p.y, keys);
    }
    void MoveTo(double x, double y) {
        const CqvPoint p = WindowPixel(Vect(x, y, 0));
        pane.Move(p.x, p.y);
    }
    // One more undo step, and undoing it gives the grid back.
    void ExpectOneStep(int before) {
        EXPECT_EQ(main.GetUndoCount(), before + 1);
        EXPECT_TRUE(CheckMeshInvariants(quad->GetTopoMesh()));
        const std::string after = Signature(*quad);
        main.UndoGroups(1);
        EXPECT_EQ(Signature(*quad), original);
        main.RedoGroups(1);
        EXPECT_EQ(Signature(*quad), after);
    }

    CtfSplitTool tool;
    CsgMesh* quad = nullptr;
    std::string original;
};

TEST_F(SplitTool, TwoEdgePointsSplitTheFace) {
    ASSERT_EQ(tool.GetSplitObject(), quad);
    // Before any click only the selected mesh's vertices are drawn.
    LoadCamera();
    tool.DrawInView(&pane);
    const CqvPoint corner = WindowPixel(Vect(1, 1, 0)), middle = WindowPixel(Vect(0, 0, 0));
    EXPECT_GT(Brightness(corner.x, h - corner.y), 0);
    EXPECT_EQ(Brightness(middle.x, h - middle.y), 0);
    ClickAt(-0.5, -1);
    ASSERT_NE(tool.GetFirstEnd().edge, nullptr);
    EXPECT_EQ(tool.GetWorldPointCount(), 1);
    // The two faces at the first-end edge show through; the others do not.
    LoadCamera();
    tool.DrawInView(&pane);
    const CqvPoint inside = WindowPixel(Vect(0, 0, 0)), below = WindowPixel(Vect(0, -2, 0)),
                   aside = WindowPixel(Vect(2, 0, 0));
    EXPECT_GT(Brightness(inside.x, h - inside.y), 0);
    EXPECT_GT(Brightness(below.x, h - below.y), 0);
    EXPECT_EQ(Brightness(aside.x, h - aside.y), 0);
    const int before = main.GetUndoCount();
    ClickAt(0.6, 1);
    EXPECT_EQ(quad->GetFaceCount(), 10);
    EXPECT_EQ(quad->GetVertexCount(), 18);
    EXPECT_EQ(quad->GetEdgeCount(), 27);
    EXPECT_FALSE(tool.GetFirstEnd().IsSet());
    ExpectOneStep(before);
}

TEST_F(SplitTool, NeighbourVertexNeedsAnInnerPoint) {
    ClickAt(-1, -1);
    ASSERT_EQ(tool.GetFirstEnd().vertex, quad->GetVertex(5));
    MoveTo(1, -1);
    EXPECT_FALSE(tool.IsHoverValid()) << "joined by an edge";
    MoveTo(1, 1);
    EXPECT_TRUE(tool.IsHoverValid()) << "the opposite corner";
    const int before = main.GetUndoCount();
    ClickAt(0.25, -0.55);
    EXPECT_EQ(tool.GetInnerPointCount(), 1);
    MoveTo(1, -1);
    EXPECT_TRUE(tool.IsHoverValid());
    ClickAt(1, -1);
    EXPECT_EQ(quad->GetFaceCount(), 10);
    EXPECT_EQ(quad->GetVertexCount(), 17);
    ExpectOneStep(before);
}

TEST_F(SplitTool, EitherClickOrderGivesTheSameSplit) {
    std::vector<std::string> results;
    for (bool reversed : {false, true}) {
        const double a[2] = {-0.5, -1}, b[2] = {0.6, 1};
        const double* first = reversed ? b : a;
        const double* last = reversed ? a : b;
        ClickAt(first[0], first[1]);
        ClickAt(-0.35, 0.2);
        ASSERT_EQ(tool.GetInnerPointCount(), 1);
        MoveTo(last[0], last[1]);
        EXPECT_TRUE(tool.IsHoverValid());
        ClickAt(last[0], last[1]);
        ASSERT_EQ(quad->GetFaceCount(), 10);
        EXPECT_TRUE(CheckMeshInvariants(quad->GetTopoMesh()));
        results.push_back(Signature(*quad));
        main.UndoGroups(1);
        ASSERT_EQ(Signature(*quad), original);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(SplitTool, InnerPointsCutAFaceAndAnEdgePointTakesAVertex) {
    ClickAt(-0.5, -0.5);
    EXPECT_TRUE(tool.IsInnerMode());
    ClickAt(0.5, -0.2);
    // Two points and Enter: nothing.
    pane.Key(VK_RETURN);
    EXPECT_EQ(Signature(*quad), original);
    EXPECT_EQ(main.GetUndoCount(), 0);
    ClickAt(0.1, 0.8);
    EXPECT_EQ(tool.GetInnerPointCount(), 3);
    pane.Key(VK_RETURN);
    EXPECT_FALSE(tool.IsInnerMode());
    EXPECT_GT(quad->GetFaceCount(), 9);
    ExpectOneStep(0);
    main.UndoGroups(1);

    // Backspace takes back the last inner point.
    ClickAt(-0.5, -0.5);
    ClickAt(0.5, -0.2);
    pane.Key(VK_BACK);
    EXPECT_EQ(tool.GetInnerPointCount(), 1);
    pane.Key(VK_BACK);
    EXPECT_FALSE(tool.IsInnerMode());

    const int before = main.GetUndoCount();
    ClickAt(-0.65, 1);
    ASSERT_NE(tool.GetFirstEnd().edge, nullptr);
    pane.Key(VK_RETURN);
    EXPECT_EQ(quad->GetVertexCount(), 17);
    EXPECT_EQ(quad->GetFaceCount(), 9);
    EXPECT_FALSE(tool.GetFirstEnd().IsSet());
    ExpectOneStep(before);
}

TEST_F(SplitTool, AutoRepeatStartsAtTheVertexUnderTheCursor) {
    host.GetToolProperties(CtfSplitTool::kToolType)->SetAutoRepeat(true);
    ClickAt(-1, -1);
    ClickAt(0.25, -0.55);
    ClickAt(1, -1);
    ASSERT_EQ(quad->GetFaceCount(), 10);
    EXPECT_EQ(tool.GetFirstEnd().vertex, quad->GetVertex(6)) << "the next split starts where this one ended";
    EXPECT_EQ(tool.GetWorldPointCount(), 1);
    // Its end: the far corner of the other half, through one inner point.
    ClickAt(0.3, 0.2);
    ClickAt(-1, 1);
    EXPECT_EQ(quad->GetFaceCount(), 11);
    EXPECT_TRUE(CheckMeshInvariants(quad->GetTopoMesh()));
}

TEST(ModelingToolClasses, TheControllerFindsTheRegisteredOnesByName) {
    const CpfClassRegistry<CqvTool>& registry = CpfClassRegistry<CqvTool>::GetInstance();
    // Made here so that their files are linked in, as the program links them.
    const CtfSplitTool split;
    const CtfExtrudeFacesTool extrude;
    const CtfCreate3DLineTool line;
    const CtfSculptTool sculpt;
    for (const CqvTool* tool : std::initializer_list<const CqvTool*>{&split, &extrude, &line, &sculpt}) {
        ASSERT_TRUE(registry.IsRegistered(tool->GetClassName())) << tool->GetClassName();
        std::unique_ptr<CqvTool> made(registry.Create(tool->GetClassName()));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetClassName(), tool->GetClassName());
    }
    for (const char* never : {"CtfBevelTool", "CtfSnapTool", "CtfSymmetryTool"})
        EXPECT_FALSE(registry.IsRegistered(never)) << never;
}

} // namespace
