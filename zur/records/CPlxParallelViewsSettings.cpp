/*
 * Fills in the starting values of the parallel views' output and puts scale and resolution through
 * the same sequence of clamp, store and warn.
 */
#include "zur/records/CPlxParallelViewsSettings.h"

#include "zur/base/WarnOwner.h"
#include "zur/base/zurClamp.h"

namespace AvZur {

CPlxParallelViewsSettings::CPlxParallelViewsSettings(CPlxMgr* manager)
    : m_render(manager, 320, 240, 1, 6), m_compression(PlxFourCC("cvid"))
{
    m_render.setRaytracing(true);
    m_render.setTransparency(true);
    m_render.setOutputType(eCmpQTime);
    m_render.setAntialias(eAntialiasExcellent);
}

bool CPlxParallelViewsSettings::setScale(int value)
{
    const bool kept = clampNonNegativeInt(value, false);
    m_scale = value;
    // The new value is already in place when the warning goes out: setScale(-5) leaves m_scale at
    // 0 and returns false.
    if (!kept)
        WarnClipped(m_render.getManager(), "setScale");
    return kept;
}

bool CPlxParallelViewsSettings::setResolution(int value)
{
    const bool kept = clampNonNegativeInt(value, false);
    m_resolution = value;
    if (!kept)
        WarnClipped(m_render.getManager(), "setResolution");
    return kept;
}

} // namespace AvZur
