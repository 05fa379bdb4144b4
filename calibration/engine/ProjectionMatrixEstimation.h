// Camera resection (the projection matrix P of a shot from world points and
// their images), its split into intrinsic matrix, rotation and centre, and
// graph camera nodes turned into cameras and projection matrices.
//
// Pose convention: a world point X is R X + t in the camera frame, the rows
// of R are the camera axes, C the centre, t = -R C.
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"
#include "calibration/graph/residuals/CqvEDisto1CameraInterface.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvVect3.h"

#include <span>

// Linear resection from homogeneous image points m (x, y, 1 in pixels, or a
// panoramic ray direction) and the world points at the same positions. P is
// estimated in normalised coordinates, carried back, scaled to unit Frobenius
// norm and signed so that the first point projects along its image ray.
// False, P untouched, for fewer than six pairs, fewer world points than
// image points, coplanar world points, coincident image points, a failed
// solve or a singular left block.
bool EstimateProjectionMatrix(std::span<const CqvVect3<double>> imagePoints,
                              std::span<const CqvVect3<double>> worldPoints, CqvMthMatrix& p);

// Adds the normal equations of m x (P X~) = 0 to the 12x12 matrix n:
// (|m|^2 I - m m^T) kron (X~ X~^T), every entry.
void AccumulateResectionNormals(const CqvVect3<double>& m, const CqvVect3<double>& x, CqvMthMatrix& n);

// The values row after row into m; nothing when there are too few.
void FillMatrixByRows(CqvMthMatrix& m, const CqvMthVector& values);

// P = K [R | t]: k (3x3) upper triangular with k(2, 2) = 1, pose (4x4) as
// PoseFromProjectionMatrix. Overload of the foundation's decomposition of a
// normalised camera matrix.
void DecomposeProjectionMatrix(const CqvMthMatrix& p, CqvMthMatrix& k, CqvMthMatrix& pose);

// [R | -R C; 0 0 0 1]: R's third row the direction of P's third row, its
// second the part of the second row orthogonal to it, right-handed.
void PoseFromProjectionMatrix(const CqvMthMatrix& p, CqvMthMatrix& pose);

// C = -(M^-1 p4) into centre and as the result; a singular M leaves centre
// as it was.
CqvVect3<double> CameraCenterFromProjection(double centre[3], const CqvMthMatrix& p);

// The node's pose [R | -R C], intrinsic map [f 0 cx; 0 f a cy] and distortion.
void Disto1CameraFromNode(const CqvEDisto1CameraInterface& node, CqvDisto1Camera& camera);

// K [R | t] of the node into out (3x4); answers out.
CqvMthMatrix& ProjectionMatrixFromNode(CqvMthMatrix& out, const CqvEDisto1CameraInterface& node);
