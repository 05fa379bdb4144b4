// The Assistant panel on the screen: the active tool's help text follows the
// tool at the idle pass, the tools' key hints (red) and instruction (blue,
// after "> ") show below it, and a line set since the last refresh refreshes
// the text even for the same tool.
#include "PanelTestSupport.h"
#include "XInputSupport.h"

#include "app/shell/CtfHelpCtrl.h"
#include "app/shell/CtfHelpWnd.h"
#include "foundation/text/CqvMessageServer.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include "app/toolbars/CtfMainToolbar.h"
#include "app/toolbars/CtfToolBarGenericCtrl.h"
#include "app/toolbars/CtfWorkflowCtrl.h"
#include "toolkit/toolbars/CgdToolBarCtrl.h"

#include <QStandardPaths>

using namespace paneltest;

namespace {

constexpr std::int32_t kPinHelp = 8000086;
constexpr std::int32_t kNoSuchMessage = 8999999;

class HelpTool : public CqvTool {
public:
    HelpTool(const char* name, std::int32_t helpId) : m_name(name), m_helpId(helpId) {}
    const char* GetClassName() const override { return m_name; }
    std::int32_t GetHelpMessageId() const override { return m_helpId; }

private:
    const char* m_name;
    std::int32_t m_helpId;
};

class AssistantPanelTest : public PanelTest {
protected:
    CtfHelpCtrl* Help() {
        auto* bar = dynamic_cast<CtfHelpWnd*>(Frame().GetAssistantBar());
        return bar != nullptr ? bar->GetHelpCtrl() : nullptr;
    }
    void Activate(const char* name, std::int32_t helpId) {
        CtfToolController& tools = Doc().GetToolController();
        if (tools.FindTool(name) == nullptr) {
            ASSERT_TRUE(tools.AddTool(new HelpTool(name, helpId)));
        }
        ASSERT_TRUE(tools.ActivateToolByClass(name));
    }
    static std::string Text(const CqvString& text) { return std::string(text.ToCharString()); }
    std::string Message(std::int32_t id) {
        CqvString text;
        CqvMessageServer::GetInstance().FindMessage(id, text);
        return Text(text);
    }
    // The panel's picture: counts of clearly red and clearly blue pixels.
    std::pair<int, int> RedAndBlue() {
        QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(Help()->GetWnd());
        if (widget == nullptr)
            return {-1, -1};
        Help()->RedrawNow(nullptr);
        QApplication::processEvents();
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int red = 0, blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
                blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
            }
        return {red, blue};
    }
};

TEST_F(AssistantPanelTest, TheHelpTextFollowsTheActiveToolAtTheIdlePass) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Frame().GetAssistantBar()->windowTitle().toStdString(), "Assistant");
    Activate("TfPinHelpTool", kPinHelp);
    CpfQtBackend::GetInstance().RunIdle();
    EXPECT_EQ(Help()->GetShownHelpId(), kPinHelp);
    EXPECT_EQ(Text(Help()->GetName()), Message(kPinHelp));
    EXPECT_FALSE(Help()->GetName().IsEmpty());

    // A help id without a text shows an empty help text.
    Activate("TfSilentTool", kNoSuchMessage);
    Help()->RefreshToolHelp();
    EXPECT_EQ(Help()->GetShownHelpId(), kNoSuchMessage);
    EXPECT_TRUE(Help()->GetName().IsEmpty());
}

TEST_F(AssistantPanelTest, TheSameHelpIdRefreshesOnlyAfterALineChanged) {
    ASSERT_TRUE(Start());
    Activate("TfPinHelpTool", kPinHelp);
    Help()->RefreshToolHelp();
    // Another tool with the same help id: the text is not fetched again.
    Help()->SetName(CqvString("stale"));
    Activate("TfOtherPinTool", kPinHelp);
    Help()->RefreshToolHelp();
    EXPECT_EQ(Text(Help()->GetName()), "stale");
    // A new line is shown with the help text at the next refresh.
    Help()->SetKeyHints(CqvString("Esc: leave"));
    Help()->RefreshToolHelp();
    EXPECT_EQ(Text(Help()->GetName()), Message(kPinHelp));
    EXPECT_EQ(Text(Help()->GetKeyHints()), "Esc: leave");
}

