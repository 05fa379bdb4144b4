// The scheduler the core services make; nothing of it reaches a file.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

class CoreServicesInterface;

inline constexpr IFXGUID IID_SchedulerInterface = {
    0x62A0A340, 0x556C, 0x11D3, {0xA9, 0x24, 0x00, 0xA0, 0xC9, 0x77, 0xEB, 0x2F}};

class SchedulerInterface : public BaseInterface {
public:
    virtual IFXRESULT Initialize(CoreServicesInterface* coreServicesRef) = 0;
    // Takes back an entry a node still held when it went.
    virtual IFXRESULT RemoveEntry(std::uint32_t entry) = 0;

protected:
    ~SchedulerInterface() = default;
};
