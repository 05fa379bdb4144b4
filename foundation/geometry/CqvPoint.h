// Integer position in window or image pixel space.
#pragma once

#include "foundation/geometry/CqvVect2.h"

#include <cstdint>

class CqvPoint : public CqvVect2<std::int32_t> {
public:
    CqvPoint() : CqvVect2<std::int32_t>(0, 0) {}
    CqvPoint(std::int32_t x0, std::int32_t y0) : CqvVect2<std::int32_t>(x0, y0) {}
    // The packed coordinates of a window message: x in the low 16 bits, y in
    // the high 16 bits, each a signed 16-bit number.
    explicit CqvPoint(std::uint32_t packed)
        : CqvVect2<std::int32_t>(static_cast<std::int16_t>(packed & 0xFFFFu),
                                 static_cast<std::int16_t>(packed >> 16)) {}

    CqvPoint operator+(CqvPoint other) const { return CqvPoint(x + other.x, y + other.y); }
    CqvPoint operator-(CqvPoint other) const { return CqvPoint(x - other.x, y - other.y); }
};
