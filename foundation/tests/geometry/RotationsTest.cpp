/*
 * Checks the conversions between quaternions, rotation matrices, rotation vectors and six orders
 * of Euler angles, along with their derivatives. Expected matrices come from elementary rotations
 * and Rodrigues' formula written out here, so an error in the library is not repeated in the
 * reference. Random cases use fixed seeds and mostly compare matrices, because q and -q, or
 * different angle triples, can describe the same rotation. Kind 0 is a rotation vector and kinds 1
 * to 6 are Euler products; the tables of middle and zeroed angles are indexed by that number.
 */
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/RotationParameters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

// Independent elementary rotations, written out here.
CqvMatrix33 Rx(double a) {
    // Arguments run row by row, and the matrix acts on column vectors. A positive angle turns y
    // towards z; Ry turns z towards x and Rz turns x towards y.
    return CqvMatrix33(1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a));
}
CqvMatrix33 Ry(double a) {
    return CqvMatrix33(std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a));
}
CqvMatrix33 Rz(double a) {
    return CqvMatrix33(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1);
}

// An angle stays with its own axis whatever the kind: a.x is always the turn about x, and only the
// order of the factors changes. The rightmost factor acts first on a column vector. Kind 6 is
// handled by the default case, so a kind outside 1 to 6 would also get that product.
CqvMatrix33 KindMatrix(unsigned kind, const V3& a) {
    switch (kind) {
    case 1:
        return Rz(a.z) * Ry(a.y) * Rx(a.x);
    case 2:
        return Ry(a.y) * Rz(a.z) * Rx(a.x);
    case 3:
        return Rz(a.z) * Rx(a.x) * Ry(a.y);
    case 4:
        return Rx(a.x) * Rz(a.z) * Ry(a.y);
    case 5:
        return Ry(a.y) * Rx(a.x) * Rz(a.z);
    default:
        return Rx(a.x) * Ry(a.y) * Rz(a.z);
    }
}

// Rodrigues' formula, independent of the quaternion path.
CqvMatrix33 RotationOfVector(const V3& v) {
    const double t = std::sqrt(v.Dot(v));
    // A zero vector has no axis, and scaling by 1 / t would fill the matrix with NaN, so the
    // identity is returned first.
    if (t == 0.0)
        return CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1);
    const V3 n = v * (1.0 / t);
    const double c = std::cos(t), s = std::sin(t), C = 1.0 - c;
    // This is c * I + (1 - c) * n * n^T + s * [n]x. The terms with s change sign across the
    // diagonal, which sets the direction of the turn.
    return CqvMatrix33(c + n.x * n.x * C, n.x * n.y * C - n.z * s, n.x * n.z * C + n.y * s,
                       n.y * n.x * C + n.z * s, c + n.y * n.y * C, n.y * n.z * C - n.x * s,
                       n.z * n.x * C - n.y * s, n.z * n.y * C + n.x * s, c + n.z * n.z * C);
}

// Entry e is row e / 3, column e % 3. The derivative tests rely on this order to match the
// library's array.
std::array<double, 9> Entries(const CqvMatrix33& m) {
    return {m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22};
}

void ExpectMatrixNear(const CqvMatrix33& a, const CqvMatrix33& b, double tol) {
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(Entries(a)[i], Entries(b)[i], tol) << "entry " << i;
}

