/*
 * Converts between pixels and camera points with the intrinsic map alone, inverting it in one
 * direction and dividing by depth in the other.
 */
#include "foundation/cameras/CqvLinearCameraInterface.h"

#include "foundation/geometry/CqvMatrix33.h"

CqvVect3<double> CqvLinearCameraInterface::ImageToCamera(const CqvPoint2d& imagePoint) const {
    const CqvMatrix23 k = GetIntrinsic();
    // The row (0, 0, 1) makes K square and invertible, and keeps the result's third component at
    // 1.
    const CqvMatrix33 full(k.a00, k.a01, k.a02, k.a10, k.a11, k.a12, 0.0, 0.0, 1.0);
    return Invert3x3(full).Transform(CqvVect3<double>(imagePoint.x, imagePoint.y, 1.0));
}

CqvPoint2d CqvLinearCameraInterface::CameraToImage(const CqvVect3<double>& cameraPoint) const {
    const CqvMatrix23 k = GetIntrinsic();
    const double x = cameraPoint.x / cameraPoint.z;
    const double y = cameraPoint.y / cameraPoint.z;
    return CqvPoint2d(k.a00 * x + k.a01 * y + k.a02, k.a10 * x + k.a11 * y + k.a12);
}
