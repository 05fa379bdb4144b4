/*
 * Keeps the settings of one view and converts points between the screen and the view's space.
 * Setters for field of view, sizes and pixel scales refresh m_horizontalScale and
 * m_projectionDistance, which ScreenToView and ViewToScreen then use without recomputing them. The
 * linked view and the root node are held without a reference; the view registers for them in
 * CIFXNodeRegistry, and SceneGraphGone clears the pointers when they go. The second node, the
 * layer groups and the layer material are owned references.
 */
#include "converters/w3d/scene/CIFXView.h"

#include "converters/w3d/resources/MaterialResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"

#include <cfloat>
#include <cmath>

namespace {

// The registry matches objects by address. One object can have different addresses under different
// base classes, so views are cast to NodeInterface before they come here, both when added and when
// removed.
const void* Key(const void* object) {
    return object;
}

} // namespace

// The distances are derived values, so they are worked out once from the default sizes and angle
// before anyone can ask for them.
CIFXView::CIFXView() : m_farClip(FLT_MAX) {
    ComputeProjectionDistances();
}

CIFXView::~CIFXView() {
    NodeInterface* self = Self();
    // The entries have to go before the view does, or the registry would later call SceneGraphGone
    // on a destroyed object.
    if (m_linkedView)
        CIFXNodeRegistry::Remove(self, Key(static_cast<NodeInterface*>(m_linkedView)));
    if (m_rootNode)
        CIFXNodeRegistry::Remove(self, Key(m_rootNode));
    m_linkedView = nullptr;
    m_rootNode = nullptr;
    for (NodeInterface*& group : m_layerGroups)
        IFXRelease(group);
    IFXRelease(m_layerMaterial);
    IFXRelease(m_secondNode);
    DestroyNode();
}

IFXRESULT CIFXView::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<ViewInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_ViewInterface, face},
                               {&IID_NodeInterface, face},
                               {&IID_SceneElementInterface, face},
                               {&IID_BaseInterface, face}});
}

IFXRESULT CIFXView::BindSceneGraph(SceneGraphInterface* sceneGraph) {
    IFXRESULT r = CIFXNode<ViewInterface>::BindSceneGraph(sceneGraph);
    // Binding to null ends with the base class; no groups or material are made without a graph.
    if (IFXFAILURE(r) || !sceneGraph)
        return r;
    for (NodeInterface*& group : m_layerGroups) {
        // A view that is bound again gets fresh groups, so the old ones are released first.
        IFXRelease(group);
        r = IFXCreateComponent(CID_CIFXGroup, IID_NodeInterface, &group);
        if (IFXSUCCESS(r))
            r = group->BindSceneGraph(sceneGraph);
        if (IFXFAILURE(r)) {
            IFXRelease(group);
            return r;
        }
    }
    // The material is looked up only while the view has none.
    return m_layerMaterial ? IFX_OK : EnsureLayerMaterial();
}

// Every view shares one layer material, entered once into the material palette.
IFXRESULT CIFXView::EnsureLayerMaterial() {
    static const char kName[] = "Default Layer Material";
    PaletteInterface* palette = nullptr;
    // GetPalette refuses until the graph's BindCoreServices has finished, so a view can be bound
    // only after that.
    IFXRESULT r = m_sceneGraph->GetPalette(kIFXMaterialPalette, &palette);
    if (IFXFAILURE(r))
        return r;
    std::uint32_t id = 0;
    MaterialResourceInterface* material = nullptr;
    // The first view in a graph does not find the name and makes the material; later views find it
    // and take the same one.
    if (IFXSUCCESS(palette->FindText(kName, &id))) {
        r = palette->GetResourceInterface(id, IID_MaterialResourceInterface,
                                          reinterpret_cast<void**>(&material));
    } else {
        r = IFXCreateComponent(CID_CIFXMaterialResource, IID_MaterialResourceInterface, &material);
        if (IFXSUCCESS(r))
            r = material->BindSceneGraph(m_sceneGraph);
        if (IFXSUCCESS(r)) {
            // With white emission and black for the rest, the material does not depend on the
            // lights of the scene.
            material->SetEmissive(1, 1, 1, 1);
            material->SetAmbient(0, 0, 0, 1);
            material->SetDiffuse(0, 0, 0, 1);
            material->SetSpecular(0, 0, 0, 1);
            material->SetShininess(0);
            // The name comes first because AddText supplies the id under which SetResource stores
            // the material.
            r = palette->AddText(kName, &id);
        }
        if (IFXSUCCESS(r))
            r = palette->SetResource(id, material);
    }
    palette->Release();
    if (IFXFAILURE(r)) {
        IFXRelease(material);
        return r;
    }
    // The local reference passes to the member and is released by the destructor.
    m_layerMaterial = material;
    m_layerMaterialId = id;
    return IFX_OK;
}

