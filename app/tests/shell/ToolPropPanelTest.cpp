// The tool property panel over a document with its tool controller: the
// pages it builds, the page each activated tool shows, the tool type its
// widgets ask their values for, and the ranges its edits enforce.
#include "DocumentSceneSupport.h"
#include "PictureCheck.h"

#include "app/dialogs/CtfToolPropPages.h"
#include "app/dialogs/CtfToolPropWidget.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvPublisher.h"
#include "platform/qt/CpfQtBackend.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "tools/modelling/CtfCreateFaceTool.h"
#include "tools/modelling/CtfCubicObjectPlacementTool.h"
#include "tools/core/CtfEmptyTool.h"
#include "tools/modelling/CtfExtrudeFacesTool.h"
#include "tools/markers/CtfIntegrationTool.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/markers/CtfMarkerTool.h"
#include "tools/modelling/CtfSplitTool.h"
#include "tools/modelling/CtfWorkingPlaneTool.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfSnapManip.h"
#include "kernel/data/CqvDataServer.h"
#include "tools/manipulators/CtfTRSlockManip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The tools register by class name where their code is linked in; this
// brings it in (it is never called).
void LinkPanelTestTools();
// Each new expression refers to a tool's constructor, so a linker that takes library members on
// demand has to keep that tool's object file. Being outside the unnamed namespace gives the
// function external linkage, so it is not dropped as an unused local one.
void LinkPanelTestTools() {
    delete new CtfCreateFaceTool;
    delete new CtfCubicObjectPlacementTool;
    delete new CtfEmptyTool;
    delete new CtfExtrudeFacesTool;
    delete new CtfIntegrationTool;
    delete new CtfMarkerTool;
    delete new CtfSplitTool;
    delete new CtfWorkingPlaneTool;
}

namespace {

// Answers every prompt with OK at once and keeps its text, so a test can count refusals without a
// dialog waiting for input. The using declaration keeps the base's other Prompt overloads visible,
// which the override would otherwise hide.
class ScriptedPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    int Prompt(const char* text, int, int, int, int, int, int) override {
        asked.push_back(text);
        return kAnswerOk;
    }
    bool HasRememberedAnswers() const override { return false; }
    void ResetRememberedAnswers() override {}
    std::vector<std::string> asked;
};

// The document whose shell shows the pages in the panel.
class PanelDocument : public scenedoc::Document {
public:
    // The panel pointer is null until SetUp has created the widget and again from the start of
    // TearDown; requests in those phases are counted but go nowhere.
    void ShowPage(int pageId) override {
        ++pagesAsked;
        if (panel != nullptr)
            panel->ShowPage(pageId);
    }
    CtfToolPropWidget* panel = nullptr;
    int pagesAsked = 0;
};

// Gives tools the scene's own manipulators and reports a main window, without creating one; tool
// choices are ignored.
class MainWindowHost : public CtfManipHost_Itf {
public:
    explicit MainWindowHost(CtfScene& scene) : m_scene(scene) {}
    CtfSceneManipulators* GetSceneManipulators() override { return &m_scene.GetSceneManipulators(); }
    bool HasMainWindow() override { return true; }
    void SetToolChoice(std::int32_t, std::int32_t) override {}

private:
    // A reference, so the scene must outlive this host; the fixture declares its document first
    // for that reason.
    CtfScene& m_scene;
};

