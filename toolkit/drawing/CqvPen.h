// A pen description. The style is carried and compared only: every outline is
// drawn as a solid line inside the shape's frame.
#pragma once

#include "image/model/CqvColor.h"

#include <cstdint>

class CqvPen {
public:
    CqvPen() = default;
    // Packed colours hold red in bits 16-23, green in 8-15, blue in 0-7.
    CqvPen(int width, std::uint32_t packedColor);
    CqvPen(int style, int width, std::uint32_t packedColor);
    virtual ~CqvPen() = default;
    CqvPen(const CqvPen&) = default;
    CqvPen& operator=(const CqvPen&) = default;

    int GetStyle() const { return style; }
    void SetStyle(int s) { style = s; }
    int GetWidth() const { return width; }
    void SetWidth(int w) { width = w; }
    const CqvColor& GetColor() const { return color; }
    void SetColor(const CqvColor& c) { color = c; }

    bool operator==(const CqvPen& o) const;
    bool operator!=(const CqvPen& o) const { return !(*this == o); }

    static CqvColor Unpack(std::uint32_t packed);

private:
    int style = 0;
    int width = 1;
    CqvColor color{0, 0, 0};
};
