/*
 * Checks the small vector and matrix types against hand-worked numbers and plain reference code.
 * Matrices are first copied into nested vectors, so one determinant, one product and one
 * comparison serve the different sizes. Inverses are tested by multiplying back to the identity,
 * and the random draws come from a fixed seed. The tests also fix behaviour that callers can
 * observe: exact object sizes, planes that are not normalised, and division by zero that yields
 * infinities and NaN instead of an error.
 */
#include "foundation/geometry/CqvMatrix22.h"
#include "foundation/geometry/CqvMatrix23.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvMatrix34.h"
#include "foundation/geometry/CqvMatrix4.h"
#include "foundation/geometry/CqvPlane3D.h"
#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// The overloads read the named fields, not raw memory, so the references do not depend on how a
// matrix is laid out.
Rows RowsOf(const CqvMatrix22& m) {
    return {{m.a00, m.a01}, {m.a10, m.a11}};
}
Rows RowsOf(const CqvMatrix33& m) {
    return {{m.a00, m.a01, m.a02}, {m.a10, m.a11, m.a12}, {m.a20, m.a21, m.a22}};
}
// Gives three rows of four; the implied last row (0, 0, 0, 1) is not added, so the result is not
// square.
Rows RowsOf(const CqvMatrix34& m) {
    return {{m.a00, m.a01, m.a02, m.a03}, {m.a10, m.a11, m.a12, m.a13}, {m.a20, m.a21, m.a22, m.a23}};
}
Rows RowsOf(const CqvMatrix4& m) {
    return {{m.a00, m.a01, m.a02, m.a03},
            {m.a10, m.a11, m.a12, m.a13},
            {m.a20, m.a21, m.a22, m.a23},
            {m.a30, m.a31, m.a32, m.a33}};
}

// Independent reference: Laplace expansion along the first row.
double CofactorDeterminant(const Rows& a) {
    const size_t n = a.size();
    if (n == 1)
        return a[0][0];
    double det = 0.0;
    for (size_t col = 0; col < n; ++col) {
        // The minor drops row 0 and the current column, and the recursion ends at a single entry.
        // For {{1, 2}, {3, 4}} this gives 1 * 4 - 2 * 3 = -2. The work grows with n!, which is
        // harmless up to 4 x 4.
        Rows minor;
        for (size_t r = 1; r < n; ++r) {
            std::vector<double> row;
            for (size_t c = 0; c < n; ++c)
                if (c != col)
                    row.push_back(a[r][c]);
            minor.push_back(row);
        }
        det += (col % 2 ? -1.0 : 1.0) * a[0][col] * CofactorDeterminant(minor);
    }
    return det;
}

// Needs a non-empty b with as many rows as a has columns; neither is checked.
Rows Product(const Rows& a, const Rows& b) {
    Rows p(a.size(), std::vector<double>(b[0].size(), 0.0));
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b[0].size(); ++j)
            for (size_t k = 0; k < b.size(); ++k)
                p[i][j] += a[i][k] * b[k][j];
    return p;
}

// The row count bounds both loops, so p must be square.
void ExpectIdentity(const Rows& p, double tol) {
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < p.size(); ++j)
            EXPECT_NEAR(p[i][j], i == j ? 1.0 : 0.0, tol) << "at " << i << "," << j;
}

// With the default tolerance of 0 the entries must match exactly.
void ExpectRows(const Rows& got, const Rows& want, double tol = 0.0) {
    // A failed ASSERT leaves only this helper, which prevents indexing past want; the calling test
    // goes on. Row widths are not compared, so each row of want must be at least as wide as its
    // counterpart.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t j = 0; j < got[i].size(); ++j)
            EXPECT_NEAR(got[i][j], want[i][j], tol) << "at " << i << "," << j;
}

// The generator is passed by reference so that each call continues the sequence; a copy would
// repeat the same numbers.
std::vector<double> RandomValues(std::mt19937& gen, int n) {
    std::uniform_real_distribution<double> d(-3.0, 3.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = d(gen);
    return v;
}

} // namespace

