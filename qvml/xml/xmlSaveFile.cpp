#include "qvml/xml/xmlSaveFile.h"

#include "qvml/xml/CxmlFormatter.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t NewFileMode(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool xmlSaveDocument(const std::string& path, const CxmlDocument& document, bool indent)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string temp = folder + ".tfsave-XXXXXX";
    const int fd = xmlCreateOwnedTemporary(temp);
    if (fd < 0)
        return false;
    ::fchmod(fd, NewFileMode(path));
    bool ok;
    try {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        CxmlFormatter formatter(out, indent);
        formatter.Write(document);
        out.flush();
        ok = out.good();
        out.close();
        ok = ok && !out.fail();
    } catch (...) {
        // Streamed children run while the file is written (and may run out
        // of memory): the partial file goes, the old one stays.
        ::unlink(temp.c_str());
        ::close(fd);
        throw;
    }
    ok = ok && ::fsync(fd) == 0;
    // The lock holds until the file has its final name.
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0)
        return ::close(fd) == 0;
    ::unlink(temp.c_str());
    ::close(fd);
    return false;
}

int xmlCreateOwnedTemporary(std::string& pattern)
{
    const std::string model = pattern;
    // Between creating and locking, another program may take the unlocked
    // file for a left one and remove it: then the name no longer names our
    // file, and another is made.
    for (int attempt = 0; attempt < 16; ++attempt) {
        pattern = model;
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat mine, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 &&
            ::lstat(pattern.c_str(), &named) == 0 && mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

int xmlLockOwnedTemporary(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat held, named;
    // Still the file of that name once locked: one that a sweep took in
    // between is not ours any more.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return fd;
    ::close(fd);
    return -1;
}

void xmlRemoveUnownedTemporaries(const std::string& folder, const char* prefix)
{
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return;
    }
    const std::size_t length = std::strlen(prefix);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix, length) != 0 || std::strlen(name) != length + 6)
            continue;
        bool ours = true;
        for (const char* c = name + length; *c != '\0'; ++c)
            ours = ours && static_cast<unsigned char>(*c) < 0x80 && std::isalnum(static_cast<unsigned char>(*c)) != 0;
        if (!ours)
            continue;
        const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        // Only while we hold its lock is the file nobody's; it must still be
        // the file of that name when it goes.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(folderFd, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
