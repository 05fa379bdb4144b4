// The texture id manager the core services make; nothing is called on it.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/TextureIdManagerInterface.h"

class CIFXTextureIdManager : public IFXComponentT<TextureIdManagerInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(
            id, out,
            {{&IID_TextureIdManagerInterface, static_cast<TextureIdManagerInterface*>(this)},
             {&IID_BaseInterface, static_cast<TextureIdManagerInterface*>(this)}});
    }
};
