/*
 * Fills in the panorama output's starting values and keeps the resolution level from going below
 * 0.
 */
#include "zur/records/CPlxPanoramaSettings.h"

#include "zur/base/WarnOwner.h"
#include "zur/base/zurClamp.h"

namespace AvZur {

CPlxPanoramaSettings::CPlxPanoramaSettings(CPlxMgr* manager)
    : m_render(manager, 320, 240, 1, 6), m_compression(PlxFourCC("cvid"))
{
    m_render.setRaytracing(true);
    m_render.setTransparency(true);
    m_render.setOutputType(eCmpQTime);
    m_render.setAntialias(eAntialiasExcellent);
}

bool CPlxPanoramaSettings::setResolution(int value)
{
    const bool kept = clampNonNegativeInt(value, false);
    // Assigned after the clamp, so setResolution(-3) stores 0, warns and returns false.
    m_resolution = value;
    if (!kept)
        WarnClipped(m_render.getManager(), "setResolution");
    return kept;
}

} // namespace AvZur
