/*
 * Checks how a tool bar ties its buttons to commands: the idle pass asks the main window's handler
 * which commands are enabled or checked, clicks and hovers send commands and prompts to it, and
 * bound widgets fetch their values from the data server. A recording frame that registers itself
 * as main window stands at the other end. Further tests cover automatic ids, the three layout
 * modes, the expand command of a drop-down bar and the full-screen bar made through the class
 * registry. Main window and widget server are process-wide, so the tests that set them take them
 * back.
 */
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/toolbars/CgdFullScreenToolBarCtrl.h"
#include "toolkit/widgets/CgdMultiChoiceButtonData.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/toolbars/CgdToolBarCtrl.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/frames/tkMenus.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataServer.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfCmdTarget.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"
#include "platform/win/pfCommandRouting.h"
#include "platform/win/pfSystemMetrics.h"
#include "toolkit/tests/RecordingDataPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Makes an ordinary string of the toolkit's, so that prompts can be kept in a vector and compared
// with literals.
std::string Narrow(const CqvString& s) {
    return std::string(s.ToCharString());
}

// The application's main window: a core window that records the commands and
// prompts it receives and whose update handler answers one command.
class RecordingFrame : public CpfWndTarget, public CpfCmdTarget {
public:
    // Registers its window as main window for as long as the frame lives. The destructor withdraws
    // it and detaches the target, since the window member is destroyed after the destructor body
    // has run.
    RecordingFrame() : wnd(nullptr, 0, 0, RECT{0, 0, 400, 300}, this) {
        CpfQtBackend::GetInstance().SetMainWindow(&wnd);
    }
    ~RecordingFrame() override {
        CpfQtBackend::GetInstance().SetMainWindow(nullptr);
        wnd.SetTarget(nullptr);
    }
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) override {
        if (message == WM_COMMAND) {
            commands.push_back(static_cast<int>(wParam));
            return true;
        }
        if (message == WM_SETMESSAGESTRING) {
            // A prompt comes either as a message number in wParam, logged as "#504" for 504, or,
            // when wParam is 0, as a string that lParam points to. The text is copied at once, so
            // the sender need not keep its string.
            prompts.push_back(wParam != 0 ? "#" + std::to_string(wParam)
                                          : Narrow(*reinterpret_cast<const CqvString*>(lParam)));
            return true;
        }
        return false;
    }
    // Every query is counted, including those for commands the frame does not know. Returning
    // false leaves such a command without a handler, and the idle pass then disables its button.
    bool OnUpdateCmdUI(CpfCmdUI& update) override {
        ++updates;
        if (static_cast<int>(update.GetId()) != handled)
            return false;
        update.Enable(true);
        // With check unset, SetCheck isn't called at all, so the button keeps the check state it
        // had.
        if (check)
            update.SetCheck(1);
        return true;
    }

    CpfWnd wnd;
    int handled = -1;
    bool check = false;
    int updates = 0;
    std::vector<int> commands;
    std::vector<std::string> prompts;
};

// A multi-choice button as far as its drop-down bar sees it.
class FakeMultiChoice : public CgdWidget, public CgdMultiChoiceButtonData {
public:
    void Expand() override { ++expanded; }
    void Collapse() override {}
    int expanded = 0;
};

constexpr std::int32_t kFirstMessage = 900001;
constexpr std::int32_t kSecondMessage = 900002;

// A parentless bar with the buttons 501 and 502. It needs neither a frame nor a running backend,
// so the tests add these where they want them. The look handler is declared before the bar and so
// outlives it.
class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text has three parts separated by line breaks. The second, "Moves the object", is
        // what the frame receives as prompt when the mouse enters the button.
        CqvMessageServer::GetInstance().SetMessage(kFirstMessage, CqvString("&Move\nMoves the object\nMove"));
        CqvMessageServer::GetInstance().SetMessage(kSecondMessage,
                                                   CqvString("&Turn\nTurns the object\nTurn"));
        ASSERT_TRUE(bar.Create(nullptr, CqvRect(0, 0, 10, 10), 7));
        first = bar.AddButton(501, CqvBitmapInfo(), CqvString(), kFirstMessage);
        second = bar.AddButton(502, CqvBitmapInfo(), CqvString(), kSecondMessage);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
    }

    ClfLookAndFeelHandler looks;
    CgdToolBarCtrl bar;
    CgdButton* first = nullptr;
    CgdButton* second = nullptr;
};

} // namespace

