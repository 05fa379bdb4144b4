// Three-byte colours of the materials, stored blue, green, red like the
// image library's colour pixel. A packed colour holds blue in its low byte,
// then green, then red; its top byte is ignored.
#pragma once

#include <cstdint>

// Stores the three low bytes of packed into bgr.
inline void UnpackColor(std::uint32_t packed, unsigned char bgr[3]) {
    bgr[0] = static_cast<unsigned char>(packed & 0xFF);
    bgr[1] = static_cast<unsigned char>((packed >> 8) & 0xFF);
    bgr[2] = static_cast<unsigned char>((packed >> 16) & 0xFF);
}

// The packed form of a colour given as red, green, blue.
constexpr std::uint32_t PackColor(unsigned char red, unsigned char green, unsigned char blue) {
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | std::uint32_t{blue};
}

// Copies the three stored bytes out in stored order.
inline void CopyColor(const unsigned char bgr[3], unsigned char out[3]) {
    out[0] = bgr[0];
    out[1] = bgr[1];
    out[2] = bgr[2];
}
