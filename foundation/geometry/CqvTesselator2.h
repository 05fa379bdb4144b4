// The tesselator that collects its triangles in a list.
#pragma once

#include "foundation/geometry/CqvTesselator.h"

#include <array>
#include <cstddef>
#include <vector>

class CqvTesselator2 : public CqvTesselator {
public:
    // Empties the vertex list and the triangle list.
    void Clear() override;
    // Grows the capacity of the triangle list.
    void Reserve(std::size_t n) override;
    void AddTriangle(int i, int j, int k) override;

    std::vector<std::array<int, 3>> m_triangles;
};