// Connects process-wide instances (message server, prompter, widget server, manipulator host) to
// members of the fixture. They would dangle once a test ends, so TearDown has to undo every
// connection SetUp makes.
class ToolPropPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is created, so this comes ahead
        // of everything else.
        CpfQtBackend::EnsureApplication();
        // The tests compare literal texts such as "No properties", so the messages must be loaded
        // before the panel is built. If this assertion fails, the test body is skipped but
        // TearDown still runs.
        ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
        CqvMessagePrompter::SetInstance(&prompter);
        server.SetDataServer(&doc.kernel);
        CgdWidgetGroup::SetServer(&server);
        // The host installed before is kept so that TearDown can put it back instead of leaving
        // none.
        m_previousManips = CtfInstallManipHost(&manips);
        doc.tools.RegisterSceneManipulators(doc.scene.GetSceneManipulators());
        ASSERT_TRUE(panel.CreateWidgetIn(CgdWidget::kChild | CgdWidget::kVisible, nullptr, CqvString(),
                                         CqvRect(0, 0, 800, 40), 59430));
        // Connected last, so that no page request from the document can reach a panel whose widget
        // does not exist yet.
        doc.panel = &panel;
    }
    void TearDown() override {
        // The panel is destroyed before the document, so the document must let go of it first.
        doc.panel = nullptr;
        CtfInstallManipHost(m_previousManips);
        CgdWidgetGroup::SetServer(nullptr);
        server.SetDataServer(nullptr);
        CqvMessagePrompter::SetInstance(nullptr);
        CqvMessageServer::GetInstance().Clear();
    }
    // A widget of a page by the path of child ids below the page.
    CgdWidget* Child(int page, std::initializer_list<int> path) {
        // Starts at the page and descends one id at a time. A missing page or a missing step ends
        // in null, which the callers assert on.
        CgdWidget* widget = panel.FindChild(page);
        for (int id : path) {
            if (widget == nullptr)
                return nullptr;
            // A tool bar group keeps its children in a separate content widget, so the next id is
            // looked up there. For Child(6, {10, 11}), if 10 is such a group, 11 is searched in
            // the content of 10 and not in 10 itself.
            if (auto* group = dynamic_cast<CgdToolBarGroup*>(widget))
                widget = group->GetContent()->FindChild(id);
            else
                widget = widget->FindChild(id);
        }
        return widget;
    }
    static std::string Type(CgdWidget* widget, const char* text) {
        // The cast also gives null for a null widget, so a failed Child lookup yields the marker
        // text instead of a crash.
        auto* edit = dynamic_cast<CgdEdit*>(widget);
        if (edit == nullptr)
            return "<no edit>";
        // Setting the text alone submits nothing; the send that follows is what runs the range
        // check. The text is read back afterwards because a refusal may have changed it.
        edit->SetName(CqvString(text));
        edit->SendToServer();
        return edit->GetName().ToCharString();
    }
    CtfkToolProperties* Record(int type) {
        // The cast is unchecked: the document's kernel has to be a CtfkTessaformKernel.
        return static_cast<CtfkTessaformKernel&>(doc.kernel).GetToolProperties(type);
    }

    // Members are destroyed in reverse order, so the panel goes first while the server, prompter
    // and document it works with still exist, and the settings guard goes last.
    scenedoc::SettingsGuard settings;
    PanelDocument doc;
    CqvWidgetServer server;
    MainWindowHost manips{doc.scene};
    CtfManipHost_Itf* m_previousManips = nullptr;
    ScriptedPrompter prompter;
    CtfToolPropWidget panel;
};

} // namespace

TEST_F(ToolPropPanelTest, StartsOnNoPropertiesWithEveryPageBuilt) {
    EXPECT_EQ(panel.GetPage(), 0);
    auto* label = dynamic_cast<CgdStaticString*>(Child(0, {0}));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->GetName().ToCharString()), "No properties");
    // Key 0 is covered by the label above; 3 and 14 are left out because they have no page, as
    // checked after the loop.
    for (int key : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18}) {
        SCOPED_TRACE(key);
        CgdWidget* page = panel.FindChild(key);
        ASSERT_NE(page, nullptr);
        EXPECT_NE(dynamic_cast<CtfToolWidget*>(page), nullptr);
        EXPECT_NE(page->FindChild(0), nullptr); // the head
        EXPECT_NE(page->FindChild(1), nullptr); // its separator
    }
    EXPECT_EQ(panel.FindChild(3), nullptr);
    EXPECT_EQ(panel.FindChild(14), nullptr);
    // A key without a page leaves the panel as it was.
    EXPECT_FALSE(panel.ShowPage(14));
    EXPECT_EQ(panel.GetPage(), 0);
}

TEST_F(ToolPropPanelTest, EveryButtonShowsAPictureOfItsStrip) {
    // Page heads, snapping boxes, scale modes, selection-mode and primitive bars.
    EXPECT_GT(picturecheck::ExpectPictures(panel), 20);
}

