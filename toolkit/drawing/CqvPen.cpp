/*
 * Builds pens from packed colours and compares them by style, width and colour.
 */
#include "toolkit/drawing/CqvPen.h"

CqvPen::CqvPen(int w, std::uint32_t packedColor) : width(w), color(Unpack(packedColor)) {}

CqvPen::CqvPen(int s, int w, std::uint32_t packedColor) : style(s), width(w), color(Unpack(packedColor)) {}

bool CqvPen::operator==(const CqvPen& o) const {
    return style == o.style && width == o.width && color.red == o.color.red && color.green == o.color.green &&
           color.blue == o.color.blue;
}

// 0xFF8000 gives red 255, green 128 and blue 0. Bits 24-31 are ignored, so an alpha byte there
// does no harm.
CqvColor CqvPen::Unpack(std::uint32_t packed) {
    return CqvColor(static_cast<unsigned char>((packed >> 16) & 0xFF),
                    static_cast<unsigned char>((packed >> 8) & 0xFF),
                    static_cast<unsigned char>(packed & 0xFF));
}
