// The main frame's answers to the kernels' questions, with a recording
// prompter and recording dialogs: prompts, overwrite, missing photographs and
// files (the folder where one was found answers for the next), and a new
// file for preferences that cannot be written.
#include "ShellTestSupport.h"

#include "app/kernels/CqvPromptOverwriteFileNotifier.h"
#include "kernel/notices/CqvFileNotFoundNotifier.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/notices/CqvPreferencesSaveImpossibleNotifier.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/notices/CqvShotNotFoundNotifier.h"
#include "toolkit/dialogs/CbnFileDialog.h"
#include "toolkit/dialogs/CbnImageBrowser.h"

#include "XInputSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNMSaver.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>

using namespace shelltest;

namespace {

// What the dialogs were asked, and the files they answer (empty: Cancel).
struct DialogScript {
    // Both recording dialogs take their answers from this one queue, front to back, so a test
    // lists them in the order in which the dialogs will open, whichever kind each one is.
    std::deque<std::string> answers;
    std::vector<std::string> titles;
    std::vector<std::string> fileNames;
    std::vector<std::vector<std::pair<std::string, std::string>>> filters;
    std::vector<bool> openModes;
    int browsers = 0;

    // An exhausted queue gives the empty string, which both dialogs treat as Cancel. A dialog the
    // test did not plan for therefore closes at once instead of waiting for a user.
    std::string Next() {
        if (answers.empty())
            return std::string();
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Takes the place of the file dialog and never shows a window. Each call of DoModal adds one entry
// to each of the four lists in the script before it looks at the answer, so a cancelled dialog is
// recorded too and the same index in every list means the same dialog.
class RecordingFileDialog : public CbnFileDialog {
public:
    explicit RecordingFileDialog(DialogScript& script) : m_script(script) {}
    bool DoModal(bool open) override {
        m_script.titles.emplace_back(GetTitle().ToCharString());
        m_script.fileNames.emplace_back(GetFileNameSetting().ToCharString());
        std::vector<std::pair<std::string, std::string>> filters;
        for (const auto& [name, pattern] : GetFilters())
            filters.emplace_back(name.ToCharString(), pattern.ToCharString());
        m_script.filters.push_back(filters);
        m_script.openModes.push_back(open);
        const std::string answer = m_script.Next();
        if (answer.empty())
            return false;
        // The result goes into the inherited list of chosen files; the return value only tells
        // that there is one.
        chosen.emplace_back(answer.c_str());
        return true;
    }

private:
    DialogScript& m_script;
};

class RecordingBrowser : public CbnImageBrowser {
public:
    explicit RecordingBrowser(DialogScript& script) : m_script(script) {}
    bool DoModalOpen() override {
        // Counted before the answer is known, so a browser that ends in Cancel counts as well.
        ++m_script.browsers;
        const std::string answer = m_script.Next();
        if (answer.empty())
            return false;
        chosen.emplace_back(answer.c_str());
        return true;
    }

private:
    DialogScript& m_script;
};

class KernelRequestTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Both makers pass the fixture's own script by reference, so every dialog made during a
        // test writes to the same record. A test may assign a new DialogScript to it, because the
        // object itself stays in place.
        CqvMainFrame::SetDialogMakers([this] { return std::make_unique<RecordingFileDialog>(script); },
                                      [this] { return std::make_unique<RecordingBrowser>(script); });
    }
    DialogScript script;
};

TEST_F(KernelRequestTest, PromptAnswersAreWrittenBack) {
    ASSERT_TRUE(Start());
    // Each pass expects a different value, so an answer left over from the pass before, or a fixed
    // one, would fail.
    for (int answer = 1; answer <= 7; ++answer) {
        prompter.answers = {answer};
        CqvMessagePromptNotifier prompt(CqvString("Go on?"), 2, 5);
        CqvPublisher::Publish(prompt);
        EXPECT_EQ(prompt.GetAnswer(), answer);
        EXPECT_EQ(prompter.texts.back(), "Go on?");
        EXPECT_EQ(prompter.sets.back(), 5);
    }
}

TEST_F(KernelRequestTest, OverwriteIsAllowedOnlyByYes) {
    ASSERT_TRUE(Start());
    struct Case {
        std::optional<int> answer; // none: the prompter is closed
        bool allowed;
    };
    for (const Case& c : {Case{3, true}, Case{4, false}, Case{std::nullopt, false}}) {
        // Without this an unused answer could reach the last case, which needs an empty queue to
        // stand for a closed prompter.
        prompter.answers.clear();
        if (c.answer)
            prompter.answers.push_back(*c.answer);
        CqvPromptOverwriteFileNotifier overwrite(CqvString("/some/where/model.obj"));
        CqvPublisher::Publish(overwrite);
        // The notifier's answer is a yes or no here, not the button's number: 3 gives true, while
        // 4 and no answer at all give false. The streamed -1 marks the closed prompter in a
        // failure message.
        EXPECT_EQ(overwrite.GetAnswer(), c.allowed) << c.answer.value_or(-1);
        EXPECT_EQ(prompter.texts.back(), "model.obj exists. Do you want to overwrite?");
        EXPECT_EQ(prompter.sets.back(), 2);
    }
}

TEST_F(KernelRequestTest, MissingPhotographsAreFoundInTheFolderOfTheLastOne) {
    ASSERT_TRUE(Start());
    const std::string moved = home + "/moved/";
    WriteFile(moved + "a.jpg", "a");
    WriteFile(moved + "b.jpg", "b");
    // A folder with a photograph's name: a mere check that the path exists would accept it, so
    // this makes the difference between a file and a folder count.
    fs::create_directories(moved + "d.jpg");

    // The first is asked for.
    script.answers = {moved + "a.jpg"};
    CqvShotNotFoundNotifier first(CqvString("/gone/a.jpg"));
    CqvPublisher::Publish(first);
    EXPECT_TRUE(first.IsFound());
    EXPECT_EQ(std::string(first.GetFile().ToCharString()), moved + "a.jpg");
    EXPECT_EQ(script.browsers, 1);

    // The second lies beside it: found without a question.
    CqvShotNotFoundNotifier second(CqvString("/gone/b.jpg"));
    // The script's only answer was used up by the first request. Had a browser opened here, it
    // would have been cancelled and the photograph not found.
    CqvPublisher::Publish(second);
    EXPECT_TRUE(second.IsFound());
    EXPECT_EQ(std::string(second.GetFile().ToCharString()), moved + "b.jpg");
    EXPECT_EQ(script.browsers, 1);

    // Not there, or a folder of that name: asked again; Cancel leaves the path.
    for (const char* name : {"/gone/c.jpg", "/gone/d.jpg"}) {
        const int before = script.browsers;
        // The braces matter: with round brackets this line would declare a function taking a
        // CqvString parameter called name, not create a notifier.
        CqvShotNotFoundNotifier missing{CqvString(name)};
        CqvPublisher::Publish(missing);
        EXPECT_FALSE(missing.IsFound()) << name;
        EXPECT_EQ(std::string(missing.GetFile().ToCharString()), name);
        // Each name must open exactly one more browser: the count goes from 1 to 2 for c.jpg and
        // from 2 to 3 for d.jpg.
        EXPECT_EQ(script.browsers, before + 1) << name;
    }
}

// The program's own image browser, run up to its Qt dialog: it names the
// missing photograph in its title and offers a filter of that name first.
TEST_F(ShellTest, TheBrowserForAMissingPhotographNamesAndFiltersIt) {
    ASSERT_TRUE(Start());
    std::string title;
    QStringList filters;
    QString selectedFilter;
    // The runner gets the finished Qt dialog in place of its being shown. It copies out what it
    // needs, since the dialog is not kept, and answers false, which counts as Cancel.
    CbnFileDialog::SetRunner([&](CbnFileDialog&, QFileDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        filters = dialog.nameFilters();
        selectedFilter = dialog.selectedNameFilter();
        return false;
    });
    CqvShotNotFoundNotifier missing(CqvString("/gone/house_1.jpg"));
    CqvPublisher::Publish(missing);
    EXPECT_FALSE(missing.IsFound());
    EXPECT_EQ(title, "Looking for file house_1.jpg");
    // Guards the accesses to the first and second filter below.
    ASSERT_GT(filters.size(), 1);
    EXPECT_EQ(filters.front().toStdString(), "house_1.jpg (house_1.jpg)");
    EXPECT_EQ(selectedFilter, filters.front());
    // The image filters follow.
    EXPECT_EQ(filters[1].toStdString().rfind("All supported image formats (", 0), 0u)
        << filters[1].toStdString();
}

// A project whose cube shot's faces moved: opening it asks for one face in
// the program's image browser "Get down Image", one file at a time; the face
// typed into it, by the keyboard, brings the whole cube back, each face shot
// on its file.
TEST_F(ShellTest, AMovedCubeIsFoundAgainFromOneFaceChosenInTheBrowser) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(Start());
    // The same six letters stand in the bracket pattern that loads the sequence, whose indices run
    // from 0 to 5. A change here has to be made there too.
    const std::string letters = "flbrud";
    const std::string before = home + "/faces/", after = home + "/moved/";
    fs::create_directories(before);
    for (char letter : letters) {
        CqvImageT<CqvGrayT<unsigned char>> face(32, 32, true);
        ASSERT_TRUE(CqvPNMSaver().Save(face, CqvString((before + "pano_" + letter + ".pgm").c_str())));
    }
    auto cube = std::make_unique<CqvShot>();
    ASSERT_TRUE(
        cube->LoadImageSequence(CqvString((before + "pano_[flbrud].pgm").c_str()), CqvShot::kCube, 0, 5, 1));
    cube->CreateCameraFrames();
    const camera_fixtures::Vect centre(0.0, -6.0, 2.0);
    ASSERT_TRUE(cube->GetCamera().SetParameters(
        camera_fixtures::Parameters(centre, camera_fixtures::LookingAt(centre, {0.0, 0.0, 0.0}), 16.0, 1.0,
                                    16.0, 16.0, 0.0),
        -1));
    cube->SetName(CqvString("pano"));
    // After release() the unique_ptr is empty, so the shot must be fully set up before this line
    // and not be reached through cube afterwards.
    Db().AddShot(cube.release(), false);
    const std::string project = home + "/cube.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(project.c_str())));
    // Must follow the save: the project then names files in a folder that no longer exists, which
    // is what makes opening it ask.
    fs::rename(before, after);