IFXRESULT CIFXView::SceneGraphGone(const void* gone) {
    NodeInterface* self = Self();
    // Unbinding may drop the last reference from elsewhere, so the view holds itself until the
    // method is done.
    self->Retain();
    // Losing its own graph makes the view let go of both links, even if the nodes they point to
    // still exist.
    const bool ownGraph = gone && gone == static_cast<const void*>(m_sceneGraph);
    if (m_rootNode && (gone == Key(m_rootNode) || ownGraph)) {
        CIFXNodeRegistry::Remove(self, Key(m_rootNode));
        m_rootNode = nullptr;
    }
    if (m_linkedView && (gone == Key(static_cast<NodeInterface*>(m_linkedView)) || ownGraph)) {
        CIFXNodeRegistry::Remove(self, Key(static_cast<NodeInterface*>(m_linkedView)));
        m_linkedView = nullptr;
    }
    const IFXRESULT r = CIFXNode<ViewInterface>::SceneGraphGone(gone);
    self->Release();
    return r;
}

IFXRESULT CIFXView::GetLayerCount(std::uint32_t kind, std::uint32_t* count) {
    if (kind >= 2 || !count)
        return IFX_E_INVALID_POINTER;
    // Layers are made only by the drawing side, which the writer never runs.
    *count = 0;
    return IFX_OK;
}

// With several bits in the mask, one that is set is enough for the answer 1; an empty mask gives
// 0.
IFXRESULT CIFXView::IsAttributeSet(std::uint32_t mask, std::uint32_t* set) {
    if (!set)
        return IFX_E_INVALID_POINTER;
    *set = (m_attributes & mask) ? 1u : 0u;
    return IFX_OK;
}

// The caller's array needs one float for depth or stencil and three for the two colours.
IFXRESULT CIFXView::GetAttributeValue(std::uint32_t kind, float* values) {
    if (!values)
        return IFX_E_INVALID_POINTER;
    switch (kind) {
    case kIFXClearDepth:
        values[0] = m_clearDepth;
        return IFX_OK;
    case kIFXClearStencil:
        values[0] = m_stencilValue;
        return IFX_OK;
    case kIFXClearAccumulation:
    case kIFXClearColour: {
        const float* colour = kind == kIFXClearColour ? m_clearColour : m_accumulationColour;
        for (int i = 0; i < 3; ++i)
            values[i] = colour[i];
        return IFX_OK;
    }
    default:
        return IFX_E_UNDEFINED;
    }
}

IFXRESULT CIFXView::SetAttribute(std::uint32_t mask, std::uint32_t on) {
    // The mask has to equal one of these two values exactly. Anything else changes nothing and
    // still returns IFX_OK.
    if (mask == kIFXClearDepth || mask == kIFXClearColour) {
        if (on)
            m_attributes |= mask;
        else
            m_attributes &= ~mask;
    }
    return IFX_OK;
}

IFXRESULT CIFXView::SetAttributeValue(std::uint32_t kind, const float* values) {
    if (!values)
        return IFX_E_INVALID_POINTER;
    // A NaN fails both comparisons and is therefore refused along with values out of range.
    auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
    switch (kind) {
    case kIFXClearDepth:
        if (!unit(values[0]))
            return IFX_E_INVALID_VALUE;
        m_clearDepth = values[0];
        return IFX_OK;
    case kIFXClearStencil:
        // The stencil value is stored without the range test that the others pass through.
        m_stencilValue = values[0];
        return IFX_OK;
    case kIFXClearAccumulation:
    case kIFXClearColour: {
        // All four floats are tested before one is stored, so a refused colour leaves the old one
        // whole. The caller must supply four, though only the first three are kept.
        for (int i = 0; i < 4; ++i)
            if (!unit(values[i]))
                return IFX_E_INVALID_VALUE;
        float* colour = kind == kIFXClearColour ? m_clearColour : m_accumulationColour;
        for (int i = 0; i < 3; ++i)
            colour[i] = values[i];
        return IFX_OK;
    }
    default:
        return IFX_E_UNDEFINED;
    }
}

