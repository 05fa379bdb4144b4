// Pose of a shot with known intrinsic values from camera-plane points, by
// scaled orthography corrected iteratively for the depth of every point.
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <span>

// Image points in camera-plane coordinates (focal 1, principal point at the
// origin) and the world points at the same positions; the first of each is
// the reference point. Writes [R | t] (3x4, t = -R C). False, out untouched,
// for fewer than four points, fewer world points than image points, points
// on one line, or a degenerate or non-finite pose. converged, when given,
// tells whether the depth corrections settled within the ten iterations (the
// last change below 1e-6); the pose of the last iteration is written either
// way.
bool EstimatePoseOrthoScaled(std::span<const CqvVect2<double>> imagePoints,
                             std::span<const CqvVect3<double>> worldPoints, CqvMthMatrix& out,
                             bool* converged = nullptr);
