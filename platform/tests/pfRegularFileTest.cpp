#include "platform/files/pfRegularFile.h"
#include "platform/files/CpfIniFile.h"

#include "FifoWatchdog.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const char* t = std::getenv("TMPDIR");
        std::string pattern = std::string(t && *t ? t : "/tmp") + "/regular-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        Write("plain.txt", "[a]\nb=c\n");
        fs::create_directory(folder + "folder");
        ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0600), 0);
        fs::create_symlink(folder + "plain.txt", folder + "link");
        fs::create_symlink("link", folder + "link-to-link");
        fs::create_symlink("fifo", folder + "link-to-fifo");
        fs::create_symlink("/dev/zero", folder + "link-to-device");
        fs::create_symlink("nowhere/new.txt", folder + "dangling");
    }
    void TearDown() override {
        for (const std::string& mount : mounts)
            ::umount2(mount.c_str(), MNT_DETACH);
        fs::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder + name, std::ios::binary) << text;
    }
    // A small file system of its own; false where the test may not mount one.
    bool MountTmpfs(const std::string& name, const char* options, unsigned long flags = 0) {
        const std::string at = folder + name;
        fs::create_directory(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", flags, options) != 0)
            return false;
        mounts.push_back(at);
        return true;
    }

    std::string folder;
    std::vector<std::string> mounts;
};

TEST_F(SpecialFiles, OnlyRegularFilesAreReadAndNoneIsWaitedFor) {
    struct Case {
        std::string path;
        const char* why; // null: read
    } cases[] = {
        {folder + "plain.txt", nullptr},
        {folder + "link", nullptr},
        {folder + "folder", "a folder"},
        {folder + "fifo", "a FIFO"},
        {folder + "link-to-fifo", "a FIFO"},
        {"/dev/zero", "a device"},
        {folder + "missing", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string text;
        std::string why;
        FifoWatchdog watchdog(folder + "fifo", std::chrono::milliseconds(3000));
        const bool read = pf::ReadRegularFile(c.path, text, why);
        watchdog.Done();
        EXPECT_EQ(watchdog.Releases(), 0) << c.path;
        EXPECT_EQ(read, c.why == nullptr) << c.path;
        if (c.why == nullptr)
            EXPECT_EQ(text, "[a]\nb=c\n") << c.path;
        else
            EXPECT_EQ(why, c.why) << c.path;
    }
}

TEST_F(SpecialFiles, ASettingsFileThatIsNoRegularFileReadsAsEmptyAndIsNotReplaced) {
    // /dev/null reads as an empty file and would then be written over.
    for (const std::string& path : {folder + "fifo", folder + "folder", std::string("/dev/null")}) {
        CpfIniFile ini;
        ini.SetString("kept", "key", "value");
        std::string error;
        FifoWatchdog watchdog(folder + "fifo", std::chrono::milliseconds(3000));
        EXPECT_FALSE(ini.Read(path, &error)) << path;
        watchdog.Done();
        EXPECT_EQ(watchdog.Releases(), 0) << path;
        EXPECT_TRUE(ini.GetSections().empty()) << path;
        EXPECT_NE(error.find(path + ": cannot be read: a "), std::string::npos) << error;
    }
    // Never a system device: code that renames over it would replace it for
    // the whole machine. A node of our own, where the test may make one.
    const std::string device = folder + "null";
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    std::vector<std::string> refused{folder + "fifo", folder + "link-to-fifo"};
    if (haveDevice)
        refused.push_back(device);
    for (const std::string& path : refused) {
        CpfIniFile ini;
        ini.SetString("s", "k", "v");
        std::string error;
        EXPECT_FALSE(ini.Write(path, &error)) << path;
        EXPECT_NE(error.find(": cannot be written: a "), std::string::npos) << error;
    }
    EXPECT_EQ(fs::status(folder + "fifo").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(folder + "link-to-fifo").type(), fs::file_type::symlink);
    if (haveDevice) {
        EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);
    }

    // Through a link the file it names is replaced, and the link stays.
    CpfIniFile ini;
    ini.SetString("s", "k", "new");
    ASSERT_TRUE(ini.Write(folder + "link-to-link"));
    EXPECT_EQ(fs::symlink_status(folder + "link").type(), fs::file_type::symlink);
    EXPECT_EQ(fs::symlink_status(folder + "link-to-link").type(), fs::file_type::symlink);
    CpfIniFile back;
    ASSERT_TRUE(back.Read(folder + "plain.txt"));
    EXPECT_EQ(back.GetString("s", "k", ""), "new");
}

