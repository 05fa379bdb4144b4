// Script lines in the running program with its own prompter: a question
// that a line opens is answered by the lines after it, answers can be given
// ahead, and the save-changes question of quit can keep the window open.
#include "ShellTestSupport.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CtfHelpCtrl.h"
#include "app/shell/CtfHelpWnd.h"
#include "app/shell/CtfScriptRunner.h"
#include "app/views/Ctf3DView.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

using namespace shelltest;

namespace {

class ScriptTest : public ShellTest {
protected:
    // The application with its own message-box prompter.
    bool StartWithPrompter() {
        CqvMessagePrompter::SetInstance(nullptr);
        app = std::make_unique<CtfApp>(CqvApplication::ParseVersion("4.0.2.15269"));
        // The start-up may warn about the message file beside the test
        // program, and about a settings file too large to read.
        app->GetPrompter().Answer(1);
        app->GetPrompter().Answer(1);
        if (!app->InitInstance())
            return false;
        app->GetPrompter().ClearAhead();
        return QTest::qWaitForWindowExposed(app->GetFrame());
    }
    // The sample project with its photographs as home/project/house.qvi.
    void CopySampleProject() {
        const fs::path samples = fs::path(TF_TEST_DATA_DIR) / ".." / ".." / ".." / "samples";
        fs::create_directories(fs::path(home) / "project");
        fs::copy(samples / "house.qvi", fs::path(home) / "project" / "house.qvi");
        fs::copy(samples / "house", fs::path(home) / "project" / "house", fs::copy_options::recursive);
    }
    // Runs the lines in the main loop until they are done or the program
    // quits; the loop's exit code, or -1 when the lines ended first.
    int RunScript(const std::string& text) {
        CtfScriptRunner runner(*app);
        std::string error;
        EXPECT_TRUE(runner.Parse(text, error)) << error;
        runner.Start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&runner] {
            if (runner.IsFinished() && QApplication::activeModalWidget() == nullptr)
                QApplication::exit(-1);
        });
        poll.start(100);
        // A safety net far above what the lines need.
        QTimer::singleShot(60000, [] { QApplication::exit(-3); });
        return QApplication::exec();
    }
};

TEST_F(ScriptTest, QuitAsksToSaveAndTheNextLinesAnswer) {
    ASSERT_TRUE(StartWithPrompter());
    AddCube();
    // The question opens; the line after it cancels: the window stays.
    EXPECT_EQ(RunScript("quit\ncancel\n"), -1);
    ASSERT_NE(app->GetFrame(), nullptr);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_FALSE(app->GetPrompter().GetTexts().empty());
    EXPECT_EQ(app->GetPrompter().GetTexts().back(), "Save changes to Untitled?");

    // An answer given ahead: No, and the window closes without saving.
    EXPECT_EQ(RunScript("answer 4\nquit\n"), 0);
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(ScriptTest, AnAnswerGivenWhileTheQuestionShowsIsTaken) {
    ASSERT_TRUE(StartWithPrompter());
    const std::string project = home + "/kept.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(project.c_str())));
    AddCube();
    // Yes saves under the document's name, then the window closes.
    EXPECT_EQ(RunScript("quit\nanswer 3\n"), 0);
    EXPECT_NE(ReadFile(project).find("<MESH"), std::string::npos);
}

// A profile far larger than any the program writes (here 30 MB) is not read
// at every look-up of the start: the program comes up and quits as quickly
// as with its own, and the file is left exactly as it was.
TEST_F(ScriptTest, AHugeProfileKeepsTheStartQuickAndIsLeftAsItIs) {
    std::string profile = "[Recent File List]\nFile1=" + home + "/kept.qvi\n\n[Filler]\n";
    for (int i = 0; profile.size() < 30u << 20; ++i)
        profile += "key" + std::to_string(i) + "=" + std::string(90, 'v') + "\n";
    std::filesystem::create_directories(SettingsFolder());
    WriteFile(SettingsFolder() + "registry.ini", profile);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartWithPrompter());
    EXPECT_EQ(RunScript("quit\n"), 0);
    // The real prompter said once that the profile is not read.
    const std::vector<std::string>& texts = app->GetPrompter().GetTexts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) {
                                return t.find("is larger than 1048576 bytes") != std::string::npos;
                            }),
              1);
    app->ExitInstance();
    app.reset();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took.count(), 10.0) << "start and quit";
    EXPECT_TRUE(Registry() == profile) << "the profile was changed";
}

