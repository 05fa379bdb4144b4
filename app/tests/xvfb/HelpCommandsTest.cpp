// The help, preferences and view-option commands: the pages and addresses
// of the Help menu go to the desktop's opener (a recording one on PATH here),
// only web addresses among them; the preferences window; the manipulators'
// orientation; the refresh of every view; the navigation tools taken for the
// next interaction.
#include "PanelTestSupport.h"

#include "app/dialogs/CqvPrefsModalWidget.h"
#include "app/dialogs/CtfPrefsPages.h"
#include "foundation/text/CqvMessageServer.h"
#include "foundation/files/PathUtils.h"
#include "toolkit/dialogs/CtkDialog.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfToolController.h"

#include <chrono>
#include <thread>

using namespace paneltest;
using shelltest::ReadFile;
using shelltest::WriteFile;
namespace fs = std::filesystem;

namespace {

// The program's own platform answer, with the kernel release of a faked
// uname.
class FakedUnameApp : public CtfApp {
public:
    using CtfApp::CtfApp;
    // The program's own answer comes first, so product and language stay real. Only the system is
    // replaced, by a fixed text, which lets the test compare the address to the last character.
    void GetPlatformInfo(CqvString& product, CqvString& system, CqvString& language) override {
        CtfApp::GetPlatformInfo(product, system, language);
        system = CqvString("LINUX_6.1.0");
    }
};

// A tool that has nothing but a class name, enough for a controller that finds tools by that name.
// The pointer is kept and not copied, so the text must outlive the tool; the tests pass string
// literals.
class NavigationTool : public CqvTool {
public:
    explicit NavigationTool(const char* name) : m_name(name) {}
    const char* GetClassName() const override { return m_name; }

private:
    const char* m_name;
};

class HelpCommandsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The desktop's opener records what it was given.
        const std::string bin = home + "/bin";
        opened = home + "/opened.txt";
        // Each argument goes on a line of its own and is appended, so several openings add up in
        // the file until a test removes it.
        WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened + "'\n");
        // A search along PATH passes over files that cannot be executed.
        fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // The value is copied before setenv, which may invalidate the pointer from getenv. A
        // missing PATH becomes empty text, since a std::string cannot be built from null.
        keptPath = path ? path : "";
        // The recording opener's folder stands first, so it is found before an installed xdg-open;
        // the rest of PATH stays usable.
        setenv("PATH", (bin + ":" + keptPath).c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so later tests would otherwise search a
        // folder of this test.
        setenv("PATH", keptPath.c_str(), 1);
        PanelTest::TearDown();
    }
    // What the opener received, waiting for it to run. The opener creates
    // the file before it writes the line: wait for the line's end.
    std::string Opened(bool expectSomething = true) {
        // The absence of a call cannot be waited for, so this pauses for 300 ms and returns
        // whatever was written by then, normally nothing.
        if (!expectSomething) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return ReadFile(opened);
        }
        std::string text = ReadFile(opened);
        // Polls at most 500 times at 20 ms, about 10 seconds, then returns what there is, so a
        // missing opener ends in a failed comparison and not in a hang.
        for (int i = 0; i < 500 && (text.empty() || text.back() != '\n'); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            text = ReadFile(opened);
        }
        return text;
    }
    bool StartFaked(const char* version) {
        auto faked = std::make_unique<FakedUnameApp>(CqvApplication::ParseVersion(version));
        CtfApp::Options options;
        options.installPrompter = false;
        options.noSplash = true;
        faked->SetOptions(options);
        // The fixture takes ownership before the program is initialised, so Frame() works during
        // the test and a program that fails to start is still released by the fixture.
        app = std::move(faked);
        if (!app->InitInstance())
            return false;
        return QTest::qWaitForWindowExposed(app->GetFrame());
    }
    std::string opened;
    std::string keptPath;
};

