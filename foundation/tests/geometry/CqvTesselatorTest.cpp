#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/CqvTesselator2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Triangles = std::vector<std::array<int, 3>>;

struct P3 {
    double x, y, z;
};

CqvTesselatorVertex Vertex(double x, double y, double z) {
    CqvTesselatorVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

void Fill(CqvTesselator& t, const std::vector<P3>& points) {
    t.Clear();
    for (const P3& p : points)
        t.m_vertices.push_back(Vertex(p.x, p.y, p.z));
}

// Records the marks of every vertex when the first triangle arrives, and
// the offers of the remaining polygon.
class Recorder : public CqvTesselator2 {
public:
    void AddTriangle(int i, int j, int k) override {
        if (m_triangles.empty())
            for (const CqvTesselatorVertex& v : m_vertices)
                firstMarks.push_back(v.mark);
        CqvTesselator2::AddTriangle(i, j, k);
    }
    bool TesselateRest(const int* indices, int count) override {
        offers.emplace_back(indices, indices + count);
        if (!takeRest)
            return false;
        // A fan over the convex remainder.
        for (int i = 1; i + 1 < count; ++i)
            CqvTesselator2::AddTriangle(indices[0], indices[i], indices[i + 1]);
        return true;
    }

    bool takeRest = false;
    std::vector<std::uint32_t> firstMarks;
    std::vector<std::vector<int>> offers;
};

} // namespace

