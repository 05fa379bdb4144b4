#include "kernel/fuzz/qvPreferencesFuzzEntry.h"

#include "kernel/preferences/CqvPreferences.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

bool qvFuzzPreferencesFile(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path: the bytes go through a private temporary file.
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/prefs-fuzz-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return false;
    const bool written = size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    bool read = false;
    if (written) {
        CqvPreferences preferences;
        read = preferences.ReadFile(CqvString(path));
        // Whatever was read must write out again.
        if (read) {
            const std::string again = path + ".out";
            preferences.WriteFile(CqvString(again));
            std::remove(again.c_str());
        }
    }
    std::remove(path.c_str());
    return read;
}
