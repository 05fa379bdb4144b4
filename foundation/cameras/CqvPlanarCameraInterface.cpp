/*
 * Derives the centre, viewing rays and vanishing points from the inverse projection and the pixel
 * maps that derived classes supply.
 */
#include "foundation/cameras/CqvPlanarCameraInterface.h"

#include "foundation/geometry/CqvMatrix33.h"

CqvVect3<double> CqvPlanarCameraInterface::GetCenter() const {
    return GetInverseMatrix().GetColumn(3);
}

CqvVect3<double> CqvPlanarCameraInterface::GetRayDirection(const CqvPoint2d& imagePoint) const {
    const CqvMatrix33 b = CqvMatrix33::FromMatrix34(GetInverseMatrix());
    return b.Transform(ImageToCamera(imagePoint));
}

CqvPoint2d CqvPlanarCameraInterface::ProjectDirection(const CqvVect3<double>& d) const {
    const CqvMatrix33 b = CqvMatrix33::FromMatrix34(GetInverseMatrix());
    // For a rotation M, the transpose of B = M^-1 is M itself, which turns d into camera axes;
    // translation does not affect a direction.
    return CameraToImage(Transpose3x3(b).Transform(d));
}
