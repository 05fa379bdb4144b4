// The frame in the window layer: tool bars and menus reach the frame's
// command route and status bar through its core window, and the mouse
// tracker runs on the frame's idle.
#include "ToolkitTestSupport.h"

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/toolbars/CgdToolBarCtrl.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/frames/CtkFrameWnd.h"
#include "toolkit/core/CtkMouseTracker.h"
#include "toolkit/toolbars/CtkToolBar.h"
#include "toolkit/frames/tkMenus.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/pfSystemMetrics.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kHandled = 501;
constexpr UINT kUnhandled = 502;
constexpr std::int32_t kFirstMessage = 900011;
constexpr std::int32_t kSecondMessage = 900012;

// A frame that handles one command.
class TestFrame : public CtkFrameWnd {
public:
    bool OnCommand(UINT id) override {
        if (id != kHandled)
            return CtkFrameWnd::OnCommand(id);
        ++runs;
        return true;
    }
    bool OnUpdateCmdUI(CpfCmdUI& cmdUI) override {
        if (cmdUI.GetId() != kHandled)
            return CtkFrameWnd::OnUpdateCmdUI(cmdUI);
        cmdUI.Enable(true);
        return true;
    }
    int runs = 0;
};

// A pane that logs its enter and leave notices.
class HoverPane : public TestPane {
public:
    HoverPane(const char* name, std::vector<std::string>* log, RECT rect)
        : TestPane(&tool, rect), name(name), log(log) {}
    void OnMouseEnter(CqvPoint) override { log->push_back(name + " enter"); }
    void OnMouseLeave() override { log->push_back(name + " leave"); }
    RecordingTool tool;
    std::string name;
    std::vector<std::string>* log;
};

class FrameBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        backend.Start();
        ASSERT_EQ(backend.GetMainWindow(), nullptr);
        CqvMessageServer& catalogue = CqvMessageServer::GetInstance();
        catalogue.SetMessage(kFirstMessage, CqvString("&Move\nMoves the object\nMove"));
        catalogue.SetMessage(kSecondMessage, CqvString("&Turn\nTurns the object\nTurn"));
        RegisterCommandMessages();
    }
    void TearDown() override {
        CqvMessageServer::GetInstance().Clear();
        pfSetScreenSize(0, 0);
        backend.Stop();
        QApplication::processEvents();
    }
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static QString Shown(const TestFrame& frame) { return frame.statusBar()->currentMessage(); }

    WindowLayerScope scope;
    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
};

TEST_F(FrameBridgeTest, ToolBarButtonsReachTheFrame) {
    TestFrame frame;
    frame.statusBar();
    EXPECT_EQ(backend.GetMainWindow(), frame.GetCoreWnd());
    auto* bar = new CtkToolBar;
    auto* tools = new CgdToolBarCtrl;
    ASSERT_TRUE(bar->Create(&frame, tools, CqvString("Tools"), 0, 59500));
    frame.DockControlBar(bar);
    CgdButton* handled = tools->AddButton(kHandled, CqvBitmapInfo(), CqvString(), kFirstMessage);
    CgdButton* unhandled = tools->AddButton(kUnhandled, CqvBitmapInfo(), CqvString(), kSecondMessage);
    ASSERT_NE(handled, nullptr);
    ASSERT_NE(unhandled, nullptr);
    EXPECT_EQ(tools->GetMainFrame(), frame.GetCoreWnd());
    frame.setGeometry(50, 50, 500, 400);
    frame.show();
    Settle();

    // The idle pass takes the frame's route, disabling what nobody handles.
    handled->Enable(false);
    backend.RunIdle();
    EXPECT_TRUE(handled->IsEnabled());
    EXPECT_FALSE(unhandled->IsEnabled());

    handled->Click();
    EXPECT_EQ(frame.runs, 1);
    // A control's notice is no command.
    EXPECT_FALSE(frame.GetCoreWnd()->SendMessage(WM_COMMAND, kHandled, 1));
    EXPECT_EQ(frame.runs, 1);

    handled->NotifyMouseEnter(CqvPoint(2, 2));
    EXPECT_EQ(Shown(frame), QStringLiteral("Moves the object"));
    handled->NotifyMouseLeave();
    EXPECT_EQ(Shown(frame), QStringLiteral("Ready"));
    unhandled->NotifyMouseEnter(CqvPoint(2, 2));
    EXPECT_EQ(Shown(frame), QStringLiteral("Turns the object"));
}

