// A light node; its resource lives in the light palette.
#pragma once

#include "converters/w3d/scene/CIFXNode.h"
#include "converters/w3d/scene/LightInterface.h"

class CIFXLight : public IFXComponentT<CIFXNode<LightInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override;
    IFXRESULT TakeStamp() override;
    void SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) override;
    IFXRESULT GetLightResource(LightResourceInterface** resource) override;
    IFXRESULT GetLightResourceId(std::uint32_t* id) override;
    IFXRESULT SetLightResourceId(std::uint32_t id) override;
    IFXRESULT EnableOnDevice(void*, std::uint32_t) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT ApplyToDevice(void*, std::uint32_t) override { return IFX_E_UNSUPPORTED; }

protected:
    ~CIFXLight() override { DestroyNode(); }

private:
    // The resource's element face, or null for a bad id or an empty entry.
    SceneElementInterface* ResourceElement();

    std::uint32_t m_lightResourceId = 0;
};
