// The parametric cylinder: radius, length, angle of the turn (degrees) and
// three segment counts.
#pragma once

#include "scene/objects/Csg3DPrimitive.h"

class CsgCylinder : public Csg3DPrimitive {
public:
    static constexpr std::int32_t kNameMessage = 15000006;
    static constexpr std::int32_t kRadiusId = 15000004;
    static constexpr std::int32_t kLengthId = 15000005;
    // The highest id here, and the upper bound of the range that OnPropertyChanged tests; a
    // property added above it needs that test widened.
    static constexpr std::int32_t kAngleId = 15000006;

    CsgCylinder(float radius, float length, float angle, int x, int y, int z);

    void OnPropertyChanged(std::int32_t dataId) override;

    double GetRadius() const { return m_radius.m_value; }
    // Stores the value without rebuilding, as the other setters do, so the mesh keeps its old
    // shape until Build runs again.
    void SetRadius(float radius) { m_radius.m_value = radius; }
    double GetLength() const { return m_length.m_value; }
    void SetLength(float length) { m_length.m_value = length; }
    double GetAngle() const { return m_angle.m_value; }
    void SetAngle(float angle) { m_angle.m_value = angle; }

protected:
    void Build() override;

private:
    // Held as double; Build narrows it to float for the mesh creator.
    CqvDoubleProperty m_radius{"CylinderRadius"};
    CqvDoubleProperty m_length{"CylinderLength"};
    CqvDoubleProperty m_angle{"CylinderAngle"};
};
