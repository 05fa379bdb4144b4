/*
 * Runs the message prompter in real windows and checks its answers, its layout, its icons and the
 * file that keeps remembered answers. Prompt returns a remembered answer at once if it has one;
 * otherwise it opens a dialog and calls the shown hook, which stands in for the user by clicking a
 * button or cancelling. An answer given with the box ticked is kept under its prompt id and
 * written to the file, which the next prompter reads when it is constructed. The hook is static,
 * so it stays in force until a test replaces it or the fixture clears it.
 */
#include "LookTestSupport.h"
#include "ToolkitTestSupport.h"

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/dialogs/CqvDialogPrompter.h"
#include "toolkit/dialogs/CqvMessagePrompterWidget.h"
#include "toolkit/dialogs/CtkDialog.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/tests/FifoWatchdog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/stat.h>

namespace {

constexpr UINT kWmSysCommand = 0x0112;
constexpr WPARAM kScClose = 0xF060;

// A file that cannot be opened reads as an empty string. Binary mode keeps the comparison byte for
// byte.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight afterwards.
void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class CqvDialogPrompterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Only the name is set; no file exists until a test or a prompter writes one.
        file = QDir(folder.path()).filePath("prompts.ini").toStdString();
        backend.Start();
    }
    void TearDown() override {
        // Hooks capture the fixture or locals of a test, so none may outlast the test.
        CqvDialogPrompter::SetShownHook(nullptr);
        backend.Stop();
        CpfWnd::ClearFocus();
        QApplication::processEvents();
    }
    // Answers the next prompt: ticks the box when asked, then clicks the
    // button of that control id, or closes the window for -1.
    void AnswerWith(int controlId, bool tick, std::string* seen = nullptr) {
        // The hook stays set after the prompt and keeps the pointer seen, so that string has to
        // live until the hook is replaced.
        CqvDialogPrompter::SetShownHook([this, controlId, tick, seen](CqvMessagePrompterWidget& widget,
                                                                     CtkDialog& dialog) {
            // Notes the controls before anything is clicked, as a click can end the dialog. The
            // ids found are joined as digits, so 0, 7, 8 and 9 give "0789".
            if (seen) {
                for (int id = 0; id <= 10; ++id)
                    if (widget.FindChild(id))
                        *seen += std::to_string(id);
            }
            // The box has to be ticked before the button is clicked, because the click is what
            // settles the answer. Without a box the cast gives null and the tick is skipped.
            if (tick) {
                auto* box = dynamic_cast<CgdButton*>(widget.FindChild(CqvMessagePrompterWidget::kCheckBoxId));
                if (box)
                    box->Click();
            }
            if (controlId == -1) {
                backend.Deliver(dialog.GetWnd(), kWmSysCommand, kScClose, 0);
            } else if (auto* button = dynamic_cast<CgdButton*>(widget.FindChild(controlId))) {
                button->Click();
            }
        });
    }

    WindowLayerScope scope;
    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    QTemporaryDir folder;
    std::string file;
};

} // namespace

