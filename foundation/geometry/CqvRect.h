// Axis-aligned integer rectangle given by its edges; it can be handed
// wherever the window system expects its rectangle record. Right and bottom
// belong to the rectangle.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "platform/gdi/pfRect.h"

#include <cstdint>

class CqvRect : public RECT {
public:
    CqvRect() : RECT{0, 0, 0, 0} {}
    // As given, without reordering.
    CqvRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) : RECT{l, t, r, b} {}
    CqvRect(const CqvRect&) = default;
    CqvRect& operator=(const CqvRect&) = default;
    virtual ~CqvRect() = default;

    void Set(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Worked out in 64 bits and wrapped to 32, so extreme edges never overflow.
    std::int32_t Width() const { return static_cast<std::int32_t>(std::int64_t{right} - left); }
    std::int32_t Height() const { return static_cast<std::int32_t>(std::int64_t{bottom} - top); }
    // Only a rectangle of width 0 and height 0 is empty.
    bool IsEmpty() const { return Width() == 0 && Height() == 0; }
    // Halved towards zero, worked out in 64 bits.
    CqvPoint CenterPoint() const {
        return CqvPoint(static_cast<std::int32_t>((std::int64_t{left} + right) / 2),
                        static_cast<std::int32_t>((std::int64_t{top} + bottom) / 2));
    }
    bool Contains(const CqvPoint& p) const {
        return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
    }
    void Normalize();
    // Neither operation normalises its operands.
    CqvRect Intersect(const CqvRect& other) const;
    CqvRect Union(const CqvRect& other) const;
};
