// A project opened by the real program as a user opens it, under real X
// input: from the command line every view it saved comes back (the program
// starts with one pane), Next Shot steps a locked view through the shots,
// and File's recent files list the last projects after a restart and open one.
#include "ProgramTestSupport.h"
#include "ShellTestSupport.h"

#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

using namespace shelltest;
using namespace programtest;

namespace {

// The per-view values of a project file: "TF-ViewportN_Name" to the element
// line that holds it (cameras by their placement lines).
std::map<std::string, std::string> ViewValues(const std::string& text, int view) {
    std::map<std::string, std::string> values;
    const std::string prefix = "TF-Viewport" + std::to_string(view) + "_";
    const std::regex value("<V(INT|BOOL|STR) n=\"(" + prefix + "[A-Za-z0-9]+)\" v=\"([^\"]*)\"/>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it)
        values[(*it)[2]] = (*it)[3];
    const std::regex camera("<CFRM n=\"(" + prefix + "Camera)\"[^>]*>\\s*<T ([^/]*)/>\\s*<R ([^/]*)/>");
    std::smatch m;
    if (std::regex_search(text, m, camera))
        values[m[1]] = m[2].str() + m[3].str();
    return values;
}

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    const std::regex number("\"(-?[0-9.eE+-]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stod((*it)[1]));
    return numbers;
}

class ReopenedProject : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
        ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
    }
    void TearDown() override {
        StopProgram();
        ShellTest::TearDown();
    }
    void StopProgram() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    // The sample project (four views, each locked to its shot) in a folder.
    std::string CopySample(const std::string& folder) {
        const fs::path samples = fs::path(TF_TEST_DATA_DIR) / ".." / ".." / ".." / "samples";
        const fs::path to = fs::path(home) / folder;
        fs::create_directories(to);
        fs::copy(samples / "house.qvi", to / "house.qvi");
        fs::copy(samples / "house", to / "house", fs::copy_options::recursive);
        fs::copy(samples / "house_TX", to / "house_TX", fs::copy_options::recursive);
        return (to / "house.qvi").string();
    }

    // Starts the program with the arguments; its main window, whose title holds the text.
    std::string StartProgram(const QStringList& args, const std::string& title) {
        program.setProcessEnvironment(ProgramEnvironment(home));
        program.start(QString::fromStdString(ProgramPath()), QStringList{"--no-splash"} + args);
        if (!program.waitForStarted(10000))
            return "";
        std::vector<std::string> frames;
        WaitFor([&] { return !(frames = Windows(program.processId(), title)).empty(); }, 30000);
        return frames.empty() ? "" : frames.front();
    }

    void Focus(const std::string& window) { FocusProgramWindow(program.processId(), window); }
    void Click(const std::string& window, int x, int y) {
        Xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(x),
                 QString::number(y)});
        QTest::qWait(300);
        Xdotool({"click", "1"});
        QTest::qWait(300);
    }
    bool Save(const std::string& window, const std::string& project) {
        return SaveWithKeys(program.processId(), window, project);
    }
    // Where a view's pane lies in the window: the middle of pane 1 to 4 as
    // the program lays out four panes (the panes fill the window below the
    // bars, left of nothing: the middle of each quarter of the lower part).
    std::pair<int, int> PaneMiddle(const std::string& window, int view) {
        std::istringstream text(Xdotool({"getwindowgeometry", QString::fromStdString(window)}));
        int width = 0, height = 0;
        for (std::string word; text >> word;)
            if (word == "Geometry:") {
                char x = 0;
                text >> width >> x >> height;
            }
        // The views take the part right of the scene browser and below the bars.
        const int left = width / 16, top = height * 3 / 10;
        const int w = (width - left) / 2, h = (height - top) / 2;
        return {left + w * ((view - 1) % 2) + w / 2, top + h * ((view - 1) / 2) + h / 2};
    }

    QProcess program;
};

