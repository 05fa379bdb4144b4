#include "platform/files/pfRegularFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace pf {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsNoSpace(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// Makes a file in the folder and writes a little into it, as the save would.
// 0 when that works, else the errno of the step that failed.
int ProbeFolder(const std::string& folder) {
    std::string probe = folder + (folder.back() == '/' ? "" : "/") + ".tfprobe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return errno;
    ::unlink(probe.c_str());
    const std::vector<char> block(64 * 1024, 0);
    int error = 0;
    for (int i = 0; i < 16 && error == 0; ++i) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n >= 0 && static_cast<std::size_t>(n) < block.size())
            error = ENOSPC;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

std::string KindOfFile(unsigned mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::FILE* OpenRegularFile(const std::string& path, std::string& why) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        why = KindOfFile(st.st_mode);
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

bool ReadRegularFile(const std::string& path, std::string& text, std::string& why) {
    std::FILE* file = OpenRegularFile(path, why);
    if (!file)
        return false;
    std::string read;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        read.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        why = "read error";
        return false;
    }
    text = std::move(read);
    return true;
}

bool ReplaceTarget(const std::string& path, std::string& target, std::string& why) {
    std::string at = path;
    // As many links as the system itself follows in one path.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                why = std::strerror(errno);
                return false;
            }
            target = at; // a new file, also at the end of a dangling link
            return true;
        }
        if (S_ISREG(st.st_mode)) {
            target = at;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            why = KindOfFile(st.st_mode);
            return false;
        }
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            why = n < 0 ? std::strerror(errno) : std::strerror(ENAMETOOLONG);
            return false;
        }
        const std::string next(link.data(), static_cast<std::size_t>(n));
        if (next.empty()) {
            why = std::strerror(ENOENT);
            return false;
        }
        at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
    }
    why = std::strerror(ELOOP);
    return false;
}

WriteFailure DiagnoseWriteFailure(const std::string& path) {
    std::string file = path;
    std::string ignored;
    ReplaceTarget(path, file, ignored);
    const std::string folder = FolderOf(file);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return WriteFailure::kMissingFolder;
    if (::lstat(file.c_str(), &st) == 0 && ::access(file.c_str(), W_OK) != 0)
        return WriteFailure::kReadOnlyFile;
    const int error = ProbeFolder(folder);
    if (error == 0) {
        struct statvfs fs {};
        if (::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0)
            return WriteFailure::kDiskFull;
        return WriteFailure::kOther;
    }
    if (IsNoSpace(error))
        return WriteFailure::kDiskFull;
    if (error == EACCES || error == EPERM || error == EROFS)
        return WriteFailure::kFolderNotWritable;
    if (error == ENOENT || error == ENOTDIR)
        return WriteFailure::kMissingFolder;
    return WriteFailure::kOther;
}

} // namespace pf
