/*
 * Checks the 4 x 4 matrix and the bounding box with no GL involved, against Eigen and against
 * small tables worked out by hand. Matrices come either from 16 numbers in OpenGL order or from a
 * seeded generator, and are copied element by element into Eigen for comparison. Boxes are given
 * as a centre and full sizes, and their results are compared value by value. Cases built from
 * simple binary fractions use a tolerance of zero, while random ones allow for rounding.
 */
#include "foundation/geometry/CqvMatrix4.h"
#include "scene/graph/CsgBoundingBox.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

CsgBoundingBox Box(double cx, double cy, double cz, double sx, double sy, double sz) {
    CsgBoundingBox b;
    b.Set(cx, cy, cz, sx, sy, sz);
    return b;
}

void ExpectBox(const CsgBoundingBox& got, const CsgBoundingBox& want, double tol) {
    // Values 0 to 2 are the centre and 3 to 5 the sizes along x, y and z, so a failure's index
    // tells which is off.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got.GetValue(i), want.GetValue(i), tol) << "value " << i;
}

// Built from OpenGL positions: element (row r, column c) at 4c + r.
CqvMatrix4 FromPositions(const double (&p)[16]) {
    CqvMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m(i % 4, i / 4) = p[i];
    return m;
}

Eigen::Matrix4d ToEigen(const CqvMatrix4& m) {
    // Copying by row and column keeps the result independent of how either class stores its
    // elements.
    Eigen::Matrix4d e;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m(r, c);
    return e;
}

void ExpectMatrix(const CqvMatrix4& got, const Eigen::Matrix4d& want, double tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got(r, c), want(r, c), tol) << "row " << r << " column " << c;
}

// Fills the bottom row too, so the matrices are general, not just affine. The generator is taken
// by reference: each call moves it on, and a fixed seed repeats the same series.
CqvMatrix4 RandomMatrix(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    CqvMatrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = u(rng);
    return m;
}

TEST(CqvMatrix4Scene, AccessorMapsOpenGlPositions) {
    const double p[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const CqvMatrix4 m = FromPositions(p);
    // Translation at 12, 13, 14 is the fourth column.
    EXPECT_EQ(m.a03, 13);
    EXPECT_EQ(m.a13, 14);
    EXPECT_EQ(m.a23, 15);
    EXPECT_EQ(m.a10, 2);
    EXPECT_EQ(m.a01, 5);
    // The point picks the first column plus the fourth, giving 14, 16 and 18. The bottom row would
    // give 4 + 16 = 20, and the expected values are not divided by it.
    const CqvVect3<double> t = m.TransformPoint(CqvVect3<double>(1, 0, 0));
    EXPECT_EQ(t.x, 1 + 13);
    EXPECT_EQ(t.y, 2 + 14);
    EXPECT_EQ(t.z, 3 + 15);
    ExpectMatrix(CqvMatrix4::Identity, Eigen::Matrix4d::Identity(), 0.0);
}

TEST(CqvMatrix4Scene, ProductMatchesEigenAndToleratesAliasing) {
    std::mt19937 rng(7);
    for (int n = 0; n < 50; ++n) {
        const CqvMatrix4 left = RandomMatrix(rng), right = RandomMatrix(rng);
        const Eigen::Matrix4d want = ToEigen(left) * ToEigen(right);
        CqvMatrix4 separate;
        // The first argument is the factor applied first, so the order is the reverse of the
        // written product left * right.
        separate.SetProduct(right, left);
        ExpectMatrix(separate, want, 1e-12);
        CqvMatrix4 asLeft = left;
        // The target is also a factor here, so the product must not read an element it has already
        // overwritten.
        asLeft.SetProduct(right, asLeft);
        ExpectMatrix(asLeft, want, 1e-12);
        CqvMatrix4 asRight = right;
        asRight.SetProduct(asRight, left);
        ExpectMatrix(asRight, want, 1e-12);
        CqvMatrix4 square = left;
        square.SetProduct(square, square);
        ExpectMatrix(square, ToEigen(left) * ToEigen(left), 1e-12);
    }
}

TEST(CqvMatrix4Scene, InverseMatchesEigen) {
    std::mt19937 rng(11);
    for (int n = 0; n < 50; ++n) {
        const CqvMatrix4 m = RandomMatrix(rng);
        const Eigen::Matrix4d e = ToEigen(m);
        // Close to singular, rounding errors grow beyond the tolerance below, so such draws are
        // skipped.
        if (std::fabs(e.determinant()) < 1e-2)
            continue;
        ExpectMatrix(m.Inverse(), e.inverse(), 1e-9);
        ExpectMatrix(m.Invert(), e.inverse(), 1e-9);
    }
}

TEST(CqvMatrix4Scene, InverseExamples) {
    const double zero[16] = {};
    const double translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, -3, 5, 1};
    const double negated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 3, -5, 1};
    // Zero at position 0: a row exchange is needed, the result is still exact.
    const double swap[16] = {0, 2, 0, 0, 4, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1};
    const double swapInverse[16] = {0, 0.25, 0, 0, 0.5, 0, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, 1};
    struct Case {
        const char* name;
        CqvMatrix4 in, want;
        double tol;
    } cases[] = {
        {"identity", CqvMatrix4::Identity, CqvMatrix4::Identity, 0.0},
        // The translation row is the largest pivot, so rounding creeps in.
        {"translation", FromPositions(translation), FromPositions(negated), 1e-15},
        {"row exchange", FromPositions(swap), FromPositions(swapInverse), 0.0},
        {"zero gives identity", FromPositions(zero), CqvMatrix4::Identity, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectMatrix(c.in.Inverse(), ToEigen(c.want), c.tol);
    }
}

