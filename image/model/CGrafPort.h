// An offscreen graphics world laid over an image's own pixels: what the image
// hands to a drawing layer that wants one. It does not own the pixels.
#pragma once

#include <cstdint>

struct CGrafPort {
    // Bounds in 16-bit drawing coordinates: top 0, left 0, bottom the height,
    // right the width.
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
    // 8 (8-bit grey), 24 (8-bit colour), 'BGRA' (colour with alpha), else 0.
    std::uint32_t pixelFormat = 0;
    void* baseAddr = nullptr; // first line of the pixel buffer, in buffer order
    std::int32_t rowBytes = 0;
};

// The four-character code of 32-bit blue-green-red-alpha pixels.
constexpr std::uint32_t kGWorldFormatBGRA = 0x42475241u; // 'BGRA'
