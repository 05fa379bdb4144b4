// The program's dialogs as a desktop user meets them: the real program under
// real X input (xdotool), with a window manager (Debian's openbox) and
// without one. Each dialog opens as a window titled with its caption,
// centred on the main window, survives a dialog opened over it and goes on
// the user's Escape; File > Exit then ends the program with code 0. The first
// step of every project, loading photographs, goes the whole way: Ctrl+L,
// "Add Images...", the file dialog with the names typed, Open, the wizard's
// OK; the wizard's own notices and its question whether to load more are
// shown and answered by the user; the saved project holds the shots.
//
// With TF_DIALOG_SHOTS set to a folder, each dialog's screen is written there
// as a PNG picture (one run with the window manager, one without).
#include "ProgramTestSupport.h"
#include "ShellTestSupport.h"

#include "app/dialogs/CtfLoadImageWizard.h"
#include "app/dialogs/CtfPrefsPages.h"
#include "database/shots/CqvShot.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"

#include <QPixmap>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <regex>
#include <set>

using namespace shelltest;
using namespace programtest;

namespace {

// Where the wizard's controls lie in its client area (its fixed layout).
constexpr int kAddImagesX = 120, kAddImagesY = 282;
constexpr int kWizardOkX = 346, kWizardOkY = 500;
// Inside the wizard's photograph strip, clear of its frame and scroll bar.
const QRect kStripInside(14, 25, 430, 230);
// The first row of the Preferences page list, below the banner.
constexpr int kFirstPageX = 60, kFirstPageY = 90;
// The workflow bar's step tabs.
const QPoint kLoadImagesTab(66, 38), kCalibrationTab(158, 38);
// The banner's page title.
const QRect kPageTitle(96, 10, 300, 19);
// In the main window of the sample project: the Scene Browser's expanders of
// Locators and of its Calibration group, the group's first marker and the
// height of a row; the Marker menu's survey point and planar entries.
constexpr QPoint kLocatorsExpander(9, 320), kCalibrationExpander(27, 336), kFirstLocator(80, 352);
constexpr int kTreeRow = 16;
constexpr QPoint kSurveyEntry(230, 117), kPlanarEntry(230, 139);
// The Texturing step's face selection tool.
constexpr int kFaceToolX = 74, kFaceToolY = 72;
// The Material menu's Assign Image and Assign Texture entries.
constexpr QPoint kAssignImageEntry(410, 95), kAssignTextureEntry(410, 117);

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    QPoint Centre() const { return QPoint(x + width / 2, y + height / 2); }
    QRect Rect() const { return QRect(x, y, width, height); }
};

// The window's client area on the screen, as xwininfo reports it.
std::optional<Geometry> GeometryOf(const std::string& id) {
    std::istringstream text(RunTool("xwininfo", {"-id", QString::fromStdString(id)}));
    Geometry g;
    int found = 0;
    for (std::string line; std::getline(text, line);) {
        for (auto [key, out] : {std::pair<const char*, int*>{"Absolute upper-left X:", &g.x},
                                {"Absolute upper-left Y:", &g.y},
                                {"Width:", &g.width},
                                {"Height:", &g.height}})
            if (const auto at = line.find(key); at != std::string::npos) {
                *out = std::atoi(line.c_str() + at + std::strlen(key));
                ++found;
            }
    }
    return found == 4 ? std::optional<Geometry>(g) : std::nullopt;
}

// The title a window manager shows: the window's WM_NAME.
std::string TitleOf(const std::string& id) {
    const std::string text = RunTool("xprop", {"-id", QString::fromStdString(id), "WM_NAME"});
    const auto open = text.find('"'), close = text.rfind('"');
    return open != std::string::npos && close > open ? text.substr(open + 1, close - open - 1) : "";
}

