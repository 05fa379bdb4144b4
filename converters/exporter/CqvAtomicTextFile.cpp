#include "converters/exporter/CqvAtomicTextFile.h"

#include "converters/exporter/cvFiles.h"
#include "qvml/xml/xmlSaveFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t TargetMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary files still open, for the signal handler: it may only read
// these slots and unlink, nothing that allocates or locks.
constexpr int kSlots = 16;
std::atomic<char*> g_temporaries[kSlots];

extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (auto& slot : g_temporaries)
        if (char* path = slot.load())
            ::unlink(path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Signals are held while a temporary file is made and entered, so that none
// can end the run between the two.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        ::sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_old, nullptr); }

private:
    sigset_t m_old;
};

int Enter(const std::string& path) {
    char* copy = ::strdup(path.c_str());
    if (!copy)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        char* expected = nullptr;
        if (g_temporaries[i].compare_exchange_strong(expected, copy))
            return i;
    }
    std::free(copy);
    return -1;
}

void Leave(int slot) {
    if (slot >= 0)
        std::free(g_temporaries[slot].exchange(nullptr));
}

bool IsOurTemporaryName(const char* name) {
    for (const char* prefix : {".tfexport-", ".tfsave-"}) {
        const std::size_t length = std::strlen(prefix);
        if (std::strncmp(name, prefix, length) != 0)
            continue;
        const char* rest = name + length;
        if (std::strlen(rest) != 6)
            return false;
        for (const char* c = rest; *c; ++c)
            if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
                return false;
        return true;
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

void CqvAtomicTextFile::InstallSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = &RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction old {};
        // A signal the caller chose to ignore stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int CqvAtomicTextFile::RemoveStaleTemporaries(const std::string& folder, long maxAgeSeconds) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsOurTemporaryName(entry->d_name))
            continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime <= maxAgeSeconds)
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

int CqvAtomicTextFile::MakeTemporary(const std::string& target, std::string& temporary) {
    const std::string folder = FolderOf(target);
    // Once per folder and run: what killed runs left there.
    static std::set<std::string> swept;
    if (swept.insert(folder).second) {
        xmlRemoveUnownedTemporaries(folder, ".tfexport-");
        RemoveStaleTemporaries(folder);
    }
    temporary = folder + ".tfexport-XXXXXX";
    return xmlCreateOwnedTemporary(temporary);
}

CqvAtomicTextFile::CqvAtomicTextFile(const std::string& path) : m_path(path) {
    int fd;
    {
        SignalsHeld held;
        fd = MakeTemporary(path, m_temp);
        if (fd >= 0) {
            m_slot = Enter(m_temp);
            m_lock = ::dup(fd);
        }
    }
    if (fd < 0) {
        Fail("cannot make a temporary file beside", errno);
        m_temp.clear();
        return;
    }
    ::fchmod(fd, TargetMode(path));
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        Fail("cannot write", errno);
        ::close(fd);
        return;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
}

CqvAtomicTextFile::~CqvAtomicTextFile() {
    if (m_file)
        std::fclose(m_file);
    if (!m_published && !m_temp.empty())
        ::unlink(m_temp.c_str());
    Leave(m_slot);
    DropOld();
    if (m_lock >= 0)
        ::close(m_lock);
}

void CqvAtomicTextFile::Fail(const char* what, int error) {
    if (m_error.empty())
        m_error = std::string(what) + " \"" + m_path + "\": " + std::strerror(error);
    m_failed = true;
}

void CqvAtomicTextFile::Write(std::string_view text) {
    if (!IsGood() || text.empty())
        return;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        Fail("cannot write", errno);
}

bool CqvAtomicTextFile::Close() {
    if (m_closed)
        return !m_failed;
    if (!m_file)
        return false;
    m_closed = true;
    if (!m_failed && (std::fflush(m_file) != 0 || std::ferror(m_file)))
        Fail("cannot write", errno);
    if (!m_failed && ::fsync(::fileno(m_file)) != 0)
        Fail("cannot write", errno);
    if (std::fclose(m_file) != 0 && !m_failed)
        Fail("cannot write", errno);
    m_file = nullptr;
    return !m_failed;
}

bool CqvAtomicTextFile::Publish(bool keepOld) {
    if (!m_closed || m_failed || m_published)
        return m_published;
    // Whatever name led here (a derived object or texture file among them),
    // a file this run reads is never replaced.
    if (cvFiles::IsProtectedInput(m_path)) {
        if (m_error.empty())
            m_error = "the output \"" + cvFiles::Shown(m_path) + "\" is a file this run reads; it is not written over";
        m_failed = true;
        return false;
    }
    struct stat st;
    if (keepOld && ::lstat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // A second name for the old file, made where the target lies.
        // The old file itself takes the lock, under its second name.
        std::string old = FolderOf(m_path) + ".tfexport-XXXXXX";
        SignalsHeld held;
        const int fd = ::mkstemp(old.data());
        if (fd < 0) {
            Fail("cannot keep the old file of", errno);
            return false;
        }
        ::close(fd);
        ::unlink(old.c_str());
        if (::link(m_path.c_str(), old.c_str()) != 0) {
            Fail("cannot keep the old file of", errno);
            return false;
        }
        m_old = old;
        m_oldSlot = Enter(m_old);
        m_oldLock = ::open(old.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_oldLock >= 0)
            ::flock(m_oldLock, LOCK_EX | LOCK_NB);
    }
    if (std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        DropOld();
        Fail("cannot write", errno);
        return false;
    }
    m_published = true;
    Leave(m_slot);
    m_slot = -1;
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    return true;
}

bool CqvAtomicTextFile::RestoreOld() {
    if (!m_published)
        return true;
    const bool restored =
        m_old.empty() ? ::unlink(m_path.c_str()) == 0 : std::rename(m_old.c_str(), m_path.c_str()) == 0;
    if (restored)
        m_old.clear();
    DropOld();
    return restored;
}

void CqvAtomicTextFile::DropOld() {
    if (!m_old.empty())
        ::unlink(m_old.c_str());
    m_old.clear();
    Leave(m_oldSlot);
    m_oldSlot = -1;
    if (m_oldLock >= 0)
        ::close(m_oldLock);
    m_oldLock = -1;
}