void ExpectNear(const V3& a, const V3& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The comparison is by component, so q and -q count as different. Use it only where the sign of
// the result is fixed; otherwise compare the matrices.
void ExpectNear(const CqvQuaternion& a, const CqvQuaternion& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
    EXPECT_NEAR(a.w, b.w, tol);
}

// Four independent normal draws favour no direction, so dividing by the length spreads the
// rotations evenly. The sign of w is left as drawn, so about half the results have a negative w.
CqvQuaternion RandomUnitQuaternion(std::mt19937& rng) {
    std::normal_distribution<double> n(0.0, 1.0);
    CqvQuaternion q(n(rng), n(rng), n(rng), n(rng));
    const double len = std::sqrt(q.Dot(q));
    return CqvQuaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}

// The angle that is the middle factor of each kind's product, and the one
// set to 0 at gimbal lock (0 = a1, 1 = a2, 2 = a3).
constexpr int kMiddle[7] = {-1, 1, 2, 0, 2, 0, 1};
// The zeroed angle is always an outer factor, but not always on the same side: it is the leftmost
// for kinds 1, 4 and 5 and the rightmost for kinds 2, 3 and 6. It therefore has to be listed, not
// derived from the product. Index 0 holds -1 because a rotation vector has no such angle.
constexpr int kLockZero[7] = {-1, 2, 0, 1, 0, 1, 2};

// Returns a reference so that tests can overwrite or step one angle. An index other than 0 or 1
// selects z, so the -1 entries of the tables must not be passed in.
double& Component(V3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

} // namespace

TEST(RotationsTest, QuaternionFromTwoVectorsWorkedValues) {
    const double h = std::sqrt(0.5);
    struct Case {
        V3 a, b;
        CqvQuaternion expected;
    };
    // The quarter turn from x to y has half angle 45 degrees, hence z = w = sqrt(0.5). Opposite
    // vectors leave the axis open, so those rows fix which perpendicular axis is chosen and its
    // sign. A zero vector gives the identity. In the last row the true z would be about 5e-7, far
    // above the 1e-12 tolerance, so the row passes only if the small turn is dropped.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, h, h}},
        {{1, 2, 3}, {2, 4, 6}, {0, 0, 0, 1}},
        {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0, 0}},
        {{0, 0, 1}, {0, 0, -2}, {-1, 0, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0, 1}},
        {{1, 0, 0}, {1, 1e-6, 0}, {0, 0, 0, 1}}, // below the squared-cross threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z << " -> " << c.b.x << ","
                                        << c.b.y << "," << c.b.z);
        ExpectNear(QuaternionFromTwoVectors(c.a, c.b), c.expected, 1e-12);
    }
}

TEST(RotationsTest, QuaternionFromTwoVectorsTurnsOneDirectionIntoTheOther) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int n = 0; n < 100; ++n) {
        const V3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng));
        const V3 turned = QuaternionFromTwoVectors(a, b).GetRotationMatrix().Transform(a);
        // A rotation keeps the length of a, which differs from that of b, so both sides are scaled
        // to unit length before they are compared.
        ExpectNear(turned * (1.0 / std::sqrt(a.Dot(a))), b * (1.0 / std::sqrt(b.Dot(b))), 1e-12);
    }
    // Opposite directions off the axes: a half turn about a perpendicular axis.
    const V3 a(0.3, -2.0, 0.5);
    const CqvQuaternion q = QuaternionFromTwoVectors(a, a * -4.0);
    // The half turn must have w exactly 0, not the 6e-17 that cos(M_PI / 2) yields.
    EXPECT_EQ(q.w, 0.0);
    EXPECT_NEAR(q.x * a.x + q.y * a.y + q.z * a.z, 0.0, 1e-15);
    ExpectNear(q.GetRotationMatrix().Transform(a), a * -1.0, 1e-12);
}

TEST(RotationsTest, GetAxisAngleWorkedValues) {
    // These lengths make the quaternions below unit: 0.3^2 + 0.91 = 1 and 0.9^2 + 0.19 = 1, with
    // (0.6, 0.8, 0) as the unit axis.
    const double s1 = std::sqrt(0.91), s2 = std::sqrt(0.19);
    struct Case {
        CqvQuaternion q;
        V3 axis;
        double angle;
    };
    // With no turn the axis is (1, 0, 0) by convention, also for w = -1. In the third row w = -0.3
    // is flipped to 0.3 together with the axis, giving an angle of about 2.53 instead of one above
    // pi.
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 0, 0}, 0.0},
        {{0, 0, 0, -1}, {1, 0, 0}, 0.0},
        {{0.6 * s1, 0.8 * s1, 0, -0.3}, {-0.6, -0.8, 0}, 2 * std::acos(0.3)}, // negated first
        {{0.6 * s2, 0.8 * s2, 0, 0.9}, {0.6, 0.8, 0}, 2 * std::asin(s2)},     // small-angle branch
    };
    for (const Case& c : cases) {
        V3 axis;
        // Starts at a value no case expects, so the zero-angle rows also prove that the output is
        // written.
        double angle = -1.0;
        c.q.GetAxisAngle(axis, angle);
        ExpectNear(axis, c.axis, 1e-12);
        EXPECT_NEAR(angle, c.angle, 1e-12);
    }
}

