// The parametric cube: an edge length and three segment counts; its edges
// are marked sharp at 30 degrees after every build.
#pragma once

#include "scene/objects/Csg3DPrimitive.h"

class CsgCube : public Csg3DPrimitive {
public:
    static constexpr std::int32_t kNameMessage = 15000005;
    static constexpr std::int32_t kSizeId = 15000004;

    CsgCube(float size, int x, int y, int z);
    // Also placed at the position.
    CsgCube(const CqvVect3<double>& position, float size, int x, int y, int z);

    void OnPropertyChanged(std::int32_t dataId) override;

    double GetSize() const { return m_size.m_value; }
    void SetSize(float size) { m_size.m_value = size; }

protected:
    void Build() override;

private:
    CqvDoubleProperty m_size{"CubeSize"};
};
