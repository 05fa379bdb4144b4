// A lit-texture shader: a material and up to eight texture layers; its stamp
// and write priority reach the material and textures it names.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/resources/LitTextureShaderInterface.h"

// Ties together the shader's own settings, references to other objects and the state of its
// layers. Materials and textures are held as ids and looked up on demand, while the next shader,
// second object and coordinate generators are counted references released by the destructor.
// Simple accessors are inline; those that check input or manage references are in the source file.
class CIFXShaderLitTexture : public IFXComponentT<IFXSceneElementT<LitTextureShaderInterface>> {
public:
    CIFXShaderLitTexture();

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    // Call this before TakeStamp, SetWritePriority or IsTransparent if they are to reach the
    // material; unbound, the first two act on this shader alone and the last gives 0.
    IFXRESULT BindSceneGraph(SceneGraphInterface* sceneGraph) override;
    IFXRESULT TakeStamp() override;
    void SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) override;

    std::uint32_t GetShaderValue() override { return m_values[0]; }
    void SetShaderValue(std::uint32_t value) override { m_values[0] = value; }
    // Has no setter beside it, so it keeps giving the initial 1.
    std::uint32_t GetSecondShaderValue() override { return m_values[1]; }
    std::uint32_t IsTransparent() override;
    std::uint32_t GetBaseValue() override { return m_baseValue; }
    void SetBaseValue(std::uint32_t value) override { m_baseValue = value; }
    IFXRESULT GetNextShader(LitTextureShaderInterface** next) override;
    IFXRESULT SetNextShader(LitTextureShaderInterface* next) override;
    IFXRESULT GetSecondObject(BaseInterface** object) override;
    IFXRESULT SetSecondObject(BaseInterface* object) override;
    IFXRESULT GetRenderPassMask(std::uint32_t* mask) override;
    IFXRESULT SetRenderPassMask(std::uint32_t mask) override;
    // This class holds the settings only; a caller that tries to apply the shader must expect
    // failure.
    IFXRESULT Apply(void*) override { return IFX_E_UNSUPPORTED; }
    std::uint32_t GetShaderFlags() override { return m_flags; }
    IFXRESULT SetShaderFlags(std::uint32_t flags) override;
    std::uint32_t GetAlphaTextureMask() override { return m_alphaMask; }
    IFXRESULT SetAlphaTextureMask(std::uint32_t mask) override;
    std::uint32_t GetMaterialId() override { return m_materialId; }
    IFXRESULT SetMaterialId(std::uint32_t id) override;
    IFXRESULT GetChannelTexture(std::uint32_t code, std::uint32_t* id) override;
    IFXRESULT GetLayerTexture(std::uint32_t layer, std::uint32_t* id) override;
    IFXRESULT SetChannelTexture(std::uint32_t code, std::uint32_t id) override;
    IFXRESULT SetLayerTexture(std::uint32_t layer, std::uint32_t id) override;
    IFXRESULT GetChannelBlend(std::uint32_t code, float* blend) override;
    IFXRESULT GetLayerBlend(std::uint32_t layer, float* blend) override;
    IFXRESULT SetChannelBlend(std::uint32_t code, float blend) override;
    IFXRESULT SetLayerBlend(std::uint32_t layer, float blend) override;
    IFXRESULT GetChannelMode(std::uint32_t code, std::uint32_t* mode) override;
    IFXRESULT GetLayerMode(std::uint32_t layer, std::uint32_t* mode) override;
    IFXRESULT SetChannelMode(std::uint32_t code, std::uint32_t mode) override;
    IFXRESULT SetLayerMode(std::uint32_t layer, std::uint32_t mode) override;
    IFXRESULT GetChannelSecondMode(std::uint32_t code, std::uint32_t* mode) override;
    IFXRESULT GetLayerSecondMode(std::uint32_t layer, std::uint32_t* mode) override;
    IFXRESULT SetChannelSecondMode(std::uint32_t code, std::uint32_t mode) override;
    IFXRESULT SetLayerSecondMode(std::uint32_t layer, std::uint32_t mode) override;
    IFXRESULT GetChannelFloat(std::uint32_t code, float* value) override;
    IFXRESULT GetLayerFloat(std::uint32_t layer, float* value) override;
    IFXRESULT SetChannelFloat(std::uint32_t code, float value) override;
    IFXRESULT SetLayerFloat(std::uint32_t layer, float value) override;
    IFXRESULT GetChannelCoordKind(std::uint32_t code, std::uint32_t* kind) override;
    IFXRESULT GetLayerCoordKind(std::uint32_t layer, std::uint32_t* kind) override;
    IFXRESULT SetChannelCoordKind(std::uint32_t code, std::uint32_t kind) override;
    IFXRESULT SetLayerCoordKind(std::uint32_t layer, std::uint32_t kind) override;
    IFXRESULT GetChannelTextureMatrix(std::uint32_t code, float** matrix) override;
    IFXRESULT GetLayerTextureMatrix(std::uint32_t layer, float** matrix) override;
    IFXRESULT SetChannelTextureMatrix(std::uint32_t code, const float* matrix) override;
    IFXRESULT SetLayerTextureMatrix(std::uint32_t layer, const float* matrix) override;
    IFXRESULT GetChannelWrapMatrix(std::uint32_t code, float** matrix) override;
    IFXRESULT GetLayerWrapMatrix(std::uint32_t layer, float** matrix) override;
    IFXRESULT SetChannelWrapMatrix(std::uint32_t code, const float* matrix) override;
    IFXRESULT SetLayerWrapMatrix(std::uint32_t layer, const float* matrix) override;
    IFXRESULT GetChannelLayerValue(std::uint32_t code, std::uint32_t* value) override;
    IFXRESULT GetLayerValue(std::uint32_t layer, std::uint32_t* value) override;
    IFXRESULT SetChannelLayerValue(std::uint32_t code, std::uint32_t value) override;
    IFXRESULT SetLayerValue(std::uint32_t layer, std::uint32_t value) override;
    // The shift and mask give exactly 0 or 1, so 0x11003 gives 1 and 0x10003 gives 0.
    std::uint32_t GetFlagBit12() override { return (m_flags >> 12) & 1u; }
    void SetFlagBit12(std::uint32_t on) override;
    IFXRESULT GetSceneGraphPointer(SceneGraphInterface** sceneGraph) override;

