// The reference distance tool driven through the dispatcher of an
// off-screen view over locators at known positions: the two ends placed on
// locators become the world space's scale points, a typed true distance
// survives a tool switch, Enter scales the document to it, Backspace and
// end drags as the tool's states say.
#include <gtest/gtest.h>

#include "MeasureToolHarness.h"
#include "scene/objects/CsgRuler.h"
#include "tools/markers/CtfReferenceDistanceTool.h"
#include "tools/markers/CtfRulerTool.h"

#include <cmath>
#include <string>

namespace {

using namespace measuretest;
using Tool = CtfReferenceDistanceTool;

constexpr std::int32_t kReferenceDistance = 15000555;

class ReferenceDistanceTool : public MeasureFixture {
protected:
    void SetUp() override {
        MeasureFixture::SetUp();
        if (IsSkipped())
            return;
        p = AddLocator(kP);
        q = AddLocator(kQ);
        r = AddLocator(kR);
        // Another tool to switch to.
        controller.AddTool(new CtfRulerTool);
    }
    double Distance(std::int32_t a, std::int32_t b) {
        const Vect d = PositionOf(b) - PositionOf(a);
        return std::sqrt(d.Dot(d));
    }
    double Shown(std::int32_t id) {
        CqvDataControl request;
        request.Init(id);
        kernel.GetValue(request);
        return request.GetDouble();
    }
    // Both ends placed by clicks on P and Q.
    Tool* StartWithPair() {
        Tool* tool = Start<Tool>();
        ClickAt(kP);
        ClickAt(kQ);
        return tool;
    }

    // 3.2 apart.
    const Vect kP{0.0, 0.0, 0.0};
    const Vect kQ{1.92, 2.56, 0.0};
    const Vect kR{-0.5, 1.5, 1.0};
    std::int32_t p = -1, q = -1, r = -1;
};

TEST_F(ReferenceDistanceTool, TwoLocatorsBecomeTheScalePointsAndStartAtTheirDistance) {
    Tool* tool = Start<Tool>();
    EXPECT_EQ(tool->GetInstructionId(), 8001024);
    ClickAt(kP);
    EXPECT_EQ(tool->GetPlacedCount(), 1);
    EXPECT_EQ(tool->GetInstructionId(), 8001025);
    ClickAt(kQ);
    EXPECT_EQ(tool->GetPlacedCount(), 2);
    EXPECT_EQ(tool->GetInstructionId(), 8001026);
    EXPECT_EQ(space.m_scalePoints[0], p);
    EXPECT_EQ(space.m_scalePoints[1], q);
    EXPECT_NEAR(space.GetScaleDistance(), 3.2, 1e-12);
    EXPECT_NEAR(space.GetReferenceDistance(), 3.2, 1e-12);
    EXPECT_NEAR(Shown(kReferenceDistance), 3.2, 1e-12);
    // Nothing of it went through the undo history.
    EXPECT_EQ(main.GetUndoCount(), 0);
}

TEST_F(ReferenceDistanceTool, ATypedDistanceSurvivesAToolSwitchAndEnterScalesToIt) {
    Tool* tool = StartWithPair();
    preferences.GetPreferences().SetDistanceUnits(0);
    TypeDouble(kReferenceDistance, 5000.0);
    EXPECT_NEAR(space.GetReferenceDistance(), 5.0, 1e-12);

    controller.ActivateToolByClass("CtfRulerTool");
    controller.ActivateToolByClass("CtfReferenceDistanceTool");
    EXPECT_NEAR(space.GetReferenceDistance(), 5.0, 1e-12);
    EXPECT_NEAR(Shown(kReferenceDistance), 5000.0, 1e-9);
    EXPECT_EQ(tool->GetPlacedCount(), 2);
    EXPECT_NEAR(tool->GetMeasuredDistance(), 3.2, 1e-12);

    view->Key(VK_RETURN);
    EXPECT_EQ(main.GetUndoCount(), 1);
    EXPECT_EQ(scene.applies, 1);
    EXPECT_NEAR(Distance(p, q), 5.0, 1e-9);
    // The tool started afresh on the scaled scene.
    EXPECT_NEAR(tool->GetMeasuredDistance(), 5.0, 1e-9);
    EXPECT_NEAR(space.GetReferenceDistance(), 5.0, 1e-9);
    main.UndoGroups(1);
    EXPECT_NEAR(Distance(p, q), 3.2, 1e-9);
}

// The world space's reference distance in every unit reads back as typed,
// and the ruler labels show it with the same factor.
TEST_F(ReferenceDistanceTool, TypedValuesRoundTripInEveryUnit) {
    StartWithPair();
    for (int unit = 0; unit <= 6; ++unit) {
        preferences.GetPreferences().SetDistanceUnits(unit);
        CsgDrawContext::SetDistanceUnits(unit);
        TypeDouble(kReferenceDistance, 12.34);
        EXPECT_NEAR(Shown(kReferenceDistance), 12.34, 1e-9) << unit;
        EXPECT_EQ(CtfRulerTool::FormatLength(space.GetReferenceDistance()), CqvString("12.34")) << unit;
    }
}

TEST_F(ReferenceDistanceTool, BackspaceAfterDraggingTheFirstEndDropsIt) {
    Tool* tool = StartWithPair();
    DragFromTo(kP, kR);
    EXPECT_EQ(tool->GetPlacedCount(), 1);
    EXPECT_EQ(tool->GetLocatorId(0), r);
    EXPECT_EQ(space.m_scalePoints[0], r);
    EXPECT_NEAR(space.GetScaleDistance(), std::sqrt(2.42 * 2.42 + 1.06 * 1.06 + 1.0), 1e-9);
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetPlacedCount(), 0);
    EXPECT_EQ(tool->GetLocatorId(0), -1);
    EXPECT_EQ(tool->GetLocatorId(1), q);
    EXPECT_EQ(tool->GetInstructionId(), 8001026);
    // Backspace never goes below nothing.
    for (int i = 0; i < 3; ++i)
        view->Key(VK_BACK);
    EXPECT_EQ(tool->GetPlacedCount(), 0);
    EXPECT_EQ(tool->GetInstructionId(), 8001024);
}