TEST_F(ToolBarTest, IdlePassFollowsTheFrameHandlers) {
    RecordingFrame frame;
    frame.handled = 501;
    for (const bool check : {false, true}) {
        frame.check = check;
        // The button starts out disabled and unchecked, so the state found afterwards can only
        // come from the idle pass.
        first->Enable(false);
        first->SetChecked(0);
        EXPECT_GE(pfIdleUpdate(bar.GetWnd()), 1);
        EXPECT_TRUE(first->IsEnabled()) << check;
        EXPECT_EQ(first->IsChecked(), check ? 1 : 0);
        // The frame answers 501 alone, so the button for 502 is disabled.
        EXPECT_FALSE(second->IsEnabled()) << check;
    }

    // Special commands take no part in the update.
    auto* inert = bar.AddButton(CgdToolBarCtrl::kInertCommand, CqvBitmapInfo(), CqvString(), -1);
    auto* expand = bar.AddButton(CgdToolBarCtrl::kExpandCommand, CqvBitmapInfo(), CqvString(), -1);
    ASSERT_NE(inert, nullptr);
    ASSERT_NE(expand, nullptr);
    frame.updates = 0;
    bar.OnIdleUpdate();
    // Two queries, for 501 and 502. The two special buttons cause none and keep their enabled
    // state, though the frame would not have answered for them.
    EXPECT_EQ(frame.updates, 2);
    EXPECT_TRUE(inert->IsEnabled());
    EXPECT_TRUE(expand->IsEnabled());
}

TEST_F(ToolBarTest, IdlePassRefreshesBoundWidgets) {
    RecordingDataPart part;
    part.valueIds = {700};
    int asked = 0;
    part.answers[700] = [&asked](CqvDataControl& request) {
        ++asked;
        request.SetBool(true);
    };
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CgdWidgetGroup::SetServer(&server);
    auto* box = new CgdCheckBox;
    ASSERT_TRUE(box->Create(&bar, CqvString("Snap"), CqvRect(0, 0, 40, 20), 50));
    bar.AddWidget(700, box);
    // Reset after the widget is set up, so that only requests of the idle pass are counted. The
    // box is unchecked as well, to show that the tick comes from the answer.
    asked = 0;
    box->SetChecked(0);
    bar.OnIdleUpdate();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(box->IsChecked(), 1);
    // A hidden bar asks nothing.
    bar.GetWnd()->Show(false);
    bar.OnIdleUpdate();
    EXPECT_EQ(asked, 1);
    // The server is a local object, so the static pointer to it is cleared before it goes out of
    // scope.
    CgdWidgetGroup::SetServer(nullptr);
}

TEST_F(ToolBarTest, HiddenOrDisabledBarsUpdateNothing) {
    RecordingFrame frame;
    frame.handled = 501;
    CgdWidget holder;
    ASSERT_TRUE(holder.Create(nullptr, CqvRect(0, 0, 300, 100), 1));
    auto* inner = new CgdToolBarCtrl;
    ASSERT_TRUE(inner->Create(&holder, CqvRect(0, 0, 10, 10), 2));
    // Command 502 is one the frame does not answer, so any update that did run would disable this
    // button and be noticed.
    CgdButton* innerButton = inner->AddButton(502, CqvBitmapInfo(), CqvString(), -1);
    ASSERT_NE(innerButton, nullptr);

    // The bar whose idle pass runs and the widget that is changed are kept apart, because in the
    // last case it is the bar's parent that is disabled.
    struct Case {
        const char* what;
        CgdToolBarCtrl* target;
        CgdWidget* changed;
        bool hide;
    } cases[] = {
        {"hidden bar", &bar, &bar, true},
        {"disabled bar", &bar, &bar, false},
        {"bar in a disabled parent", inner, &holder, false},
    };
    for (const Case& c : cases) {
        if (c.hide)
            c.changed->GetWnd()->Show(false);
        else
            c.changed->Enable(false);
        frame.updates = 0;
        c.target->OnIdleUpdate();
        EXPECT_EQ(frame.updates, 0) << c.what;
        EXPECT_TRUE(second->IsEnabled()) << c.what;
        EXPECT_TRUE(innerButton->IsEnabled()) << c.what;
        // Both properties are restored whichever was changed, so the next case starts from a
        // visible and enabled bar.
        c.changed->GetWnd()->Show(true);
        c.changed->Enable(true);
    }
    // Shown and enabled again, both bars update.
    inner->OnIdleUpdate();
    EXPECT_FALSE(innerButton->IsEnabled());
}

