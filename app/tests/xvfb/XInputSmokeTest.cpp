// The real program under real X input: keys pressed with xdotool into its
// window reach their commands through the accelerators. F9 calibrates the
// open project (Ctrl+S saves what it changed) and Ctrl+L opens the
// load-images wizard. A project whose photograph is missing asks for that
// file by name; one whose photograph is a FIFO opens without waiting on it.
#include "CommandTestSupport.h"

#include "app/CtfLoadImageWizard.h"
#include "shots/CqvLocatorKernel.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

using namespace commandtest;

namespace {

// build/tests/<this program> beside build/bin/Tessaform.
std::string ProgramPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "Tessaform").string();
}

// Runs xdotool with the arguments; its output, empty when it failed.
std::string Xdotool(const QStringList& args) {
    QProcess tool;
    tool.start("xdotool", args);
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished();
        return "";
    }
    return tool.exitCode() == 0 ? tool.readAllStandardOutput().toStdString() : "";
}

// Polls until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        // The test's own windows keep answering the X server meanwhile.
        QTest::qWait(50);
    }
    return condition();
}

// The visible windows of the process with a name holding the text (all the
// conditions: xdotool's default is any of them).
std::vector<std::string> Windows(qint64 pid, const std::string& name) {
    std::istringstream ids(Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name",
                                    QString::fromStdString(name)}));
    std::vector<std::string> found;
    for (std::string id; ids >> id;)
        found.push_back(id);
    return found;
}

class XInputSmoke : public CommandTest {
protected:
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        CommandTest::TearDown();
    }

    // Two photographs and eight locators with markers in both: enough for
    // a calibration, which changes the cameras and the locators.
    std::string MakeCalibratableProject() {
        if (!Start())
            return "";
        LoadPhotos({"a.jpg", "b.jpg"});
        const std::vector<CqvShot*> shots = Shots();
        for (int j = 0; j < 8; ++j) {
            const std::int32_t id = Kernel().AddLocator(Vect(j % 2, j / 2 % 2, j / 4));
            for (int i = 0; i < 2; ++i)
                Kernel().AddMarker(
                    CqvVect2<double>(5.0 + 7.0 * j + 3.0 * i * (j % 3), 4.0 + 5.0 * ((j * 7 + i) % 8)),
                    shots[static_cast<std::size_t>(i)]->GetId(), id);
        }
        for (auto it = Db().GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent()))
                locator->GetLocator()->m_type = 3;
        const std::string path = home + "/calibrate.qvi";
        const bool saved = Kernel().SaveDocumentTo(CqvString(path.c_str()));
        Stop();
        return saved ? path : "";
    }

    void StartProgram(const std::string& project) {
        const std::string script = home + "/open.txt";
        WriteFile(script, "open " + project + "\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
        env.insert("XDG_STATE_HOME", QString::fromStdString(home + "/state"));
        env.insert("TMPDIR", QString::fromStdString(home + "/tmp"));
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        env.remove("QT_QPA_PLATFORM");
        program.setProcessEnvironment(env);
        program.start(QString::fromStdString(ProgramPath()),
                      {"--no-splash", "--script", QString::fromStdString(script)});
    }

    // Real key presses into the window, once the focus is in the program
    // (there is no window manager to give it; Qt may keep it on a window of
    // its own).
    void Press(const std::string& window, const char* keys) {
        // The pointer rests inside the window, as a typing user's does: one
        // left in the screen's corner by an earlier program on this server
        // kept the keys from the window.
        Xdotool({"mousemove", "--window", QString::fromStdString(window), "300", "300"});
        WaitFor(
            [&] {
                Xdotool({"windowfocus", "--sync", QString::fromStdString(window)});
                std::istringstream focus(Xdotool({"getwindowfocus"}));
                std::string id;
                focus >> id;
                const std::vector<std::string> own = Windows(program.processId(), "");
                return std::find(own.begin(), own.end(), id) != own.end();
            },
            5000);
        Xdotool({"key", "--clearmodifiers", keys});
    }
    // Ctrl+S until the project file is written again: a press that comes
    // before the window takes keys is lost.
    bool Save(const std::string& window, const std::string& project) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const auto stamp = fs::last_write_time(project);
            Press(window, "ctrl+s");
            if (WaitFor([&] { return fs::last_write_time(project) != stamp; }, 3000))
                return true;
        }
        return false;
    }

    // The program's windows and the focus, for a failure's message.
    std::string Describe() {
        std::string text = "\nfocus " + Xdotool({"getwindowfocus"});
        text += "grabber " + std::to_string(QWidget::keyboardGrabber() != nullptr) + " popup " +
                std::to_string(QApplication::activePopupWidget() != nullptr) + "\n";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                text += "test window " + w->windowTitle().toStdString() + " " + w->metaObject()->className() + "\n";
        for (const std::string& id : Windows(program.processId(), ""))
            text += id + " " + Xdotool({"getwindowname", QString::fromStdString(id)});
        text += "program's output:\n" + program.readAllStandardOutput().toStdString() +
                program.readAllStandardError().toStdString();
        return text;
    }

    // A project with the one photograph a.jpg, saved beside the photographs.
    std::string MakePhotographProject() {
        if (!Start())
            return "";
        LoadPhotos({"a.jpg"});
        const std::string path = home + "/photo.qvi";
        const bool saved = Kernel().SaveDocumentTo(CqvString(path.c_str()));
        Stop();
        return saved ? path : "";
    }

    QProcess program;
};

