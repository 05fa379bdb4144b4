/*
 * Stores the calibration values of a camera device and converts between focal length and
 * horizontal field of view. Only the field of view is kept, so both focal lengths are worked out
 * at each call, from the film width or the image width.
 */
#include "database/shots/CqvCameraDevice.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CqvCameraDevice::~CqvCameraDevice() = default;

void CqvCameraDevice::SetFilmBack(int state, double width, double height) {
    m_filmBackState = state;
    m_filmWidth = width;
    m_filmHeight = height;
}

void CqvCameraDevice::SetFieldOfView(int state, double degrees) {
    m_fieldOfViewState = state;
    m_fieldOfView = degrees;
}

void CqvCameraDevice::SetFocalLength(int state, double millimetres) {
    m_fieldOfViewState = state;
    // Half the angle in radians is degrees * pi / 360, hence the inverse factor here. Width 36 and
    // focal length 18 give atan(1) * 360 / pi = 90 degrees.
    m_fieldOfView = std::atan2(m_filmWidth * 0.5 / millimetres, 1.0) * 360.0 / kPi;
}

double CqvCameraDevice::GetFocalLength() const {
    return m_filmWidth * 0.5 / std::tan(m_fieldOfView * kPi / 360.0);
}

double CqvCameraDevice::GetFocalLengthInPixels() const {
    return m_imageWidth * 0.5 / std::tan(m_fieldOfView * kPi / 360.0);
}

void CqvCameraDevice::SetDistortion(int state, double value) {
    m_distortionState = state;
    m_distortion = value;
}

void CqvCameraDevice::SetPrincipalPoint(int state, double x, double y) {
    m_principalPointState = state;
    m_principalX = x;
    m_principalY = y;
}

void CqvCameraDevice::SetImageSize(int width, int height) {
    m_imageWidth = width;
    m_imageHeight = height;
}
