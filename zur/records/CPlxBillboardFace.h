// One face of a billboard: three points and a value.
#pragma once

#include <cstdint>

#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxBillboardFace {
public:
    CPlxBillboardFace() = default;
    CPlxBillboardFace(const CPlxBillboardFace&) = delete;
    CPlxBillboardFace& operator=(const CPlxBillboardFace&) = delete;

    // Nine doubles: x, y, z of each point.
    virtual const double* GetPoints() { return m_points; }
    virtual void SetPoints(const double* points)
    {
        if (points)
            for (int i = 0; i < 9; ++i)
                m_points[i] = points[i];
    }
    virtual std::uint32_t GetValue() { return m_value; }
    virtual void SetValue(std::uint32_t value) { m_value = value; }
    AVZUR_RESERVED_SLOTS

private:
    double m_points[9] = {};
    std::uint32_t m_value = 0xFFFFFFFFu;
};

} // namespace AvZur