// The expected triangles follow the clipping order: sharpest eligible
// corner first, ties to the earlier position, neighbours reclassified.
TEST(CqvTesselatorTest, WorkedPolygons) {
    struct Case {
        const char* name;
        std::vector<P3> points;
        bool result;
        Triangles triangles;
    };
    const Case cases[] = {
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, {{3, 0, 1}, {1, 2, 3}}},
        {"square clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, {{3, 0, 1}, {1, 2, 3}}},
        {"three collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, {{0, 1, 2}}},
        {"four collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false, {}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, false, {}},
        {"reflex at 3",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}},
         true,
         {{1, 2, 3}, {0, 1, 3}, {0, 3, 4}}},
        {"L shape",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}},
         true,
         {{5, 0, 1}, {4, 5, 1}, {4, 1, 2}, {2, 3, 4}}},
        {"repeated vertex",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         true,
         {{1, 2, 3}, {4, 0, 1}, {1, 3, 4}}},
        {"plane x = 0", {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, true, {{3, 0, 1}, {1, 2, 3}}},
        {"kite", {{0, 0, 0}, {4, -1, 0}, {8, 0, 0}, {4, 3, 0}}, true, {{3, 0, 1}, {1, 2, 3}}},
        {"bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, false, {}}, // zero Newell area
        {"not a number", {{0, 0, 0}, {1, 0, 0}, {1, NAN, 0}, {0, 1, 0}}, false, {}},
        {"infinite", {{0, 0, 0}, {1, 0, 0}, {1, INFINITY, 0}, {0, 1, 0}}, false, {}},
        {"overflowing", {{0, 0, 0}, {1e308, 0, 0}, {1e308, 1e308, 0}, {0, 1e308, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTesselator2 t;
        Fill(t, c.points);
        EXPECT_EQ(t.Tesselate(), c.result);
        EXPECT_EQ(t.m_triangles, c.triangles);
    }
}

TEST(CqvTesselatorTest, SquareCornersCarryEqualKeysBeforeTheFirstCut) {
    Recorder t;
    Fill(t, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_TRUE(t.Tesselate());
    EXPECT_EQ(t.firstMarks, std::vector<std::uint32_t>(4, 0x7FFFFF));
    // No reflex vertex from the start: the whole square is offered first.
    ASSERT_FALSE(t.offers.empty());
    EXPECT_EQ(t.offers[0], (std::vector<int>{0, 1, 2, 3}));
}

TEST(CqvTesselatorTest, ClassificationMarksReflexDegenerateAndLargeEars) {
    // Reflex at 3; 5 repeats 0, so both are degenerate.
    Recorder t;
    Fill(t, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}, {0, 0, 0}});
    EXPECT_TRUE(t.Tesselate());
    ASSERT_EQ(t.firstMarks.size(), 6u);
    EXPECT_EQ(t.firstMarks[3], CqvTesselator::kReflex);
    EXPECT_EQ(t.firstMarks[0], CqvTesselator::kDegenerate);
    EXPECT_EQ(t.firstMarks[5], CqvTesselator::kDegenerate);
    EXPECT_LT(t.firstMarks[1], CqvTesselator::kEligibleLimit);

    // Corner 1 would cut off the triangle (0, 1, 2), twice area 100, while
    // the whole polygon has twice area 100 - 45 = 55: its key gets the
    // large-ear bit, so it waits behind the other corners.
    Recorder big;
    Fill(big, {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}, {5, 1, 0}});
    EXPECT_TRUE(big.Tesselate());
    ASSERT_EQ(big.firstMarks.size(), 4u);
    EXPECT_EQ(big.firstMarks[3], CqvTesselator::kReflex);
    EXPECT_NE(big.firstMarks[1] & CqvTesselator::kLargeEarBit, 0u);
    EXPECT_LT(big.firstMarks[1], CqvTesselator::kEligibleLimit);
    EXPECT_EQ(big.firstMarks[0] & CqvTesselator::kLargeEarBit, 0u);
    EXPECT_EQ(big.m_triangles, (Triangles{{3, 0, 1}, {1, 2, 3}}));
}

TEST(CqvTesselatorTest, RemainderIsOfferedOnceNoReflexOrDegenerateVertexIsLeft) {
    // The duplicate is clipped first; after it no vertex counts, so the
    // rest is offered at once.
    Recorder t;
    t.takeRest = true;
    Fill(t, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_TRUE(t.Tesselate());
    ASSERT_EQ(t.offers.size(), 1u);
    EXPECT_EQ(t.offers[0], (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(t.m_triangles, (Triangles{{1, 2, 3}, {0, 1, 3}, {0, 3, 4}}));

    // With a reflex vertex (3), the first offer comes only once the cuts
    // have left a convex remainder.
    Recorder r;
    r.takeRest = true;
    const std::vector<P3> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}, {-1, 2, 0}};
    Fill(r, points);
    ASSERT_TRUE(r.Tesselate());
    ASSERT_EQ(r.offers.size(), 1u);
    const std::vector<int>& rest = r.offers[0];
    ASSERT_LT(rest.size(), points.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const P3& a = points[rest[(i + rest.size() - 1) % rest.size()]];
        const P3& b = points[rest[i]];
        const P3& c = points[rest[(i + 1) % rest.size()]];
        EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0) << "vertex " << rest[i];
    }
    EXPECT_EQ(r.m_triangles.size(), 4u);
}

TEST(CqvTesselatorTest, ClearAndReserve) {
    CqvTesselator2 t;
    Fill(t, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_TRUE(t.Tesselate());
    const std::size_t capacity = t.m_vertices.capacity();
    t.Clear();
    EXPECT_TRUE(t.m_vertices.empty());
    EXPECT_TRUE(t.m_triangles.empty());
    EXPECT_EQ(t.m_vertices.capacity(), capacity);
    t.Reserve(100);
    EXPECT_GE(t.m_triangles.capacity(), 100u);
    EXPECT_LT(t.m_vertices.capacity(), 100u);
    EXPECT_FALSE(t.Tesselate()); // empty

    CqvTesselatorVertex v = Vertex(1, 2, 3);
    v.data[4] = 5.0;
    v.mark = 7;
    v.Clear();
    EXPECT_EQ(v.x + v.y + v.z + v.data[4] + v.u + v.v + v.cross, 0.0);
    EXPECT_EQ(v.mark, 0u);
}

namespace {

struct P2 {
    double x, y;
};

double Cross(const P2& a, const P2& b, const P2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double SignedArea(const std::vector<P2>& poly) {
    double s = 0.0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const P2& a = poly[i];
        const P2& b = poly[(i + 1) % poly.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2.0;
}

bool InsidePolygon(const std::vector<P2>& poly, const P2& p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside;
}

// A star-shaped polygon around the origin: simple, concave unless convex is
// asked for; with collinear points, some edges get midpoints.
std::vector<P2> RandomPolygon(std::mt19937& rng, int n, bool convex, bool collinear) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back(2 * M_PI * (i + 0.1 + 0.8 * unit(rng)) / n);
    std::vector<P2> poly;
    for (const double a : angles) {
        const double r = convex ? 1.0 : 0.3 + 0.7 * unit(rng);
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (!collinear)
        return poly;
    std::vector<P2> withMid;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        withMid.push_back(poly[i]);
        if (unit(rng) < 0.5) {
            const P2& b = poly[(i + 1) % poly.size()];
            withMid.push_back({(poly[i].x + b.x) / 2, (poly[i].y + b.y) / 2});
        }
    }
    return withMid;
}

bool Crossing(const P2& a, const P2& b, const P2& c, const P2& d) {
    return ((Cross(a, b, c) > 0) != (Cross(a, b, d) > 0)) && ((Cross(c, d, a) > 0) != (Cross(c, d, b) > 0));
}

// Random points joined in an order untangled by 2-opt moves: simple
// polygons that need not be star-shaped (spirals, combs).
std::vector<P2> UntangledPolygon(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (;;) {
        std::vector<P2> p(n);
        for (P2& q : p)
            q = {unit(rng), unit(rng)};
        for (int round = 0; round < 10000; ++round) {
            bool changed = false;
            for (int i = 0; i < n && !changed; ++i)
                for (int j = i + 2; j < n && !changed; ++j)
                    if (!(i == 0 && j == n - 1) && Crossing(p[i], p[i + 1], p[j], p[(j + 1) % n])) {
                        std::reverse(p.begin() + i + 1, p.begin() + j + 1);
                        changed = true;
                    }
            if (!changed)
                return p;
        }
    }
}

} // namespace

TEST(CqvTesselatorTest, RandomSimplePolygonsAreCutIntoTrianglesThatTileThem) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> count(4, 40);
    int polygons = 0;
    for (int n = 0; n < 400; ++n) {
        const bool convex = n % 4 == 0;
        const bool clockwise = n % 2 == 1;
        const bool bumpy = n % 5 == 0; // off the plane within tolerance
        const bool untangled = !convex && n % 7 == 6;
        const bool collinear = !untangled && n % 3 == 0;
        std::vector<P2> poly =
            untangled ? UntangledPolygon(rng, count(rng)) : RandomPolygon(rng, count(rng), convex, collinear);
        if (clockwise)
            std::reverse(poly.begin(), poly.end());
        SCOPED_TRACE(testing::Message()
                     << "polygon " << n << " of " << poly.size() << " vertices" << (convex ? " convex" : "")
                     << (collinear ? " collinear" : "") << (clockwise ? " clockwise" : "")
                     << (bumpy ? " bumpy" : "") << (untangled ? " untangled" : ""));

        // Placed in space by a random rotation and offset.
        CqvQuaternion q(unit(rng), unit(rng), unit(rng), unit(rng));
        const double len = std::sqrt(q.Dot(q));
        const CqvMatrix33 r = CqvQuaternion(q.x / len, q.y / len, q.z / len, q.w / len).GetRotationMatrix();
        const CqvVect3<double> offset(unit(rng) * 5, unit(rng) * 5, unit(rng) * 5);
        CqvTesselator2 t;
        for (const P2& p : poly) {
            const double lift = bumpy ? 1e-4 * unit(rng) : 0.0;
            const CqvVect3<double> s = r.Transform(CqvVect3<double>(p.x, p.y, lift)) + offset;
            t.m_vertices.push_back(Vertex(s.x, s.y, s.z));
        }
        ASSERT_TRUE(t.Tesselate());
        ASSERT_EQ(t.m_triangles.size(), poly.size() - 2);

        const double area = SignedArea(poly);
        const double sign = area > 0 ? 1.0 : -1.0;
        double sum = 0.0;
        for (const auto& tri : t.m_triangles) {
            const P2 &a = poly[tri[0]], &b = poly[tri[1]], &c = poly[tri[2]];
            const double twice = Cross(a, b, c);
            // Winding kept: no triangle turns against the polygon.
            EXPECT_GE(twice * sign, -1e-12);
            sum += twice / 2.0;
            if (std::fabs(twice) > 1e-9) {
                const P2 centroid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
                EXPECT_TRUE(InsidePolygon(poly, centroid));
                // No polygon vertex strictly inside the triangle.
                for (const P2& p : poly) {
                    const double c1 = Cross(a, b, p) * sign, c2 = Cross(b, c, p) * sign,
                                 c3 = Cross(c, a, p) * sign;
                    EXPECT_FALSE(c1 > 1e-12 && c2 > 1e-12 && c3 > 1e-12);
                }
            }
        }
        EXPECT_NEAR(sum, area, 1e-9);
        ++polygons;
    }
    EXPECT_EQ(polygons, 400);
}

namespace {

// A ring cut open along a bridge: the outer corners counter-clockwise, then
// back to the bridge's outer corner, over to the hole, round the hole
// clockwise and back to where it entered. The two bridge corners are
// visited twice.
// With an rng, the radii (and the angles past the bridge) wander: a ring of
// two star-shaped outlines.
std::vector<P2> BridgedRing(int outer, int inner, double rotate, bool square, std::mt19937* rng = nullptr) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto at = [&](double r, int i, int n) {
        double a = rotate + 2 * M_PI * i / n;
        if (rng && i != 0) {
            a += 2 * M_PI * (unit(*rng) - 0.5) * 0.8 / n;
            r *= r > 1.5 ? 0.8 + 0.3 * unit(*rng) : 0.5 + 0.4 * unit(*rng);
        }
        if (!square)
            return P2{r * std::cos(a), r * std::sin(a)};
        // The same angles pushed out to a square: many collinear corners.
        const double m = std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
        return P2{r * std::cos(a) / m, r * std::sin(a) / m};
    };
    std::vector<P2> poly;
    for (int i = 0; i <= outer; ++i)
        poly.push_back(at(2.0, i % outer, outer));
    for (int i = 0; i <= inner; ++i)
        poly.push_back(at(1.0, (inner - i) % inner, inner));
    return poly;
}

} // namespace

TEST(CqvTesselatorTest, CornersVisitedTwiceDoNotBlockTheirOwnEars) {
    struct Case {
        const char* name;
        std::vector<P2> points;
    };
    std::vector<Case> cases = {
        {"66 corners", BridgedRing(32, 32, 0.0, false)},
        {"66 corners, bridge turned", BridgedRing(32, 32, 0.3, false)},
        {"square ring", BridgedRing(16, 8, 0.0, true)},
        {"unequal rings", BridgedRing(40, 7, 1.1, false)},
    };
    std::mt19937 rng(61);
    for (int i = 0; i < 30; ++i)
        cases.push_back({"random ring", BridgedRing(8 + i * 3, 5 + i % 9, 0.0, i % 4 == 0, &rng)});
    // The same ring starting elsewhere in the list and running clockwise.
    std::vector<P2> shifted = cases[0].points;
    std::rotate(shifted.begin(), shifted.begin() + 20, shifted.end());
    cases.push_back({"66 corners, shifted", shifted});
    std::vector<P2> reversed = cases[1].points;
    std::reverse(reversed.begin(), reversed.end());
    cases.push_back({"66 corners, clockwise", reversed});

    ASSERT_EQ(cases[0].points.size(), 66u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTesselator2 t;
        for (const P2& p : c.points)
            t.m_vertices.push_back(Vertex(p.x, p.y, 0.0));
        ASSERT_TRUE(t.Tesselate());
        ASSERT_EQ(t.m_triangles.size(), c.points.size() - 2);
        const double area = SignedArea(c.points);
        double sum = 0.0, absolute = 0.0;
        for (const auto& tri : t.m_triangles) {
            const double twice = Cross(c.points[tri[0]], c.points[tri[1]], c.points[tri[2]]);
            EXPECT_GE(twice * area, -1e-12);
            sum += twice / 2.0;
            absolute += std::fabs(twice) / 2.0;
        }
        // Same winding everywhere and the areas add up: the triangles tile
        // the ring.
        EXPECT_NEAR(sum, area, 1e-9);
        EXPECT_NEAR(absolute, std::fabs(area), 1e-9);
    }
}