TEST(SmallVectors, LayoutAndVirtuality) {
    // Only the 2-D vector template is polymorphic; the rest are plain values.
    EXPECT_TRUE(std::has_virtual_destructor_v<CqvVect2<double>>);
    EXPECT_FALSE(std::is_polymorphic_v<CqvPoint2d>);
    EXPECT_FALSE(std::is_polymorphic_v<CqvVect3<double>>);
    EXPECT_FALSE(std::is_polymorphic_v<CqvMatrix33>);
    // Exact sizes rule out padding and a hidden virtual table pointer, so the entries fill the
    // object completely.
    EXPECT_EQ(sizeof(CqvPoint2d), 2 * sizeof(double));
    EXPECT_EQ(sizeof(CqvMatrix33), 9 * sizeof(double));
    EXPECT_EQ(sizeof(CqvMatrix34), 12 * sizeof(double));
    EXPECT_EQ(sizeof(CqvMatrix4), 16 * sizeof(double));
    CqvVect2<std::int32_t> v(-3, 7);
    CqvVect2<std::int32_t> w = v;
    EXPECT_EQ(w.x, -3);
    EXPECT_EQ(w.y, 7);
}

TEST(SmallVectors, Point2d) {
    CqvPoint2d p(1.5, -2.0);
    EXPECT_DOUBLE_EQ(p.Dot(CqvPoint2d(4.0, 0.5)), 5.0);
    CqvPoint2d q = p * 2.0;
    EXPECT_DOUBLE_EQ(q.x, 3.0);
    EXPECT_DOUBLE_EQ(q.y, -4.0);
    EXPECT_DOUBLE_EQ(p.x, 1.5); // the operand is untouched
    p.Fill(9.0);
    EXPECT_DOUBLE_EQ(p.x, 9.0);
    EXPECT_DOUBLE_EQ(p.y, 9.0);
}

TEST(SmallVectors, Vect3Operations) {
    const CqvVect3<double> a(1, 2, 3), b(-2, 0.5, 4);
    // Worked through: x = 2 * 4 - 3 * 0.5 = 6.5, y = 3 * -2 - 1 * 4 = -10, z = 1 * 0.5 - 2 * -2 =
    // 4.5. The result is perpendicular to a, so their dot product is 0.
    const CqvVect3<double> c = a.Cross(b);
    EXPECT_DOUBLE_EQ(c.x, 6.5);
    EXPECT_DOUBLE_EQ(c.y, -10.0);
    EXPECT_DOUBLE_EQ(c.z, 4.5);
    EXPECT_DOUBLE_EQ(c.Dot(a), 0.0);
    EXPECT_DOUBLE_EQ(a.Dot(b), 11.0);
    const CqvVect3<double> d = a - b;
    EXPECT_DOUBLE_EQ(d.x, 3.0);
    EXPECT_DOUBLE_EQ(d.y, 1.5);
    EXPECT_DOUBLE_EQ(d.z, -1.0);
    const CqvVect3<double> s = a + b;
    EXPECT_DOUBLE_EQ(s.z, 7.0);
    // A single argument fills all three components.
    const CqvVect3<double> all(2.5);
    EXPECT_DOUBLE_EQ(all.x + all.y + all.z, 7.5);
    CqvVect3<double> m = a * 2.0;
    EXPECT_DOUBLE_EQ(m.y, 4.0);
    m *= 0.5;
    EXPECT_DOUBLE_EQ(m.x, 1.0);
    EXPECT_DOUBLE_EQ(m.z, 3.0);
    const CqvVect3<double> q = a.Divide(4.0);
    EXPECT_DOUBLE_EQ(q.y, 0.5);
    // Division by zero is not intercepted: 1 and -1 become infinities with their own sign, and 0 /
    // 0 becomes NaN.
    const CqvVect3<double> z = CqvVect3<double>(1, -1, 0).Divide(0.0);
    EXPECT_TRUE(std::isinf(z.x) && z.x > 0);
    EXPECT_TRUE(std::isinf(z.y) && z.y < 0);
    EXPECT_TRUE(std::isnan(z.z));
}

