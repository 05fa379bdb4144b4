/*
 * Sets the starting values of a sun study movie and turns a requested frequency into a 32-bit
 * whole number.
 */
#include "zur/records/CSunStudyOutput.h"

#include <cmath>

namespace AvZur {

CSunStudyOutput::CSunStudyOutput(CPlxMgr* manager)
    : m_render(manager, 320, 200, 2, 6), m_compression(PlxFourCC("raw ")), m_manager(manager)
{
    m_render.setOutputType(eQTime);
    m_compression.setTemporalQuality(512);
    m_compression.setFrameRate(25.0);
    m_compression.setKeyFrameRate(10);
}

// Not-a-number is sorted out first, since both range comparisons are false for it and it would
// otherwise reach the cast.
void CSunStudyOutput::setFrequencyValue(double value)
{
    // A conversion of a value outside the 32-bit range would be undefined.
    if (std::isnan(value))
        m_frequencyValue = 0;
    else if (value >= 2147483647.0)
        m_frequencyValue = 2147483647;
    else if (value <= -2147483648.0)
        m_frequencyValue = -2147483647 - 1;
    else
        m_frequencyValue = static_cast<int>(value);
}

} // namespace AvZur
