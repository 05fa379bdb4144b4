// The tool controller with stand-in tools and the recording host: tools made
// by class name, the Tab cycle of the transform manipulators (and its stop
// at translate with a locator selected), the keys that switch them, the
// pages of ActivateTool and the marker tools' Tab.
#include "ManipTestHarness.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "scene/objects/CsgLocator.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfSnapManip.h"

namespace {

using namespace maniptest;

// These events carry their own key numbers, not the Windows ones: VK_TAB would be 9. The arrow
// keys further down are 18 and 20 in the same numbering.
constexpr std::int32_t kTab = 4;
constexpr std::int32_t kModelling = CtfToolController::kModellingChoiceId;
constexpr std::int32_t kCalibration = CtfToolController::kCalibrationChoiceId;

class ControllerTest : public ManipFixture {
protected:
    // Which of translate, rotate, scale, snap are on, as "TRSN" letters.
    std::string Shown() {
        // Each manipulator has a fixed place in the string and leaves a dash when it is off.
        // Comparing with "-R--" therefore checks two things at once: rotate is on, and the other
        // three are off.
        std::string s;
        s += manipulators->GetTranslateManip().IsActive() ? 'T' : '-';
        s += manipulators->GetRotateManip().IsActive() ? 'R' : '-';
        s += manipulators->GetScaleManip().IsActive() ? 'S' : '-';
        s += manipulators->GetSnapManip().IsActive() ? 'N' : '-';
        return s;
    }
    // The key goes straight to the controller, past any view, and both halves are sent so that no
    // key is left held for the next press.
    void PressKey(const CqvToolEvent& key) {
        controller->OnKeyDown(key);
        controller->OnKeyUp(key);
    }
    std::pair<std::int32_t, std::int32_t> LastChoice() {
        // Calling back() on an empty vector is undefined, so a host that recorded nothing yields
        // {-1, -1}. No test expects that pair, so a missing record shows up as a plain mismatch.
        return host.choices.empty() ? std::pair<std::int32_t, std::int32_t>{-1, -1} : host.choices.back();
    }
    StandInTool* ActiveStandIn() { return dynamic_cast<StandInTool*>(controller->GetActiveTool()); }
};

TEST_F(ControllerTest, ToolsAreMadeByClassNameAndTheSelectionToolIsTheDefault) {
    EXPECT_TRUE(controller->IsToolRegistered("CtfSelectionTool"));
    EXPECT_TRUE(controller->IsToolRegistered("CtfMarkerTool"));
    // Classes nobody built are skipped: a name of the table missing from the
    // registry is missing from the controller.
    for (const char* name : {"CtfRulerTool", "CtfIntegrationTool", "CtfEmptyTool", "CtfSnapWSTool",
                             "CtfAttachImageToPatchTool", "CtfReferenceDistanceTool"}) {
        // Which of these classes are registered depends on what is linked into the test program.
        // The check asks for agreement with the registry, so it holds for a class that is present
        // as well as for one that is absent.
        const bool built = CpfClassRegistry<CqvTool>::GetInstance().IsRegistered(name);
        EXPECT_EQ(controller->IsToolRegistered(name), built) << name;
    }
    EXPECT_TRUE(controller->IsDefaultTool("CtfSelectionTool"));
    EXPECT_TRUE(controller->IsSecondaryRegistered("CtfToolRectTracker"));
    EXPECT_TRUE(controller->IsSecondaryRegistered("CtfOrbitTool"));
    for (const char* name : {"CtfManipTranslate", "CtfManipRotate", "CtfManipScale", "CtfSnapManip"})
        EXPECT_TRUE(controller->IsManipulatorRegistered(name)) << name;
    EXPECT_EQ(controller->GetContextMenu(Key(kTab)), 195);
}

TEST_F(ControllerTest, TabCyclesTranslateRotateScaleAndBack) {
    AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    EXPECT_EQ(Shown(), "T---");
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 1));
    // Each row is the state after one more press, starting from translate with choice 1. The third
    // row is translate again, so three presses prove the whole circle and its wrap-around.
    const std::pair<const char*, int> steps[] = {{"-R--", 2}, {"--S-", 3}, {"T---", 1}};
    for (const auto& [shown, choice] : steps) {
        PressKey(Key(kTab));
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(LastChoice(), std::make_pair(kModelling, choice));
    }
    // The key still reaches the target afterwards.
    auto* selection = dynamic_cast<StandInTool*>(controller->GetDefaultTool());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(std::count(selection->log.begin(), selection->log.end(), "Key"), 3);
}