TEST_F(AssistantPanelTest, TheInstructionStartsWithItsMarkAndAnEmptyOneClearsIt) {
    ASSERT_TRUE(Start());
    GetCommandHandler()->SetAssistantInstruction(CqvString("Click a vertex"));
    EXPECT_EQ(Text(Help()->GetInstruction()), "> Click a vertex");
    GetCommandHandler()->SetAssistantInstruction(CqvString());
    EXPECT_EQ(Text(Help()->GetInstruction()), "");
    // The tools reach both lines through their host.
    CtfGetToolHost()->SetAssistantTexts(CqvString("Drag the handle"), CqvString("Enter: finish"));
    EXPECT_EQ(Text(Help()->GetInstruction()), "> Drag the handle");
    EXPECT_EQ(Text(Help()->GetKeyHints()), "Enter: finish");
}

TEST_F(AssistantPanelTest, TheKeyHintsShowRedAndTheInstructionBlue) {
    ASSERT_TRUE(Start());
    Activate("TfSilentTool", kNoSuchMessage);
    Frame().resizeDocks({Frame().GetAssistantBar()}, {120}, Qt::Vertical);
    QApplication::processEvents();
    // Nothing but the ground without lines.
    Help()->RefreshToolHelp();
    auto [red0, blue0] = RedAndBlue();
    EXPECT_EQ(red0, 0);
    EXPECT_EQ(blue0, 0);

    // Only the instruction: blue, and an empty key-hint line draws no red.
    GetCommandHandler()->SetAssistantInstruction(CqvString("Click a face"));
    Help()->RefreshToolHelp();
    auto [red1, blue1] = RedAndBlue();
    EXPECT_EQ(red1, 0);
    EXPECT_GT(blue1, 20);

    GetCommandHandler()->SetAssistantKeyHints(CqvString("Esc: cancel"));
    Help()->RefreshToolHelp();
    auto [red2, blue2] = RedAndBlue();
    EXPECT_GT(red2, 20);
    EXPECT_GT(blue2, 20);
}

// The user switches tools with a real click on a toolbar button and with the
// tools' keys: the key hints of the tool used before never stay.
TEST_F(AssistantPanelTest, TheKeyHintsOfThePreviousToolGoWhenTheToolChanges) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(Start());
    ASSERT_NE(Help(), nullptr);
    CtfToolController& tools = Doc().GetToolController();
    const QString frame = QString::number(Frame().winId());
    const auto press = [&](const char* key) {
        xinput::Xdotool({"mousemove", "--window", frame, "300", "300"});
        xinput::Xdotool({"windowfocus", "--sync", frame});
        return xinput::Xdotool({"key", "--clearmodifiers", key});
    };
    const auto rulerActive = [&] {
        return tools.GetActiveTool() != nullptr &&
               std::string(tools.GetActiveTool()->GetClassName()) == "CtfRulerTool";
    };

    // The measuring step's distance ruler, clicked.
    CtfCommandHandler::SetWorkflowStep(&Frame(), 3, true);
    QApplication::processEvents();
    CgdToolBarCtrl* bar = Frame().GetMainToolbar()->GetWorkflowCtrl()->GetStepToolbar(3);
    ASSERT_NE(bar, nullptr);
    QWidget* button = nullptr;
    for (const auto& [id, child] : *bar->GetChildren())
        if (bar->GetCommand(id) == 32918)
            button = CpfQtBackend::GetInstance().WidgetOf(child->GetWnd());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(xinput::WaitFor([&] { return button->isVisible(); }));
    const QPoint at = button->mapToGlobal(button->rect().center());
    ASSERT_TRUE(xinput::Xdotool(
        {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
    ASSERT_TRUE(xinput::WaitFor(rulerActive));
    ASSERT_TRUE(xinput::WaitFor([&] { return !Help()->GetKeyHints().IsEmpty(); }));
    const std::string rulerKeys = Text(Help()->GetKeyHints());
    EXPECT_GT(RedAndBlue().first, 20);

    // F2: the selection tool, which has no key hints of its own.
    ASSERT_TRUE(press("F2"));
    ASSERT_TRUE(xinput::WaitFor([&] { return !rulerActive(); }));
    QTest::qWait(200);
    EXPECT_EQ(Text(Help()->GetKeyHints()), "");
    EXPECT_EQ(Text(Help()->GetInstruction()), "");
    EXPECT_EQ(RedAndBlue().first, 0);

    // Q: the move manipulator brings its own, which are not the ruler's.
    ASSERT_TRUE(press("q"));
    ASSERT_TRUE(xinput::WaitFor([&] { return !Help()->GetKeyHints().IsEmpty(); }));
    EXPECT_NE(Text(Help()->GetKeyHints()), rulerKeys);
    // F2 again: gone again.
    ASSERT_TRUE(press("F2"));
    EXPECT_TRUE(xinput::WaitFor([&] { return Help()->GetKeyHints().IsEmpty(); }))
        << Text(Help()->GetKeyHints());
}

} // namespace
