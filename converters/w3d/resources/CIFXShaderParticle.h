// The scene graph's particle shader: bound to the scene graph and handed out
// by it, never written.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"

inline constexpr IFXGUID IID_ParticleShaderInterface = {
    0xF8A913C2, 0x2929, 0x11D4, {0x94, 0xDF, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};
// Has the same value as the local id in CIFXShaderLitTexture.cpp, so one id can ask either kind of
// shader for its interface.
inline constexpr IFXGUID IID_ShaderInterface = {
    0xC941D4E1, 0xCF85, 0x11D3, {0x94, 0xBC, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

// Adds no state of its own and answers four ids with one SceneElementInterface pointer, so the
// particle id identifies the type but gives no further methods.
class CIFXShaderParticle : public IFXComponentT<IFXSceneElementT<SceneElementInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        auto* element = static_cast<SceneElementInterface*>(this);
        return IFXAnswerInterface(id, out,
                                  {{&IID_ParticleShaderInterface, element},
                                   {&IID_ShaderInterface, element},
                                   {&IID_SceneElementInterface, element},
                                   {&IID_BaseInterface, element}});
    }
};