TEST_F(ControllerTest, WithALocatorSelectedTabStopsAtTranslate) {
    AddBox(Vect(0.0, 0.0, 0.0));
    auto* locator = new CsgLocator(main.GetDatabase());
    main.GetDatabase()->AddEntity(locator, false);
    scene.SelectEntity(locator, false);
    controller->ShowTranslate();
    // At translate the picture looks the same whether Tab did nothing or switched translate on
    // again. The number of recorded choices tells the two apart: it must not grow.
    const std::size_t choices = host.choices.size();
    PressKey(Key(kTab));
    EXPECT_EQ(Shown(), "T---");
    EXPECT_EQ(host.choices.size(), choices);
    // This is the case that differs from the plain cycle, where Tab leads from rotate to scale.
    // From scale, below, both rules lead to translate.
    controller->ShowRotate();
    PressKey(Key(kTab));
    EXPECT_EQ(Shown(), "T---");
    controller->ShowScale();
    PressKey(Key(kTab));
    EXPECT_EQ(Shown(), "T---");
}

TEST_F(ControllerTest, CtrlShiftLSwitchesEveryManipulatorOff) {
    AddBox(Vect(0.0, 0.0, 0.0));
    for (auto show : {&CtfToolController::ShowRotate, &CtfToolController::ShowSnapManipulator}) {
        (controller.get()->*show)();
        // Guards the check after the key press: "----" proves something only if a manipulator was
        // on before.
        EXPECT_NE(Shown(), "----");
        PressKey(Char('l', CqvToolEvent::kCtrl | CqvToolEvent::kShift));
        EXPECT_EQ(Shown(), "----");
        EXPECT_EQ(controller->GetPickedManipulator(), nullptr);
    }
    // Without both modifiers the letter changes nothing.
    controller->ShowRotate();
    PressKey(Char('l', CqvToolEvent::kCtrl));
    EXPECT_EQ(Shown(), "-R--");
}

TEST_F(ControllerTest, ActivateToolShowsThePageOfTheClass) {
    struct Case {
        const char* className;
        int step;
        std::int32_t mode;
        // -1 stands for "no page is shown at all". 0 is a page like the others and has to be
        // recorded by the host.
        int page;
    };
    const Case cases[] = {
        {"CtfCalibMarkerTool", 4, CsgScene::kObjectMode, 0},
        {"CtfMarkerTool", 4, CsgScene::kObjectMode, 13},
        {"CtfCubicObjectPlacementTool", 4, CsgScene::kObjectMode, 4},
        {"CtfSplitTool", 4, CsgScene::kObjectMode, 7},
        {"CtfRulerTool", 4, CsgScene::kObjectMode, 12},
        {"CtfSnapWSTool", 4, CsgScene::kObjectMode, 15},
        {"CtfBevelTool", 4, CsgScene::kObjectMode, 11},
        {"CtfSomethingElse", 4, CsgScene::kObjectMode, 0},
        {"CtfSelectionTool", 4, CsgScene::kObjectMode, 8},
        {"CtfSelectionTool", 5, CsgScene::kFaceMode, 9},
        {"CtfSelectionTool", 5, CsgScene::kObjectMode, 0},
        {"CtfSelectionTool", 5, CsgScene::kEdgeMode, -1},
    };
    for (const Case& c : cases) {
        // Clearing first makes the one-element comparison mean exactly one page change for this
        // row. Step and selection mode are set before the activation because the page depends on
        // them; set later, a row would be judged with the values of the row before it.
        host.pages.clear();
        host.step = c.step;
        scene.SetSelectionMode(c.mode);
        controller->ActivateTool(c.className);
        if (c.page < 0)
            EXPECT_TRUE(host.pages.empty()) << c.className;
        else
            EXPECT_EQ(host.pages, std::vector<int>{c.page}) << c.className << " in step " << c.step;
    }
    // The world-space tool and the selection tool outside texturing set the
    // modelling-tool choice.
    host.step = 4;
    // The table left the step at 5, hence the return to 4. The 19 comes first so that the 0
    // expected next is seen to be a new record.
    controller->ActivateTool("CtfSnapWSTool");
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 19));
    controller->ActivateTool("CtfSelectionTool");
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 0));
}

TEST_F(ControllerTest, TheSelectionToolShowsThePageOfThePickedManipulator) {
    AddBox(Vect(0.0, 0.0, 0.0));
    const std::pair<void (CtfToolController::*)(), int> cases[] = {
        {&CtfToolController::ShowTranslate, 5},
        {&CtfToolController::ShowScale, 5},
        {&CtfToolController::ShowSnapManipulator, 17},
    };
    for (const auto& [show, page] : cases) {
        (controller.get()->*show)();
        // Cleared after the manipulator is shown, so that the comparison covers just what the
        // activation does. The class name is the same in all rows; the page follows the picked
        // manipulator, 5 or 17.
        host.pages.clear();
        controller->ActivateTool("CtfSelectionTool");
        EXPECT_EQ(host.pages, std::vector<int>{page});
    }
    // Without a main window no page changes.
    host.mainWindow = false;
    host.pages.clear();
    controller->ActivateTool("CtfMarkerTool");
    EXPECT_TRUE(host.pages.empty());
}