    std::vector<std::string> titles, shownTitles;
    std::vector<QFileDialog::FileMode> modes;
    // Here the dialog really runs. exec() blocks until it closes, so the typing has to be
    // scheduled beforehand and happens inside the dialog's own event loop.
    CbnFileDialog::SetRunner([&](CbnFileDialog&, QFileDialog& dialog) {
        titles.push_back(dialog.windowTitle().toStdString());
        modes.push_back(dialog.fileMode());
        // Typed by the user once the browser shows, found by its title on the screen.
        QTimer::singleShot(300, &dialog, [&] {
            const std::string window =
                xinput::XdotoolOutput({"search", "--onlyvisible", "--name", "^Get down Image$"});
            // Stored even when empty, so that a window that never appeared is reported by the
            // check after opening and not just by a timeout.
            shownTitles.push_back(window);
            if (window.empty())
                return;
            // The search prints one window id per line; the first is used. With no line break,
            // find gives npos and the whole text is taken.
            const QString id = QString::fromStdString(window.substr(0, window.find('\n')));
            // The keystrokes below name no window and go to whichever has the focus, so this has
            // to come first.
            xinput::Xdotool({"windowfocus", id});
            xinput::Xdotool({"type", "--delay", "5", QString::fromStdString(after + "pano_b.pgm")});
            xinput::Xdotool({"key", "Return"});
        });
        // Ends the dialog after 15 seconds if the typing did not, so the test fails instead of
        // hanging. With the dialog as its context, the timer is dropped once the dialog is gone.
        QTimer::singleShot(15000, &dialog, &QDialog::reject);
        return dialog.exec() == QDialog::Accepted;
    });
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(project.c_str())));

    // Six faces are missing but just one dialog may open; the other five have to be found from the
    // one chosen.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Get down Image");
    EXPECT_EQ(modes[0], QFileDialog::ExistingFile);
    ASSERT_EQ(shownTitles.size(), 1u);
    EXPECT_FALSE(shownTitles[0].empty()) << "a window titled Get down Image";
    // Six face shots, each on its face's file in the folder chosen.
    std::vector<std::string> images;
    CqvMapIterator<CqvShot*> it = Db().GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next())
        images.emplace_back(it.GetCurrent()->GetImagePath().ToCharString());
    // Together with the loop below this rules out duplicates: six images and six different paths,
    // each present, leave no room for a face used twice.
    ASSERT_EQ(images.size(), 6u);
    for (char letter : letters)
        EXPECT_NE(std::find(images.begin(), images.end(), after + "pano_" + letter + ".pgm"), images.end())
            << letter;
}

