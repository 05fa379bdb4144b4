// The workflow bar on the screen: the tabs of the six steps with their
// toolbars and the standard toolbar beside them, laid out in the bar; the
// tabs enabled by what the document holds; each step readying its tools
// when its tab is chosen; every button's command, pictures and tool tip;
// and the tool choices of the step toolbars.
#include "WorkflowBarSupport.h"
#include "XInputSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include <QAction>
#include <QStandardPaths>

#include <functional>

#include "app/browser/CtfSBItem.h"
#include "app/browser/CtfSceneBrowser.h"
#include "app/dialogs/CtfToolPropWnd.h"
#include "app/shell/CtfHelpCtrl.h"
#include "app/shell/CtfHelpWnd.h"
#include "app/kernels/CtfWorkFlowCtrlNotifier.h"
#include "app/toolbars/tfStepTools.h"
#include "kernel/data/CqvPublisher.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/graph/CsgDrawContext.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/lists/CgdTabCtrl.h"
#include "toolkit/lists/CgdTabCtrlButton.h"
#include "toolkit/widgets/CgdWidgetSet.h"

using namespace workflowtest;

namespace {

CqvRect RectInParent(CgdWidget* widget) {
    CqvRect rect;
    widget->GetRectInParent(rect);
    return rect;
}

std::string Text(const CqvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST_F(WorkflowBarTest, TheBarPlacesTabsSeparatorAndStandardToolbarForEachWidth) {
    ASSERT_TRUE(Start());
    CtfMainToolbar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Frame().GetWorkflowControlBar()->windowTitle().toStdString(), "Workflow steps");
    EXPECT_EQ(Frame().GetWorkflowBar(), bar);
    ASSERT_NE(bar->GetWorkflowCtrl(), nullptr);
    ASSERT_NE(bar->GetSeparator(), nullptr);
    ASSERT_NE(bar->GetStandardToolbar(), nullptr);
    // Children 0, 1 and 2 in this order.
    ASSERT_NE(bar->GetChildren(), nullptr);
    ASSERT_EQ(bar->GetChildren()->size(), 3u);
    EXPECT_EQ(bar->FindChild(0), bar->GetWorkflowCtrl());
    EXPECT_EQ(bar->FindChild(1), bar->GetSeparator());
    EXPECT_EQ(bar->FindChild(2), bar->GetStandardToolbar());
    EXPECT_EQ(bar->GetWorkflowCtrl()->GetPageMargin(), 2);

    // The standard toolbar takes the size its layout asks for at 100 pixels:
    // three 28-pixel buttons in a row, two rows.
    CtfStandardToolbar* standard = bar->GetStandardToolbar();
    const CqvSize asked = standard->GetLayout()->Flow(100, false);
    EXPECT_EQ(bar->GetStandardWidth(), asked.width);
    EXPECT_EQ(bar->GetStandardHeight(), asked.height);
    EXPECT_EQ(asked.width, 1 + 3 * 28 + 2 + 1);
    EXPECT_EQ(asked.height, 1 + 2 * 28 + 1 + 1);
    EXPECT_EQ(standard->GetSize().width, asked.width);
    EXPECT_EQ(standard->GetSize().height, asked.height);
    // New, Open and Save in the first row, Undo and Redo in the second, all inside.
    std::vector<CqvRect> buttons;
    for (const auto& [id, child] : *standard->GetChildren())
        buttons.push_back(RectInParent(child));
    ASSERT_EQ(buttons.size(), 5u);
    for (const CqvRect& r : buttons) {
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, asked.width);
        EXPECT_LE(r.bottom, asked.height);
    }
    EXPECT_EQ(buttons[2].top, buttons[0].top);
    EXPECT_GT(buttons[3].top, buttons[0].top);
    EXPECT_EQ(buttons[3].left, buttons[0].left);

    const int ws = bar->GetStandardWidth(), hs = bar->GetStandardHeight();
    const int wsep = bar->GetSeparator()->GetSize().width;
    ASSERT_GT(wsep, 0);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{420, 70}, Case{800, 70}, Case{1175, 81}}) {
        SCOPED_TRACE(c.width);
        bar->SetSize(c.width, c.height, true);
        QApplication::processEvents();
        const int x = c.width - 2 * 8 - 5 - ws - wsep;
        EXPECT_EQ(Text(RectInParent(bar->GetWorkflowCtrl())), Text(CqvRect(5, 5, x, c.height - 5)));
        EXPECT_EQ(Text(RectInParent(bar->GetSeparator())),
                  Text(CqvRect(x + 8, 5, x + 8 + wsep, c.height - 5)));
        const int top = (c.height - hs) / 2;
        EXPECT_EQ(Text(RectInParent(standard)), Text(CqvRect(c.width - ws - 5, top, c.width - 5, top + hs)));
    }
}

