// A texture image: pixels in, coded blocks out.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

struct IFXImageDescription;

inline constexpr IFXGUID IID_TextureImageInterface = {
    0xE220F3B1, 0x5381, 0x11D4, {0xA1, 0x3F, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};
inline constexpr IFXGUID IID_TextureImageInterface2 = {
    0xDEC1B7AC, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};
inline constexpr IFXGUID IID_TextureBaseInterface = {
    0xDEC1B7A6, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};
inline constexpr IFXGUID IID_TextureDeviceInterface = {
    0xDEC1B7A9, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};

class TextureImageInterface : public BaseInterface {
public:
    virtual IFXRESULT SetImageData(const IFXImageDescription* description, const std::uint8_t* pixels) = 0;
    // The pixels come from malloc and belong to the caller (free).
    virtual IFXRESULT GetImageData(IFXImageDescription* description, std::uint8_t** pixels) = 0;
    virtual IFXRESULT SetKeepCompressed(std::uint32_t keep) = 0;
    virtual IFXRESULT IsCompressed(std::uint32_t* compressed) = 0;

protected:
    ~TextureImageInterface() = default;
};

// What a renderer asks of a texture; the writer only reads the picture's size.
class TextureDeviceInterface : public BaseInterface {
public:
    virtual IFXRESULT GetPictureSize(std::uint32_t* width, std::uint32_t* height, std::uint32_t* format) = 0;

protected:
    ~TextureDeviceInterface() = default;
};
