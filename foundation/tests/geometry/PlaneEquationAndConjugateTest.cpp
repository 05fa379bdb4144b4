#include "foundation/geometry/CqvPlaneEquation.h"
#include "foundation/geometry/CqvQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <type_traits>

// Callers hand the record on as four consecutive doubles (a plane or a
// homogeneous point), so the layout is part of the contract.
static_assert(std::is_standard_layout_v<CqvPlaneEquation>);
static_assert(sizeof(CqvPlaneEquation) == 4 * sizeof(double));
static_assert(offsetof(CqvPlaneEquation, a) == 0 && offsetof(CqvPlaneEquation, d) == 3 * sizeof(double));

TEST(PlaneEquation, KeepsCoefficientsUnnormalised) {
    // The plane through p = (1, 2, 3) with normal n = (0, 0, 2): (n, -n.p).
    const CqvPlaneEquation plane(0.0, 0.0, 2.0, -6.0);
    EXPECT_EQ(plane.c, 2.0);
    EXPECT_EQ(plane.d, -6.0);
    EXPECT_EQ(plane.a * 1.0 + plane.b * 2.0 + plane.c * 3.0 + plane.d, 0.0);
}

TEST(QuaternionConjugate, IsTheInverseRotation) {
    const CqvQuaternion identity;
    const CqvQuaternion ci = CqvQuaternion::Conjugate(identity);
    EXPECT_EQ(ci.x, 0.0);
    EXPECT_EQ(ci.y, 0.0);
    EXPECT_EQ(ci.z, 0.0);
    EXPECT_EQ(ci.w, 1.0);

    const CqvQuaternion q = QuaternionFromRotationVector(CqvVect3<double>(0.4, -1.1, 0.7));
    const CqvQuaternion c = CqvQuaternion::Conjugate(q);
    EXPECT_EQ(c.x, -q.x);
    EXPECT_EQ(c.w, q.w);
    for (const CqvQuaternion& p : {q.Multiply(c), c.Multiply(q)}) {
        EXPECT_NEAR(p.x, 0.0, 1e-15);
        EXPECT_NEAR(p.y, 0.0, 1e-15);
        EXPECT_NEAR(p.z, 0.0, 1e-15);
        EXPECT_NEAR(p.w, 1.0, 1e-15);
    }
    // Its matrix is the transpose of q's.
    const CqvMatrix33 r = q.GetRotationMatrix();
    const CqvMatrix33 rc = c.GetRotationMatrix();
    EXPECT_NEAR(rc.a01, r.a10, 1e-15);
    EXPECT_NEAR(rc.a20, r.a02, 1e-15);
    EXPECT_NEAR(rc.a12, r.a21, 1e-15);
}
