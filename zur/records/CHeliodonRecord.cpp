/*
 * Sets up the defaults of the sun-study record and clamps its checked values. The setters store
 * first and then clamp the member itself, so without a manager the raw value stays and no warning
 * is sent.
 */
#include "zur/records/CHeliodonRecord.h"

#include "zur/base/WarnOwner.h"
#include "zur/base/zurClamp.h"

namespace AvZur {

// The base is built first, then the body replaces some of its settings, so the size ends as 375 by
// 500. The codec text needs its trailing space, since PlxFourCC takes exactly four characters; it
// gives 0x72617720.
CHeliodonRecord::CHeliodonRecord(CPlxMgr* manager)
    : CRenderOutput(manager, 320, 240, 2, 6, PlxFourCC("raw ")), m_manager(manager)
{
    CPlxRenderSettings& render = *getRenderSettings();
    render.setOutputType(eQTime);
    CCompressionSettings& compression = *getCompressionSettings();
    compression.setTemporalQuality(512);
    compression.setFrameRate(25.0);
    compression.setKeyFrameRate(10);
    render.setURL("file:///C|/Heliodon");
    render.setWidth(375);
    render.setHeight(500);
    m_place.setLongitude(140);
    m_place.setLatitude(2932);
    m_place.setTimeZone(60);
    m_place.setDaylight(true);
}

void CHeliodonRecord::setSunshine(double value)
{
    m_sunshine = value;
    // With a manager, 1.5 becomes 1.0 and a warning follows; without one, 1.5 remains.
    if (m_manager && !clampReal(0.0, m_sunshine, 1.0))
        WarnClipped(m_manager, "setSunshine");
}

void CHeliodonRecord::setNorthAngle(double value)
{
    m_northAngle = value;
    if (m_manager && !clampReal(0.0, m_northAngle, 360.0))
        WarnClipped(m_manager, "setNorthAngle");
}

void CHeliodonRecord::setFilmFrameRate(double value)
{
    m_filmFrameRate = value;
    if (m_manager && !clampNonNegativeReal(m_filmFrameRate))
        WarnClipped(m_manager, "setFilmFrameRate");
}

void CHeliodonRecord::setLegacyCount(int value)
{
    m_legacyCount = value;
    // The old library reported this clamp under the sunshine's name.
    if (m_manager && !clampNonNegativeInt(m_legacyCount, false))
        WarnClipped(m_manager, "setSunshine");
}

} // namespace AvZur
