// The stored camera of one frame: the values the calibration computes and
// the document keeps. Turned into a camera model by GetDisto1Camera.
#pragma once

#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvVect3.h"

#include <array>

class CqvCameraParameters {
public:
    CqvCameraParameters() = default;
    // Pixel ratio 1, position (0, 0, 0), not calibrated.
    CqvCameraParameters(double principalX, double principalY, double focal, double distortion,
                        const std::array<double, 9>& rotation);
    CqvCameraParameters(const CqvCameraParameters&) = default;
    CqvCameraParameters& operator=(const CqvCameraParameters&) = default;
    virtual ~CqvCameraParameters() = default;

    // P = [R | -R C], K = (focal, 0, cx; 0, focal ratio, cy), k = distortion.
    CqvDisto1Camera GetDisto1Camera() const;

    // Every field exactly equal (0 equals -0).
    bool operator==(const CqvCameraParameters& other) const;
    bool operator!=(const CqvCameraParameters& other) const { return !(*this == other); }

    double m_focal = 622.222;
    double m_distortion = 0.0;
    double m_pixelRatio = 1.0;
    // World-to-camera rotation R, row by row.
    std::array<double, 9> m_rotation = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    // Centre of projection in world coordinates.
    CqvVect3<double> m_position;
    double m_principalX = 0.0;
    double m_principalY = 0.0;
    bool m_calibrated = false;
};
