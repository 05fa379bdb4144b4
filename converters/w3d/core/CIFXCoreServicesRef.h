// A stand-in for the core services that sub-components can hold counted
// without keeping the core services alive: it forwards while it has a target.
#pragma once

#include "converters/w3d/core/CoreServicesLink.h"
#include "converters/w3d/base/IFXComponent.h"

class CIFXCoreServicesRef : public IFXComponentT<CoreServicesInterface, CoreServicesLink> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    IFXRESULT StartUp() override { return IFX_E_UNDEFINED; }
    IFXRESULT GetScheduler(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetSceneGraph(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetBlockQueue(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetImageTools(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetCoreServicesRef(CoreServicesInterface** out) override;
    IFXRESULT GetLanguageTools(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetOptionFlag(std::uint32_t* out) override;
    IFXRESULT SetOptionFlag(std::uint32_t value) override;

    IFXRESULT SetTarget(CoreServicesInterface* target) override {
        m_target = target;
        return IFX_OK;
    }

private:
    CoreServicesInterface* m_target = nullptr; // not counted
};