TEST_F(KernelRequestTest, MissingFilesAreLookedForWithTheOpenDialog) {
    ASSERT_TRUE(Start());
    const std::string moved = home + "/other/";
    WriteFile(moved + "wood.png", "w");
    WriteFile(moved + "stone.png", "s");

    script.answers = {moved + "wood.png"};
    CqvFileNotFoundNotifier first(CqvString("/gone/wood.png"));
    CqvPublisher::Publish(first);
    EXPECT_TRUE(first.IsFound());
    EXPECT_EQ(std::string(first.GetPath().ToCharString()), moved + "wood.png");
    ASSERT_EQ(script.titles.size(), 1u);
    EXPECT_EQ(script.titles[0], "Looking for file wood.png");
    EXPECT_TRUE(script.openModes[0]);

    CqvFileNotFoundNotifier second(CqvString("/gone/stone.png"));
    CqvPublisher::Publish(second);
    EXPECT_TRUE(second.IsFound());
    EXPECT_EQ(std::string(second.GetPath().ToCharString()), moved + "stone.png");
    // Still one title, so stone.png was found beside wood.png without a dialog.
    EXPECT_EQ(script.titles.size(), 1u);

    // No brick.png lies in the remembered folder, so a second dialog opens; the queue is empty by
    // now, which cancels it and leaves the old path.
    CqvFileNotFoundNotifier third(CqvString("/gone/brick.png"));
    CqvPublisher::Publish(third);
    EXPECT_FALSE(third.IsFound());
    EXPECT_EQ(std::string(third.GetPath().ToCharString()), "/gone/brick.png");
    EXPECT_EQ(script.titles.size(), 2u);
}