// Each row gives a button set, the control used and what must follow. In set 2, clicking control 3
// with the box ticked answers 4 and stores it. Closing the same set's window with the box ticked
// answers 0 and stores nothing: a dismissed prompt is not remembered.
TEST_F(CqvDialogPrompterTest, TheRealDialogAnswersPerButtonSet) {
    struct Case {
        int buttons;
        int control; // -1: the close box
        bool tick;
        int answer;
        const char* controls;
        bool stored;
    } cases[] = {
        {0, -1, false, 1, "0789", false}, {1, -1, false, 2, "01789", false}, {2, -1, true, 0, "23789", false},
        {2, 3, true, 4, "23789", true},   {3, 2, false, 3, "123789", false}, {4, 4, true, 6, "14789", true},
        {5, 5, false, 7, "456789", false}, {1, 0, true, 1, "01789", true},
    };
    int promptId = 500;
    for (const Case& c : cases) {
        CqvDialogPrompter prompter(file);
        std::string seen;
        AnswerWith(c.control, c.tick, &seen);
        // The cases share one file, so each takes an id of its own; otherwise an answer stored
        // earlier would be given without a window.
        ++promptId;
        EXPECT_EQ(prompter.Prompt("Question", 3, c.buttons, promptId, -1, 0, -1), c.answer) << c.buttons;
        EXPECT_EQ(seen, c.controls) << c.buttons;
        EXPECT_EQ(prompter.GetRememberedAnswers().count(promptId), c.stored ? 1u : 0u) << c.buttons;
        if (c.stored) {
            // Written at once, and then answered without a window.
            EXPECT_EQ(CqvDialogPrompter::ParseAnswers(ReadAll(file)).at(promptId), c.answer);
            // From here on a window is a failure. The next case puts its own hook in place of this
            // one.
            CqvDialogPrompter::SetShownHook([](CqvMessagePrompterWidget&, CtkDialog&) { ADD_FAILURE(); });
            EXPECT_EQ(prompter.Prompt("Question", 3, c.buttons, promptId, -1, 0, -1), c.answer);
        }
    }
}

TEST_F(CqvDialogPrompterTest, WithoutPromptIdThereIsNoBoxAndNothingIsStored) {
    CqvDialogPrompter prompter(file);
    std::string seen;
    // A tick is asked for, but without a prompt id there is no box. The controls seen are "2389",
    // without the 7 that the same set shows when it has an id.
    AnswerWith(3, true, &seen);
    EXPECT_EQ(prompter.Prompt(CqvString("Sure?"), 3, 2, -1, -1, 0, -1), 4);
    EXPECT_EQ(seen, "2389");
    EXPECT_FALSE(prompter.HasRememberedAnswers());
}

TEST_F(CqvDialogPrompterTest, ContentIsSizedForItsTextAndButtons) {
    CqvDialogPrompter prompter(file);
    CqvSize oneLine, twoBoxes, sixButtons;
    int labelTop = 0;
    CqvDialogPrompter::SetShownHook([&](CqvMessagePrompterWidget& widget, CtkDialog&) {
        // Sizes are copied out because the widget is handed over only while its dialog is shown.
        oneLine = widget.GetContentSize();
        if (CgdWidget* label = widget.FindChild(CqvMessagePrompterWidget::kMessageId))
            labelTop = label->GetWnd()->GetRect().top;
        widget.OnCancel();
    });
    prompter.Prompt("Short", 2, 0, -1, -1, 0, -1);
    // The 320 is the width of the text column, which the picture test below measures on the label.
    // The sums come to 383 by 97.
    EXPECT_EQ(oneLine.width, 56 + 320 + 7);
    EXPECT_EQ(oneLine.height, 32 + 30 + 23 + 12);
    EXPECT_GT(labelTop, 12); // centred on the icon
    CqvDialogPrompter::SetShownHook([&](CqvMessagePrompterWidget& widget, CtkDialog&) {
        twoBoxes = widget.GetContentSize();
        widget.OnCancel();
    });
    prompter.Prompt("Short", 2, 0, 12, -1, 0, -1);
    // The prompt id 12 brings the check box, which adds 20 to the height: 117 instead of 97.
    EXPECT_EQ(twoBoxes.height, oneLine.height + 13 + 7);
    CqvDialogPrompter::SetShownHook([&](CqvMessagePrompterWidget& widget, CtkDialog&) {
        sixButtons = widget.GetContentSize();
        widget.OnCancel();
    });
    std::string longText(2000, 'w');
    // Puts a blank at every eighth place, so the text is made of words of seven letters that can
    // be wrapped. The dialog must then grow in height and not in width.
    for (std::size_t at = 7; at < longText.size(); at += 8)
        longText[at] = ' ';
    prompter.Prompt(longText.c_str(), 2, 99, -1, -1, 0, -1);
    EXPECT_GT(sixButtons.height, oneLine.height);
    EXPECT_EQ(sixButtons.width, oneLine.width);
}

