// The start value of a focal length that is estimated, searched over a range
// of focal lengths: a start far from the truth (a photograph without EXIF
// taken at the default field of view) leaves the incremental calibration in
// a wrong minimum, while the markers of the initial pair and of the shots
// that see its markers tell a better start.
#pragma once

#include "foundation/geometry/CqvVect2.h"

#include <map>
#include <span>

// The observations of one shot, centred on the principal point and divided
// by the start focal length (x / f0, y / (f0 a)); pixels: pixels per unit of
// these coordinates at the start focal length.
struct FocalSearchView {
    std::map<int, CqvVect2<double>> points;
    double pixels = 1.0;
};

struct FocalSearchResult {
    // The focal length alone, at the start's distortion: the factor of the
    // start found and the mean squared pixel residual (each capped at the
    // outlier distance) there and at the start.
    double scale = 1.0;
    double cost = 0.0;
    double startCost = 0.0;
    bool found = false;
    // Where the distortion was searched too: the focal length's factor and
    // the radial distortion found with it, and their cost (infinite
    // otherwise).
    double distortedScale = 1.0;
    double distortion = 0.0;
    double distortedCost = 0.0;
};

// At each scale s of the start focal length between lowest and highest: the
// pair oriented from the rays (essential matrix, or homography for markers
// on one plane), its common markers triangulated, the other views posed
// against them (those with at least six of them, the best-seeing few); the
// cost is the mean squared pixel residual of all these observations, each
// capped at outlier (pixels), a marker or view that cannot be placed
// counting in full. A log grid, then golden section about its best. Where
// distortion is estimated, its radial coefficient is searched too (from
// startDistortion), in turn with the focal length: strong distortion left
// out bends the pair's markers and sends the focal length off. Not found
// for fewer than six common markers, or no scale with a finite cost.
FocalSearchResult SearchStartFocal(const FocalSearchView& a, const FocalSearchView& b,
                                   std::span<const FocalSearchView> others, double lowest, double highest,
                                   double outlier, double startDistortion, bool distortion);
