// Rotation and translation direction of a second shot relative to a first
// one at [I | 0], both with known intrinsic values, from the viewing rays of
// their common features.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <span>

// Rays in each shot's camera frame ((x, y, 1) or a unit direction), paired by
// position; the first min(sizes) pairs are used. A point X of the first frame
// is R X + t in the second, |t| = 1. The essential matrix is estimated,
// refined and split; of its four (R, t) the one that puts the most usable
// pairs in front of both cameras wins. False, nothing written, for fewer than
// seven pairs, a non-finite ray, no candidate matrix, a failed split, or no
// pair that can be tested. epipolarRms, when given, receives how well the
// chosen matrix explains the pairs: the root mean square of the symmetric
// epipolar distance per image, in units of the rays' plane z = 1.
// Without refine, the linear estimate is split as it is (the quick
// hypotheses of a consensus search).
bool EstimateRelativeOrientation(std::span<const CqvVect3<double>> first,
                                 std::span<const CqvVect3<double>> second, double r[9], CqvVect3<double>& t,
                                 double* epipolarRms = nullptr, bool refine = true);

// Refines (R, t) over at least five pairs: the Sampson distances of the
// essential matrix [t]x R, minimised over R and the direction of t
// (Levenberg-Marquardt). Written only when the distances fall and no more
// pairs end up behind a camera. sampsonRms, when given, receives the root
// mean square distance after, in units of the rays' plane z = 1.
bool RefineRelativeOrientation(std::span<const CqvVect3<double>> first,
                               std::span<const CqvVect3<double>> second, double r[9], CqvVect3<double>& t,
                               double* sampsonRms = nullptr);

// The number of pairs that lie in front of both cameras under (R, t).
int CountInFront(std::span<const CqvVect3<double>> first, std::span<const CqvVect3<double>> second,
                 const double r[9], const CqvVect3<double>& t);

// Triangulates one pair under the candidate (R row-major, t): sign -1 when
// the point lies behind either camera, else +1. False when a ray has a third
// component near zero or the point cannot be triangulated.
bool TestOrientationCandidate(const double r[9], const CqvVect3<double>& t, const CqvVect3<double>& first,
                              const CqvVect3<double>& second, double& sign);

// |value| < 1e-10.
bool IsNearZero(double value);
