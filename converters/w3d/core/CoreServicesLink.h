// The second face of the core services reference: where its target is set.
#pragma once

#include "converters/w3d/core/CoreServicesInterface.h"

inline constexpr IFXGUID IID_CoreServicesLink = {
    0xB47CC271, 0xAD04, 0x11D3, {0x98, 0xA9, 0x00, 0xA0, 0xC9, 0x90, 0x2D, 0x25}};

class CoreServicesLink : public BaseInterface {
public:
    // Kept without a reference; null clears it.
    virtual IFXRESULT SetTarget(CoreServicesInterface* target) = 0;

protected:
    ~CoreServicesLink() = default;
};
