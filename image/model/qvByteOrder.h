// Numbers of file headers read and written byte by byte in a stated byte
// order, whatever the machine's own.
#pragma once

#include <cstdint>
#include <cstring>

// Needs two readable bytes at p, with no alignment demanded: 0x12, 0x34 gives 0x1234.
inline std::uint16_t qvGetBE16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
inline std::uint32_t qvGetBE32(const unsigned char* p) {
    // Each byte is widened before its shift; left as int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}
// Low byte first: 0x34, 0x12 gives 0x1234.
inline std::uint16_t qvGetLE16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t qvGetLE32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline float qvGetBEFloat(const unsigned char* p) {
    const std::uint32_t bits = qvGetBE32(p);
    float v;
    // Copying the bits keeps their pattern and avoids reading an integer through a float pointer;
    // 3F 80 00 00 becomes 1.0.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Stores the low 16 bits of v only, without a range check: 0x12345 is written as 23 45.
inline void qvPutBE16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
inline void qvPutBE32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
inline void qvPutLE16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void qvPutLE32(unsigned char* p, std::uint32_t v) {
    // Shifts of 0, 8, 16 and 24 put the lowest byte first, so 0x12345678 is written as 78 56 34
    // 12.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void qvPutBEFloat(unsigned char* p, float v) {
    std::uint32_t bits;
    // The reverse of qvGetBEFloat: the bits go through an integer so that the shifts, not the
    // machine, set the byte order.
    std::memcpy(&bits, &v, sizeof bits);
    qvPutBE32(p, bits);
}

// 16-bit channel values as the image rows hold them (machine order).
inline std::uint16_t qvGetNative16(const unsigned char* p) {
    std::uint16_t v;
    // memcpy lets p sit at an odd address, where a direct 16-bit load could fault.
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void qvPutNative16(unsigned char* p, std::uint16_t v) {
    std::memcpy(p, &v, sizeof v);
}
