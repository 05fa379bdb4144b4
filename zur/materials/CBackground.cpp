/*
 * Stores a background's colours, gradient vector, line power and picture origin. Null pointers
 * change nothing, and the two numbers are clamped, with a warning, only when there is a manager.
 */
#include "zur/materials/CBackground.h"

#include "zur/base/WarnOwner.h"
#include "zur/base/zurClamp.h"

namespace AvZur {

void CBackground::setColor(const CPlxColor* color)
{
    if (color)
        m_color = *color;
}

void CBackground::setBottomColor(const CPlxColor* color)
{
    if (color)
        m_bottomColor = *color;
}

void CBackground::setGradientVector(const Vector3D* vector)
{
    if (vector)
        m_gradientVector = *vector;
}

bool CBackground::setLinePower(double value)
{
    const bool kept = !m_manager || clampReal(0.0, value, 100.0);
    if (!kept)
        WarnClipped(m_manager, "setLinePower");
    // Below 10 the power is plain; this holds with or without a manager.
    if (!(value >= 10.0))
        value = 1.0;
    m_linePower = value;
    // Tells of the clamp alone: 5 is stored as 1 and still answers true, while 150 with a manager
    // is stored as 100 and answers false.
    return kept;
}

bool CBackground::set3DPictureOrigin(double value)
{
    const bool kept = !m_manager || clampReal(0.0, value, 360.0);
    m_pictureOrigin = value;
    if (!kept)
        WarnClipped(m_manager, "set3DPictureOrigin");
    return kept;
}

} // namespace AvZur