class DialogWindows : public ShellTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* tool : {"xdotool", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (Debian packages xdotool, x11-utils)";
        ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
        ASSERT_FALSE(WindowManagerRuns()) << "a window manager left by another test";
        if (GetParam()) {
            if (!OpenboxSession::Installed())
                GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
            ASSERT_TRUE(wm.Start()) << "openbox came up";
        }
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        wm.Stop();
        ShellTest::TearDown();
    }

    // The sample project (photographs, model, textures) in the test's home.
    std::string CopySampleProject() {
        const fs::path samples = fs::path(TF_TEST_DATA_DIR) / ".." / ".." / ".." / "samples";
        const fs::path to = fs::path(home) / "project";
        fs::create_directories(to);
        fs::copy(samples / "house.qvi", to / "house.qvi");
        fs::copy(samples / "house", to / "house", fs::copy_options::recursive);
        fs::copy(samples / "house_TX", to / "house_TX", fs::copy_options::recursive);
        return (to / "house.qvi").string();
    }

    // Starts the program (on the project, if any) and answers its main window.
    std::string StartProgram(const std::string& project, const std::string& title) {
        program.setProcessEnvironment(ProgramEnvironment(home));
        QStringList args{"--no-splash"};
        if (!project.empty())
            args << QString::fromStdString(project);
        program.start(QString::fromStdString(ProgramPath()), args);
        if (!program.waitForStarted(10000))
            return "";
        std::vector<std::string> frames;
        WaitFor([&] { return !(frames = Windows(program.processId(), title)).empty(); }, 30000);
        return frames.empty() ? "" : frames.front();
    }

    // Gives the window the keyboard, as a click on it would, and types.
    void Focus(const std::string& window) {
        const QString id = QString::fromStdString(window);
        // The pointer rests inside the window, as a typing user's does.
        Xdotool({"mousemove", "--window", id, "20", "20"});
        if (GetParam())
            Xdotool({"windowactivate", "--sync", id});
        WaitFor(
            [&] {
                Xdotool({"windowfocus", "--sync", id});
                std::istringstream focus(Xdotool({"getwindowfocus"}));
                std::string now;
                focus >> now;
                return now == window;
            },
            3000);
    }
    void Keys(const std::string& window, const QStringList& keys) {
        Focus(window);
        for (const QString& key : keys) {
            Xdotool({"key", "--clearmodifiers", key});
            QTest::qWait(150);
        }
    }
    // A click as a hand makes it: the pointer comes to rest over the point
    // first (a button takes a press only while the pointer is over it).
    void Click(const std::string& window, int x, int y) {
        Xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(x),
                 QString::number(y)});
        QTest::qWait(300);
        Xdotool({"click", "1"});
    }

    // The menu opened by its key and the entry clicked, as a hand picks an
    // entry that has no mnemonic.
    std::function<void()> MenuEntry(const std::string& frame, const QString& menuKey, QPoint entry) {
        return [this, frame, menuKey, entry] {
            Keys(frame, {menuKey});
            QTest::qWait(300);
            Click(frame, entry.x(), entry.y());
        };
    }

    // The dialog the step opens, titled and centred on the main window,
    // pictured, then closed with the keys.
    void OpenPictureAndClose(const std::string& frame, const std::string& title, const std::function<void()>& open,
                             const std::string& picture, const QStringList& closing) {
        const std::string dialog = WaitForDialog(Known(), title, open);
        ASSERT_FALSE(dialog.empty()) << picture << " opened";
        ExpectTitledAndCentred(dialog, title, frame);
        Picture(picture);
        Keys(dialog, closing);
        EXPECT_TRUE(Gone(dialog)) << closing.join(" ").toStdString() << " closed " << picture;
    }

    // The program's visible windows besides the ones already known, whose
    // WM_NAME is the title.
    std::vector<std::string> NewWindows(const std::set<std::string>& known, const std::string& title) {
        std::vector<std::string> found;
        for (const std::string& id : Windows(program.processId(), ""))
            if (!known.count(id) && TitleOf(id) == title)
                found.push_back(id);
        return found;
    }
    std::set<std::string> Known() {
        const std::vector<std::string> all = Windows(program.processId(), "");
        return std::set<std::string>(all.begin(), all.end());
    }
    // Waits for one new window with the title (the keys that open it pressed
    // again if the first press came before the window took keys).
    std::string WaitForDialog(const std::set<std::string>& known, const std::string& title,
                              const std::function<void()>& open = nullptr) {
        std::vector<std::string> found;
        for (int attempt = 0; attempt < 3 && found.empty(); ++attempt) {
            if (open)
                open();
            WaitFor([&] { return !(found = NewWindows(known, title)).empty(); }, open ? 5000 : 15000);
        }
        return found.empty() ? "" : found.front();
    }
    bool Gone(const std::string& id) {
        return WaitFor(
            [&] {
                const std::vector<std::string> all = Windows(program.processId(), "");
                return std::find(all.begin(), all.end(), id) == all.end();
            },
            10000);
    }

    // The dialog as a desktop shows it: its title, centred on the window it
    // belongs to.
    void ExpectTitledAndCentred(const std::string& dialog, const std::string& title,
                                const std::string& frame) {
        EXPECT_EQ(TitleOf(dialog), title);
        const std::optional<Geometry> d = GeometryOf(dialog), f = GeometryOf(frame);
        ASSERT_TRUE(d && f);
        // Centred on the owner's outer rectangle; a window manager's
        // title bars move the client areas by part of their height.
        const int slack = GetParam() ? 40 : 2;
        EXPECT_NEAR(d->Centre().x(), f->Centre().x(), slack) << title;
        EXPECT_NEAR(d->Centre().y(), f->Centre().y(), slack) << title;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(screen.contains(d->Rect())) << title;
    }

    void Picture(const std::string& name) {
        const char* folder = std::getenv("TF_DIALOG_SHOTS");
        if (folder == nullptr || *folder == '\0')
            return;
        QTest::qWait(300);
        fs::create_directories(folder);
        const std::string file =
            std::string(folder) + "/" + name + (GetParam() ? "-openbox" : "-no-window-manager") + ".png";
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file));
    }

    // The message box on screen (pictured) closed with the keys; false when
    // none came.
    bool AnswerBox(const QStringList& keys, const std::string& picture) {
        std::vector<std::string> boxes;
        if (!WaitFor([&] { return !(boxes = NewWindows({}, "Tessaform")).empty(); }, 10000))
            return false;
        Picture(picture);
        Keys(boxes.front(), keys);
        return Gone(boxes.front());
    }

    // Ctrl+L, "Add Images...", the names typed into the file dialog and
    // Open; the notices on photographs without EXIF data closed by a click
    // on OK (the first) or Return. Answers the wizard, still open.
    std::string LoadThroughTheWizard(const std::string& frame, const fs::path& folder,
                                     const std::string& typed) {
        std::set<std::string> known = Known();
        const std::string wizard = WaitForDialog(known, "Load Images", [&] { Keys(frame, {"ctrl+l"}); });
        EXPECT_FALSE(wizard.empty()) << "Ctrl+L opened the wizard";
        if (wizard.empty())
            return "";
        ExpectTitledAndCentred(wizard, "Load Images", frame);

        // "Add Images..." opens the file dialog over the wizard, which stays.
        known = Known();
        Click(wizard, kAddImagesX, kAddImagesY);
        const std::string files = WaitForDialog(known, "Load Images");
        EXPECT_FALSE(files.empty()) << "the file dialog";
        if (files.empty())
            return "";
        QTest::qWait(300);
        const std::vector<std::string> shown = Windows(program.processId(), "");
        EXPECT_NE(std::find(shown.begin(), shown.end(), wizard), shown.end())
            << "the wizard survives its file dialog";
        Picture("load-images-file-dialog");

        // The names typed, then Open (Return in the name field).
        Focus(files);
        Xdotool({"type", "--delay", "10", QString::fromStdString(folder.string() + "/")});
        Xdotool({"key", "Return"});
        QTest::qWait(500);
        Xdotool({"type", "--delay", "10", QString::fromStdString(typed)});
        Xdotool({"key", "Return"});
        EXPECT_TRUE(Gone(files)) << "Open closed the file dialog";

        for (int notices = 0; notices < 8; ++notices) {
            std::vector<std::string> boxes;
            if (!WaitFor([&] { return !(boxes = NewWindows({}, "Tessaform")).empty(); }, 2500))
                break;
            const std::optional<Geometry> box = GeometryOf(boxes.front());
            EXPECT_TRUE(box);
            if (!box)
                return "";
            if (notices == 0) {
                // Over the wizard that asked, centred on it.
                ExpectTitledAndCentred(boxes.front(), "Tessaform", wizard);
                Picture("message-box-over-the-wizard");
                // The OK button in the box's bottom right corner.
                Click(boxes.front(), box->width - 50, box->height - 22);
            } else {
                Keys(boxes.front(), {"Return"});
            }
            EXPECT_TRUE(Gone(boxes.front())) << "the notice closed (" << notices << ")";
        }
        const std::vector<std::string> still = Windows(program.processId(), "");
        EXPECT_NE(std::find(still.begin(), still.end(), wizard), still.end()) << "the wizard is still there";
        return wizard;
    }

    // Ctrl+S until the project's file changes.
    void Save(const std::string& frame, const std::string& project) {
        const auto stamp = fs::last_write_time(project);
        bool saved = false;
        for (int attempt = 0; attempt < 3 && !saved; ++attempt) {
            Keys(frame, {"ctrl+s"});
            saved = WaitFor([&] { return fs::last_write_time(project) != stamp; }, 5000);
        }
        EXPECT_TRUE(saved) << "Ctrl+S saved the project";
    }

    // An empty project of the program's own, and photographs beside it.
    std::string EmptyProjectWithPhotographs(const fs::path& photos, int count) {
        EXPECT_TRUE(Start());
        const std::string project = home + "/photos.qvi";
        EXPECT_TRUE(Doc().GetKernel().SaveDocumentTo(CqvString(project.c_str())));
        Stop();
        const fs::path samples = fs::path(TF_TEST_DATA_DIR) / ".." / ".." / ".." / "samples" / "house";
        fs::create_directories(photos);
        for (int i = 1; i <= count; ++i)
            fs::copy(samples / ("house-" + std::to_string(i) + ".jpg"), photos);
        return project;
    }

    // The program on an empty project beside four photographs, which the
    // wizard has taken; answers the wizard, still open (empty on a failure).
    std::string StartAndAddFourPhotographs(std::string& project, std::string& frame) {
        const fs::path photos = fs::path(home) / "photos";
        project = EmptyProjectWithPhotographs(photos, 4);
        frame = StartProgram(project, "photos.qvi");
        EXPECT_FALSE(frame.empty()) << "the program's window";
        if (frame.empty())
            return "";
        return LoadThroughTheWizard(frame, photos, "\"house-1.jpg\" \"house-2.jpg\" \"house-3.jpg\" \"house-4.jpg\"");
    }

    // The names of the saved project's photographs, sorted, and the
    // workflow step it keeps.
    std::vector<std::string> SavedShots(const std::string& project, std::string& step) {
        std::vector<std::string> names;
        if (!Start() || !app->OpenDocumentFile(CqvString(project.c_str())))
            return names;
        CqvMapIterator<CqvShot*> it = Db().GetShotIterator();
        for (it.First(); !it.IsDone(); it.Next())
            names.push_back(fs::path(it.GetCurrent()->GetImagePath().ToCharString()).filename().string());
        std::sort(names.begin(), names.end());
        CqvString word;
        if (Db().GetDocumentPreferences().GetString(CqvString("TF-Step"), word))
            step = word.ToCharString();
        return names;
    }

    // Which shot each of the four views of the saved project shows, and
    // whether it is locked to it: "shot locked" per view, "-" for none.
    std::vector<std::string> SavedViews(const std::string& project) {
        const std::string text = ReadFile(project);
        std::vector<std::string> views;
        for (int view = 1; view <= 4; ++view) {
            const auto value = [&](const std::string& name) {
                std::smatch m;
                const std::regex pattern("n=\"TF-Viewport" + std::to_string(view) + "_" + name + "\" v=\"([^\"]*)\"");
                return std::regex_search(text, m, pattern) ? m[1].str() : std::string("-");
            };
            views.push_back(value("ShotId") + " " + value("IsViewLocked"));
        }
        return views;
    }
    // The ids of the saved project's shots, in id order.
    std::vector<std::string> SavedShotIds(const std::string& project) {
        std::vector<std::string> ids;
        if (!Start() || !app->OpenDocumentFile(CqvString(project.c_str())))
            return ids;
        CqvMapIterator<CqvShot*> it = Db().GetShotIterator();
        for (it.First(); !it.IsDone(); it.Next())
            ids.push_back(std::to_string(it.GetCurrent()->GetId()));
        std::sort(ids.begin(), ids.end());
        Stop();
        return ids;
    }

    // File > Exit by the menu's keys, a question to save the changes
    // answered No; the program ends with code 0.
    void ExitByMenu(const std::string& frame) {
        bool ended = false;
        for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
            Keys(frame, {"alt+f"});
            Xdotool({"key", "x"});
            std::vector<std::string> asked;
            WaitFor(
                [&] {
                    return program.state() == QProcess::NotRunning ||
                           !(asked = NewWindows({}, "Tessaform")).empty();
                },
                8000);
            if (!asked.empty())
                Keys(asked.front(), {"alt+n"});
            ended = program.state() == QProcess::NotRunning || program.waitForFinished(8000);
        }
        ASSERT_TRUE(ended) << "File > Exit ended the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QProcess program;
    OpenboxSession wm;
};

