// The ruler tool driven through the dispatcher of an off-screen view: the
// measure texts in every unit, placing rulers point by point onto locators,
// Backspace, the finished ruler as one undo step that the tool then holds,
// dragging its ends without undo steps, and pixel probes of its drawing.
#include <gtest/gtest.h>

#include "MeasureToolHarness.h"
#include "database/elements/CqvMapIterator.h"
#include "foundation/text/CqvMessageServer.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "tools/markers/CtfRulerTool.h"

#include <cmath>

namespace {

using namespace measuretest;

TEST(RulerTexts, UnitsAndDecimals) {
    struct Row {
        bool angle;
        int unit;
        int decimals;
        double value;
        const char* text;
    };
    const double right = M_PI / 2.0;
    const Row rows[] = {
        {false, 0, 2, 1.5, "1500.00"},
        {false, 1, 1, 0.25, "25.0"},
        {false, 2, 3, 2.0, "2.000"},
        {false, 3, 2, 1500.0, "1.50"},
        {false, 4, 3, 1.0, "39.370"},
        {false, 5, 0, 1.0, "3"},
        {false, 6, 4, 1609.34, "1.0000"},
        {false, 42, 2, 2.5, "2.50"},
        // The decimals come from a user-edited file: held to 0 to 5.
        {false, 2, -4, 2.7, "3"},
        {false, 2, 40, 1.0, "1.00000"},
        {true, 9, 2, right, "100.00"},
        {true, 8, 1, right, "90.0"},
        {true, 7, 3, right, "1.571"},
        {true, 3, 2, right, "1.57"},
    };
    const int units = CsgDrawContext::GetDistanceUnits();
    const int angles = CsgDrawContext::GetAngleUnits();
    const int decimals = CsgDrawContext::GetMeasurementDecimals();
    for (const Row& r : rows) {
        CsgDrawContext::SetMeasurementDecimals(r.decimals);
        if (r.angle)
            CsgDrawContext::SetAngleUnits(r.unit);
        else
            CsgDrawContext::SetDistanceUnits(r.unit);
        const CqvString text =
            r.angle ? CtfRulerTool::FormatAngle(r.value) : CtfRulerTool::FormatLength(r.value);
        EXPECT_EQ(text, CqvString(r.text)) << r.unit << " " << r.decimals;
    }
    CsgDrawContext::SetDistanceUnits(units);
    CsgDrawContext::SetAngleUnits(angles);
    CsgDrawContext::SetMeasurementDecimals(decimals);
}

class RulerTool : public MeasureFixture {
protected:
    void SetUp() override {
        MeasureFixture::SetUp();
        if (IsSkipped())
            return;
        CsgDrawContext::SetShowRulers(true);
        // Points exactly on the locators: no axis guides, no distance steps.
        CtfkToolProperties* record = host.GetToolProperties(CtfRulerTool::kPropertiesIndex);
        record->SetSnapAxis(false);
        record->SetSnapToDistance(false);
        p = AddLocator(kP);
        q = AddLocator(kQ);
        r = AddLocator(kR);
        tool = Start<CtfRulerTool>();
        follower.tool = tool;
    }
    void TearDown() override {
        follower.tool = nullptr;
        MeasureFixture::TearDown();
    }
    std::vector<CsgRuler*> Rulers() {
        std::vector<CsgRuler*> out;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* ruler = dynamic_cast<CsgRuler*>(it.GetCurrent()))
                out.push_back(ruler);
        return out;
    }
    static double Distance(const Vect& a, const Vect& b) {
        const Vect d = b - a;
        return std::sqrt(d.Dot(d));
    }
    // A ruler in the scene, selected and held as the controller would.
    template <class R> R* HoldSceneRuler(R* ruler) {
        Db().AddEntity(ruler, false);
        scene.SelectEntity(ruler, false);
        tool->Refresh();
        return ruler;
    }
    static CqvColor ColourAt(int x, int y) {
        unsigned char rgb[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, h - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return CqvColor(rgb[0], rgb[1], rgb[2]);
    }
    // The strongest red around a pixel, where only the tool colour is red.
    static int RedNear(const CqvPoint& at) {
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const CqvColor c = ColourAt(at.x + dx, at.y + dy);
                if (c.green < 60 && c.blue < 60)
                    best = std::max<int>(best, c.red);
            }
        return best;
    }

