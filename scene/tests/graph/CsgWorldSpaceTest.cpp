/*
 * Pins down when a world space built from point ids counts as oriented and scaled, and what its
 * getters return in each state. The tests write the id fields directly, through Apply or one at a
 * time, and then query the object. An id or direction of -1 means unset, and a getter that returns
 * false hands back -1.
 */
#include "scene/graph/CsgWorldSpace.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Points {
    int origin;
    std::array<int, 3> first, second;
    int firstDirection, secondDirection;
};

// Leaves the scale points alone, so a test can set them before or after the axes.
void Apply(CsgWorldSpace& w, const Points& s) {
    w.m_origin = s.origin;
    for (int i = 0; i < 3; ++i) {
        w.m_firstAxisPoints[i] = s.first[i];
        w.m_secondAxisPoints[i] = s.second[i];
    }
    w.m_firstAxisDirection = s.firstDirection;
    w.m_secondAxisDirection = s.secondDirection;
}

TEST(CsgWorldSpace, NewObject) {
    CsgWorldSpace w;
    EXPECT_FALSE(w.IsOrientationDefined());
    EXPECT_FALSE(w.IsScaleDefined());
    // Start at 0, so that -1 afterwards proves that the failing getter writes its outputs.
    int a = 0, b = 0, c = 0;
    EXPECT_FALSE(w.GetFirstAxis(a, b, c));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(w.GetName(), CqvString("3D World Space"));
    EXPECT_TRUE(w.TestFlag(CqvEntity::kRemovedWhenEmptied));
    EXPECT_FALSE(w.TestFlag(CqvEntity::kDocumentContent));
    EXPECT_TRUE(w.IsHideable());
    EXPECT_FALSE(w.IsShown());
    EXPECT_EQ(w.GetReferenceDistance(), 1.0);
    EXPECT_EQ(w.GetScaleDistance(), 1.0);
    EXPECT_EQ(w.GetScaleFactor(), 1.0);
}

TEST(CsgWorldSpace, OrientationCases) {
    // Orientation needs an origin, a first point on each axis and two set directions that differ.
    // Further points are optional, but a repeat among the first axis's points spoils the result,
    // even when the two are not neighbours, as in 6, 4, 6.
    const struct {
        const char* name;
        Points setup;
        bool defined;
    } cases[] = {
        {"one point per axis", {5, {6, -1, -1}, {7, -1, -1}, 1, 2}, true},
        {"three points per axis", {5, {6, 8, 9}, {7, 10, -1}, 1, 3}, true},
        {"equal directions", {5, {6, -1, -1}, {7, -1, -1}, 1, 1}, false},
        {"first two points equal", {5, {6, 6, -1}, {7, -1, -1}, 1, 2}, false},
        {"first and third points equal", {5, {6, 4, 6}, {7, -1, -1}, 1, 2}, false},
        {"no origin", {-1, {6, -1, -1}, {7, -1, -1}, 1, 2}, false},
        {"second axis unset", {5, {6, -1, -1}, {-1, -1, -1}, 1, 2}, false},
        {"direction unset", {5, {6, -1, -1}, {7, -1, -1}, 1, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CsgWorldSpace w;
        Apply(w, c.setup);
        EXPECT_EQ(w.IsOrientationDefined(), c.defined);
        // Left without values: the getter must write a on failure too, since it is read either
        // way.
        int a, b, d;
        EXPECT_EQ(w.GetSecondAxis(a, b, d), c.defined);
        EXPECT_EQ(a, c.defined ? c.setup.second[0] : -1);
    }
}

TEST(CsgWorldSpace, ScalePointsNeedTheOrientation) {
    CsgWorldSpace w;
    w.m_scalePoints[0] = 8;
    w.m_scalePoints[1] = 9;
    EXPECT_TRUE(w.IsScaleDefined());
    int a = 0, b = 0;
    EXPECT_FALSE(w.GetScalePoints(a, b));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    Apply(w, {5, {6, -1, -1}, {7, -1, -1}, 1, 2});
    EXPECT_TRUE(w.GetScalePoints(a, b));
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 9);
    // Both scale points are now 8, and two equal points define no scale. Point 8 still counts as
    // used below.
    w.m_scalePoints[1] = 8;
    EXPECT_FALSE(w.IsScaleDefined());

    EXPECT_TRUE(w.UsesPoint(5));
    EXPECT_TRUE(w.UsesPoint(7));
    EXPECT_TRUE(w.UsesPoint(8));
    EXPECT_FALSE(w.UsesPoint(2)) << "directions are not point ids";
    EXPECT_FALSE(w.UsesPoint(42));
}

TEST(CsgWorldSpace, DistancesAndReset) {
    CsgWorldSpace w;
    w.SetReferenceDistance(2.5);
    // Zero and negative distances are ignored, so 2.5 stays.
    w.SetReferenceDistance(0);
    w.SetReferenceDistance(-2);
    EXPECT_EQ(w.GetReferenceDistance(), 2.5);
    w.SetScaleDistance(4);
    w.SetScaleDistance(0);
    EXPECT_EQ(w.GetScaleDistance(), 4);
    // Factors accumulate: 1 * 3 * 0.5 = 1.5.
    w.MultiplyScaleFactor(3);
    w.MultiplyScaleFactor(0.5);
    EXPECT_EQ(w.GetScaleFactor(), 1.5);

    Apply(w, {5, {6, -1, -1}, {7, -1, -1}, 1, 2});
    w.m_scalePoints[0] = 8;
    w.GetTransformParams().SetTranslation(CqvVect3<double>(1, 2, 3));
    // Reset drops ids, directions and the transform, but keeps both distances and the scale
    // factor.
    w.Reset();
    EXPECT_FALSE(w.IsOrientationDefined());
    EXPECT_EQ(w.m_origin, -1);
    EXPECT_EQ(w.m_firstAxisDirection, -1);
    EXPECT_EQ(w.m_scalePoints[0], -1);
    EXPECT_TRUE(w.GetTransformParams() == CsgTransformParams());
    EXPECT_EQ(w.GetReferenceDistance(), 2.5);
    EXPECT_EQ(w.GetScaleDistance(), 4);
    EXPECT_EQ(w.GetScaleFactor(), 1.5);
}

} // namespace
