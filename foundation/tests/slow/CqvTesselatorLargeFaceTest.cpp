#include "foundation/geometry/CqvTesselator2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

// One face of a million corners is cut in seconds, not hours: the clipping
// stays near linear for convex, comb-like, spiral and wavy faces, and within
// seconds for a star of random spikes.
namespace {

struct P2 {
    double x, y;
};

double Cross(const P2& a, const P2& b, const P2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::vector<P2> Circle(int n, std::mt19937& rng, double minRadius) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<P2> poly;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.1 + 0.8 * unit(rng)) / n;
        const double r = minRadius + (1.0 - minRadius) * unit(rng);
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

std::vector<P2> Comb(int teeth) {
    std::vector<P2> poly;
    for (int i = 0; i < teeth; ++i) {
        poly.push_back({2.0 * i, 0.0});
        poly.push_back({2.0 * i + 1.0, 5.0});
    }
    poly.push_back({2.0 * teeth, 0.0});
    poly.push_back({2.0 * teeth, -1.0});
    poly.push_back({0.0, -1.0});
    return poly;
}

// A wide band wound round the origin: every corner of the inner edge is reflex.
std::vector<P2> Spiral(int half) {
    std::vector<P2> poly;
    for (int i = 0; i < half; ++i) {
        const double a = 20.0 * i / half, r = 1.0 + 0.2 * a;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = half - 1; i >= 0; --i) {
        const double a = 20.0 * i / half, r = 1.15 + 0.2 * a;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

// A smooth wavy outline, its corners off the curve by up to the spacing:
// reflex corners everywhere, long thin ears across the lobes.
std::vector<P2> Wavy(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<P2> poly;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.5 * unit(rng)) / n,
                     r = 1 + 0.3 * std::sin(40 * a) + 6.0 / n * unit(rng);
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

// A disc with a hole, cut open along a bridge whose two corners are
// visited twice.
std::vector<P2> Ring(int n) {
    std::vector<P2> poly;
    const int outer = n / 2 - 1, inner = n - outer - 2;
    for (int i = 0; i <= outer; ++i)
        poly.push_back(
            {2 * std::cos(2 * M_PI * (i % outer) / outer), 2 * std::sin(2 * M_PI * (i % outer) / outer)});
    for (int i = 0; i <= inner; ++i)
        poly.push_back(
            {std::cos(-2 * M_PI * (i % inner) / inner), std::sin(-2 * M_PI * (i % inner) / inner)});
    return poly;
}

} // namespace

TEST(CqvTesselatorLargeFaceTest, MillionCornerFacesAreCutInSeconds) {
    std::mt19937 rng(62);
    struct Case {
        std::string name;
        std::function<std::vector<P2>()> make;
    };
    const Case cases[] = {
        {"convex", [&] { return Circle(1000000, rng, 1.0); }},
        {"star", [&] { return Circle(1000000, rng, 0.5); }},
        {"comb", [] { return Comb(500000); }},
        {"spiral", [] { return Spiral(500000); }},
        {"wavy", [&] { return Wavy(1000000, rng); }},
        {"ring", [] { return Ring(1000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<P2> poly = c.make();
        CqvTesselator2 t;
        for (const P2& p : poly) {
            CqvTesselatorVertex v;
            v.x = p.x;
            v.y = p.y;
            t.m_vertices.push_back(v);
        }
        const auto start = std::chrono::steady_clock::now();
        const bool done = t.Tesselate();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-8s %zu corners: %zu triangles in %.2f s\n", c.name.c_str(), poly.size(),
                    t.m_triangles.size(), seconds);
        // Generous: the plain list took hours at this size.
        EXPECT_LT(seconds, 60.0);
        EXPECT_TRUE(done);
        ASSERT_EQ(t.m_triangles.size(), poly.size() - 2);
        double area = 0.0, sum = 0.0;
        for (std::size_t i = 0; i < poly.size(); ++i)
            area += Cross({0, 0}, poly[i], poly[(i + 1) % poly.size()]);
        for (const auto& tri : t.m_triangles)
            sum += Cross(poly[tri[0]], poly[tri[1]], poly[tri[2]]);
        EXPECT_NEAR(sum, area, 1e-9 * std::fabs(area));
    }
}
