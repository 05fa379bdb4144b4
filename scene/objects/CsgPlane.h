// The parametric plane: a flat grid of quads of one edge length.
#pragma once

#include "scene/objects/Csg3DPrimitive.h"

class CsgPlane : public Csg3DPrimitive {
public:
    static constexpr std::int32_t kNameMessage = 15000004;
    static constexpr std::int32_t kPlaneSizeId = 15000004;

    CsgPlane(float size, int x, int y, int z);

    // Rebuilds for the X and Y counts and the size; nothing else reacts.
    void OnPropertyChanged(std::int32_t dataId) override;

    double GetPlaneSize() const { return m_size.m_value; }
    void SetPlaneSize(float size) { m_size.m_value = size; }

protected:
    void Build() override;

private:
    CqvDoubleProperty m_size{"PlaneSize"};
};
