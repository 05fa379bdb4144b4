/*
 * Limits chosen Euler angles of a rotation by taking the matrix apart, clamping and rebuilding it.
 * With no switch on, the matrix is copied untouched, which avoids rounding from the conversion.
 */
#include "calibration/graph/nodes/CqvENodeTransfo3dDefault.h"

#include "foundation/geometry/RotationParameters.h"

#include <algorithm>

bool CqvENodeTransfo3dDefault::Modify(const CqvEMatrixRot3& in, CqvEMatrixRot3& out) {
    if (!m_clamp[0] && !m_clamp[1] && !m_clamp[2]) {
        out = in;
        return false;
    }
    const CqvVect3<double> angles = EulerAnglesFromRotation1(in);
    double a[3] = {angles.x, angles.y, angles.z};
    for (int i = 0; i < 3; ++i) {
        if (!m_clamp[i])
            continue;
        // The upper limit is tested first and wins if the limits cross. A NaN angle fails both
        // comparisons and ends at the lower limit.
        if (std::max(a[i], m_lower[i]) >= m_upper[i])
            a[i] = m_upper[i];
        else if (!(a[i] > m_lower[i]))
            a[i] = m_lower[i];
    }
    out = CqvEMatrixRot3(RotationFromEulerAngles1(CqvVect3<double>(a[0], a[1], a[2])));
    // True once a switch is on, even if no angle moved.
    return true;
}

bool CqvENodeTransfo3dDefault::Modify(const CqvVect3<double>& in, CqvVect3<double>& out) {
    out = in;
    return false;
}

void CqvENodeTransfo3dDefault::SetAngleClamp(int angle, bool on, double lower, double upper) {
    if (angle < 0 || angle >= 3)
        return;
    m_clamp[angle] = on;
    m_lower[angle] = lower;
    m_upper[angle] = upper;
}
