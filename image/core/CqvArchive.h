// A minimal archive over a CqvFile: little-endian 32-bit integers, 8-byte
// IEEE doubles and raw bytes, in one direction. Reading past the end raises
// CqvArchiveException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "image/core/CqvFile.h"

class CqvArchiveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CqvArchive {
public:
    enum Mode { load, store };

    CqvArchive(CqvFile& file, Mode mode) : m_file(file), m_mode(mode) {}

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    CqvArchive& operator<<(std::int32_t value);
    CqvArchive& operator>>(std::int32_t& value);
    CqvArchive& operator<<(double value);
    CqvArchive& operator>>(double& value);
    void Write(const void* buffer, std::size_t count);
    // The bytes read, fewer only at the end of the file.
    std::size_t Read(void* buffer, std::size_t count);

private:
    CqvFile& m_file;
    Mode m_mode;
};
