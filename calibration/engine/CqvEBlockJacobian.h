// The Jacobian of a graph problem kept as blocks: one group of rows per
// residual node, holding only the parameter columns that node can touch.
// Parameters that belong to one free 3-D point and to nothing else form that
// point's block, which the normal equations eliminate; every other parameter
// (camera values, values shared between shots or points, points under a
// constraint row) stays on the reduced side.
#pragma once

#include <cstddef>
#include <vector>

class CqvEBlockJacobian {
public:
    struct Group {
        int firstRow = 0;
        int rows = 0;
        int block = -1;              // point block of the point columns, or -1
        int columnSet = -1;          // id of the reduced-column list
        std::size_t firstColumn = 0; // into Columns(): reduced columns first, then the point's
        int columnCount = 0;
        int reducedCount = 0;
        std::size_t firstValue = 0; // rows x columnCount values, row after row
    };
    struct Block {
        int size = 0;
        int parameter[3] = {-1, -1, -1};
        std::vector<int> groups;
    };

    // Starts a structure over n parameters. owner[i]: the point that
    // parameter i belongs to (-1 none, -2 more than one); reduced[i] forces
    // it to the reduced side.
    void Begin(int n, const std::vector<int>& owner, const std::vector<bool>& reduced);
    // Adds the next group of rows with the parameters it touches (each at most
    // once; pointColumns are the ones that came from its 3-D point).
    void AddGroup(int rows, const std::vector<int>& cameraColumns, const std::vector<int>& pointColumns);
    // Splits the parameters and lays out the values; false when memory runs out.
    bool Finish();

    int ParameterCount() const { return m_n; }
    int RowCount() const { return m_m; }
    int ReducedCount() const { return static_cast<int>(m_reducedParameters.size()); }
    // Reduced index of a parameter, or -1 for a point-block parameter.
    int ReducedIndex(int parameter) const { return m_reducedIndex[static_cast<std::size_t>(parameter)]; }
    // Point block and offset in it of a parameter, or -1.
    int BlockOf(int parameter) const { return m_blockOf[static_cast<std::size_t>(parameter)]; }
    int OffsetInBlock(int parameter) const { return m_offset[static_cast<std::size_t>(parameter)]; }
    const std::vector<int>& ReducedParameters() const { return m_reducedParameters; }
    const std::vector<Group>& Groups() const { return m_groups; }
    const std::vector<Block>& Blocks() const { return m_blocks; }
    const int* Columns(const Group& g) const { return m_columns.data() + g.firstColumn; }
    // Reduced-column lists by set id (reduced indices).
    const std::vector<std::vector<int>>& ColumnSets() const { return m_sets; }

    double* Values(const Group& g) { return m_values.data() + g.firstValue; }
    const double* Values(const Group& g) const { return m_values.data() + g.firstValue; }
    void Clear();
    // Writes the derivative of row `row` of group `group` for a parameter;
    // parameters outside the group are ignored.
    void Put(int group, int row, int parameter, double value);
    std::size_t NonZeroCount() const { return m_values.size(); }

    // Products over the stored blocks.
    void ColumnNorms(double* norms) const;                      // n
    void TransposeTimes(const double* f, double* result) const; // J^T f, n
    double NormOfProduct(const double* p) const;                // |J p|
    void Times(const double* p, double* result) const;          // J p, m

private:
    int m_n = 0;
    int m_m = 0;
    std::vector<int> m_owner;
    std::vector<bool> m_forced;
    std::vector<int> m_reducedIndex, m_blockOf, m_offset;
    std::vector<int> m_reducedParameters;
    std::vector<Group> m_groups;
    std::vector<Block> m_blocks;
    std::vector<int> m_columns;
    std::vector<int> m_pointColumnCount; // per group, while building
    std::vector<std::vector<int>> m_sets;
    std::vector<double> m_values;
};