TEST_F(ToolBarTest, WithoutAFrameNothingIsSentOrUpdated) {
    // The main window is no frame when it routes no commands.
    CpfWnd plain(nullptr, 0, 0, RECT{0, 0, 10, 10});
    CpfQtBackend::GetInstance().SetMainWindow(&plain);
    EXPECT_EQ(bar.GetMainFrame(), nullptr);
    bar.OnIdleUpdate();
    first->Click();
    first->NotifyMouseEnter(CqvPoint(1, 1));
    // Without a frame the pass leaves the buttons as they are; it does not treat their commands as
    // unhandled and disable them.
    EXPECT_TRUE(second->IsEnabled());
    CpfQtBackend::GetInstance().SetMainWindow(nullptr);
}

TEST_F(ToolBarTest, ClicksAndPromptsReachTheFrame) {
    RecordingFrame frame;
    EXPECT_EQ(bar.GetMainFrame(), &frame.wnd);
    auto* inert = bar.AddButton(CgdToolBarCtrl::kInertCommand, CqvBitmapInfo(), CqvString(), -1);
    auto* expand = bar.AddButton(CgdToolBarCtrl::kExpandCommand, CqvBitmapInfo(), CqvString(), -1);
    // Neither special command is passed on to the frame: one does nothing and the other is meant
    // for the owner of a drop-down bar.
    inert->Click();
    expand->Click();
    EXPECT_TRUE(frame.commands.empty());
    first->Click();
    second->Click();
    EXPECT_EQ(frame.commands, (std::vector<int>{501, 502}));

    first->NotifyMouseEnter(CqvPoint(2, 2));
    first->NotifyMouseLeave();
    second->NotifyMouseEnter(CqvPoint(2, 2));
    // The inert button gives an empty prompt instead of its command number. As no leave comes
    // between the last three hovers, the log holds five entries: one for the first button, 57345
    // for leaving it, and one for each hover after that.
    inert->NotifyMouseEnter(CqvPoint(2, 2));
    // A command whose message gives no status text: the frame shows the command's own prompt.
    auto* plain = bar.AddButton(504, CqvBitmapInfo(), CqvString(), -1);
    plain->NotifyMouseEnter(CqvPoint(2, 2));
    EXPECT_EQ(frame.prompts,
              (std::vector<std::string>{"Moves the object", "#57345", "Turns the object", "", "#504"}));

    // Re-filed under another command, the button sends that one.
    bar.ReplaceCommand(503, first, kSecondMessage);
    first->Click();
    EXPECT_EQ(frame.commands.back(), 503);
    EXPECT_EQ(bar.GetHelpMessage(first->GetId()), kSecondMessage);
}

