/*
 * The first failing check decides the code. Both axes default to 0, so setting only the origin and
 * two distinct scale points gives 5.
 */
#include "calibration/facade/CydDCoordSystem.h"

int CydDCoordSystem::Validate() const {
    if (m_origin == -1)
        return 1;
    if (m_scalePoints[0] == -1 || m_scalePoints[1] == -1 || m_scalePoints[0] == m_scalePoints[1])
        return 2;
    if (!m_firstAxis.IsValid(m_origin))
        return 3;
    if (!m_secondAxis.IsValid(m_origin))
        return 4;
    if (m_firstAxis.GetAxis() == m_secondAxis.GetAxis())
        return 5;
    return 0;
}
