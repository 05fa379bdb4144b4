// A model node: places a model resource in the scene and names the style
// that gives its meshes their shaders.
#pragma once

#include "converters/w3d/scene/NodeInterface.h"

// Links a node to shared geometry and to a style without holding either in its signature: the
// resource, shader and style are given as ids, and the style also by name. Calls that return an
// IFXRESULT can report failure, while the plain word getters cannot.
class IFXString;

inline constexpr IFXGUID IID_ModelInterface = {
    0x4517C9F5, 0xB31E, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

// All 32 bits set, the largest std::uint32_t, so 0 is not the mark for a missing id. Compare with
// this value before using an id for a lookup.
inline constexpr std::uint32_t IFX_NO_ID = 0xFFFFFFFFu;

class ModelInterface : public NodeInterface {
public:
    virtual std::uint32_t GetModelWord() = 0;
    virtual void SetModelWord(std::uint32_t word) = 0;
    virtual IFXRESULT GetShaderId(std::uint32_t* out) = 0;
    virtual IFXRESULT SetShaderId(std::uint32_t id) = 0;
    virtual IFXRESULT GetResourceId(std::uint32_t* out) = 0;
    virtual IFXRESULT SetResourceId(std::uint32_t id) = 0;
    virtual IFXRESULT GetStyleId(std::uint32_t* out) = 0;
    virtual IFXRESULT SetStyleId(std::uint32_t id) = 0;
    // Fills a string supplied by the caller, who keeps ownership of it.
    virtual IFXRESULT GetStyleName(IFXString* out) = 0;
    virtual IFXRESULT SetStyleName(const IFXString* name) = 0;
    virtual std::uint32_t GetResourceChanged() = 0;
    virtual void SetResourceChanged(std::uint32_t flag) = 0;
    virtual std::uint32_t GetWord1() = 0;
    virtual void SetWord1(std::uint32_t value) = 0;
    virtual std::uint32_t GetWord2() = 0;
    virtual void SetWord2(std::uint32_t value) = 0;
    virtual std::uint32_t GetWord3() = 0;
    virtual void SetWord3(std::uint32_t value) = 0;
    virtual std::uint32_t GetNodeMode() = 0;
    virtual void SetNodeMode(std::uint32_t mode) = 0;
    // Read only through this interface, unlike the numbered words above.
    virtual std::uint32_t GetWord63() = 0;
    virtual IFXRESULT UpdateBoundsFromResource() = 0;
    virtual IFXRESULT GetBoundingSphere(float* sphere) = 0;

protected:
    ~ModelInterface() = default;
};