TEST(CqvMatrix4Scene, SingularInverseIsFinite) {
    // The second column is twice the first, so no inverse exists. Only finite elements are
    // required, not particular values.
    const double rank2[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const CqvMatrix4 inv = FromPositions(rank2).Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(inv(r, c)));
}

TEST(CsgBoundingBox, UnionCases) {
    // A box whose three sizes are all zero counts as empty wherever its centre lies; one nonzero
    // size is enough to make it count. In the overlap case x runs from -1 to 1 and from 2 to 4, so
    // the union is -1 to 4: centre 1.5, size 5.
    const CsgBoundingBox empty;
    const CsgBoundingBox a = Box(0, 0, 0, 2, 2, 2);
    const CsgBoundingBox b = Box(3, 1, -1, 2, 4, 2);
    const CsgBoundingBox zeroElsewhere = Box(10, 10, 10, 0, 0, 0);
    struct Case {
        const char* name;
        CsgBoundingBox left, right, want;
    } cases[] = {
        {"empty left", empty, a, a},
        {"empty right", a, empty, a},
        {"two empties give the second", zeroElsewhere, Box(-5, 0, 0, 0, 0, 0), Box(-5, 0, 0, 0, 0, 0)},
        {"zero size far away adds nothing", a, zeroElsewhere, a},
        {"overlap", a, b, Box(1.5, 1, -0.5, 5, 4, 3)},
        {"flat box is not empty", Box(0, 0, 0, 2, 0, 0), Box(0, 4, 0, 0, 0, 0), Box(0, 0, 0, 2, 0, 0)},
        {"flat union", Box(0, 0, 0, 2, 0, 0), Box(0, 4, 0, 0, 2, 0), Box(0, 2.5, 0, 2, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsgBoundingBox got = c.left;
        got.Union(c.right);
        ExpectBox(got, c.want, 0.0);
    }
}

TEST(CsgBoundingBox, ExtendByPoint) {
    CsgBoundingBox cleared;
    cleared.ExtendByPoint(CqvVect3<double>(2, -4, 1));
    // A cleared box keeps the origin inside.
    ExpectBox(cleared, Box(1, -2, 0.5, 2, 4, 1), 0.0);

    // Unlike in a union, a box of zero size away from the origin counts here as a point to grow
    // from: x spans 2 to 4 and z spans 0 to 1. The later point lies inside and changes nothing.
    CsgBoundingBox fromPoint = Box(2, -4, 1, 0, 0, 0);
    fromPoint.ExtendByPoint(CqvVect3<double>(4, -4, 0));
    ExpectBox(fromPoint, Box(3, -4, 0.5, 2, 0, 1), 0.0);
    fromPoint.ExtendByPoint(CqvVect3<double>(3, -4, 0.5));
    ExpectBox(fromPoint, Box(3, -4, 0.5, 2, 0, 1), 0.0);
}

TEST(CsgBoundingBox, TransformedCases) {
    // By columns, x' = -y and y' = x, so the centre (1, 2, 3) goes to (-2, 1, 3) and the sizes 2
    // and 4 change places.
    const double rotZ90[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const double mirrorScale[16] = {-2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    const CsgBoundingBox box = Box(1, 2, 3, 2, 4, 6);
    struct Case {
        const char* name;
        CqvMatrix4 m;
        CsgBoundingBox want;
    } cases[] = {
        {"identity", CqvMatrix4::Identity, box},
        {"rotation about z swaps x and y sizes", FromPositions(rotZ90), Box(-2, 1, 3, 4, 2, 6)},
        {"translation moves the centre", FromPositions(translate), Box(6, 8, 10, 2, 4, 6)},
        {"mirror keeps sizes positive", FromPositions(mirrorScale), Box(-2, 2, 9, 4, 4, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectBox(box.Transformed(c.m), c.want, 1e-15);
    }
    // The source box must come through unchanged.
    ExpectBox(box, Box(1, 2, 3, 2, 4, 6), 0.0);
}

// A rotated box against its eight corners taken through the matrix by Eigen.
TEST(CsgBoundingBox, TransformedEnclosesCornersTightly) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int n = 0; n < 20; ++n) {
        const Eigen::Matrix3d rot =
            Eigen::AngleAxisd(u(rng), Eigen::Vector3d(u(rng), u(rng), u(rng)).normalized())
                .toRotationMatrix();
        Eigen::Matrix4d e = Eigen::Matrix4d::Identity();
        e.topLeftCorner<3, 3>() = rot;
        e.topRightCorner<3, 1>() = Eigen::Vector3d(u(rng), u(rng), u(rng));
        CqvMatrix4 m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m(r, c) = e(r, c);
        // Sizes lie between -1 and 3, so some may be negative. The expected extent comes from
        // minima and maxima and is positive either way.
        const CsgBoundingBox box = Box(u(rng), u(rng), u(rng), 1 + u(rng), 1 + u(rng), 1 + u(rng));
        // Starts as an inside-out interval, so the first corner replaces both ends.
        Eigen::Vector3d lo = Eigen::Vector3d::Constant(1e300), hi = -lo;
        for (int k = 0; k < 8; ++k) {
            Eigen::Vector4d corner;
            // Bit i of k picks the side along axis i: k = 5 is binary 101, giving +x, -y, +z.
            for (int i = 0; i < 3; ++i)
                corner(i) = box.GetValue(i) + ((k >> i & 1) ? 0.5 : -0.5) * box.GetValue(i + 3);
            corner(3) = 1;
            // The bottom row is 0 0 0 1, so w stays 1 and can be dropped without a division.
            const Eigen::Vector3d t = (e * corner).head<3>();
            lo = lo.cwiseMin(t);
            hi = hi.cwiseMax(t);
        }
        const CsgBoundingBox got = box.Transformed(m);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got.GetValue(i), (lo(i) + hi(i)) / 2, 1e-12);
            EXPECT_NEAR(got.GetValue(i + 3), hi(i) - lo(i), 1e-12);
        }
    }
}

} // namespace
