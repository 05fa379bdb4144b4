/*
 * Maps pixels to the normalised plane and back, with the radial distortion applied on that plane
 * between the division by depth and the intrinsic map.
 */
#include "foundation/cameras/CqvDisto1CameraInterface.h"

#include "foundation/geometry/CqvMatrix23.h"

CqvVect3<double> CqvDisto1CameraInterface::ImageToCamera(const CqvPoint2d& imagePoint) const {
    const CqvMatrix23 k = GetIntrinsic();
    // Called for every marker and texture sample: invert the 2x2 part in
    // closed form on the stack.
    const double w = 1.0 / (k.a00 * k.a11 - k.a01 * k.a10);
    // With K = (1000, 0, 500; 0, 1100, 400), pixel (1500, 950) gives du = 1000, dv = 550 and the
    // distorted point (1, 0.5).
    const double du = imagePoint.x - k.a02;
    const double dv = imagePoint.y - k.a12;
    const CqvPoint2d distorted((k.a11 * du - k.a01 * dv) * w, (k.a00 * dv - k.a10 * du) * w);
    const CqvPoint2d undistorted = Undistort(distorted);
    return CqvVect3<double>(undistorted.x, undistorted.y, 1.0);
}

CqvPoint2d CqvDisto1CameraInterface::CameraToImage(const CqvVect3<double>& cameraPoint) const {
    const CqvMatrix23 k = GetIntrinsic();
    // z must not be zero. Distort works on plane coordinates, so it has to come before K.
    const CqvPoint2d d = Distort(CqvPoint2d(cameraPoint.x / cameraPoint.z, cameraPoint.y / cameraPoint.z));
    return CqvPoint2d(k.a00 * d.x + k.a01 * d.y + k.a02, k.a10 * d.x + k.a11 * d.y + k.a12);
}