IFXRESULT CIFXView::GetLinkedView(ViewInterface** view) {
    // A null pointer is accepted here and simply does nothing. Otherwise the result, if not null,
    // carries a reference for the caller.
    if (!view)
        return IFX_OK;
    if (m_linkedView)
        m_linkedView->Retain();
    *view = m_linkedView;
    return IFX_OK;
}

IFXRESULT CIFXView::SetLinkedView(ViewInterface* view) {
    NodeInterface* self = Self();
    if (m_linkedView)
        CIFXNodeRegistry::Remove(self, Key(static_cast<NodeInterface*>(m_linkedView)));
    m_linkedView = nullptr;
    // Linking a view to itself means having no link.
    if (view == static_cast<ViewInterface*>(this))
        return IFX_OK;
    // Open the chain where it would come back to this view.
    ViewInterface* walk = view;
    if (walk)
        walk->Retain();
    // The walk holds a reference to the view it stands on. If B leads to C and C leads back to
    // this view, linking to B cuts C's link, which leaves this view, B and C in an open chain.
    // Loops such as the one in SetRenderSize rely on chains that end.
    while (walk) {
        ViewInterface* next = nullptr;
        walk->GetLinkedView(&next);
        if (next == static_cast<ViewInterface*>(this)) {
            // With null the inner call has no chain to walk, so the recursion ends at once.
            walk->SetLinkedView(nullptr);
            next->Release();
            walk->Release();
            break;
        }
        walk->Release();
        walk = next;
    }
    if (view) {
        // The pointer is stored only after the registry has taken the pair. If that fails, the
        // view stays unlinked instead of keeping a pointer nobody would clear.
        const IFXRESULT r = CIFXNodeRegistry::Add(self, Key(static_cast<NodeInterface*>(view)));
        if (IFXFAILURE(r))
            return r;
    }
    m_linkedView = view;
    return IFX_OK;
}

IFXRESULT CIFXView::GetViewportOffset(std::int32_t* x, std::int32_t* y) {
    if (!x || !y)
        return IFX_E_INVALID_POINTER;
    *x = m_viewportX;
    *y = m_viewportY;
    return IFX_OK;
}

IFXRESULT CIFXView::SetViewportOffset(std::int32_t x, std::int32_t y) {
    m_viewportX = x;
    m_viewportY = y;
    return IFX_OK;
}

IFXRESULT CIFXView::GetOrthoHeight(float* height) {
    if (!height)
        return IFX_E_INVALID_POINTER;
    *height = m_orthoHeight;
    return IFX_OK;
}

IFXRESULT CIFXView::SetOrthoHeight(float height) {
    // Written as a negated test so that NaN is refused too. Zero has to be kept out because
    // ViewToScreen divides by this height.
    if (!(height > 0.0f))
        return IFX_E_INVALID_VALUE;
    m_orthoHeight = height;
    return IFX_OK;
}

IFXRESULT CIFXView::GetFieldOfView(float* degrees) {
    if (!degrees)
        return IFX_E_INVALID_POINTER;
    *degrees = 2.0f * m_halfFovDegrees;
    return IFX_OK;
}

IFXRESULT CIFXView::SetFieldOfView(float degrees) {
    // The whole angle comes in and half of it is kept, in degrees for the getter and in radians
    // for the tangent. An angle of 90 gives 45 degrees and a tangent of 1, so a screen 480 high
    // gets a distance of 240.
    if (!(degrees >= 0.0f && degrees <= 180.0f))
        return IFX_E_INVALID_VALUE;
    m_halfFovDegrees = degrees * 0.5f;
    m_halfFovRadians = m_halfFovDegrees * 0.017453292f;
    ComputeProjectionDistances();
    return IFX_OK;
}

