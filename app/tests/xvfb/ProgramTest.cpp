// The program itself, run as the user runs it: a script that opens, saves
// and quits ends with 0 and leaves the saved project; a bad script line ends
// it with 2 and is named; without an X display it says so and ends with 1;
// settings and script files that are no regular files are neither waited
// for nor read without end.
#include "pfXvfbTest.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// build/tests/<this program> beside build/bin/Tessaform.
std::string ProgramPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "Tessaform").string();
}

struct Outcome {
    int exitCode = -1;
    std::string errors;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home = dir.path().toStdString();
        ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = home + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    Outcome Start(const QStringList& args, bool withDisplay = true, int timeoutMs = 120000) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
        env.insert("XDG_STATE_HOME", QString::fromStdString(home + "/state"));
        env.insert("TMPDIR", QString::fromStdString(home));
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        env.remove("QT_QPA_PLATFORM");
        // A sanitized program leaves out what Qt, X and Mesa keep to the end,
        // as the tests do.
        const fs::path suppressions =
            fs::read_symlink("/proc/self/exe").parent_path() / fs::path(TF_LSAN_SUPPRESSIONS).filename();
        if (fs::exists(suppressions))
            env.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + suppressions.string()));
        if (!withDisplay) {
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
        }
        QProcess process;
        process.setProcessEnvironment(env);
#if !defined(__SANITIZE_ADDRESS__)
        // A run that reads a device without end stops at this much memory
        // instead of taking the machine's.
        process.setChildProcessModifier([] {
            const rlimit limit{rlim_t(3) << 30, rlim_t(3) << 30};
            ::setrlimit(RLIMIT_DATA, &limit);
        });
#endif
        process.start(QString::fromStdString(ProgramPath()), args);
        Outcome run;
        // Generous: a loaded machine draws slowly on the software renderer.
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            run.errors = "did not end";
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.errors = process.readAllStandardError().toStdString();
        return run;
    }

    QTemporaryDir dir;
    std::string home;
};

TEST_F(ProgramTest, AScriptThatOpensSavesAndQuitsEndsWithZero) {
    TF_REQUIRE_DISPLAY();
    // A first run writes an empty project to open.
    const std::string first = home + "/first.qvi";
    Outcome made = Start(
        {"--no-splash", "--script", QString::fromStdString(Write("make.txt", "save " + first + "\nquit\n"))});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    ASSERT_TRUE(fs::exists(first));

    const std::string copy = home + "/copy.qvml";
    const std::string shot = home + "/view1.png";
    const std::string script = "# open, look, save a copy, quit\n"
                               "open " +
                               first +
                               "\n"
                               "tab 4\n"
                               "command 810\n"
                               "shot 1 " +
                               shot +
                               "\n"
                               "save " +
                               copy +
                               "\n"
                               "quit\n";
    Outcome run = Start({"--script", QString::fromStdString(Write("script.txt", script))});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Saved under the project extension.
    EXPECT_TRUE(fs::exists(home + "/copy.qvi"));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_GT(fs::file_size(shot), 0u);
    // The settings of the run are in the user's folder.
    EXPECT_TRUE(fs::exists(home + "/config/Quarvel/Tessaform 4.0/registry.ini"));
    EXPECT_TRUE(fs::exists(home + "/config/Quarvel/Tessaform 4.0/Tessaform.ini"));
}

TEST_F(ProgramTest, ABadScriptLineEndsWithTwoAndIsNamed) {
    TF_REQUIRE_DISPLAY();
    struct Case {
        const char* script;
        const char* named;
    } cases[] = {
        {"tab 3\nfly away\nquit\n", "line 2 \"fly away\""},
        {"tab 9\n", "line 1 \"tab 9\""},
        {"click 5 1 1\n", "line 1 \"click 5 1 1\""},
        {"ok\nquit\n", "line 1 \"ok\": no dialog is open"},
        {"shot 1 /nonexistent-folder/x.png\nquit\n", "line 1"},
    };
    for (const Case& c : cases) {
        Outcome run = Start({"--script", QString::fromStdString(Write("bad.txt", c.script))});
        EXPECT_EQ(run.exitCode, 2) << c.script << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndEndsWithOne) {
    Outcome run = Start({"--no-splash"}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no X display"), std::string::npos) << run.errors;
    // Arguments it does not take end it with 2 before anything else.
    run = Start({"--frobnicate"}, false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--frobnicate"), std::string::npos) << run.errors;
}

TEST_F(ProgramTest, SettingsAndScriptsThatAreNoRegularFilesAreRefusedAtOnce) {
    TF_REQUIRE_DISPLAY();
    const std::string settings = home + "/config/Quarvel/Tessaform 4.0/";
    const std::string registry = settings + "registry.ini";
    const std::string fifo = home + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(home + "/folder");
    const std::string quit = Write("quit.txt", "quit\n");
    // A device that reads without end: a node of our own where the test may
    // make one, so that a write through the link could never reach the
    // machine's own /dev/zero.
    std::string zero = home + "/zero";
    if (::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
        zero = "/dev/zero";
    struct Case {
        const char* name;
        std::string registryLink; // registry.ini becomes a link to this
        std::string script;
        int exitCode;
        std::string said;
    } cases[] = {
        {"settings FIFO", "../../../fifo", quit, 0, registry + ": cannot be read: a FIFO"},
        {"settings device", zero, quit, 0, registry + ": cannot be read: a device"},
        {"script FIFO", "", fifo, 2, "the script " + fifo + ": cannot be read: a FIFO"},
        {"script device", "", zero, 2, "the script " + zero + ": cannot be read: a device"},
        {"script folder", "", home + "/folder", 2,
         "the script " + home + "/folder: cannot be read: a folder"},
        {"shot into a full device", "", Write("full.txt", "shot 1 /dev/full\nquit\n"), 2,
         "line 1 \"shot 1 /dev/full\": cannot write /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home + "/config");
        if (!c.registryLink.empty()) {
            fs::create_directories(settings);
            fs::create_symlink(c.registryLink, registry);
        }
        Outcome run = Start({"--no-splash", "--script", QString::fromStdString(c.script)}, true, 60000);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
        if (!c.registryLink.empty()) {
            // Never replaced by a regular file.
            EXPECT_TRUE(fs::is_symlink(registry));
            EXPECT_EQ(fs::read_symlink(registry), c.registryLink);
        }
    }
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

} // namespace
