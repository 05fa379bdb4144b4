/*
 * Answers nearest-normal queries by turning each normal into a polar angle and an azimuth and
 * sorting the normals into a grid of rows and columns over those two angles. Build must run first:
 * it files the indices and then arranges each cell as a search tree with bounds. Nearest looks
 * through the direction's cell and the eight around it, and walks every normal only when those
 * nine hold none. RowColumn serves both filing and lookup, so a direction lands in the same cell
 * either way.
 */
#include "converters/w3d/mesh/CIFXNormalGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <limits>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
} // namespace

// Polar is measured from the z axis and azimuth from the y axis towards x, so (1, 0, 0) gives pi/2
// for both. The input is not normalised here; z just past 1 through rounding would make acos
// return NaN, hence the test.
void CIFXNormalGrid::Angles(float x, float y, float z, float* polar, float* azimuth) {
    *polar = (z > 1.0f || z < -1.0f) ? 0.0f : std::acos(z);
    *azimuth = std::atan2(x, y);
}

void CIFXNormalGrid::RowColumn(float polar, float azimuth, std::uint32_t* row, std::uint32_t* column) const {
    // Both angles are scaled to 0..1 before they pick a cell. With 5 rows and 10 columns, polar
    // pi/2 and azimuth 0 give 0.5 and 0.5, so row 2 and column 5.
    float r = polar / kPi;
    float c = (azimuth + kPi) / kTwoPi;
    // NaN lands in cell 0 too.
    if (!(r >= 0.0f))
        r = 0.0f;
    else if (r >= 1.0f)
        r = 0.999f;
    // The test is negated so that NaN takes this branch too; converting NaN to an integer would be
    // undefined. At the top end 0.999 keeps the index inside the grid: 5 columns give 4.995, so
    // column 4.
    if (!(c >= 0.0f))
        c = 0.0f;
    else if (c >= 1.0f)
        c = 0.999f;
    *row = static_cast<std::uint32_t>(static_cast<float>(m_rows) * r);
    *column = static_cast<std::uint32_t>(static_cast<float>(m_columns) * c);
}

void CIFXNormalGrid::Build(const float* normals, std::uint32_t count) {
    // About eight normals fall to a cell on average: 400 normals give 10 columns and 5 rows. 100
    // normals would give 5 by 2 and so fall back to 5 by 3, since with fewer than three rows the
    // wrapped neighbours in Nearest would name the same cell twice.
    m_columns = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(count)) / 2.0);
    m_rows = m_columns / 2;
    if (m_columns < 5 || m_rows < 3) {
        m_columns = 5;
        m_rows = 3;
    }
    m_cells.assign(std::size_t{m_rows} * m_columns, {});
    // Angles are kept for every normal, repeated ones included, so that index i here matches the
    // caller's index.
    m_angles.resize(std::size_t{count} * 2);
    // A normal of the same angles as one filed before can never be nearest
    // (the first met wins on equal distance), so it is not filed again.
    std::unordered_set<std::uint64_t> filed;
    for (std::uint32_t i = 0; i < count; ++i) {
        const float* n = normals + std::size_t{i} * 3;
        Angles(n[0], n[1], n[2], &m_angles[2 * i], &m_angles[2 * i + 1]);
        // The bit patterns are compared instead of the floats, so equal NaN patterns count as
        // repeats too, which a float comparison would never report.
        std::uint32_t polarBits, azimuthBits;
        std::memcpy(&polarBits, &m_angles[2 * i], 4);
        std::memcpy(&azimuthBits, &m_angles[2 * i + 1], 4);
        if (!filed.insert((std::uint64_t{polarBits} << 32) | azimuthBits).second)
            continue;
        std::uint32_t row, column;
        RowColumn(m_angles[2 * i], m_angles[2 * i + 1], &row, &column);
        m_cells[std::size_t{row} * m_columns + column].push_back(i);
    }
    m_sorted.assign(m_cells.size(), {});
    m_hasNaN.assign(m_cells.size(), false);
    m_bounds.assign(m_cells.size(), Bounds{});
    for (std::size_t cell = 0; cell < m_cells.size(); ++cell) {
        for (std::uint32_t k = 0; k < m_cells[cell].size(); ++k) {
            const std::uint32_t i = m_cells[cell][k];
            // A NaN angle has no place in an ordered tree, so Nearest walks plainly whenever one
            // of its nine cells is marked here.
            if (std::isnan(m_angles[2 * i]) || std::isnan(m_angles[2 * i + 1]))
                m_hasNaN[cell] = true;
            m_sorted[cell].push_back({{m_angles[2 * i], m_angles[2 * i + 1]}, i, k});
        }
        BuildTree(m_sorted[cell], 0, m_sorted[cell].size(), 0);
        // Bounds start inverted, low above high, so the first entry sets both ends.
        Bounds& b = m_bounds[cell];
        for (const Entry& e : m_sorted[cell])
            for (int a = 0; a < 2; ++a) {
                b.low[a] = std::min(b.low[a], e.angle[a]);
                b.high[a] = std::max(b.high[a], e.angle[a]);
            }
    }
}

void CIFXNormalGrid::BuildTree(std::vector<Entry>& entries, std::size_t begin, std::size_t end, int axis) {
    if (end - begin <= 1)
        return;
    // Search works out the middle by the same formula, as no links are stored; the two must change
    // together. Five entries put the root at 2, with subtrees [0, 2) and [3, 5).
    const std::size_t middle = begin + (end - begin) / 2;
    // Only the middle entry gets its final place. Entries with the same angle as it may end up on
    // either side.
    std::nth_element(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                     entries.begin() + static_cast<std::ptrdiff_t>(middle),
                     entries.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const Entry& a, const Entry& b) { return a.angle[axis] < b.angle[axis]; });
    BuildTree(entries, begin, middle, 1 - axis);
    BuildTree(entries, middle + 1, end, 1 - axis);
}

