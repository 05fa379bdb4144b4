/*
 * Checks the integer point, size and rectangle types with small hand-worked values. Rectangle
 * results are compared edge by edge through one shared helper, and the tests share no state, so
 * they can run in any order. The tables fix the edge rules that callers depend on: borders count
 * as inside, only a rectangle with zero width and zero height is empty, and unordered edges are
 * kept until Normalize is called.
 */
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "foundation/geometry/CqvSize.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

void ExpectRect(const CqvRect& r, int l, int t, int rr, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

} // namespace

TEST(GeometryValues, PointConstructionAndArithmetic) {
    struct Case {
        std::uint32_t packed;
        int x, y;
    };
    // The low 16 bits are x and the high 16 bits are y, both read as signed. So 0xFFFF0005 gives x
    // = 0x0005 = 5 and y = 0xFFFF = -1.
    const Case cases[] = {
        {0xFFFF0005u, 5, -1},
        {0x8000FFFFu, -1, -32768},
        {0x7FFF8000u, -32768, 32767},
        {0x00000000u, 0, 0},
    };
    for (const Case& c : cases) {
        const CqvPoint p(c.packed);
        EXPECT_EQ(p.x, c.x) << std::hex << c.packed;
        EXPECT_EQ(p.y, c.y) << std::hex << c.packed;
    }
    const CqvPoint a(3, -4), b(10, 20);
    const CqvPoint s = a + b, d = a - b;
    EXPECT_EQ(s.x, 13);
    EXPECT_EQ(s.y, 16);
    EXPECT_EQ(d.x, -7);
    EXPECT_EQ(d.y, -24);
    EXPECT_EQ(CqvPoint().x, 0);
    EXPECT_TRUE((std::is_base_of_v<CqvVect2<std::int32_t>, CqvPoint>));
    EXPECT_TRUE(std::has_virtual_destructor_v<CqvSize>);
    const CqvSize z(4, -2);
    EXPECT_EQ(z.width, 4);
    EXPECT_EQ(z.height, -2);
    EXPECT_EQ(CqvSize().width, 0);
}

TEST(GeometryValues, RectIsTheWindowRecord) {
    CqvRect r(1, 2, 3, 4);
    // The implicit conversion compiles only while RECT is an accessible base of CqvRect.
    RECT* raw = &r;
    EXPECT_EQ(raw->left, 1);
    EXPECT_EQ(raw->bottom, 4);
    r.Set(10, 20, 0, 5); // kept as given
    ExpectRect(r, 10, 20, 0, 5);
    EXPECT_EQ(r.Width(), -10);
    EXPECT_EQ(r.Height(), -15);
    // Each axis is swapped on its own: 10..0 becomes 0..10 and 20..5 becomes 5..20.
    r.Normalize();
    ExpectRect(r, 0, 5, 10, 20);
    ExpectRect(CqvRect(), 0, 0, 0, 0);
}

TEST(GeometryValues, RectEmptyAndContains) {
    EXPECT_TRUE(CqvRect().IsEmpty());
    EXPECT_TRUE(CqvRect(7, 7, 7, 7).IsEmpty());
    // One zero extent is not enough to be empty; this rectangle has width 0 but height 5.
    EXPECT_FALSE(CqvRect(0, 0, 0, 5).IsEmpty());
    EXPECT_FALSE(CqvRect(5, 0, 0, 0).IsEmpty());

    const CqvRect r(0, 0, 10, 10);
    struct Case {
        int x, y;
        bool inside;
    };
    // The right and bottom edges are inside, unlike the usual half-open rule, so 10 passes and 11
    // fails.
    const Case cases[] = {{10, 10, true}, {0, 5, true},   {0, 0, true},
                          {11, 5, false}, {5, -1, false}, {5, 11, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(CqvPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    EXPECT_TRUE(CqvRect(3, 0, 3, 5).Contains(CqvPoint(3, 2))); // width 0 still holds its line
}

TEST(GeometryValues, RectCenterHalvesTowardsZero) {
    struct Case {
        CqvRect r;
        int x, y;
    };
    // For -5 and 0 the sum -5 halves to -2, where rounding down would give -3. In the last row a
    // plain 32-bit sum of the edges would overflow.
    const Case cases[] = {{CqvRect(0, 0, 10, 6), 5, 3},
                          {CqvRect(0, 0, 5, 3), 2, 1},
                          {CqvRect(-5, -3, 0, 0), -2, -1}, // towards zero, not down
                          {CqvRect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX), INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        const CqvPoint p = c.r.CenterPoint();
        EXPECT_EQ(p.x, c.x) << c.r.left << "," << c.r.right;
        EXPECT_EQ(p.y, c.y) << c.r.top << "," << c.r.bottom;
    }
}

TEST(GeometryValues, RectIntersectAndUnion) {
    struct Case {
        CqvRect a, b;
        CqvRect intersection, unionRect;
    };
    // Rectangles that share an edge meet in a zero-width strip, while a gap gives four zeros.
    // Union skips an empty operand, wherever it lies, but {0, 0, 0, 5} is not empty and so
    // stretches the result to the origin.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {2, 3, 5, 6}, {2, 3, 5, 6}, {0, 0, 10, 10}},
        {{0, 0, 0, 0}, {5, 5, 8, 8}, {0, 0, 0, 0}, {5, 5, 8, 8}},
        {{5, 5, 8, 8}, {3, 3, 3, 3}, {0, 0, 0, 0}, {5, 5, 8, 8}},
        {{0, 0, 0, 5}, {5, 5, 8, 8}, {0, 0, 0, 0}, {0, 0, 8, 8}},
        {{0, 0, 10, 10}, {0, 12, 10, 20}, {0, 0, 0, 0}, {0, 0, 10, 20}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const CqvRect in = c.a.Intersect(c.b), un = c.a.Union(c.b);
        ExpectRect(in, c.intersection.left, c.intersection.top, c.intersection.right, c.intersection.bottom);
        ExpectRect(un, c.unionRect.left, c.unionRect.top, c.unionRect.right, c.unionRect.bottom);
    }
}
