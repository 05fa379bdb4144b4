/*
 * Getters write out state, flag and values whatever the state is, so the caller must look at the
 * state itself. Setters compare with the stored fields first and return false without writing when
 * all are equal. A NaN never equals itself, so storing one reports a change every time.
 */
#include "calibration/facade/CydDCameraInfoEntry.h"

double CydDCameraInfoEntry::GetValue(int& state, int& flag, double& value) const {
    state = m_state;
    flag = m_flag;
    value = m_values[0];
    return value;
}

void CydDCameraInfoEntry::GetValues(int& state, int& flag, double& first, double& second) const {
    state = m_state;
    flag = m_flag;
    first = m_values[0];
    second = m_values[1];
}

bool CydDCameraInfoEntry::SetValue(int state, int flag, double value) {
    if (state == m_state && flag == m_flag && value == m_values[0])
        return false;
    m_state = state;
    m_flag = flag;
    m_values[0] = value;
    return true;
}

bool CydDCameraInfoEntry::SetValues(int state, int flag, double first, double second) {
    if (state == m_state && flag == m_flag && first == m_values[0] && second == m_values[1])
        return false;
    m_state = state;
    m_flag = flag;
    m_values[0] = first;
    m_values[1] = second;
    return true;
}