TEST_F(HelpCommandsTest, CheckForUpdatesOpensTheUpdatePageOfThisVersionAndSystem) {
    ASSERT_TRUE(StartFaked("4.0.2.37"));
    EXPECT_TRUE(Frame().OnCmdMsg(32985));
    const std::string address = Opened();
    EXPECT_NE(address.find("/downloads/patches/index.php?pr=tf&ve=4.0.2&bu=37&pl=LINUX_6.1.0&decl=ok\n"),
              std::string::npos)
        << address;
    EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
}

TEST_F(HelpCommandsTest, TheProgramReportsItsKernelReleaseAsTheSystem) {
    ASSERT_TRUE(Start());
    CqvString product, system, language;
    app->GetPlatformInfo(product, system, language);
    EXPECT_EQ(std::string(product.ToCharString()), "tf");
    EXPECT_EQ(std::string(language.ToCharString()), "en");
    // Only the prefix is compared, because the rest depends on the kernel of the machine running
    // the test.
    EXPECT_EQ(std::string(system.ToCharString()).rfind("LINUX_", 0), 0u);
}

TEST_F(HelpCommandsTest, HelpContentsAndTechCenterOpenOnlyWhatTheyShould) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().OnCmdMsg(32846));
    std::string folder = GetProgramFolder().ToCharString();
    // The folder may come with or without its final slash; adding one only when it is missing
    // keeps the expected path exact.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // The exact comparison also shows that the opener got a single argument.
    EXPECT_EQ(Opened(), folder + "help/start.htm\n");
    EXPECT_TRUE(prompter.texts.empty()) << "nothing said when the help opened";
    // The pages are installed beside the program.
    for (const char* page : {"start.htm", "TakingPictures.htm"})
        EXPECT_TRUE(fs::exists(folder + "../bin/help/" + page)) << page;
    // Opened returns as soon as it finds a finished line, so the old one has to go before the next
    // command or it would be taken for the new answer.
    fs::remove(opened);

    EXPECT_TRUE(Frame().OnCmdMsg(32847));
    EXPECT_EQ(Opened().rfind("https://", 0), 0u);
    // A translated text that is no web address is not opened.
    CqvString kept;
    // The message server is shared by the whole program, so the text is kept here and put back
    // after the loop.
    ASSERT_TRUE(CqvMessageServer::GetInstance().FindMessage(8000065, kept));
    // A file address in small and in capital letters, a script address and a bare path. The
    // command still reports itself handled for each, but the opener must receive nothing.
    for (const char* text : {"file:///etc/passwd", "javascript:alert(1)", "FILE:/tmp/x", "/usr/bin/xterm"}) {
        fs::remove(opened);
        CqvMessageServer::GetInstance().SetMessage(8000065, CqvString(text));
        EXPECT_TRUE(Frame().OnCmdMsg(32847));
        EXPECT_EQ(Opened(false), "") << text;
    }
    CqvMessageServer::GetInstance().SetMessage(8000065, kept);
}

TEST_F(HelpCommandsTest, WithoutAnOpenerTheHelpSaysWhereItIs) {
    ASSERT_TRUE(Start());
    // PATH is changed only after the start, so the program itself starts normally; TearDown puts
    // the old value back.
    setenv("PATH", (home + "/no-programs").c_str(), 1);
    EXPECT_TRUE(Frame().OnCmdMsg(32846));
    std::string folder = GetProgramFolder().ToCharString();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_NE(prompter.texts[0].find("xdg-open"), std::string::npos) << prompter.texts[0];
    // Without an opener the message is the only way to the help, so it must name the full path of
    // the page as well as the missing program.
    EXPECT_NE(prompter.texts[0].find(folder + "help/start.htm"), std::string::npos) << prompter.texts[0];
    EXPECT_EQ(prompter.sets[0], CqvMessagePrompter::kButtonsOk);
}

