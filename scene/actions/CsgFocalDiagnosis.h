// Whether a focal length the user fixed is what keeps the markers from
// fitting: the same markers are calibrated with it estimated, and the two
// runs are compared on their residuals. The document is left as it is.
#pragma once

#include "scene/kernel/CsgCalibrator.h"

#include <cstdint>
#include <vector>

class CqvDatabase;
class CsgWorldSpace;

// A camera device whose fixed focal length the markers disagree with.
struct CsgFocalMismatch {
    std::int32_t device = -1;
    // The shots of the device, in id order.
    std::vector<std::int32_t> shots;
    // Millimetres: the device's, and the one the markers fit.
    double fixed = 0.0;
    double fitted = 0.0;
};

// The devices of fixed focal length ("Known") that a run estimating them
// shows wrong, given what the run with them fixed gave (failed, or its
// cameras and residuals). A device is named only when the run with the
// focal lengths free reprojects its markers within the threshold (mean,
// pixels) and is clearly better: the fixed run failed or placed fewer
// photographs, or its residuals on the same markers fail an F-test of the
// one unknown more; and when its focal length is at least a tenth off.
std::vector<CsgFocalMismatch> FindFocalMismatches(CqvDatabase* database, CsgWorldSpace* worldSpace,
                                                  bool fixedFailed, const CsgCalibrator::Cameras& cameras,
                                                  const CsgCalibrator::Residuals& residuals,
                                                  double threshold);
