// Every node's model group; it serves drawing only, so it just lives.
#pragma once

#include "converters/w3d/base/IFXComponent.h"

inline constexpr IFXGUID IID_ModelGroupInterface = {
    0x79EFB235, 0x0059, 0x11D4, {0x94, 0xCE, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

class CIFXModelGroup : public IFXComponentT<BaseInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(id, out, {{&IID_ModelGroupInterface, this}, {&IID_BaseInterface, this}});
    }
};
