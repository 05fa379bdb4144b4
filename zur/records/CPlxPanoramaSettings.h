// The output settings of the VR panoramas: rendering and compression with a
// resolution level.
#pragma once

#include "zur/records/CCompressionSettings.h"
#include "zur/records/CPlxRenderSettings.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxPanoramaSettings {
public:
    explicit CPlxPanoramaSettings(CPlxMgr* manager);
    CPlxPanoramaSettings(const CPlxPanoramaSettings&) = delete;
    CPlxPanoramaSettings& operator=(const CPlxPanoramaSettings&) = delete;

    virtual const CPlxRenderSettings* getRenderSettings() const { return &m_render; }
    virtual CPlxRenderSettings* getRenderSettings() { return &m_render; }
    virtual const CCompressionSettings* getCompressionSettings() const { return &m_compression; }
    virtual CCompressionSettings* getCompressionSettings() { return &m_compression; }
    virtual int getResolution() { return m_resolution; }
    // 0 or above; a clip warns through the rendering part's manager.
    virtual bool setResolution(int value);
    AVZUR_RESERVED_SLOTS

private:
    CPlxRenderSettings m_render;
    CCompressionSettings m_compression;
    int m_resolution = 1;
};

} // namespace AvZur
