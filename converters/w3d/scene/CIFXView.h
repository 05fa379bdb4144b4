// A camera node with its projection, sizes, clear attributes and fog.
#pragma once

#include "converters/w3d/scene/CIFXNode.h"
#include "converters/w3d/scene/ViewInterface.h"

// Gives a scene node the state of a camera: projection, screen and render sizes, clear values,
// clip planes, fog, and links to other nodes. Values that depend on other settings, such as the
// horizontal scale and the projection distances, are kept in fields beside their inputs and have
// private Compute steps. The inline getters hand those fields back without recomputing, so a
// change to an input has to be followed by the matching step or callers read stale numbers. Linked
// objects are held as raw pointers, which is why SceneGraphGone matters to this class.
class MaterialResourceInterface;

class CIFXView : public IFXComponentT<CIFXNode<ViewInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT BindSceneGraph(SceneGraphInterface* sceneGraph) override;
    IFXRESULT SceneGraphGone(const void* gone) override;

    float GetHorizontalScale() override { return m_horizontalScale; }
    IFXRESULT GetLayerCount(std::uint32_t kind, std::uint32_t* count) override;
    // Refuses every call and ignores its four arguments, so callers must be ready for
    // IFX_E_UNSUPPORTED.
    IFXRESULT AddLayer(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {
        return IFX_E_UNSUPPORTED;
    }
    // Returns the view's own storage, not a copy: writing through it changes the plane without any
    // other method running. Indexes 0 to 3 are valid; 4 and above give null, and a negative
    // argument converts to a large unsigned value and gives null too.
    float* GetClipPlane(std::uint32_t index) override { return index < 4 ? m_clipPlanes[index] : nullptr; }
    IFXRESULT IsAttributeSet(std::uint32_t mask, std::uint32_t* set) override;
    // No length goes with the buffer, so caller and view must agree on it by kind: the stored
    // clear colour takes four floats, the clear depth one.
    IFXRESULT GetAttributeValue(std::uint32_t kind, float* values) override;
    float GetProjectionDistance() override { return m_projectionDistance[0]; }
    float GetFarClip() override { return m_farClip; }
    float GetNearClip() override { return m_nearClip; }
    IFXRESULT GetLinkedView(ViewInterface** view) override;
    IFXRESULT GetViewportOffset(std::int32_t* x, std::int32_t* y) override;
    IFXRESULT GetOrthoHeight(float* height) override;
    IFXRESULT GetFieldOfView(float* degrees) override;
    IFXRESULT GetProjectionMode(std::uint32_t* mode) override;
    IFXRESULT GetRootNode(NodeInterface** node) override;
    IFXRESULT GetRenderSize(float* width, float* height) override;
    IFXRESULT GetScreenSize(float* width, float* height) override;
    IFXRESULT GetSecondNode(NodeInterface** node) override;
    IFXRESULT ScreenToView(float x, float y, float* vector) override;
    // The screen position comes back as whole numbers while ScreenToView takes floats, so a round
    // trip can lose the fraction.
    IFXRESULT ViewToScreen(const float* vector, std::int32_t* x, std::int32_t* y) override;
    IFXRESULT SetAttribute(std::uint32_t mask, std::uint32_t on) override;
    IFXRESULT SetAttributeValue(std::uint32_t kind, const float* values) override;
    IFXRESULT SetFarClip(float distance) override;
    IFXRESULT SetNearClip(float distance) override;
    IFXRESULT SetLinkedView(ViewInterface* view) override;
    IFXRESULT SetViewportOffset(std::int32_t x, std::int32_t y) override;
    IFXRESULT SetOrthoHeight(float height) override;
    IFXRESULT SetFieldOfView(float degrees) override;
    IFXRESULT SetProjectionMode(std::uint32_t mode) override;
    IFXRESULT SetRootNode(NodeInterface* node) override;
    IFXRESULT SetScreenSize(float width, float height) override;
    IFXRESULT SetRenderSize(float width, float height) override;
    IFXRESULT SetPixelScaleX(float scale) override;
    IFXRESULT SetPixelScaleY(float scale) override;
    IFXRESULT SetSecondNode(NodeInterface* node) override;
    IFXRESULT GetFogEnabled(std::uint32_t* enabled) override;
    IFXRESULT SetFogEnabled(std::uint32_t enabled) override;
    IFXRESULT GetFogColour(float* rgba) override;
    IFXRESULT GetFogMode(std::uint32_t* mode) override;
    IFXRESULT GetFogNear(float* distance) override;
    IFXRESULT GetFogFar(float* distance) override;
    IFXRESULT GetFogDensity(float* density) override;
    IFXRESULT SetFogColour(float red, float green, float blue, float alpha) override;
    IFXRESULT SetFogMode(std::uint32_t mode) override;
    IFXRESULT SetFogNear(float distance) override;
    IFXRESULT SetFogFar(float distance) override;

protected:
    ~CIFXView() override;

private:
    IFXRESULT EnsureLayerMaterial();
    void ComputeHorizontalScale();
    void ComputeProjectionDistances();
    void ComputeFogDensity();
    // The cast goes through ViewInterface, so the pointer is to the node part of that interface.
    NodeInterface* Self() { return static_cast<NodeInterface*>(static_cast<ViewInterface*>(this)); }

    // Starts at 1 because the 1 by 1 screen size below is only a starting value. Being non-zero,
    // it still gives a usable ratio, 1 / 1 = 1, which matches m_aspect.
    std::uint32_t m_screenSizeUnset = 1;
    float m_screenWidth = 1.0f, m_screenHeight = 1.0f;
    float m_pixelScaleX = 1.0f, m_pixelScaleY = 1.0f;
    float m_aspect = 1.0f;
    NodeInterface* m_layerGroups[2] = {};
    MaterialResourceInterface* m_layerMaterial = nullptr;
    std::uint32_t m_layerMaterialId = 0;
    // A raw pointer, as are the root and second node: destroying the field releases nothing by
    // itself.
    ViewInterface* m_linkedView = nullptr;
    std::int32_t m_viewportX = 0, m_viewportY = 0;
    float m_renderWidth = 1.0f, m_renderHeight = 1.0f;
    float m_horizontalScale = 1.0f;
    // The same angle in two units, which must change together: 15 * pi / 180 = 0.2617994.
    float m_halfFovDegrees = 15.0f, m_halfFovRadians = 0.2617994f;
    float m_projectionDistance[2] = {0.0f, 0.0f};
    float m_orthoHeight = 200.0f;
    std::uint32_t m_projectionMode = 0;
    // Colour and depth clearing start switched on; other attribute bits start at zero.
    std::uint32_t m_attributes = kIFXClearColour | kIFXClearDepth;
    float m_clearColour[4] = {0, 0, 0, 1};
    float m_accumulationColour[4] = {0, 0, 0, 1};
    float m_clearDepth = 1.0f;
    float m_stencilValue = 0.0f;
    float m_clipPlanes[4][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    float m_nearClip = 1.0f;
    float m_farClip;
    std::uint32_t m_fogEnabled = 0;
    float m_fogColour[4] = {0, 0, 0, 0};
    std::uint32_t m_fogMode = 1;
    // The class has a getter for the density but no setter; near and far have both.
    float m_fogNear = 0.0f, m_fogFar = 1000.0f, m_fogDensity = 0.0f;
    NodeInterface* m_rootNode = nullptr;
    NodeInterface* m_secondNode = nullptr;

public:
    // The far clip distance has no initialiser among the fields, so the constructor has to set it
    // before GetFarClip is called.
    CIFXView();
};
