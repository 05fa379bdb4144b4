/*
 * Checks a residual on three points, which is 100 times the absolute cosine of the angle at the
 * second point, so it is zero at a right angle. The tests build a small map of points, hang a
 * residual node on it by a list of ids, evaluate it and read its single value. They cover worked
 * values, inputs it refuses, and the derivatives against differences of that same value.
 */
#include "calibration/graph/residuals/CqvENodeResidualAngular.h"
#include "calibration/tests/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A feature composite of initialised points under ids 1, 2, 3 (and more).
struct Features {
    CqvENodeCompositeMap* map = new CqvENodeCompositeMap();
    // Built from map, so it must stay declared after it: members are initialised in order of
    // declaration.
    RootHolder hold{map};
    Point3Node* Add(int id, const V3& v) {
        auto* node = new Point3Node(true);
        SetVector(node, v);
        map->SetSon(id, node);
        return node;
    }
};

double AngularValue(Features& f, std::list<int> ids) {
    auto* node = new CqvENodeResidualAngular<CqvENode*>(f.map, ids);
    RootHolder hold(node);
    node->Evaluate();
    return *node->GetData();
}

} // namespace

TEST(AngularResidual, WorkedValues) {
    struct Case {
        V3 p0, p1, p2;
        double value;
    };
    // The third case has arms (1,0,0) and (1,1,0), 45 degrees apart, giving about 70.71. Arms of
    // length 1 and 3 pointing opposite ways still give +100, so neither length nor sign counts.
    const Case cases[] = {
        {V3(1, 0, 0), V3(0, 0, 0), V3(0, 1, 0), 0.0},
        {V3(1, 0, 0), V3(0, 0, 0), V3(2, 0, 0), 100.0},
        {V3(1, 0, 0), V3(0, 0, 0), V3(1, 1, 0), 100.0 * std::cos(M_PI / 4.0)},
        {V3(1, 0, 0), V3(0, 0, 0), V3(-3, 0, 0), 100.0},
        {V3(3, 1, 2), V3(1, 1, 1), V3(1, 1, 1), 0.0}, // an arm of length 0: no angle
    };
    for (const Case& c : cases) {
        Features f;
        f.Add(1, c.p0);
        f.Add(2, c.p1);
        f.Add(3, c.p2);
        EXPECT_NEAR(AngularValue(f, {1, 2, 3}), c.value, 1e-12);
    }
}

TEST(AngularResidual, CannotComputeWritesNothing) {
    Features f;
    f.Add(1, V3(1, 0, 0));
    f.Add(2, V3(0, 0, 0));
    f.Add(3, V3(1, 1, 0));
    f.Add(4, V3(5, 5, 5));
    Point3Node* unset = new Point3Node(true);
    f.map->SetSon(5, unset);
    // In turn: one id too many, a point never given a position, an id not in the map, and one id
    // too few.
    for (const std::list<int>& ids : {std::list<int>{1, 2, 3, 4}, std::list<int>{1, 2, 5},
                                      std::list<int>{1, 2, 9}, std::list<int>{1, 2}}) {
        auto* node = new CqvENodeResidualAngular<CqvENode*>(f.map, ids);
        RootHolder hold(node);
        EXPECT_FALSE(node->CanCompute());
        node->Evaluate();
        EXPECT_EQ(*node->GetData(), 0.0);
        double out[12];
        // A marker value: any entry written by the refused call would no longer be 7.
        std::fill(std::begin(out), std::end(out), 7.0);
        node->ComputeConstraintJacobian(out);
        for (double v : out)
            EXPECT_EQ(v, 7.0);
    }
    auto* node = new CqvENodeResidualAngular<CqvENode*>(f.map, {1, 2, 3});
    RootHolder hold(node);
    EXPECT_EQ(node->GetRowCount(), 1);
    EXPECT_EQ(node->GetDataSize(), 1);
    EXPECT_STREQ(node->GetClassName(), "CqvENodeResidualAngular");
}

// The nine derivatives against central differences of the value.
TEST(AngularResidual, DerivativesMatchDifferences) {
    const V3 points[3] = {V3(1.3, -0.4, 0.2), V3(0.1, 0.2, -0.3), V3(-0.5, 1.1, 0.7)};
    for (double flip : {1.0, -1.0}) {
        Features f;
        Point3Node* nodes[3];
        V3 p[3] = {points[0], points[1], points[2]};
        // The arms' dot product is -0.76 unflipped and +0.76 flipped, so both sides of the
        // absolute value are differentiated.
        p[2] = p[1] + (p[2] - p[1]) * flip;
        for (int i = 0; i < 3; ++i)
            nodes[i] = f.Add(i + 1, p[i]);
        auto* node = new CqvENodeResidualAngular<CqvENode*>(f.map, {1, 2, 3});
        RootHolder hold(node);
        double analytic[9];
        node->ComputeConstraintJacobian(analytic);
        const double h = 1e-6;
        for (int k = 0; k < 9; ++k) {
            double values[2];
            for (int side = 0; side < 2; ++side) {
                // Derivatives run point by point, then x, y, z: k = 5 is the z of the second
                // point.
                V3 moved = p[k / 3];
                double* c[3] = {&moved.x, &moved.y, &moved.z};
                *c[k % 3] += side == 0 ? h : -h;
                SetVector(nodes[k / 3], moved);
                node->Evaluate();
                values[side] = *node->GetData();
            }
            // Without this, the point would stay h off when k passes to the next one.
            SetVector(nodes[k / 3], p[k / 3]);
            EXPECT_NEAR(analytic[k], (values[0] - values[1]) / (2 * h), 1e-6)
                << "flip " << flip << " k " << k;
        }
    }
}
