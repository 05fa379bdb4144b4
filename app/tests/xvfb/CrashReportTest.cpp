// A failure inside the running program: an exception that leaves an event
// handler of the main loop or of a modal dialog's loop, or an allocation
// that cannot be met, ends the process with 255 after telling the user, and
// saves the open project to the rescue file first. Each case runs the real
// loop in a child process of its own.
#include "ShellTestSupport.h"

#include <QDialog>
#include <QTimer>

#include <sys/stat.h>

#include <cstdint>
#include <stdexcept>

using namespace shelltest;

namespace {

// The child takes the folders of the parent, so the parent can look at what
// it left behind.
constexpr const char* kSharedHome = "TF_CRASH_TEST_HOME";

volatile std::size_t g_impossibleSize = SIZE_MAX - 4096;
char* volatile g_kept = nullptr;

class CrashReportTest : public ShellTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ShellTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const char* shared = std::getenv(kSharedHome)) {
            home = shared;
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
            setenv("TMPDIR", (home + "/tmp").c_str(), 1);
        } else {
            setenv(kSharedHome, home.c_str(), 1);
            parent = true;
        }
    }
    void TearDown() override {
        if (parent)
            unsetenv(kSharedHome);
        ShellTest::TearDown();
    }

    // In the child: the program comes up, prepare runs, then the failure is
    // posted into the main loop, which runs until the process ends.
    void RunAndFail(const std::function<void()>& prepare, const std::function<void()>& failure) {
        if (!Start())
            std::_Exit(7);
        prepare();
        QTimer::singleShot(0, failure);
        // Nothing should keep the loop alive this long.
        QTimer::singleShot(60000, [] { std::_Exit(9); });
        std::exit(app->Run());
    }

    std::string StateFolder() const { return home + "/state/tessaform"; }
    std::string RescueFile() const { return StateFolder() + "/rescue.qvi"; }

    bool parent = false;
};

void ThrowRuntimeError() {
    throw std::runtime_error("handler failed");
}

TEST_F(CrashReportTest, AnExceptionInAHandlerSavesTheProjectAndEndsWith255) {
    // A rescue folder that others could read is made private first.
    fs::create_directories(StateFolder());
    fs::permissions(StateFolder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EXIT(RunAndFail([this] { AddCube(); }, ThrowRuntimeError), ::testing::ExitedWithCode(255),
                "Tessaform internal error\\. Aborting\\. Saving current project to .*/state/tessaform/"
                "rescue\\.qvi\\.");

    // The rescue folder is the user's alone; the crash left one log line.
    struct stat info {};
    ASSERT_EQ(::stat(StateFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string log = ReadFile(StateFolder() + "/crash.log");
    EXPECT_NE(log.find(" 4.0.2.15269 Tessaform internal error. Aborting.\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);

    // The rescue file opens like any project, with the cube in it.
    ASSERT_TRUE(fs::exists(RescueFile()));
    ASSERT_TRUE(Start());
    const int emptyCount = Db().GetEntityIterator().GetCount();
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(RescueFile().c_str())));
    EXPECT_GT(Db().GetEntityIterator().GetCount(), emptyCount);
    bool hasMesh = false;
    for (auto cursor = Db().GetEntityIterator(); !cursor.IsDone(); cursor.Next())
        hasMesh = hasMesh || dynamic_cast<const CsgMesh*>(cursor.GetCurrent()) != nullptr;
    EXPECT_TRUE(hasMesh);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(CrashReportTest, WithNothingToRescueOnlyTheFailureIsShown) {
    // An untitled document that was never changed.
    EXPECT_EXIT(RunAndFail([] {}, ThrowRuntimeError), ::testing::ExitedWithCode(255),
                "Tessaform internal error\\. Aborting\\.\n");
    EXPECT_FALSE(fs::exists(RescueFile()));
}

TEST_F(CrashReportTest, ARescueSaveThatFailsIsNotAnnounced) {
    // A folder where the rescue file should go: nothing can be written there.
    WriteFile(RescueFile() + "/keep", "x");
    EXPECT_EXIT(RunAndFail([this] { AddCube(); }, ThrowRuntimeError), ::testing::ExitedWithCode(255),
                "Tessaform internal error\\. Aborting\\.\n");
    EXPECT_EQ(ReadFile(RescueFile() + "/keep"), "x");
    EXPECT_NE(ReadFile(StateFolder() + "/crash.log").find("internal error"), std::string::npos);
}

TEST_F(CrashReportTest, AThrowInsideAModalDialogsLoopIsReportedTheSame) {
    const auto modal = [] {
        QDialog dialog;
        QTimer::singleShot(0, ThrowRuntimeError);
        dialog.exec();
    };
    EXPECT_EXIT(RunAndFail([this] { AddCube(); }, modal), ::testing::ExitedWithCode(255),
                "Tessaform internal error\\. Aborting\\. Saving current project to .*rescue\\.qvi\\.");
    EXPECT_TRUE(fs::exists(RescueFile()));
}

TEST_F(CrashReportTest, AnImpossibleAllocationGivesTheOutOfMemorySentence) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's operator new reports the failure itself and never
    // calls the new-handler.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    const auto allocate = [] { g_kept = new char[g_impossibleSize]; };
    EXPECT_EXIT(RunAndFail([this] { AddCube(); }, allocate), ::testing::ExitedWithCode(255),
                "Tessaform has run out of memory\\. Aborting\\. Saving current project to .*rescue\\.qvi\\.");
    const std::string log = ReadFile(StateFolder() + "/crash.log");
    EXPECT_NE(log.find("Tessaform has run out of memory. Aborting."), std::string::npos) << log;
}

} // namespace
