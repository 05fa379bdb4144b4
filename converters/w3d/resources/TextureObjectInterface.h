// A texture of the texture palette: one texture image and its properties.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

class SceneGraphInterface;
class TextureImageInterface;

// The two texture object ids differ from each other, and from the texture map's id, only in the
// last digit of the first number: A and 7 here, 8 there. Take care when copying one.
inline constexpr IFXGUID IID_TextureObjectInterface = {
    0xDEC1B7AA, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};
inline constexpr IFXGUID IID_TextureObjectInterface2 = {
    0xDEC1B7A7, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};

// The codes run from 0x0A to 0x12 in the last byte with 0x0B left out, and the texture map codes
// start right after them at 0x13.
inline constexpr IFXRESULT IFX_E_TEXTURE_KIND = IFXCode(0x8202000Au);
inline constexpr IFXRESULT IFX_E_TEXTURE_FULL = IFXCode(0x8202000Cu);
inline constexpr IFXRESULT IFX_E_TEXTURE_NULL = IFXCode(0x8202000Du);
inline constexpr IFXRESULT IFX_E_TEXTURE_INDEX = IFXCode(0x8202000Eu);
inline constexpr IFXRESULT IFX_E_TEXTURE_NULL_IMAGE = IFXCode(0x8202000Fu);
inline constexpr IFXRESULT IFX_E_TEXTURE_HAS_IMAGE = IFXCode(0x82020010u);
inline constexpr IFXRESULT IFX_E_TEXTURE_NULL_OUT = IFXCode(0x82020011u);
inline constexpr IFXRESULT IFX_E_TEXTURE_NO_IMAGE = IFXCode(0x82020012u);

// Images are reached by index, and capacity, maximum count and current count are three separate
// questions, so do not use one in place of another as a loop limit.
class TextureObjectInterface : public BaseInterface {
public:
    virtual IFXRESULT ClearImages() = 0;
    virtual IFXRESULT ImageCapacity(std::uint32_t* capacity) = 0;
    virtual IFXRESULT MaxImageCount(std::uint32_t* count) = 0;
    virtual IFXRESULT ImageCount(std::uint32_t* count) = 0;
    virtual IFXRESULT SetImage(std::uint32_t index, TextureImageInterface* image) = 0;
    virtual IFXRESULT GetImage(std::uint32_t index, TextureImageInterface** image) = 0;
    virtual IFXRESULT UploadToDevice(void* device) = 0;
    virtual IFXRESULT RemoveFromDevice(void* device) = 0;
    virtual IFXRESULT GetSceneGraphPointer(SceneGraphInterface** sceneGraph) = 0;

protected:
    ~TextureObjectInterface() = default;
};

// CreateTexture hands out a texture, which the caller then passes back in as the first argument of
// CanAddImage and AddImage.
class TextureManagerInterface : public BaseInterface {
public:
    virtual IFXRESULT Tick(std::uint32_t value) = 0;
    virtual IFXRESULT Touch(BaseInterface* object) = 0;
    virtual IFXRESULT SetPeriod(std::uint32_t period) = 0;
    virtual IFXRESULT CreateTexture(TextureObjectInterface** texture) = 0;
    // The answer is the result code alone, as no output parameter carries it.
    virtual IFXRESULT CanAddImage(TextureObjectInterface* texture, std::uint32_t value, void* pointer) = 0;
    // The image comes out of this call, whereas SetImage on the texture takes an image the caller
    // already has.
    virtual IFXRESULT AddImage(TextureObjectInterface* texture, std::uint32_t kind,
                               TextureImageInterface** image) = 0;

protected:
    ~TextureManagerInterface() = default;
};
