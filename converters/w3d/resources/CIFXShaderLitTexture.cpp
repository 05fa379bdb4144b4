/*
 * Stores the material, layer textures and texture coordinate settings of a lit shader and passes
 * stamps and write priorities on to the material and textures it refers to. Layer state lives in
 * parallel arrays plus one record per layer, reached by a layer number or by a channel code.
 * Channel codes are decoded in two ways: textures and blends take exact codes, while the other
 * settings take the lowest bit set from bit 16 up and leave range checks to the layer methods.
 * BindSceneGraph has to come first for work that looks up ids in palettes; without a scene graph
 * that work is skipped.
 */
#include "converters/w3d/resources/CIFXShaderLitTexture.h"

#include "converters/w3d/resources/CIFXUVGenerator.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/resources/MaterialResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"

#include <cstring>

namespace {

// Entries 0, 5, 10 and 15 of a 4 by 4 matrix lie on its diagonal, and those are the indexes below
// 16 that divide by 5.
void Identity(float* m) {
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// Layer operations share their checks: a layer above 7 or a null out pointer.
template <class T> IFXRESULT GetAt(const T* array, std::uint32_t layer, T* out) {
    // The layer is tested before the pointer, so a call that is wrong in both ways reports
    // IFX_E_INVALID_VALUE. The output is written only on success.
    if (layer >= kIFXShaderLayerCount)
        return IFX_E_INVALID_VALUE;
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = array[layer];
    return IFX_OK;
}

// Only the layer is checked; the value is stored as given, so callers that limit values must do so
// themselves.
template <class T> IFXRESULT SetAt(T* array, std::uint32_t layer, T value) {
    if (layer >= kIFXShaderLayerCount)
        return IFX_E_INVALID_VALUE;
    array[layer] = value;
    return IFX_OK;
}

} // namespace

// Fills the arrays that have no initialisers in the class, and both matrices of each record.
// Texture ids and coordinate kinds already start at 0 there.
CIFXShaderLitTexture::CIFXShaderLitTexture() {
    for (std::uint32_t n = 0; n < kIFXShaderLayerCount; ++n) {
        m_blend[n] = 1.0f;
        m_mode[n] = 2;
        m_secondMode[n] = 1;
        m_layerFloat[n] = 0.5f;
        m_layerValue[n] = 1;
        m_record[n].layer = n;
        Identity(m_record[n].textureMatrix);
        Identity(m_record[n].wrapMatrix);
        // A constructor can't return a result, so a failed creation leaves a null slot.
        // SetLayerCoordKind tries again when the layer is next given a kind.
        if (IFXFAILURE(IFXCreateComponent(CID_CIFXUVGenerator, IID_UVGeneratorInterface, &m_uvGenerator[n])))
            m_uvGenerator[n] = nullptr;
    }
}

// m_sceneGraph is not released here because BindSceneGraph stores it without taking a reference.
CIFXShaderLitTexture::~CIFXShaderLitTexture() {
    IFXRelease(m_nextShader);
    IFXRelease(m_secondObject);
    for (BaseInterface*& generator : m_uvGenerator)
        IFXRelease(generator);
}

// All four ids lead to the same LitTextureShaderInterface pointer. The id spelled out here has the
// same value as IID_ShaderInterface in CIFXShaderParticle.h, so the two must change together.
IFXRESULT CIFXShaderLitTexture::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<LitTextureShaderInterface*>(this);
    static constexpr IFXGUID kShaderInterface = {
        0xC941D4E1, 0xCF85, 0x11D3, {0x94, 0xBC, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
    return IFXAnswerInterface(id, out,
                              {{&IID_LitTextureShaderInterface, face},
                               {&kShaderInterface, face},
                               {&IID_SceneElementInterface, face},
                               {&IID_BaseInterface, face}});
}

// Null unbinds the shader and succeeds, leaving the factory pointers in the records as they were.
// If the factory can't be had, the error is returned with the new scene graph already stored.
IFXRESULT CIFXShaderLitTexture::BindSceneGraph(SceneGraphInterface* sceneGraph) {
    m_sceneGraph = sceneGraph;
    if (!sceneGraph)
        return IFX_OK;
    BaseInterface* factory = nullptr;
    const IFXRESULT r = sceneGraph->GetRecordFactory(&factory);
    if (IFXFAILURE(r))
        return r;
    // The layers share one factory pointer; it is not made per layer.
    for (LayerRecord& record : m_record)
        record.recordFactory = factory;
    return IFX_OK;
}

// Looks up ids in the palettes at the time of the call, so it follows later changes to the
// material or textures. The flag given to the action is false for the material and true for a
// texture. Ids that don't resolve are passed over silently, and the textures come from m_texture
// alone. The element is released right after the action, so an action must not keep the pointer
// without retaining it.
template <class Action> void CIFXShaderLitTexture::ForEachNamed(Action action) {
    if (!m_sceneGraph)
        return;
    PaletteInterface* palette = nullptr;
    // A missing material palette or material doesn't end the walk; the textures are still visited.
    if (IFXSUCCESS(m_sceneGraph->GetPalette(kIFXMaterialPalette, &palette))) {
        SceneElementInterface* element = nullptr;
        if (IFXSUCCESS(palette->GetResourceInterface(m_materialId, IID_SceneElementInterface,
                                                     reinterpret_cast<void**>(&element)))) {
            action(element, false);
            element->Release();
        }
    }
    // The same variable receives the texture palette next, so the material palette has to be given
    // back first.
    IFXRelease(palette);
    if (IFXFAILURE(m_sceneGraph->GetPalette(kIFXTexturePalette, &palette)))
        return;
    for (std::uint32_t n = 0; n < kIFXShaderLayerCount; ++n) {
        // Id 0 marks a layer without a texture, so it is never looked up.
        if (m_texture[n] == 0)
            continue;
        SceneElementInterface* element = nullptr;
        if (IFXSUCCESS(palette->GetResourceInterface(m_texture[n], IID_SceneElementInterface,
                                                     reinterpret_cast<void**>(&element)))) {
            action(element, true);
            element->Release();
        }
    }
    palette->Release();
}

// The shader's own stamp comes first, and if that fails nothing else is stamped. With no scene
// graph bound only the shader is stamped, and the result is IFX_OK.
IFXRESULT CIFXShaderLitTexture::TakeStamp() {
    if (IFXFAILURE(IFXSceneElementT<LitTextureShaderInterface>::TakeStamp()))
        return IFX_E_NOT_INITIALIZED;
    IFXRESULT result = IFX_OK;
    ForEachNamed([&](SceneElementInterface* element, bool) { result = element->TakeStamp(); });
    return result;
}

// The shader and its material get the priority itself, textures four times that: priority 3 gives
// 3 for the material and 12 for the textures.
void CIFXShaderLitTexture::SetWritePriority(std::uint32_t priority, std::uint32_t recursive,
                                            std::uint32_t onlyLower) {
    IFXSceneElementT<LitTextureShaderInterface>::SetWritePriority(priority, recursive, onlyLower);
    // Textures go after the shaders that use them.
    ForEachNamed([&](SceneElementInterface* element, bool texture) {
        element->SetWritePriority(texture ? priority << 2 : priority, recursive, onlyLower);
    });
}

// Gives 1 only when the material's transparency switch is on and either its opacity is below 1 or
// the alpha mask shares a bit with the flags. With the default flags 0x10003, an opaque material
// that has the switch on counts as transparent if the alpha mask is 1, but not if it is 4.
std::uint32_t CIFXShaderLitTexture::IsTransparent() {
    if (!m_sceneGraph)
        return 0;
    PaletteInterface* palette = nullptr;
    MaterialResourceInterface* material = nullptr;
    // Clearing the pointer after a failed lookup lets the single null test below cover both a
    // missing palette and a missing material.
    if (IFXSUCCESS(m_sceneGraph->GetPalette(kIFXMaterialPalette, &palette)) &&
        IFXFAILURE(palette->GetResourceInterface(m_materialId, IID_MaterialResourceInterface,
                                                 reinterpret_cast<void**>(&material))))
        material = nullptr;
    IFXRelease(palette);
    if (!material)
        return 0;
    // The results of the two getters are not examined, so these starting values describe an opaque
    // material if nothing is written to them.
    std::uint32_t on = 0;
    float opacity = 1.0f;
    material->GetTransparencySwitch(&on);
    material->GetOpacity(&opacity);
    material->Release();
    return on != 0 && (opacity < 1.0f || (m_alphaMask & m_flags) != 0) ? 1u : 0u;
}

// The caller receives a reference of its own and must release it. At the end of the chain the
// result is null with IFX_OK.
IFXRESULT CIFXShaderLitTexture::GetNextShader(LitTextureShaderInterface** next) {
    if (!next)
        return IFX_E_INVALID_POINTER;
    if (m_nextShader)
        m_nextShader->Retain();
    *next = m_nextShader;
    return IFX_OK;
}

// Null cuts the chain here.
IFXRESULT CIFXShaderLitTexture::SetNextShader(LitTextureShaderInterface* next) {
    // Retaining before releasing matters when the same shader is set again: the other order could
    // drop its last reference and leave a dead pointer.
    if (next)
        next->Retain();
    IFXRelease(m_nextShader);
    m_nextShader = next;
    return IFX_OK;
}

// Unlike GetNextShader, this adds no reference, so a caller who keeps the object beyond the
// shader's hold on it must retain it.
IFXRESULT CIFXShaderLitTexture::GetSecondObject(BaseInterface** object) {
    if (!object)
        return IFX_E_INVALID_POINTER;
    *object = m_secondObject;
    return IFX_OK;
}

// Null is refused, so an object once set can be replaced but not removed. The new one is retained
// first in case it is the one already held.
IFXRESULT CIFXShaderLitTexture::SetSecondObject(BaseInterface* object) {
    if (!object)
        return IFX_E_INVALID_POINTER;
    object->Retain();
    IFXRelease(m_secondObject);
    m_secondObject = object;
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::GetRenderPassMask(std::uint32_t* mask) {
    if (!mask)
        return IFX_E_INVALID_POINTER;
    *mask = m_renderPassMask;
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::SetRenderPassMask(std::uint32_t mask) {
    m_renderPassMask = mask;
    return IFX_OK;
}

// Replaces the whole word, including the bit that SetFlagBit12 controls, so a bit set earlier is
// lost unless it is in the new value.
IFXRESULT CIFXShaderLitTexture::SetShaderFlags(std::uint32_t flags) {
    m_flags = flags;
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::SetAlphaTextureMask(std::uint32_t mask) {
    m_alphaMask = mask;
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::SetMaterialId(std::uint32_t id) {
    m_materialId = id;
    return IFX_OK;
}

// Any nonzero argument sets the bit and the other flags stay. From the default 0x10003, turning it
// on gives 0x11003.
void CIFXShaderLitTexture::SetFlagBit12(std::uint32_t on) {
    if (on)
        m_flags |= 1u << 12;
    else
        m_flags &= ~(1u << 12);
}

// No reference is added, and before binding the caller gets null together with IFX_OK.
IFXRESULT CIFXShaderLitTexture::GetSceneGraphPointer(SceneGraphInterface** sceneGraph) {
    if (!sceneGraph)
        return IFX_E_INVALID_POINTER;
    *sceneGraph = m_sceneGraph;
    return IFX_OK;
}

// The lowest set bit from bit 16 up decides: 0x40000 is layer 2, and 0x60000 is layer 1 because
// bit 17 is found before bit 18. Results at or above the layer count are not errors here; the
// layer methods turn them into IFX_E_INVALID_VALUE.
std::uint32_t CIFXShaderLitTexture::ChannelLayer(std::uint32_t code) {
    if (code == 4 || code == 8)
        return kIFXShaderLayerCount + 1;
    for (std::uint32_t n = 0; n < 16; ++n)
        if (code & (1u << (16 + n)))
            return n;
    return kIFXShaderLayerCount;
}

// The texture and blend channel operations know the separate slot and layers
// 0 to 4 by their exact codes.
namespace {

// Gives -1 for the separate slot and -2 for an unknown code. Combined bits match no case, unlike
// in ChannelLayer, and layers from 5 up can be reached only through the layer methods.
int ExactChannel(std::uint32_t code) {
    switch (code) {
    case kIFXChannelSeparate:
        return -1;
    case kIFXChannelLayer0:
        return 0;
    case kIFXChannelLayer1:
        return 1;
    case kIFXChannelLayer2:
        return 2;
    case kIFXChannelLayer3:
        return 3;
    case kIFXChannelLayer4:
        return 4;
    default:
        return -2;
    }
}

} // namespace

// The separate slot has its own member because it is not one of the layers; a negative channel
// that passed the check can only be that slot.
IFXRESULT CIFXShaderLitTexture::GetChannelTexture(std::uint32_t code, std::uint32_t* id) {
    const int channel = ExactChannel(code);
    if (channel == -2)
        return IFX_E_INVALID_VALUE;
    if (!id)
        return IFX_E_INVALID_POINTER;
    *id = channel < 0 ? m_separateTexture : m_texture[channel];
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::GetLayerTexture(std::uint32_t layer, std::uint32_t* id) {
    return GetAt(m_texture, layer, id);
}

// For layers 1 to 4 this also resets modes and the coordinate kind, so a caller with modes or
// kinds of its own must set them after the texture.
IFXRESULT CIFXShaderLitTexture::SetChannelTexture(std::uint32_t code, std::uint32_t id) {
    switch (code) {
    case kIFXChannelSeparate:
        m_separateTexture = id;
        return IFX_OK;
    case kIFXChannelLayer0:
        m_texture[0] = id;
        return IFX_OK;
    case kIFXChannelLayer1:
        m_texture[1] = id;
        m_mode[1] = 2;
        // Giving layer 1 a texture changes layer 0 too, and layer 4 does the same.
        m_mode[0] = 0;
        // The id and modes are already stored at this point, so an error from here doesn't undo
        // them. Kind 5 puts generation code 4 into the record.
        return SetLayerCoordKind(1, 5);
    case kIFXChannelLayer2:
        m_texture[2] = id;
        m_mode[2] = 3;
        // These two equal the constructor's values; writing them again undoes changes made since
        // then.
        m_secondMode[2] = 1;
        m_layerFloat[2] = 0.5f;
        return SetLayerCoordKind(2, 4);
    case kIFXChannelLayer3:
        m_texture[3] = id;
        m_mode[3] = 2;
        return SetLayerCoordKind(3, 0);
    case kIFXChannelLayer4:
        m_texture[4] = id;
        m_mode[4] = 1;
        m_mode[0] = 0;
        return SetLayerCoordKind(4, 6);
    default:
        return IFX_E_INVALID_VALUE;
    }
}

// Stores the id alone, without the mode and coordinate changes that SetChannelTexture makes.
IFXRESULT CIFXShaderLitTexture::SetLayerTexture(std::uint32_t layer, std::uint32_t id) {
    return SetAt(m_texture, layer, id);
}

IFXRESULT CIFXShaderLitTexture::GetChannelBlend(std::uint32_t code, float* blend) {
    const int channel = ExactChannel(code);
    if (channel == -2)
        return IFX_E_INVALID_VALUE;
    if (!blend)
        return IFX_E_INVALID_POINTER;
    *blend = channel < 0 ? m_separateBlend : m_blend[channel];
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::GetLayerBlend(std::uint32_t layer, float* blend) {
    return GetAt(m_blend, layer, blend);
}

// The conditional picks the variable to assign to, so one statement serves both the separate slot
// and the layers. The blend is not clamped.
IFXRESULT CIFXShaderLitTexture::SetChannelBlend(std::uint32_t code, float blend) {
    const int channel = ExactChannel(code);
    if (channel == -2)
        return IFX_E_INVALID_VALUE;
    (channel < 0 ? m_separateBlend : m_blend[channel]) = blend;
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::SetLayerBlend(std::uint32_t layer, float blend) {
    return SetAt(m_blend, layer, blend);
}

// The channel forms from here on turn the code into a layer and leave the checks to the layer
// form. A code without a layer arrives out of range and fails there.
IFXRESULT CIFXShaderLitTexture::GetChannelMode(std::uint32_t code, std::uint32_t* mode) {
    return GetLayerMode(ChannelLayer(code), mode);
}
IFXRESULT CIFXShaderLitTexture::GetLayerMode(std::uint32_t layer, std::uint32_t* mode) {
    return GetAt(m_mode, layer, mode);
}
IFXRESULT CIFXShaderLitTexture::SetChannelMode(std::uint32_t code, std::uint32_t mode) {
    return SetLayerMode(ChannelLayer(code), mode);
}
IFXRESULT CIFXShaderLitTexture::SetLayerMode(std::uint32_t layer, std::uint32_t mode) {
    return SetAt(m_mode, layer, mode);
}
IFXRESULT CIFXShaderLitTexture::GetChannelSecondMode(std::uint32_t code, std::uint32_t* mode) {
    return GetLayerSecondMode(ChannelLayer(code), mode);
}
IFXRESULT CIFXShaderLitTexture::GetLayerSecondMode(std::uint32_t layer, std::uint32_t* mode) {
    return GetAt(m_secondMode, layer, mode);
}
IFXRESULT CIFXShaderLitTexture::SetChannelSecondMode(std::uint32_t code, std::uint32_t mode) {
    return SetLayerSecondMode(ChannelLayer(code), mode);
}
IFXRESULT CIFXShaderLitTexture::SetLayerSecondMode(std::uint32_t layer, std::uint32_t mode) {
    return SetAt(m_secondMode, layer, mode);
}
IFXRESULT CIFXShaderLitTexture::GetChannelFloat(std::uint32_t code, float* value) {
    return GetLayerFloat(ChannelLayer(code), value);
}
IFXRESULT CIFXShaderLitTexture::GetLayerFloat(std::uint32_t layer, float* value) {
    return GetAt(m_layerFloat, layer, value);
}
IFXRESULT CIFXShaderLitTexture::SetChannelFloat(std::uint32_t code, float value) {
    return SetLayerFloat(ChannelLayer(code), value);
}
IFXRESULT CIFXShaderLitTexture::SetLayerFloat(std::uint32_t layer, float value) {
    return SetAt(m_layerFloat, layer, value);
}
IFXRESULT CIFXShaderLitTexture::GetChannelCoordKind(std::uint32_t code, std::uint32_t* kind) {
    return GetLayerCoordKind(ChannelLayer(code), kind);
}
IFXRESULT CIFXShaderLitTexture::GetLayerCoordKind(std::uint32_t layer, std::uint32_t* kind) {
    return GetAt(m_coordKind, layer, kind);
}
IFXRESULT CIFXShaderLitTexture::SetChannelCoordKind(std::uint32_t code, std::uint32_t kind) {
    return SetLayerCoordKind(ChannelLayer(code), kind);
}

// Keeps two views of the setting: the kind as given, for GetLayerCoordKind, and the code derived
// from it in the layer's record.
IFXRESULT CIFXShaderLitTexture::SetLayerCoordKind(std::uint32_t layer, std::uint32_t kind) {
    if (layer >= kIFXShaderLayerCount)
        return IFX_E_INVALID_VALUE;
    m_coordKind[layer] = kind;
    // Only a slot whose creation failed in the constructor is still null here.
    if (!m_uvGenerator[layer]) {
        const IFXRESULT r =
            IFXCreateComponent(CID_CIFXUVGenerator, IID_UVGeneratorInterface, &m_uvGenerator[layer]);
        if (IFXFAILURE(r)) {
            m_uvGenerator[layer] = nullptr;
            return r;
        }
    }
    // Indexed by kind: kind 0 gives 6, which is also a new record's default, kind 2 gives 2 and
    // kind 3 gives 1. The seven entries are why kinds above 6 are refused before the lookup.
    static const std::uint32_t codes[] = {6, 0, 2, 1, 3, 4, 5};
    if (kind > 6)
        return IFX_E_INVALID_VALUE;
    m_record[layer].generationCode = codes[kind];
    return IFX_OK;
}

IFXRESULT CIFXShaderLitTexture::GetChannelTextureMatrix(std::uint32_t code, float** matrix) {
    return GetLayerTextureMatrix(ChannelLayer(code), matrix);
}
// Hands out the record's own 16 floats, not a copy. Writes through the pointer change the shader,
// and it must not be used after the shader is gone.
IFXRESULT CIFXShaderLitTexture::GetLayerTextureMatrix(std::uint32_t layer, float** matrix) {
    if (layer >= kIFXShaderLayerCount)
        return IFX_E_INVALID_VALUE;
    if (!matrix)
        return IFX_E_INVALID_POINTER;
    *matrix = m_record[layer].textureMatrix;
    return IFX_OK;
}
IFXRESULT CIFXShaderLitTexture::SetChannelTextureMatrix(std::uint32_t code, const float* matrix) {
    return SetLayerTextureMatrix(ChannelLayer(code), matrix);
}
IFXRESULT CIFXShaderLitTexture::SetLayerTextureMatrix(std::uint32_t layer, const float* matrix) {
    if (layer >= kIFXShaderLayerCount)
        return IFX_E_INVALID_VALUE;
    if (!matrix)
        return IFX_E_INVALID_POINTER;
    // The caller must supply 16 readable floats; the length can't be checked here.
    std::memcpy(m_record[layer].textureMatrix, matrix, 16 * sizeof(float));
    return IFX_OK;
}
IFXRESULT CIFXShaderLitTexture::GetChannelWrapMatrix(std::uint32_t code, float** matrix) {
    return GetLayerWrapMatrix(ChannelLayer(code), matrix);
}
// As with the texture matrix, the pointer leads straight into the record and lives only as long as
// the shader.
IFXRESULT CIFXShaderLitTexture::GetLayerWrapMatrix(std::uint32_t layer, float** matrix) {
    if (layer >= kIFXShaderLayerCount)
        return IFX_E_INVALID_VALUE;
    if (!matrix)
        return IFX_E_INVALID_POINTER;
    *matrix = m_record[layer].wrapMatrix;
    return IFX_OK;
}
IFXRESULT CIFXShaderLitTexture::SetChannelWrapMatrix(std::uint32_t code, const float* matrix) {
    return SetLayerWrapMatrix(ChannelLayer(code), matrix);
}
// Copies the matrix, so the caller's array may go away afterwards.
IFXRESULT CIFXShaderLitTexture::SetLayerWrapMatrix(std::uint32_t layer, const float* matrix) {
    if (layer >= kIFXShaderLayerCount)
        return IFX_E_INVALID_VALUE;
    if (!matrix)
        return IFX_E_INVALID_POINTER;
    std::memcpy(m_record[layer].wrapMatrix, matrix, 16 * sizeof(float));
    return IFX_OK;
}
IFXRESULT CIFXShaderLitTexture::GetChannelLayerValue(std::uint32_t code, std::uint32_t* value) {
    return GetLayerValue(ChannelLayer(code), value);
}
IFXRESULT CIFXShaderLitTexture::GetLayerValue(std::uint32_t layer, std::uint32_t* value) {
    return GetAt(m_layerValue, layer, value);
}
IFXRESULT CIFXShaderLitTexture::SetChannelLayerValue(std::uint32_t code, std::uint32_t value) {
    return SetLayerValue(ChannelLayer(code), value);
}
IFXRESULT CIFXShaderLitTexture::SetLayerValue(std::uint32_t layer, std::uint32_t value) {
    return SetAt(m_layerValue, layer, value);
}