TEST_F(FrameBridgeTest, KeysReachingTheFrameItselfGoThroughTheAccelerators) {
    // No window of the frame has the focus (nothing was clicked yet): Qt
    // gives the keys to the frame, and Ctrl+S must still find its command.
    TestFrame frame;
    frame.setGeometry(50, 50, 300, 200);
    frame.show();
    Settle();
    ASSERT_EQ(CpfWnd::GetFocus(), nullptr);
    struct Seen {
        CpfWnd* hwnd;
        UINT message;
        WPARAM key;
        bool control;
    };
    std::vector<Seen> seen;
    backend.SetPreTranslate([&](MSG& msg) {
        seen.push_back({msg.hwnd, msg.message, msg.wParam, CpfInputState::GetInstance().IsKeyDown(VK_CONTROL)});
        if (msg.message == WM_KEYDOWN && msg.wParam == 'S' && CpfInputState::GetInstance().IsKeyDown(VK_CONTROL))
            frame.OnCommand(kHandled);
        return msg.wParam == 'S';
    });
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    backend.SetPreTranslate(nullptr);
    EXPECT_EQ(frame.runs, 1);
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen)
        EXPECT_EQ(s.hwnd, frame.GetCoreWnd());
    const auto press = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_KEYDOWN && s.key == 'S'; });
    ASSERT_NE(press, seen.end());
    EXPECT_TRUE(press->control);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_KEYUP && s.key == 'S'; }));
    EXPECT_FALSE(CpfInputState::GetInstance().IsKeyDown(VK_CONTROL));
}

