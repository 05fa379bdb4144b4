// Linear triangulation of one point from known cameras: every view gives the
// first two rows of m x (P X) = 0 and the homogeneous point is the null vector
// of the stacked rows. Coordinates may be held at given values.
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <array>
#include <deque>
#include <map>
#include <span>
#include <vector>

// A homogeneous point whose W is below 1e-12 of its norm: the views meet at
// infinity (or the rounding of parallel rays), there is no point to give.
bool IsPointAtInfinity(const double x[4]);

using FixedCoordinateFlags = std::array<bool, 3>;
using FixedCoordinateValues = std::array<double, 3>;

// Homogeneous X (4, not normalised) from two 3x4 cameras and the image
// points in their frames. False, out untouched, when the solve fails or the
// result is not finite. A point at infinity is answered; callers test it.
bool TriangulateTwoViews(const CqvMthMatrix& p1, const CqvMthMatrix& p2, const CqvVect2<double>& m1,
                         const CqvVect2<double>& m2, CqvMthVector& out);

// The facade's triangulation: the i-th camera (its pose [R | t]) with the
// i-th smallest observation key, pixels taken to the camera plane with the
// camera's intrinsic values and distortion. Writes (X/W, Y/W, Z/W). False, out
// untouched, for different counts, fewer than two views, a point at infinity
// (W = 0), a non-finite result, or rays (nearly) parallel: no two camera
// centres seen from the point more than one pixel's angle apart (cameras on
// one centre, a tripod pan, never fix the point).
bool TriangulatePointFromCameras(std::span<const CqvDisto1Camera> cameras,
                                 const std::map<int, CqvVect2<double>>& observations, CqvVect3<double>& out);

// As TriangulateWithFixedCoordinates, from (x, y) observations.
bool TriangulateObservations(const std::deque<CqvMthMatrix>& cameras,
                             const std::map<int, CqvVect2<double>>& observations,
                             const std::vector<int>& indices, CqvMthVector& out,
                             const FixedCoordinateFlags& fixed, const FixedCoordinateValues& values);

// The views of indices (camera index into cameras, observation (x, y, 1)
// under the same key). A flagged coordinate takes its value and is not
// estimated. Writes (X, Y, Z, 1). False, out untouched, when there is no view,
// an index without camera or observation, fewer rows than free coordinates,
// a failed solve, W = 0 or a non-finite result.
bool TriangulateWithFixedCoordinates(const std::deque<CqvMthMatrix>& cameras,
                                     const std::map<int, CqvVect3<double>>& observations,
                                     const std::vector<int>& indices, CqvMthVector& out,
                                     const FixedCoordinateFlags& fixed, const FixedCoordinateValues& values);

// The 2n x 4 matrix of the views; false when there is none or an index has no
// 3x4 camera or no observation.
bool BuildTriangulationMatrix(const std::deque<CqvMthMatrix>& cameras,
                              const std::map<int, CqvVect3<double>>& observations,
                              const std::vector<int>& indices, CqvMthMatrix& a);
