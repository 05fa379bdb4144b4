// Files the normals of a mesh by direction so that a freshly averaged normal
// can be replaced by the nearest normal the mesh already has.
#pragma once

#include <cstdint>
#include <vector>

class CIFXNormalGrid {
public:
    // normals: 3 floats each.
    void Build(const float* normals, std::uint32_t count);
    std::uint32_t Rows() const { return m_rows; }
    std::uint32_t Columns() const { return m_columns; }
    // The cell of a direction.
    std::uint32_t CellOf(float x, float y, float z) const;
    // The nearest filed normal; false when none is filed.
    bool Nearest(float x, float y, float z, std::uint32_t* index, float* distance = nullptr) const;

private:
    static void Angles(float x, float y, float z, float* polar, float* azimuth);
    void RowColumn(float polar, float azimuth, std::uint32_t* row, std::uint32_t* column) const;

    std::uint32_t m_rows = 0;
    std::uint32_t m_columns = 0;
    std::vector<std::vector<std::uint32_t>> m_cells;
    std::vector<float> m_angles;  // polar, azimuth per normal
};
