// A lit-texture shader: one material and up to eight texture layers. Layer
// operations take a layer 0 to 7; channel operations take a channel code whose
// bit 16 + n names layer n.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"

inline constexpr IFXGUID IID_LitTextureShaderInterface = {
    0x90656A62, 0x0366, 0x11D4, {0x89, 0x05, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// This value is bit 2 alone. With no bit set from 16 up, it names no layer by itself.
inline constexpr std::uint32_t kIFXChannelSeparate = 4;
// The layer is found from the high half of a code: 0x10002 has bit 16 set, so n is 0, and 0x100080
// has bit 20 set, so n is 4. The low half differs from code to code as well and has to be kept
// when a code is passed on.
inline constexpr std::uint32_t kIFXChannelLayer0 = 0x10002;
inline constexpr std::uint32_t kIFXChannelLayer1 = 0x20020;
inline constexpr std::uint32_t kIFXChannelLayer2 = 0x40040;
// The low halves do not rise with the layer: layer 1 has 0x20, layer 2 has 0x40 and this one 0x10.
// Work out the layer from the high bit, not from the low half or its order.
inline constexpr std::uint32_t kIFXChannelLayer3 = 0x80010;
inline constexpr std::uint32_t kIFXChannelLayer4 = 0x100080;
// This is a count, so the last valid layer is 7 and 8 is the first one out of range. The named
// channel codes cover layers 0 to 4 only.
inline constexpr std::uint32_t kIFXShaderLayerCount = 8;

// Most layer properties come as four calls: get and set by channel code, then get and set by layer
// number. The order of the virtual methods fixes the call table in common C++ compilers, so after
// adding or moving one, rebuild implementers and callers together.
class LitTextureShaderInterface : public SceneElementInterface {
public:
    // The calls that return a plain number have no result code beside it, so a caller cannot tell
    // a failure from a value.
    virtual std::uint32_t GetShaderValue() = 0;
    virtual void SetShaderValue(std::uint32_t value) = 0;
    virtual std::uint32_t GetSecondShaderValue() = 0;
    virtual std::uint32_t IsTransparent() = 0;
    virtual std::uint32_t GetBaseValue() = 0;
    virtual void SetBaseValue(std::uint32_t value) = 0;
    virtual IFXRESULT GetNextShader(LitTextureShaderInterface** next) = 0;
    virtual IFXRESULT SetNextShader(LitTextureShaderInterface* next) = 0;
    virtual IFXRESULT GetSecondObject(BaseInterface** object) = 0;
    virtual IFXRESULT SetSecondObject(BaseInterface* object) = 0;
    virtual IFXRESULT GetRenderPassMask(std::uint32_t* mask) = 0;
    virtual IFXRESULT SetRenderPassMask(std::uint32_t mask) = 0;
    virtual IFXRESULT Apply(void* device) = 0;
    virtual std::uint32_t GetShaderFlags() = 0;
    virtual IFXRESULT SetShaderFlags(std::uint32_t flags) = 0;
    virtual std::uint32_t GetAlphaTextureMask() = 0;
    virtual IFXRESULT SetAlphaTextureMask(std::uint32_t mask) = 0;
    virtual std::uint32_t GetMaterialId() = 0;
    virtual IFXRESULT SetMaterialId(std::uint32_t id) = 0;
    // Code and layer are both plain 32-bit integers, so the compiler does not catch a swap. Code
    // 0x40040 and layer 2 name the same layer, but 2 passed as a code has no bit set from 16 up
    // and names none.
    virtual IFXRESULT GetChannelTexture(std::uint32_t code, std::uint32_t* id) = 0;
    virtual IFXRESULT GetLayerTexture(std::uint32_t layer, std::uint32_t* id) = 0;
    virtual IFXRESULT SetChannelTexture(std::uint32_t code, std::uint32_t id) = 0;
    virtual IFXRESULT SetLayerTexture(std::uint32_t layer, std::uint32_t id) = 0;
    virtual IFXRESULT GetChannelBlend(std::uint32_t code, float* blend) = 0;
    virtual IFXRESULT GetLayerBlend(std::uint32_t layer, float* blend) = 0;
    virtual IFXRESULT SetChannelBlend(std::uint32_t code, float blend) = 0;
    virtual IFXRESULT SetLayerBlend(std::uint32_t layer, float blend) = 0;
    virtual IFXRESULT GetChannelMode(std::uint32_t code, std::uint32_t* mode) = 0;
    virtual IFXRESULT GetLayerMode(std::uint32_t layer, std::uint32_t* mode) = 0;
    virtual IFXRESULT SetChannelMode(std::uint32_t code, std::uint32_t mode) = 0;
    virtual IFXRESULT SetLayerMode(std::uint32_t layer, std::uint32_t mode) = 0;
    virtual IFXRESULT GetChannelSecondMode(std::uint32_t code, std::uint32_t* mode) = 0;
    virtual IFXRESULT GetLayerSecondMode(std::uint32_t layer, std::uint32_t* mode) = 0;
    virtual IFXRESULT SetChannelSecondMode(std::uint32_t code, std::uint32_t mode) = 0;
    virtual IFXRESULT SetLayerSecondMode(std::uint32_t layer, std::uint32_t mode) = 0;
    virtual IFXRESULT GetChannelFloat(std::uint32_t code, float* value) = 0;
    virtual IFXRESULT GetLayerFloat(std::uint32_t layer, float* value) = 0;
    virtual IFXRESULT SetChannelFloat(std::uint32_t code, float value) = 0;
    virtual IFXRESULT SetLayerFloat(std::uint32_t layer, float value) = 0;
    virtual IFXRESULT GetChannelCoordKind(std::uint32_t code, std::uint32_t* kind) = 0;
    virtual IFXRESULT GetLayerCoordKind(std::uint32_t layer, std::uint32_t* kind) = 0;
    virtual IFXRESULT SetChannelCoordKind(std::uint32_t code, std::uint32_t kind) = 0;
    virtual IFXRESULT SetLayerCoordKind(std::uint32_t layer, std::uint32_t kind) = 0;
    // The getter takes the address of a pointer and hands a matrix back through it; it does not
    // fill an array of the caller's. The setter reads through a const pointer. Neither carries a
    // length.
    virtual IFXRESULT GetChannelTextureMatrix(std::uint32_t code, float** matrix) = 0;
    virtual IFXRESULT GetLayerTextureMatrix(std::uint32_t layer, float** matrix) = 0;
    virtual IFXRESULT SetChannelTextureMatrix(std::uint32_t code, const float* matrix) = 0;
    virtual IFXRESULT SetLayerTextureMatrix(std::uint32_t layer, const float* matrix) = 0;
    virtual IFXRESULT GetChannelWrapMatrix(std::uint32_t code, float** matrix) = 0;
    virtual IFXRESULT GetLayerWrapMatrix(std::uint32_t layer, float** matrix) = 0;
    virtual IFXRESULT SetChannelWrapMatrix(std::uint32_t code, const float* matrix) = 0;
    virtual IFXRESULT SetLayerWrapMatrix(std::uint32_t layer, const float* matrix) = 0;
    virtual IFXRESULT GetChannelLayerValue(std::uint32_t code, std::uint32_t* value) = 0;
    virtual IFXRESULT GetLayerValue(std::uint32_t layer, std::uint32_t* value) = 0;
    virtual IFXRESULT SetChannelLayerValue(std::uint32_t code, std::uint32_t value) = 0;
    virtual IFXRESULT SetLayerValue(std::uint32_t layer, std::uint32_t value) = 0;
    virtual std::uint32_t GetFlagBit12() = 0;
    virtual void SetFlagBit12(std::uint32_t on) = 0;
    virtual IFXRESULT GetSceneGraphPointer(SceneGraphInterface** sceneGraph) = 0;

protected:
    // The destructor is protected and not virtual, so code that holds this interface cannot delete
    // the object through it; a holder gives up its reference instead.
    ~LitTextureShaderInterface() = default;
};