IFXRESULT CIFXView::GetProjectionMode(std::uint32_t* mode) {
    if (!mode)
        return IFX_E_INVALID_POINTER;
    *mode = m_projectionMode;
    return IFX_OK;
}

IFXRESULT CIFXView::SetProjectionMode(std::uint32_t mode) {
    // Stored unchecked; the conversions treat 1 as orthographic and every other value as
    // perspective.
    m_projectionMode = mode;
    return IFX_OK;
}

// Handed out without a Retain, unlike the linked view and the second node, so the caller must not
// release it.
IFXRESULT CIFXView::GetRootNode(NodeInterface** node) {
    if (!node)
        return IFX_E_INVALID_POINTER;
    *node = m_rootNode;
    return IFX_OK;
}

IFXRESULT CIFXView::SetRootNode(NodeInterface* node) {
    NodeInterface* self = Self();
    if (m_rootNode)
        CIFXNodeRegistry::Remove(self, Key(m_rootNode));
    m_rootNode = nullptr;
    if (node) {
        // As with the linked view, a pair that cannot be registered leaves the view without a
        // root.
        const IFXRESULT r = CIFXNodeRegistry::Add(self, Key(node));
        if (IFXFAILURE(r))
            return r;
    }
    m_rootNode = node;
    return IFX_OK;
}

IFXRESULT CIFXView::GetSecondNode(NodeInterface** node) {
    if (!node)
        return IFX_E_INVALID_POINTER;
    if (m_secondNode)
        m_secondNode->Retain();
    *node = m_secondNode;
    return IFX_OK;
}

IFXRESULT CIFXView::SetSecondNode(NodeInterface* node) {
    // Retaining first keeps the node alive when the same one is set again.
    if (node)
        node->Retain();
    IFXRelease(m_secondNode);
    m_secondNode = node;
    return IFX_OK;
}

IFXRESULT CIFXView::GetRenderSize(float* width, float* height) {
    if (!width || !height)
        return IFX_E_INVALID_POINTER;
    *width = m_renderWidth;
    *height = m_renderHeight;
    return IFX_OK;
}

IFXRESULT CIFXView::GetScreenSize(float* width, float* height) {
    if (!width || !height)
        return IFX_E_INVALID_POINTER;
    *width = m_screenWidth;
    *height = m_screenHeight;
    return IFX_OK;
}

IFXRESULT CIFXView::SetScreenSize(float width, float height) {
    // An unchanged size returns before the range test and leaves m_screenSizeUnset as it was.
    if (width == m_screenWidth && height == m_screenHeight)
        return IFX_OK;
    if (!(width > 0.0f && height > 0.0f))
        return IFX_E_INVALID_VALUE;
    m_screenWidth = width;
    m_screenHeight = height;
    m_screenSizeUnset = 0;
    m_aspect = width / height;
    ComputeProjectionDistances();
    return IFX_OK;
}

IFXRESULT CIFXView::SetRenderSize(float width, float height) {
    if (!(width > 0.0f && height > 0.0f))
        return IFX_E_INVALID_VALUE;
    IFXRESULT r = IFX_OK;
    if (width != m_renderWidth || height != m_renderHeight) {
        // Until a screen size has been set, the first render size also serves as the screen size,
        // except when its width is exactly 1.
        if (m_screenSizeUnset && width != 1.0f)
            r = SetScreenSize(width, height);
        if (IFXFAILURE(r))
            return r;
        m_renderWidth = width;
        m_renderHeight = height;
        ComputeHorizontalScale();
        ComputeProjectionDistances();
    }
    // Linked views draw at the same ratio of render to screen pixels. Rendering at 1280 for a
    // screen of 640 with a scale of 1 passes on 2. This runs even when the size has not changed,
    // so a newly linked view can catch up.
    const float scaleX = m_pixelScaleX * m_renderWidth / m_screenWidth;
    const float scaleY = m_pixelScaleY * m_renderHeight / m_screenHeight;
    ViewInterface* walk = nullptr;
    GetLinkedView(&walk);
    while (walk && IFXSUCCESS(r)) {
        r = walk->SetPixelScaleX(scaleX);
        if (IFXSUCCESS(r))
            r = walk->SetPixelScaleY(scaleY);
        ViewInterface* next = nullptr;
        walk->GetLinkedView(&next);
        walk->Release();
        // If the chain leads back to this view, the walk ends here and the reference that
        // GetLinkedView added is given back.
        walk = next != static_cast<ViewInterface*>(this) ? next : nullptr;
        if (!walk)
            IFXRelease(next);
    }
    // When a linked view has failed, walk already holds the one after it, and that reference is
    // still owed.
    IFXRelease(walk);
    return r == IFX_E_NOT_FOUND ? IFX_OK : r;
}

