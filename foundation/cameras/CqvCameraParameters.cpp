#include "foundation/cameras/CqvCameraParameters.h"

#include "foundation/geometry/CqvMatrix33.h"

CqvCameraParameters::CqvCameraParameters(double principalX, double principalY, double focal,
                                         double distortion, const std::array<double, 9>& rotation)
    : m_focal(focal), m_distortion(distortion), m_rotation(rotation), m_principalX(principalX),
      m_principalY(principalY) {}

CqvDisto1Camera CqvCameraParameters::GetDisto1Camera() const {
    const std::array<double, 9>& r = m_rotation;
    CqvDisto1Camera camera;
    camera.Set(m_position, CqvMatrix33(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]), m_focal,
               m_pixelRatio, CqvPoint2d(m_principalX, m_principalY), m_distortion);
    return camera;
}

bool CqvCameraParameters::operator==(const CqvCameraParameters& other) const {
    if (m_focal != other.m_focal || m_distortion != other.m_distortion ||
        m_calibrated != other.m_calibrated || m_pixelRatio != other.m_pixelRatio)
        return false;
    if (m_position.x != other.m_position.x || m_position.y != other.m_position.y ||
        m_position.z != other.m_position.z)
        return false;
    if (m_principalX != other.m_principalX || m_principalY != other.m_principalY)
        return false;
    for (std::size_t i = 0; i < m_rotation.size(); ++i)
        if (m_rotation[i] != other.m_rotation[i])
            return false;
    return true;
}
