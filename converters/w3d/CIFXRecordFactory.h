// The scene graph's record factory, kept by the lit-texture shaders' layers
// for the render path; the writer never draws, so it only lives and is counted.
#pragma once

#include "converters/w3d/IFXComponent.h"

class CIFXRecordFactory : public IFXComponentT<BaseInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(id, out, {{&IID_BaseInterface, this}});
    }
};
