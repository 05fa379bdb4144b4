// Real X input for the tests that drive the program's windows in their own
// process: xdotool run to its end, and waiting for a condition while the
// windows keep answering the X server and the program's idle pass runs.
#pragma once

#include "platform/qt/CpfQtBackend.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <functional>
#include <string>

namespace xinput {

// True when xdotool ran the arguments and succeeded.
inline bool Xdotool(const QStringList& args) {
    QProcess tool;
    tool.start("xdotool", args);
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitCode() == 0;
}

// What xdotool printed for the arguments; empty when it failed.
inline std::string XdotoolOutput(const QStringList& args) {
    QProcess tool;
    tool.start("xdotool", args);
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished();
        return std::string();
    }
    return tool.exitCode() == 0 ? tool.readAllStandardOutput().toStdString() : std::string();
}

// Polls until the condition holds or the time is up; the idle pass (which
// follows the pointer over the panes) runs between the polls.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        CpfQtBackend::GetInstance().RunIdle();
        if (condition())
            return true;
        QTest::qWait(20);
    }
    return condition();
}

} // namespace xinput