TEST_F(ScriptTest, LinesAreCheckedBeforeAnyRuns) {
    CtfApp unused(CqvApplication::ParseVersion("4.0"));
    CtfScriptRunner runner(unused);
    std::string error;
    struct Case {
        const char* text;
        bool good;
    } cases[] = {
        {"open /x y.qvi\nsave\nsave /a b.qvi\ncommand 810\nkey Ctrl+S\nclick 1 10 20\ntab 6\n"
         "answer 7\nok\ncancel\nshot 4 /tmp/a.png\nquit\n  # note\n\n",
         true},
        {"click 2 10.5 20.25 ctrl image\nclick 3 4 5 image\nclick 1 4 5 ctrl\nimages /a.jpg /b.jpg\nfield 12 /out/house\n"
         "shot window /tmp/w.png\noverview\n",
         true},
        {"open\n", false},
        {"command 0\n", false},
        {"command x\n", false},
        {"key Ctrl+Frob\n", false},
        {"click 1 10\n", false},
        {"click 1 10.5 20\n", false},
        {"click 1 10 20 ctrl ctrl\n", false},
        {"click 1 10 20 shift\n", false},
        {"images\n", false},
        {"field 12\n", false},
        {"field x OBJ\n", false},
        {"tab 0\n", false},
        {"answer 8\n", false},
        {"ok now\n", false},
        {"shot 1\n", false},
        {"shot window\n", false},
        {"shot 5 /tmp/a.png\n", false},
        {"display\n", false},
        {"display 7 off\n", false},
        {"overview 1\n", false},
        {"Quit\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runner.Parse(c.text, error), c.good) << c.text << error;
        if (!c.good) {
            EXPECT_EQ(error.rfind("line 1 ", 0), 0u) << error;
        }
    }
    ASSERT_TRUE(runner.Parse(cases[0].text, error));
    ASSERT_EQ(runner.GetLines().size(), 12u);
    EXPECT_EQ(runner.GetLines()[0].rest, "/x y.qvi");
    EXPECT_EQ(runner.GetLines()[11].number, 12);
}

} // namespace

namespace {

// A picture of the window taken right after a tab shows the Assistant of
// that step's tool, as the window shows it once the program is idle (the
// tour's pictures showed the step before's), whichever way the step went.
TEST_F(ScriptTest, AWindowPictureShowsTheAssistantOfTheStepJustChosen) {
    CopySampleProject();
    ASSERT_TRUE(StartWithPrompter());
    EXPECT_EQ(RunScript("open " + home + "/project/house.qvi\n"), -1);
    auto* help = dynamic_cast<CtfHelpWnd*>(app->GetFrame()->GetAssistantBar());
    ASSERT_TRUE(help != nullptr && help->GetHelpCtrl() != nullptr);
    QWidget* panel = CpfQtBackend::GetInstance().WidgetOf(help->GetHelpCtrl()->GetWnd());
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* lines;
        const char* text; // how the step's help text starts
    } cases[] = {
        {"tab 1\ntab 2\n", "PLACE MARKER TOOL"},
        {"tab 2\ntab 1\n", "Start by loading at least two photographs"},
        {"tab 3\ntab 1\n", "Start by loading at least two photographs"},
        {"tab 1\ntab 3\n", "RULER TOOL"},
    };
    const std::string picture = home + "/step.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(RunScript(c.lines + std::string("shot window ") + picture + "\n"), -1);
        CpfQtBackend::GetInstance().RunIdle();
        QApplication::processEvents();
        const std::string text = help->GetHelpCtrl()->GetName().ToCharString();
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        const QImage now = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shot = QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        const QPoint at = panel->mapTo(panel->window(), QPoint(0, 0));
        EXPECT_EQ(shot.copy(QRect(at, now.size())), now) << "the Assistant in the picture";
    }
}

} // namespace

