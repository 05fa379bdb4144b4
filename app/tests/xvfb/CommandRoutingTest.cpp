// The main frame's command routing: registered commands reach the data
// server by their target (menus, the views' context menu and the keys alike),
// others are served by the frame; the workflow step and its selection mode.
#include "ShellTestSupport.h"

#include "app/commands/CtfCommandHandler.h"
#include "kernel/data/CqvDataServer.h"
#include <QLineEdit>

#include <QMenu>
#include <QMenuBar>

using namespace shelltest;

namespace {

class RecordingDataServer : public CqvDataServer {
public:
    void SetValue(CqvDataControl& request) override { sent.emplace_back(request.GetId(), request.GetIndex()); }
    std::vector<std::pair<int, int>> sent;
};

class CommandRoutingTest : public ShellTest {
protected:
    // The application's requests go to the recorder until the test ends.
    void Record() {
        kept = app->GetDataServer();
        app->SetDataServer(&recorder);
    }
    void TearDown() override {
        if (app && kept)
            app->SetDataServer(kept);
        ShellTest::TearDown();
    }
    // Points a command at a target of its own that the handler leaves to
    // the data server (its value kept), so that the recorder shows which
    // command a key or menu item reached whatever its body answers.
    static constexpr int kProbe = 90000000;
    void Probe(int command) {
        CtfCommandHandler& handler = Frame();
        const int value = handler.GetCommandEntry(command).value;
        handler.RegisterCommand(command, kProbe + command, value);
    }
    QWidget* FocusView() {
        QWidget* view = CpfQtBackend::GetInstance().WidgetOf(Frame().Get3DView(0)->GetWnd());
        view->activateWindow();
        view->setFocus();
        return view;
    }
    RecordingDataServer recorder;
    CqvDataServer* kept = nullptr;
};

QAction* FindAction(QWidget* menu, int id) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            if (QAction* found = FindAction(action->menu(), id))
                return found;
        } else if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

TEST_F(CommandRoutingTest, RegisteredCommandsAreConsumedAndOthersServedByTheFrame) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(GetCommandHandler(), static_cast<CtfCommandHandler*>(&Frame()));
    Record();
    // "same line" answers false, so its value goes on to the data server,
    // which nobody serves there; the command still stops at the handler.
    EXPECT_TRUE(Frame().OnCmdMsg(32937));
    EXPECT_EQ(recorder.sent, (std::vector<std::pair<int, int>>{{32937, -1}}));

    // Save is the frame's own.
    const std::string project = home + "/routed.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(project.c_str())));
    AddCube();
    ASSERT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().OnCmdMsg(57603));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(recorder.sent.size(), 1u);
}

TEST_F(CommandRoutingTest, KeysReachTheirCommandsThroughTheWindowsKeyPath) {
    ASSERT_TRUE(Start());
    Record();
    QWidget* view = FocusView();
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::pair<int, int> request;
    };
    const Case cases[] = {
        {"F9", Qt::Key_F9, Qt::NoModifier, {kProbe + 32855, 4}},
        {"Ctrl+K", Qt::Key_K, Qt::ControlModifier, {kProbe + 32835, -1}},
        {"=", Qt::Key_Equal, Qt::NoModifier, {kProbe + 32836, -1}},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, {kProbe + 32876, -1}},
        {"F3", Qt::Key_F3, Qt::NoModifier, {kProbe + 10250, 0}},
        {"S", Qt::Key_S, Qt::NoModifier, {kProbe + 32802, -1}},
    };
    for (const Case& c : cases)
        Probe(c.request.first - kProbe);
    for (const Case& c : cases) {
        recorder.sent.clear();
        QTest::keyClick(view, c.key, c.modifiers);
        EXPECT_EQ(recorder.sent, (std::vector<std::pair<int, int>>{c.request})) << c.name;
    }
    // Space is the frame's layout toggle, not a registered command.
    recorder.sent.clear();
    CgdSplitter& splitter = *Frame().GetSplitter();
    const bool single = splitter.IsSinglePane();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_NE(splitter.IsSinglePane(), single);
    EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(CommandRoutingTest, LettersTypedIntoAnEditStayText) {
    ASSERT_TRUE(Start());
    Record();
    QLineEdit edit(&Frame());
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_S);
    QTest::keyClick(&edit, Qt::Key_Equal);
    EXPECT_EQ(edit.text().toStdString(), "s=");
    EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(CommandRoutingTest, TheViewsContextMenuRoutesLikeTheMainMenu) {
    ASSERT_TRUE(Start());
    Record();
    for (int id : {32821, 32836, 32951}) {
        Probe(id);
        QAction* main = nullptr;
        for (QAction* top : Frame().menuBar()->actions())
            if (top->menu() != nullptr && (main = FindAction(top->menu(), id)) != nullptr)
                break;
        ASSERT_NE(main, nullptr) << id;
        recorder.sent.clear();
        main->trigger();
        const auto fromMain = recorder.sent;
        ASSERT_EQ(fromMain.size(), 1u) << id;

        QMenu* context = CpfQtBackend::GetInstance().TrackPopupMenu(195, POINT{100, 100});
        ASSERT_NE(context, nullptr);
        QAction* item = FindAction(context, id);
        ASSERT_NE(item, nullptr) << id;
        recorder.sent.clear();
        item->trigger();
        QApplication::processEvents();
        EXPECT_EQ(recorder.sent, fromMain) << id;
        context->close();
        QApplication::processEvents();
    }
}

TEST_F(CommandRoutingTest, TheWorkflowStepSetsItsSelectionMode) {
    ASSERT_TRUE(Start());
    struct Case {
        int step;
        int modeBefore;
        int expectedStep;
        int expectedMode;
    };
    // Modes: 1 vertices, 3 faces, 4 objects, 5 locators.
    const Case cases[] = {
        {0, 4, 1, 4}, {7, 1, 1, 1}, {2, 4, 2, 5}, {2, 5, 2, 5}, {5, 3, 5, 3},
        {5, 1, 5, 4}, {5, 5, 5, 4}, {3, 1, 3, 1}, {6, 5, 6, 5},
    };
    for (const Case& c : cases) {
        Doc().GetScene()->SetSelectionMode(c.modeBefore);
        CtfCommandHandler::SetWorkflowStep(GetCommandHandler(), c.step, true);
        EXPECT_EQ(CtfCommandHandler::GetWorkflowStep(), c.expectedStep) << c.step;
        EXPECT_EQ(GetWorkflowStep(), c.expectedStep) << c.step;
        EXPECT_EQ(Doc().GetScene()->GetSelectionMode(), c.expectedMode) << c.step << " from " << c.modeBefore;
    }
    // No handler: nothing changes.
    CtfCommandHandler::SetWorkflowStep(nullptr, 4, true);
    EXPECT_EQ(CtfCommandHandler::GetWorkflowStep(), 6);
}

} // namespace
