// Least squares refinement of a shot's pose with known intrinsic values.
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <span>

// Minimises the camera-plane distances between the images of the world
// points under the pose [R | t] (3x4) and the image points, starting from
// the given pose (damped Gauss-Newton on the rotation and translation).
// Only the points within limit (camera-plane units) of their image under
// the current pose count; they are judged again after each minimisation
// until they stay the same. True, pose written (R orthonormal), when at
// least six points count and the result is finite; false, pose untouched,
// otherwise (fewer world points than image points, a pose that is not 3x4).
bool RefinePose(std::span<const CqvVect2<double>> imagePoints, std::span<const CqvVect3<double>> worldPoints,
                double limit, CqvMthMatrix& pose);
