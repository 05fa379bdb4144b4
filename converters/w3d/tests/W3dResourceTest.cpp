/*
 * Checks defaults, accepted ranges and derived values of lights, materials, lit texture shaders
 * and motions. The shader tests share ShaderScene, which stores a material and a texture in the
 * palettes of a scene graph and gives the shader the material's id. The shader reaches both
 * through those ids, so opacity, write priority and stamps are checked on the objects the fixture
 * still holds. The other tests create a single object and read its state back through the getters,
 * in several places after a refused call to see that the old value stayed.
 */
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/scene/LightResourceInterface.h"
#include "converters/w3d/resources/LitTextureShaderInterface.h"
#include "converters/w3d/resources/MaterialResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"

#include <gtest/gtest.h>

namespace {

// The range is not set directly: it follows from the attenuation and the colour, and is recomputed
// when the attenuation is set.
TEST(W3dLightResource, RangeAndAttenuation) {
    LightResourceInterface* light = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXLightResource, IID_LightResourceInterface, &light), IFX_OK);
    EXPECT_EQ(light->GetRange(), 1.0e9f);
    EXPECT_EQ(light->GetLightKind(), kIFXPointLight);
    EXPECT_EQ(light->GetLightFlags(), 3);

    const float a[3] = {1.0f, 0.1f, 0.0f};
    ASSERT_EQ(light->SetAttenuation(a), IFX_OK);
    // 0.1 (1 + 0.1 d) = 1 at d = 90. The expected 67.5 is 0.75 of that, the scale in force before
    // the test sets a colour.
    EXPECT_NEAR(light->GetRange(), 67.5f, 1e-3f);

    // All zeros is refused, and so is a single negative term, whatever the others are.
    const float refused[][3] = {{0, 0, 0}, {-1, 1, 1}, {1, -0.5f, 0}};
    for (const auto& r : refused)
        EXPECT_EQ(light->SetAttenuation(r), IFX_E_INVALID_VALUE);
    float kept[3];
    EXPECT_EQ(light->GetAttenuation(kept), IFX_OK);
    // The refused calls left the earlier attenuation in place.
    EXPECT_EQ(kept[1], 0.1f);
    EXPECT_EQ(light->SetAttenuation(nullptr), IFX_E_INVALID_POINTER);

    // A quadratic term: 0.1 (1 + 0.1 d^2) = 1 at d = sqrt(90), scaled by red.
    light->SetLightColour(1.0f, 0.0f, 0.0f, 0.5f);
    const float q[3] = {1.0f, 0.0f, 0.1f};
    ASSERT_EQ(light->SetAttenuation(q), IFX_OK);
    EXPECT_NEAR(light->GetRange(), 9.48683f, 1e-3f);
    float rgba[4];
    // The getter returns the pointer it was given, so the call can be used as an expression.
    EXPECT_EQ(light->GetLightColour(rgba), rgba);
    EXPECT_EQ(rgba[0], 1.0f);
    EXPECT_EQ(rgba[1], 0.0f);
    // The colour was set with 0.5 as its fourth value, but 1 is read back.
    EXPECT_EQ(rgba[3], 1.0f);
    light->Release();
}

TEST(W3dMaterial, DefaultsAndRanges) {
    MaterialResourceInterface* m = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMaterialResource, IID_MaterialResourceInterface, &m), IFX_OK);
    EXPECT_EQ(m->GetMaterialAttributes(), 0x3Fu);
    float v = 0;
    EXPECT_EQ(m->SetOpacity(1.5f), IFX_E_INVALID_VALUE);
    // The upper bound itself is accepted; 1.5 above is not.
    EXPECT_EQ(m->SetOpacity(1.0f), IFX_OK);
    EXPECT_EQ(m->SetShininess(-0.1f), IFX_E_INVALID_VALUE);
    EXPECT_EQ(m->GetShininess(&v), IFX_OK);
    // The refused negative value leaves the default of 0.3.
    EXPECT_EQ(v, 0.3f);
    float rgb[3];
    EXPECT_EQ(m->GetDiffuse(rgb), IFX_OK);
    EXPECT_EQ(rgb[0], 0.5f);
    EXPECT_EQ(m->GetDiffuse(nullptr), IFX_E_INVALID_POINTER);
    m->Release();
}