// The tops of the bar's children that take part in its rows, in child order.
std::vector<int> RowTops(CgdToolBarCtrl* bar) {
    std::vector<int> tops;
    for (const auto& [id, child] : *bar->GetChildren())
        if (bar->GetCommand(id) != -1)
            tops.push_back(RectInParent(child).top);
    return tops;
}

TEST_F(WorkflowBarTest, EachStepToolbarFlowsItsButtonsInTheWidthOfItsPage) {
    ASSERT_TRUE(Start());
    CtfWorkflowCtrl* tabs = Tabs();
    ASSERT_NE(tabs, nullptr);
    Bar()->SetSize(900, 70, true);
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        tabs->SetCurrentTab(step);
        CtfToolBarGenericCtrl* bar = tabs->GetStepToolbar(step);
        // The page fills the tab widget's page area, and one row holds every button.
        EXPECT_EQ(bar->GetSize().width, tabs->GetPageSet()->GetSize().width);
        const std::vector<int> tops = RowTops(bar);
        ASSERT_FALSE(tops.empty());
        for (int top : tops)
            EXPECT_EQ(top, tops.front());
        // After the lead-in and the margin.
        const CqvRect first = RectInParent(bar->FindChild(bar->GetChildren()->begin()->first));
        EXPECT_EQ(first.left, 5);
        EXPECT_EQ(first.right - first.left, 6);
    }
    // Narrower, the modelling step's buttons wrap to a second row.
    Bar()->SetSize(360, 70, true);
    tabs->SetCurrentTab(4);
    const std::vector<int> tops = RowTops(tabs->GetStepToolbar(4));
    EXPECT_GT(tops.back(), tops.front());
}

TEST_F(WorkflowBarTest, TheBarSitsAtTheTopAndGoesInFullScreen) {
    ASSERT_TRUE(Start());
    CtkControlBar* bar = Frame().GetWorkflowControlBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Frame().toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->GetId(), 59433);
    EXPECT_EQ(Frame().GetParentFrame(), bar);
    EXPECT_FALSE(bar->isHidden());
    // Docked, the bar spans the frame.
    QApplication::processEvents();
    EXPECT_GT(Bar()->GetSize().width, Frame().width() - 40);
    EXPECT_EQ(Bar()->GetSize().height, 70);
    // No "Close" for the user in the frame's menu of bars.
    EXPECT_FALSE(bar->toggleViewAction()->isEnabled());
    EXPECT_TRUE(Frame().OnCmdMsg(815));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(Frame().OnCmdMsg(815));
    EXPECT_FALSE(bar->isHidden());
}

TEST_F(WorkflowBarTest, TheTabsFollowTheFlagsOfTheLastNotifier) {
    ASSERT_TRUE(Start());
    CtfWorkflowCtrl* tabs = Tabs();
    ASSERT_NE(tabs, nullptr);
    // The idle pass tells the tabs what the document holds: nothing, then a model.
    CpfQtBackend::GetInstance().RunIdle();
    EXPECT_EQ(EnabledTabs(), "100000");
    AddCube();
    CpfQtBackend::GetInstance().RunIdle();
    EXPECT_EQ(EnabledTabs(), "100010");
    struct Case {
        bool shots, model, calibrated;
        const char* enabled; // tabs 1 to 6
    };
    const Case cases[] = {
        {false, false, false, "100000"}, {true, false, false, "110000"}, {false, true, false, "100010"},
        {false, false, true, "101101"},  {true, true, true, "111111"},   {true, false, false, "110000"},
    };
    for (const Case& c : cases) {
        CtfWorkFlowCtrlNotifier flags(c.shots, c.model, c.calibrated);
        CqvPublisher::Publish(flags);
        EXPECT_EQ(EnabledTabs(), c.enabled) << c.shots << c.model << c.calibrated;
        // The page goes with its tab.
        EXPECT_EQ(tabs->GetPageSet()->FindChild(2)->IsEnabled(), c.enabled[1] == '1');
    }
    // Another sub id of the same class is ignored, published or handed over.
    CqvNotifier other(CtfWorkFlowCtrlNotifier::kClassId, 51);
    CqvPublisher::Publish(other);
    tabs->Notify(other);
    EXPECT_EQ(EnabledTabs(), "110000");

    // The current tab stays, even disabled.
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 2, true);
    ASSERT_EQ(tabs->GetCurrentTab(), 2);
    CtfWorkFlowCtrlNotifier none(false, false, false);
    CqvPublisher::Publish(none);
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    EXPECT_EQ(EnabledTabs(), "100000");
}