TEST_P(DialogWindows, FourPhotographsLoadThroughTheWizardAndItsFileDialog) {
    std::string project, frame;
    const std::string wizard = StartAndAddFourPhotographs(project, frame);
    ASSERT_FALSE(wizard.empty());
    Picture("load-images-with-photographs");
    {
        // The strip shows the photographs and their names, not only its grey.
        const std::optional<Geometry> at = GeometryOf(wizard);
        ASSERT_TRUE(at);
        const QImage strip = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, at->x + kStripInside.x(), at->y + kStripInside.y(),
                                              kStripInside.width(), kStripInside.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QRgb background = strip.pixel(strip.width() - 1, strip.height() - 1);
        std::set<QRgb> colours;
        int drawn = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                colours.insert(strip.pixel(x, y));
                drawn += strip.pixel(x, y) != background;
            }
        EXPECT_GT(colours.size(), 100u) << "photographs in the strip";
        EXPECT_GT(drawn, strip.width() * strip.height() / 6) << "cells drawn in the strip";

        // Two rows of photographs are taller than the strip: the wheel
        // scrolls it down a row and back up to where it was.
        const auto grab = [&] {
            return QGuiApplication::primaryScreen()
                ->grabWindow(0, at->x + kStripInside.x(), at->y + kStripInside.y(), kStripInside.width(),
                             kStripInside.height())
                .toImage();
        };
        Xdotool({"mousemove", "--window", QString::fromStdString(wizard),
                 QString::number(kStripInside.center().x()), QString::number(kStripInside.center().y())});
        QTest::qWait(300);
        Xdotool({"click", "4"});
        QTest::qWait(500);
        const QImage top = grab();
        Xdotool({"click", "5"});
        QTest::qWait(500);
        EXPECT_NE(grab(), top) << "a wheel notch down scrolled the strip";
        Picture("load-images-scrolled-down");
        Xdotool({"click", "4"});
        QTest::qWait(500);
        EXPECT_EQ(grab(), top) << "a notch up scrolled it back";
    }
    Click(wizard, kWizardOkX, kWizardOkY);
    ASSERT_TRUE(Gone(wizard)) << "the wizard's OK closed it";

    // The question whether to load more, answered Yes: the wizard again,
    // which the user cancels.
    const std::set<std::string> known = Known();
    EXPECT_TRUE(AnswerBox({"alt+y"}, "load-more-question")) << "the question whether to load more";
    const std::string again = WaitForDialog(known, "Load Images");
    ASSERT_FALSE(again.empty()) << "Yes opened the wizard again";
    Keys(again, {"Escape"});
    ASSERT_TRUE(Gone(again)) << "Escape cancelled it";

    Save(frame, project);
    ExitByMenu(frame);
    std::string step;
    EXPECT_EQ(SavedShots(project, step),
              (std::vector<std::string>{"house-1.jpg", "house-2.jpg", "house-3.jpg", "house-4.jpg"}));
    EXPECT_EQ(step, "PhotographingStep");
}

