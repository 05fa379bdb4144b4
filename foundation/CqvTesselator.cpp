#include "foundation/CqvTesselator.h"

#include <algorithm>
#include <climits>
#include <cmath>

void CqvTesselator::Clear() {
    m_vertices.clear();
}

void CqvTesselator::Reserve(std::size_t n) {
    if (m_vertices.capacity() < n)
        m_vertices.reserve(n);
}

bool CqvTesselator::TesselateRest(const int*, int) {
    return false;
}

namespace {

// Closer than the shortest edge the classification accepts.
bool Coincide(const CqvTesselatorVertex& a, const CqvTesselatorVertex& b) {
    const double du = a.u - b.u, dv = a.v - b.v;
    return std::sqrt(du * du + dv * dv) <= 1e-10;
}

} // namespace

bool CqvTesselator::Tesselate() {
    const std::size_t size = m_vertices.size();
    if (size < 3 || size > static_cast<std::size_t>(INT_MAX))
        return false;
    if (size == 3) {
        AddTriangle(0, 1, 2);
        return true;
    }
    const int n = static_cast<int>(size);

    // Newell normal: robust for concave and slightly non-planar polygons;
    // its length is twice the area.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (int k = 0; k < n; ++k) {
        const CqvTesselatorVertex& p = m_vertices[k];
        const CqvTesselatorVertex& q = m_vertices[(k + 1) % n];
        nx += (p.y - q.y) * (p.z + q.z);
        ny += (p.z - q.z) * (p.x + q.x);
        nz += (p.x - q.x) * (p.y + q.y);
    }
    double area = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Also refuses positions that are not finite numbers.
    if (!(area >= 1e-10) || !std::isfinite(area))
        return false;
    nx /= area;
    ny /= area;
    nz /= area;

    // A frame (u, v) right-handed about the normal, so the polygon always
    // runs counter-clockwise in it.
    const double s = -std::sqrt(nx * nx + ny * ny);
    double d, f, g;
    if (s >= -1e-10) {
        d = 0.0;
        f = g = nz > 0.0 ? 1.0 : -1.0;
    } else {
        g = nz;
        d = ny / s;
        f = -nx / s;
    }
    for (CqvTesselatorVertex& vertex : m_vertices) {
        vertex.u = g * f * vertex.x - g * d * vertex.y + s * vertex.z;
        vertex.v = d * vertex.x + f * vertex.y;
        if (!std::isfinite(vertex.u) || !std::isfinite(vertex.v))
            return false;
    }

    m_indices.resize(size);
    for (int k = 0; k < n; ++k)
        m_indices[k] = k;
    // Reflex and degenerate vertices still in the polygon.
    int count = ClassifyVertices(0, n, area);

    while (count > 0 || !TesselateRest(m_indices.data(), static_cast<int>(m_indices.size()))) {
        const int remaining = static_cast<int>(m_indices.size());
        int chosen;
        int prevPos;
        int nextPos;
        for (;;) {
            chosen = -1;
            bool degenerate = false;
            std::uint32_t best = kEligibleLimit;
            for (int pos = remaining - 1; pos >= 0; --pos) {
                const std::uint32_t mark = m_vertices[m_indices[pos]].mark;
                if (mark == kDegenerate) {
                    chosen = pos;
                    degenerate = true;
                    break;
                }
                // On equal keys the earlier position wins.
                if (mark < kEligibleLimit && mark <= best) {
                    best = mark;
                    chosen = pos;
                }
            }
            if (chosen < 0)
                return false;
            prevPos = (chosen + remaining - 1) % remaining;
            nextPos = (chosen + 1) % remaining;
            if (degenerate) {
                --count;
                break;
            }
            // Without reflex vertices every convex vertex is an ear.
            if (count == 0)
                break;
            const CqvTesselatorVertex& e = m_vertices[m_indices[chosen]];
            const CqvTesselatorVertex& nv = m_vertices[m_indices[nextPos]];
            const CqvTesselatorVertex& pv = m_vertices[m_indices[prevPos]];
            const auto side = [](const CqvTesselatorVertex& a, const CqvTesselatorVertex& b,
                                 const CqvTesselatorVertex& p) {
                return (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u);
            };
            bool blocked = false;
            for (int pos = (nextPos + 1) % remaining; pos != prevPos; pos = (pos + 1) % remaining) {
                const CqvTesselatorVertex& p = m_vertices[m_indices[pos]];
                // A corner the polygon visits again (a face bridged to its
                // hole) sits on the ear's own corner without blocking it.
                if (Coincide(p, e) || Coincide(p, nv) || Coincide(p, pv))
                    continue;
                const double c1 = side(e, nv, p);
                const double c2 = side(nv, pv, p);
                const double c3 = side(pv, e, p);
                // Inside, on an edge or on a corner.
                if ((c1 <= 0.0 && c2 <= 0.0 && c3 <= 0.0) || (c1 >= 0.0 && c2 >= 0.0 && c3 >= 0.0)) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked)
                break;
            m_vertices[m_indices[chosen]].mark = kBlocked;
        }

        const int ear = m_indices[chosen];
        const int prev = m_indices[prevPos];
        const int next = m_indices[nextPos];
        AddTriangle(prev, ear, next);
        // The neighbours are classified afresh below; take back what they
        // counted so far.
        for (const int neighbour : {prev, next}) {
            const std::uint32_t mark = m_vertices[neighbour].mark;
            if (mark == kReflex || mark == kDegenerate)
                --count;
        }
        area -= m_vertices[ear].cross;
        m_indices.erase(m_indices.begin() + chosen);
        const int left = remaining - 1;
        count += ClassifyVertices(chosen == 0 ? left - 1 : chosen - 1, 2, area);
        if (left == 3) {
            AddTriangle(m_indices[0], m_indices[1], m_indices[2]);
            return true;
        }
    }
    return true;
}

int CqvTesselator::ClassifyVertices(int start, int count, double area) {
    const int n = static_cast<int>(m_indices.size());
    if (n == 0 || count <= 0)
        return 0;
    start = ((start % n) + n) % n;
    int result = 0;
    for (int t = 0; t < count; ++t) {
        const int pos = (start + t) % n;
        CqvTesselatorVertex& c = m_vertices[m_indices[pos]];
        const CqvTesselatorVertex& p = m_vertices[m_indices[(pos + n - 1) % n]];
        const CqvTesselatorVertex& q = m_vertices[m_indices[(pos + 1) % n]];
        const double au = p.u - c.u, av = p.v - c.v;
        const double bu = q.u - c.u, bv = q.v - c.v;
        const double la = std::sqrt(au * au + av * av);
        const double lb = std::sqrt(bu * bu + bv * bv);
        if (la <= 1e-10 || lb <= 1e-10) {
            c.mark = kDegenerate;
            c.cross = 0.0;
            ++result;
            continue;
        }
        c.cross = av * bu - au * bv;
        if (c.cross < 0.0) {
            c.mark = kReflex;
            ++result;
            continue;
        }
        // From 0 for a needle-sharp corner to 16777215 for a straight one:
        // sharp ears go first.
        const double cosine = std::clamp((au * bu + av * bv) / (la * lb), -1.0, 1.0);
        std::uint32_t key = static_cast<std::uint32_t>((1.0 - cosine) * 8388607.5);
        if (c.cross > 0.75 * area)
            key |= kLargeEarBit;
        c.mark = key;
    }
    return result;
}