TEST_F(ControllerTest, TabFromTheMarkerToolsSwitchesBetweenThemByWorkflowStep) {
    // The step decides the partner of the locator tool. In step 2 the cycle starts at
    // CtfMarkerTool but comes back to CtfCalibMarkerTool; in step 4, below, the same presses
    // return to CtfMarkerTool and report modelling choices instead of calibration ones.
    host.step = 2;
    controller->ActivateTool("CtfMarkerTool");
    PressKey(Key(kTab));
    EXPECT_TRUE(controller->IsActiveTool("CtfEditLocatorTool"));
    EXPECT_EQ(LastChoice(), std::make_pair(kCalibration, 3));
    PressKey(Key(kTab));
    EXPECT_TRUE(controller->IsActiveTool("CtfCalibMarkerTool"));
    EXPECT_EQ(LastChoice(), std::make_pair(kCalibration, 1));
    // From the calibration marker tool too.
    PressKey(Key(kTab));
    EXPECT_TRUE(controller->IsActiveTool("CtfEditLocatorTool"));
    EXPECT_EQ(LastChoice(), std::make_pair(kCalibration, 3));

    host.step = 4;
    controller->ActivateTool("CtfMarkerTool");
    PressKey(Key(kTab));
    EXPECT_TRUE(controller->IsActiveTool("CtfEditLocatorTool"));
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 14));
    PressKey(Key(kTab));
    EXPECT_TRUE(controller->IsActiveTool("CtfMarkerTool"));
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 13));
}

TEST_F(ControllerTest, StartingATransformToolSwitchesTheManipulatorsOff) {
    AddBox(Vect(0.0, 0.0, 0.0));
    // Rotate is switched on first, so that "----" after StartSplit shows a change and not the
    // initial state.
    controller->ShowRotate();
    controller->StartSplit();
    EXPECT_EQ(Shown(), "----");
    EXPECT_TRUE(controller->IsActiveTool("CtfSplitTool"));
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 6));
    controller->StartExtrude();
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 7));
    controller->StartCreateFace();
    EXPECT_EQ(LastChoice(), std::make_pair(kModelling, 8));
}

TEST_F(ControllerTest, ArrowKeysCycleTheOrientationModeThroughTheManipulatorsRecord) {
    AddBox(Vect(0.0, 0.0, 0.0));
    controller->ShowTranslate();
    CtfkToolProperties* record = host.GetToolProperties(5);
    // The mode is static and may hold a value from an earlier test, so the start is read and not
    // assumed. Expected values are relative to it: from 2 the three presses give (2 + 1) % 3 = 0,
    // then 1, then 2.
    const int first = CtfManipTransformGeneral::GetOrientationMode();
    EXPECT_EQ(first, record->GetOrientationMode());
    constexpr std::int32_t kLeft = 18, kRight = 20;
    for (int i = 1; i <= 3; ++i) {
        host.calls.clear();
        // The middle press uses the right arrow and the others the left one, yet the expected mode
        // goes up by one each time: both arrows step in the same direction.
        PressKey(Key(i == 2 ? kRight : kLeft));
        EXPECT_EQ(CtfManipTransformGeneral::GetOrientationMode(), (first + i) % 3);
        EXPECT_EQ(record->GetOrientationMode(), (first + i) % 3);
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "RefreshToolData 5"), 1);
    }
    EXPECT_EQ(CtfManipTransformGeneral::GetOrientationMode(), first);
    // With Ctrl the arrows leave it alone.
    PressKey(Key(kLeft, CqvToolEvent::kCtrl));
    EXPECT_EQ(CtfManipTransformGeneral::GetOrientationMode(), first);
}

TEST_F(ControllerTest, AManipulatorFollowsTheSelectionOnlyWhileSwitchedOn) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0), false);
    CtfManipTranslate& translate = manipulators->GetTranslateManip();
    scene.SelectEntity(box, true);
    // Selecting while the manipulator is off gives it no target. ShowTranslate then picks up the
    // selection that already exists, without a new selection event.
    EXPECT_EQ(translate.GetTarget(), nullptr);
    controller->ShowTranslate();
    EXPECT_EQ(translate.GetTarget(), box);
    scene.DeselectEntity(box, true);
    EXPECT_FALSE(translate.HasTargets());
    scene.SelectEntity(box, true);
    EXPECT_EQ(translate.GetTarget(), box);
    EXPECT_TRUE(translate.IsDisplayed());
    controller->ShowManipulator(CtfToolController::kNone);
    EXPECT_FALSE(translate.IsDisplayed());
    // Switched off, it no longer follows.
    scene.DeselectEntity(box, true);
    // The targets from before the switch-off are still held although the box is deselected. While
    // a manipulator is off, HasTargets therefore says nothing about the current selection.
    EXPECT_TRUE(translate.HasTargets());
}

} // namespace
