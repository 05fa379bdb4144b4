// Relative orientation of two shots whose common markers lie on one plane
// (a facade, a floor): the essential matrix is not determined by such
// markers, the homography that maps the rays of the first shot onto those of
// the second is, and it splits into rotation, translation direction and
// plane normal.
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <span>
#include <vector>

// A point X of the first camera frame is R X + t in the second; the plane is
// n . X = d in the first frame, t is the translation divided by d, and
// H = R + t n^T.
struct HomographyMotion {
    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    CqvVect3<double> t;
    CqvVect3<double> n;
};

// Points of the spread ratio below this count as lying on one line.
constexpr double kCollinearSpread = 0.02;

// The second principal spread of the points over the first (square roots of
// the eigenvalues of their scatter): 0 for points on one line, 1 for a round
// cloud; 0 for fewer than three points.
double PlanarSpreadRatio(std::span<const CqvVect3<double>> points);
// The same for 3-D points: the second principal spread over the first.
double SpatialSpreadRatio(std::span<const CqvVect3<double>> points);
// The third principal spread over the first: 0 for points on one plane; 0
// for fewer than four points.
double SpatialThicknessRatio(std::span<const CqvVect3<double>> points);

// The homography (row-major, scaled to unit Frobenius norm) with second ~ H
// first, from at least four pairs of rays with a positive third component, by
// the normalised direct linear transform. False when it cannot be formed.
bool EstimateHomography(std::span<const CqvVect3<double>> first, std::span<const CqvVect3<double>> second,
                        double h[9]);

// Root mean square per image of the symmetric transfer distance, in units of
// the rays' plane z = 1.
double HomographyTransferRms(const double h[9], std::span<const CqvVect3<double>> first,
                             std::span<const CqvVect3<double>> second);

// The four motions that the homography allows (two rotations, each with
// (t, n) and (-t, -n)), H taken at its scale with middle singular value 1.
// Empty when H is a rotation alone (no translation to find) or not finite.
std::vector<HomographyMotion> DecomposeHomography(const double h[9]);

// The motion of the homography of the pairs that puts the most markers in
// front of both cameras (and on the visible side of the plane). R row-major
// and |t| = 1, as EstimateRelativeOrientation gives them. False, nothing
// written, when no homography can be formed or no motion keeps the markers
// in front.
bool OrientationFromHomography(std::span<const CqvVect3<double>> first,
                               std::span<const CqvVect3<double>> second, double r[9], CqvVect3<double>& t);

// Pose [R | t] (3x4, t = -R C) of a shot with known intrinsic values from
// camera-plane points (focal 1) of markers that lie on one plane (the third
// principal spread below 5 % of the first), from the homography between the
// plane and the image. False, out untouched, for fewer than four pairs,
// markers off one plane or on one line, or a pose that puts markers behind
// the camera.
bool PoseFromPlane(std::span<const CqvVect2<double>> image, std::span<const CqvVect3<double>> world,
                   CqvMthMatrix& out);
