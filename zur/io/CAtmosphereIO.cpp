/*
 * Writes an atmosphere as one key and value per line, taking the values through the object's
 * getters. The order is fixed, and only the first key and the noise line depend on a condition.
 */
#include "zur/io/CAtmosphereIO.h"

#include <stdexcept>

#include "zur/materials/CAtmosphere.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

void CAtmosphereIO::write(CAtmosphere& atmosphere, int flag)
{
    if (!m_writer)
        throw std::runtime_error("CAtmosphereIO::write() : no writer provided!");
    CPlxTextWriter& out = *m_writer;
    out.writeString("\n");
    // The flag decides on the key alone: the 1 or 0 follows in both cases, so with another flag
    // the section starts with a bare number.
    if (flag == 1)
        out.writeString("-atm_on ");
    out.writeInt(atmosphere.isOn() ? 1 : 0);
    out.writeString("\n-atm_color ");
    out.writeColor(*atmosphere.getColor());
    out.writeString("\n-atm_dens_high ");
    out.writeDouble(atmosphere.getHighDensity());
    out.writeString("\n-atm_dens_middle ");
    out.writeDouble(atmosphere.getMediumDensity());
    out.writeString("\n-atm_dens_low ");
    out.writeDouble(atmosphere.getLowDensity());
    out.writeString("\n-atm_scale ");
    out.writeDouble(atmosphere.getScale());
    out.writeString("\n-atm_mini ");
    out.writeDouble(atmosphere.getMini());
    out.writeString("\n-atm_maxi ");
    out.writeDouble(atmosphere.getMaxi());
    // A noise of 0 or below leaves the whole line out, key included.
    if (atmosphere.getNoise() > 0.0) {
        out.writeString("\n-atm_noise ");
        out.writeDouble(atmosphere.getNoise());
    }
}

} // namespace AvZur