TEST_F(WorkflowBarTest, AtStartUpTheFirstTabIsCurrentWithoutActivatingItsStep) {
    ASSERT_TRUE(Start());
    CtfWorkflowCtrl* tabs = Tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_EQ(GetWorkflowStep(), 1);
    EXPECT_EQ(tabs->GetCurrentStepToolbar(), tabs->GetStepToolbar(1));
    EXPECT_EQ(tabs->GetStepToolbar(0), nullptr);
    EXPECT_EQ(tabs->GetStepToolbar(7), nullptr);
    const char* titles[] = {"  Load Images  ", "  Calibration  ", "  Measuring  ",
                            "  Modeling  ",    "  Texturing  ",   "  Export  "};
    const char* classes[] = {"CtfPhotographingToolbarCtrl", "CtfCalibratingToolbarCtrl",
                             "CtfMeasuringToolbarCtrl",     "CtfModelingToolbarCtrl",
                             "CtfTexturingToolbarCtrl",     "CtfExportingToolbarCtrl"};
    for (int step = 1; step <= 6; ++step) {
        ASSERT_NE(tabs->GetTabCtrl()->GetTabButton(step), nullptr);
        EXPECT_EQ(std::string(tabs->GetTabCtrl()->GetTabButton(step)->GetName().ToCharString()),
                  titles[step - 1]);
        ASSERT_NE(tabs->GetStepToolbar(step), nullptr);
        EXPECT_STREQ(tabs->GetStepToolbar(step)->GetClassName(), classes[step - 1]);
        EXPECT_EQ(tabs->GetPageSet()->FindChild(step), tabs->GetStepToolbar(step));
        EXPECT_EQ(tabs->GetStepToolbar(step)->GetLayoutMode(), 2);
    }
    // The photographing toolbar gave the empty tool its key hints and help;
    // the step's own activation (the instruction) has not run.
    CtfEmptyTool* empty = EmptyTool();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Str(empty->keyHintsText), "[Ctrl+L] : Load Images ...");
    EXPECT_EQ(empty->helpMessageId, 8001067);
    EXPECT_TRUE(empty->instructionText.IsEmpty());
    EXPECT_NE(Tools().GetActiveTool(), static_cast<CqvTool*>(empty));

    // Choosing the tab already current activates nothing either.
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 1, true);
    EXPECT_TRUE(empty->instructionText.IsEmpty());
    // Another tab and back: now the first step is activated.
    EnableAllTabs();
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 6, true);
    EXPECT_EQ(Str(empty->instructionText), "Export Scene");
    EXPECT_EQ(Str(empty->keyHintsText), "...");
    EXPECT_EQ(empty->helpMessageId, 8001070);
    EXPECT_EQ(ActiveClass(), "CtfEmptyTool");
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 1, true);
    EXPECT_EQ(GetWorkflowStep(), 1);
    EXPECT_EQ(
        Str(empty->instructionText),
        "Start by loading at least two photographs of the same object (seen from different view points).");
    EXPECT_EQ(Str(empty->keyHintsText), "[Ctrl+L] : Load Images ...");
    // The loading step leaves the help as the export step set it.
    EXPECT_EQ(empty->helpMessageId, 8001070);
    EXPECT_EQ(ActiveClass(), "CtfEmptyTool");
}

