// The solution of a calibration run: one solved camera per shot index and
// one 3-D point per point id.
#pragma once

#include "calibration/facade/CydDSolvedCamera.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>
#include <map>

class CydDTrack3DResult {
public:
    virtual ~CydDTrack3DResult() = default;

    std::map<std::int32_t, CydDSolvedCamera> m_cameras;
    std::map<std::int32_t, CqvVect3<double>> m_points;
};
