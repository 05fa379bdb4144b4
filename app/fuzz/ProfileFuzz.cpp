// libFuzzer target: the profile ("registry.ini") beyond the window placement:
// the preferences file's path and the recent-file list, read at start and
// written back as the program does. After a file is opened the list starts
// with it, holds at most its four entries with the earlier ones after it,
// and every other setting of the profile is still there as it was.
#include "app/shell/CqvApplication.h"
#include "platform/files/CpfIniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kRecent = "Recent File List";

// A settings folder of this process's own, under the temporary folder; kept
// for the exit handler that removes it (never destroyed before it runs).
const std::string& Home() {
    static const std::string* home = [] {
        auto* folder = new std::string("/tmp/tfprofile-fuzz-XXXXXX");
        if (::mkdtemp(folder->data()) == nullptr)
            std::abort();
        ::setenv("XDG_CONFIG_HOME", folder->c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(Home()); });
        return folder;
    }();
    return *home;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Every setting outside those the calls below may change (names as the
// profile compares them: without regard to ASCII case).
std::vector<std::string> Others(const CpfIniFile& profile) {
    std::vector<std::string> kept;
    for (const std::string& section : profile.GetSections()) {
        if (Lower(section) == Lower(kRecent))
            continue;
        for (const std::string& key : profile.GetKeys(section)) {
            if (section.empty() && Lower(key) == "preferences file")
                continue;
            kept.push_back(section + "\n" + key + "\n" + profile.GetString(section, key, "", std::string::npos));
        }
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Home();
    CqvApplication application(CqvApplication::ParseVersion("4.0.2.1"));
    const std::string path = application.GetProfilePath();
    if (!WriteFile(path, data, size))
        std::abort();
    CpfIniFile before;
    before.Parse(std::string_view(reinterpret_cast<const char*>(data), size));

    application.LoadSettings();
    if (application.GetPreferencesPath().IsEmpty())
        std::abort(); // a profile without one gets the default
    const std::vector<CqvString> recent = application.GetRecentFiles();
    if (recent.size() > CqvApplication::kRecentFiles)
        std::abort();
    const CqvString opened("/projects/opened now.tfp");
    application.AddToRecentFileList(opened);
    const std::vector<CqvString> after = application.GetRecentFiles();
    std::vector<CqvString> expected{opened};
    for (const CqvString& file : recent)
        if (!(file == opened) && expected.size() < CqvApplication::kRecentFiles)
            expected.push_back(file);
    // An entry that one line of the profile cannot hold (a carriage return
    // inside it, left by an editor) is not written again.
    std::erase_if(expected, [](const CqvString& file) {
        return std::string(file.ToCharString()).find('\r') != std::string::npos;
    });
    if (after != expected)
        std::abort();

    CpfIniFile written;
    if (!written.Read(path) || Others(written) != Others(before))
        std::abort(); // a setting of the profile was lost or changed
    return 0;
}