protected:
    // Protected, so outside code can't delete the shader or make one as a local variable; it has
    // to drop its reference instead.
    ~CIFXShaderLitTexture() override;

private:
    // Coordinate settings of one layer in a single block. The matrices have no initialisers and
    // hold nothing usable until the shader's constructor makes them identity.
    struct LayerRecord {
        // Derived from m_coordKind through the table in SetLayerCoordKind. The default 6 matches
        // kind 0, so the two agree from the start and must be changed together.
        std::uint32_t generationCode = 6;
        std::uint32_t zero = 0;
        // The record's own index in m_record, written by the constructor.
        std::uint32_t layer = 0;
        // Null until a scene graph is bound; the shader's destructor doesn't release it.
        BaseInterface* recordFactory = nullptr;
        float textureMatrix[16];
        float wrapMatrix[16];
    };

    // The layer of a per-array channel code; kIFXShaderLayerCount when none.
    static std::uint32_t ChannelLayer(std::uint32_t code);
    // Calls a per-element action on the material and the layers' textures.
    template <class Action> void ForEachNamed(Action action);

    // Starts with all 32 bits set.
    std::uint32_t m_renderPassMask = 0xFFFFFFFFu;
    // SetShaderValue writes only the first entry.
    std::uint32_t m_values[2] = {1, 1};
    // Owned reference, null at the end of the chain.
    LitTextureShaderInterface* m_nextShader = nullptr;
    // Owned reference that GetSecondObject lends out without adding another.
    BaseInterface* m_secondObject = nullptr;
    std::uint32_t m_baseValue = 0;
    // Bits 0, 1 and 16 are on by default. Bit 12 has its own accessors, and IsTransparent compares
    // the word with m_alphaMask.
    std::uint32_t m_flags = 0x10003;
    std::uint32_t m_alphaMask = 0;
    // An id in the material palette, resolved again whenever the material is needed.
    std::uint32_t m_materialId = 0;
    // Ids in the texture palette; 0 means the layer has none.
    std::uint32_t m_texture[kIFXShaderLayerCount] = {};
    float m_blend[kIFXShaderLayerCount];
    std::uint32_t m_mode[kIFXShaderLayerCount];
    std::uint32_t m_secondMode[kIFXShaderLayerCount];
    // Kinds as the caller gave them; the translated codes are in m_record.
    std::uint32_t m_coordKind[kIFXShaderLayerCount] = {};
    float m_layerFloat[kIFXShaderLayerCount];
    // Owned references. An entry is null if its creation failed, so test it before use.
    BaseInterface* m_uvGenerator[kIFXShaderLayerCount] = {};
    // The matrix getters return pointers into this array, so it must stay in place for the
    // shader's lifetime.
    LayerRecord m_record[kIFXShaderLayerCount];
    std::uint32_t m_layerValue[kIFXShaderLayerCount];
    // The slot behind kIFXChannelSeparate, kept outside the layer arrays so that no layer number
    // reaches it.
    std::uint32_t m_separateTexture = 0;
    float m_separateBlend = 1.0f;
};
