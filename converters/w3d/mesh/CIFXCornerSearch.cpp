/*
 * Answers two questions about numbered corners: which one has the nearest value, and which one has
 * the largest vertex index not above a given one. Each class is filled by Build and then queried
 * by Find, which changes nothing. Both sort first so that duplicates collapse onto their lowest
 * corner number. The nearest search then reorders its entries in place into a tree, and Split and
 * Search must agree on how a range is halved.
 */
#include "converters/w3d/mesh/CIFXCornerSearch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace {

double Coordinate(const CIFXNearestCorner::Point& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Comparing bit patterns keeps 0.0 and -0.0 as separate entries; they lie at equal distances, so
// the corner number decides between them in Search.
std::uint64_t Bits(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

bool IsFinite(const CIFXNearestCorner::Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Evaluated as the writer always has, so that equal values give equal sums.
double SquaredDistance(const CIFXNearestCorner::Point& p, const CIFXNearestCorner::Point& value) {
    const double dx = p.x - value.x, dy = p.y - value.y, dz = p.z - value.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

bool CIFXNearestCorner::Build(const std::vector<Point>& values) {
    m_entries.clear();
    m_axis.clear();
    m_entries.reserve(values.size());
    for (std::size_t n = 0; n < values.size(); ++n) {
        if (!IsFinite(values[n])) {
            m_entries.clear();
            return false;
        }
        m_entries.push_back({values[n], static_cast<std::uint32_t>(n)});
    }
    // Taken before sorting, while the front entry is still corner 0; Find returns it for a value
    // that is not finite.
    if (!m_entries.empty())
        m_firstValue = m_entries.front().p;
    // Equal values (bit for bit) are one entry, under their first corner.
    const auto key = [](const Entry& e) { return std::make_tuple(Bits(e.p.x), Bits(e.p.y), Bits(e.p.z)); };
    std::sort(m_entries.begin(), m_entries.end(), [&](const Entry& a, const Entry& b) {
        return std::make_tuple(key(a), a.corner) < std::make_tuple(key(b), b.corner);
    });
    // std::unique keeps the first of each run, which is the lowest corner because the sort breaks
    // ties by corner.
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [&](const Entry& a, const Entry& b) { return key(a) == key(b); }),
                    m_entries.end());
    m_axis.assign(m_entries.size(), 0);
    Split(0, m_entries.size());
    return true;
}

void CIFXNearestCorner::Split(std::size_t begin, std::size_t end) {
    if (end - begin < 2)
        return;
    // Along the widest spread, so that flat texture coordinates split well too.
    int axis = 0;
    // Below any real spread, so axis 0 is taken even when all the values agree.
    double widest = -1;
    for (int a = 0; a < 3; ++a) {
        double low = Coordinate(m_entries[begin].p, a), high = low;
        for (std::size_t i = begin + 1; i < end; ++i) {
            low = std::min(low, Coordinate(m_entries[i].p, a));
            high = std::max(high, Coordinate(m_entries[i].p, a));
        }
        if (high - low > widest) {
            widest = high - low;
            axis = a;
        }
    }
    // For [0, 5) the middle is 2, leaving [0, 2) and [3, 5). nth_element puts nothing greater
    // before the middle and nothing smaller after it, but values equal to the split may land on
    // either side.
    const std::size_t middle = begin + (end - begin) / 2;
    std::nth_element(
        m_entries.begin() + static_cast<std::ptrdiff_t>(begin),
        m_entries.begin() + static_cast<std::ptrdiff_t>(middle),
        m_entries.begin() + static_cast<std::ptrdiff_t>(end),
        [axis](const Entry& a, const Entry& b) { return Coordinate(a.p, axis) < Coordinate(b.p, axis); });
    m_axis[middle] = static_cast<std::uint8_t>(axis);
    Split(begin, middle);
    Split(middle + 1, end);
}

void CIFXNearestCorner::Search(std::size_t begin, std::size_t end, const Point& value, double* best,
                               const Entry** chosen) const {
    if (begin >= end)
        return;
    const std::size_t middle = begin + (end - begin) / 2;
    const Entry& here = m_entries[middle];
    const double distance = SquaredDistance(here.p, value);
    // The null test accepts the first entry visited even if its squared distance overflows to
    // infinity.
    if (*chosen == nullptr || distance < *best || (distance == *best && here.corner < (*chosen)->corner)) {
        *best = distance;
        *chosen = &here;
    }
    const int axis = m_axis[middle];
    const double split = Coordinate(here.p, axis);
    // With the split at 5 and the value at 3, across is 2 and the low side goes first. The other
    // side is then skipped only if the best squared distance is below 4; at exactly 4 it is still
    // searched.
    const double across = split - Coordinate(value, axis);
    const bool lowFirst = across > 0;
    Search(lowFirst ? begin : middle + 1, lowFirst ? middle : end, value, best, chosen);
    // Every entry beyond the split is at least this far; an equal one may
    // still come first in corner order.
    if (across * across <= *best)
        Search(lowFirst ? middle + 1 : begin, lowFirst ? end : middle, value, best, chosen);
}

bool CIFXNearestCorner::Find(const Point& value, std::uint32_t* corner, Point* found) const {
    if (m_entries.empty())
        return false;
    if (!IsFinite(value)) {
        *corner = 0;
        *found = m_firstValue;
        return true;
    }
    double best = std::numeric_limits<double>::infinity();
    const Entry* chosen = nullptr;
    Search(0, m_entries.size(), value, &best, &chosen);
    *corner = chosen->corner;
    *found = chosen->p;
    return true;
}

// Pairs sort by vertex and then corner, so vertices {7, 3, 7, 5} become (3, 1), (5, 3), (7, 0).
void CIFXLowerCorner::Build(const std::vector<std::uint32_t>& vertices) {
    m_first.clear();
    m_first.reserve(vertices.size());
    for (std::size_t n = 0; n < vertices.size(); ++n)
        m_first.emplace_back(vertices[n], static_cast<std::uint32_t>(n));
    std::sort(m_first.begin(), m_first.end());
    m_first.erase(std::unique(m_first.begin(), m_first.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  m_first.end());
}

// Steps back one from the first entry above vertex. With the entries (3, 1), (5, 3), (7, 0),
// vertex 6 gives corner 3 and delta 1, while vertex 2 has nothing to step back to and leaves the
// outputs untouched.
bool CIFXLowerCorner::Find(std::uint32_t vertex, std::uint32_t* corner, std::uint32_t* delta) const {
    auto above = std::upper_bound(m_first.begin(), m_first.end(), vertex,
                                  [](std::uint32_t v, const auto& entry) { return v < entry.first; });
    if (above == m_first.begin())
        return false;
    --above;
    *corner = above->second;
    *delta = vertex - above->first;
    return true;
}
