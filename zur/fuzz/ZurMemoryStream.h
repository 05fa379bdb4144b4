// A stream over bytes in memory, as a client gives the library its files;
// the fuzz targets, the tests and the benchmarks read and write through it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "zur/streams/CPlxByteSource.h"
#include "zur/streams/CPlxStream.h"

namespace AvZur {

// Keeps one byte string and one position that reads and writes share, so written text must be
// taken with bytes() or rewound with setPosition before it can be read. release() leaves the
// object alive; whoever created it destroys it.
class CZurMemoryStream final : public CPlxStream, public CPlxByteSource {
public:
    CZurMemoryStream() = default;
    explicit CZurMemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool getName(char* buffer, int size) override
    {
        // Even the empty name needs one byte for its terminating zero.
        if (!buffer || size < 1)
            return false;
        buffer[0] = 0;
        return true;
    }
    CPlxStream* openStream(const char*, int) override { return nullptr; }
    void release() override {}
    void setFileType(unsigned int, unsigned int) override {}
    int read(void* buffer, int count) override
    {
        if (count <= 0 || m_position >= m_bytes.size())
            return 0;
        // With 10 bytes, position 8 and a count of 5, this gives 2; the next read returns 0.
        const std::size_t n = std::min(m_bytes.size() - m_position, std::size_t(count));
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<int>(n);
    }
    int write(const void* buffer, int count) override
    {
        if (count <= 0)
            return 0;
        const std::size_t n = std::size_t(count);
        // Writing 5 bytes at position 8 of 10 grows the string to 13; writing 1 there only
        // overwrites.
        if (m_position + n > m_bytes.size())
            m_bytes.resize(m_position + n);
        std::memcpy(m_bytes.data() + m_position, buffer, n);
        m_position += n;
        return count;
    }
    int getPosition() override { return static_cast<int>(m_position); }
    int setPosition(int position) override
    {
        // The end itself is a valid position, for appending. A refused position leaves the old
        // one, so m_position never passes the size.
        if (position < 0 || std::size_t(position) > m_bytes.size())
            return -1;
        m_position = std::size_t(position);
        return 0;
    }
    int Read(void* buffer, int capacity) override { return read(buffer, capacity); }

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

} // namespace AvZur
