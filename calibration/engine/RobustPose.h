// Pose of a shot with known intrinsic values from markers of which some may
// lie on wrong positions: consensus over linear poses of small samples, then
// a least squares refinement over every marker that agrees.
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>
#include <span>
#include <vector>

// Camera-plane points (focal 1) and world points at the same positions. Each
// hypothesis comes from a random sample of six: the sample's projection
// matrix with its left block turned into the nearest rotation, the plane's
// pose when the sample lies on one plane, scaled orthography when neither
// forms; it is minimised over its sample and judged by the points its image
// lands within limit (camera-plane units) of. The best (most points, then the
// smallest sum of their distances) is minimised over all the points within
// limit, judged again until they stay the same. True, pose [R | t] (3x4) and
// inliers (ascending indices) written, when at least six and at least half
// of the points agree; false, nothing written, otherwise (fewer than six
// points, fewer world points than image points).
bool EstimatePoseRobust(std::span<const CqvVect2<double>> image, std::span<const CqvVect3<double>> world,
                        double limit, std::uint32_t seed, CqvMthMatrix& pose, std::vector<int>& inliers);
