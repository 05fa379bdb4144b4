/*
 * Holds one set of rendering options and guards its counts against negative values. The setters
 * for reflections, refractions, size and the first and last numbers go through StoreCount, which
 * clips, stores and warns through the manager given at construction. The switches, the output
 * type, the antialias level and the URL are stored without a range check.
 */
#include "zur/records/CPlxRenderSettings.h"

#include "zur/base/WarnOwner.h"
#include "zur/base/zurClamp.h"

namespace AvZur {

// The four numbers go straight into the fields, without StoreCount's clamp or warning, so the
// caller has to pass values of 0 or above.
CPlxRenderSettings::CPlxRenderSettings(CPlxMgr* manager, int width, int height, int reflections, int refractions)
    : m_reflections(reflections), m_refractions(refractions), m_height(height), m_width(width), m_manager(manager)
{
}

// The field comes in by reference so that one routine serves the different counts, and setter is
// the name passed on with the warning. setWidth(-20) stores 0 in m_width, warns with "setWidth"
// and returns false.
bool CPlxRenderSettings::StoreCount(int value, int& field, const char* setter)
{
    const bool kept = clampNonNegativeInt(value, false);
    field = value;
    if (!kept)
        WarnClipped(m_manager, setter);
    return kept;
}

bool CPlxRenderSettings::getRaytracing() { return m_raytracing; }
void CPlxRenderSettings::setRaytracing(bool value) { m_raytracing = value; }
bool CPlxRenderSettings::getShadow() { return m_shadow; }
void CPlxRenderSettings::setShadow(bool value) { m_shadow = value; }
bool CPlxRenderSettings::getTransparency() { return m_transparency; }
void CPlxRenderSettings::setTransparency(bool value) { m_transparency = value; }
bool CPlxRenderSettings::getAlpha() { return m_alpha; }
void CPlxRenderSettings::setAlpha(bool value) { m_alpha = value; }
int CPlxRenderSettings::getNbReflection() { return m_reflections; }
bool CPlxRenderSettings::setNbReflection(int value) { return StoreCount(value, m_reflections, "setNbReflection"); }
int CPlxRenderSettings::getNbRefraction() { return m_refractions; }
bool CPlxRenderSettings::setNbRefraction(int value) { return StoreCount(value, m_refractions, "setNbRefraction"); }
int CPlxRenderSettings::getHeight() { return m_height; }
bool CPlxRenderSettings::setHeight(int value) { return StoreCount(value, m_height, "setHeight"); }
int CPlxRenderSettings::getWidth() { return m_width; }
bool CPlxRenderSettings::setWidth(int value) { return StoreCount(value, m_width, "setWidth"); }
// The pointer belongs to m_url and ends at the next setURL.
const char* CPlxRenderSettings::getURL() { return m_url.c_str(); }
void CPlxRenderSettings::setURL(const char* url) { m_url = url ? url : ""; }
int CPlxRenderSettings::getOutputType() { return m_outputType; }
// Any int is accepted, also one that EOutputType doesn't name.
void CPlxRenderSettings::setOutputType(int value) { m_outputType = value; }
int CPlxRenderSettings::getAntialias() { return m_antialias; }
void CPlxRenderSettings::setAntialias(int value) { m_antialias = value; }
bool CPlxRenderSettings::getRenderAll() { return m_renderAll; }
void CPlxRenderSettings::setRenderAll(bool value) { m_renderAll = value; }
int CPlxRenderSettings::getRenderFirst() { return m_renderFirst; }
bool CPlxRenderSettings::setRenderFirst(int value) { return StoreCount(value, m_renderFirst, "setRenderFirst"); }
int CPlxRenderSettings::getRenderLast() { return m_renderLast; }
bool CPlxRenderSettings::setRenderLast(int value) { return StoreCount(value, m_renderLast, "setRenderLast"); }

} // namespace AvZur