TEST_F(XInputSmoke, F9AndCtrlLReachTheirCommands) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
    const std::string project = MakeCalibratableProject();
    ASSERT_FALSE(project.empty());

    StartProgram(project);
    ASSERT_TRUE(program.waitForStarted(10000));
    std::vector<std::string> frames;
    ASSERT_TRUE(WaitFor([&] { return !(frames = Windows(program.processId(), "calibrate.qvi")).empty(); }))
        << "the program's window with the project";
    const std::string frame = frames.front();

    // Saved as it was opened: the project as the program writes it.
    ASSERT_TRUE(Save(frame, project)) << "Ctrl+S saved" << Describe();
    const std::string opened = ReadFile(project);

    // F9 calibrates; the next save holds the new cameras and locators. A
    // press lost before the window takes keys is made again.
    bool changed = false;
    for (int attempt = 0; attempt < 3 && !changed; ++attempt) {
        Press(frame, "F9");
        ASSERT_TRUE(Save(frame, project)) << "Ctrl+S saved after F9" << Describe();
        changed = ReadFile(project) != opened;
    }
    EXPECT_TRUE(changed) << "F9 changed the project";

    // Ctrl+L opens the load-images wizard: a new window of its size.
    const std::vector<std::string> before = Windows(program.processId(), "");
    const std::string wizardSize = std::to_string(CtfLoadImageWizard::kDialogWidth) + "x" +
                                   std::to_string(CtfLoadImageWizard::kDialogHeight);
    const auto wizardShown = [&] {
        for (const std::string& id : Windows(program.processId(), ""))
            if (std::find(before.begin(), before.end(), id) == before.end() &&
                Xdotool({"getwindowgeometry", QString::fromStdString(id)}).find("Geometry: " + wizardSize) !=
                    std::string::npos)
                return true;
        return false;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        Press(frame, "ctrl+l");
        shown = WaitFor(wizardShown, 4000);
    }
    EXPECT_TRUE(shown) << "the wizard's window" << Describe();
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(XInputSmoke, AMissingPhotographIsAskedForByItsName) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    const std::string project = MakePhotographProject();
    ASSERT_FALSE(project.empty());
    fs::remove(home + "/photos/a.jpg");

    StartProgram(project);
    ASSERT_TRUE(program.waitForStarted(10000));
    std::vector<std::string> browsers;
    ASSERT_TRUE(WaitFor([&] {
        return !(browsers = Windows(program.processId(), "Looking for file a.jpg")).empty();
    })) << "the browser that names the missing photograph"
        << Describe();
    // Escape cancels the browser as it would any dialog.
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
        Press(browsers.front(), "Escape");
        closed = WaitFor([&] { return Windows(program.processId(), "Looking for file").empty(); }, 4000);
    }
    EXPECT_TRUE(closed) << Describe();
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(XInputSmoke, AProjectWhosePhotographIsAFifoOpensWithoutWaiting) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    const std::string project = MakePhotographProject();
    ASSERT_FALSE(project.empty());
    fs::remove(home + "/photos/a.jpg");
    ASSERT_EQ(::mkfifo((home + "/photos/a.jpg").c_str(), 0600), 0);

    StartProgram(project);
    ASSERT_TRUE(program.waitForStarted(10000));
    // No photograph can be read from it: it is asked for as a missing one.
    EXPECT_TRUE(
        WaitFor([&] { return !Windows(program.processId(), "Looking for file a.jpg").empty(); }, 30000))
        << "the question for the photograph" << Describe();
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_EQ(fs::status(home + "/photos/a.jpg").type(), fs::file_type::fifo);
}

} // namespace