IFXRESULT CIFXView::SetPixelScaleX(float scale) {
    m_pixelScaleX = scale;
    ComputeHorizontalScale();
    return IFX_OK;
}

IFXRESULT CIFXView::SetPixelScaleY(float scale) {
    m_pixelScaleY = scale;
    ComputeHorizontalScale();
    // The first projection distance contains the vertical pixel scale, so it has to follow; the
    // horizontal scale does not enter the distances.
    ComputeProjectionDistances();
    return IFX_OK;
}

void CIFXView::ComputeHorizontalScale() {
    // The shape of the render area in scaled pixels: 800 by 600 at scales of 1 gives 1.333. The
    // conversions divide it by m_aspect, so the factor is 1 when render area and screen have the
    // same shape.
    m_horizontalScale = m_renderWidth * m_pixelScaleX / (m_renderHeight * m_pixelScaleY);
}

void CIFXView::ComputeProjectionDistances() {
    const float t = std::tan(m_halfFovRadians);
    // An angle of zero puts the projection plane infinitely far away; FLT_MAX stands in for that
    // and avoids the division.
    if (t == 0.0f) {
        m_projectionDistance[0] = m_projectionDistance[1] = FLT_MAX;
        return;
    }
    // The first distance is measured in scaled render pixels and the second in screen pixels; the
    // conversions use the second.
    m_projectionDistance[0] = m_renderHeight * m_pixelScaleY * 0.5f / t;
    m_projectionDistance[1] = m_screenHeight * 0.5f / t;
}

IFXRESULT CIFXView::SetFarClip(float distance) {
    if (!(distance >= 1.0f))
        return IFX_E_INVALID_VALUE;
    m_farClip = distance;
    return IFX_OK;
}

IFXRESULT CIFXView::SetNearClip(float distance) {
    // Near and far are tested separately and not against each other. With near beyond far,
    // ViewToScreen refuses every point.
    if (!(distance >= 1.0f))
        return IFX_E_INVALID_VALUE;
    m_nearClip = distance;
    return IFX_OK;
}

IFXRESULT CIFXView::ScreenToView(float x, float y, float* vector) {
    if (!vector)
        return IFX_E_INVALID_POINTER;
    // Pixels count from their centres, so the middle of a screen 640 wide is 319.5. The vertical
    // axis is flipped, as y grows downwards on the screen and upwards in the view.
    float vx = (x - (m_screenWidth - 1.0f) / 2.0f) * m_horizontalScale / m_aspect;
    float vy = (m_screenHeight - 1.0f) / 2.0f - y;
    // In orthographic mode pixels become view units: with a height of 10 on 480 pixels, one pixel
    // is about 0.0208 units.
    if (m_projectionMode == 1) {
        vx *= m_orthoHeight / m_screenHeight;
        vy *= m_orthoHeight / m_screenHeight;
    }
    vector[0] = vx;
    vector[1] = vy;
    // The view looks along negative z, so the projection plane lies at a negative depth.
    vector[2] = -m_projectionDistance[1];
    return IFX_OK;
}

