// The application base: which keys the platform pre-processes and which go
// straight to owner-drawn controls or panes in control bars, the launcher
// with a recording opener, the colour dialog and pane tool tips.
#include "ToolkitTestSupport.h"

#include "toolkit/controls/CbnColorPicker.h"
#include "toolkit/dialogs/CbnLauncher.h"
#include "toolkit/controls/CbnToolTip.h"
#include "toolkit/frames/CtkApplication.h"
#include "toolkit/core/CtkWindowKind.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Describe(const MSG& m) {
    std::ostringstream s;
    s << std::hex << m.message << ":" << m.wParam;
    return s.str();
}

// Records what the platform's pre-translation and filter see; either may be
// told to take everything.
class TestApp : public CtkApplication {
public:
    std::vector<std::string> preTranslated, filtered;
    bool platformTakes = false;

protected:
    bool PlatformPreTranslateMessage(MSG& m) override {
        preTranslated.push_back(Describe(m));
        return platformTakes;
    }
    bool PlatformMessageFilter(int, MSG& m) override {
        filtered.push_back(Describe(m));
        return false;
    }
};

// A window of a given kind that records the keyboard messages it gets.
class KindTarget : public CpfWndTarget, public CtkWindowKind {
public:
    explicit KindTarget(Kind kind, bool bar = false) : kind(kind), bar(bar) {}
    Kind GetWindowKind() const override { return kind; }
    bool IsControlBar() const override { return bar; }
    bool OnWndMsg(UINT m, WPARAM w, LPARAM, LRESULT*) override {
        if (m >= WM_KEYDOWN && m <= 0x0108)
            got.push_back(Describe(MSG{nullptr, m, w, 0}));
        return true;
    }
    Kind kind;
    bool bar;
    std::vector<std::string> got;
};

void Key(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const char* text) {
    QKeyEvent e(type, key, mods, QString::fromLatin1(text));
    QApplication::sendEvent(w, &e);
}

class ApplicationBaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.InitInstance()); }
    void TearDown() override {
        EXPECT_EQ(app.ExitInstance(), 0);
        CpfWnd::ClearFocus();
    }
    WindowLayerScope scope;
    TestApp app;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
};

