// A camera node: projection, clipping, sizes, clear attributes and fog.
// Layer, picking and culling operations belong to drawing.
#pragma once

#include "converters/w3d/scene/NodeInterface.h"

// Declares the calls for a camera node on top of the node interface, so a view can stand wherever
// a NodeInterface pointer is taken. A typical setting has a Get and a Set call, where the getter
// writes through a pointer and returns a status. Clear flags go through a bit mask, while
// attribute values and clip planes are picked by a number. Nothing is stored here; the state
// belongs to the implementing class.
inline constexpr IFXGUID IID_ViewInterface = {
    0x7A29861B, 0x8B01, 0x11D3, {0x84, 0x67, 0x00, 0xA0, 0xC9, 0x39, 0xB1, 0x04}};

inline constexpr IFXRESULT IFX_E_VIEW_OUTSIDE = IFXCode(0x820BA006u);
inline constexpr IFXRESULT IFX_E_VIEW_BAD_LAYER_POSITION = IFXCode(0x820BA007u);

// One bit for each flag, so several fit in one mask: depth and colour together are 0x100 | 0x4000
// = 0x4100. The underlying type is fixed to 32 bits to match the mask parameters.
enum EIFXViewAttribute : std::uint32_t {
    kIFXClearDepth = 0x100,
    kIFXClearAccumulation = 0x200,
    kIFXClearStencil = 0x400,
    kIFXClearColour = 0x4000,
};

class ViewInterface : public NodeInterface {
public:
    // Returned directly instead of through a pointer, as the clip distances below are, so the
    // caller gets no status with it.
    virtual float GetHorizontalScale() = 0;
    virtual IFXRESULT GetLayerCount(std::uint32_t kind, std::uint32_t* count) = 0;
    virtual IFXRESULT AddLayer(std::uint32_t kind, std::uint32_t position, std::uint32_t value1,
                               std::uint32_t value2) = 0;
    virtual float* GetClipPlane(std::uint32_t index) = 0;
    virtual IFXRESULT IsAttributeSet(std::uint32_t mask, std::uint32_t* set) = 0;
    // The array's length is not part of the call; caller and implementer must agree on it for the
    // given kind.
    virtual IFXRESULT GetAttributeValue(std::uint32_t kind, float* values) = 0;
    virtual float GetProjectionDistance() = 0;
    virtual float GetFarClip() = 0;
    virtual float GetNearClip() = 0;
    virtual IFXRESULT GetLinkedView(ViewInterface** view) = 0;
    virtual IFXRESULT GetViewportOffset(std::int32_t* x, std::int32_t* y) = 0;
    virtual IFXRESULT GetOrthoHeight(float* height) = 0;
    virtual IFXRESULT GetFieldOfView(float* degrees) = 0;
    virtual IFXRESULT GetProjectionMode(std::uint32_t* mode) = 0;
    virtual IFXRESULT GetRootNode(NodeInterface** node) = 0;
    virtual IFXRESULT GetRenderSize(float* width, float* height) = 0;
    virtual IFXRESULT GetScreenSize(float* width, float* height) = 0;
    virtual IFXRESULT GetSecondNode(NodeInterface** node) = 0;
    virtual IFXRESULT ScreenToView(float x, float y, float* vector) = 0;
    // The screen position comes back in whole numbers while ScreenToView takes floats, so a round
    // trip can lose the fraction.
    virtual IFXRESULT ViewToScreen(const float* vector, std::int32_t* x, std::int32_t* y) = 0;
    virtual IFXRESULT SetAttribute(std::uint32_t mask, std::uint32_t on) = 0;
    virtual IFXRESULT SetAttributeValue(std::uint32_t kind, const float* values) = 0;
    virtual IFXRESULT SetFarClip(float distance) = 0;
    virtual IFXRESULT SetNearClip(float distance) = 0;
    virtual IFXRESULT SetLinkedView(ViewInterface* view) = 0;
    virtual IFXRESULT SetViewportOffset(std::int32_t x, std::int32_t y) = 0;
    virtual IFXRESULT SetOrthoHeight(float height) = 0;
    virtual IFXRESULT SetFieldOfView(float degrees) = 0;
    virtual IFXRESULT SetProjectionMode(std::uint32_t mode) = 0;
    virtual IFXRESULT SetRootNode(NodeInterface* node) = 0;
    virtual IFXRESULT SetScreenSize(float width, float height) = 0;
    virtual IFXRESULT SetRenderSize(float width, float height) = 0;
    virtual IFXRESULT SetPixelScaleX(float scale) = 0;
    virtual IFXRESULT SetPixelScaleY(float scale) = 0;
    virtual IFXRESULT SetSecondNode(NodeInterface* node) = 0;
    virtual IFXRESULT GetFogEnabled(std::uint32_t* enabled) = 0;
    virtual IFXRESULT SetFogEnabled(std::uint32_t enabled) = 0;
    virtual IFXRESULT GetFogColour(float* rgba) = 0;
    virtual IFXRESULT GetFogMode(std::uint32_t* mode) = 0;
    virtual IFXRESULT GetFogNear(float* distance) = 0;
    virtual IFXRESULT GetFogFar(float* distance) = 0;
    virtual IFXRESULT GetFogDensity(float* density) = 0;
    virtual IFXRESULT SetFogColour(float red, float green, float blue, float alpha) = 0;
    virtual IFXRESULT SetFogMode(std::uint32_t mode) = 0;
    virtual IFXRESULT SetFogNear(float distance) = 0;
    virtual IFXRESULT SetFogFar(float distance) = 0;

protected:
    ~ViewInterface() = default;
};