// The tabs show the step of the document in the window: a new document's
// first step (the last project's tab and toolbar stayed), an opened
// project's recorded step, and the first step for a project that records none.
TEST_F(WorkflowBarTest, ANewOrOpenedDocumentShowsTheTabOfItsStep) {
    ASSERT_TRUE(Start());
    AddCube();
    EnableAllTabs();
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 5, true);
    const std::string texturing = home + "/texturing.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(texturing.c_str())));
    std::string text = shelltest::ReadFile(texturing);
    const std::size_t at = text.find("<VSTR n=\"TF-Step\"");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, text.find("/>", at) + 2 - at);
    const std::string unrecorded = home + "/unrecorded.qvi";
    shelltest::WriteFile(unrecorded, text);

    struct Case {
        const char* what;
        std::function<bool()> act;
        int step;
    } cases[] = {
        {"File > New", [&] { return app->OnFileNew(); }, 1},
        {"a project saved in Texturing", [&] { return app->OpenDocumentFile(CqvString(texturing.c_str())); }, 5},
        {"a project without its step", [&] { return app->OpenDocumentFile(CqvString(unrecorded.c_str())); }, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.act()) << c.what;
        QApplication::processEvents();
        EXPECT_EQ(GetWorkflowStep(), c.step) << c.what;
        EXPECT_EQ(Tabs()->GetCurrentTab(), c.step) << c.what;
        EXPECT_EQ(Tabs()->GetCurrentStepToolbar(), Tabs()->GetStepToolbar(c.step)) << c.what;
        if (c.step == 1) {
            EXPECT_EQ(ActiveClass(), "CtfEmptyTool") << c.what;
            EXPECT_EQ(Str(EmptyTool()->instructionText).rfind("Start by loading", 0), 0u) << c.what;
        }
    }
}

TEST_F(WorkflowBarTest, MeasuringShowsTheRulersMeasurementsUntilTheNextTab) {
    ASSERT_TRUE(Start());
    EnableAllTabs();
    // Magenta: no axis or grid of the view has it.
    const unsigned char magenta[3] = {255, 0, 255}; // blue, green, red
    unsigned char kept[3];
    CsgDrawContext::GetRulerColor(kept);
    CsgDrawContext::SetRulerColor(magenta);
    auto* ruler =
        new CsgDistanceRuler(CsgTransformed::Vect(-1.0, 0.0, 0.0), CsgTransformed::Vect(1.0, 0.0, 0.0));
    Doc().GetKernel().InsertEntity(ruler, false, false, -1);
    Kernel().SetModellingTool(5);

    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 3, true);
    EXPECT_EQ(GetWorkflowStep(), 3);
    EXPECT_TRUE(CsgDrawContext::GetShowRulers());
    EXPECT_EQ(Kernel().GetModellingTool(), 21);
    EXPECT_EQ(ActiveClass(), "CtfRulerTool");
    const int shown = RulerPixels(GrabView(0));
    EXPECT_GT(shown, 20);
    CtfSceneBrowser* browser = tfStepSceneBrowser();
    ASSERT_NE(browser, nullptr);
    CtfSBItem* measures = browser->GetCategory(CtfSceneBrowser::kMeasures);
    ASSERT_NE(measures, nullptr);
    EXPECT_TRUE(measures->IsEnabled());

    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 4, true);
    EXPECT_EQ(GetWorkflowStep(), 4);
    EXPECT_FALSE(CsgDrawContext::GetShowRulers());
    EXPECT_EQ(Kernel().GetModellingTool(), 0);
    EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
    EXPECT_EQ(RulerPixels(GrabView(0)), 0);
    EXPECT_FALSE(browser->GetCategory(CtfSceneBrowser::kMeasures)->IsEnabled());
    CsgDrawContext::SetRulerColor(kept);
}

