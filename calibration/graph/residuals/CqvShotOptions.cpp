/*
 * Finds a parameter's value and bounds from its bit, and sorts parameters into fixed, bounded and
 * free. The mask comes first in that sorting: a bit that is clear there is none of the three,
 * whatever its constraint says.
 */
#include "calibration/graph/residuals/CqvShotOptions.h"

#include <algorithm>

CqvShotParameterRecord& CqvShotOptions::GetParameterRecord(int bit) {
    // An absent bit reads as 0 and so falls to the default record, which such bits share.
    const int n = m_recordNumbers[bit];
    if (n < 1)
        return m_defaultRecord;
    return m_records[n - 1];
}

// The result refers into the record, so a write through it changes the stored value.
double& CqvShotOptions::GetParameterValue(int bit) {
    CqvShotParameterRecord& r = GetParameterRecord(bit);
    switch (bit) {
    case 1:
        return r.centre[0];
    case 2:
        return r.centre[1];
    case 4:
        return r.centre[2];
    case 8:
        return r.rotation[0];
    case 16:
        return r.rotation[1];
    case 32:
        return r.rotation[2];
    case 256:
        return r.principalPoint[0];
    case 512:
        return r.principalPoint[1];
    case 64:
        return r.focalLength;
    case 1024:
        return r.distortion;
    case 128:
        return r.aspectRatio;
    default:
        return r.centre[0];
    }
}

void CqvShotOptions::GetParameterBounds(int bit, double& lower, double& upper) {
    const bool angle = (bit & kAngleMask) != 0;
    const double value = GetParameterValue(bit);
    double v = value;
    // For 0.5 radians, v is about 28.65 degrees; a 10 percent constraint gives about 25.78 to
    // 31.51, returned as 0.45 to 0.55 radians.
    if (angle)
        v *= 57.29577951308232;
    m_constraints[bit].ComputeBounds(v, lower, upper);
    if (angle) {
        // Decided in degrees, before rounding: a range that really excludes the value, such as 10
        // to 20 around 30, must not be widened to reach it.
        const bool held = lower <= v && v <= upper;
        lower *= 0.017453292519943295;
        upper *= 0.017453292519943295;
        // The way to degrees and back may round past the value by an ulp.
        if (held) {
            lower = std::min(lower, value);
            upper = std::max(upper, value);
        }
    }
}

bool CqvShotOptions::IsParameterFixed(int bit) {
    return (m_mask & bit) != 0 && m_constraints[bit].kind == CqvParameterConstraint::Fixed;
}

bool CqvShotOptions::IsParameterBounded(int bit) {
    if ((m_mask & bit) == 0)
        return false;
    const int kind = m_constraints[bit].kind;
    return kind != CqvParameterConstraint::Free && kind != CqvParameterConstraint::Fixed;
}

bool CqvShotOptions::IsParameterFree(int bit) {
    return (m_mask & bit) != 0 && m_constraints[bit].kind == CqvParameterConstraint::Free;
}

bool CqvShotOptions::HasBoundedParameter() {
    for (int bit : kParameterBits)
        if (IsParameterBounded(bit))
            return true;
    return false;
}
