/*
 * Hands each request to fread or fwrite in one call; a count of zero skips that call.
 */
#include "image/core/CqvFile.h"

std::size_t CqvFile::Read(void* buffer, std::size_t count) {
    if (!m_stream)
        throw CqvFileException("file not open");
    const std::size_t got = count ? std::fread(buffer, 1, count, m_stream) : 0;
    // A short count without a stream error is simply the end of the file.
    if (got < count && std::ferror(m_stream))
        throw CqvFileException("read error");
    return got;
}

void CqvFile::Write(const void* buffer, std::size_t count) {
    if (!m_stream)
        throw CqvFileException("file not open");
    if (count && std::fwrite(buffer, 1, count, m_stream) != count)
        throw CqvFileException("write error");
}