TEST_F(ReopenedProject, FromTheCommandLineEveryViewComesBackAndNextShotStepsALockedOne) {
    const std::string project = CopySample("project");
    const std::string saved = ReadFile(project);
    const std::string frame = StartProgram({QString::fromStdString(project)}, "house.qvi");
    ASSERT_FALSE(frame.empty()) << "the program's window with the project";

    // Saved as it was opened, every view's values are the ones it was opened with.
    ASSERT_TRUE(Save(frame, project));
    const std::string reopened = ReadFile(project);
    for (int view = 1; view <= 4; ++view) {
        const auto before = ViewValues(saved, view), after = ViewValues(reopened, view);
        ASSERT_FALSE(before.empty()) << view;
        for (const auto& [key, value] : before) {
            const std::string now = after.count(key) ? after.at(key) : "(none)";
            if (key.find("Camera") != std::string::npos) {
                // The placement, to the last digits a number's round trip may change.
                const auto before = Numbers(value), again = Numbers(now);
                ASSERT_EQ(again.size(), before.size()) << key << " " << now;
                for (std::size_t i = 0; i < before.size(); ++i)
                    EXPECT_NEAR(again[i], before[i], 1e-9 * (1.0 + std::abs(before[i]))) << key;
            } else if (key.find("OwnsFocus") == std::string::npos) {
                EXPECT_EQ(now, value) << key;
            }
        }
    }

    // View 2, locked to the second shot: Next Shot (Ctrl+Right) shows the
    // next shots in turn, then the second again.
    const auto [x, y] = PaneMiddle(frame, 2);
    const std::string shotKey = "TF-Viewport2_ShotId";
    const std::vector<std::string> shots = {"16777219", "16777220", "16777217", "16777218"};
    ASSERT_EQ(ViewValues(reopened, 2)[shotKey], "16777218");
    for (const std::string& shot : shots) {
        Click(frame, x, y);
        Xdotool({"key", "--clearmodifiers", "ctrl+Right"});
        QTest::qWait(500);
        ASSERT_TRUE(Save(frame, project));
        EXPECT_EQ(ViewValues(ReadFile(project), 2)[shotKey], shot);
        EXPECT_EQ(ViewValues(ReadFile(project), 2)["TF-Viewport2_IsViewLocked"], "1");
    }
}

TEST_F(ReopenedProject, RecentFilesListTheLastFourProjectsAfterARestartAndOpenOne) {
    // Five projects opened one after the other, each in a program of its own.
    std::vector<std::string> projects;
    for (int i = 1; i <= 5; ++i) {
        projects.push_back(CopySample("p" + std::to_string(i)));
        ASSERT_FALSE(StartProgram({QString::fromStdString(projects.back())}, "house.qvi").empty()) << i;
        ASSERT_TRUE(WaitFor([&] { return Registry().find(projects.back()) != std::string::npos; }, 10000))
            << "registry.ini lists " << projects.back() << "\n"
            << Registry();
        program.terminate();
        if (!program.waitForFinished(10000))
            StopProgram();
    }

    // A restart without a project: File lists the last four, most recent first.
    const std::string frame = StartProgram({}, "Tessaform");
    ASSERT_FALSE(frame.empty());
    Focus(frame);
    Xdotool({"key", "--clearmodifiers", "alt+f"});
    QTest::qWait(800);
    const std::string shots = std::getenv("TF_RECENT_SHOTS") ? std::getenv("TF_RECENT_SHOTS") : "";
    if (!shots.empty())
        RunTool("import", {"-window", "root", QString::fromStdString(shots)});
    // The entries are numbered by their mnemonic: 3 opens the third most
    // recent project, p3.
    Xdotool({"key", "3"});
    EXPECT_TRUE(WaitFor([&] { return !Windows(program.processId(), "house.qvi").empty(); }, 20000))
        << "a project opened from the list";
    // The project opened through the document: its file is now the most recent.
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string text = Registry();
            const auto at = text.find("File1=");
            return at != std::string::npos && text.compare(at + 6, projects[2].size(), projects[2]) == 0;
        },
        10000))
        << Registry();
    const std::string list = Registry();
    EXPECT_EQ(list.find(projects[0]), std::string::npos) << "the oldest left the list";
}

} // namespace
