// What the exporter and every sub-component ask of the core services.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_CoreServicesInterface = {
    0xAE842701, 0xA9E5, 0x11D3, {0x98, 0xA8, 0x00, 0xA0, 0xC9, 0x90, 0x2D, 0x25}};

// Protected and not virtual, so code holding this interface can't delete through it; a holder
// gives the object up with Release.
class CoreServicesInterface : public BaseInterface {
public:
    virtual IFXRESULT StartUp() = 0;
    virtual IFXRESULT GetScheduler(const IFXGUID& interfaceId, void** out) = 0;
    virtual IFXRESULT GetSceneGraph(const IFXGUID& interfaceId, void** out) = 0;
    virtual IFXRESULT GetBlockQueue(const IFXGUID& interfaceId, void** out) = 0;
    // The caller ends up holding a reference through out and has to release it, as the fuzz entry
    // does once decoding is done.
    virtual IFXRESULT GetImageTools(const IFXGUID& interfaceId, void** out) = 0;
    virtual IFXRESULT GetCoreServicesRef(CoreServicesInterface** out) = 0;
    virtual IFXRESULT GetLanguageTools(const IFXGUID& interfaceId, void** out) = 0;
    virtual IFXRESULT GetOptionFlag(std::uint32_t* out) = 0;
    virtual IFXRESULT SetOptionFlag(std::uint32_t value) = 0;

protected:
    ~CoreServicesInterface() = default;
};
