// The resolution step writer's corner searches answer what a pass over every
// corner in order gives, ties and repeated values included.
#include "converters/w3d/mesh/CIFXCornerSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Point = CIFXNearestCorner::Point;

// The pass the searches stand for: a later corner wins only when strictly nearer.
std::uint32_t NearestByPass(const std::vector<Point>& values, const Point& value) {
    std::uint32_t chosen = 0;
    double best = 0;
    for (std::uint32_t n = 0; n < values.size(); ++n) {
        const double dx = values[n].x - value.x, dy = values[n].y - value.y, dz = values[n].z - value.z;
        const double d = dx * dx + dy * dy + dz * dz;
        if (n == 0 || d < best) {
            best = d;
            chosen = n;
        }
    }
    return chosen;
}

TEST(W3dCornerSearch, NearestCornerTiesAndRepeatsGoToTheFirstCorner) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Point> values = {{1, 0, 0},    {0, 1, 0}, {1, 0, 0}, {-1, 0, 0},
                                       {0, -0.0, 0}, {0, 0, 0}, {0, 1, 0}};
    CIFXNearestCorner search;
    ASSERT_TRUE(search.Build(values));
    const struct {
        Point value;
        std::uint32_t corner;
    } cases[] = {
        {{2, 0, 0}, 0},                       // a value repeated later keeps its first corner
        {{0, 0, 0}, 4},                       // -0 and 0 are as near: the first of them
        {{0, 0.4, 0}, 4},                     // nearer the origin than (0, 1, 0)
        {{0, 0.5, 0}, 1},                     // halfway between (0, 1, 0) and the origin
        {{0.5, 0.5, 0}, 0},                   // (1,0,0), (0,1,0) and the origin are as near: corner 0
        {{-3, 0, 0}, 3},    {{nan, 0, 0}, 0}, // no distance beats the first one
        {{0, inf, 0}, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t corner = 99;
        Point found;
        ASSERT_TRUE(search.Find(c.value, &corner, &found));
        EXPECT_EQ(corner, c.corner) << c.value.x << " " << c.value.y;
        EXPECT_EQ(NearestByPass(values, c.value), c.corner);
        EXPECT_EQ(found.x, values[c.corner].x);
        EXPECT_EQ(found.y, values[c.corner].y);
    }
    std::uint32_t corner = 0;
    Point found;
    CIFXNearestCorner empty;
    ASSERT_TRUE(empty.Build({}));
    EXPECT_FALSE(empty.Find({0, 0, 0}, &corner, &found));
    EXPECT_FALSE(empty.Build({{0, 0, 0}, {nan, 0, 0}}));
    EXPECT_FALSE(empty.Build({{0, 0, inf}}));
}

// Values on a coarse lattice repeat and tie often; flat ones (texture
// coordinates) have no depth to split on.
TEST(W3dCornerSearch, NearestCornerMatchesThePassOverManyValues) {
    std::mt19937 random(11);
    for (const bool flat : {false, true}) {
        for (const int count : {1, 2, 17, 400, 3000}) {
            std::uniform_int_distribution<int> lattice(-6, 6);
            std::vector<Point> values;
            for (int n = 0; n < count; ++n)
                values.push_back(
                    {lattice(random) / 4.0, lattice(random) / 4.0, flat ? 0.0 : lattice(random) / 4.0});
            CIFXNearestCorner search;
            ASSERT_TRUE(search.Build(values));
            std::uniform_real_distribution<double> anywhere(-2, 2);
            for (int q = 0; q < 300; ++q) {
                const Point value = q % 2 == 0 ? Point{lattice(random) / 8.0, lattice(random) / 8.0, 0}
                                               : Point{anywhere(random), anywhere(random), anywhere(random)};
                std::uint32_t corner = 0;
                Point found;
                ASSERT_TRUE(search.Find(value, &corner, &found));
                ASSERT_EQ(corner, NearestByPass(values, value))
                    << count << (flat ? " flat" : "") << " query " << q;
            }
        }
    }
}

TEST(W3dCornerSearch, LowerCornerIsTheFirstOfTheNearestIndexNotAbove) {
    const std::vector<std::uint32_t> vertices = {7, 3, 9, 3, 12, 7};
    CIFXLowerCorner search;
    search.Build(vertices);
    const struct {
        std::uint32_t vertex;
        bool found;
        std::uint32_t corner, delta;
    } cases[] = {
        {2, false, 0, 0}, {3, true, 1, 0},  {5, true, 1, 2},  {7, true, 0, 0},
        {8, true, 0, 1},  {11, true, 2, 2}, {12, true, 4, 0}, {40, true, 4, 28},
    };
    for (const auto& c : cases) {
        std::uint32_t corner = 99, delta = 99;
        EXPECT_EQ(search.Find(c.vertex, &corner, &delta), c.found) << c.vertex;
        if (c.found) {
            EXPECT_EQ(corner, c.corner) << c.vertex;
            EXPECT_EQ(delta, c.delta) << c.vertex;
        }
    }
}

} // namespace
