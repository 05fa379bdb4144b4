// A solved camera as the facade hands it back: rotation (world to camera,
// row by row), centre, principal point and focal length in pixels, aspect
// ratio (the factor of the focal length in y) and radial distortion.
#pragma once

#include "foundation/cameras/CqvDisto1Camera.h"

struct CydDSolvedCamera {
    double m_rotation[9];
    double m_center[3];
    double m_principalPoint[2];
    double m_focalLength;
    double m_aspectRatio;
    double m_distortion;
};

CydDSolvedCamera SolvedCameraFromCamera(const CqvDisto1Camera& camera);
// Projection [R | -R C], intrinsic [f 0 px; 0 f aspect py].
CqvDisto1Camera CameraFromSolvedCamera(const CydDSolvedCamera& solved);