TEST_F(ApplicationBaseTest, PreTranslationOfKeysForOwnerDrawnControls) {
    EXPECT_EQ(CtkApplication::GetApplication(), &app);
    const std::string keyDownA = "100:41", charA = "102:61", char3 = "102:3", escDown = "100:1b";
    const struct {
        const char* name;
        CtkWindowKind::Kind kind;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        QEvent::Type type;
        std::vector<std::string> platform;
    } cases[] = {
        {"a letter goes straight to an edit",
         CtkWindowKind::kEdit,
         Qt::Key_A,
         Qt::NoModifier,
         "a",
         QEvent::KeyPress,
         {}},
        {"so it does to a button",
         CtkWindowKind::kButton,
         Qt::Key_A,
         Qt::NoModifier,
         "a",
         QEvent::KeyPress,
         {}},
        {"and to a combo box", CtkWindowKind::kCombo, Qt::Key_A, Qt::NoModifier, "a", QEvent::KeyPress, {}},
        {"code 3 goes through the platform",
         CtkWindowKind::kEdit,
         Qt::Key_C,
         Qt::ControlModifier,
         "c",
         QEvent::KeyPress,
         {char3}},
        {"Escape pressed goes through the platform",
         CtkWindowKind::kEdit,
         Qt::Key_Escape,
         Qt::NoModifier,
         "\x1b",
         QEvent::KeyPress,
         {escDown}},
        {"Escape released goes straight",
         CtkWindowKind::kEdit,
         Qt::Key_Escape,
         Qt::NoModifier,
         "",
         QEvent::KeyRelease,
         {}},
        {"a tree is pre-processed",
         CtkWindowKind::kTree,
         Qt::Key_A,
         Qt::NoModifier,
         "a",
         QEvent::KeyPress,
         {keyDownA, charA}},
        {"other windows are pre-processed",
         CtkWindowKind::kOther,
         Qt::Key_A,
         Qt::NoModifier,
         "a",
         QEvent::KeyPress,
         {keyDownA, charA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KindTarget target(c.kind);
        CpfWnd wnd(nullptr, 1, 0, RECT{0, 0, 50, 50}, &target);
        QWidget* w = backend.Realise(&wnd);
        app.preTranslated.clear();
        Key(w, c.type, c.key, c.mods, c.text);
        EXPECT_EQ(app.preTranslated, c.platform);
        EXPECT_FALSE(target.got.empty()); // nothing was taken
    }
}

TEST_F(ApplicationBaseTest, PlatformTakingAKeyKeepsItAndItsCharacterFromTheWindow) {
    KindTarget target(CtkWindowKind::kOther);
    CpfWnd wnd(nullptr, 1, 0, RECT{0, 0, 50, 50}, &target);
    QWidget* w = backend.Realise(&wnd);
    app.platformTakes = true;
    Key(w, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(target.got.empty());
    EXPECT_EQ(app.preTranslated, std::vector<std::string>{"100:41"});
}

TEST_F(ApplicationBaseTest, NavigationKeysReachPanesInsideControlBars) {
    KindTarget barTarget(CtkWindowKind::kOther, true), middleTarget(CtkWindowKind::kOther);
    CpfWnd bar(nullptr, 1, 0, RECT{0, 0, 200, 100}, &barTarget);
    CpfWnd middle(&bar, 2, 0, RECT{0, 0, 200, 100}, &middleTarget);
    RecordingTool tool;
    TestPane pane(&tool, RECT{10, 10, 60, 60}, &middle);
    backend.Realise(&bar);
    QWidget* w = backend.WidgetOf(&pane.wnd);
    app.platformTakes = true; // would eat whatever it sees
    // A key the filter sends on is not translated into a character.
    Key(w, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(tool.Names(), (std::vector<std::string>{"OnKeyDown", "GetCursor"}));
    EXPECT_TRUE(app.filtered.empty());
    EXPECT_TRUE(app.preTranslated.empty());
    // Other keys go to the platform's filter and pre-translation; their
    // characters come straight to the pane.
    app.platformTakes = false;
    tool.ownLog.clear();
    Key(w, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(app.filtered, std::vector<std::string>{"100:41"});
    EXPECT_EQ(app.preTranslated, std::vector<std::string>{"100:41"});
    EXPECT_EQ(tool.Names(), (std::vector<std::string>{"OnKeyDown", "GetCursor", "OnChar"}));

    // A pane outside any bar is left to the platform.
    app.filtered.clear();
    RecordingTool loneTool;
    TestPane lone(&loneTool, RECT{300, 10, 350, 60});
    Key(backend.Realise(&lone.wnd), QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(app.filtered, (std::vector<std::string>{"100:9", "102:9"}));
}

// A recording program on PATH: it writes its arguments, one per line, behind
// their count.
class RecordingProgram {
public:
    RecordingProgram() {
        dir = std::filesystem::temp_directory_path() / ("tf-launch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        out = dir / "args.txt";
        for (const char* name : {"xdg-open", "tf-viewer"}) {
            const std::filesystem::path script = dir / name;
            std::ofstream(script) << "#!/bin/sh\n{ echo \"" << name
                                  << " $#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                                  << out.string() << ".tmp'\nmv '" << out.string() << ".tmp' '"
                                  << out.string() << "'\n";
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    ~RecordingProgram() {
        setenv("PATH", oldPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // The recorded lines, waiting up to 10 s for them.
    std::vector<std::string> Wait() {
        for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::filesystem::remove(out);
        return lines;
    }
    std::filesystem::path dir, out;
    std::string oldPath;
};

TEST(LauncherTest, TargetArrivesAsOneArgument) {
    RecordingProgram program;
    const std::string target = "/tmp/my docs/it's \"quoted\"; rm -rf x $HOME.txt";
    EXPECT_TRUE(CbnLauncher::OpenDocument(CqvString(target)));
    EXPECT_EQ(program.Wait(), (std::vector<std::string>{"xdg-open 1", target}));
    EXPECT_TRUE(CbnLauncher::Open(CqvString(target), CqvString("")));
    EXPECT_EQ(program.Wait(), (std::vector<std::string>{"xdg-open 1", target}));
    EXPECT_TRUE(CbnLauncher::Open(CqvString(target), CqvString("tf-viewer")));
    EXPECT_EQ(program.Wait(), (std::vector<std::string>{"tf-viewer 1", target}));
    EXPECT_FALSE(CbnLauncher::Open(CqvString(target), CqvString("tf-no-such-program")));
    EXPECT_FALSE(CbnLauncher::OpenDocument(CqvString("")));
}

TEST(LauncherTest, EachListEntryArrivesAsItsOwnArgument) {
    RecordingProgram program;
    const std::vector<std::string> arguments = {"/tmp/a b.png", "it's \"q\"; rm -rf x.png", "", "$HOME"};
    std::vector<CqvString> list;
    for (const std::string& a : arguments)
        list.emplace_back(a.c_str());
    EXPECT_TRUE(CbnLauncher::OpenWith(CqvString("tf-viewer"), list));
    std::vector<std::string> expected = {"tf-viewer 4"};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(program.Wait(), expected);
    // A path names the program itself.
    EXPECT_TRUE(CbnLauncher::OpenWith(CqvString((program.dir / "tf-viewer").c_str()), {}));
    EXPECT_EQ(program.Wait(), (std::vector<std::string>{"tf-viewer 0"}));
    EXPECT_FALSE(CbnLauncher::OpenWith(CqvString("tf-no-such-program"), list));
    EXPECT_FALSE(CbnLauncher::OpenWith(CqvString(""), list));
}

TEST(ColorPickerTest, BytesTravelBlueGreenRed) {
    CpfQtBackend::EnsureApplication();
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        unsigned char color[3] = {10, 20, 30}; // blue, green, red
        QColor shown;
        QTimer::singleShot(0, [&] {
            QColorDialog* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->currentColor();
            dialog->setCurrentColor(QColor(200, 150, 100));
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        EXPECT_EQ(CbnColorPicker::PickColor(color), accept);
        EXPECT_EQ(shown, QColor(30, 20, 10));
        if (accept) {
            EXPECT_EQ(color[0], 100);
            EXPECT_EQ(color[1], 150);
            EXPECT_EQ(color[2], 200);
        } else {
            EXPECT_EQ(color[0], 10);
            EXPECT_EQ(color[2], 30);
        }
    }
}

TEST_F(ApplicationBaseTest, ToolTipOfAPane) {
    RecordingTool tool;
    TestPane pane(&tool, RECT{0, 0, 40, 40});
    CbnToolTip tip;
    EXPECT_FALSE(tip.Create(nullptr));
    ASSERT_TRUE(tip.Create(&pane));
    EXPECT_FALSE(tip.SetText(CqvString("")));
    EXPECT_TRUE(tip.SetText(CqvString("Pin the panel")));
    EXPECT_EQ(backend.GetToolTip(&pane.wnd), u"Pin the panel");
    CqvMessageServer::GetInstance().SetMessage(31000, CqvString("From the catalogue"));
    EXPECT_TRUE(tip.SetTextById(31000));
    EXPECT_EQ(backend.GetToolTip(&pane.wnd), u"From the catalogue");
    EXPECT_FALSE(tip.SetTextById(31001));
    tip.Remove();
    EXPECT_EQ(backend.GetToolTip(&pane.wnd), u"");
    CqvMessageServer::GetInstance().Clear();
}

TEST_F(ApplicationBaseTest, WaitCursorIsCounted) {
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    app.EndWaitCursor();
    EXPECT_EQ(backend.GetWaitCursorCount(), 1);
    app.EndWaitCursor();
    EXPECT_EQ(backend.GetWaitCursorCount(), 0);
}

} // namespace