TEST_F(KernelRequestTest, UnwritablePreferencesAskForAnotherFile) {
    ASSERT_TRUE(Start());
    struct Case {
        std::string answer;
        std::string path;
    };
    const std::string chosen = home + "/prefs/mine.ini";
    // The empty answer plays Cancel, after which the notifier must still hold the path it was
    // created with.
    for (const Case& c : {Case{chosen, chosen}, Case{"", "/locked/prefs.ini"}}) {
        // Starts each pass with empty records, so that index 0 below means this pass's dialog.
        script = DialogScript{};
        script.answers = {c.answer};
        prompter.texts.clear();
        CqvPreferencesSaveImpossibleNotifier unsaved(CqvString("/locked/prefs.ini"));
        CqvPublisher::Publish(unsaved);
        EXPECT_EQ(std::string(unsaved.GetPath().ToCharString()), c.path);
        ASSERT_EQ(prompter.texts.size(), 1u);
        EXPECT_EQ(prompter.texts[0], "Error while saving preferences file. Please choose another location.");
        ASSERT_EQ(script.titles.size(), 1u);
        EXPECT_EQ(script.titles[0], "Choose a file to save the preferences...");
        EXPECT_EQ(script.fileNames[0], "/locked/prefs.ini");
        // False marks a dialog for saving, unlike the search for missing files, which opens.
        EXPECT_FALSE(script.openModes[0]);
        ASSERT_EQ(script.filters[0].size(), 2u);
        EXPECT_EQ(script.filters[0][0].first, "QUARVeL Preferences");
        EXPECT_EQ(script.filters[0][0].second, "*.ini");
    }
}

} // namespace
