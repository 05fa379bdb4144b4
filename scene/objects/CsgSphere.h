// The parametric sphere: a radius, an angle of the turn (degrees) and two
// segment counts; the third count stays 1.
#pragma once

#include "scene/objects/Csg3DPrimitive.h"

class CsgSphere : public Csg3DPrimitive {
public:
    static constexpr std::int32_t kNameMessage = 15000007;
    static constexpr std::int32_t kRadiusId = 15000004;
    static constexpr std::int32_t kAngleId = 15000005;

    CsgSphere(float radius, float angle, int x, int y);

    void OnPropertyChanged(std::int32_t dataId) override;

    double GetRadius() const { return m_radius.m_value; }
    void SetRadius(float radius) { m_radius.m_value = radius; }
    double GetAngle() const { return m_angle.m_value; }
    void SetAngle(float angle) { m_angle.m_value = angle; }

protected:
    void Build() override;

private:
    CqvDoubleProperty m_radius{"SphereRadius"};
    CqvDoubleProperty m_angle{"SphereAngle"};
};
