// The real program under real X input: keys pressed with xdotool into its
// window reach their commands through the accelerators: Ctrl+S saves the
// open project, F9 calibrates it and shows the outcome, and Ctrl+L opens the
// load-images wizard. A project whose photograph is missing asks for that
// file by name; one whose photograph is a FIFO opens without waiting on it.
#include "CommandTestSupport.h"
#include "ProgramTestSupport.h"

#include "app/dialogs/CtfLoadImageWizard.h"
#include "shots/CqvLocatorKernel.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <chrono>

using namespace commandtest;
using namespace programtest;

namespace {

class XInputSmoke : public CommandTest {
protected:
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        CommandTest::TearDown();
    }

    // Four photographs of a cube's eight corners, markers where the corners
    // project (focal length of the default field of view): enough for a
    // calibration, which changes the cameras and the locators.
    std::string MakeCalibratableProject() {
        if (!Start())
            return "";
        LoadPhotos({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
        const std::vector<CqvShot*> shots = Shots();
        const double focal = 32.0 / std::tan(0.5 * 49.13 * 3.14159265358979323846 / 180.0);
        for (int j = 0; j < 8; ++j) {
            const double p[3] = {static_cast<double>(j % 2), static_cast<double>(j / 2 % 2),
                                 static_cast<double>(j / 4)};
            const std::int32_t id = Kernel().AddLocator(Vect(p[0], p[1], p[2]));
            for (int i = 0; i < 4; ++i) {
                // Around the cube, looking at points near its middle.
                const double a = 0.6 * i - 0.9;
                const double eye[3] = {0.5 + 5.0 * std::sin(a), -1.0, 0.5 - 5.0 * std::cos(a)};
                double z[3] = {0.6 + 0.1 * i - eye[0], 0.5 - eye[1], 0.5 - eye[2]};
                const double lz = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
                for (double& c : z)
                    c /= lz;
                double x[3] = {z[2], 0.0, -z[0]};
                const double lx = std::sqrt(x[0] * x[0] + x[2] * x[2]);
                x[0] /= lx, x[2] /= lx;
                const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                                     z[0] * x[1] - z[1] * x[0]};
                const double d[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
                const double cx = x[0] * d[0] + x[1] * d[1] + x[2] * d[2];
                const double cy = y[0] * d[0] + y[1] * d[1] + y[2] * d[2];
                const double cz = z[0] * d[0] + z[1] * d[1] + z[2] * d[2];
                Kernel().AddMarker(CqvVect2<double>(focal * cx / cz + 32.0, focal * cy / cz + 24.0),
                                   shots[static_cast<std::size_t>(i)]->GetId(), id);
            }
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
        program.setProcessEnvironment(ProgramEnvironment(home));
        program.start(QString::fromStdString(ProgramPath()),
                      {"--no-splash", "--script", QString::fromStdString(script)});
    }

    // Real key presses into the window, once the focus is in the program
    // (there is no window manager to give it; Qt may keep it on a window of
    // its own). The pointer rests inside the window: one left in the
    // screen's corner by an earlier program on this server kept the keys
    // from the window.
    void Press(const std::string& window, const char* keys) {
        FocusProgramWindow(program.processId(), window);
        Xdotool({"key", "--clearmodifiers", keys});
    }
    bool Save(const std::string& window, const std::string& project) {
        return SaveWithKeys(program.processId(), window, project);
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

    // F9 runs the calibration; its outcome is a message in a window of its
    // own, closed with Return. A press lost before the window takes keys is
    // made again.
    const std::vector<std::string> beforeF9 = Windows(program.processId(), "");
    std::string message;
    const auto messageShown = [&] {
        for (const std::string& id : Windows(program.processId(), ""))
            if (std::find(beforeF9.begin(), beforeF9.end(), id) == beforeF9.end()) {
                message = id;
                return true;
            }
        return false;
    };
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        Press(frame, "F9");
        answered = WaitFor(messageShown, 8000);
    }
    ASSERT_TRUE(answered) << "the calibration's message" << Describe();
    Press(message, "Return");
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<std::string> now = Windows(program.processId(), "");
        return std::find(now.begin(), now.end(), message) == now.end();
    })) << "the message closed" << Describe();
    ASSERT_TRUE(Save(frame, project)) << "Ctrl+S saved after F9" << Describe();
    EXPECT_NE(ReadFile(project), opened) << "F9 calibrated the project";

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
