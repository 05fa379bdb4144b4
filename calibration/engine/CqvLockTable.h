// The engine's lock table: per shot, the options of its camera parameters.
#pragma once

#include "calibration/graph/residuals/CqvParameterConstraint.h"
#include "calibration/graph/residuals/CqvShotOptions.h"

#include <map>

struct CqvLockTable {
    std::map<int, CqvShotOptions> shots;
    CqvParameterConstraint defaultConstraints[2];
    std::map<int, int> numbers;
};