// After Load Images every view of the four-pane layout is locked to one of
// the new photographs, and the keys go to the active view without a click
// into it: Ctrl+Right right after the load, Ctrl+Left after a click on a
// workflow tab.
TEST_P(DialogWindows, LoadedPhotographsFillTheFourViewsAndTheKeysReachTheActiveOne) {
    std::string project, frame;
    const std::string wizard = StartAndAddFourPhotographs(project, frame);
    ASSERT_FALSE(wizard.empty());
    Click(wizard, kWizardOkX, kWizardOkY);
    EXPECT_TRUE(AnswerBox({"alt+n"}, "load-more-question-no")) << "the question whether to load more";
    ASSERT_TRUE(Gone(wizard));
    QTest::qWait(500);
    Picture("four-views-after-loading");

    // The keys without a click: the pointer stays on the menu bar.
    Keys(frame, {"ctrl+Right"});
    QTest::qWait(500);
    Picture("ctrl-right-after-loading");
    Save(frame, project);
    const std::string afterRight = ReadFile(project);
    Click(frame, kLoadImagesTab.x(), kLoadImagesTab.y());
    QTest::qWait(500);
    Click(frame, kCalibrationTab.x(), kCalibrationTab.y());
    QTest::qWait(500);
    Xdotool({"mousemove", "--window", QString::fromStdString(frame), "20", "20"});
    Xdotool({"key", "--clearmodifiers", "ctrl+Left"});
    QTest::qWait(500);
    Picture("ctrl-left-after-a-tab");
    const std::string rightProject = home + "/after-right.qvi";
    {
        std::ofstream out(rightProject);
        out << afterRight;
    }
    Save(frame, project);
    ExitByMenu(frame);

    const std::vector<std::string> ids = SavedShotIds(project);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(SavedViews(rightProject),
              (std::vector<std::string>{ids[1] + " 1", ids[1] + " 1", ids[2] + " 1", ids[3] + " 1"}))
        << "Ctrl+Right stepped view 1 to the second photograph";
    EXPECT_EQ(SavedViews(project),
              (std::vector<std::string>{ids[0] + " 1", ids[1] + " 1", ids[2] + " 1", ids[3] + " 1"}))
        << "Ctrl+Left stepped it back";
}

