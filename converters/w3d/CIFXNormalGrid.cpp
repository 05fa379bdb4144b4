/*
 * Turns each normal into a polar and an azimuth angle and files its index in a grid of cells over
 * those two angles. Build sizes and fills the grid; CellOf and Nearest convert their direction by
 * the same two helpers, so a query lands in the cell where an equal normal was filed. Nearness is
 * measured between angle pairs, not between vectors.
 */
#include "converters/w3d/CIFXNormalGrid.h"

#include <cmath>
#include <cstring>
#include <unordered_set>
#include <limits>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
} // namespace

void CIFXNormalGrid::Angles(float x, float y, float z, float* polar, float* azimuth) {
    *polar = (z > 1.0f || z < -1.0f) ? 0.0f : std::acos(z);
    *azimuth = std::atan2(x, y);
}

// With 3 rows and 5 columns, the direction (1, 0, 0) has both angles at a quarter turn, giving
// fractions 0.5 and 0.75 and so row 1, column 3. Fractions of 1 or more are cut to 0.999 because 1
// would index one past the last row or column.
void CIFXNormalGrid::RowColumn(float polar, float azimuth, std::uint32_t* row, std::uint32_t* column) const {
    float r = polar / kPi;
    float c = (azimuth + kPi) / kTwoPi;
    // NaN lands in cell 0 too.
    if (!(r >= 0.0f))
        r = 0.0f;
    else if (r >= 1.0f)
        r = 0.999f;
    if (!(c >= 0.0f))
        c = 0.0f;
    else if (c >= 1.0f)
        c = 0.999f;
    *row = static_cast<std::uint32_t>(static_cast<float>(m_rows) * r);
    *column = static_cast<std::uint32_t>(static_cast<float>(m_columns) * c);
}

void CIFXNormalGrid::Build(const float* normals, std::uint32_t count) {
    m_columns = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(count)) / 2.0);
    m_rows = m_columns / 2;
    // 400 normals give 10 columns and 5 rows; fewer than 144 fall back to 5 by 3. With at least
    // three each way, the wrapped neighbours in Nearest are distinct cells.
    if (m_columns < 5 || m_rows < 3) {
        m_columns = 5;
        m_rows = 3;
    }
    m_cells.assign(std::size_t{m_rows} * m_columns, {});
    m_angles.resize(std::size_t{count} * 2);
    // A normal of the same angles as one filed before can never be nearest
    // (the first met wins on equal distance), so it is not filed again.
    std::unordered_set<std::uint64_t> filed;
    for (std::uint32_t i = 0; i < count; ++i) {
        const float* n = normals + std::size_t{i} * 3;
        // Angles are stored even for a normal that is not filed, so m_angles stays indexed by
        // normal number.
        Angles(n[0], n[1], n[2], &m_angles[2 * i], &m_angles[2 * i + 1]);
        std::uint32_t polarBits, azimuthBits;
        std::memcpy(&polarBits, &m_angles[2 * i], 4);
        std::memcpy(&azimuthBits, &m_angles[2 * i + 1], 4);
        if (!filed.insert((std::uint64_t{polarBits} << 32) | azimuthBits).second)
            continue;
        std::uint32_t row, column;
        RowColumn(m_angles[2 * i], m_angles[2 * i + 1], &row, &column);
        m_cells[std::size_t{row} * m_columns + column].push_back(i);
    }
}

std::uint32_t CIFXNormalGrid::CellOf(float x, float y, float z) const {
    float polar, azimuth;
    Angles(x, y, z, &polar, &azimuth);
    std::uint32_t row, column;
    RowColumn(polar, azimuth, &row, &column);
    return row * m_columns + column;
}

bool CIFXNormalGrid::Nearest(float x, float y, float z, std::uint32_t* index, float* distance) const {
    // Also keeps the modulo below from dividing by zero when Build has not run.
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
        // The first candidate is taken whatever its distance, even NaN, so a non-empty grid gives
        // an answer.
        if (!found || d < best) {
            best = d;
            *index = i;
            found = true;
        }
    };
    const std::int64_t rows = m_rows, columns = m_columns;
    for (std::int64_t dr = -1; dr <= 1; ++dr) {
        // Adding the count first keeps the remainder from going negative: row 0 of 5 with dr -1
        // gives 4.
        const auto r = static_cast<std::size_t>((row + rows + dr) % rows);
        for (std::int64_t dc = -1; dc <= 1; ++dc) {
            const auto c = static_cast<std::size_t>((column + columns + dc) % columns);
            for (std::uint32_t i : m_cells[r * m_columns + c])
                consider(i);
        }
    }
    // Reached only when all nine cells are empty; then every normal is compared.
    if (!found)
        for (std::uint32_t i = 0; i < m_angles.size() / 2; ++i)
            consider(i);
    if (distance)
        *distance = best;
    return found;
}
