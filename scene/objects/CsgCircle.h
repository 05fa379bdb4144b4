// The parametric disc: radius, angle of the turn (degrees) and two segment
// counts (the third is kept but not used).
#pragma once

#include "scene/objects/Csg3DPrimitive.h"

class CsgCircle : public Csg3DPrimitive {
public:
    static constexpr std::int32_t kNameMessage = 15000002;
    static constexpr std::int32_t kRadiusId = 15000004;
    static constexpr std::int32_t kAngleId = 15000005;

    CsgCircle(float radius, float angle, int x, int y, int z);

    void OnPropertyChanged(std::int32_t dataId) override;

    double GetRadius() const { return m_radius.m_value; }
    void SetRadius(float radius) { m_radius.m_value = radius; }
    double GetAngle() const { return m_angle.m_value; }
    void SetAngle(float angle) { m_angle.m_value = angle; }

protected:
    void Build() override;

private:
    CqvDoubleProperty m_radius{"CircleRadius"};
    CqvDoubleProperty m_angle{"CircleAngle"};
};