// Keeps a reference to each object it creates, so a test can look at the material and texture
// directly while the shader sees them only by id.
struct ShaderScene {
    SceneGraphInterface* graph = nullptr;
    PaletteInterface* materials = nullptr;
    PaletteInterface* textures = nullptr;
    MaterialResourceInterface* material = nullptr;
    SceneElementInterface* texture = nullptr;
    LitTextureShaderInterface* shader = nullptr;
    std::uint32_t materialId = 0, textureId = 0;
    ShaderScene() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXSceneGraph, IID_SceneGraphInterface, &graph), IFX_OK);
        EXPECT_EQ(graph->BindCoreServices(nullptr), IFX_OK);
        graph->GetPalette(kIFXMaterialPalette, &materials);
        graph->GetPalette(kIFXTexturePalette, &textures);
        EXPECT_EQ(IFXCreateComponent(CID_CIFXMaterialResource, IID_MaterialResourceInterface, &material),
                  IFX_OK);
        // Bound to the same graph as the shader, whose palettes lead to it and whose change
        // counter its stamps are checked against.
        material->BindSceneGraph(graph);
        materials->AddText("Red", &materialId);
        materials->SetResource(materialId, material);
        // Any scene element stands in for a texture here.
        EXPECT_EQ(IFXCreateComponent(CID_CIFXMixerConstruct, IID_SceneElementInterface, &texture), IFX_OK);
        texture->BindSceneGraph(graph);
        textures->AddText("Bricks", &textureId);
        textures->SetResource(textureId, texture);
        EXPECT_EQ(IFXCreateComponent(CID_CIFXShaderLitTexture, IID_LitTextureShaderInterface, &shader),
                  IFX_OK);
        EXPECT_EQ(shader->BindSceneGraph(graph), IFX_OK);
        // Only the material is connected. A test that wants the texture used has to put textureId
        // on a layer itself.
        shader->SetMaterialId(materialId);
    }
    ~ShaderScene() {
        IFXRelease(shader);
        IFXRelease(texture);
        IFXRelease(material);
        IFXRelease(textures);
        IFXRelease(materials);
        IFXRelease(graph);
    }
};

TEST(W3dLitTextureShader, ChannelTextures) {
    ShaderScene s;
    std::uint32_t v = 0;
    ASSERT_EQ(s.shader->SetChannelTexture(kIFXChannelLayer1, 7), IFX_OK);
    EXPECT_EQ(s.shader->GetLayerTexture(1, &v), IFX_OK);
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(s.shader->GetLayerMode(0, &v), IFX_OK);
    // Setting a texture on layer 1 leaves the mode of layer 0 at 0.
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(s.shader->GetLayerCoordKind(1, &v), IFX_OK);
    EXPECT_EQ(v, 5u);

    // A second, fresh shader, so nothing set on the first one can influence the modes read here.
    // It needs no scene graph for these calls.
    LitTextureShaderInterface* other = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXShaderLitTexture, IID_LitTextureShaderInterface, &other), IFX_OK);
    ASSERT_EQ(other->SetChannelTexture(kIFXChannelLayer0, 7), IFX_OK);
    EXPECT_EQ(other->GetLayerTexture(0, &v), IFX_OK);
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(other->GetLayerMode(0, &v), IFX_OK);
    // A texture on layer 0 also sets that layer's mode, here to 2.
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(other->GetLayerTexture(1, &v), IFX_OK);
    EXPECT_EQ(v, 0u);
    // The value has two layer bits set, and 4 on the next call has none; both are refused because
    // neither names a single layer.
    EXPECT_EQ(other->SetChannelTexture(0x30000, 1), IFX_E_INVALID_VALUE);
    EXPECT_EQ(other->SetChannelMode(4, 1), IFX_E_INVALID_VALUE);
    // 0x80000 is three bits above 0x10000, the bit of layer 0, so this is layer 3. The extra low
    // bit 0x10 does not get in the way.
    EXPECT_EQ(other->SetChannelMode(0x80010, 9), IFX_OK);
    EXPECT_EQ(other->GetLayerMode(3, &v), IFX_OK);
    EXPECT_EQ(v, 9u);
    EXPECT_EQ(other->GetLayerTexture(8, &v), IFX_E_INVALID_VALUE);
    EXPECT_EQ(other->SetLayerCoordKind(2, 9), IFX_E_INVALID_VALUE);
    EXPECT_EQ(other->GetLayerCoordKind(2, &v), IFX_OK);
    EXPECT_EQ(v, 9u);
    other->Release();
}

// An opacity below 1 counts only with the material's switch on, while an alpha texture counts only
// on a layer in use.
TEST(W3dLitTextureShader, Transparency) {
    ShaderScene s;
    const struct {
        float opacity;
        std::uint32_t transparencySwitch, alphaMask, expected;
    } cases[] = {
        {1.0f, 1, 0, 0},       {0.5f, 1, 0, 1},
        {0.5f, 0, 0, 0},       {1.0f, 1, 0x10000, 1}, // layer 0 holds alpha and is in use
        {1.0f, 1, 0x20000, 0},                        // layer 1 holds alpha but is not in use
    };
    for (const auto& c : cases) {
        // Changed on the material and not on the shader, so the answer has to come from the
        // material's state at the time of the call.
        s.material->SetOpacity(c.opacity);
        s.material->SetTransparencySwitch(c.transparencySwitch);
        s.shader->SetAlphaTextureMask(c.alphaMask);
        EXPECT_EQ(s.shader->IsTransparent(), c.expected) << c.opacity << " " << c.alphaMask;
    }
    // No material has this id. The question is then answered with 0 and not with an error.
    s.shader->SetMaterialId(77);
    EXPECT_EQ(s.shader->IsTransparent(), 0u);
}