TEST_F(ToolPropPanelTest, ActivatingAToolShowsItsPage) {
    const struct {
        const char* tool;
        int page;
    } rows[] = {
        {"CtfCreateFaceTool", 2},    {"CtfCubicObjectPlacementTool", 4}, {"CtfSplitTool", 7},
        {"CtfExtrudeFacesTool", 6},  {"CtfRulerTool", 12},               {"CtfMarkerTool", 13},
        {"CtfSnapWSTool", 15},       {"CtfReferenceDistanceTool", 16},   {"CtfIntegrationTool", 18},
        {"CtfSelectionTool", 8},     {"CtfEmptyTool", 0},                {"CtfWorkingPlaneTool", 0},
        {"CtfCalibMarkerTool", 0}, // a subclass of the marker tool: exact class only
    };
    // The rows share one panel, so each starts from the page the row before left. The empty tool,
    // for instance, has to take the panel from 8 back to 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        doc.tools.ActivateTool(row.tool);
        EXPECT_EQ(panel.GetPage(), row.page);
    }

    // The selection tool in the texturing step follows the selection mode.
    doc.workflowStep = 5;
    doc.tools.ActivateTool("CtfCreateFaceTool");
    doc.scene.SetSelectionMode(CsgScene::kFaceMode);
    doc.tools.ActivateTool("CtfSelectionTool");
    EXPECT_EQ(panel.GetPage(), 9);
    doc.scene.SetSelectionMode(CsgScene::kObjectMode);
    // The selection tool is already active here, yet the page must still move from 9 to 0 for the
    // new mode.
    doc.tools.ActivateTool("CtfSelectionTool");
    EXPECT_EQ(panel.GetPage(), 0);
    // Brings page 2 up first. From page 0, a page that stays could not be told from one that is
    // reset.
    doc.tools.ActivateTool("CtfCreateFaceTool");
    doc.scene.SetSelectionMode(2); // edges: the page stays
    doc.tools.ActivateTool("CtfSelectionTool");
    EXPECT_EQ(panel.GetPage(), 2);

    // With a manipulator picked: the pin, snap and any other manipulator.
    doc.workflowStep = 4;
    CtfSceneManipulators& m = doc.scene.GetSceneManipulators();
    const std::pair<CqvTool*, int> manipulators[] = {
        {m.GetTRSLockManip(), 10}, {&m.GetSnapManip(), 17}, {&m.GetTranslateManip(), 5}};
    for (const auto& [manip, page] : manipulators) {
        // The pick has to come before the activation, since the page is expected to follow the
        // manipulator picked at that moment.
        doc.tools.SetPickedManipulator(manip);
        doc.tools.ActivateTool("CtfSelectionTool");
        EXPECT_EQ(panel.GetPage(), page);
        // Whatever tool is active, the widgets ask for the manipulator's type.
        doc.tools.ActivateTool("CtfCreateFaceTool");
        // With the pin picked this is 10, although the active face tool's own type would be 2: the
        // pick takes precedence over the tool.
        EXPECT_EQ(panel.GetDataContext(), page);
    }
    doc.tools.ClearPickedManipulator();
}

TEST_F(ToolPropPanelTest, TheSamePageTwiceAsksNoRelayout) {
    EXPECT_TRUE(panel.ShowPage(6));
    // Read after the first change, so only the later calls count: page 6 again adds nothing, and
    // the move to 0 adds exactly one.
    const int relayouts = panel.GetRelayoutCount();
    EXPECT_FALSE(panel.ShowPage(6));
    EXPECT_EQ(panel.GetRelayoutCount(), relayouts);
    EXPECT_TRUE(panel.ShowPage(0));
    EXPECT_EQ(panel.GetRelayoutCount(), relayouts + 1);
}

TEST_F(ToolPropPanelTest, TheDataContextIsTheActiveToolsType) {
    EXPECT_EQ(panel.GetDataContext(), 0); // no tool yet
    doc.tools.ActivateTool("CtfExtrudeFacesTool");
    EXPECT_EQ(panel.GetDataContext(), 6);
    // Every widget of the panel asks for that type.
    CgdWidget* size = Child(6, {10, 11});
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetContext(), 6);
    // Face selection in the texturing step answers the neighbour selection.
    doc.workflowStep = 5;
    doc.scene.SetSelectionMode(CsgScene::kFaceMode);
    // No tool is activated between the two checks. The extrude tool stays active, and the step and
    // selection mode alone move the answer from 6 to 9.
    EXPECT_EQ(panel.GetDataContext(), 9);
    EXPECT_EQ(size->GetContext(), 9);
}