TEST_F(FrameBridgeTest, FirstFrameIsTheMainWindowUntilItGoes) {
    auto first = std::make_unique<TestFrame>();
    CpfWnd* core = first->GetCoreWnd();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(backend.GetMainWindow(), core);
    {
        TestFrame second;
        EXPECT_EQ(backend.GetMainWindow(), core);
    }
    EXPECT_EQ(backend.GetMainWindow(), core);

    // The core window's target is the frame's route: updates with the
    // frame's handlers, commands run once.
    auto* target = dynamic_cast<CpfCmdTarget*>(core->GetTarget());
    ASSERT_NE(target, nullptr);
    CpfCmdUI known(kHandled), unknown(kUnhandled);
    known.Enable(false);
    EXPECT_TRUE(known.DoUpdate({target}, true));
    EXPECT_TRUE(known.IsEnabled());
    EXPECT_FALSE(unknown.DoUpdate({target}, true));
    EXPECT_FALSE(unknown.IsEnabled());
    LRESULT result = 0;
    EXPECT_TRUE(core->SendMessage(WM_COMMAND, kHandled, 0, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(first->runs, 1);

    first.reset();
    EXPECT_EQ(backend.GetMainWindow(), nullptr);
    TestFrame next;
    EXPECT_EQ(backend.GetMainWindow(), next.GetCoreWnd());
}

TEST_F(FrameBridgeTest, PromptsWithoutAndWithAStatusBar) {
    std::string error;
    ASSERT_TRUE(CpfResourceTable::Load("string 40711 Shows the layer's own prompt\n", &error)) << error;
    TestFrame frame;
    CpfWnd* core = frame.GetCoreWnd();
    // Without a status bar nothing shows and nothing breaks.
    CqvString text("Lost");
    EXPECT_TRUE(core->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(&text)));
    EXPECT_TRUE(core->SendMessage(WM_SETMESSAGESTRING, CtkFrameWnd::kIdlePrompt, 0));

    frame.statusBar();
    // A catalogue text replaces the built-in "Ready".
    CqvMessageServer::GetInstance().SetMessage(100005, CqvString("Bereit"));
    LRESULT previous = 0;
    core->SendMessage(WM_SETMESSAGESTRING, CtkFrameWnd::kIdlePrompt, 0, &previous);
    EXPECT_EQ(Shown(frame), QStringLiteral("Bereit"));
    core->SendMessage(WM_SETMESSAGESTRING, 40711, 0, &previous);
    EXPECT_EQ(Shown(frame), QStringLiteral("Shows the layer's own prompt"));
    EXPECT_EQ(previous, static_cast<LRESULT>(CtkFrameWnd::kIdlePrompt));
    core->SendMessage(WM_SETMESSAGESTRING, 40712, 0, &previous);
    EXPECT_EQ(Shown(frame), QString());
    EXPECT_EQ(previous, 40711);
}

TEST_F(FrameBridgeTest, MouseTrackerRunsOnTheFrameIdle) {
    std::vector<std::string> log;
    {
        TestFrame frame;
        CtkMouseTracker& tracker = CtkMouseTracker::GetInstance();
        ASSERT_NE(tracker.GetWnd(), nullptr);
        EXPECT_EQ(tracker.GetWnd()->GetParent(), frame.GetCoreWnd());
        EXPECT_EQ(tracker.GetWnd()->GetId(), 1);

        HoverPane a("A", &log, RECT{2000, 10, 2100, 110});
        HoverPane b("B", &log, RECT{2200, 10, 2300, 110});
        CpfInputState::GetInstance().SetCursorPos(POINT{2020, 20});
        backend.RunIdle();
        CpfInputState::GetInstance().SetCursorPos(POINT{2220, 20});
        backend.RunIdle();
        backend.RunIdle();
        EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A leave", "B enter"}));
        CpfInputState::GetInstance().SetCursorPos(POINT{2400, 20});
        backend.RunIdle();
        EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A leave", "B enter", "B leave"}));
    }
    // The tracker goes with its frame; the next frame makes it again.
    EXPECT_EQ(CtkMouseTracker::GetInstance().GetWnd(), nullptr);
    TestFrame next;
    ASSERT_NE(CtkMouseTracker::GetInstance().GetWnd(), nullptr);
    EXPECT_EQ(CtkMouseTracker::GetInstance().GetWnd()->GetParent(), next.GetCoreWnd());
}

TEST_F(FrameBridgeTest, MenuHoverShowsCommandPrompts) {
    std::string error;
    ASSERT_TRUE(CpfResourceTable::Load("string 40721 Platform prompt\n", &error)) << error;
    CqvMessageServer::GetInstance().SetMessage(32900, CqvString("&Mine\nDoes my own thing\nMine"));
    TestFrame frame;
    frame.statusBar();
    QMenu* menu = frame.menuBar()->addMenu(QStringLiteral("File"));
    const auto add = [](QMenu* m, const char* text, int id) {
        QAction* a = m->addAction(QString::fromUtf8(text));
        a->setData(id);
        return a;
    };
    QAction* open = add(menu, "Open", 57601);
    QAction* mine = add(menu, "Mine", 32900);
    QAction* layer = add(menu, "Layer", 40721);
    QMenu* sub = menu->addMenu(QStringLiteral("More"));
    QAction* inner = add(sub, "Full", 815);
    frame.setGeometry(50, 50, 500, 400);
    frame.show();
    Settle();
    menu->popup(frame.mapToGlobal(QPoint(10, 10)));
    Settle();

    struct Case {
        QMenu* in;
        QAction* action;
        const char* shown;
    } cases[] = {
        {menu, open, "Open an existing document"},    // a standard command's message
        {menu, mine, "Does my own thing"},            // the program's own command
        {menu, layer, "Platform prompt"},             // no message: the layer's prompt
        {menu, sub->menuAction(), ""},                // a sub-menu clears the prompt
        {sub, inner, "Toggles Full Screen mode on and off"},
    };
    for (const Case& c : cases) {
        c.in->setActiveAction(c.action);
        Settle();
        EXPECT_EQ(Shown(frame), QString::fromUtf8(c.shown)) << c.action->text().toStdString();
    }
    // Qt's own status tips of the open menus leave the prompt alone.
    QStatusTipEvent tip{QString()};
    QApplication::sendEvent(frame.menuBar(), &tip);
    EXPECT_EQ(Shown(frame), QStringLiteral("Toggles Full Screen mode on and off"));
    // Unchanged, the prompt is left as it is.
    frame.statusBar()->showMessage(QStringLiteral("other"));
    sub->setActiveAction(inner);
    EXPECT_EQ(Shown(frame), QStringLiteral("other"));

    // Closing the menus brings the idle prompt back.
    sub->hide();
    menu->hide();
    Settle();
    EXPECT_EQ(Shown(frame), QStringLiteral("Ready"));

    // A popup of the window layer tells the main window what is hovered.
    frame.GetCoreWnd()->SendMessage(WM_MENUSELECT, 32900, 0);
    EXPECT_EQ(Shown(frame), QStringLiteral("Does my own thing"));
}

} // namespace