TEST(RotationsTest, QuaternionFromMatrixWorkedValuesAndEveryBranch) {
    const double h = std::sqrt(0.5);
    // Half turn about (1, 1, 0)/sqrt(2): trace -1, the m00 branch.
    ExpectNear(QuaternionFromMatrix(CqvMatrix33(0, 1, 0, 1, 0, 0, 0, 0, -1)), CqvQuaternion(h, h, 0, 0),
               1e-12);
    // Just short of a half turn w is cos(1.570795), about 1.3e-6. It must survive as a small
    // positive number and not collapse to 0.
    const CqvQuaternion nearHalf = QuaternionFromMatrix(Rz(3.14159));
    ExpectNear(nearHalf, CqvQuaternion(0, 0, 1, std::cos(3.14159 / 2)), 1e-9);
    EXPECT_NEAR(nearHalf.w, 1.3e-6, 1e-7);

    // Half turns about each axis reach the three diagonal branches.
    ExpectNear(QuaternionFromMatrix(Rx(M_PI)), CqvQuaternion(1, 0, 0, 0), 1e-12);
    ExpectNear(QuaternionFromMatrix(Ry(M_PI)), CqvQuaternion(0, 1, 0, 0), 1e-12);
    ExpectNear(QuaternionFromMatrix(Rz(M_PI)), CqvQuaternion(0, 0, 1, 0), 1e-12);

    std::mt19937 rng(22);
    for (int n = 0; n < 200; ++n) {
        const CqvMatrix33 r = RandomUnitQuaternion(rng).GetRotationMatrix();
        // The matrices are compared because the extracted quaternion may come back as the negative
        // of the one drawn.
        ExpectMatrixNear(QuaternionFromMatrix(r).GetRotationMatrix(), r, 1e-12);
    }
}

TEST(RotationsTest, QuaternionProductPowerAndAxisAngle) {
    std::mt19937 rng(23);
    for (int n = 0; n < 100; ++n) {
        const CqvQuaternion p = RandomUnitQuaternion(rng), q = RandomUnitQuaternion(rng);
        // Multiply follows the matrix order: p.Multiply(q) applies q first and then p.
        ExpectMatrixNear(p.Multiply(q).GetRotationMatrix(), p.GetRotationMatrix() * q.GetRotationMatrix(),
                         1e-12);

        // Squaring the half power may give -p instead of p when w is negative, and the matrix is
        // the same for both.
        const CqvQuaternion half = p.Power(0.5);
        ExpectMatrixNear(half.Multiply(half).GetRotationMatrix(), p.GetRotationMatrix(), 1e-12);

        const V3 v = RotationVectorFromQuaternion(p);
        ExpectMatrixNear(QuaternionFromRotationVector(v).GetRotationMatrix(), p.GetRotationMatrix(), 1e-12);
        // Rodrigues' formula checks the vector without the quaternion code; a scale error shared
        // by the two conversions would cancel in the round trip above.
        ExpectMatrixNear(RotationOfVector(v), p.GetRotationMatrix(), 1e-12);
    }
    // A non-unit axis is normalised.
    ExpectNear(QuaternionFromAxisAngle(V3(0, 0, 5), M_PI / 2),
               CqvQuaternion(0, 0, std::sqrt(0.5), std::sqrt(0.5)), 1e-15);
    // The zero rotation vector must give the exact identity, hence the tolerance of 0. A zero axis
    // in the axis-angle form below has no direction to normalise and yields NaN instead.
    ExpectNear(QuaternionFromRotationVector(V3(0, 0, 0)), CqvQuaternion(0, 0, 0, 1), 0.0);
    EXPECT_TRUE(std::isnan(QuaternionFromAxisAngle(V3(0, 0, 0), 1.0).x));
}