TEST_F(HelpCommandsTest, PreferencesShowTheirPagesInOrderGeneralFirst) {
    ASSERT_TRUE(Start());
    std::vector<std::int32_t> pages;
    std::int32_t shown = -1;
    CtfPrefsPages::SetShownHook([&](CqvPrefsModalWidget& host, CtkDialog& dialog) {
        for (const CqvPrefsModalWidget::Page& page : host.GetPages())
            pages.push_back(page.id);
        shown = host.GetCurrentPage();
        // The dialog is cancelled only while it has a window and no result yet, which is what -1
        // stands for here, so it is not ended twice.
        if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1)
            host.OnCancel();
    });
    EXPECT_TRUE(Frame().OnCmdMsg(32812));
    // The hook refers to the locals of this test and must not stay installed after it.
    CtfPrefsPages::SetShownHook(nullptr);
    // The order is the one shown and not that of the numbers: 8005200 comes before 8005150. A hook
    // called twice would double the list and fail here.
    EXPECT_EQ(pages,
              (std::vector<std::int32_t>{8005000, 8005100, 8005200, 8005150, 8005300, 8005400, 8005500}));
    EXPECT_EQ(shown, 8005000);
}

TEST_F(HelpCommandsTest, TheManipulatorAlignmentIsProgramWide) {
    ASSERT_TRUE(Start());
    MarkDefaults();
    CtfScene& scene = *Doc().GetScene();
    for (int mode : {2, 1, 0}) {
        // The three commands are consecutive, so mode 2 is command 32880 and mode 0 is 32878.
        EXPECT_TRUE(Frame().OnCmdMsg(static_cast<UINT>(32878 + mode)));
        EXPECT_EQ(CtfManipTransformGeneral::GetOrientationMode(), mode);
        // The other manipulators see the same mode.
        EXPECT_EQ(scene.GetRotateManip().GetOrientationMode(), mode);
        // The commands behave as a radio group: after choosing mode 2, only 32880 reports "Dr" and
        // the other two report "D".
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(StateOf(32878 + other), other == mode ? "Dr" : "D") << mode << " " << other;
    }
}

TEST_F(HelpCommandsTest, UpdateAllViewsOnAnEmptyDocumentOnlyRepaints) {
    ASSERT_TRUE(Start());
    Ctf3DView* view = ActiveView();
    const int before = view->GetPaintCount();
    const bool modified = Doc().IsModified();
    EXPECT_TRUE(Frame().OnCmdMsg(32882));
    // The command may only have marked the view for painting; this delivers the paint before it is
    // counted.
    QApplication::processEvents();
    EXPECT_GT(view->GetPaintCount(), before);
    // Compared with the state before the command rather than with false, so the test does not
    // depend on how a new document starts.
    EXPECT_EQ(Doc().IsModified(), modified);
    EXPECT_EQ(Doc().GetKernel().GetUndoCount(), 0);
}

TEST_F(HelpCommandsTest, EachNavigationToolIsFoundByItsClass) {
    ASSERT_TRUE(Start());
    CtfToolController& tools = Doc().GetToolController();
    const std::pair<int, const char*> commands[] = {{32909, "CtfPanTool"},
                                                    {32910, "CtfOrbitTool"},
                                                    {32911, "CtfDollyTool"},
                                                    {32912, "CtfRollTool"},
                                                    {32984, "CtfZoomTool"}};
    for (const auto& [command, name] : commands) {
        // A tool is added only where the controller has none of that class name, so tools the
        // program already registered are used as they are.
        if (tools.FindTool(name) == nullptr) {
            ASSERT_TRUE(tools.AddSecondaryTool(new NavigationTool(name))) << name;
        }
    }
    for (const auto& [command, name] : commands) {
        EXPECT_TRUE(GetCommandHandler()->UseNavigationTool(name)) << name;
        EXPECT_TRUE(tools.IsTarget(name)) << name;
        // Locked once means that the tool is taken for the next interaction only.
        EXPECT_EQ(tools.GetState(), CqvToolController::kLockedOnce) << name;
        // The lock is released before the menu command is tried, or the target left by the direct
        // call would make that check pass by itself.
        tools.UnlockTargetOnce();
        EXPECT_TRUE(Frame().OnCmdMsg(static_cast<UINT>(command))) << name;
        EXPECT_TRUE(tools.IsTarget(name)) << name;
        tools.UnlockTargetOnce();
    }
    EXPECT_FALSE(GetCommandHandler()->UseNavigationTool("CtfNoSuchTool"));
}

} // namespace
