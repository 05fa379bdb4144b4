// The 40-byte description of a pixel format, laid out as the window system's
// pixel-format descriptor so that callers fill and compare it field by field.
#pragma once

#include <cstdint>

// Plain data that describes one pixel format: flags for what can be drawn on and how, then bit
// counts and shifts for the colour channels and the other buffers. All fields start at zero, so a
// caller fills only what it needs.
class CbnPixelFormatDescriptor {
public:
    enum : std::uint32_t {
        PFD_DOUBLEBUFFER = 0x00000001,
        PFD_DRAW_TO_WINDOW = 0x00000004,
        PFD_DRAW_TO_BITMAP = 0x00000008,
        PFD_GENERIC_FORMAT = 0x00000040,
        PFD_SUPPORT_OPENGL = 0x00000020,
    };
    enum : std::uint8_t { PFD_TYPE_RGBA = 0, PFD_TYPE_COLORINDEX = 1, PFD_MAIN_PLANE = 0 };

    // CpfGLDevice::ChoosePixelFormat refuses a request whose nSize is not sizeof this class, so
    // the caller must set it.
    std::uint16_t nSize = 0;
    std::uint16_t nVersion = 0;
    std::uint32_t dwFlags = 0;
    std::uint8_t iPixelType = 0;
    std::uint8_t cColorBits = 0;
    std::uint8_t cRedBits = 0;
    std::uint8_t cRedShift = 0;
    std::uint8_t cGreenBits = 0;
    std::uint8_t cGreenShift = 0;
    std::uint8_t cBlueBits = 0;
    std::uint8_t cBlueShift = 0;
    std::uint8_t cAlphaBits = 0;
    std::uint8_t cAlphaShift = 0;
    std::uint8_t cAccumBits = 0;
    std::uint8_t cAccumRedBits = 0;
    std::uint8_t cAccumGreenBits = 0;
    std::uint8_t cAccumBlueBits = 0;
    std::uint8_t cAccumAlphaBits = 0;
    std::uint8_t cDepthBits = 0;
    std::uint8_t cStencilBits = 0;
    std::uint8_t cAuxBuffers = 0;
    std::uint8_t iLayerType = 0;
    std::uint8_t bReserved = 0;
    std::uint32_t dwLayerMask = 0;
    std::uint32_t dwVisibleMask = 0;
    std::uint32_t dwDamageMask = 0;
};

// 8 bytes up to dwFlags, 20 single bytes and three 4-byte masks make 40; the order leaves no
// padding.
static_assert(sizeof(CbnPixelFormatDescriptor) == 40);
