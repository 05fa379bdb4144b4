// A planar camera without distortion: pixels and camera points are related
// by the intrinsic affine map K alone.
#pragma once

#include "foundation/geometry/CqvMatrix23.h"
#include "foundation/cameras/CqvPlanarCameraInterface.h"

class CqvLinearCameraInterface : public CqvPlanarCameraInterface {
public:
    // The inverse of (K; 0 0 1) applied to (u, v, 1).
    CqvVect3<double> ImageToCamera(const CqvPoint2d& imagePoint) const override;
    // K applied to (x/z, y/z, 1).
    CqvPoint2d CameraToImage(const CqvVect3<double>& cameraPoint) const override;
    // The intrinsic map K: (f, 0, cx; 0, f*aspect, cy) for the cameras in use.
    virtual CqvMatrix23 GetIntrinsic() const = 0;

protected:
    CqvLinearCameraInterface() = default;
    CqvLinearCameraInterface(const CqvLinearCameraInterface&) = default;
    CqvLinearCameraInterface& operator=(const CqvLinearCameraInterface&) = default;
    ~CqvLinearCameraInterface() = default;
};
