/*
 * Both getters copy out the stored numbers unless the entry's state is 2; then they return false
 * and leave the outputs untouched.
 */
#include "calibration/facade/CydDCameraConstraint.h"

bool CydDCameraConstraint::GetValues(double& first, double& second) const {
    if (m_value.m_state == 2)
        return false;
    first = m_value.m_values[0];
    second = m_value.m_values[1];
    return true;
}

bool CydDCameraConstraint::GetValue(double& value) const {
    if (m_value.m_state == 2)
        return false;
    value = m_value.m_values[0];
    return true;
}