    const Vect kP{0.0, 0.0, 0.0};
    const Vect kQ{1.5, 0.0, 0.0};
    const Vect kR{0.0, 1.2, 0.4};
    std::int32_t p = -1, q = -1, r = -1;
    CtfRulerTool* tool = nullptr;
    SelectionFollower follower;
};

TEST_F(RulerTool, ADistanceRulerBecomesOneUndoStepSelectedAndHeld) {
    tool->SetMode(1);
    ASSERT_TRUE(tool->IsCreating());
    EXPECT_EQ(tool->GetInstructionId(), 8001018);
    const int steps = main.GetUndoCount();
    ClickAt(kP);
    EXPECT_EQ(tool->GetPointIndex(), 1);
    EXPECT_EQ(tool->GetInstructionId(), 8001019);
    EXPECT_TRUE(Rulers().empty());
    ClickAt(kQ);
    EXPECT_EQ(main.GetUndoCount(), steps + 1);
    const std::vector<CsgRuler*> rulers = Rulers();
    ASSERT_EQ(rulers.size(), 1u);
    auto* ruler = dynamic_cast<CsgDistanceRuler*>(rulers[0]);
    ASSERT_NE(ruler, nullptr);
    EXPECT_TRUE(ruler->IsSelected());
    EXPECT_NEAR(ruler->GetLength(), 1.5, 1e-9);
    EXPECT_EQ(tool->GetHeldDistanceRuler(), ruler);
    EXPECT_TRUE(tool->IsEditing());
    EXPECT_FALSE(tool->IsCreating());
    EXPECT_EQ(tool->GetInstructionId(), 8001017);
    EXPECT_EQ(host.lastInstruction, CqvMessageServer::GetInstance().GetMessage(8001017));

    // Its end dragged onto another locator: straight into the object.
    DragFromTo(kQ, kR);
    EXPECT_EQ(main.GetUndoCount(), steps + 1);
    EXPECT_NEAR(ruler->GetLength(), Distance(kP, kR), 1e-9);
    EXPECT_NEAR(Distance(ruler->LocalToWorld(ruler->GetStartPoint()), kP), 0.0, 1e-9);

    // Undo takes the ruler away and the tool forgets it.
    main.UndoGroups(1);
    EXPECT_TRUE(Rulers().empty());
    tool->ClearRulers();
    EXPECT_EQ(tool->GetHeldDistanceRuler(), nullptr);
}

TEST_F(RulerTool, AnAngleRulerTakesThreePointsAndBackspaceStopsAtTheFirst) {
    tool->SetMode(2);
    ClickAt(kP);
    ClickAt(kQ);
    EXPECT_EQ(tool->GetPointIndex(), 2);
    EXPECT_EQ(tool->GetInstructionId(), 8001022);
    const std::int32_t expected[] = {8001021, 8001020, 8001020};
    for (std::int32_t id : expected) {
        view->Key(VK_BACK);
        EXPECT_EQ(tool->GetInstructionId(), id);
    }
    EXPECT_EQ(tool->GetPointIndex(), 0);
    ClickAt(kP);
    ClickAt(kQ);
    ClickAt(kR);
    const std::vector<CsgRuler*> rulers = Rulers();
    ASSERT_EQ(rulers.size(), 1u);
    auto* angle = dynamic_cast<CsgAngleRuler*>(rulers[0]);
    ASSERT_NE(angle, nullptr);
    EXPECT_NEAR(angle->GetAngle(), M_PI / 2.0, 1e-9);
    EXPECT_EQ(tool->GetHeldAngleRuler(), angle);

    // Distance ruler: Backspace returns to its start, never below.
    tool->SetMode(1);
    ClickAt(kP);
    EXPECT_EQ(tool->GetPointIndex(), 1);
    for (int i = 0; i < 2; ++i) {
        view->Key(VK_BACK);
        EXPECT_EQ(tool->GetPointIndex(), 0);
        EXPECT_EQ(tool->GetInstructionId(), 8001018);
    }
}