TEST_F(CqvDialogPrompterTest, APictureNarrowsTheTextColumnAndStandsBesideIt) {
    CqvDialogPrompter prompter(file);
    RECT label{}, picture{};
    bool pictureShown = false;
    // One hook serves both prompts, so the second one overwrites the label's rectangle and the
    // flag with its own.
    CqvDialogPrompter::SetShownHook([&](CqvMessagePrompterWidget& widget, CtkDialog&) {
        label = widget.FindChild(CqvMessagePrompterWidget::kMessageId)->GetWnd()->GetRect();
        pictureShown = widget.FindChild(CqvMessagePrompterWidget::kPictureId) != nullptr;
        if (pictureShown)
            picture = widget.FindChild(CqvMessagePrompterWidget::kPictureId)->GetWnd()->GetRect();
        widget.OnCancel();
    });
    // A 32 x 32 picture: the column loses its width and a gap.
    prompter.Prompt("Look", 2, 0, -1, 21419, 0, -1);
    ASSERT_TRUE(pictureShown);
    EXPECT_EQ(label.right - label.left, 320 - 32 - 7);
    // The label is 281 wide and the picture starts 288 from the label's left, which leaves a gap
    // of 7 and ends the picture at 320, the edge of the full column.
    EXPECT_EQ(picture.left - label.left, 320 - 32);
    EXPECT_EQ(picture.right - picture.left, 32);
    EXPECT_EQ(picture.bottom - picture.top, 32);
    // An id without a bitmap shows nothing and keeps the whole column.
    prompter.Prompt("Look", 2, 0, -1, 123456, 0, -1);
    EXPECT_FALSE(pictureShown);
    EXPECT_EQ(label.right - label.left, 320);
}

TEST(CqvMessagePrompterIconTest, EachKindDrawsItsPictureWithoutTheTransparentColour) {
    ClfLookAndFeelHandler looks;
    const struct {
        int kind;
        QRgb centre;
    } cases[] = {{CqvMessagePrompter::kIconError, 0xFFFFFFu},      // the cross
                 {CqvMessagePrompter::kIconWarning, 0x000000u},    // the exclamation sign
                 {CqvMessagePrompter::kIconInformation, 0x2060C0u}, // the "i"
                 {CqvMessagePrompter::kIconQuestion, 0x2060C0u}};   // the question sign
    // Equal pictures would fall together in the set, so a size of four proves that no two kinds
    // look alike.
    std::set<std::vector<QRgb>> pictures;
    for (const auto& c : cases) {
        LookSurface surface(32, 32);
        surface.image.fill(0xFF00FF00u); // green shows through where the picture is transparent
        CqvMessagePrompterIcon icon(c.kind);
        icon.PaintContent(&surface.draw);
        EXPECT_EQ(surface.At(0, 0), 0x00FF00u) << c.kind;
        EXPECT_EQ(surface.At(16, 16), c.centre) << c.kind;
        std::vector<QRgb> pixels;
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Magenta marks the transparent places of the bitmap; a pixel of it here would
                // mean that it was painted instead of left out.
                EXPECT_NE(surface.At(x, y), 0xFF00FFu) << c.kind << " at " << x << "," << y;
                drawn += surface.At(x, y) != 0x00FF00u;
                pixels.push_back(surface.At(x, y));
            }
        EXPECT_GT(drawn, 300) << c.kind; // a picture, not a speck
        pictures.insert(pixels);
    }
    EXPECT_EQ(pictures.size(), 4u); // four different pictures
    LookSurface none(32, 32);
    // Kind 4 has no picture, so nothing may be painted.
    CqvMessagePrompterIcon unknown(4);
    unknown.PaintContent(&none.draw);
    EXPECT_TRUE(none.Inked().empty());
}