TEST_F(SpecialFiles, TheFileAWriteReplacesIsAtTheEndOfItsLinks) {
    struct Case {
        std::string path;
        std::string target; // empty: refused
        const char* why;
    } cases[] = {
        {folder + "plain.txt", folder + "plain.txt", ""},
        {folder + "new.txt", folder + "new.txt", ""},
        {folder + "link-to-link", folder + "plain.txt", ""},
        {folder + "dangling", folder + "nowhere/new.txt", ""},
        {folder + "fifo", "", "a FIFO"},
        {folder + "link-to-fifo", "", "a FIFO"},
        {folder + "link-to-device", "", "a device"},
        {folder + "folder", "", "a folder"},
    };
    for (const Case& c : cases) {
        std::string target;
        std::string why;
        const bool ok = pf::ReplaceTarget(c.path, target, why);
        EXPECT_EQ(ok, !c.target.empty()) << c.path;
        if (ok)
            EXPECT_EQ(fs::path(target).lexically_normal(), fs::path(c.target).lexically_normal()) << c.path;
        else
            EXPECT_EQ(why, c.why) << c.path;
    }
    fs::create_symlink("loop-b", folder + "loop-a");
    fs::create_symlink("loop-a", folder + "loop-b");
    std::string target;
    std::string why;
    EXPECT_FALSE(pf::ReplaceTarget(folder + "loop-a", target, why));
    EXPECT_FALSE(why.empty());
}

TEST_F(SpecialFiles, AFailedWriteIsExplainedByWhatLiesAtItsPlace) {
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "missing/p.qvi"), pf::WriteFailure::kMissingFolder);
    // A folder that vanished, and a "folder" that is a file.
    fs::create_directory(folder + "gone");
    fs::remove(folder + "gone");
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "gone/p.qvi"), pf::WriteFailure::kMissingFolder);
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "plain.txt/p.qvi"), pf::WriteFailure::kMissingFolder);
    // Nothing wrong with the place: the cause lies elsewhere.
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "p.qvi"), pf::WriteFailure::kOther);
    EXPECT_FALSE(fs::exists(folder + "p.qvi"));

    if (::geteuid() != 0) {
        // Modes count only for others than root.
        fs::create_directory(folder + "locked");
        Write("locked/p.qvi", "old");
        fs::permissions(folder + "locked/p.qvi", fs::perms::owner_read);
        fs::permissions(folder + "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "locked/p.qvi"), pf::WriteFailure::kReadOnlyFile);
        EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "locked/q.qvi"), pf::WriteFailure::kFolderNotWritable);
        fs::permissions(folder + "locked", fs::perms::owner_all);
    }

    if (!MountTmpfs("small", "size=4m"))
        GTEST_SKIP() << "no tmpfs may be mounted here: the read-only and full cases need one";
    {
        std::ofstream fill(folder + "small/fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), block.size()))
            ;
    }
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "small/p.qvi"), pf::WriteFailure::kDiskFull);
    fs::remove(folder + "small/fill");
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "small/p.qvi"), pf::WriteFailure::kOther);

    ASSERT_TRUE(MountTmpfs("readonly", "size=64k"));
    Write("readonly/p.qvi", "old");
    ASSERT_EQ(::mount(nullptr, (folder + "readonly").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "readonly/p.qvi"), pf::WriteFailure::kReadOnlyFile);
    EXPECT_EQ(pf::DiagnoseWriteFailure(folder + "readonly/q.qvi"), pf::WriteFailure::kFolderNotWritable);
}

} // namespace
