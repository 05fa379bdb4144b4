// Raster operation codes of the window system and their boolean definition:
// a two-operand code (pen P, destination D) and a ternary code (pattern P,
// source S, destination D) name a truth table applied to every colour bit.
#pragma once

#include <cstdint>

inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;
inline constexpr std::uint32_t SRCERASE = 0x00440328;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr std::uint32_t MERGECOPY = 0x00C000CA;
inline constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr std::uint32_t PATCOPY = 0x00F00021;
inline constexpr std::uint32_t PATPAINT = 0x00FB0A09;
inline constexpr std::uint32_t PATINVERT = 0x005A0049;
inline constexpr std::uint32_t DSTINVERT = 0x00550009;
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;

// The low 24 bits of each value take part; the result has the top byte 0.
std::uint32_t pfApplyRop2(int code, std::uint32_t pen, std::uint32_t dst);
std::uint32_t pfApplyRop3(std::uint32_t rop, std::uint32_t pattern, std::uint32_t src, std::uint32_t dst);
// True for a two-operand code the window system knows (1 to 16).
inline constexpr bool pfIsRop2(int code) {
    return code >= R2_BLACK && code <= R2_WHITE;
}
// The truth-table byte of a ternary code.
inline constexpr unsigned pfRop3Table(std::uint32_t rop) {
    return (rop >> 16) & 0xFFu;
}
// Whether the ternary code reads the source or the pattern at all.
inline constexpr bool pfRop3UsesSource(std::uint32_t rop) {
    return ((pfRop3Table(rop) >> 2) & 0x33u) != (pfRop3Table(rop) & 0x33u);
}
inline constexpr bool pfRop3UsesPattern(std::uint32_t rop) {
    return ((pfRop3Table(rop) >> 4) & 0x0Fu) != (pfRop3Table(rop) & 0x0Fu);
}
