#include "image/core/CqvArchive.h"

#include <cstring>

CqvArchive& CqvArchive::operator<<(std::int32_t value) {
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    Write(bytes, 4);
    return *this;
}

CqvArchive& CqvArchive::operator>>(std::int32_t& value) {
    unsigned char bytes[4];
    if (Read(bytes, 4) != 4)
        throw CqvArchiveException("end of archive");
    value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
    return *this;
}

CqvArchive& CqvArchive::operator<<(double value) {
    std::uint64_t v;
    std::memcpy(&v, &value, sizeof v);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(v >> (8 * i));
    Write(bytes, 8);
    return *this;
}

CqvArchive& CqvArchive::operator>>(double& value) {
    unsigned char bytes[8];
    if (Read(bytes, 8) != 8)
        throw CqvArchiveException("end of archive");
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    std::memcpy(&value, &v, sizeof value);
    return *this;
}

void CqvArchive::Write(const void* buffer, std::size_t count) {
    if (!IsStoring())
        throw CqvArchiveException("archive is for loading");
    m_file.Write(buffer, count);
}

std::size_t CqvArchive::Read(void* buffer, std::size_t count) {
    if (!IsLoading())
        throw CqvArchiveException("archive is for storing");
    return m_file.Read(buffer, count);
}
