// What the tests of the program shell share: a home of its own for each test
// (HOME, XDG_CONFIG_HOME, XDG_STATE_HOME and TMPDIR in a fresh folder), a
// prompter that records every question and answers from a list, and the
// application started on the X display and shut down again.
#pragma once

#include "pfXvfbTest.h"

#include "../../../scene/tests/SceneMeshFixtures.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CtfApp.h"
#include "app/shell/CtfDoc.h"
#include "app/views/CtfView.h"
#include "database/document/CqvDatabase.h"
#include "database/elements/CqvMapIterator.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "toolkit/dialogs/CbnFileDialog.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/controls/CqvMessagePrompter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace shelltest {

namespace fs = std::filesystem;

class RecordingPrompter : public CqvMessagePrompter {
public:
    // The full form records the icon and answers as the short one.
    int Prompt(const char* text, int icon, int buttonSet, int promptId, int, int, int) override {
        icons.push_back(icon);
        return Prompt(CqvString(text), buttonSet, promptId);
    }
    int Prompt(const CqvString& text, int buttonSet, int) override {
        texts.emplace_back(text.ToCharString());
        sets.push_back(buttonSet);
        if (answers.empty())
            return 2; // as if closed
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> texts;
    std::vector<int> sets;
    std::vector<int> icons;
    std::deque<int> answers;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The menu item that sends the command, in the menu or a sub-menu of it,
// and the menu that holds it; null when there is none.
inline QAction* FindMenuItem(QMenu* menu, int command, QMenu** owner) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindMenuItem(sub, command, owner))
                return found;
        } else if (!action->isSeparator() && action->data().toInt() == command) {
            *owner = menu;
            return action;
        }
    }
    return nullptr;
}

// The document's locator objects in ascending id.
inline std::vector<CsgLocator*> LocatorsInIdOrder(CqvDatabase& db) {
    std::vector<CsgLocator*> out;
    CqvMapIterator<CqvEntity*> it = db.GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent()))
            out.push_back(locator);
    std::sort(out.begin(), out.end(), [](CsgLocator* a, CsgLocator* b) { return a->GetId() < b->GetId(); });
    return out;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        ASSERT_TRUE(dir.isValid());
        home = dir.path().toStdString();
        for (const auto& [name, value] : {std::pair<const char*, std::string>{"HOME", home},
                                          {"XDG_CONFIG_HOME", home + "/config"},
                                          {"XDG_STATE_HOME", home + "/state"},
                                          {"TMPDIR", home + "/tmp"}}) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
        fs::create_directories(home + "/tmp");
        CpfQtBackend::EnsureApplication();
        CqvMessagePrompter::SetInstance(&prompter);
        // The frame's own dialogs answer Cancel unless a test scripts them.
        CqvMainFrame::SetDialogMakers([] { return std::make_unique<CbnFileDialog>(); },
                                      [] { return std::make_unique<CbnImageBrowser>(true); });
        CbnFileDialog::SetRunner([](CbnFileDialog&, QFileDialog&) { return false; });
    }
    void TearDown() override {
        Stop();
        CqvMessagePrompter::SetInstance(nullptr);
        CqvMainFrame::SetDialogMakers(nullptr, nullptr);
        CbnFileDialog::SetRunner(nullptr);
        QApplication::processEvents();
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // Starts the program's application with the version given; true when it came up.
    bool Start(const CqvApplication::Version& version = CqvApplication::ParseVersion("4.0.2.15269")) {
        app = std::make_unique<CtfApp>(version);
        CtfApp::Options options;
        options.installPrompter = false;
        // A splash over the views would stand in their screen pictures.
        options.noSplash = noSplash;
        app->SetOptions(options);
        if (!app->InitInstance())
            return false;
        // The questions of the start-up itself (the message file beside the
        // test program) are not the test's, unless it asks for them.
        if (!keepStartPrompts) {
            prompter.texts.clear();
            prompter.sets.clear();
            prompter.icons.clear();
        }
        return QTest::qWaitForWindowExposed(app->GetFrame());
    }
    void Stop() {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
    }

    std::string SettingsFolder() const { return home + "/config/Quarvel/Tessaform 4.0/"; }
    std::string Registry() const { return ReadFile(SettingsFolder() + "registry.ini"); }
    CtfDoc& Doc() { return *app->GetDoc(); }
    CMainFrame& Frame() { return *app->GetFrame(); }
    CqvDatabase& Db() { return *Doc().GetKernel().CqvKernel::GetDatabase(); }
    std::string Title() { return Frame().windowTitle().toStdString(); }

    // A unit cube at the origin, added as the user would (modifies the document).
    CsgMesh* AddCube() {
        auto* mesh = new CsgMesh;
        scenetest::BuildBox(mesh->GetTopoMesh());
        mesh->OnPropertyChanged(-1);
        Doc().GetKernel().InsertEntity(mesh, false, false, -1);
        Db().SetModified(true);
        return mesh;
    }

    // View 1's picture as it is on the screen.
    QImage GrabView(int index) {
        CtfView* view = Frame().Get3DView(index);
        QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
        if (widget == nullptr)
            return QImage();
        view->RedrawNow(nullptr);
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()
            ->grabWindow(widget->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
    std::string home;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    RecordingPrompter prompter;
    std::unique_ptr<CtfApp> app;
    bool noSplash = true;
    bool keepStartPrompts = false;
};

} // namespace shelltest