TEST(W3dLitTextureShader, PriorityAndStampReachMaterialAndTextures) {
    ShaderScene s;
    // Has to come first: the priority and the stamp are passed on to the textures that sit on
    // layers at the time of the call.
    ASSERT_EQ(s.shader->SetLayerTexture(0, s.textureId), IFX_OK);
    s.shader->SetWritePriority(10, 0, 0);
    EXPECT_EQ(s.shader->GetWritePriority(), 10u);
    EXPECT_EQ(s.material->GetWritePriority(), 10u);
    // The material gets the shader's 10 unchanged, while the texture gets 30 more.
    EXPECT_EQ(s.texture->GetWritePriority(), 40u);

    // The counter moves on first, so stamps taken while the scene was built can't pass for the new
    // one.
    ASSERT_EQ(s.graph->AdvanceChangeCounter(), IFX_OK);
    ASSERT_EQ(s.shader->TakeStamp(), IFX_OK);
    std::uint32_t current = 0;
    s.texture->HasCurrentStamp(&current);
    EXPECT_EQ(current, 1u);
    s.material->HasCurrentStamp(&current);
    EXPECT_EQ(current, 1u);

    LitTextureShaderInterface* loose = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXShaderLitTexture, IID_LitTextureShaderInterface, &loose), IFX_OK);
    // Without a scene graph the stamp is an error, but the transparency question still gets a
    // plain 0.
    EXPECT_EQ(loose->TakeStamp(), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(loose->IsTransparent(), 0u);
    loose->Release();
}

} // namespace

#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/resources/MotionResourceInterface.h"

namespace {

TEST(W3dMotionResource, TracksAndKeyFrames) {
    MotionResourceInterface* m = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMotionResource, IID_MotionResourceInterface, &m), IFX_OK);
    std::uint32_t n = 9;
    // The motion is created by binding, so even counting tracks fails before it.
    EXPECT_EQ(m->TrackCount(&n), IFX_E_NOT_INITIALIZED);
    // A null scene graph is enough to make the motion usable.
    ASSERT_EQ(m->BindSceneGraph(nullptr), IFX_OK);
    EXPECT_EQ(m->GetMotion()->GetName(), "motion");
    EXPECT_EQ(m->TrackCount(&n), IFX_OK);
    EXPECT_EQ(n, 0u);
    float d = 9;
    EXPECT_EQ(m->GetDuration(&d), IFX_OK);
    EXPECT_EQ(d, 0.0f);

    IFXString walk("Walk"), run("Run");
    std::uint32_t first = 0, second = 0, found = 9;
    ASSERT_EQ(m->AddTrack(&walk, &first), IFX_OK);
    // Equal names are allowed and make separate tracks, numbered from 0; a search by name gives
    // the first of them.
    ASSERT_EQ(m->AddTrack(&walk, &second), IFX_OK);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(m->FindTrack(&walk, &found), IFX_OK);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(m->FindTrack(&run, &found), IFX_E_BAD_INDEX);

    // The frames are given out of time order, and two of them are only 0.005 apart.
    IFXKeyFrame frames[3];
    frames[0].time = 1.0f;
    frames[1].time = 1.005f;
    frames[1].translation[0] = 2.0f;
    frames[2].time = 0.5f;
    ASSERT_EQ(m->InsertKeyFrames(0, 3, frames), IFX_OK);
    EXPECT_EQ(m->KeyFrameCount(0, &n), IFX_OK);
    // The frame at 1.005 takes the place of the one at 1.0, so two of the three remain, sorted by
    // time. The translation read below confirms that the later one won.
    EXPECT_EQ(n, 2u);
    IFXKeyFrame out[2];
    ASSERT_EQ(m->GetKeyFrames(0, 0, 2, out), IFX_OK);
    EXPECT_EQ(out[0].time, 0.5f);
    EXPECT_EQ(out[1].time, 1.005f);
    EXPECT_EQ(out[1].translation[0], 2.0f);
    EXPECT_EQ(m->GetDuration(&d), IFX_OK);
    // Measured from the first key frame to the last and not from zero: 1.005 - 0.5.
    EXPECT_FLOAT_EQ(d, 0.505f);
    // Frames 1 and 2 are asked for but only 0 and 1 exist; the request is refused as a whole and
    // not shortened.
    EXPECT_EQ(m->GetKeyFrames(0, 1, 2, out), IFX_E_BAD_INDEX);
    EXPECT_EQ(m->KeyFrameCount(5, &n), IFX_E_BAD_INDEX);
    EXPECT_EQ(m->GetFrameAt(0, 1.0f, out), IFX_E_UNSUPPORTED);
    m->Release();
}

} // namespace
