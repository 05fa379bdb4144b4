/*
 * Finds pairs of vertices that lie within a merge distance and asks the host for an edge between
 * them. Vertices are sorted into a wrapping grid with cells as wide as that distance, so each one
 * is compared only with the 27 cells around it. Unless any parts may be joined, a flood fill first
 * labels the connected parts, and pairs inside one part are left out. The result is 1 when the
 * pass finishes and 0 when the host stops it, in which case the edges made so far remain.
 */
#include "converters/w3d/author/CIFXProximityPass.h"

#include <algorithm>
#include <cmath>
#include <limits>

int CIFXProximityPass::Run(Host& host, float mergeDistance, bool joinAnyParts, void (*progress)(int),
                           std::int32_t progressInterval) {
    const std::uint32_t m = host.VertexCount();
    if (m == 0)
        return 1;
    // The lower limit keeps the cell width above zero for a zero or negative distance, as it is
    // divided by below.
    const double s = std::max(static_cast<double>(mergeDistance), 0.00011920929);
    const double s2 = s * s;
    double lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::numeric_limits<double>::infinity();
        hi[a] = -std::numeric_limits<double>::infinity();
    }
    for (std::uint32_t v = 0; v < m; ++v)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], static_cast<double>(host.Position(v)[a]));
            hi[a] = std::max(hi[a], static_cast<double>(host.Position(v)[a]));
        }
    // Counts are kept in doubles until they are known to be small.
    double count[3];
    for (int a = 0; a < 3; ++a) {
        const double c = std::ceil((hi[a] - lo[a]) / s);
        // A flat axis gives 0 and becomes one cell, as does an axis whose extent is not finite.
        count[a] = std::isfinite(c) ? std::max(c, 1.0) : 1.0;
    }
    const double cells = count[0] * count[1] * count[2];
    if (cells > m) {
        const bool allAbove1 = count[0] > 1 && count[1] > 1 && count[2] > 1;
        // Shrinks the grid to roughly one cell per vertex. For 1000 vertices and 31 cells per axis
        // the ratio is 29.8, its cube root gives k = 3, and each axis drops to 11 cells. The
        // square root serves grids where some axis has a single cell that cannot shrink.
        const double k = std::floor(std::pow(cells / m, allAbove1 ? 1.0 / 3.0 : 0.5));
        if (k >= 1)
            for (double& c : count)
                c = std::max(std::ceil(c / k), 1.0);
    }
    // A cell count above the vertex count only arises from extreme extents.
    while (count[0] * count[1] * count[2] > 8.0 * m + 27.0)
        for (double& c : count)
            c = std::max(std::ceil(c / 2), 1.0);
    const std::uint64_t X = static_cast<std::uint64_t>(count[0]), Y = static_cast<std::uint64_t>(count[1]),
                        Z = static_cast<std::uint64_t>(count[2]);
    // Cells keep the width s even when their number was cut, and higher ones wrap around: with 11
    // cells, cell 25 becomes cell 3. Distant vertices can then share a cell, which the distance
    // test sorts out.
    const auto axisCell = [&](double value, int a, std::uint64_t n) {
        const double f = std::floor((value - lo[a]) / s);
        const double wrapped = std::fmod(std::isfinite(f) ? f : 0.0, static_cast<double>(n));
        return static_cast<std::uint64_t>(wrapped < 0 ? wrapped + static_cast<double>(n) : wrapped);
    };
    std::vector<std::vector<std::uint32_t>> grid(X * Y * Z);
    std::vector<std::uint64_t> cellOf(m);
    for (std::uint32_t v = 0; v < m; ++v) {
        const float* p = host.Position(v);
        cellOf[v] = axisCell(p[0], 0, X) * Y * Z + axisCell(p[1], 1, Y) * Z + axisCell(p[2], 2, Z);
        std::vector<std::uint32_t>& cell = grid[cellOf[v]];
        cell.insert(cell.begin(), v);
    }
    std::vector<std::uint32_t> part;
    if (!joinAnyParts) {
        part.assign(m, 0);
        std::uint32_t next = 0;
        std::vector<std::uint32_t> stack, around;
        for (std::uint32_t v = 0; v < m; ++v) {
            if (part[v])
                continue;
            // Parts are numbered from 1, as 0 marks a vertex not yet reached. The labels are fixed
            // before any edge is made, so two parts can be joined at many places.
            part[v] = ++next;
            stack.push_back(v);
            while (!stack.empty()) {
                const std::uint32_t u = stack.back();
                stack.pop_back();
                host.Neighbours(u, &around);
                for (std::uint32_t w : around)
                    if (w < m && !part[w]) {
                        part[w] = next;
                        stack.push_back(w);
                    }
            }
        }
    }
    // At least 1, since it is used as a divisor.
    const std::int64_t interval = std::max<std::int64_t>(progressInterval, 1);
    std::int64_t joined = 0;
    for (std::uint64_t x = 0; x < X; ++x)
        for (std::uint64_t y = 0; y < Y; ++y)
            for (std::uint64_t z = 0; z < Z; ++z) {
                if (host.StopRequested())
                    return 0;
                const std::vector<std::uint32_t>& cell = grid[(x * Y + y) * Z + z];
                if (cell.empty())
                    continue;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dz = -1; dz <= 1; ++dz) {
                            // Adding X first keeps the unsigned sum from going below zero: x = 0
                            // with dx = -1 gives cell X - 1.
                            const std::uint64_t nx = (x + X + static_cast<std::uint64_t>(dx + 1) - 1) % X;
                            const std::uint64_t ny = (y + Y + static_cast<std::uint64_t>(dy + 1) - 1) % Y;
                            const std::uint64_t nz = (z + Z + static_cast<std::uint64_t>(dz + 1) - 1) % Z;
                            const std::vector<std::uint32_t>& other = grid[(nx * Y + ny) * Z + nz];
                            for (std::uint32_t a : cell)
                                for (std::uint32_t b : other) {
                                    if (a == b || (!joinAnyParts && part[a] == part[b]))
                                        continue;
                                    const float* pa = host.Position(a);
                                    const float* pb = host.Position(b);
                                    double d2 = 0;
                                    for (int k = 0; k < 3; ++k) {
                                        const double d = static_cast<double>(pa[k]) - pb[k];
                                        d2 += d * d;
                                    }
                                    // The negated form also rejects a NaN distance. A distance of
                                    // exactly s is accepted.
                                    if (!(d2 <= s2))
                                        continue;
                                    // A pair turns up from both of its cells, and more often on
                                    // axes with one or two cells, where wrapped neighbours
                                    // coincide. The count below is thus of matches and not of
                                    // distinct edges.
                                    host.FindOrMakeEdge(a, b);
                                    if (++joined % interval == 0) {
                                        if (progress)
                                            progress(static_cast<int>(joined));
                                        if (host.StopRequested())
                                            return 0;
                                    }
                                }
                        }
            }
    return 1;
}