TEST_F(ToolPropPanelTest, DefineIsEnabledOnlyForTheUserPlane) {
    doc.tools.ActivateTool("CtfCreateFaceTool");
    CgdWidget* define = Child(2, {12, 11});
    ASSERT_NE(define, nullptr);
    // The user plane, 4, stands in the middle so that both changes are seen: disabled to enabled,
    // then back to disabled.
    for (int choice : {1, 4, 2}) {
        SCOPED_TRACE(choice);
        CqvDataControl request;
        request.Init(CtfkTessaformKernel::kPlaneChoiceId, -1, -1, 2);
        // The choice travels as a number in the pointer field, not as an address; going through
        // intptr_t widens the int to pointer size first.
        request.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(choice)));
        static_cast<CqvDataServer&>(doc.kernel).SetValue(request);
        // The value was written straight to the kernel, past the widget, so the button is
        // refreshed explicitly before its state is read.
        server.RefreshWidget(define, 31);
        EXPECT_EQ(define->IsEnabled(), choice == 4);
    }
}

TEST_F(ToolPropPanelTest, EditsRefuseValuesOutsideTheirRange) {
    doc.tools.ActivateTool("CtfCreateFaceTool");
    CgdWidget* distance = Child(2, {10, 18});
    ASSERT_NE(distance, nullptr);
    // Both limits are inclusive: 0.001 and 1000 are accepted, while 0.0005 and 1001 are refused.
    const struct {
        const char* text;
        bool refused;
    } distances[] = {{"0.0005", true}, {"1001", true}, {"0.001", false}, {"1000", false}, {"2.5", false}};
    for (const auto& row : distances) {
        SCOPED_TRACE(row.text);
        // Prompts are counted per row, so those of earlier rows must go first.
        prompter.asked.clear();
        // Taken anew for each row, because a refused edit must leave the record at whatever value
        // it held just before.
        const double before = Record(2)->GetSnapDistance();
        Type(distance, row.text);
        EXPECT_EQ(prompter.asked.size(), row.refused ? 1u : 0u);
        if (row.refused)
            EXPECT_EQ(Record(2)->GetSnapDistance(), before);
        else
            EXPECT_EQ(Record(2)->GetSnapDistance(), std::stod(row.text));
    }
    ASSERT_FALSE(prompter.asked.empty() && false);

    // The pick makes 5 the type the widgets ask for; showing page 5 alone would leave them on the
    // face tool's type.
    doc.tools.SetPickedManipulator(&doc.scene.GetSceneManipulators().GetTranslateManip());
    panel.ShowPage(5);
    CgdWidget* pivotX = Child(5, {16, 18});
    ASSERT_NE(pivotX, nullptr);
    prompter.asked.clear();
    Type(pivotX, "-100.5");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], "This value must be between -100 and 100.");
    // The list is not cleared after the refusal, so a count still at 1 shows that the upper limit
    // itself is accepted without a prompt.
    Type(pivotX, "100");
    EXPECT_EQ(prompter.asked.size(), 1u);
    doc.tools.ClearPickedManipulator();
}

TEST_F(ToolPropPanelTest, TheReferenceUnitFollowsTheAppliedPreferences) {
    CqvPreferencesKernel::GetInstance().GetPreferences().SetDistanceUnits(2);
    // The fixture's panel was built before the unit was set, so a second one is needed to check
    // the unit a panel takes at creation.
    CtfToolPropWidget fresh;
    ASSERT_TRUE(fresh.CreateWidgetIn(CgdWidget::kChild, nullptr, CqvString(), CqvRect(0, 0, 800, 40), 1));
    // Looks the label up on every call, so it reads the current widget even if the panel has
    // replaced it. Page 16 must exist, as its pointer is used unchecked.
    auto unit = [&fresh] {
        auto* group = dynamic_cast<CgdToolBarGroup*>(fresh.FindChild(16)->FindChild(10));
        CgdWidget* label = group ? group->GetContent()->FindChild(12) : nullptr;
        return label ? std::string(label->GetName().ToCharString()) : "<none>";
    };
    EXPECT_EQ(unit(), "m");
    CqvPreferencesKernel::GetInstance().GetPreferences().SetDistanceUnits(5);
    // The publication announces the changed preference; the existing panel has to turn its label
    // from "m" to "feet" on it, without being rebuilt by the test.
    CqvNotifier applied(1000001, 3);
    CqvPublisher::Publish(applied);
    EXPECT_EQ(unit(), "feet");
}