TEST(RotationsTest, QuaternionStreamsInOrderXYZW) {
    std::ostringstream out;
    out << CqvQuaternion(0.5, -1.25, 2, 3.5);
    EXPECT_EQ(out.str(), "0.5 -1.25 2 3.5");
    std::istringstream in("0.1 0.2 0.3 0.9");
    CqvQuaternion q;
    in >> q;
    // Reading the last number reaches the end of the text, which sets eofbit only, so fail() stays
    // false.
    EXPECT_FALSE(in.fail());
    ExpectNear(q, CqvQuaternion(0.1, 0.2, 0.3, 0.9), 0.0);
}

TEST(RotationsTest, EulerKindsMatchTheirProducts) {
    std::mt19937 rng(24);
    // The middle angle also covers the full circle here, because building a matrix from angles has
    // no range limit; only the way back does.
    std::uniform_real_distribution<double> u(-M_PI, M_PI);
    for (unsigned kind = 1; kind <= 6; ++kind) {
        for (int n = 0; n < 20; ++n) {
            const V3 a(u(rng), u(rng), u(rng));
            CqvMatrix33 r;
            ParametersToRotation(kind, a, r);
            ExpectMatrixNear(r, KindMatrix(kind, a), 1e-15);
        }
    }
    const double a1 = 0.3, a2 = -1.1, a3 = 2.0;
    // The free function takes its angles by pointer and builds the same product as kind 6.
    ExpectMatrixNear(RotationFromXYZAngles(&a1, &a2, &a3), Rx(a1) * Ry(a2) * Rz(a3), 1e-15);
    CqvMatrix33 r;
    ParametersToRotation(0, V3(0.2, -0.4, 1.0), r);
    ExpectMatrixNear(r, RotationOfVector(V3(0.2, -0.4, 1.0)), 1e-15);
}

TEST(RotationsTest, ParametersMatrixParametersRoundTrip) {
    std::mt19937 rng(25);
    std::uniform_real_distribution<double> outer(-M_PI + 1e-3, M_PI - 1e-3);
    // Beyond a quarter turn another triple gives the same matrix, so the input could not be
    // recovered. The margin of 1e-3 also keeps clear of gimbal lock, and the one on the outer
    // angles avoids the jump between -pi and pi.
    std::uniform_real_distribution<double> middle(-M_PI / 2 + 1e-3, M_PI / 2 - 1e-3);
    for (unsigned kind = 1; kind <= 6; ++kind) {
        for (int n = 0; n < 50; ++n) {
            V3 a(outer(rng), outer(rng), outer(rng));
            Component(a, kMiddle[kind]) = middle(rng);
            CqvMatrix33 r;
            ParametersToRotation(kind, a, r);
            V3 back;
            RotationToParameters(kind, r, back);
            ExpectNear(back, a, 1e-11);
        }
    }
    // Rotation vectors with angles from 0 to nearly a half turn.
    std::normal_distribution<double> g(0.0, 1.0);
    // The angles stay below pi, since a longer vector describes the same rotation as a shorter one
    // pointing the other way.
    for (const double angle : {0.0, 1e-9, 1e-3, 0.5, 1.5, 2.5, 3.1}) {
        V3 axis(g(rng), g(rng), g(rng));
        axis = axis * (angle / std::sqrt(axis.Dot(axis)));
        CqvMatrix33 r;
        ParametersToRotation(0, axis, r);
        // The nines make sure that the case with angle 0 really writes its zeros.
        V3 back(9, 9, 9);
        RotationToParameters(0, r, back);
        ExpectNear(back, axis, 1e-9);
    }
}

