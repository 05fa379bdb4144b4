// The recent-file list as the profile holds it: an entry that no path can be
// (a NUL byte in it, left by a damaged file) is no recent file, neither an
// empty one nor the part before the NUL, which would name another file.
#include "app/shell/CqvApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(ProfileRecentFiles, EntriesWithNulBytesAreLeftOutAndBlanksAreKept) {
    std::string home = (std::filesystem::temp_directory_path() / "tf-recent-XXXXXX").string();
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = old != nullptr ? old : "";
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    {
        CqvApplication application(CqvApplication::ParseVersion("4.0"));
        const std::string entries[] = {"/a.tfp", std::string("\0/b.tfp", 7), std::string("/c\0d.tfp", 8),
                                       "/e.tfp"};
        {
            std::ofstream out(application.GetProfilePath(), std::ios::binary);
            out << "[Recent File List]\n";
            for (int i = 0; i < 4; ++i)
                out << "File" << i + 1 << "=" << entries[i] << "\n";
        }
        std::vector<std::string> files;
        for (const CqvString& file : application.GetRecentFiles())
            files.push_back(file.ToCharString());
        EXPECT_EQ(files, (std::vector<std::string>{"/a.tfp", "/e.tfp"}));

        // Opening a file puts it first and keeps the sound entries after it.
        application.AddToRecentFileList(CqvString("/new.tfp"));
        files.clear();
        for (const CqvString& file : application.GetRecentFiles())
            files.push_back(file.ToCharString());
        EXPECT_EQ(files, (std::vector<std::string>{"/new.tfp", "/a.tfp", "/e.tfp"}));

        // Names with blanks at their ends are other files, and stay so.
        application.AddToRecentFileList(CqvString("/q.qvi "));
        application.AddToRecentFileList(CqvString(" "));
        files.clear();
        for (const CqvString& file : application.GetRecentFiles())
            files.push_back(file.ToCharString());
        EXPECT_EQ(files, (std::vector<std::string>{" ", "/q.qvi ", "/new.tfp", "/a.tfp"}));
    }
    if (old != nullptr)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(home);
}

} // namespace
