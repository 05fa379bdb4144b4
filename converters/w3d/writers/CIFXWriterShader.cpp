/*
 * Walks a shader and the shaders chained behind it, queueing one block for each, all under the
 * name passed in. A block holds the flags and the alpha texture mask, then the material name and
 * the texture layers that the flags announce. Materials and textures are referred to by the names
 * their ids have in the scene graph's palettes.
 */
#include "converters/w3d/writers/CIFXWriterShader.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/resources/LitTextureShaderInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"

namespace {

// Expects 16 readable floats and writes them in memory order, stopping at the first failure.
IFXRESULT PutMatrix(BitStreamInterface* s, const float* m) {
    IFXRESULT r = IFX_OK;
    for (int i = 0; i < 16 && IFXSUCCESS(r); ++i)
        r = s->PutF32(m[i]);
    return r;
}

} // namespace

// Only lit-texture shaders exist in this system; a shader of another kind
// ends the walk as an unsupported one.
IFXRESULT CIFXWriterShader::Write(BaseInterface* object, const IFXString* name) {
    IFXRESULT r = CheckWrite(object, name);
    LitTextureShaderInterface* shader = nullptr;
    if (IFXSUCCESS(r))
        r = object->GetInterface(IID_LitTextureShaderInterface, reinterpret_cast<void**>(&shader));
    if (IFXFAILURE(r))
        return r;
    SceneGraphInterface* graph = nullptr;
    r = GetSceneGraph(&graph);
    // A chain that comes back on itself is written once round.
    for (std::uint32_t walked = 0; shader && IFXSUCCESS(r) && walked < 1024; ++walked) {
        BitStreamInterface* s = nullptr;
        r = NewStream(&s);
        // One reading of the flags is both written and used for the tests below, so the announced
        // parts and the written parts agree.
        const std::uint32_t flags = shader->GetShaderFlags();
        if (IFXSUCCESS(r))
            r = s->PutString(*name);
        if (IFXSUCCESS(r))
            r = s->PutU32(flags);
        if (IFXSUCCESS(r))
            r = s->PutU32(shader->GetAlphaTextureMask());
        // The material name is present only when bit 0 is set; there is no empty placeholder.
        if (IFXSUCCESS(r) && (flags & 1u)) {
            IFXString material;
            r = NameAt(graph, kIFXMaterialPalette, shader->GetMaterialId(), &material);
            if (IFXSUCCESS(r))
                r = s->PutString(material);
        }
        for (std::uint32_t i = 0; i < kIFXShaderLayerCount && IFXSUCCESS(r); ++i) {
            // Layer i is switched on by bit 16 + i, and a layer that is off writes nothing. Flags
            // of 0x00050001 mean a material plus layers 0 and 2.
            if (!(flags & (1u << (16 + i))))
                continue;
            std::uint32_t texture = 0, mode = 0, secondMode = 0, kind = 0, eighth = 0;
            float blend = 1.0f, layerFloat = 0;
            float* textureMatrix = nullptr;
            float* wrapMatrix = nullptr;
            shader->GetLayerTexture(i, &texture);
            shader->GetLayerBlend(i, &blend);
            shader->GetLayerMode(i, &mode);
            shader->GetLayerSecondMode(i, &secondMode);
            shader->GetLayerFloat(i, &layerFloat);
            shader->GetLayerCoordKind(i, &kind);
            // The matrix getters hand back pointers to the 16 floats, not copies in local arrays.
            shader->GetLayerTextureMatrix(i, &textureMatrix);
            shader->GetLayerWrapMatrix(i, &wrapMatrix);
            shader->GetLayerValue(i, &eighth);
            IFXString textureName;
            r = NameAt(graph, kIFXTexturePalette, texture, &textureName);
            if (IFXSUCCESS(r))
                r = s->PutString(textureName);
            if (IFXSUCCESS(r))
                r = s->PutF32(blend);
            // Only the low byte of the modes, the coordinate kind and the last value is kept:
            // 0x102 would be written as 0x02.
            if (IFXSUCCESS(r))
                r = s->PutU8(mode & 0xFFu);
            if (IFXSUCCESS(r))
                r = s->PutU8(secondMode & 0xFFu);
            if (IFXSUCCESS(r))
                r = s->PutF32(layerFloat);
            if (IFXSUCCESS(r))
                r = s->PutU8(kind & 0xFFu);
            if (IFXSUCCESS(r))
                r = PutMatrix(s, textureMatrix);
            if (IFXSUCCESS(r))
                r = PutMatrix(s, wrapMatrix);
            if (IFXSUCCESS(r))
                r = s->PutU8(eighth & 0xFFu);
        }
        if (IFXSUCCESS(r))
            r = Queue(s, kIFXLitTextureShaderBlock);
        IFXRelease(s);
        LitTextureShaderInterface* next = nullptr;
        if (IFXSUCCESS(r))
            r = shader->GetNextShader(&next);
        // The next shader is fetched before this one is let go, since the release may destroy it.
        // After a failure next stays null and the walk ends.
        shader->Release();
        shader = next;
    }
    // Covers a walk that stops with a shader still in hand, as when the scene graph could not be
    // had or the count ran out.
    IFXRelease(shader);
    IFXRelease(graph);
    return r;
}
