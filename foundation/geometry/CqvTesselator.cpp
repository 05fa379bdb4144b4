#include "foundation/geometry/CqvTesselator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

void CqvTesselator::Clear() {
    m_vertices.clear();
}

void CqvTesselator::Reserve(std::size_t n) {
    if (m_vertices.capacity() < n)
        m_vertices.reserve(n);
}

bool CqvTesselator::TesselateRest(const int*, int) {
    m_baseRestReached = true;
    return false;
}

namespace {

// Closer than the shortest edge the classification accepts.
bool Coincide(const CqvTesselatorVertex& a, const CqvTesselatorVertex& b) {
    const double du = a.u - b.u, dv = a.v - b.v;
    return std::sqrt(du * du + dv * dv) <= 1e-10;
}

// Below this many corners the blocking test walks the polygon.
constexpr int kTreeCorners = 48;
// Up to this many corners the working list stays a plain vector.
constexpr int kPlainCorners = 32;
constexpr int kLeafCorners = 8;

// Marks c from its neighbours p and q; true when it counts (reflex or
// degenerate).
bool Classify(CqvTesselatorVertex& c, const CqvTesselatorVertex& p, const CqvTesselatorVertex& q,
              double area) {
    const double au = p.u - c.u, av = p.v - c.v;
    const double bu = q.u - c.u, bv = q.v - c.v;
    const double la = std::sqrt(au * au + av * av);
    const double lb = std::sqrt(bu * bu + bv * bv);
    if (la <= 1e-10 || lb <= 1e-10) {
        c.mark = CqvTesselator::kDegenerate;
        c.cross = 0.0;
        return true;
    }
    c.cross = av * bu - au * bv;
    if (c.cross < 0.0) {
        c.mark = CqvTesselator::kReflex;
        return true;
    }
    // From 0 for a needle-sharp corner to 16777215 for a straight one:
    // sharp ears go first.
    const double cosine = std::clamp((au * bu + av * bv) / (la * lb), -1.0, 1.0);
    std::uint32_t key = static_cast<std::uint32_t>((1.0 - cosine) * 8388607.5);
    if (c.cross > 0.75 * area)
        key |= CqvTesselator::kLargeEarBit;
    c.mark = key;
    return false;
}

} // namespace

bool CqvTesselator::Tesselate() {
    const std::size_t size = m_vertices.size();
    // Keys and indices share 64-bit heap entries, indices below 2^31.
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
    const int count = ClassifyVertices(0, n, area);
    return n <= kPlainCorners ? CutPlain(count, area) : CutLinked(count, area);
}