TEST(RotationsTest, GimbalLockSetsTheNamedAngleToZeroAndKeepsTheMatrix) {
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> outer(-M_PI, M_PI);
    for (unsigned kind = 1; kind <= 6; ++kind) {
        for (const double lock : {M_PI / 2, -M_PI / 2}) {
            for (int n = 0; n < 5; ++n) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " middle " << lock);
                V3 a(outer(rng), outer(rng), outer(rng));
                // With the middle angle at a quarter turn the two outer axes coincide, and the
                // matrix fixes only the sum or difference of the outer angles.
                Component(a, kMiddle[kind]) = lock;
                CqvMatrix33 r;
                ParametersToRotation(kind, a, r);
                V3 back(9, 9, 9);
                RotationToParameters(kind, r, back);
                EXPECT_EQ(Component(back, kLockZero[kind]), 0.0);
                // The tolerance is loose because the sine is flat here: an angle error e changes
                // it by only e^2 / 2, so rounding of 1e-16 in the matrix hides about 1.4e-8
                // radians.
                EXPECT_NEAR(Component(back, kMiddle[kind]), lock, 1e-7);
                CqvMatrix33 again;
                ParametersToRotation(kind, back, again);
                // The outer angles differ from those drawn once one is set to 0, so only the
                // rebuilt matrix can be compared.
                ExpectMatrixNear(again, r, 1e-12);
            }
        }
        // Close to the lock the regular branch still reproduces the matrix.
        V3 a(0.4, -0.7, 1.3);
        Component(a, kMiddle[kind]) = M_PI / 2 - 1e-6;
        CqvMatrix33 r;
        ParametersToRotation(kind, a, r);
        V3 back;
        RotationToParameters(kind, r, back);
        CqvMatrix33 again;
        ParametersToRotation(kind, back, again);
        ExpectMatrixNear(again, r, 1e-12);
    }
}

TEST(RotationsTest, AngleExtractorsInvertTheirProducts) {
    std::mt19937 rng(27);
    for (int n = 0; n < 50; ++n) {
        const CqvMatrix33 r = RandomUnitQuaternion(rng).GetRotationMatrix();
        const V3 a = AnglesFromRotationA(r);
        // The extractors differ in convention: A and C give the angles of the transposed product,
        // C in the order y, x, z, while B gives negated angles of the plain product x, y, z.
        ExpectMatrixNear(Transpose3x3(Rx(a.x) * Ry(a.y) * Rz(a.z)), r, 1e-12);
        const V3 b = AnglesFromRotationB(r);
        // The negated angles need variables of their own because the function takes addresses.
        const double b1 = -b.x, b2 = -b.y, b3 = -b.z;
        ExpectMatrixNear(RotationFromXYZAngles(&b1, &b2, &b3), r, 1e-12);
        const V3 c = AnglesFromRotationC(r);
        ExpectMatrixNear(Transpose3x3(Ry(c.y) * Rx(c.x) * Rz(c.z)), r, 1e-12);
    }
}

TEST(RotationsTest, UnknownKindLeavesOutputsUntouched) {
    // The nine values differ, so a partial write or a swap of entries would show.
    const CqvMatrix33 sentinel(9, 8, 7, 6, 5, 4, 3, 2, 1);
    CqvMatrix33 r = sentinel;
    ParametersToRotation(7, V3(0.1, 0.2, 0.3), r);
    ExpectMatrixNear(r, sentinel, 0.0);
    V3 p(4, 5, 6);
    RotationToParameters(7, CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), p);
    ExpectNear(p, V3(4, 5, 6), 0.0);
    // Nine matrix entries times three parameters.
    double d[27];
    for (double& x : d)
        x = 42.0;
    RotationDerivatives(99, V3(0.1, 0.2, 0.3), d);
    for (const double x : d)
        EXPECT_EQ(x, 42.0);
}

