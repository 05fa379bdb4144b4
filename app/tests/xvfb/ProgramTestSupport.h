// What the tests of the real program share: the path of build/bin/Tessaform,
// xdotool and the other X tools run with their output, waiting for a
// condition while the test's own windows keep answering the X server, and
// the program's windows as xdotool finds them.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace programtest {

// build/tests/<this program> beside build/bin/Tessaform.
inline std::string ProgramPath() {
    namespace fs = std::filesystem;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "Tessaform").string();
}

// The program's environment: a home of the test's own (settings, state and
// temporary files inside it), Mesa's software renderer, Qt's X11 platform.
inline QProcessEnvironment ProgramEnvironment(const std::string& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(home + "/state"));
    env.insert("TMPDIR", QString::fromStdString(home + "/tmp"));
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

// Runs an X tool with the arguments; its output, empty when it failed.
inline std::string RunTool(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return "";
    }
    return process.exitCode() == 0 ? process.readAllStandardOutput().toStdString() : "";
}

inline std::string Xdotool(const QStringList& args) {
    return RunTool("xdotool", args);
}

// Polls until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        // The test's own windows keep answering the X server meanwhile.
        QTest::qWait(50);
    }
    return condition();
}

// A window manager names a window of its own on the root window, which
// lives as long as it runs (the name may stay behind when it ends).
inline bool WindowManagerRuns() {
    const std::string text = RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    const auto at = text.find("0x");
    if (text.find("window id") == std::string::npos || at == std::string::npos)
        return false;
    const std::string id = text.substr(at, text.find_first_not_of("0123456789abcdefx", at) - at);
    return !RunTool("xwininfo", {"-id", QString::fromStdString(id)}).empty();
}

// Debian's openbox on the test's display, ended (and waited for) at Stop or
// when this goes away.
class OpenboxSession {
public:
    static bool Installed() { return !QStandardPaths::findExecutable("openbox").isEmpty(); }
    // True once it manages the windows.
    bool Start() {
        m_process.start("openbox", {"--sm-disable"});
        return m_process.waitForStarted(5000) && WaitFor(WindowManagerRuns, 10000);
    }
    void Stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
        WaitFor([] { return !WindowManagerRuns(); }, 5000);
    }
    ~OpenboxSession() { Stop(); }

private:
    QProcess m_process;
};

// The visible windows of the process with a name holding the text (all the
// conditions: xdotool's default is any of them).
inline std::vector<std::string> Windows(qint64 pid, const std::string& name) {
    std::istringstream ids(Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid),
                                    "--name", QString::fromStdString(name)}));
    std::vector<std::string> found;
    for (std::string id; ids >> id;)
        found.push_back(id);
    return found;
}

// Gives the keyboard to the program's window: the pointer rests inside it,
// as a typing user's does, until the focus is on one of the program's
// windows (without a window manager none gives it).
inline void FocusProgramWindow(qint64 pid, const std::string& window) {
    Xdotool({"mousemove", "--window", QString::fromStdString(window), "300", "300"});
    WaitFor(
        [&] {
            Xdotool({"windowfocus", "--sync", QString::fromStdString(window)});
            std::istringstream focus(Xdotool({"getwindowfocus"}));
            std::string id;
            focus >> id;
            const std::vector<std::string> own = Windows(pid, "");
            return std::find(own.begin(), own.end(), id) != own.end();
        },
        5000);
}

// Ctrl+S until the project file is written again: a press that comes
// before the window takes keys is lost.
inline bool SaveWithKeys(qint64 pid, const std::string& window, const std::string& project) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto stamp = std::filesystem::last_write_time(project);
        FocusProgramWindow(pid, window);
        Xdotool({"key", "--clearmodifiers", "ctrl+s"});
        if (WaitFor([&] { return std::filesystem::last_write_time(project) != stamp; }, 4000))
            return true;
    }
    return false;
}

} // namespace programtest
