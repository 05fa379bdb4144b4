// One-coefficient radial distortion of the camera's normalised plane,
// defined in the undistorting direction: p_u = p_d (1 + k |p_d|^2) about the
// distortion centre.
#pragma once

#include "foundation/cameras/CqvCamWarpInterface.h"
#include "foundation/geometry/CqvPoint2d.h"

class CqvDisto1Interface : public CqvCamWarpInterface {
public:
    // Distorted (observed) point -> undistorted point.
    virtual CqvPoint2d Undistort(const CqvPoint2d& point) const = 0;
    // Undistorted point -> distorted point.
    virtual CqvPoint2d Distort(const CqvPoint2d& point) const = 0;
    virtual CqvPoint2d GetDistortionCenter() const = 0;
    virtual double GetDistortion() const = 0;

protected:
    CqvDisto1Interface() = default;
    CqvDisto1Interface(const CqvDisto1Interface&) = default;
    CqvDisto1Interface& operator=(const CqvDisto1Interface&) = default;
    ~CqvDisto1Interface() = default;
};
