/*
 * Appends numbers, strings and nested atoms to one growing byte vector. Wider integers are split
 * into halves down to single bytes, high half first, which gives the byte order on any machine. An
 * atom begins with a size of zero that is patched once its contents are known, so inner atoms are
 * closed before outer ones.
 */
#include "platform/movie/CpfQtAtomBuffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

void CpfQtAtomBuffer::Put16(std::uint16_t value) {
    Put8(static_cast<std::uint8_t>(value >> 8));
    Put8(static_cast<std::uint8_t>(value));
}

void CpfQtAtomBuffer::Put32(std::uint32_t value) {
    Put16(static_cast<std::uint16_t>(value >> 16));
    Put16(static_cast<std::uint16_t>(value));
}

void CpfQtAtomBuffer::Put64(std::uint64_t value) {
    Put32(static_cast<std::uint32_t>(value >> 32));
    Put32(static_cast<std::uint32_t>(value));
}

void CpfQtAtomBuffer::PutFloat32(float value) {
    Put32(std::bit_cast<std::uint32_t>(value));
}

// 1.5 becomes 0x00018000. The clamp comes before the cast, since converting a double outside the
// integer's range is undefined.
void CpfQtAtomBuffer::PutFixed32(double value) {
    const double scaled = std::round(value * 65536.0);
    const double clamped = std::clamp(scaled, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    Put32(static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped)));
}

// 1.0 becomes 0x0100; values beyond about -128 to 128 stick at the limits.
void CpfQtAtomBuffer::PutFixed16(double value) {
    const double scaled = std::round(value * 256.0);
    const double clamped = std::clamp(scaled, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                                      static_cast<double>(std::numeric_limits<std::int16_t>::max()));
    Put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped)));
}

// With a count of zero, data may be null.
void CpfQtAtomBuffer::PutBytes(const std::uint8_t* data, std::size_t count) {
    if (count > 0)
        m_bytes.insert(m_bytes.end(), data, data + count);
}

// "abc" with a total of 8 gives the length 3, three characters and four zeros. A total too small
// for the text does not shorten it.
void CpfQtAtomBuffer::PutPascalString(std::string_view text, std::size_t total) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    Put8(static_cast<std::uint8_t>(length));
    PutBytes(reinterpret_cast<const std::uint8_t*>(text.data()), length);
    if (total > length + 1)
        PutZeros(total - length - 1);
}

std::size_t CpfQtAtomBuffer::BeginAtom(std::uint32_t type) {
    const std::size_t start = m_bytes.size();
    Put32(0);
    Put32(type);
    return start;
}

// The size is counted from the first header byte, so an empty atom has size 8. On failure the size
// field stays zero.
bool CpfQtAtomBuffer::EndAtom(std::size_t start) {
    const std::size_t size = m_bytes.size() - start;
    if (size > std::numeric_limits<std::uint32_t>::max())
        return false;
    Patch32(start, static_cast<std::uint32_t>(size));
    return true;
}

// All four bytes must have been written already; nothing is appended here.
void CpfQtAtomBuffer::Patch32(std::size_t position, std::uint32_t value) {
    m_bytes[position] = static_cast<std::uint8_t>(value >> 24);
    m_bytes[position + 1] = static_cast<std::uint8_t>(value >> 16);
    m_bytes[position + 2] = static_cast<std::uint8_t>(value >> 8);
    m_bytes[position + 3] = static_cast<std::uint8_t>(value);
}
