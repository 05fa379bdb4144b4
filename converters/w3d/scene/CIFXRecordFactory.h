// The scene graph's record factory, kept by the lit-texture shaders' layers
// for the render path; it also makes the compiled meshes, laid out
// interleaved (layout kind 0).
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/mesh/IFXMeshFactory.h"

class CIFXRecordFactory : public IFXComponentT<BaseInterface>, public IFXMeshFactory {
public:
    CIFXRecordFactory() : IFXMeshFactory(0) {}
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(id, out, {{&IID_BaseInterface, this}});
    }
};