// The working list as a plain vector, erased from at each cut: quickest
// for the few corners of most faces.
bool CqvTesselator::CutPlain(int count, double area) {
    while (count > 0 || !TesselateRest(m_indices.data(), static_cast<int>(m_indices.size()))) {
        const int remaining = static_cast<int>(m_indices.size());
        int chosen;
        int prevPos;
        int nextPos;
        for (;;) {
            // A degenerate vertex at once, the last in the list first; else
            // the smallest key, on equal keys the earlier in the list.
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
            const int ear = m_indices[chosen], prev = m_indices[prevPos], next = m_indices[nextPos];
            bool blocked = false;
            for (int pos = (nextPos + 1) % remaining; pos != prevPos && !blocked; pos = (pos + 1) % remaining)
                blocked = Blocks(ear, prev, next, m_vertices[m_indices[pos]].u, m_vertices[m_indices[pos]].v);
            if (!blocked)
                break;
            m_vertices[ear].mark = kBlocked;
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

bool CqvTesselator::CutLinked(int count, double area) {
    const int n = static_cast<int>(m_vertices.size());
    const std::size_t size = m_vertices.size();
    m_next.resize(size);
    m_prev.resize(size);
    m_ears.clear();
    m_degenerate.clear();
    for (int k = 0; k < n; ++k) {
        m_next[k] = k + 1 == n ? 0 : k + 1;
        m_prev[k] = k == 0 ? n - 1 : k - 1;
        const std::uint32_t mark = m_vertices[k].mark;
        if (mark == kDegenerate)
            m_degenerate.push_back(k);
        else if (mark < kEligibleLimit)
            m_ears.push_back(static_cast<std::uint64_t>(mark) << 32 | static_cast<std::uint32_t>(k));
    }
    std::make_heap(m_ears.begin(), m_ears.end(), std::greater<>());
    std::make_heap(m_degenerate.begin(), m_degenerate.end());
    m_treeSize = 0;

    int head = 0; // the smallest index left: the list starts there
    int remaining = n;
    bool offer = true;
    for (;;) {
        if (count <= 0 && offer) {
            CompactIndices(head, remaining);
            m_baseRestReached = false;
            if (TesselateRest(m_indices.data(), remaining))
                return true;
            // The base declines every offer: spare the list from now on.
            if (m_baseRestReached)
                offer = false;
        }
        int chosen;
        for (;;) {
            // A degenerate vertex at once, the last in the list first; else
            // the smallest key, on equal keys the earlier in the list.
            chosen = -1;
            bool degenerate = false;
            while (!m_degenerate.empty()) {
                const int i = m_degenerate.front();
                if (m_prev[i] >= 0 && m_vertices[i].mark == kDegenerate) {
                    chosen = i;
                    degenerate = true;
                    break;
                }
                std::pop_heap(m_degenerate.begin(), m_degenerate.end());
                m_degenerate.pop_back();
            }
            while (!degenerate && !m_ears.empty()) {
                const std::uint64_t entry = m_ears.front();
                const int i = static_cast<int>(entry & 0xFFFFFFFFu);
                if (m_prev[i] >= 0 && m_vertices[i].mark == static_cast<std::uint32_t>(entry >> 32)) {
                    chosen = i;
                    break;
                }
                std::pop_heap(m_ears.begin(), m_ears.end(), std::greater<>());
                m_ears.pop_back();
            }
            if (chosen < 0) {
                CompactIndices(head, remaining);
                return false;
            }
            if (degenerate) {
                --count;
                break;
            }
            // Without reflex vertices every convex vertex is an ear.
            if (count == 0)
                break;
            if (!Blocks(chosen, m_prev[chosen], m_next[chosen], remaining))
                break;
            m_vertices[chosen].mark = kBlocked;
        }

        const int ear = chosen;
        const int prev = m_prev[ear];
        const int next = m_next[ear];
        AddTriangle(prev, ear, next);
        // The neighbours are classified afresh below; take back what they
        // counted so far.
        for (const int neighbour : {prev, next}) {
            const std::uint32_t mark = m_vertices[neighbour].mark;
            if (mark == kReflex || mark == kDegenerate)
                --count;
        }
        area -= m_vertices[ear].cross;
        if (ear == head)
            head = next;
        Unlink(ear);
        --remaining;
        count += ClassifyLinked(prev, area);
        count += ClassifyLinked(next, area);
        if (remaining == 3) {
            AddTriangle(head, m_next[head], m_next[m_next[head]]);
            CompactIndices(head, remaining);
            return true;
        }
    }
}

int CqvTesselator::ClassifyVertices(int start, int count, double area) {
    const int n = static_cast<int>(m_indices.size());
    if (n == 0 || count <= 0)
        return 0;
    start = ((start % n) + n) % n;
    int result = 0;
    for (int t = 0; t < count; ++t) {
        const int pos = (start + t) % n;
        if (Classify(m_vertices[m_indices[pos]], m_vertices[m_indices[(pos + n - 1) % n]],
                     m_vertices[m_indices[(pos + 1) % n]], area))
            ++result;
    }
    return result;
}

bool CqvTesselator::ClassifyLinked(int c, double area) {
    CqvTesselatorVertex& vertex = m_vertices[c];
    const bool counted = Classify(vertex, m_vertices[m_prev[c]], m_vertices[m_next[c]], area);
    if (vertex.mark == kDegenerate) {
        m_degenerate.push_back(c);
        std::push_heap(m_degenerate.begin(), m_degenerate.end());
    } else if (vertex.mark < kEligibleLimit) {
        m_ears.push_back(static_cast<std::uint64_t>(vertex.mark) << 32 | static_cast<std::uint32_t>(c));
        std::push_heap(m_ears.begin(), m_ears.end(), std::greater<>());
    }
    return counted;
}

void CqvTesselator::Unlink(int c) {
    m_next[m_prev[c]] = m_next[c];
    m_prev[m_next[c]] = m_prev[c];
    m_prev[c] = -1;
    if (m_treeSize > 0) {
        const int at = m_slot[c];
        m_treeCorners[at].index = -1;
        for (int node = 0, lo = 0, hi = m_treeSize;;) {
            --m_tree[node].alive;
            if (hi - lo <= kLeafCorners)
                break;
            const int mid = lo + (hi - lo) / 2;
            if (at < mid)
                node = 2 * node + 1, hi = mid;
            else
                node = 2 * node + 2, lo = mid;
        }
    }
}

void CqvTesselator::CompactIndices(int head, int remaining) {
    m_indices.resize(static_cast<std::size_t>(remaining));
    for (int k = 0, i = head; k < remaining; ++k, i = m_next[i])
        m_indices[k] = i;
}

// Whether (u, v) lies inside the ear's triangle, on an edge or on a corner
// that it does not merely repeat.
bool CqvTesselator::Blocks(int ear, int prev, int next, double u, double v) const {
    const CqvTesselatorVertex& e = m_vertices[ear];
    const CqvTesselatorVertex& nv = m_vertices[next];
    const CqvTesselatorVertex& pv = m_vertices[prev];
    const double c1 = (nv.u - e.u) * (v - e.v) - (nv.v - e.v) * (u - e.u);
    const double c2 = (pv.u - nv.u) * (v - nv.v) - (pv.v - nv.v) * (u - nv.u);
    const double c3 = (e.u - pv.u) * (v - pv.v) - (e.v - pv.v) * (u - pv.u);
    if (!((c1 <= 0.0 && c2 <= 0.0 && c3 <= 0.0) || (c1 >= 0.0 && c2 >= 0.0 && c3 >= 0.0)))
        return false;
    // A corner the polygon visits again (a face bridged to its hole) sits
    // on the ear's own corner without blocking it.
    CqvTesselatorVertex p;
    p.u = u;
    p.v = v;
    return !Coincide(p, e) && !Coincide(p, nv) && !Coincide(p, pv);
}

void CqvTesselator::BuildTree(int start, int remaining) {
    double u0 = m_vertices[start].u, u1 = u0, v0 = m_vertices[start].v, v1 = v0, far = 0.0;
    for (int k = 0, i = start; k < remaining; ++k, i = m_next[i]) {
        const CqvTesselatorVertex& c = m_vertices[i];
        u0 = std::min(u0, c.u);
        u1 = std::max(u1, c.u);
        v0 = std::min(v0, c.v);
        v1 = std::max(v1, c.v);
        far = std::max({far, std::fabs(c.u), std::fabs(c.v)});
    }
    const double w = u1 - u0, h = v1 - v0;
    m_extent = std::sqrt(w * w + h * h);
    // A tiny face far from the origin: boxes would be finer than the
    // numbers; walk the polygon instead.
    if (!(m_extent > 1e-8 * far)) {
        m_treeSize = -1;
        return;
    }

    // Morton order of 16-bit cells: near corners come close together.
    const auto spread = [](std::uint32_t x) {
        x &= 0xFFFF;
        x = (x | (x << 8)) & 0x00FF00FF;
        x = (x | (x << 4)) & 0x0F0F0F0F;
        x = (x | (x << 2)) & 0x33333333;
        x = (x | (x << 1)) & 0x55555555;
        return x;
    };
    const double su = w > 0.0 ? 65535.0 / w : 0.0, sv = h > 0.0 ? 65535.0 / h : 0.0;
    std::vector<std::uint64_t> order;
    order.reserve(static_cast<std::size_t>(remaining));
    for (int k = 0, i = start; k < remaining; ++k, i = m_next[i]) {
        const std::uint32_t cu =
            static_cast<std::uint32_t>(std::clamp((m_vertices[i].u - u0) * su, 0.0, 65535.0));
        const std::uint32_t cv =
            static_cast<std::uint32_t>(std::clamp((m_vertices[i].v - v0) * sv, 0.0, 65535.0));
        order.push_back(static_cast<std::uint64_t>(spread(cu) | spread(cv) << 1) << 32 |
                        static_cast<std::uint32_t>(i));
    }
    std::sort(order.begin(), order.end());
    m_treeCorners.resize(order.size());
    m_slot.resize(m_vertices.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int i = static_cast<int>(order[k] & 0xFFFFFFFFu);
        m_treeCorners[k] = {m_vertices[i].u, m_vertices[i].v, i};
        m_slot[i] = static_cast<int>(k);
    }
    m_treeSize = remaining;
    m_tree.assign(8 * static_cast<std::size_t>(remaining / kLeafCorners + 1), TreeNode{});
    BuildNode(0, 0, remaining);
}

void CqvTesselator::BuildNode(int node, int lo, int hi) {
    TreeNode& t = m_tree[node];
    t.alive = hi - lo;
    if (hi - lo <= kLeafCorners) {
        t.u0 = t.u1 = m_treeCorners[lo].u;
        t.v0 = t.v1 = m_treeCorners[lo].v;
        for (int k = lo + 1; k < hi; ++k) {
            t.u0 = std::min(t.u0, m_treeCorners[k].u);
            t.u1 = std::max(t.u1, m_treeCorners[k].u);
            t.v0 = std::min(t.v0, m_treeCorners[k].v);
            t.v1 = std::max(t.v1, m_treeCorners[k].v);
        }
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    BuildNode(2 * node + 1, lo, mid);
    BuildNode(2 * node + 2, mid, hi);
    const TreeNode& a = m_tree[2 * node + 1];
    const TreeNode& b = m_tree[2 * node + 2];
    TreeNode& u = m_tree[node];
    u.u0 = std::min(a.u0, b.u0);
    u.u1 = std::max(a.u1, b.u1);
    u.v0 = std::min(a.v0, b.v0);
    u.v1 = std::max(a.v1, b.v1);
}

bool CqvTesselator::BlocksInNode(int node, int lo, int hi, const Query& q) const {
    const TreeNode& t = m_tree[node];
    if (t.alive == 0 || t.u0 > q.u1 || t.u1 < q.u0 || t.v0 > q.v1 || t.v1 < q.v0)
        return false;
    // A box wholly outside one edge line, by more than the margin, holds
    // no corner the test could take for inside.
    for (const auto& e : q.edges) {
        const double best =
            e[0] * ((e[0] > 0 ? t.u1 : t.u0) - q.u) + e[1] * ((e[1] > 0 ? t.v1 : t.v0) - q.v) + e[2];
        if (best < -q.margin)
            return false;
    }
    if (hi - lo <= kLeafCorners) {
        for (int k = lo; k < hi; ++k) {
            const TreeCorner& p = m_treeCorners[k];
            if (p.index >= 0 && p.index != q.ear && p.index != q.prev && p.index != q.next &&
                Blocks(q.ear, q.prev, q.next, p.u, p.v))
                return true;
        }
        return false;
    }
    const int mid = lo + (hi - lo) / 2;
    return BlocksInNode(2 * node + 1, lo, mid, q) || BlocksInNode(2 * node + 2, mid, hi, q);
}

// Whether some other corner still in the polygon blocks the ear. The
// answer is the same whichever way the corners are found.
bool CqvTesselator::Blocks(int ear, int prev, int next, int remaining) {
    const CqvTesselatorVertex& a = m_vertices[ear];
    const CqvTesselatorVertex& b = m_vertices[next];
    const CqvTesselatorVertex& c = m_vertices[prev];
    // A large polygon gets its tree, afresh once most corners are gone.
    if (remaining > kTreeCorners && (m_treeSize == 0 || (m_treeSize > 0 && remaining < m_treeSize / 4)))
        BuildTree(prev, remaining);
    bool walk = remaining <= kTreeCorners || m_treeSize < 0;
    const double lab = std::hypot(b.u - a.u, b.v - a.v), lbc = std::hypot(c.u - b.u, c.v - b.v),
                 lca = std::hypot(a.u - c.u, a.v - c.v);
    // Twice the area, positive: the ear turns counter-clockwise.
    const double twice = (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
    if (!walk) {
        // A sliver: rounding may let corners far along its line pass the
        // test, so it walks the polygon.
        const double longest = std::max({lab, lbc, lca});
        walk = twice <= 1e-8 * longest * longest || twice <= 1e-13 * longest * m_extent;
    }
    if (walk) {
        for (int i = m_next[next]; i != prev; i = m_next[i])
            if (Blocks(ear, prev, next, m_vertices[i].u, m_vertices[i].v))
                return true;
        return false;
    }
    // The test's rounding can take a corner outside for inside only within
    // 8 eps |p - corner| of each edge line, so within
    // 16 eps extent longest^2 / twice of the triangle (at its sharpest
    // corner); boxes farther out are passed over.
    const double longest = std::max({lab, lbc, lca});
    Query q;
    q.margin = 1e-14 * m_extent * (longest / twice) * longest + 1e-13 * m_extent;
    q.ear = ear;
    q.prev = prev;
    q.next = next;
    q.u = a.u;
    q.v = a.v;
    const CqvTesselatorVertex* corners[3] = {&a, &b, &c};
    const double lengths[3] = {lab, lbc, lca};
    for (int k = 0; k < 3; ++k) {
        const CqvTesselatorVertex& p = *corners[k];
        const CqvTesselatorVertex& r = *corners[(k + 1) % 3];
        q.edges[k][0] = -(r.v - p.v) / lengths[k];
        q.edges[k][1] = (r.u - p.u) / lengths[k];
        q.edges[k][2] = -(q.edges[k][0] * (p.u - a.u) + q.edges[k][1] * (p.v - a.v));
    }
    q.u0 = std::min({a.u, b.u, c.u}) - q.margin;
    q.u1 = std::max({a.u, b.u, c.u}) + q.margin;
    q.v0 = std::min({a.v, b.v, c.v}) - q.margin;
    q.v1 = std::max({a.v, b.v, c.v}) + q.margin;
    return BlocksInNode(0, 0, m_treeSize, q);
}
