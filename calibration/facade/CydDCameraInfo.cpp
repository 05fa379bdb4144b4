/*
 * Gives each camera parameter its own slot in m_entries and forwards the getters and setters to
 * it. The aspect ratio slot is derived: setting the pixel aspect, the width or the height
 * recomputes it, so these three may be set in any order. A setter's result tells whether the entry
 * changed, not whether the input was accepted.
 */
#include "calibration/facade/CydDCameraInfo.h"

// The order must match the Entry enum, which indexes this vector. The aspect ratio starts in state
// 2 and takes m_aspectState at the first successful update.
CydDCameraInfo::CydDCameraInfo()
    : m_entries{CydDCameraInfoEntry(0, 0, 50.0, 0.0), CydDCameraInfoEntry(2, 1, 0.0, 0.0),
                CydDCameraInfoEntry(0, 0, 0.5, 0.5), CydDCameraInfoEntry(0, 0, 0.0, 0.0)} {}

double CydDCameraInfo::GetFocalLength(int& state, int& flag, double& value) const {
    return m_entries[kFocalLength].GetValue(state, flag, value);
}

void CydDCameraInfo::GetPrincipalPoint(int& state, int& flag, double& x, double& y) const {
    m_entries[kPrincipalPoint].GetValues(state, flag, x, y);
}

double CydDCameraInfo::GetAspectRatio(int& state, int& flag, double& value, int) const {
    return m_entries[kAspectRatio].GetValue(state, flag, value);
}

double CydDCameraInfo::GetDistortion(int& state, int& flag, double& value) const {
    return m_entries[kDistortion].GetValue(state, flag, value);
}

bool CydDCameraInfo::SetFocalLength(int state, int flag, double value) {
    return m_entries[kFocalLength].SetValue(state, flag, value);
}

bool CydDCameraInfo::SetPrincipalPoint(int state, int flag, double x, double y) {
    return m_entries[kPrincipalPoint].SetValues(state, flag, x, y);
}

bool CydDCameraInfo::SetPixelAspect(int state, int flag, double value) {
    m_pixelAspect = value;
    m_aspectState = state;
    m_aspectFlag = flag;
    return UpdateAspectRatio();
}

bool CydDCameraInfo::SetDistortion(int state, int flag, double value) {
    return m_entries[kDistortion].SetValue(state, flag, value);
}

// The width is stored even when this returns false, as it does while the height is 0.
bool CydDCameraInfo::SetImageWidth(int width) {
    m_imageWidth = width;
    return UpdateAspectRatio();
}

bool CydDCameraInfo::SetImageHeight(int height) {
    m_imageHeight = height;
    return UpdateAspectRatio();
}

bool CydDCameraInfo::UpdateAspectRatio() {
    if (m_imageHeight == 0)
        return false;
    // The casts keep the division fractional: 1920 x 1080 with pixel aspect 1 gives about 1.778,
    // not 1.
    const double aspect =
        static_cast<double>(m_imageWidth) * m_pixelAspect / static_cast<double>(m_imageHeight);
    return m_entries[kAspectRatio].SetValue(m_aspectState, m_aspectFlag, aspect);
}
