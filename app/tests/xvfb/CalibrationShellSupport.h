// What the calibration tests of the running program share: the program's
// own prompter on the screen, every prompt photographed once it has been
// shown a while and answered by a real click, markers placed by real clicks
// (xdotool) in the views locked on the photographs, and F9 pressed in the
// main window.
#pragma once

#include "ShellTestSupport.h"
#include "XInputSupport.h"

#include "app/dialogs/CtfPrompter.h"
#include "app/tools/tfHouseScene.h"
#include "app/views/CtfView.h"
#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvShot.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace calibrationshell {

using xinput::Xdotool;

// The photograph tool of the house (build/tools/), beside build/tests/.
inline std::string ToolPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" /
            "tfHousePhotographs")
        .string();
}

inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        QTest::qWait(20);
    }
    return condition();
}

inline std::vector<CqvShot*> Shots(CqvDatabase& db) {
    std::vector<CqvShot*> out;
    CqvMapIterator<CqvShot*> it = db.GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next())
        out.push_back(it.GetCurrent());
    return out;
}

class CalibrationShellTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    }
    void TearDown() override {
        watcher.stop();
        ShellTest::TearDown();
    }

    // From here on every prompt on the screen is photographed and answered.
    void WatchPrompts() {
        watcher.setInterval(100);
        QObject::connect(&watcher, &QTimer::timeout, [this] { AnswerPrompt(); });
        watcher.start();
    }

    // The button a prompt is answered with: its first.
    virtual QAbstractButton* Choose(QMessageBox& box) {
        const QList<QAbstractButton*> buttons = box.buttons();
        return buttons.isEmpty() ? nullptr : buttons.front();
    }

    void AnswerPrompt() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!own.IsShowing() || answering || box == nullptr || !box->isVisible()) {
            seen = nullptr;
            return;
        }
        // Photographed once it has been on the screen a while.
        if (box != seen) {
            seen = box;
            seenAt = std::chrono::steady_clock::now();
            return;
        }
        if (std::chrono::steady_clock::now() - seenAt < std::chrono::milliseconds(800))
            return;
        answering = true;
        // A parameterised test's name holds a '/': one file per prompt all the same.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string picture = pictures + "/" + name + "-" + std::to_string(++prompts) + ".png";
        QProcess::execute("import", {"-window", "root", QString::fromStdString(picture)});
        shown.push_back(picture);
        icons.push_back(box->icon());
        if (QAbstractButton* button = Choose(*box)) {
            const QPoint at = button->mapToGlobal(button->rect().center());
            Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        }
        seen = nullptr;
        answering = false;
    }

    // A real click (Ctrl held for a new locator) where view v shows the
    // image point, its marker waited for; false when the view does not show it.
    bool ClickImage(std::size_t v, double u, double w, bool ctrl) {
        const std::size_t markers = MarkerCount();
        if (!ClickImageAtOnce(v, u, w, ctrl, true))
            return false;
        return WaitFor([&] { return MarkerCount() > markers; });
    }

    // The X input of that click alone (the pointer's move waited for when
    // sync), without waiting for its marker.
    bool ClickImageAtOnce(std::size_t v, double u, double w, bool ctrl, bool sync = false) {
        CtfView* view = Frame().Get3DView(static_cast<int>(v));
        QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
        const CqvPoint2d viewport = view->GetDrawContext()->ImageToViewport(CqvPoint2d(u, w));
        const QPoint at(static_cast<int>(std::lround(viewport.x)),
                        static_cast<int>(std::lround(widget->height() - viewport.y)));
        if (!widget->rect().adjusted(4, 4, -4, -4).contains(at))
            return false;
        const QPoint global = widget->mapToGlobal(at);
        QStringList args;
        if (ctrl)
            args << "keydown" << "ctrl";
        args << "mousemove";
        if (sync)
            args << "--sync";
        args << QString::number(global.x()) << QString::number(global.y()) << "click" << "1";
        if (ctrl)
            args << "keyup" << "ctrl";
        return Xdotool(args);
    }

    std::size_t MarkerCount() {
        std::size_t n = 0;
        for (CqvShot* shot : Shots(Db()))
            for (CsgLocator* locator : shelltest::LocatorsInIdOrder(Db()))
                n += locator->GetMarkerInShot(shot->GetId()) != nullptr;
        return n;
    }

    // The text of the prompt that F9 ends with; empty when none came.
    std::string CalibrateWithF9() {
        own.ClearAhead();
        const std::size_t before = own.GetTexts().size();
        PressF9();
        return own.GetTexts().size() > before ? own.GetTexts().back() : std::string();
    }

    // F9 pressed in the main window; waits for the outcome's prompt.
    void PressF9() {
        const std::size_t before = own.GetTexts().size();
        const QString frame = QString::number(Frame().winId());
        for (int attempt = 0; attempt < 3 && own.GetTexts().size() == before; ++attempt) {
            Xdotool({"mousemove", "--window", frame, "300", "300"});
            Xdotool({"windowfocus", "--sync", frame});
            Xdotool({"key", "--clearmodifiers", "F9"});
            WaitFor([&] { return own.GetTexts().size() > before && !own.IsShowing(); }, 60000);
        }
    }

    // Every corner but the one numbered skip marked, as the marker tool
    // marks it, in each photograph that shows it (photograph v is the
    // document's v-th shot), off by normal noise of that deviation.
    void MarkCorners(const tfhouse::Cameras& truth, const tfhouse::Model& model, unsigned seed,
                     double deviation, std::size_t skip = std::numeric_limits<std::size_t>::max()) {
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0.0, deviation);
        const std::vector<CqvShot*> shots = Shots(Db());
        for (std::size_t j = 0; j < truth.corners.size(); ++j) {
            if (j == skip)
                continue;
            const auto& corner = truth.corners[j].second;
            std::int32_t id = -1;
            for (std::size_t v = 0; v < truth.cameras.size(); ++v) {
                double x = 0.0, y = 0.0;
                if (!tfhouse::Sees(model, truth.cameras[v], corner) ||
                    !truth.cameras[v].Project(corner, x, y))
                    continue;
                const CqvVect2<double> at(x + noise(random), y + noise(random));
                if (id == -1)
                    id = Doc().GetKernel().AddLocatorWithMarker(at, shots[v]->GetId(), true);
                else
                    Doc().GetKernel().AddMarker(at, shots[v]->GetId(), id);
            }
        }
        WaitFor([&] { return !own.IsShowing(); });
    }

    CtfPrompter own;
    QTimer watcher;
    bool answering = false;
    QMessageBox* seen = nullptr;
    std::chrono::steady_clock::time_point seenAt;
    int prompts = 0;
    std::vector<std::string> shown;
    std::vector<QMessageBox::Icon> icons;
    std::string pictures;
};

} // namespace calibrationshell
