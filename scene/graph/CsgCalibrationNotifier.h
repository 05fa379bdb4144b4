// After a calibration result was applied to the scene or undone.
#pragma once

#include "scene/graph/CsgNotifier.h"

class CsgCalibrationNotifier : public CsgNotifier {
public:
    static constexpr std::int32_t kSubId = 6;

    CsgCalibrationNotifier() : CsgNotifier(kSubId) {}
};
