// A colour of the ZUR library: byte 0 is always 0, then the three components
// in the order they stand in the text (red, green, blue).
#pragma once

#include <cstdint>

namespace AvZur {

struct CPlxColor {
    std::uint8_t bytes[4] = {0, 0, 0, 0};

    std::uint8_t& operator[](int i) { return bytes[i]; }
    std::uint8_t operator[](int i) const { return bytes[i]; }
};

inline bool operator==(const CPlxColor& a, const CPlxColor& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

} // namespace AvZur
