// A brush description: colour, kind (0 solid, 1 backward-diagonal hatch, 2
// forward-diagonal hatch, 3 checker) and alpha (255 opaque), which the
// translucent fills use.
#pragma once

#include "image/model/CqvColor.h"

#include <cstdint>

class CqvBrush {
public:
    CqvBrush() = default;
    // Red in bits 16-23 of the packed colour, green in 8-15, blue in 0-7.
    CqvBrush(std::uint32_t packedColor, int kind = 0, int alpha = 255);
    virtual ~CqvBrush() = default;
    CqvBrush(const CqvBrush&) = default;
    CqvBrush& operator=(const CqvBrush&) = default;

    const CqvColor& GetColor() const { return color; }
    void SetColor(const CqvColor& c) { color = c; }
    int GetKind() const { return kind; }
    void SetKind(int k) { kind = k; }
    int GetAlpha() const { return alpha; }
    void SetAlpha(int a) { alpha = a; }

    bool operator==(const CqvBrush& o) const;
    bool operator!=(const CqvBrush& o) const { return !(*this == o); }

private:
    CqvColor color{0, 0, 0};
    int kind = 0;
    int alpha = 255;
};