TEST(SmallVectors, PlaneKeepsNormalAsGiven) {
    // The normal has length 2 and neither it nor the distance is rescaled, so code that needs a
    // unit normal has to normalise it itself.
    CqvPlane3D p(CqvVect3<double>(0, 0, 2), -1.5);
    EXPECT_DOUBLE_EQ(p.normal.z, 2.0);
    EXPECT_DOUBLE_EQ(p.distance, -1.5);
}

TEST(SmallMatrices, Matrix23) {
    CqvMatrix23 m;
    // For two rows and three columns the identity is the 2 x 2 identity followed by a zero column.
    m.SetIdentity();
    EXPECT_DOUBLE_EQ(m.GetColumn(0).x, 1.0);
    EXPECT_DOUBLE_EQ(m.GetColumn(1).y, 1.0);
    EXPECT_DOUBLE_EQ(m.GetColumn(2).x, 0.0);
    // The braces fill row by row, so a02 is 3 and a12 is 6.
    CqvMatrix23 a{1, 2, 3, 4, 5, 6};
    const CqvMatrix23 b = a * 2.0;
    EXPECT_DOUBLE_EQ(b.a02, 6.0);
    EXPECT_DOUBLE_EQ(b.a12, 12.0);
    EXPECT_DOUBLE_EQ(b.GetColumn(2).y, 12.0);
    EXPECT_DOUBLE_EQ(a.a02, 3.0);
    CqvMatrix23 c;
    c = a;
    EXPECT_DOUBLE_EQ(c.a11, 5.0);
    EXPECT_DOUBLE_EQ(c.GetColumn(1).x, 2.0);
}

TEST(SmallMatrices, Matrix33ProductTransformTranspose) {
    // The last entry of a is 10 because 9 would make the matrix singular; as it stands the
    // determinant is 2 + 4 - 9 = -3.
    const CqvMatrix33 a(1, 2, 3, 4, 5, 6, 7, 8, 10), b(0, 1, 0, -1, 0, 2, 3, 0, 1);
    // Small integers are exact in a double, so the product can be compared without a tolerance.
    ExpectRows(RowsOf(a * b), Product(RowsOf(a), RowsOf(b)));
    const CqvVect3<double> v = a.Transform(CqvVect3<double>(1, -1, 2));
    EXPECT_DOUBLE_EQ(v.x, 5.0);
    EXPECT_DOUBLE_EQ(v.y, 11.0);
    EXPECT_DOUBLE_EQ(v.z, 19.0);
    ExpectRows(RowsOf(Transpose3x3(a)), {{1, 4, 7}, {2, 5, 8}, {3, 6, 10}});
    EXPECT_DOUBLE_EQ(Determinant3x3(a), -3.0);
}

TEST(SmallMatrices, SingularInverseGivesNonFiniteEntries) {
    // The second row is twice the first, so the determinant is exactly 0. Cofactors that are not
    // 0, such as 2 * 1 - 6 * 1 = -4, turn into infinities. Those built from the two proportional
    // rows, such as 2 * 6 - 3 * 4 = 0, turn into NaN.
    const CqvMatrix33 inv = Invert3x3(CqvMatrix33(1, 2, 3, 2, 4, 6, 1, 1, 1));
    bool anyInf = false, anyNaN = false;
    for (const auto& row : RowsOf(inv))
        for (double x : row) {
            anyInf |= std::isinf(x);
            anyNaN |= std::isnan(x);
            EXPECT_FALSE(std::isfinite(x));
        }
    EXPECT_TRUE(anyInf);
    EXPECT_TRUE(anyNaN);
    const CqvMatrix22 inv2 = Invert2x2(CqvMatrix22{1, 2, 2, 4});
    EXPECT_FALSE(std::isfinite(inv2.a00));
}