TEST_P(DialogWindows, OnePhotographIsToldItIsTooFewAndNoGoesOnToCalibrating) {
    const fs::path photos = fs::path(home) / "photos";
    const std::string project = EmptyProjectWithPhotographs(photos, 1);
    const std::string frame = StartProgram(project, "photos.qvi");
    ASSERT_FALSE(frame.empty()) << "the program's window";
    const std::string wizard = LoadThroughTheWizard(frame, photos, "house-1.jpg");
    ASSERT_FALSE(wizard.empty());
    Click(wizard, kWizardOkX, kWizardOkY);

    // The wizard's notice that one is too few, closed by Return (its OK);
    // then the question whether to load more, answered No.
    EXPECT_TRUE(AnswerBox({"Return"}, "one-photograph-notice")) << "the notice";
    EXPECT_TRUE(AnswerBox({"alt+n"}, "load-more-question-after-one")) << "the question";
    ASSERT_TRUE(Gone(wizard)) << "the wizard ended";

    Save(frame, project);
    ExitByMenu(frame);
    std::string step;
    EXPECT_EQ(SavedShots(project, step), std::vector<std::string>{"house-1.jpg"});
    EXPECT_EQ(step, "CalibratingStep");
}

TEST_P(DialogWindows, EachDialogOpensTitledAndCentredAndGoesOnEscape) {
    const std::string frame = StartProgram(CopySampleProject(), "house.qvi");
    ASSERT_FALSE(frame.empty()) << "the program's window";

    // What the menus and keys open on the sample project, and the dialog a
    // button of each opens over it.
    const struct {
        const char* picture;
        QStringList keys;
        const char* title;
        QPoint childButton; // (0, 0): none
        const char* childTitle;
        bool own; // a dialog of the program's own layout, not one of Qt's
    } dialogs[] = {
        {"load-images", {"ctrl+l"}, "Load Images", QPoint(kAddImagesX, kAddImagesY), "Load Images", true},
        {"export-scene", {"alt+f", "e"}, "Export Scene", QPoint(318, 50), "Export", true},
        {"snapshot", {"alt+f", "p"}, "SnapShot", QPoint(143, 121), "JPEG Options", true},
        {"qtvr-object-movie", {"alt+f", "q"}, "QTVR Object Movie Render", QPoint(), "", true},
        {"scale-texture-factor", {"alt+t", "z"}, "Scale Texture Factor", QPoint(), "", true},
        {"preferences", {"alt+e", "p"}, "Preferences", QPoint(), "", true},
        {"choose-texture-shots", {"ctrl+a", "F11"}, "Choose Shots For Texture Extraction", QPoint(), "", true},
        {"open", {"ctrl+o"}, "Open", QPoint(), "", false},
        {"save-as", {"alt+f", "a"}, "Save As", QPoint(), "", false},
        {"import", {"alt+f", "i"}, "Import", QPoint(), "", false},
        {"assign-color", {"ctrl+a", "alt+t", "a"}, "Select Color", QPoint(), "", false},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        std::set<std::string> known = Known();
        const std::string dialog = WaitForDialog(known, d.title, [&] { Keys(frame, d.keys); });
        ASSERT_FALSE(dialog.empty()) << d.keys.join(" ").toStdString() << " opened the dialog";
        ExpectTitledAndCentred(dialog, d.title, frame);
        if (d.own && GetParam()) {
            // Its layout is fixed: the window manager offers neither
            // resizing nor maximising.
            const std::string actions =
                RunTool("xprop", {"-id", QString::fromStdString(dialog), "_NET_WM_ALLOWED_ACTIONS"});
            EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
            EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
            EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
        }
        Picture(d.picture);
        if (!d.childButton.isNull()) {
            known = Known();
            Click(dialog, d.childButton.x(), d.childButton.y());
            const std::string child = WaitForDialog(known, d.childTitle);
            ASSERT_FALSE(child.empty()) << "the dialog over it";
            QTest::qWait(300);
            std::vector<std::string> shown = Windows(program.processId(), "");
            EXPECT_NE(std::find(shown.begin(), shown.end(), dialog), shown.end())
                << "it survives the dialog over it";
            Picture(std::string(d.picture) + "-with-" +
                    QString(d.childTitle).toLower().replace(' ', '-').toStdString());
            Keys(child, {"Escape"});
            ASSERT_TRUE(Gone(child)) << "Escape closed the dialog over it";
            shown = Windows(program.processId(), "");
            EXPECT_NE(std::find(shown.begin(), shown.end(), dialog), shown.end()) << "it is still there";
        }
        if (std::string(d.title) == "Preferences") {
            // Every page visited with the keys of the page list: each shows
            // its own title in the banner.
            const std::optional<Geometry> at = GeometryOf(dialog);
            ASSERT_TRUE(at);
            const auto pageTitle = [&] {
                return QGuiApplication::primaryScreen()
                    ->grabWindow(0, at->x + kPageTitle.x(), at->y + kPageTitle.y(), kPageTitle.width(),
                                 kPageTitle.height())
                    .toImage();
            };
            Click(dialog, kFirstPageX, kFirstPageY);
            QTest::qWait(300);
            QImage before = pageTitle();
            int pages = 0;
            for (const CtfPrefsPages::Entry& entry : CtfPrefsPages::Make()) {
                delete entry.page;
                ++pages;
            }
            ASSERT_GT(pages, 1);
            for (int page = 1; page < pages; ++page) {
                Keys(dialog, {"Down"});
                QTest::qWait(200);
                const QImage now = pageTitle();
                EXPECT_NE(now, before) << "page " << page << " shows its own title";
                before = now;
                const std::vector<std::string> shown = Windows(program.processId(), "");
                ASSERT_NE(std::find(shown.begin(), shown.end(), dialog), shown.end()) << "page " << page;
            }
            Picture("preferences-last-page");
        }
        Keys(dialog, {"Escape"});
        ASSERT_TRUE(Gone(dialog)) << "Escape cancelled it";
    }

    // Every face chosen (F6, Ctrl+A): the Material menu's Assign Image
    // (a file dialog) and Assign Texture, the latter closed by its Cancel.
    {
        Keys(frame, {"F6", "ctrl+a"});
        QTest::qWait(300);
        OpenPictureAndClose(frame, "Assign Image", MenuEntry(frame, "alt+t", kAssignImageEntry), "assign-image",
                            {"Escape"});

        const std::set<std::string> known = Known();
        const std::string texture = WaitForDialog(known, "Assign Texture", MenuEntry(frame, "alt+t", kAssignTextureEntry));
        ASSERT_FALSE(texture.empty()) << "the Assign Texture dialog";
        ExpectTitledAndCentred(texture, "Assign Texture", frame);
        Picture("assign-texture");
        const std::optional<Geometry> at = GeometryOf(texture);
        ASSERT_TRUE(at);
        // Cancel, left of OK in the bottom right corner.
        Click(texture, at->width - 135, at->height - 18);
        ASSERT_TRUE(Gone(texture)) << "Cancel closed it";
    }

    // The constraint dialogs need chosen markers: the Scene Browser's
    // Locators and their Calibration group opened, Locator and Locator_2
    // chosen (a click, a Shift+click), then the Marker menu's entries.
    {
        Focus(frame);
        Click(frame, kLocatorsExpander.x(), kLocatorsExpander.y());
        QTest::qWait(500);
        Click(frame, kCalibrationExpander.x(), kCalibrationExpander.y());
        QTest::qWait(500);
        Click(frame, kFirstLocator.x(), kFirstLocator.y());
        QTest::qWait(300);
        Xdotool({"keydown", "shift"});
        Click(frame, kFirstLocator.x(), kFirstLocator.y() + kTreeRow);
        Xdotool({"keyup", "shift"});
        QTest::qWait(300);
        const struct {
            const char* picture;
            QPoint entry;
            const char* title;
            QStringList closing;
        } constraints[] = {
            {"planar-constraint", kPlanarEntry, "Planar constraint", {"Escape"}},
            // Two markers are one too many for a survey point: the notice says so.
            {"survey-point-needs-one-marker", kSurveyEntry, "Tessaform", {"Return"}},
        };
        for (const auto& c : constraints) {
            SCOPED_TRACE(c.title);
            OpenPictureAndClose(frame, c.title, MenuEntry(frame, "alt+m", c.entry), c.picture, c.closing);
        }
        // One marker: the survey point's own dialog.
        Click(frame, kFirstLocator.x(), kFirstLocator.y());
        QTest::qWait(300);
        OpenPictureAndClose(frame, "Survey Point", MenuEntry(frame, "alt+m", kSurveyEntry), "survey-point",
                            {"Escape"});
    }

    // The About box goes on Escape too.
    const std::set<std::string> known = Known();
    Keys(frame, {"alt+h", "a"});
    std::vector<std::string> about;
    ASSERT_TRUE(WaitFor(
        [&] {
            about.clear();
            for (const std::string& id : Windows(program.processId(), ""))
                if (!known.count(id))
                    about.push_back(id);
            return !about.empty();
        },
        5000))
        << "Help > About opened the About box";
    Picture("about");
    Keys(about.front(), {"Escape"});
    EXPECT_TRUE(Gone(about.front())) << "Escape closed the About box";

    ExitByMenu(frame);
}