IFXRESULT CIFXView::ViewToScreen(const float* vector, std::int32_t* x, std::int32_t* y) {
    if (!vector || !x || !y)
        return IFX_E_INVALID_POINTER;
    const float z = vector[2];
    // Points in front of the view have negative z, and the depth has to lie between the clip
    // distances. NaN is refused as well.
    if (!(z <= -m_nearClip && z >= -m_farClip))
        return IFX_E_VIEW_OUTSIDE;
    // In perspective the scale shrinks with depth: a distance of 240 and a z of -100 give 2.4. On
    // a 640 by 480 screen with a matching render area, the point (10, 0, -100) then lands at x =
    // 24 + 320 = 344 and y = 240.
    const float scale = m_projectionMode == 1 ? m_screenHeight / m_orthoHeight : m_projectionDistance[1] / -z;
    // Adding half the full width and rounding down undoes the half pixel in ScreenToView: pixel
    // 100 gives -219.5 there, and -219.5 + 320 = 100.5 returns to 100.
    const float px = std::floor(vector[0] * scale / (m_horizontalScale / m_aspect) + m_screenWidth / 2.0f);
    const float py = std::floor(m_screenHeight / 2.0f - vector[1] * scale);
    // Tested while still in floats, so values too large for an integer are refused before the
    // casts. On failure x and y stay as they were.
    if (!(px >= 0.0f && px < m_screenWidth && py >= 0.0f && py < m_screenHeight))
        return IFX_E_VIEW_OUTSIDE;
    *x = static_cast<std::int32_t>(px);
    *y = static_cast<std::int32_t>(py);
    return IFX_OK;
}

IFXRESULT CIFXView::GetFogEnabled(std::uint32_t* enabled) {
    if (!enabled)
        return IFX_E_INVALID_POINTER;
    *enabled = m_fogEnabled;
    return IFX_OK;
}

IFXRESULT CIFXView::SetFogEnabled(std::uint32_t enabled) {
    m_fogEnabled = enabled;
    return IFX_OK;
}

IFXRESULT CIFXView::GetFogColour(float* rgba) {
    if (!rgba)
        return IFX_E_INVALID_POINTER;
    for (int i = 0; i < 4; ++i)
        rgba[i] = m_fogColour[i];
    return IFX_OK;
}

IFXRESULT CIFXView::GetFogMode(std::uint32_t* mode) {
    if (!mode)
        return IFX_E_INVALID_POINTER;
    *mode = m_fogMode;
    return IFX_OK;
}

IFXRESULT CIFXView::GetFogNear(float* distance) {
    if (!distance)
        return IFX_E_INVALID_POINTER;
    *distance = m_fogNear;
    return IFX_OK;
}

IFXRESULT CIFXView::GetFogFar(float* distance) {
    if (!distance)
        return IFX_E_INVALID_POINTER;
    *distance = m_fogFar;
    return IFX_OK;
}

IFXRESULT CIFXView::GetFogDensity(float* density) {
    if (!density)
        return IFX_E_INVALID_POINTER;
    *density = m_fogDensity;
    return IFX_OK;
}

IFXRESULT CIFXView::SetFogColour(float red, float green, float blue, float alpha) {
    m_fogColour[0] = red;
    m_fogColour[1] = green;
    m_fogColour[2] = blue;
    m_fogColour[3] = alpha;
    return IFX_OK;
}

IFXRESULT CIFXView::SetFogMode(std::uint32_t mode) {
    m_fogMode = mode;
    // The density depends on mode and far distance together. Both setters recompute it, so they
    // can be called in either order.
    ComputeFogDensity();
    return IFX_OK;
}

IFXRESULT CIFXView::SetFogNear(float distance) {
    // The near distance does not enter the density, so nothing is recomputed.
    m_fogNear = distance;
    return IFX_OK;
}

IFXRESULT CIFXView::SetFogFar(float distance) {
    m_fogFar = distance;
    ComputeFogDensity();
    return IFX_OK;
}

// Exponential fog reaches a hundredth at the far distance.
void CIFXView::ComputeFogDensity() {
    // With a far distance of 100, mode 1 gives a density of about 0.046, and exp(-0.046 * 100) is
    // about 0.01. Mode 2 is meant for a squared exponent, so its constant is the square root of
    // the first: 2.145966 squared is about 4.605. Other modes get 1.
    if (m_fogMode == 1)
        m_fogDensity = 4.6051702f / m_fogFar;
    else if (m_fogMode == 2)
        m_fogDensity = 2.145966f / m_fogFar;
    else
        m_fogDensity = 1.0f;
}
