// The default entry of the mixer palette: a scene element with no contents
// that reach a file.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"

inline constexpr IFXGUID IID_MixerConstructInterface = {
    0xDCDB21A2, 0x528A, 0x11D4, {0xBE, 0x4C, 0x00, 0xA0, 0xC9, 0xD6, 0xAB, 0x25}};

class CIFXMixerConstruct : public IFXComponentT<IFXSceneElementT<SceneElementInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        auto* element = static_cast<SceneElementInterface*>(this);
        return IFXAnswerInterface(id, out,
                                  {{&IID_MixerConstructInterface, element},
                                   {&IID_SceneElementInterface, element},
                                   {&IID_BaseInterface, element}});
    }
};
