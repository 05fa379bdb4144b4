// Stateless helpers around the camera model: visibility, reprojection
// residuals, unit rays, frames and rotations from direction pairs,
// homographies between cameras sharing a centre, and direction angles.
// A camera's intrinsic values are read from GetIntrinsic: focal f = K00,
// aspect a = K11 / K00, principal point (K02, K12).
#pragma once

#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/cameras/CqvDisto1CameraInterface.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvMatrix34.h"
#include "foundation/cameras/CqvPlanarCameraInterface.h"
#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/geometry/CqvVect3.h"

#include <span>

// (point - centre) . direction > 0.
bool IsInFrontOfCamera(const CqvPlanarCameraInterface& camera, const CqvVect3<double>& direction,
                       const CqvVect3<double>& point);

// f times (undistorted normalised observation - normalised projection of d
// by the rotation block m).
CqvPoint2d ReprojectionResidual(const CqvMatrix33& m, double f, double a, double k,
                                const CqvPoint2d& principalPoint, const CqvPoint2d& imagePoint,
                                const CqvVect3<double>& d);
// ReprojectionResidual of the direction from the centre to a world point.
CqvPoint2d ProjectWithJacobian(const CqvMatrix33& m, const CqvVect3<double>& centre, double f, double a,
                               double k, const CqvPoint2d& principalPoint, const CqvPoint2d& imagePoint,
                               const CqvVect3<double>& worldPoint);
CqvPoint2d CameraDirectionResidual(const CqvDisto1Camera& camera, const CqvPoint2d& imagePoint,
                                   const CqvVect3<double>& d);
CqvPoint2d CameraPoseParameters(const CqvDisto1Camera& camera, const CqvPoint2d& imagePoint,
                                const CqvVect3<double>& worldPoint);

// Unit ray in camera coordinates through the undistorted image point.
CqvVect3<double> CameraRayFromImagePoint(const CqvPoint2d& principalPoint, double a, double f, double k,
                                         const CqvPoint2d& imagePoint);
CqvVect3<double> CameraRayOfImagePoint(const CqvDisto1CameraInterface& camera, const CqvPoint2d& imagePoint);
// b times the camera ray.
CqvVect3<double> WorldRayFromImagePoint(const CqvMatrix33& b, const CqvPoint2d& principalPoint, double a,
                                        double f, double k, const CqvPoint2d& imagePoint);
// Unit world direction from the centre through the image point.
CqvVect3<double> CameraToParameters(const CqvDisto1CameraInterface& camera, const CqvPoint2d& imagePoint);

// Columns: p / |p|, the in-plane second axis, the unit normal of (p, q).
CqvMatrix33 FrameFromTwoVectors(const CqvVect3<double>& p, const CqvVect3<double>& q);
// R = F(p, q) F(r, s)^T: turns r into the direction of p and the normal of
// (r, s) into the normal of (p, q).
void RotationFromVectorPairs(const CqvVect3<double>& p, const CqvVect3<double>& q, const CqvVect3<double>& r,
                             const CqvVect3<double>& s, CqvMatrix33& result);
void RotationFromImagePointPairs(const CqvDisto1CameraInterface& camera, const CqvPoint2d& imagePoint1,
                                 const CqvPoint2d& imagePoint2, const CqvVect3<double>& r,
                                 const CqvVect3<double>& s, CqvMatrix33& result);

// K2 B2^T B1 K1^-1: pixels of camera 1 to pixels of camera 2 when both share
// a centre. Distortion is ignored.
CqvMatrix33 InfiniteHomography(const CqvLinearCameraInterface& camera1,
                               const CqvLinearCameraInterface& camera2);
// False when the point maps to infinity; result is then left as it was.
bool ApplyHomography(const CqvMatrix33& h, const CqvPoint2d& point, CqvPoint2d& result);
// True when the points whose images under both homographies fall inside the
// image are at least one and their mean squared distance is below 225.
bool HomographiesAgree(const CqvMatrix33& h1, const CqvMatrix33& h2, std::span<const CqvPoint2d> points,
                       double width, double height);

// (cos e cos a, cos e sin a, sin e).
CqvVect3<double> CameraFromDirection(double azimuth, double elevation);
// Azimuth and elevation of (x, y, z). The half turn added for x < 0 is pi in
// single precision, as stored angles were made with it.
void AnglesFromDirection(double x, double y, double z, double& azimuth, double& elevation);

// Fills m from twelve values, row after row.
void SetMatrix3x4(CqvMatrix34& m, const double* values);
