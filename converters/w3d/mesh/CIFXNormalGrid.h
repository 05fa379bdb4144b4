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
    // Per cell a search tree over its normals' angles (a balanced tree kept
    // in the array, split alternately by polar angle and azimuth), each with
    // its place in the cell.
    struct Entry {
        float angle[2];
        std::uint32_t index;
        std::uint32_t position;
    };
    struct Query {
        float polar, azimuth, best;
        std::uint32_t index;
        std::size_t rank;
        bool found;
    };
    static void BuildTree(std::vector<Entry>& entries, std::size_t begin, std::size_t end, int axis);
    void Search(const std::vector<Entry>& entries, std::size_t begin, std::size_t end, int axis,
                std::size_t cellRank, Query& q) const;
    std::vector<std::vector<Entry>> m_sorted;
    struct Bounds {
        float low[2] = {3.4e38f, 3.4e38f};
        float high[2] = {-3.4e38f, -3.4e38f};
    };
    std::vector<Bounds> m_bounds;
    std::vector<bool> m_hasNaN;
};
