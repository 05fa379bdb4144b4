// A central camera with an image plane: rays, centre and projections of
// directions, all derived from the inverse projection and the two maps
// between image pixels and the camera's normalised plane.
#pragma once

#include "foundation/cameras/CqvCentralCameraInterface.h"
#include "foundation/geometry/CqvMatrix34.h"
#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/geometry/CqvVect3.h"

class CqvPlanarCameraInterface : public CqvCentralCameraInterface {
public:
    // The centre of projection: column 3 of the inverse projection.
    virtual CqvVect3<double> GetCenter() const;
    // World direction (not normalised) of the ray through an image point.
    virtual CqvVect3<double> GetRayDirection(const CqvPoint2d& imagePoint) const;
    // Image of the point at infinity in direction d.
    virtual CqvPoint2d ProjectDirection(const CqvVect3<double>& d) const;
    // [M^-1 | -M^-1 p] for the projection [M | p].
    virtual CqvMatrix34 GetInverseMatrix() const = 0;
    // Pixel -> point of the camera's normalised plane (third component 1
    // for the cameras in use).
    virtual CqvVect3<double> ImageToCamera(const CqvPoint2d& imagePoint) const = 0;
    // Camera point -> pixel.
    virtual CqvPoint2d CameraToImage(const CqvVect3<double>& cameraPoint) const = 0;

protected:
    CqvPlanarCameraInterface() = default;
    CqvPlanarCameraInterface(const CqvPlanarCameraInterface&) = default;
    CqvPlanarCameraInterface& operator=(const CqvPlanarCameraInterface&) = default;
    ~CqvPlanarCameraInterface() = default;
};