TEST_F(WorkflowBarTest, EachStepReadiesItsTools) {
    ASSERT_TRUE(Start());
    EnableAllTabs();
    // Calibration: the marker tool, calibration choice 1, locators mode.
    Kernel().SetCalibrationTool(3);
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 2, true);
    EXPECT_EQ(ActiveClass(), "CtfCalibMarkerTool");
    EXPECT_EQ(Kernel().GetCalibrationTool(), 1);
    EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kLocatorMode);

    // Modeling in faces mode selects faces; otherwise objects.
    Scene().SetSelectionMode(CsgScene::kFaceMode);
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 4, true);
    EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
    EXPECT_EQ(Kernel().GetSelectionMode(), 1);
    EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kFaceMode);

    // Texturing in faces mode: texturing choice 1.
    Kernel().SetTexturingTool(0);
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 5, true);
    EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kFaceMode);
    EXPECT_EQ(Kernel().GetTexturingTool(), 1);
    EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
    ShowManipulator(CtfToolController::kTranslate);

    // Texturing chosen in vertices mode: the step change makes it objects
    // mode first, so the activation sets texturing choice 0.
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 1, true);
    Scene().SetSelectionMode(CsgScene::kVertexMode);
    Kernel().SetTexturingTool(1);
    ShowManipulator(CtfToolController::kRotate);
    CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), 5, true);
    EXPECT_EQ(GetWorkflowStep(), 5);
    EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kObjectMode);
    EXPECT_EQ(Kernel().GetTexturingTool(), 0);
    EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
    EXPECT_EQ(ShownManipulators(), "");

    // The tool-reset command re-runs the current step's activation.
    ActivateTool("CtfEmptyTool");
    Tabs()->GetCurrentStepToolbar()->OnStepActivated();
    EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
}

// The window keeps the width the user gave it whichever step is shown:
// a step whose buttons need more room wraps them instead of widening it;
// Measuring's Assistant line is its editing mode's.
TEST_F(WorkflowBarTest, TheWindowKeepsItsWidthThroughEveryStep) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(Start());
    // Every step open: a calibrated shot and a mesh.
    const camera_fixtures::Vect centre(0.0, -6.0, 2.0);
    CqvCameraParameters p = camera_fixtures::Parameters(
        centre, camera_fixtures::LookingAt(centre, {0.0, 0.0, 0.0}), 800.0, 1.0, 320.0, 240.0, 0.0);
    p.m_calibrated = true;
    Db().AddShot(camera_fixtures::ShotWithCamera(p).release(), false);
    AddCube();
    Frame().resize(1024, 720);
    ASSERT_TRUE(xinput::WaitFor([&] { return Frame().width() == 1024; }));
    const int height = Frame().height();
    for (int step : {2, 3, 4, 5, 6, 1, 4, 3}) {
        SCOPED_TRACE(step);
        CgdTabCtrlButton* button = Tabs()->GetTabCtrl()->GetTabButton(step);
        ASSERT_TRUE(button != nullptr && button->GetWnd() != nullptr);
        const RECT r = button->GetWnd()->GetWindowRect();
        ASSERT_TRUE(xinput::Xdotool(
            {"mousemove", QString::number((r.left + r.right) / 2), QString::number((r.top + r.bottom) / 2)}));
        QTest::qWait(50);
        ASSERT_TRUE(xinput::Xdotool({"click", "1"}));
        ASSERT_TRUE(xinput::WaitFor([&] { return GetWorkflowStep() == step; })) << EnabledTabs();
        QTest::qWait(200);
        QApplication::processEvents();
        if (step == 3) {
            // Measuring starts by editing rulers: the Assistant says what a click does then.
            auto* help = dynamic_cast<CtfHelpWnd*>(Frame().GetAssistantBar());
            ASSERT_TRUE(help != nullptr && help->GetHelpCtrl() != nullptr);
            EXPECT_EQ(ActiveClass(), "CtfRulerTool");
            EXPECT_TRUE(xinput::WaitFor([&] {
                return std::string(help->GetHelpCtrl()->GetInstruction().ToCharString()) ==
                       "> Click to select a ruler. Click and drag a selected ruler extremity to modify it.";
            })) << help->GetHelpCtrl()->GetInstruction().ToCharString();
        }
        EXPECT_EQ(Frame().width(), 1024);
        EXPECT_EQ(Frame().height(), height);
        // Every button of the step lies inside the window.
        CtfToolBarGenericCtrl* bar = Tabs()->GetStepToolbar(step);
        for (const auto& [id, child] : *bar->GetChildren()) {
            if (bar->GetCommand(id) == -1 || child->GetWnd() == nullptr)
                continue;
            const RECT b = child->GetWnd()->GetWindowRect();
            const QRect frame = Frame().geometry();
            EXPECT_LE(b.right, frame.x() + frame.width()) << id;
        }
        // The step's tool page shows whole in its bar.
        CtfToolPropWnd* properties = Frame().GetToolPropWnd();
        ASSERT_NE(properties, nullptr);
        if (CgdWidget* page = properties->GetLaidOutWidget()) {
            EXPECT_LE(page->GetSize().width, properties->width());
        }
    }
}

} // namespace
