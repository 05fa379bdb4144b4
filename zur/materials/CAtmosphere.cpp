/*
 * Checks the atmosphere's numbers on their way into the fields: the densities through StoreUnit,
 * the scale, maximum and noise through StoreNonNegative. Each helper warns under the setter name
 * it is given when the clamp changed the value.
 */
#include "zur/materials/CAtmosphere.h"

#include "zur/base/WarnOwner.h"
#include "zur/base/zurClamp.h"

namespace AvZur {

void CAtmosphere::setColor(const CPlxColor* color)
{
    if (color)
        m_color = *color;
}

bool CAtmosphere::StoreUnit(double value, double& field, const char* setter)
{
    // Without a manager the clamp is skipped: 1.5 is stored as given and the answer is true. With
    // one, 1.5 becomes 1.0 and the answer is false.
    const bool kept = !m_manager || clampReal(0.0, value, 1.0);
    // Stored before the warning, so code that the warning runs already reads the new value.
    field = value;
    if (!kept)
        WarnClipped(m_manager, setter);
    return kept;
}

bool CAtmosphere::StoreNonNegative(double value, double& field, const char* setter)
{
    const bool kept = clampNonNegativeReal(value, !m_manager);
    field = value;
    if (!kept)
        WarnClipped(m_manager, setter);
    return kept;
}

bool CAtmosphere::setHighDensity(double value) { return StoreUnit(value, m_highDensity, "setHighDensity"); }
bool CAtmosphere::setMediumDensity(double value) { return StoreUnit(value, m_mediumDensity, "setMediumDensity"); }
bool CAtmosphere::setLowDensity(double value) { return StoreUnit(value, m_lowDensity, "setLowDensity"); }
bool CAtmosphere::setScale(double value) { return StoreNonNegative(value, m_scale, "setScale"); }
// The maximum has always reported itself under the scale's name.
bool CAtmosphere::setMaxi(double value) { return StoreNonNegative(value, m_maxi, "setScale"); }
bool CAtmosphere::setNoise(double value) { return StoreNonNegative(value, m_noise, "setNoise"); }

} // namespace AvZur