TEST_F(CqvDialogPrompterTest, ShortFormIsAWarningWithTheSameAnswers) {
    CqvDialogPrompter prompter(file);
    // Starts with a value that is no icon kind, so a hook that finds no icon makes the check below
    // fail.
    int icon = -2;
    CqvDialogPrompter::SetShownHook([&icon](CqvMessagePrompterWidget& widget, CtkDialog&) {
        if (auto* shown = dynamic_cast<CqvMessagePrompterIcon*>(widget.FindChild(CqvMessagePrompterWidget::kIconId)))
            icon = shown->GetIconKind();
        dynamic_cast<CgdButton*>(widget.FindChild(1))->Click();
    });
    // Called through the base class, the short form still has to open this prompter's dialog: the
    // hook clicks control 1, which answers 2 as in the table of button sets.
    CqvMessagePrompter& base = prompter;
    EXPECT_EQ(base.Prompt(CqvString("Careful"), 1, -1), 2);
    EXPECT_EQ(icon, CqvMessagePrompter::kIconWarning);
}

TEST_F(CqvDialogPrompterTest, ARememberedAnswerIsGivenWithoutAWindowWhateverTheSet) {
    // Written before the prompter is made, because the answers are read when it is constructed.
    WriteAll(file, "1\n8000064 7\n");
    CqvDialogPrompter prompter(file);
    CqvDialogPrompter::SetShownHook([](CqvMessagePrompterWidget&, CtkDialog&) { ADD_FAILURE(); });
    // Set 2 offers controls 2 and 3, which answer 3 and 4. The stored 7 is returned all the same,
    // so a remembered answer is not checked against the buttons.
    EXPECT_EQ(prompter.Prompt("Reload?", 1, 2, 8000064, -1, 0, -1), 7);
}

TEST(CqvDialogPrompterFile, AnswersAreReadUpToTheFirstBadPair) {
    // The text is a count followed by pairs of id and answer. The count is only an upper limit:
    // reading also ends where the text does or at the first pair that is not two ints, and pairs
    // after that are lost, as "9 9" is behind "seven 6". For a repeated id the later pair wins, so
    // 100 gets 4.
    struct Case {
        const char* text;
        std::map<int, int> answers;
    } cases[] = {
        {"2\n100 3\n100 4\n", {{100, 4}}},
        {"3\n1 2\n5 6\n", {{1, 2}, {5, 6}}},        // short file
        {"3\n1 2\nseven 6\n9 9\n", {{1, 2}}},       // words stop the reading
        {"2147483647\n4 1\n-3 2\n", {{-3, 2}, {4, 1}}}, // huge count
        {"2\n1 99999999999\n2 2\n", {}},           // out of range
        {"many\n1 2\n", {}},
        {"-4\n1 2\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CqvDialogPrompter::ParseAnswers(c.text), c.answers) << c.text;
    // The map is ordered by id, so -2 is written before 100 whatever order the answers came in.
    EXPECT_EQ(CqvDialogPrompter::FormatAnswers({{100, 4}, {-2, 1}}), "2\n-2 1\n100 4\n");
}

TEST(CqvDialogPrompterFile, LoadWritesBackCleanAndResetLeavesTheCountAlone) {
    QTemporaryDir folder;
    const std::string file = QDir(folder.path()).filePath("prompts.ini").toStdString();
    WriteAll(file, "2\n100 3\n100 4\n");
    {
        CqvDialogPrompter prompter(file);
        EXPECT_TRUE(prompter.HasRememberedAnswers());
    }
    // The two pairs for id 100 became one entry, and the count in the file now agrees with it.
    EXPECT_EQ(ReadAll(file), "1\n100 4\n");
    {
        CqvDialogPrompter prompter(file);
        prompter.ResetRememberedAnswers();
        EXPECT_FALSE(prompter.HasRememberedAnswers());
        // Read while the prompter is alive, so the reset itself wrote the file; the second reading
        // below shows that destruction adds nothing.
        EXPECT_EQ(ReadAll(file), "0\n");
    }
    EXPECT_EQ(ReadAll(file), "0\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file + ".tmp")));
}

TEST(CqvDialogPrompterFile, AFolderThatCannotBeWrittenLosesNothingInMemory) {
    CqvDialogPrompter prompter("/nonexistent-folder/prompts.ini");
    prompter.RememberAnswer(3, 4);
    // The folder does not exist, so saving reports false, while the answer stays usable for the
    // rest of the run.
    EXPECT_FALSE(prompter.SaveRememberedAnswers());
    EXPECT_EQ(prompter.GetRememberedAnswers().at(3), 4);
}

// A FIFO under the answers' name is neither waited on at start (no writer
// comes) nor turned into a regular file by the answers written later.
TEST(CqvDialogPrompterFile, AFifoAsTheAnswersIsNeitherWaitedOnNorReplaced) {
    QTemporaryDir folder;
    const std::string file = QDir(folder.path()).filePath("prompts.ini").toStdString();
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    {
        // Opening a FIFO for reading normally blocks until a writer opens it, so a prompter that
        // did this would hang the test. The watchdog therefore has to be running before the
        // prompter is constructed.
        FifoWatchdog watchdog(file, std::chrono::milliseconds(3000));
        CqvDialogPrompter prompter(file);
        watchdog.Done();
        EXPECT_EQ(watchdog.Releases(), 0) << "start-up waited on the FIFO";
        EXPECT_FALSE(prompter.HasRememberedAnswers());
        prompter.RememberAnswer(3, 4);
        EXPECT_FALSE(prompter.SaveRememberedAnswers());
        EXPECT_EQ(prompter.GetRememberedAnswers().at(3), 4);
    }
    // Looked at after the block, when the prompter's destructor has run too.
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file + ".tmp")));
}