TEST(RotationsTest, DerivativesMatchCentralDifferences) {
    std::mt19937 rng(28);
    std::uniform_real_distribution<double> u(-2.5, 2.5);
    // The error of the central difference falls with step^2, about 1e-12, while rounding adds
    // about 1e-16 / 1e-6 = 1e-10. Both stay well under the 1e-8 tolerance; a much smaller step
    // would let rounding take over.
    const double step = 1e-6;
    for (unsigned kind = 0; kind <= 6; ++kind) {
        std::vector<V3> points;
        for (int n = 0; n < 10; ++n)
            points.emplace_back(u(rng), u(rng), u(rng));
        if (kind == 0) {
            // Tiny vectors, both sides of the switch to the series form.
            points.emplace_back(1e-7, -2e-7, 3e-8);
            // This vector is about 8.8e-5 long and the next about 1.05e-4, so the switch lies
            // between them.
            points.emplace_back(6e-5, 5e-5, -4e-5);
            points.emplace_back(7e-5, 6e-5, -5e-5);
        }
        for (const V3& a : points) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << a.x << "," << a.y << "," << a.z);
            double d[27];
            RotationDerivatives(kind, a, d);
            for (int i = 0; i < 3; ++i) {
                V3 plus = a, minus = a;
                Component(plus, i) += step;
                Component(minus, i) -= step;
                CqvMatrix33 rp, rm;
                ParametersToRotation(kind, plus, rp);
                ParametersToRotation(kind, minus, rm);
                // The array runs by entry first and parameter second: the derivative of a12 (entry
                // 5) by parameter 1 is d[16].
                for (int e = 0; e < 9; ++e)
                    EXPECT_NEAR(d[3 * e + i], (Entries(rp)[e] - Entries(rm)[e]) / (2 * step), 1e-8)
                        << "entry " << e << " parameter " << i;
            }
        }
    }
}

TEST(RotationsTest, RotationVectorDerivativeAtZeroIsTheIdentityLimit) {
    double d[27];
    RotationDerivatives(0, V3(0, 0, 0), d);
    // dR/dv_i at the identity is the cross-product matrix of e_i.
    const CqvMatrix33 expected[3] = {CqvMatrix33(0, 0, 0, 0, 0, -1, 0, 1, 0),
                                     CqvMatrix33(0, 0, 1, 0, 0, 0, -1, 0, 0),
                                     CqvMatrix33(0, -1, 0, 1, 0, 0, 0, 0, 0)};
    for (int i = 0; i < 3; ++i)
        for (int e = 0; e < 9; ++e) {
            EXPECT_FALSE(std::isnan(d[3 * e + i]));
            // The comparison is exact, though -0.0 still equals 0.0. The NaN check before it names
            // that failure plainly.
            EXPECT_EQ(d[3 * e + i], Entries(expected[i])[e]) << "entry " << e << " parameter " << i;
        }
}

TEST(RotationsTest, KindOneEulerAliases) {
    const V3 angles(0.3, -0.7, 1.1);
    const CqvMatrix33 r = RotationFromEulerAngles1(angles);
    const CqvMatrix33 expected = Rz(angles.z) * Ry(angles.y) * Rx(angles.x);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR((&r.a00)[i], (&expected.a00)[i], 1e-15);
    // The middle angle -0.7 lies within a quarter turn, so the same triple comes back and not its
    // equivalent.
    const V3 back = EulerAnglesFromRotation1(r);
    EXPECT_NEAR(back.x, angles.x, 1e-14);
    EXPECT_NEAR(back.y, angles.y, 1e-14);
    EXPECT_NEAR(back.z, angles.z, 1e-14);

    // At gimbal lock the third angle is 0 and the first carries the turn.
    const CqvMatrix33 locked = RotationFromEulerAngles1(V3(0.4, M_PI / 2.0, 0.0));
    const V3 lockedAngles = EulerAnglesFromRotation1(locked);
    EXPECT_EQ(lockedAngles.z, 0.0);
    const CqvMatrix33 rebuilt = RotationFromEulerAngles1(lockedAngles);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR((&rebuilt.a00)[i], (&locked.a00)[i], 1e-12);
}