TEST(SmallMatrices, Matrix34BuildAndInvert) {
    const CqvMatrix34 m(1, 2, 0, 5, 0, 1, 0, 7, 0, 0, 1, 11);
    // Solving X = x + 2y + 5 and Y = y + 7 gives x = X - 2Y + 9, the first row expected here. The
    // shear shows that the inverse is a general one and not just a transpose.
    ExpectRows(RowsOf(Invert3x4(m)), {{1, -2, 0, 9}, {0, 1, 0, -7}, {0, 0, 1, -11}}, 1e-12);

    // The rows are orthonormal, for example 0.36^2 + 0.48^2 + 0.8^2 = 1, so this is a rotation and
    // its transpose is its inverse.
    const CqvMatrix33 r(0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6);
    const CqvVect3<double> t(1.5, -2.0, 3.25);
    // The translation becomes column 3, beside the rotation in columns 0 to 2.
    const CqvMatrix34 rt(r, t);
    const CqvVect3<double> col3 = rt.GetColumn(3);
    EXPECT_DOUBLE_EQ(col3.x, 1.5);
    EXPECT_DOUBLE_EQ(col3.y, -2.0);
    EXPECT_DOUBLE_EQ(col3.z, 3.25);
    EXPECT_DOUBLE_EQ(rt.GetColumn(1).z, 0.64);
    ExpectRows(RowsOf(CqvMatrix33::FromMatrix34(rt)), RowsOf(r));
    const auto row1 = rt.GetRow(1);
    EXPECT_DOUBLE_EQ(row1[0], -0.8);
    EXPECT_DOUBLE_EQ(row1[3], -2.0);

    // The inverse of a rigid transform is the inverse rigid transform: R^T, -R^T t.
    const CqvMatrix34 inv = Invert3x4(rt);
    ExpectRows(RowsOf(CqvMatrix33::FromMatrix34(inv)), RowsOf(Transpose3x3(r)), 1e-12);
    const CqvVect3<double> back = Transpose3x3(r).Transform(t) * -1.0;
    EXPECT_NEAR(inv.a03, back.x, 1e-12);
    EXPECT_NEAR(inv.a13, back.y, 1e-12);
    EXPECT_NEAR(inv.a23, back.z, 1e-12);

    // Starts from a filled matrix, so SetIdentity must also clear the old translation.
    CqvMatrix34 id(r, t);
    id.SetIdentity();
    ExpectRows(RowsOf(id), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}});
}

TEST(SmallMatrices, RandomInversesAndDeterminants) {
    std::mt19937 gen(12345);
    for (int trial = 0; trial < 50; ++trial) {
        // One draw feeds the three sizes: the 2 x 2 matrix takes the first four values and the 3 x
        // 3 the first nine.
        auto v = RandomValues(gen, 16);
        const CqvMatrix22 m2{v[0], v[1], v[2], v[3]};
        const CqvMatrix33 m3(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        const CqvMatrix4 m4{v[0], v[1], v[2],  v[3],  v[4],  v[5],  v[6],  v[7],
                            v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]};
        const double d2 = CofactorDeterminant(RowsOf(m2));
        const double d3 = CofactorDeterminant(RowsOf(m3));
        const double d4 = CofactorDeterminant(RowsOf(m4));
        // The tolerances widen with the size, because a larger determinant sums more and longer
        // products and gathers more rounding error.
        EXPECT_NEAR(Determinant2x2(m2), d2, 1e-12);
        EXPECT_NEAR(Determinant3x3(m3), d3, 1e-11);
        EXPECT_NEAR(Determinant4x4(m4), d4, 1e-10);
        // Keep away from near-singular draws so the tolerance stays meaningful.
        if (std::fabs(d2) > 0.1)
            ExpectIdentity(Product(RowsOf(m2), RowsOf(Invert2x2(m2))), 1e-9);
        if (std::fabs(d3) > 0.1)
            ExpectIdentity(Product(RowsOf(m3), RowsOf(Invert3x3(m3))), 1e-9);
        if (std::fabs(d4) > 0.1)
            ExpectIdentity(Product(RowsOf(m4), RowsOf(Invert4x4(m4))), 1e-9);
        // The inverse is the row-major inverse: the product works from both sides.
        if (std::fabs(d4) > 0.1)
            ExpectIdentity(Product(RowsOf(Invert4x4(m4)), RowsOf(m4)), 1e-9);
    }
    CqvMatrix4 copy;
    // The sixteen values differ, so a field that the assignment skips or swaps would show.
    const CqvMatrix4 src{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17};
    copy = src;
    ExpectRows(RowsOf(copy), RowsOf(src));
}