void CIFXNormalGrid::Search(const std::vector<Entry>& entries, std::size_t begin, std::size_t end, int axis,
                            std::size_t cellRank, Query& q) const {
    if (begin >= end)
        return;
    const std::size_t middle = begin + (end - begin) / 2;
    const Entry& e = entries[middle];
    const float dp = e.angle[0] - q.polar;
    const float da = e.angle[1] - q.azimuth;
    const float d = dp * dp + da * da;
    // The cell's place among the nine goes in the high half and the place in its list in the low
    // half, so any entry of cell 0 ranks before any entry of cell 1.
    const std::size_t rank = (cellRank << 32) | e.position;
    if (!q.found || d < q.best || (d == q.best && rank < q.rank)) {
        q.best = d;
        q.index = e.index;
        q.rank = rank;
        q.found = true;
    }
    const float split = (axis == 0 ? q.polar : q.azimuth) - e.angle[axis];
    // The near side first; the far side only when it may hold one as near.
    const bool lowFirst = split <= 0;
    Search(entries, lowFirst ? begin : middle + 1, lowFirst ? middle : end, 1 - axis, cellRank, q);
    // Equality must pass: an entry exactly as near but filed earlier may lie across the split, and
    // it has to win the tie.
    if (split * split <= q.best)
        Search(entries, lowFirst ? middle + 1 : begin, lowFirst ? end : middle, 1 - axis, cellRank, q);
}

std::uint32_t CIFXNormalGrid::CellOf(float x, float y, float z) const {
    float polar, azimuth;
    Angles(x, y, z, &polar, &azimuth);
    std::uint32_t row, column;
    RowColumn(polar, azimuth, &row, &column);
    return row * m_columns + column;
}

bool CIFXNormalGrid::Nearest(float x, float y, float z, std::uint32_t* index, float* distance) const {
    // This also stops a grid that was never built, whose zero row count would be a divisor below.
    if (m_angles.empty())
        return false;
    float polar, azimuth;
    Angles(x, y, z, &polar, &azimuth);
    std::uint32_t row, column;
    RowColumn(polar, azimuth, &row, &column);
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    const auto consider = [&](std::uint32_t i) {
        const float dp = m_angles[2 * i] - polar;
        const float da = m_angles[2 * i + 1] - azimuth;
        const float d = dp * dp + da * da;
        // The first candidate is taken whatever its distance. For a NaN direction every distance
        // is NaN and no later comparison holds, so the first one met stays the answer.
        if (!found || d < best) {
            best = d;
            *index = i;
            found = true;
        }
    };
    const std::int64_t rows = m_rows, columns = m_columns;
    std::size_t cells[9];
    bool plain = std::isnan(polar) || std::isnan(azimuth);
    for (std::int64_t dr = -1, k = 0; dr <= 1; ++dr)
        for (std::int64_t dc = -1; dc <= 1; ++dc, ++k) {
            // Rows and columns both wrap round, and adding the count first keeps the remainder
            // from going negative: row 0 with dr = -1 and 5 rows gives 4.
            cells[k] = static_cast<std::size_t>((row + rows + dr) % rows) * m_columns +
                       static_cast<std::size_t>((column + columns + dc) % columns);
            plain = plain || m_hasNaN[cells[k]];
        }
    if (plain) {
        // Every normal of the nine cells in turn, as they were filed.
        for (std::size_t cell : cells)
            for (std::uint32_t i : m_cells[cell])
                consider(i);
    } else {
        // The same answer through a search tree over each cell's normals:
        // parts of the tree that cannot hold a normal as near are skipped, and
        // among equal distances the one filed first (cell order, then list
        // order) wins, as in a plain walk.
        Query query{polar, azimuth, std::numeric_limits<float>::infinity(), 0, 0, false};
        // The direction's own cell first, so that the others are mostly skipped
        // by their bounds; the ranks keep the plain order on ties.
        for (std::size_t k : {4, 0, 1, 2, 3, 5, 6, 7, 8}) {
            // The gap from the direction to the cell's bounding box, zero when inside it, is never
            // more than the distance to an entry. A cell is skipped only when that gap is strictly
            // larger than the best, so ties still get searched.
            const Bounds& b = m_bounds[cells[k]];
            const float dp = query.polar < b.low[0] ? b.low[0] - query.polar
                             : query.polar > b.high[0] ? query.polar - b.high[0] : 0.0f;
            const float da = query.azimuth < b.low[1] ? b.low[1] - query.azimuth
                             : query.azimuth > b.high[1] ? query.azimuth - b.high[1] : 0.0f;
            if (m_sorted[cells[k]].empty() || (query.found && dp * dp + da * da > query.best))
                continue;
            Search(m_sorted[cells[k]], 0, m_sorted[cells[k]].size(), 0, k, query);
        }
        if (query.found) {
            found = true;
            best = query.best;
            *index = query.index;
        }
    }
    // All nine cells were empty, so every normal is compared.
    if (!found)
        for (std::uint32_t i = 0; i < m_angles.size() / 2; ++i)
            consider(i);
    // What is handed back is the sum of the squared angle differences, not an angle.
    if (distance)
        *distance = best;
    return found;
}
