// A linear camera whose normalised plane carries a one-coefficient radial
// distortion between the camera point and the intrinsic map.
#pragma once

#include "foundation/cameras/CqvDisto1Interface.h"
#include "foundation/cameras/CqvLinearCameraInterface.h"
#include "foundation/geometry/CqvMatrix33.h"

class CqvDisto1CameraInterface : public CqvLinearCameraInterface, public CqvDisto1Interface {
public:
    // Pixel -> (x, y, 1): the inverse of K's 2x2 part, then Undistort.
    CqvVect3<double> ImageToCamera(const CqvPoint2d& imagePoint) const override;
    // Camera point -> pixel: (x/z, y/z), then Distort, then K.
    CqvPoint2d CameraToImage(const CqvVect3<double>& cameraPoint) const override;
    // The distortion acts about the principal point.
    CqvPoint2d GetDistortionCenter() const override { return CqvPoint2d(0.0, 0.0); }

    // The left 3x3 block B of the inverse projection.
    CqvMatrix33 GetBackProjectionMatrix() const { return CqvMatrix33::FromMatrix34(GetInverseMatrix()); }

protected:
    CqvDisto1CameraInterface() = default;
    CqvDisto1CameraInterface(const CqvDisto1CameraInterface&) = default;
    CqvDisto1CameraInterface& operator=(const CqvDisto1CameraInterface&) = default;
    ~CqvDisto1CameraInterface() = default;
};
