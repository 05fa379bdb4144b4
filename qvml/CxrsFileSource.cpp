#include "qvml/CxrsFileSource.h"

#include <xercesc/util/BinInputStream.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class CxrsFileSource::Stream : public xercesc::BinInputStream
{
public:
    explicit Stream(std::FILE* file) : m_file(file) {}
    ~Stream() override { std::fclose(m_file); }

    XMLFilePos curPos() const override { return m_position; }
    XMLSize_t readBytes(XMLByte* const buffer, const XMLSize_t maxToRead) override
    {
        const std::size_t got = std::fread(buffer, 1, maxToRead, m_file);
        m_position += got;
        return got;
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    std::FILE* m_file;
    XMLFilePos m_position = 0;
};

CxrsFileSource::CxrsFileSource(std::string path) : m_path(std::move(path))
{
    // The system id only labels messages; nothing is resolved from it.
    const XMLCh id[] = {u'f', u'i', u'l', u'e', 0};
    setSystemId(id);
}

xercesc::BinInputStream* CxrsFileSource::makeStream() const
{
    std::string why;
    std::FILE* file = OpenRegular(m_path, why);
    return file ? new Stream(file) : nullptr;
}

std::FILE* CxrsFileSource::OpenRegular(const std::string& path, std::string& why)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st;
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

std::string CxrsFileSource::KindOfFile(unsigned mode)
{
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
