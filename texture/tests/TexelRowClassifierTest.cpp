// The gathering classifies a face's texels row by row from the signs of the
// edge functions at shared corners; every answer must be ClassifyTexel's.
#include "texture/CqvTextureExtractor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using X = CqvTextureExtractor;

TEST(TexelRowClassifier, AnswersAsClassifyTexelOnEveryTexel) {
    struct Triangle {
        double x[3], y[3];
    };
    std::vector<Triangle> triangles = {
        {{0.5, 8.5, 0.5}, {0.5, 0.5, 8.6}}, // counter-clockwise, edges on half-texel lines
        {{0.5, 0.5, 8.5}, {0.5, 8.6, 0.5}}, // clockwise
        {{0.5, 8.5, 0.5}, {0.5, 0.5, 8.5}}, // an edge through texel corners
        {{2.0, 6.0, 4.0}, {1.0, 1.0, 1.0}}, // degenerate, on a texel row line
        {{1.0, 5.0, 3.0}, {2.0, 2.0, 7.0}}, // corners on texel corners
        {{0.2, 0.3, 0.25}, {0.1, 0.15, 0.4}}, // inside one texel
    };
    // Slivers and thin triangles at many angles.
    for (int a = 0; a < 24; ++a) {
        const double t = a * 0.2617993877991494;
        triangles.push_back({{3.3, 3.3 + 6.0 * std::cos(t), 3.3 + 6.1 * std::cos(t + 0.05)},
                             {2.7, 2.7 + 6.0 * std::sin(t), 2.7 + 6.1 * std::sin(t + 0.05)}});
        triangles.push_back({{1.25 + a, 9.0 - 0.3 * a, 4.0}, {0.75, 3.5 + 0.2 * a, 9.25 - 0.1 * a}});
    }
    std::vector<int> row;
    int compared = 0, inside = 0, border = 0;
    for (const Triangle& tri : triangles)
        for (int j = -2; j <= 12; ++j) {
            X::ClassifyRow(j, -2, 12, tri.x, tri.y, row);
            ASSERT_EQ(row.size(), 15u);
            for (int i = -2; i <= 12; ++i) {
                const int expected = X::ClassifyTexel(i, j, tri.x, tri.y);
                EXPECT_EQ(row[static_cast<std::size_t>(i + 2)], expected)
                    << "texel " << i << ", " << j << " of (" << tri.x[0] << ", " << tri.y[0] << ")";
                ++compared;
                inside += expected == 0;
                border += expected > 0;
            }
        }
    // The table reaches every class.
    EXPECT_GT(inside, 100);
    EXPECT_GT(border, 100);
    EXPECT_EQ(compared, static_cast<int>(triangles.size()) * 15 * 15);
    X::ClassifyRow(0, 3, 2, triangles[0].x, triangles[0].y, row);
    EXPECT_TRUE(row.empty());
}

// Rows long enough that the classes go many texels at a time: runs inside,
// outside and across edges begin and end anywhere within them.
TEST(TexelRowClassifier, LongRowsAnswerAsClassifyTexel) {
    struct Triangle {
        double x[3], y[3];
    };
    std::vector<Triangle> triangles = {
        {{0.5, 70.5, 0.5}, {0.5, 0.5, 40.6}},     // wide, counter-clockwise
        {{70.25, 0.5, 33.0}, {1.5, 2.25, 40.0}},  // clockwise
        {{-3.0, 75.0, 36.0}, {20.0, 18.0, 22.0}}, // a sliver across the whole row
        {{10.0, 20.0, 60.0}, {0.0, 40.0, 40.0}},  // corners on texel corners
    };
    for (int a = 0; a < 12; ++a) {
        const double t = a * 0.5235987755982988;
        triangles.push_back({{35.3, 35.3 + 34.0 * std::cos(t), 35.3 + 30.0 * std::cos(t + 1.9)},
                             {20.7, 20.7 + 19.0 * std::sin(t), 20.7 + 19.5 * std::sin(t + 1.9)}});
    }
    std::vector<int> row;
    int inside = 0, border = 0;
    for (const Triangle& tri : triangles)
        for (int j = -1; j <= 42; ++j) {
            X::ClassifyRow(j, -2, 72, tri.x, tri.y, row);
            ASSERT_EQ(row.size(), 75u);
            for (int i = -2; i <= 72; ++i) {
                const int expected = X::ClassifyTexel(i, j, tri.x, tri.y);
                EXPECT_EQ(row[static_cast<std::size_t>(i + 2)], expected)
                    << "texel " << i << ", " << j << " of (" << tri.x[0] << ", " << tri.y[0] << ")";
                inside += expected == 0;
                border += expected > 0;
            }
        }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(border, 1000);
}

// Rows of thousands of texels, the bounds a little wider than the faces or
// cutting them: an edge's sign may change at the first or last grid point
// of the row, stay zero along a grid line, or never change.
TEST(TexelRowClassifier, RowsOfThousandsOfTexelsAnswerAsClassifyTexel) {
    struct Case {
        double x[3], y[3];
        int minX, maxX;
        const char* what;
    };
    const Case cases[] = {
        {{0.0, 2051.0, 0.0}, {0.0, 2051.0, 2051.0}, 0, 2050, "a square's half, edges through its corners"},
        {{0.0, 2051.0, 2051.0}, {0.0, 0.0, 2051.0}, 0, 2050, "the other half"},
        {{-0.5, 2300.5, 1200.0}, {3.0, 3.0, 9.0}, -1, 2300, "a horizontal edge on no grid line"},
        {{17.0, 17.0, 2000.0}, {0.0, 12.0, 6.0}, 16, 2001, "a vertical edge on a grid column"},
        {{-40.0, 2100.0, -39.5}, {1.0, 2.0, 11.0}, -3, 2095, "bounds cutting the face at both ends"},
        {{5.25, 1805.75, 1805.75}, {10.0, 0.0, 12.0}, 4, 1807, "a falling edge and a vertical one"},
        {{1000.0, 1000.0, 1000.0}, {0.0, 5.0, 10.0}, 990, 1010, "degenerate, along a grid column"},
    };
    std::vector<int> row;
    int inside = 0, border = 0;
    for (const Case& c : cases)
        for (int j = -1; j <= 13; ++j) {
            X::ClassifyRow(j, c.minX, c.maxX, c.x, c.y, row);
            ASSERT_EQ(row.size(), static_cast<std::size_t>(c.maxX - c.minX + 1)) << c.what;
            int wrong = 0, first = 0;
            for (int i = c.minX; i <= c.maxX; ++i) {
                const int expected = X::ClassifyTexel(i, j, c.x, c.y);
                if (row[static_cast<std::size_t>(i - c.minX)] != expected && wrong++ == 0)
                    first = i;
                inside += expected == 0;
                border += expected > 0;
            }
            EXPECT_EQ(wrong, 0) << c.what << ", row " << j << ", first at texel " << first;
        }
    // The table reaches every class.
    EXPECT_GT(inside, 10000);
    EXPECT_GT(border, 100);
}

} // namespace
