// The watcher of the files handed to the outside image editor, on real files
// with the system's notices and the timers on a clock the test moves.
#include "app/kernels/CqvFileUpdatedNotifier.h"
#include "app/kernels/CqvFileWatcher.h"
#include "kernel/data/CqvSubscriber.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfManualClock.h"
#include "platform/win/CpfTimers.h"

#include "pfXvfbTest.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks when CqvFileWatcher reports changed files, using real files in a temporary folder and a
// clock moved by hand. A test writes files, then Tick waits for the system's notices, moves the
// clock one period and runs the due timers; what the watcher announces reaches the recorder, whose
// lists the test compares. The clock has to be installed before a watcher is created, and each
// watcher is local to its test body, so it is gone before TearDown removes the clock.
class UpdateRecorder : public CqvSubscriber {
public:
    UpdateRecorder() { Subscribe(CqvFileUpdatedNotifier::kClassId); }
    void Notify(CqvNotifier& notifier) override {
        if (auto* updated = dynamic_cast<CqvFileUpdatedNotifier*>(&notifier)) {
            std::vector<std::string> files;
            for (const CqvString& file : updated->GetFiles())
                files.emplace_back(file.ToCharString());
            // One entry for each notice, not for each file: two files reported together give {{a,
            // b}}, reported apart {{a}, {b}}.
            notices.push_back(files);
        }
    }
    std::vector<std::vector<std::string>> notices;
};

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        // The closing slash lets file names be appended directly.
        folder = dir.path().toStdString() + "/";
        CpfTimers::GetInstance().SetClock(&clock);
    }
    // The clock is a member and dies with the fixture, while the timers are shared and live on, so
    // they must drop their pointer to it first.
    void TearDown() override { CpfTimers::GetInstance().SetClock(nullptr); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder + name;
        // The stream is a temporary that ends with this statement, so the bytes are written and
        // the file closed before the path is returned. An existing file is truncated.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Lets the system's notices arrive, then moves the clock one period on.
    int Tick() {
        // A wait in real time that keeps Qt's event loop running; moving the manual clock alone
        // would deliver no file notices.
        QTest::qWait(150);
        clock.Advance(CqvFileWatcher::kPeriodMs);
        return CpfTimers::GetInstance().ProcessDue();
    }
    static CqvString Q(const std::string& path) { return CqvString(path.c_str()); }

    QTemporaryDir dir;
    std::string folder;
    CpfManualClock clock;
    UpdateRecorder recorder;
};

using Notices = std::vector<std::vector<std::string>>;

TEST_F(FileWatcherTest, ChangesBetweenTicksAreReportedOnceInPathOrder) {
    const std::string b = Write("b.png", "b");
    const std::string a = Write("a.png", "a");
    CqvFileWatcher watcher;
    // Watched in the order b, a, so that the expected {a, b} below can't come from the order of
    // watching.
    watcher.Watch(Q(b), true);
    watcher.Watch(Q(a), true);
    EXPECT_TRUE(watcher.IsPolling());
    // One timer ran and found nothing changed: a tick without changes sends no notice, not an
    // empty one.
    EXPECT_EQ(Tick(), 1);
    EXPECT_TRUE(recorder.notices.empty());

    // Two saves of the same size within one second, and a second file.
    Write("b.png", "1");
    Write("b.png", "2");
    Write("a.png", "aa");
    Tick();
    EXPECT_EQ(recorder.notices, (Notices{{a, b}}));
    EXPECT_TRUE(watcher.IsPolling());
    // A further tick without writes adds nothing, so reported changes are not repeated.
    Tick();
    EXPECT_EQ(recorder.notices.size(), 1u);
}

TEST_F(FileWatcherTest, SameSizeAndTimeIsNoChange) {
    const std::string a = Write("a.png", "abc");
    CqvFileWatcher watcher;
    watcher.Watch(Q(a), true);
    const auto time = fs::last_write_time(a);
    Write("a.png", "abc");
    // The rewrite gave the file a new time; putting the old one back leaves size and time as they
    // were when watching began, though the file was written.
    fs::last_write_time(a, time);
    Tick();
    EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(FileWatcherTest, WatchingAgainForgetsAnEarlierChange) {
    const std::string a = Write("a.png", "a");
    CqvFileWatcher watcher;
    watcher.Watch(Q(a), true);
    Write("a.png", "changed");
    // Lets the notice of the change arrive before the second Watch, with the clock still, so no
    // tick can report it in between.
    QTest::qWait(150);
    watcher.Watch(Q(a), true);
    Tick();
    EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(FileWatcherTest, ReplacedByRenameAndDeletedThenBackAreReported) {
    const std::string a = Write("a.png", "a");
    CqvFileWatcher watcher;
    watcher.Watch(Q(a), true);

    // An editor that writes a new file and renames it over the old one.
    const std::string temp = Write("a.png.tmp", "edited");
    // The path now names another file than the one first watched, so following must go by path.
    fs::rename(temp, a);
    Tick();
    EXPECT_EQ(recorder.notices, (Notices{{a}}));
    // Still followed after the rename.
    Write("a.png", "edited again");
    Tick();
    EXPECT_EQ(recorder.notices, (Notices{{a}, {a}}));

    // Deleted: nothing to report and still watched; back and changed: reported.
    fs::remove(a);
    Tick();
    EXPECT_EQ(recorder.notices.size(), 2u);
    EXPECT_TRUE(watcher.IsWatched(Q(a)));
    Write("a.png", "back with other bytes");
    Tick();
    EXPECT_EQ(recorder.notices, (Notices{{a}, {a}, {a}}));
}

TEST_F(FileWatcherTest, UnreadablePathsAreNotWatchedAndTheLastUnwatchStopsTheTicks) {
    CqvFileWatcher watcher;
    watcher.Watch(Q(folder + "missing.png"), true);
    EXPECT_FALSE(watcher.IsWatched(Q(folder + "missing.png")));
    EXPECT_FALSE(watcher.IsPolling());

    const std::string a = Write("a.png", "a");
    const std::string b = Write("b.png", "b");
    // With false, polling stays off; b, watched with true, starts it, and it goes on after a is
    // dropped until b is dropped too.
    watcher.Watch(Q(a), false);
    EXPECT_FALSE(watcher.IsPolling());
    watcher.Watch(Q(b), true);
    watcher.Unwatch(Q(a));
    EXPECT_TRUE(watcher.IsPolling());
    watcher.Unwatch(Q(b));
    EXPECT_FALSE(watcher.IsPolling());
    Write("b.png", "changed");
    // Zero timers due: the polling timer itself is gone, so the change to b is not even looked
    // for.
    EXPECT_EQ(Tick(), 0);
    EXPECT_TRUE(recorder.notices.empty());

    watcher.Watch(Q(a), true);
    watcher.UnwatchAll();
    EXPECT_FALSE(watcher.IsPolling());
    EXPECT_FALSE(watcher.IsWatched(Q(a)));
}

} // namespace
