// What the feature stages keep of one feature between passes.
#pragma once

#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvVect3.h"

#include <set>

struct CqvFeatureRecord {
    // Mean reprojection error over the calibrated shots, pixels.
    double error = 0.0;
    // Refreshed in the current pass; false right after triangulation.
    bool evaluated = false;
    CqvVect3<double> position;
    // The camera of the first calibrated shot that observes the feature.
    CqvDisto1Camera referenceCamera;
    // Only the feature's own id after triangulation.
    std::set<int> featureSet;
};
