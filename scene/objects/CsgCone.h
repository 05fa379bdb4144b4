// The parametric cone: radius, length and three segment counts; its edges
// are marked sharp at 30 degrees when it is made, not after a rebuild.
#pragma once

#include "scene/objects/Csg3DPrimitive.h"

class CsgCone : public Csg3DPrimitive {
public:
    static constexpr std::int32_t kNameMessage = 15000008;
    static constexpr std::int32_t kRadiusId = 15000004;
    static constexpr std::int32_t kLengthId = 15000005;

    CsgCone(float radius, float length, int x, int y, int z);

    void OnPropertyChanged(std::int32_t dataId) override;

    double GetRadius() const { return m_radius.m_value; }
    void SetRadius(float radius) { m_radius.m_value = radius; }
    double GetLength() const { return m_length.m_value; }
    void SetLength(float length) { m_length.m_value = length; }

protected:
    void Build() override;

private:
    CqvDoubleProperty m_radius{"ConeRadius"};
    CqvDoubleProperty m_length{"ConeLength"};
};