// A symbolic link keeps pointing at the answers, which are written there.
TEST(CqvDialogPrompterFile, ALinkedAnswersFileIsWrittenThroughTheLink) {
    QTemporaryDir folder;
    const std::string target = QDir(folder.path()).filePath("kept.ini").toStdString();
    const std::string file = QDir(folder.path()).filePath("prompts.ini").toStdString();
    WriteAll(target, "1\n100 3\n");
    // The link's target is relative and is resolved from the folder the link is in, not from the
    // working directory.
    ASSERT_EQ(::symlink("kept.ini", file.c_str()), 0);
    {
        CqvDialogPrompter prompter(file);
        EXPECT_EQ(prompter.GetRememberedAnswers(), (std::map<int, int>{{100, 3}}));
        prompter.RememberAnswer(7, 4);
    }
    struct stat st {};
    // lstat describes the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The answer already there is kept beside the new one, and the ids are in order, 7 before 100.
    EXPECT_EQ(ReadAll(target), "2\n7 4\n100 3\n");
}

TEST(CqvDialogPrompterDeathTest, AnAnswerSurvivesAKilledRun) {
    // In this style the child starts the test program again and runs this test from its first
    // line, instead of going on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test afresh: it finds the parent's file through the environment.
    QTemporaryDir folder;
    // The child makes a temporary folder of its own, so without the variable it would write to a
    // file that the parent never reads.
    const char* given = std::getenv("TF_KILLED_RUN_PROMPTS");
    const std::string file = given ? given : QDir(folder.path()).filePath("prompts.ini").toStdString();
    ::setenv("TF_KILLED_RUN_PROMPTS", file.c_str(), 1);
    // SIGKILL cannot be caught, so no destructor or exit handler runs in the child. The answer
    // survives only if RememberAnswer had already written it when it returned.
    EXPECT_EXIT(
        {
            auto* prompter = new CqvDialogPrompter(file);
            prompter->RememberAnswer(8000064, 3);
            std::raise(SIGKILL); // never destroyed
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ::unsetenv("TF_KILLED_RUN_PROMPTS");
    // Only the parent gets here, after the child has died, and it reads the file with a fresh
    // prompter.
    CqvDialogPrompter next(file);
    EXPECT_EQ(next.GetRememberedAnswers(), (std::map<int, int>{{8000064, 3}}));
}
