// The raw pixels of a texture image.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_TextureMapInterface = {
    0xDEC1B7A8, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};

// These codes differ only in their last byte, 0x13 to 0x15, and carry on from the texture object
// codes, which end at 0x12. A new code has to stay clear of both runs.
inline constexpr IFXRESULT IFX_E_TEXTURE_NO_PIXELS = IFXCode(0x82020013u);
inline constexpr IFXRESULT IFX_E_TEXTURE_ZERO_SIZE = IFXCode(0x82020014u);
inline constexpr IFXRESULT IFX_E_TEXTURE_FORMAT = IFXCode(0x82020015u);

class TextureMapInterface : public BaseInterface {
public:
    virtual IFXRESULT Width(std::uint32_t* width) = 0;
    virtual IFXRESULT Height(std::uint32_t* height) = 0;
    virtual IFXRESULT Format(std::uint32_t* format) = 0;
    virtual IFXRESULT Size(std::uint32_t* size) = 0;
    // There is no output parameter, so the answer is the result code itself; test it with
    // IFXSUCCESS or IFXFAILURE, not as a boolean.
    virtual IFXRESULT HasLayout(std::uint32_t width, std::uint32_t height, std::uint32_t format) = 0;
    virtual IFXRESULT Pixels(std::uint8_t** pixels) = 0;
    virtual IFXRESULT Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t format) = 0;
    virtual IFXRESULT Resample(std::uint32_t width, std::uint32_t height, std::uint32_t format) = 0;

protected:
    ~TextureMapInterface() = default;
};
