// The user coordinate system as the facade's caller gives it.
#pragma once

#include "calibration/facade/CqvCoordSystem_Itf.h"
#include "calibration/facade/CydDCoordAxis.h"

#include <cstdint>

class CydDCoordSystem : public CqvCoordSystem_Itf {
public:
    CqvCoordAxis_Itf* GetFirstAxis() override { return &m_firstAxis; }
    CqvCoordAxis_Itf* GetSecondAxis() override { return &m_secondAxis; }
    int GetOrigin() const override { return m_origin; }
    void GetScalePoints(int& first, int& second) const override {
        first = m_scalePoints[0];
        second = m_scalePoints[1];
    }
    double GetScaleDistance() const override { return m_scaleDistance; }
    void SetOrigin(int origin) override { m_origin = origin; }
    void SetScalePoints(int first, int second) override {
        m_scalePoints[0] = first;
        m_scalePoints[1] = second;
    }
    void SetScaleDistance(double distance) override { m_scaleDistance = distance; }
    // 1 no origin, 2 no or equal scale points, 3 or 4 an axis unusable with
    // the origin, 5 both axes on the same world axis, 0 usable.
    int Validate() const override;

    CydDCoordAxis m_firstAxis;
    CydDCoordAxis m_secondAxis;
    std::int32_t m_origin = -1;
    std::int32_t m_scalePoints[2] = {-1, -1};
    double m_scaleDistance = 100.0;
};
