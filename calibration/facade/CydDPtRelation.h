// A relation among scene points, filled by the facade's caller.
#pragma once

#include "calibration/facade/CqvPtRelation_Itf.h"

#include <cstdint>
#include <vector>

class CydDPtRelation : public CqvPtRelation_Itf {
public:
    int GetType() const override { return m_type; }
    void GetPointIds(std::vector<int>& ids) const override { ids = m_pointIds; }
    double GetValue() const override { return m_value; }
    int GetState() const override { return m_state; }

    std::int32_t m_type = 0;
    std::vector<int> m_pointIds;
    double m_value = 0.0;
    std::int32_t m_state = 2;
    // Only enabled relations give known points.
    bool m_enabled = true;
};