TEST_F(ReferenceDistanceTool, AnEndDraggedOffTheLocatorsStaysWhereItWas) {
    Tool* tool = StartWithPair();
    DragFromTo(kQ, Vect(-1.5, -1.0, 0.0));
    EXPECT_EQ(tool->GetPlacedCount(), 2);
    EXPECT_EQ(tool->GetLocatorId(1), q);
    EXPECT_EQ(space.m_scalePoints[1], q);
}

TEST_F(ReferenceDistanceTool, ActivationKeepsAStandingPairAndClearsIdsOfNoLocator) {
    // A pair set without an orientation, with a typed value: kept as stored.
    space.m_scalePoints[0] = p;
    space.m_scalePoints[1] = q;
    space.SetReferenceDistance(7.0);
    Tool* tool = Start<Tool>();
    EXPECT_EQ(tool->GetPlacedCount(), 2);
    EXPECT_NEAR(space.GetReferenceDistance(), 7.0, 1e-12);
    EXPECT_NEAR(space.GetScaleDistance(), 3.2, 1e-12);

    // An id that names no locator goes; the other stays.
    space.m_scalePoints[0] = 99999;
    space.m_scalePoints[1] = q;
    tool->Activate();
    EXPECT_EQ(space.m_scalePoints[0], q);
    EXPECT_EQ(space.m_scalePoints[1], -1);
    EXPECT_EQ(tool->GetPlacedCount(), 1);
    EXPECT_NEAR(tool->GetMeasuredDistance(), 1.0, 1e-12);
}

TEST_F(ReferenceDistanceTool, WithoutAWorldSpaceNothingHappensAndTheClicksAreToldWhy) {
    kernel.SetWorldSpace(nullptr);
    Tool* tool = StartWithPair();
    EXPECT_EQ(tool->GetPlacedCount(), 0);
    EXPECT_EQ(std::string(host.lastInstruction.ToCharString()).rfind("Define the world space first: ", 0), 0u)
        << host.lastInstruction.ToCharString();
    view->Key(VK_RETURN);
    view->Key(VK_BACK);
    EXPECT_EQ(main.GetUndoCount(), 0);
    EXPECT_EQ(scene.applies, 0);
    EXPECT_EQ(space.m_scalePoints[0], -1);
    Render(*tool);
}

TEST_F(ReferenceDistanceTool, EnterWithoutAPairDoesNothing) {
    Start<Tool>();
    ClickAt(kP);
    view->Key(VK_RETURN);
    EXPECT_EQ(main.GetUndoCount(), 0);
    EXPECT_EQ(scene.applies, 0);
}

} // namespace
