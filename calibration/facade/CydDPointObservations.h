// The image observations of one point: its position in pixels in each
// shot (by global shot index), and whether its 3-D position is to be
// computed and whether it is observed.
#pragma once

#include "foundation/geometry/CqvVect2.h"

#include <cstdint>
#include <map>

struct CydDPointObservations {
    std::map<std::int32_t, CqvVect2<double>> m_positions;
    bool m_computed = false;
    bool m_observed = false;
};