namespace {

// The tour's textured picture: the Display Properties panel's Transparency
// check box ticked off by the script as by a click, so that the model is
// drawn opaque; a greyed button (the check box in wire frame) or one the
// panel lacks ends the script with the line named.
TEST_F(ScriptTest, DisplayClicksTheDisplayPanelsButtonForTheActiveView) {
    CopySampleProject();
    ASSERT_TRUE(StartWithPrompter());
    EXPECT_EQ(RunScript("open " + home + "/project/house.qvi\n"), -1);
    Ctf3DView* view = app->GetFrame()->GetActive3DView();
    ASSERT_TRUE(view != nullptr && view->GetDrawContext() != nullptr);
    CsgDrawContext& context = *view->GetDrawContext();
    ASSERT_TRUE(context.GetUseAlpha());
    ASSERT_EQ(context.GetDrawingMode(), 2);
    EXPECT_EQ(RunScript("display 7\n"), -1);
    EXPECT_FALSE(context.GetUseAlpha());
    EXPECT_FALSE(context.IsAlphaActive());
    EXPECT_EQ(RunScript("display 7\n"), -1);
    EXPECT_TRUE(context.GetUseAlpha());

    // Wire frame greys the check box: the line fails, the option stays.
    EXPECT_EQ(RunScript("display 2\n"), -1);
    ASSERT_EQ(context.GetDrawingMode(), 0);
    EXPECT_EQ(RunScript("display 7\n"), CtfScriptRunner::kBadLineExitCode);
    EXPECT_TRUE(context.GetUseAlpha());
}

TEST_F(ScriptTest, DisplayOfAButtonThePanelLacksFails) {
    ASSERT_TRUE(StartWithPrompter());
    EXPECT_EQ(RunScript("display 999\n"), CtfScriptRunner::kBadLineExitCode);
}

} // namespace

namespace {

// The tour's cameras picture: "overview" turns the active view, unlocked,
// to look down on the sample's placed cameras and its house, every camera in
// front of it and at least an eighth of the half-size inside the window, the
// outermost near that margin; with no placed camera the line fails.
TEST_F(ScriptTest, OverviewFramesEveryShotCameraInsideTheWindow) {
    CopySampleProject();
    ASSERT_TRUE(StartWithPrompter());
    EXPECT_EQ(RunScript("overview\n"), CtfScriptRunner::kBadLineExitCode);
    EXPECT_EQ(RunScript("open " + home + "/project/house.qvi\n"), -1);
    // The single view of the tour, then the overview.
    EXPECT_EQ(RunScript("tab 2\ncommand 811\noverview\n"), -1);
    Ctf3DView* view = app->GetFrame()->GetActive3DView();
    ASSERT_TRUE(view != nullptr && view->GetDrawContext() != nullptr);
    EXPECT_FALSE(view->IsViewLocked());
    const CsgCamera& eye = *view->GetCamera();
    const CsgDrawContext& context = *view->GetDrawContext();
    ASSERT_GT(context.GetWidth(), 0);
    int cameras = 0;
    double outermost = 0.0;
    for (auto it = Db().GetEntityIterator(); !it.IsDone(); it.Next()) {
        const auto* camera = dynamic_cast<const CsgCamera*>(it.GetCurrent());
        if (camera == nullptr || !camera->IsLocked() || !camera->IsPositioned())
            continue;
        ++cameras;
        const CsgCamera::Vect centre = camera->LocalToWorld(CsgCamera::Vect(0.0, 0.0, 0.0));
        EXPECT_LT(eye.WorldToLocal(centre).z, 0.0) << "in front of the view";
        const CqvPoint2d at = context.Project({centre.x, centre.y, centre.z, 1.0});
        const double x = std::abs(2.0 * at.x / context.GetWidth() - 1.0);
        const double y = std::abs(2.0 * at.y / context.GetHeight() - 1.0);
        EXPECT_LE(std::max(x, y), 0.875 + 1e-6) << camera->GetName().ToCharString();
        outermost = std::max({outermost, x, y});
    }
    EXPECT_EQ(cameras, 4);
    EXPECT_GT(outermost, 0.8) << "the cameras fill the window";
}

} // namespace