// The sample project's photographs of a spiral ramp of three turns:
// in face mode no flat map of all its faces avoids overlapping itself, so
// each extraction warns over its progress dialog.
TEST_P(DialogWindows, AWarningOverTheExtractionProgressClosesOnOkReturnOrEscape) {
    const std::string project = CopySampleProject();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(project.c_str())));
    {
        // The ramp alone: the house's own faces unfold well.
        const CqvCollection<CsgMesh*> house = Doc().GetKernel().GetDocumentMeshes(false);
        for (int i = 0; i < house.GetCount(); ++i)
            Doc().GetKernel().DeleteObject(house[i]->GetId());
        auto* ramp = new CsgMesh;
        CqvTopoMeshAPI api(&ramp->GetTopoMesh());
        constexpr int kAlong = 150, kTurns = 3;
        std::vector<CqvVertex*> inner, outer;
        for (int i = 0; i <= kAlong; ++i) {
            const double a = 2 * std::numbers::pi * kTurns * i / kAlong, z = 0.1 * kTurns * i / kAlong;
            inner.push_back(api.AddVertex(0.9 * std::cos(a), 0.9 * std::sin(a), z));
            outer.push_back(api.AddVertex(1.1 * std::cos(a), 1.1 * std::sin(a), z));
        }
        for (int i = 0; i < kAlong; ++i) {
            CqvCollection<CqvVertex*> quad;
            for (CqvVertex* v : {inner[i], outer[i], outer[i + 1], inner[i + 1]})
                quad.Add(v);
            api.AddFace(quad);
        }
        ramp->OnPropertyChanged(-1);
        Doc().GetKernel().InsertEntity(ramp, false, false, -1);
        ramp->SetName(CqvString("Ramp"));
    }
    ASSERT_TRUE(Doc().GetKernel().SaveDocumentTo(CqvString(project.c_str())));
    Stop();

    const std::string frame = StartProgram(project, "house.qvi");
    ASSERT_FALSE(frame.empty()) << "the program's window";
    const struct {
        const char* how;
        QStringList keys; // empty: a click on OK
    } closings[] = {{"a click on OK", {}}, {"Return", {"Return"}}, {"Escape", {"Escape"}}};
    for (const auto& c : closings) {
        SCOPED_TRACE(c.how);
        // The ramp and every face of it chosen (Ctrl+A, the Texturing step's
        // face tool, Ctrl+A), F11,
        // the shots dialog's OK.
        std::set<std::string> known = Known();
        const std::string shots = WaitForDialog(known, "Choose Shots For Texture Extraction", [&] {
            Keys(frame, {"ctrl+a"});
            Click(frame, kFaceToolX, kFaceToolY);
            QTest::qWait(300);
            Keys(frame, {"ctrl+a", "F11"});
        });
        ASSERT_FALSE(shots.empty()) << "F11 opened the shots dialog";
        Keys(shots, {"Return"});
        ASSERT_TRUE(Gone(shots)) << "Return took the shots";

        std::vector<std::string> boxes;
        ASSERT_TRUE(WaitFor([&] { return !(boxes = NewWindows({}, "Tessaform")).empty(); }, 60000))
            << "the warning came";
        const std::vector<std::string> progress = NewWindows({}, "Texture Extraction Progress");
        EXPECT_FALSE(progress.empty()) << "over the progress dialog";
        Picture(std::string("extraction-warning-before-") + (c.keys.empty() ? "ok" : c.how));
        if (c.keys.empty()) {
            const std::optional<Geometry> box = GeometryOf(boxes.front());
            ASSERT_TRUE(box);
            // The OK button in the box's bottom right corner.
            Click(boxes.front(), box->width - 50, box->height - 22);
        } else {
            Keys(boxes.front(), c.keys);
        }
        EXPECT_TRUE(Gone(boxes.front())) << c.how << " closed the warning";
        Picture(std::string("extraction-warning-after-") + (c.keys.empty() ? "ok" : c.how));
        if (!progress.empty()) {
            EXPECT_TRUE(Gone(progress.front())) << "the extraction ended";
        }
        if (HasFailure())
            return;
    }
    Save(frame, project);
    ExitByMenu(frame);

    // No closing cancelled its run: each run's material replaced the last
    // one's, so the names went "Ramp_TX", "Ramp_TX_2", "Ramp_TX", and that
    // material's texture covers the whole ramp.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(project.c_str())));
    std::vector<std::pair<std::string, int>> textured;
    CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent())) {
            CqvCollection<CqvFace*> faces;
            textured.emplace_back(material->GetName().ToCharString(),
                                  Doc().GetScene()->GetFacesOfMaterial(material, faces));
        }
    EXPECT_EQ(textured, (std::vector<std::pair<std::string, int>>{{"Ramp_TX", 150}}));
}

// SIGTERM ends the program in one of its modal dialogs and in one of Qt's
// as it does at its main window.
TEST_P(DialogWindows, TerminationEndsTheProgramWhereverItWaits) {
    const struct {
        const char* where;
        QStringList keys;
        const char* title; // nullptr: the main window alone
    } places[] = {
        {"main window", {}, nullptr},
        {"preferences", {"alt+e", "p"}, "Preferences"},
        {"load-images wizard", {"ctrl+l"}, "Load Images"},
        {"file dialog", {"ctrl+o"}, "Open"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.where);
        const std::string frame = StartProgram(CopySampleProject(), "house.qvi");
        ASSERT_FALSE(frame.empty()) << "the program's window";
        if (p.title != nullptr) {
            const std::set<std::string> known = Known();
            const std::string dialog = WaitForDialog(known, p.title, [&] { Keys(frame, p.keys); });
            ASSERT_FALSE(dialog.empty()) << p.where << " opened";
        }
        program.terminate();
        EXPECT_TRUE(program.waitForFinished(10000)) << "SIGTERM ended the program in the " << p.where;
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        fs::remove_all(fs::path(home) / "project");
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DialogWindows, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

} // namespace
