/*
 * Runs two ear clippers over the same polygons and demands equal results with no tolerance: the
 * class's own Tesselate and the reference FrozenTesselate. The reference projects the vertices
 * into a plane, lets FrozenClassify give each corner a mark and a cross value, then cuts one
 * corner at a time by those marks. Generators build the outlines, Fill loads one into a tesselator
 * and Record copies out what a run left behind. Collector adds a log of the offers made through
 * TesselateRest, and can accept one to end the run early.
 */
#include "foundation/geometry/CqvTesselator2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

// The clipping as it stood before it kept its working list linked: every
// cut scanned and erased a plain vector. The linked form must cut every
// polygon into the same triangles in the same order.
namespace {

// Measured in the projected (u, v) plane, so it is only meaningful once FrozenTesselate has filled
// u and v.
bool Coincide(const CqvTesselatorVertex& a, const CqvTesselatorVertex& b) {
    const double du = a.u - b.u, dv = a.v - b.v;
    return std::sqrt(du * du + dv * dv) <= 1e-10;
}

int FrozenClassify(std::vector<CqvTesselatorVertex>& vertices, const std::vector<int>& indices, int start,
                   int count, double area);

// Returns false for unusable input and also when no corner can be cut; in the second case the
// triangles already added stay in t.
bool FrozenTesselate(CqvTesselator& t) {
    std::vector<CqvTesselatorVertex>& vertices = t.m_vertices;
    // Holds vertex numbers in polygon order. A position in this list shifts with each erase, while
    // the vertex number stored there stays valid for m_vertices.
    std::vector<int> indices;
    const std::size_t size = vertices.size();
    if (size < 3 || size > static_cast<std::size_t>(INT_MAX))
        return false;
    // A triangle is passed through before the area test, so even three collinear points succeed
    // here.
    if (size == 3) {
        t.AddTriangle(0, 1, 2);
        return true;
    }
    const int n = static_cast<int>(size);

    // Newell normal: robust for concave and slightly non-planar polygons;
    // its length is twice the area.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    // For the unit square (0,0), (1,0), (1,1), (0,1) only the third edge adds to nz: (1 - 0) * (1
    // + 1) = 2, twice the area of 1.
    for (int k = 0; k < n; ++k) {
        const CqvTesselatorVertex& p = vertices[k];
        const CqvTesselatorVertex& q = vertices[(k + 1) % n];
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
    // A normal along z would make the divisions by s below blow up, so it gets a fixed frame. With
    // nz = -1 the result is u = x, v = -y, and this mirroring turns a clockwise outline
    // counter-clockwise.
    if (s >= -1e-10) {
        d = 0.0;
        f = g = nz > 0.0 ? 1.0 : -1.0;
    } else {
        g = nz;
        d = ny / s;
        f = -nx / s;
    }
    // The axes are (g*f, -g*d, s) and (d, f, 0); their cross product is the normal. Finite
    // positions can still overflow here, hence the second test for finite values.
    for (CqvTesselatorVertex& vertex : vertices) {
        vertex.u = g * f * vertex.x - g * d * vertex.y + s * vertex.z;
        vertex.v = d * vertex.x + f * vertex.y;
        if (!std::isfinite(vertex.u) || !std::isfinite(vertex.v))
            return false;
    }

    indices.resize(size);
    for (int k = 0; k < n; ++k)
        indices[k] = k;
    // Reflex and degenerate vertices still in the polygon.
    int count = FrozenClassify(vertices, indices, 0, n, area);

    // The order of the two conditions matters: the remainder is offered only when count is zero,
    // and again before each further cut while it stays zero. An accepted offer ends the loop with
    // success.
    while (count > 0 || !t.TesselateRest(indices.data(), static_cast<int>(indices.size()))) {
        const int remaining = static_cast<int>(indices.size());
        int chosen;
        int prevPos;
        int nextPos;
        // Repeats until an ear is found or no candidate is left. Each failed try marks its corner
        // kBlocked, which must lie outside the eligible range, or the same corner would be picked
        // again.
        for (;;) {
            chosen = -1;
            bool degenerate = false;
            std::uint32_t best = CqvTesselator::kEligibleLimit;
            // Scanning from the back has two effects: of several degenerate corners the last one
            // is taken, and the <= below lets an earlier position replace a later one with the
            // same key.
            for (int pos = remaining - 1; pos >= 0; --pos) {
                const std::uint32_t mark = vertices[indices[pos]].mark;
                if (mark == CqvTesselator::kDegenerate) {
                    chosen = pos;
                    degenerate = true;
                    break;
                }
                // On equal keys the earlier position wins.
                if (mark < CqvTesselator::kEligibleLimit && mark <= best) {
                    best = mark;
                    chosen = pos;
                }
            }
            // Every remaining corner is reflex or blocked, so clipping cannot go on.
            if (chosen < 0)
                return false;
            prevPos = (chosen + remaining - 1) % remaining;
            nextPos = (chosen + 1) % remaining;
            if (degenerate) {
                // The degenerate corner leaves the polygon, so its own share of count goes with
                // it. Its neighbours are handled after the cut.
                --count;
                break;
            }
            // Without reflex vertices every convex vertex is an ear.
            if (count == 0)
                break;
            const CqvTesselatorVertex& e = vertices[indices[chosen]];
            const CqvTesselatorVertex& nv = vertices[indices[nextPos]];
            const CqvTesselatorVertex& pv = vertices[indices[prevPos]];
            const auto side = [](const CqvTesselatorVertex& a, const CqvTesselatorVertex& b,
                                 const CqvTesselatorVertex& p) {
                return (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u);
            };
            bool blocked = false;
            // Visits every corner except the three of the ear itself, wrapping past the end of the
            // list.
            for (int pos = (nextPos + 1) % remaining; pos != prevPos; pos = (pos + 1) % remaining) {
                const CqvTesselatorVertex& p = vertices[indices[pos]];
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
            // The mark lasts until a neighbouring cut has this corner classified again; cuts
            // elsewhere do not lift it. Blocked corners are not part of count.
            vertices[indices[chosen]].mark = CqvTesselator::kBlocked;
        }

        // The vertex numbers must be read before the erase below moves the positions.
        const int ear = indices[chosen];
        const int prev = indices[prevPos];
        const int next = indices[nextPos];
        t.AddTriangle(prev, ear, next);
        // The neighbours are classified afresh below; take back what they
        // counted so far.
        for (const int neighbour : {prev, next}) {
            const std::uint32_t mark = vertices[neighbour].mark;
            if (mark == CqvTesselator::kReflex || mark == CqvTesselator::kDegenerate)
                --count;
        }
        // Both values are twice an area, so this keeps the doubled area of what remains, which the
        // large-ear test uses. A degenerate corner has cross 0 and takes nothing off.
        area -= vertices[ear].cross;
        indices.erase(indices.begin() + chosen);
        const int left = remaining - 1;
        // Classifies the two neighbours in their new positions. With 5 corners and chosen = 0,
        // left is 4 and the start is 3, so positions 3 and 0 are done.
        count += FrozenClassify(vertices, indices, chosen == 0 ? left - 1 : chosen - 1, 2, area);
        // Tested after the classification, so the marks and crosses of the last three corners are
        // up to date when the test compares them.
        if (left == 3) {
            t.AddTriangle(indices[0], indices[1], indices[2]);
            return true;
        }
    }
    return true;
}

// Classifies count corners from position start, wrapping round, and returns how many are reflex or
// degenerate. It overwrites earlier marks, so the caller must first subtract what those corners
// had added to its own count.
int FrozenClassify(std::vector<CqvTesselatorVertex>& vertices, const std::vector<int>& indices, int start,
                   int count, double area) {
    const int n = static_cast<int>(indices.size());
    if (n == 0 || count <= 0)
        return 0;
    start = ((start % n) + n) % n;
    int result = 0;
    for (int t = 0; t < count; ++t) {
        const int pos = (start + t) % n;
        CqvTesselatorVertex& c = vertices[indices[pos]];
        const CqvTesselatorVertex& p = vertices[indices[(pos + n - 1) % n]];
        const CqvTesselatorVertex& q = vertices[indices[(pos + 1) % n]];
        const double au = p.u - c.u, av = p.v - c.v;
        const double bu = q.u - c.u, bv = q.v - c.v;
        const double la = std::sqrt(au * au + av * av);
        const double lb = std::sqrt(bu * bu + bv * bv);
        // A neighbour at the same place leaves no angle to measure; leaving here also keeps la *
        // lb below from being zero.
        if (la <= 1e-10 || lb <= 1e-10) {
            c.mark = CqvTesselator::kDegenerate;
            c.cross = 0.0;
            ++result;
            continue;
        }
        // Twice the signed area of the triangle p, c, q: positive at a convex corner, since the
        // projected outline runs counter-clockwise.
        c.cross = av * bu - au * bv;
        // Exactly zero is not reflex: a straight corner goes on to get the largest key, a spike
        // folded back on itself gets key 0.
        if (c.cross < 0.0) {
            c.mark = CqvTesselator::kReflex;
            ++result;
            continue;
        }
        // From 0 for a needle-sharp corner to 16777215 for a straight one:
        // sharp ears go first.
        const double cosine = std::clamp((au * bu + av * bv) / (la * lb), -1.0, 1.0);
        // A right angle has cosine 0 and gives 8388607 after truncation. An ear of doubled area
        // 100 in a polygon of 55 exceeds 0.75 * 55 = 41.25 and gets the extra bit, which sorts it
        // behind keys without it.
        std::uint32_t key = static_cast<std::uint32_t>((1.0 - cosine) * 8388607.5);
        if (c.cross > 0.75 * area)
            key |= CqvTesselator::kLargeEarBit;
        c.mark = key;
    }
    return result;
}

} // namespace

namespace {

struct P2 {
    double x, y;
};

// Records the offers of the remainder (as checksums: a large convex face is
// offered at every cut) and takes over at the chosen offer with a fan.
class Collector : public CqvTesselator2 {
public:
    // The checksum depends on the order of the indices as well as their values, and its unsigned
    // arithmetic may wrap. The offer is logged before the decision, so an accepted one is recorded
    // too.
    bool TesselateRest(const int* indices, int count) override {
        std::uint64_t h = static_cast<std::uint64_t>(count);
        for (int i = 0; i < count; ++i)
            h = h * 1000003u + static_cast<std::uint64_t>(indices[i]);
        offers.push_back(h);
        if (takeAt < 0 || static_cast<int>(offers.size()) <= takeAt)
            return false;
        // Four remaining corners give two triangles, (0, 1, 2) and (0, 2, 3) by position in the
        // offered list.
        for (int i = 1; i + 1 < count; ++i)
            CqvTesselator2::AddTriangle(indices[0], indices[i], indices[i + 1]);
        return true;
    }

    // Number of offers to decline before accepting one: 0 takes the first, 3 takes the fourth, a
    // negative value declines them all.
    int takeAt = -1;
    std::vector<std::uint64_t> offers;
};

struct Outcome {
    bool result = false;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::uint32_t> marks;
    std::vector<double> crosses;
    std::vector<std::uint64_t> offers;
};

template <class T> void Fill(T& t, const std::vector<P2>& poly, bool tilted) {
    t.Clear();
    for (const P2& p : poly) {
        CqvTesselatorVertex v;
        v.Clear();
        if (tilted) {
            // Some plane through space, not along an axis.
            v.x = 0.6 * p.x - 0.48 * p.y + 1.0;
            v.y = 0.8 * p.x + 0.36 * p.y - 2.0;
            v.z = 0.8 * p.y + 3.0;
        } else {
            v.x = p.x;
            v.y = p.y;
        }
        t.m_vertices.push_back(v);
    }
}

template <class T> Outcome Record(T& t, bool result) {
    Outcome o;
    o.result = result;
    o.triangles = t.m_triangles;
    for (const CqvTesselatorVertex& v : t.m_vertices) {
        o.marks.push_back(v.mark);
        o.crosses.push_back(v.cross);
    }
    // Only Collector has an offers member, so this has to be decided at compile time for the
    // template to build with CqvTesselator2.
    if constexpr (std::is_same_v<T, Collector>)
        o.offers = t.offers;
    return o;
}

// Corners lie in order of angle round the origin. A minRadius of 1 puts them all on the unit
// circle, and a grid of 0 turns snapping off.
std::vector<P2> Star(std::mt19937& rng, int n, double minRadius, double grid) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<P2> poly;
    for (int i = 0; i < n; ++i) {
        // Each corner stays within the middle 80 percent of its own sector, so angles never swap:
        // for n = 4 the first lies between 9 and 81 degrees.
        const double a = 2 * M_PI * (i + 0.1 + 0.8 * unit(rng)) / n;
        const double r = minRadius + (1.0 - minRadius) * unit(rng);
        P2 p{r * std::cos(a), r * std::sin(a)};
        if (grid > 0) { // snapped: ties, collinear runs, repeated corners
            p.x = std::round(p.x * grid) / grid;
            p.y = std::round(p.y * grid) / grid;
        }
        poly.push_back(p);
    }
    return poly;
}

// Teeth of a comb: one reflex corner per tooth, long thin ears.
std::vector<P2> Comb(int teeth, double depth) {
    std::vector<P2> poly;
    for (int i = 0; i < teeth; ++i) {
        poly.push_back({2.0 * i, 0.0});
        poly.push_back({2.0 * i + 1.0, depth});
    }
    // Closes the body below the teeth, giving 2 * teeth + 3 corners in clockwise order.
    poly.push_back({2.0 * teeth, 0.0});
    poly.push_back({2.0 * teeth, -1.0});
    poly.push_back({0.0, -1.0});
    return poly;
}

// A band 0.3 wide, traced outwards on its inner edge and back on its outer one, with 2 * n
// corners. One full turn adds about 1.26 to the radius, so neighbouring turns stay apart; n = 1000
// makes nearly eight turns.
std::vector<P2> Spiral(int n) {
    std::vector<P2> poly;
    for (int i = 0; i < n; ++i) {
        const double a = 0.05 * i, r = 1.0 + 0.2 * a;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = n - 1; i >= 0; --i) {
        const double a = 0.05 * i, r = 1.3 + 0.2 * a;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

// An outer outline and a hole run the other way, joined by a bridge along angle 0. The modulo
// brings each loop back to its first corner, whose radius is fixed rather than random so that both
// visits coincide. Ring(rng, 8, 7) has 9 + 8 = 17 corners.
std::vector<P2> Ring(std::mt19937& rng, int outer, int inner) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<P2> poly;
    for (int i = 0; i <= outer; ++i) {
        const double a = 2 * M_PI * (i % outer) / outer, r = i % outer ? 1.6 + 0.4 * unit(rng) : 2.0;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i <= inner; ++i) {
        const double a = -2 * M_PI * (i % inner) / inner, r = i % inner ? 0.5 + 0.4 * unit(rng) : 1.0;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

} // namespace

TEST(CqvTesselatorOrderTest, LinkedClippingCutsAsThePlainListDid) {
    // One seeded generator feeds the cases in turn, so adding or moving a random case changes the
    // ones after it.
    std::mt19937 rng(62);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    struct Case {
        std::string name;
        std::vector<P2> poly;
    };
    std::vector<Case> cases;
    for (const int n : {4, 5, 6, 9, 17, 40, 63, 64, 65, 130, 700, 2000}) {
        cases.push_back({"convex " + std::to_string(n), Star(rng, n, 1.0, 0)});
        cases.push_back({"star " + std::to_string(n), Star(rng, n, 0.3, 0)});
        // Small outlines snap to a coarse grid and large ones to a finer grid.
        cases.push_back({"snapped star " + std::to_string(n), Star(rng, n, 0.2, n < 100 ? 8 : 60)});
        std::vector<P2> regular;
        for (int i = 0; i < n; ++i)
            regular.push_back({std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)});
        cases.push_back({"regular " + std::to_string(n), regular});
        // Corners repeated in place and visited twice elsewhere.
        std::vector<P2> repeated = Star(rng, n, 0.4, 0);
        for (int k = 0; k < 1 + n / 20; ++k) {
            // Maps the draw from -1..1 to an index within the list; the copy goes in directly
            // beside its original, which makes both corners degenerate.
            const std::size_t at = static_cast<std::size_t>((unit(rng) + 1) / 2 * (repeated.size() - 1));
            repeated.insert(repeated.begin() + static_cast<std::ptrdiff_t>(at), repeated[at]);
        }
        cases.push_back({"repeated " + std::to_string(n), repeated});
        // Self-intersecting: random points in random order; often stops part way.
        std::vector<P2> scribble;
        for (int i = 0; i < std::min(n, 80); ++i)
            scribble.push_back({unit(rng), unit(rng)});
        cases.push_back({"scribble " + std::to_string(n), scribble});
    }
    for (const int teeth : {3, 30, 300}) {
        cases.push_back({"comb " + std::to_string(teeth), Comb(teeth, 5.0)});
        cases.push_back({"shallow comb " + std::to_string(teeth), Comb(teeth, 0.01)});
    }
    for (const int n : {10, 100, 1000})
        cases.push_back({"spiral " + std::to_string(n), Spiral(n)});
    for (const int n : {8, 32, 300})
        cases.push_back({"ring " + std::to_string(n), Ring(rng, n, n / 2 + 3)});
    // Has no area, so it is refused before any corner is classified.
    cases.push_back({"four collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}});
    // Corners 1 and 2 fold straight back. In the flat, forward form both get key 0, and the tie
    // goes to corner 1.
    cases.push_back({"back and forth", {{0, 0}, {2, 0}, {1, 0}, {3, 0}, {3, 1}, {0, 1}}});

    int stopped = 0, partial = 0, offered = 0;
    for (const Case& c : cases) {
        // Tilting and reversing give four variants of each case, covering both frame branches and
        // both windings.
        for (const bool tilted : {false, true}) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(c.name + (tilted ? " tilted" : "") + (reversed ? " reversed" : ""));
                std::vector<P2> poly = c.poly;
                if (reversed)
                    std::reverse(poly.begin(), poly.end());
                CqvTesselator2 now, before;
                Fill(now, poly, tilted);
                Fill(before, poly, tilted);
                // The run finishes before the body of Record starts, so the state it copies is the
                // final one.
                const Outcome a = Record(now, now.Tesselate());
                const Outcome b = Record(before, FrozenTesselate(before));
                EXPECT_EQ(a.result, b.result);
                EXPECT_EQ(a.triangles, b.triangles);
                EXPECT_EQ(a.marks, b.marks);
                // Exact equality on doubles is intended: even a change in the order of arithmetic
                // that alters rounding counts as a difference.
                EXPECT_EQ(a.crosses, b.crosses);
                // Counted on the reference side, so the coverage checks at the end do not depend
                // on the code under test.
                stopped += !b.result;
                partial += !b.result && !b.triangles.empty();
                // Each offer hashes the whole remainder, so the work grows with the square of the
                // corner count on large convex outlines.
                if (poly.size() > 300)
                    continue;
                // A derived class sees the same offers of the remainder, and
                // the same cuts before it takes over.
                for (const int takeAt : {-1, 0, 3}) {
                    // Offers pile up over the life of a Collector, so each takeAt needs a fresh
                    // pair.
                    Collector x, y;
                    x.takeAt = y.takeAt = takeAt;
                    Fill(x, poly, tilted);
                    Fill(y, poly, tilted);
                    const Outcome ax = Record(x, x.Tesselate());
                    const Outcome by = Record(y, FrozenTesselate(y));
                    EXPECT_EQ(ax.result, by.result);
                    EXPECT_EQ(ax.triangles, by.triangles);
                    EXPECT_EQ(ax.offers, by.offers);
                    EXPECT_EQ(ax.marks, by.marks);
                    offered += !by.offers.empty();
                }
            }
        }
    }
    // The table reaches the failure path (also after some triangles) and
    // the offers.
    EXPECT_GT(stopped, 10);
    EXPECT_GT(partial, 5);
    // Guards against a table in which the offer comparison would only ever match empty lists.
    EXPECT_GT(offered, 100);
}