TEST_F(RulerTool, WithoutAHeldRulerActivationAndEnterInModeZeroSelect) {
    // Mode 0 from the start: nothing to place, clicks select, and the
    // Assistant says so, also after another mode.
    EXPECT_FALSE(tool->IsCreating());
    EXPECT_TRUE(tool->IsEditing());
    for (int mode : {0, 2, 0}) {
        tool->SetMode(mode);
        const std::int32_t expected = mode == 0 ? 8001017 : 8001020;
        EXPECT_EQ(tool->GetInstructionId(), expected) << mode;
        EXPECT_EQ(host.lastInstruction, CqvMessageServer::GetInstance().GetMessage(expected)) << mode;
    }
    tool->SetMode(0);
    view->Key(VK_RETURN);
    EXPECT_FALSE(tool->IsCreating());
    ClickAt(kP);
    EXPECT_TRUE(Rulers().empty());
    // Modes 1 and 2 start their preview ruler.
    for (int mode : {1, 2}) {
        tool->SetMode(mode);
        tool->Deactivate();
        tool->Activate();
        EXPECT_TRUE(tool->IsCreating());
        EXPECT_EQ(mode == 1, tool->GetHeldDistanceRuler() != nullptr);
        EXPECT_EQ(mode == 2, tool->GetHeldAngleRuler() != nullptr);
        view->Key(VK_RETURN);
        EXPECT_TRUE(tool->IsCreating());
    }
}

TEST_F(RulerTool, AnEndOnRulerStillDrawsItsDimensionLine) {
    host.colours["TF-ToolColor"] = {255, 0, 0};
    const Vect v = camera.LocalToWorldVector(Vect(0.0, 0.0, -1.0));
    const Vect a(0.3, 0.2, 0.0);
    auto* ruler = HoldSceneRuler(new CsgDistanceRuler(a, a - v * 2.0));
    ASSERT_EQ(tool->GetHeldDistanceRuler(), ruler);
    Render(*tool);
    // Offset along d x X: the extension line from the ruler to the
    // dimension line shows beside the end-on ruler.
    const Vect d = v * -2.0;
    Vect n = d.Cross(Vect(1.0, 0.0, 0.0));
    n = n * (1.0 / std::sqrt(n.Dot(n)));
    const double s = context.GetWorldSizeOfPixels(a, 12);
    EXPECT_GT(RedNear(Pixel(a + n * (s * 0.6))), 150);
    EXPECT_GT(RedNear(Pixel(a + n * s)), 150);
}

TEST_F(RulerTool, TheArcRadiusIsHalfTheShorterArm) {
    host.colours["TF-ToolColor"] = {255, 0, 0};
    camera.GetTransformParams().Reset();
    camera.GetTransformParams().SetTranslation(Vect(0.0, 0.0, 10.0));
    // Arms along x (2.4) and -y (4): radius 1.2, 24 pixels.
    HoldSceneRuler(new CsgAngleRuler(Vect(), Vect(2.4, 0.0, 0.0), Vect(0.0, -4.0, 0.0)));
    ASSERT_NE(tool->GetHeldAngleRuler(), nullptr);
    Render(*tool);
    const double t = -M_PI / 3.0;
    const Vect dir(std::cos(t), std::sin(t), 0.0);
    for (double radius : {0.5, 0.9, 1.1})
        EXPECT_GT(RedNear(Pixel(dir * radius)), 20) << radius;
    for (double radius : {1.35, 1.6, 1.9})
        EXPECT_EQ(RedNear(Pixel(dir * radius)), 0) << radius;
}

} // namespace
