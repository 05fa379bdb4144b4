// The container of everything that is written: eight palettes. The scene graph
// is itself a scene element; its stamp slot stamps every element.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"

class CoreServicesInterface;
class PaletteInterface;

inline constexpr IFXGUID IID_SceneGraphInterface = {
    0x7A298619, 0x8B01, 0x11D3, {0x84, 0x67, 0x00, 0xA0, 0xC9, 0x39, 0xB1, 0x04}};

// The unscoped values convert without a cast to the std::uint32_t index that GetPalette takes, and
// they run from 0 to 7 without gaps.
enum EIFXPalette : std::uint32_t {
    kIFXLightPalette = 0,
    kIFXMaterialPalette = 1,
    kIFXModelPalette = 2,
    kIFXShaderPalette = 3,
    kIFXTexturePalette = 4,
    kIFXMotionPalette = 5,
    kIFXNodePalette = 6,
    kIFXMixerPalette = 7,
};

class SceneGraphInterface : public SceneElementInterface {
public:
    // Not virtual: it forwards to the inherited TakeStamp slot, so an implementation changes its
    // effect by overriding TakeStamp.
    IFXRESULT StampAll() { return TakeStamp(); }

    virtual IFXRESULT GetPalette(std::uint32_t index, PaletteInterface** palette) = 0;
    virtual IFXRESULT GetSceneValue(std::uint32_t* value) = 0;
    virtual IFXRESULT SetSceneValue(std::uint32_t value) = 0;
    // IFXSceneElementT copies this value in TakeStamp and compares it for equality in
    // HasCurrentStamp, so a stamp stays current only until the counter changes. Its stamps start
    // at 0, so an unstamped element reads as current while the counter is 0.
    virtual std::uint32_t GetChangeCounter() = 0;
    virtual IFXRESULT AdvanceChangeCounter() = 0;
    virtual IFXRESULT GetRecordFactory(BaseInterface** factory) = 0;
    virtual IFXRESULT BindCoreServices(CoreServicesInterface* coreServicesRef) = 0;
    virtual IFXRESULT GetParticleShader(const IFXGUID& interfaceId, void** out) = 0;
    virtual IFXRESULT GetCoreServicesRef(CoreServicesInterface** out) = 0;
    virtual IFXRESULT GetTextureManager(BaseInterface** textureManager) = 0;
    virtual IFXRESULT GetSceneFlag(std::uint32_t* value) = 0;
    virtual IFXRESULT SetSceneFlag(std::uint32_t value) = 0;

protected:
    ~SceneGraphInterface() = default;
};
