// How a picture is handed in and out: its name, size in pixels, byte count,
// channel layout (1 grey, 3 RGB, 4 RGBA), JPEG quality and coding kind.
#pragma once

#include "converters/w3d/base/IFXString.h"

struct IFXImageDescription {
    IFXString name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t size = 0;
    std::uint8_t format = 0;
    std::uint8_t quality = 0;
    std::uint8_t kind = 0;
};

// Coding kinds of the texture blocks.
enum EIFXImageKind : std::uint8_t {
    kIFXImageJpegColour = 1,
    kIFXImageRawGrey = 2,
    kIFXImageZlibGrey = 3,
    kIFXImageRawColour = 4,
    kIFXImageRawColourAlpha = 5,
    kIFXImageJpegGrey = 6,
    kIFXImageDeclaration = 7,
};

inline constexpr std::uint32_t kIFXTextureDeclarationBlock = 0xFFFFFF20u;
inline constexpr std::uint32_t kIFXTextureContinuationBlock = 0xFFFFFF21u;
inline constexpr IFXRESULT IFX_E_JPEG = IFXCode(0x8202001Cu);
