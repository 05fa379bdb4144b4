/*
 * Keeps a list, inside a texture folder, of files written there, so that Purge can later delete
 * those and leave the rest. Record merges names into the list with each file's identity; Purge
 * deletes listed files that still match and that inUse does not claim. Both open the folder, read
 * the list, change it in memory and have WriteList replace it. File checks go through the folder
 * descriptor and do not follow a symbolic link at the name.
 */
#include "kernel/data/CqvTextureFolderRecord.h"

#include "qvml/xml/xmlSaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace {

// The identity of a file: replacing it normally changes the inode, and rewriting it in place
// changes the modification time, so an edited file no longer counts as recorded.
struct Entry {
    unsigned long long device = 0, inode = 0, size = 0;
    long long seconds = 0, nanoseconds = 0;
};

Entry EntryOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec)};
}

bool Same(const Entry& a, const Entry& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.seconds == b.seconds &&
           a.nanoseconds == b.nanoseconds;
}

// One line a file: device, inode, size, seconds, nanoseconds, then the name
// to the line's end (our texture names hold no line break).
std::map<std::string, Entry> ReadList(int folderFd) {
    std::map<std::string, Entry> list;
    const int fd = ::openat(folderFd, CqvTextureFolderRecord::kFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return list;
    struct stat st;
    std::string text;
    // A list that is not a regular file, or that has 16777216 bytes or more, reads as empty.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1 << 24)) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Entry e;
        std::string name;
        if (!(fields >> e.device >> e.inode >> e.size >> e.seconds >> e.nanoseconds))
            continue;
        // Drops the one space after the numbers, so "5 77 1024 1700 250 a b.png" gives the name "a
        // b.png", inner space included.
        fields.get();
        std::getline(fields, name);
        // Purge deletes by this name relative to the folder, so a name that could lead out of it
        // is refused.
        if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..")
            list[name] = e;
    }
    return list;
}

// Only entries whose files are still those written are kept.
bool WriteList(const std::string& folder, int folderFd, const std::map<std::string, Entry>& list) {
    std::string text;
    for (const auto& [name, e] : list) {
        struct stat st;
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            !Same(EntryOf(st), e))
            continue;
        text += std::to_string(e.device) + ' ' + std::to_string(e.inode) + ' ' + std::to_string(e.size) + ' ' +
                std::to_string(e.seconds) + ' ' + std::to_string(e.nanoseconds) + ' ' + name + '\n';
    }
    if (text.empty()) {
        ::unlinkat(folderFd, CqvTextureFolderRecord::kFileName, 0);
        return true;
    }
    std::string temp = folder + "/.tftex-XXXXXX";
    const int fd = xmlCreateOwnedTemporary(temp);
    if (fd < 0)
        return false;
    // The data is synced before the rename, so the list's final name refers either to the old list
    // or to the complete new one.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0 &&
              std::rename(temp.c_str(), (folder + "/" + CqvTextureFolderRecord::kFileName).c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    // The close stands first in the condition so that the descriptor is released even when ok is
    // false.
    return ::close(fd) == 0 && ok;
}

int OpenFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

bool CqvTextureFolderRecord::Record(const std::string& folder, const std::vector<std::string>& names) {
    const int folderFd = OpenFolder(folder);
    if (folderFd < 0)
        return false;
    std::map<std::string, Entry> list = ReadList(folderFd);
    for (const std::string& name : names) {
        struct stat st;
        // A line break would split the entry in the list; names that fail these tests are skipped
        // without making Record fail.
        if (name.find('/') == std::string::npos && name.find('\n') == std::string::npos &&
            ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            list[name] = EntryOf(st);
    }
    const bool ok = WriteList(folder, folderFd, list);
    ::close(folderFd);
    return ok;
}

void CqvTextureFolderRecord::Purge(const std::string& folder,
                                   const std::function<bool(const std::string&, const struct stat&)>& inUse) {
    const int folderFd = OpenFolder(folder);
    if (folderFd < 0)
        return;
    std::map<std::string, Entry> list = ReadList(folderFd);
    for (auto it = list.begin(); it != list.end();) {
        struct stat st;
        const bool ours = ::fstatat(folderFd, it->first.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISREG(st.st_mode) && Same(EntryOf(st), it->second);
        // Deletion comes last, after the identity and inUse tests; a file still in use, or one
        // whose deletion fails, stays listed for a later Purge.
        if (ours && !inUse(it->first, st) && ::unlinkat(folderFd, it->first.c_str(), 0) == 0)
            it = list.erase(it);
        else
            ++it;
    }
    // This also drops the entries whose file is gone or changed, which the loop left in the list.
    WriteList(folder, folderFd, list);
    ::close(folderFd);
}
