// An axis definition as the facade's caller gives it.
#pragma once

#include "calibration/facade/CqvCoordAxis_Itf.h"

#include <cstdint>
#include <vector>

class CydDCoordAxis : public CqvCoordAxis_Itf {
public:
    int GetKind() const override { return m_kind; }
    int GetAxis() const override { return m_axis; }
    void GetPointIds(std::vector<int>& ids) const override { ids = m_pointIds; }
    void SetKind(int kind) override { m_kind = kind; }
    void SetAxis(int axis) override { m_axis = axis; }
    void SetPointIds(const std::vector<int>& ids) override { m_pointIds = ids; }
    // The engine's own axis checks the points; this record accepts.
    bool IsValid(int) const override { return true; }

    std::int32_t m_kind = 0;
    std::int32_t m_axis = 0;
    std::vector<int> m_pointIds{-1, -1, -1};
};
