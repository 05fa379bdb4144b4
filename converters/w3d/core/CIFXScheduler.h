// The scheduler the core services make: nothing of it reaches a file, so it
// only answers its ids and its one call.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/SchedulerInterface.h"

class CIFXScheduler : public IFXComponentT<SchedulerInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(id, out,
                                  {{&IID_SchedulerInterface, static_cast<SchedulerInterface*>(this)},
                                   {&IID_BaseInterface, static_cast<SchedulerInterface*>(this)}});
    }
    IFXRESULT Initialize(CoreServicesInterface*) override { return IFX_OK; }
    IFXRESULT RemoveEntry(std::uint32_t) override { return IFX_OK; }
};
