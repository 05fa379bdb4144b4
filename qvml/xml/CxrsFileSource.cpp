/*
 * Feeds a local file to the XML library as raw bytes: makeStream opens the path anew on each call
 * and hands the handle to a Stream, whose destructor closes it.
 */
#include "qvml/xml/CxrsFileSource.h"

#include "platform/files/pfRegularFile.h"

#include <xercesc/util/BinInputStream.hpp>

#include <cstdio>

class CxrsFileSource::Stream : public xercesc::BinInputStream
{
public:
    explicit Stream(std::FILE* file) : m_file(file) {}
    ~Stream() override { std::fclose(m_file); }

    XMLFilePos curPos() const override { return m_position; }
    XMLSize_t readBytes(XMLByte* const buffer, const XMLSize_t maxToRead) override
    {
        const std::size_t got = std::fread(buffer, 1, maxToRead, m_file);
        // Counts the bytes delivered: a 10-byte file read with maxToRead 8 returns 8, 2, then 0,
        // leaving the position at 10.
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
    // The base class copies the id, so the local array may go out of scope.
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
    return pf::OpenRegularFile(path, why);
}

std::string CxrsFileSource::KindOfFile(unsigned mode)
{
    return pf::KindOfFile(mode);
}
