/*
 * Carries the library's reads, writes and seeks to a stdio file that the stream owns. The
 * constructors either end with an open file or throw. Failed writes and seeks are remembered in a
 * flag that stays set, so a caller can run a whole save and learn the outcome from Close. Files
 * opened for reading can be registered as protected, and later opens by path for writing refuse
 * them.
 */
#include "converters/zurclient/CPlxFileStream.h"

#include "converters/exporter/cvFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/types.h>
#include <unistd.h>

namespace AvZur {

namespace {

// The folder part, separator included; empty without one.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

CPlxFileStream::CPlxFileStream(const char* path, int mode) : m_path(path ? path : "")
{
    if (path && mode == 0) {
        // Regular files only: a FIFO would block, a device never end. What is
        // read (the scene and the database beside it) is never written over.
        std::string why;
        m_file = cvFiles::OpenRegularFile(path, why);
        // Registered by the identity of the open file rather than by its path.
        if (m_file && s_protectRead)
            cvFiles::ProtectInput(cvFiles::IdOf(m_file));
    } else if (path && !cvFiles::IsProtectedInput(path)) {
        m_file = std::fopen(path, "wb");
    }
    if (!m_file)
        throw std::runtime_error("Unable to open file");
}

CPlxFileStream::CPlxFileStream(std::FILE* file, const char* namePath) : m_file(file), m_path(namePath ? namePath : "")
{
    if (!m_file)
        throw std::runtime_error("Unable to open file");
}

CPlxFileStream::~CPlxFileStream()
{
    if (m_file)
        std::fclose(m_file);
}

bool CPlxFileStream::getName(char* buffer, int size)
{
    // Both separators count, as in FolderOf: "scenes/a.zur" answers "a.zur" and needs a size of 6.
    // When the name does not fit, the buffer is left untouched.
    const std::size_t slash = m_path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    if (!buffer || size < 1 || name.size() + 1 > static_cast<std::size_t>(size))
        return false;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return true;
}

CPlxStream* CPlxFileStream::openStream(const char* name, int forWriting)
{
    if (!name)
        return nullptr;
    // The constructor throws on failure; the catch turns that into the null this interface
    // answers. The new stream is on the heap and is given back through release.
    try {
        const std::string path = FolderOf(m_path) + name;
        return new CPlxFileStream(path.c_str(), forWriting);
    } catch (...) {
        return nullptr;
    }
}

// Valid only for a stream made with new, as openStream does; a stream on the stack must never get
// this call.
void CPlxFileStream::release() { delete this; }

void CPlxFileStream::setFileType(unsigned int, unsigned int) {}

int CPlxFileStream::read(void* buffer, int count)
{
    if (!m_file || !buffer || count <= 0)
        return 0;
    // A short count may mean the end of the file or a read error; neither sets m_failed.
    return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(count), m_file));
}

int CPlxFileStream::write(const void* buffer, int count)
{
    if (count <= 0)
        return 0;
    const std::size_t written =
        m_file && buffer ? std::fwrite(buffer, 1, static_cast<std::size_t>(count), m_file) : 0;
    // A null buffer or a closed file also lands here with 0 written. Only the first error number
    // is kept, so later failures do not hide the cause.
    if (written < static_cast<std::size_t>(count)) {
        if (m_error == 0 && m_file)
            m_error = errno;
        m_failed = true;
        reportError("Unable to write in file");
    }
    return static_cast<int>(written);
}

int CPlxFileStream::getPosition()
{
    const off_t position = m_file ? ftello(m_file) : -1;
    // The interface answers an int, so a position above INT_MAX is reported as a failure instead
    // of being cut off. Unlike a failed seek, this does not set m_failed.
    if (position < 0 || position > INT_MAX) {
        reportError("CPlxFileStream::getPosition (Can't get pos)");
        return -1;
    }
    return static_cast<int>(position);
}

int CPlxFileStream::setPosition(int position)
{
    if (!m_file || position < 0 || fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0) {
        m_failed = true;
        reportError("CPlxFileStream::setPosition (Can't set pos)");
        return -1;
    }
    return 0;
}

void CPlxFileStream::reportError(const char* message)
{
    std::fputs(message ? message : "", stdout);
}

bool CPlxFileStream::Close()
{
    if (!m_file)
        return !m_failed;
    // The order matters: fflush hands stdio's buffer to the system before fsync asks for it to
    // reach the disk, and ferror catches errors left by earlier calls. After a remembered failure
    // the chain stops at once, but the file is still closed below.
    bool ok = !m_failed && std::fflush(m_file) == 0 && std::ferror(m_file) == 0 && fsync(fileno(m_file)) == 0;
    if (!ok && m_error == 0)
        m_error = errno;
    const bool closed = std::fclose(m_file) == 0;
    if (!closed && m_error == 0)
        m_error = errno;
    ok = closed && ok;
    // Keeps the destructor from closing the file a second time; a repeated Close then answers from
    // m_failed alone.
    m_file = nullptr;
    if (!ok)
        m_failed = true;
    return ok;
}

} // namespace AvZur
