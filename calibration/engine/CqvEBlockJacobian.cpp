/*
 * Stores a Jacobian as one small dense block per group of residual rows, with a list of the
 * parameters each group touches, so that columns a group does not use take no room. Begin, one
 * AddGroup per group and then Finish fix the layout; after that Clear and Put fill the values and
 * the products read them. Finish also divides the parameters into owner blocks of at most three
 * and a reduced set holding the rest. Put and the products address columns by the original
 * parameter number, whatever side a parameter is on.
 */
#include "calibration/engine/CqvEBlockJacobian.h"

#include <cmath>
#include <map>
#include <new>

// Drops the previous layout. Short input lists are padded: a parameter without an owner entry gets
// -1, which puts it on the reduced side, and one without a flag is not forced there.
void CqvEBlockJacobian::Begin(int n, const std::vector<int>& owner, const std::vector<bool>& reduced) {
    m_n = n;
    m_m = 0;
    m_owner = owner;
    m_forced = reduced;
    m_owner.resize(static_cast<std::size_t>(n), -1);
    m_forced.resize(static_cast<std::size_t>(n), false);
    m_groups.clear();
    m_blocks.clear();
    m_columns.clear();
    m_pointColumnCount.clear();
    m_sets.clear();
    m_values.clear();
}

// Groups take consecutive rows in the order they are added. Columns outside 0 to n - 1 are
// dropped, so a caller may pass -1 for a parameter that is not being solved.
void CqvEBlockJacobian::AddGroup(int rows, const std::vector<int>& cameraColumns,
                                 const std::vector<int>& pointColumns) {
    Group g;
    g.firstRow = m_m;
    g.rows = rows;
    g.firstColumn = m_columns.size();
    for (int c : cameraColumns)
        if (c >= 0 && c < m_n) {
            // A camera's parameter never leaves the reduced side.
            m_forced[static_cast<std::size_t>(c)] = true;
            m_columns.push_back(c);
        }
    int points = 0;
    for (int c : pointColumns)
        if (c >= 0 && c < m_n) {
            m_columns.push_back(c);
            ++points;
        }
    g.columnCount = static_cast<int>(m_columns.size() - g.firstColumn);
    m_groups.push_back(g);
    m_pointColumnCount.push_back(points);
    m_m += rows;
}

