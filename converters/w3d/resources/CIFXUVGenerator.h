// A shader layer's texture coordinate generator; it serves drawing only.
#pragma once

#include "converters/w3d/base/IFXComponent.h"

// The constant is inline, so the sources that include this header share one definition, and taking
// its address, as GetInterface does, gives the same object in each.
inline constexpr IFXGUID CID_CIFXUVGenerator = {
    0xE1969930, 0xB25D, 0x11D3, {0xA0, 0xEB, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};
inline constexpr IFXGUID IID_UVGeneratorInterface = {
    0xE1969931, 0xB25D, 0x11D3, {0xA0, 0xEB, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

class CIFXUVGenerator : public IFXComponentT<BaseInterface> {
public:
    // Both ids answer with this same object, and the class adds no calls of its own, so a holder
    // of either id can use only what the base interface offers.
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(id, out, {{&IID_UVGeneratorInterface, this}, {&IID_BaseInterface, this}});
    }
};
