// The output settings of the parallel views: rendering and compression with
// a scale and a resolution.
#pragma once

#include "zur/records/CCompressionSettings.h"
#include "zur/records/CPlxRenderSettings.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxParallelViewsSettings {
public:
    explicit CPlxParallelViewsSettings(CPlxMgr* manager);
    CPlxParallelViewsSettings(const CPlxParallelViewsSettings&) = delete;
    CPlxParallelViewsSettings& operator=(const CPlxParallelViewsSettings&) = delete;

    virtual const CPlxRenderSettings* getRendering() const { return &m_render; }
    virtual CPlxRenderSettings* getRendering() { return &m_render; }
    virtual const CCompressionSettings* getCompression() const { return &m_compression; }
    virtual CCompressionSettings* getCompression() { return &m_compression; }
    virtual bool getScaleOn() { return m_scaleOn; }
    virtual void setScaleOn(bool value) { m_scaleOn = value; }
    virtual int getScale() { return m_scale; }
    // 0 or above; a clip warns through the rendering part's manager.
    virtual bool setScale(int value);
    virtual int getResolution() { return m_resolution; }
    virtual bool setResolution(int value);
    AVZUR_RESERVED_SLOTS

private:
    CPlxRenderSettings m_render;
    CCompressionSettings m_compression;
    bool m_scaleOn = true;
    int m_scale = 100;
    int m_resolution = 72;
};

} // namespace AvZur