// Must run after the last AddGroup, since any later group can still force a parameter to the
// reduced side. Blocks and column sets are appended, so Begin has to come before another Finish.
// False means memory ran out and the layout is incomplete.
bool CqvEBlockJacobian::Finish() {
    try {
        const std::size_t n = static_cast<std::size_t>(m_n);
        m_reducedIndex.assign(n, -1);
        m_blockOf.assign(n, -1);
        m_offset.assign(n, -1);
        m_reducedParameters.clear();
        std::map<int, int> blockOfOwner;
        // Each parameter ends up with either a block and offset or a reduced index, the other
        // entries staying -1. Owners 7, 7, 7, -1, 7 put parameters 0 to 2 in block 0 at offsets 0
        // to 2; parameter 3 becomes reduced 0, and parameter 4, the fourth of its owner, reduced
        // 1.
        for (int i = 0; i < m_n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const int owner = m_owner[k];
            if (owner >= 0 && !m_forced[k]) {
                auto found = blockOfOwner.find(owner);
                if (found == blockOfOwner.end()) {
                    found = blockOfOwner.emplace(owner, static_cast<int>(m_blocks.size())).first;
                    m_blocks.emplace_back();
                }
                Block& b = m_blocks[static_cast<std::size_t>(found->second)];
                if (b.size < 3) {
                    m_blockOf[k] = found->second;
                    m_offset[k] = b.size;
                    b.parameter[b.size++] = i;
                    continue;
                }
            }
            m_reducedIndex[k] = static_cast<int>(m_reducedParameters.size());
            m_reducedParameters.push_back(i);
        }

        std::map<std::vector<int>, int> setIds;
        std::size_t values = 0;
        std::vector<int> reducedColumns, pointColumns, set;
        for (std::size_t gi = 0; gi < m_groups.size(); ++gi) {
            Group& g = m_groups[gi];
            reducedColumns.clear();
            pointColumns.clear();
            int* columns = m_columns.data() + g.firstColumn;
            for (int c = 0; c < g.columnCount; ++c) {
                const int p = columns[c];
                if (m_blockOf[static_cast<std::size_t>(p)] >= 0) {
                    pointColumns.push_back(p);
                    // A group records a single block, so its columns on the point side must all
                    // belong to one owner.
                    g.block = m_blockOf[static_cast<std::size_t>(p)];
                } else {
                    reducedColumns.push_back(p);
                }
            }
            g.reducedCount = static_cast<int>(reducedColumns.size());
            int c = 0;
            // Rewrites the group's list in place, reduced columns first and block columns last,
            // each in their former order. This has to precede any Put, because the position in the
            // list is the value's position in its row.
            for (int p : reducedColumns)
                columns[c++] = p;
            for (int p : pointColumns)
                columns[c++] = p;
            // Looked up before anything is stored: most groups share the set
            // of an earlier one.
            set.clear();
            // The key is the ordered list of reduced indices: groups with the same columns in the
            // same order share one id, a different order makes a new set.
            for (int p : reducedColumns)
                set.push_back(m_reducedIndex[static_cast<std::size_t>(p)]);
            auto found = setIds.find(set);
            if (found == setIds.end()) {
                found = setIds.emplace(set, static_cast<int>(m_sets.size())).first;
                m_sets.push_back(set);
            }
            g.columnSet = found->second;
            if (g.block >= 0)
                m_blocks[static_cast<std::size_t>(g.block)].groups.push_back(static_cast<int>(gi));
            // Values are stored row after row, so a group of 2 rows and 9 columns takes 18 places
            // and the next group starts 18 further on.
            g.firstValue = values;
            values += static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.columnCount);
        }
        m_values.assign(values, 0.0);
        m_pointColumnCount.clear();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Keeps the layout, so a new evaluation can be filled in without another Finish.
void CqvEBlockJacobian::Clear() {
    for (double& v : m_values)
        v = 0.0;
}

// Overwrites and does not add. A group, row or parameter outside the layout is ignored, so
// derivatives of columns dropped by AddGroup can be passed without a check. Entries not put again
// keep their old value unless Clear ran first.
void CqvEBlockJacobian::Put(int group, int row, int parameter, double value) {
    if (group < 0 || group >= static_cast<int>(m_groups.size()))
        return;
    const Group& g = m_groups[static_cast<std::size_t>(group)];
    if (row < 0 || row >= g.rows)
        return;
    const int* columns = Columns(g);
    for (int c = 0; c < g.columnCount; ++c)
        if (columns[c] == parameter) {
            m_values[g.firstValue + static_cast<std::size_t>(row) * static_cast<std::size_t>(g.columnCount) +
                     static_cast<std::size_t>(c)] = value;
            return;
        }
}

// Writes one Euclidean norm per parameter. Squares are summed over all groups before the root,
// because a parameter can occur in many: entries 3 and 4 in two groups give 5. A parameter in no
// group gets 0.
void CqvEBlockJacobian::ColumnNorms(double* norms) const {
    for (int i = 0; i < m_n; ++i)
        norms[i] = 0.0;
    for (const Group& g : m_groups) {
        const int* columns = Columns(g);
        const double* v = Values(g);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columnCount; ++c) {
                const double e = v[r * g.columnCount + c];
                norms[columns[c]] += e * e;
            }
    }
    for (int i = 0; i < m_n; ++i)
        norms[i] = std::sqrt(norms[i]);
}

// Computes J^T f, where f has one entry per residual row and the result one per parameter.
// Contributions are added up across groups, hence the zeroing first.
void CqvEBlockJacobian::TransposeTimes(const double* f, double* result) const {
    for (int i = 0; i < m_n; ++i)
        result[i] = 0.0;
    for (const Group& g : m_groups) {
        const int* columns = Columns(g);
        const double* v = Values(g);
        for (int r = 0; r < g.rows; ++r) {
            const double fr = f[g.firstRow + r];
            for (int c = 0; c < g.columnCount; ++c)
                result[columns[c]] += v[r * g.columnCount + c] * fr;
        }
    }
}

// The length of J p, summed row by row so that no vector of the product is needed.
double CqvEBlockJacobian::NormOfProduct(const double* p) const {
    double sum = 0.0;
    for (const Group& g : m_groups) {
        const int* columns = Columns(g);
        const double* v = Values(g);
        for (int r = 0; r < g.rows; ++r) {
            double row = 0.0;
            for (int c = 0; c < g.columnCount; ++c)
                row += v[r * g.columnCount + c] * p[columns[c]];
            sum += row * row;
        }
    }
    return std::sqrt(sum);
}

void CqvEBlockJacobian::Times(const double* p, double* result) const {
    for (const Group& g : m_groups) {
        const int* columns = Columns(g);
        const double* v = Values(g);
        for (int r = 0; r < g.rows; ++r) {
            double row = 0.0;
            for (int c = 0; c < g.columnCount; ++c)
                row += v[r * g.columnCount + c] * p[columns[c]];
            // Plain assignment is enough, as each row belongs to exactly one group. The result
            // needs room for the rows of all groups.
            result[g.firstRow + r] = row;
        }
    }
}