TEST_F(ToolBarTest, ExpandCommandReachesTheOwningMultiChoiceButton) {
    RecordingFrame frame;
    FakeMultiChoice owner;
    ASSERT_TRUE(owner.Create(nullptr, CqvRect(0, 0, 30, 30), 1));
    auto* dropDown = new CgdToolBarCtrl;
    // The owner is the bar's parent, and this is how the expand command finds its way to it.
    ASSERT_TRUE(dropDown->CreateWidget(0x22, &owner, CqvString(), CqvRect(), 0));
    auto* expand = dropDown->AddButton(CgdToolBarCtrl::kExpandCommand, CqvBitmapInfo(), CqvString(), -1);
    auto* command = dropDown->AddButton(700, CqvBitmapInfo(), CqvString(), -1);
    // A drop-down bar closes its pop-up before the command runs.
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    const bool wasStarted = backend.IsStarted();
    backend.Start();
    backend.Realise(owner.GetWnd());
    ASSERT_TRUE(dropDown->OpenPopup(&owner, 4, true));
    // The click closes the popup and calls Expand once. Nothing goes to the frame, whose list
    // later holds 700 alone.
    expand->Click();
    EXPECT_FALSE(dropDown->HasPopup());
    EXPECT_EQ(owner.expanded, 1);
    // The first click closed the popup, so it has to be opened again for the second button.
    ASSERT_TRUE(dropDown->OpenPopup(&owner, 4, true));
    command->Click();
    EXPECT_FALSE(dropDown->HasPopup());
    EXPECT_EQ(frame.commands, (std::vector<int>{700}));
    if (!wasStarted)
        backend.Stop();
    // In a plain bar the expand command does nothing.
    auto* plainExpand = bar.AddButton(CgdToolBarCtrl::kExpandCommand, CqvBitmapInfo(), CqvString(), -1);
    // The fixture's bar has no multi-choice button as parent, so the count stays at 1.
    plainExpand->Click();
    EXPECT_EQ(owner.expanded, 1);
}

TEST_F(ToolBarTest, AutomaticIdsAndLayout) {
    EXPECT_EQ(first->GetId(), 2);
    EXPECT_EQ(second->GetId(), 4);
    CgdSeparator* separator = bar.AddSeparator();
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->GetId(), 6);
    EXPECT_EQ(separator->GetThickness(), 6);
    // A separator takes an id from the same sequence but has no command, which is reported as -1.
    EXPECT_EQ(bar.GetCommand(6), -1);

    // Buttons are flat, 32 x 32 and never take the focus; the bar neither.
    EXPECT_TRUE(first->IsFlat());
    EXPECT_EQ(first->GetSize().width, 32);
    EXPECT_EQ(first->GetSize().height, 32);
    EXPECT_FALSE(first->TakesFocusOnClick());
    EXPECT_FALSE(bar.TakesFocusOnClick());
    EXPECT_TRUE(bar.HasStyle(CgdWidget::kToolTip));

    // A widget of the caller's moves the automatic ids on by 100 more.
    auto* box = new CgdCheckBox;
    ASSERT_TRUE(box->Create(&bar, CqvString("Snap"), CqvRect(0, 0, 40, 20), 50));
    bar.AddWidget(-1, box);
    CgdButton* next = bar.AddButton(504, CqvBitmapInfo(), CqvString(), -1);
    ASSERT_NE(next, nullptr);
    // After 2, 4 and 6 the next id would have been 8; the added widget makes it 108.
    EXPECT_EQ(next->GetId(), 108);

    // A taken id makes nothing.
    EXPECT_EQ(bar.AddButton(505, CqvBitmapInfo(), CqvString(), -1, 50), nullptr);
    EXPECT_EQ(bar.GetCommand(50), -1);
}

TEST_F(ToolBarTest, LayoutModesPlaceTheButtons) {
    // Gives a window's place as "left,top widthxheight", so that one comparison covers all four
    // numbers and a failure can be read at once.
    auto place = [](CgdWidget* w) {
        const RECT r = w->GetWnd()->GetRect();
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
               "x" + std::to_string(r.bottom - r.top);
    };
    // One row by default: margin 1, spacing 1.
    EXPECT_EQ(place(&bar), "0,0 67x34");
    EXPECT_EQ(place(first), "1,1 32x32");
    EXPECT_EQ(place(second), "34,1 32x32");

    // Mode 0 stacks the buttons in one column, so the two sums change places.
    bar.SetLayoutMode(0);
    bar.UpdateLayout();
    EXPECT_EQ(place(&bar), "0,0 34x67");
    EXPECT_EQ(place(first), "1,1 32x32");
    EXPECT_EQ(place(second), "1,34 32x32");

    // Mode 2 flows within the width the bar has.
    bar.SetLayoutMode(2);
    // The column left the bar 34 wide, too narrow for two buttons side by side, so it is widened
    // before the layout runs. Both then fit in one row, and the bar keeps its 200 instead of
    // shrinking to 67.
    bar.SetSize(200, 34, false);
    bar.UpdateLayout();
    EXPECT_EQ(place(&bar), "0,0 200x34");
    EXPECT_EQ(place(second), "34,1 32x32");
}

