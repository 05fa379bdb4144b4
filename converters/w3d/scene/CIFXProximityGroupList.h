// Every node's proximity list; it serves picking only, so it just lives.
#pragma once

#include "converters/w3d/base/IFXComponent.h"

inline constexpr IFXGUID IID_ProximityGroupListInterface = {
    0xB800CF33, 0x0043, 0x11D4, {0x94, 0xCE, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

class CIFXProximityGroupList : public IFXComponentT<BaseInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(id, out,
                                  {{&IID_ProximityGroupListInterface, this}, {&IID_BaseInterface, this}});
    }
};
