// The opaque settings block of a movie compressor: bytes the record owns.
#pragma once

#include <cstddef>
#include <memory>

class CqtCodecSettings {
public:
    CqtCodecSettings() = default;
    CqtCodecSettings(const CqtCodecSettings& other);
    CqtCodecSettings& operator=(const CqtCodecSettings& other);
    virtual ~CqtCodecSettings() = default;

    // A copy of count bytes; a count of 0 or less leaves the settings empty.
    void Set(const unsigned char* data, int count);
    // The record's own block, not copied (null and 0 when empty).
    void Get(const unsigned char** data, int* count) const;
    int GetCount() const { return m_count; }

private:
    std::unique_ptr<unsigned char[]> m_block;
    int m_count = 0;
};
