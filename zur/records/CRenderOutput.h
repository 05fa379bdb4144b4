// An output settings record: rendering settings with movie compression.
#pragma once

#include <cstdint>

#include "zur/records/CCompressionSettings.h"
#include "zur/records/CPlxRenderSettings.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CRenderOutput {
public:
    // The image output of a scene: 384 x 288, 2 reflections, 6 refractions.
    explicit CRenderOutput(CPlxMgr* manager) : CRenderOutput(manager, 384, 288, 2, 6, PlxFourCC("raw ")) {}
    CRenderOutput(CPlxMgr* manager, int width, int height, int reflections, int refractions, std::uint32_t codec)
        : m_render(manager, width, height, reflections, refractions), m_compression(codec)
    {
    }
    CRenderOutput(const CRenderOutput&) = delete;
    CRenderOutput& operator=(const CRenderOutput&) = delete;

    // Each part in two slots: read-only and writable access.
    virtual const CPlxRenderSettings* getRenderSettings() const { return &m_render; }
    virtual CPlxRenderSettings* getRenderSettings() { return &m_render; }
    virtual const CCompressionSettings* getCompressionSettings() const { return &m_compression; }
    virtual CCompressionSettings* getCompressionSettings() { return &m_compression; }
    AVZUR_RESERVED_SLOTS

private:
    CPlxRenderSettings m_render;
    CCompressionSettings m_compression;
};

using CPlxOutputSettings = CRenderOutput;

} // namespace AvZur