TEST(FullScreenToolBarTest, OneButtonThatTogglesFullScreen) {
    ClfLookAndFeelHandler looks;
    RegisterCommandMessages();
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    const bool wasStarted = backend.IsStarted();
    backend.Start();
    {
        // The bar is made by class name, and the pointer owns it. The enclosing block destroys it
        // before the backend may be stopped.
        std::unique_ptr<CgdWidget> made(
            CpfClassRegistry<CgdWidget>::GetInstance().Create("CgdFullScreenToolBarCtrl"));
        auto* bar = dynamic_cast<CgdFullScreenToolBarCtrl*>(made.get());
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->Create(nullptr, CqvRect(0, 0, 0, 0), 59442));
        ASSERT_NE(bar->GetChildren(), nullptr);
        ASSERT_EQ(bar->GetChildren()->size(), 1u);
        auto* button = dynamic_cast<CgdBitmapButton*>(bar->GetChildren()->begin()->second);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetId(), 2);
        EXPECT_EQ(button->GetSize().width, 28);
        EXPECT_EQ(button->GetSize().height, 28);
        // The bar was created with an empty rectangle and sized itself around its button: 1 + 28 +
        // 1 = 30.
        EXPECT_EQ(bar->GetSize().width, 30);
        EXPECT_EQ(bar->GetCommand(button->GetId()), 815);
        EXPECT_EQ(backend.GetToolTip(button->GetWnd()), u"Toggle Full Screen");
        // Re-filed, the button shows the new tip, or none.
        bar->ReplaceCommand(802, button, 100006);
        EXPECT_EQ(backend.GetToolTip(button->GetWnd()), u"Full screen toolbar");
        // A message number of -1 means no message, so the old tip must be cleared and not left
        // standing.
        bar->ReplaceCommand(815, button, -1);
        EXPECT_EQ(backend.GetToolTip(button->GetWnd()), u"");
        bar->ReplaceCommand(815, button, 100007);
        const CqvBitmapInfo *normal = nullptr, *disabled = nullptr, *hot = nullptr, *pressed = nullptr;
        // The pressed picture shares strip and mask with the normal one, while the disabled and
        // hot pictures have strips of their own.
        button->GetBitmaps(&normal, &disabled, &hot, &pressed);
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->resourceId, 10043);
        EXPECT_EQ(normal->maskResourceId, 10036);
        EXPECT_EQ(normal->index, 7);
        EXPECT_EQ(disabled->resourceId, 10038);
        EXPECT_EQ(hot->resourceId, 10040);
        EXPECT_EQ(pressed->resourceId, 10043);
        EXPECT_EQ(pressed->maskResourceId, 10036);
        EXPECT_TRUE(CpfClassRegistry<CgdWidget>::GetInstance().IsRegistered("CgdToolBarCtrl"));
        // Every strip holds image 7.
        for (const int id : {10043, 10036, 10038, 10041, 10040, 10042}) {
            const CpfResourceBitmap* strip = CpfResourceTable::FindBitmap(id);
            ASSERT_NE(strip, nullptr) << id;
            // Images count from 0, so number 7 is the eighth and needs a strip at least 8 * 24 =
            // 192 pixels wide.
            EXPECT_GE(strip->width, 8 * 24) << id;
            EXPECT_EQ(strip->height, 24) << id;
        }
    }
    if (!wasStarted)
        backend.Stop();
}
