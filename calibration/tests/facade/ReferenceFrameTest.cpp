/*
 * Checks how the driver places a solved scene in a coordinate frame: onto known points, by the
 * origin, axes and scale of the facade's record, or by an automatic frame. The tests set the
 * solution to the truth or to a few points by hand, call the driver, and compare the moved points
 * and shots with what the frame demands. ApplyReferenceFrame reports through its three reference
 * arguments and through flags on the driver. ApplyDefaultFrame writes its choice into the same
 * record that ApplyUserAxes reads, so an automatic frame can be applied again like a user's.
 */
#include "calibration/tests/DriverScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using V3 = CqvVect3<double>;

// Moves the whole solution by a similarity, away from the scene's frame.
void MoveAway(CqvCalibDriver& d) {
    // The new position is 0.37 * R * x + t, with R a turn of 0.9 radians, so rotation, scale and
    // shift all have to be undone.
    const CqvMatrix33 r = RotationAbout(V3(0.3, -1.0, 0.4), 0.9);
    const double s = 0.37;
    CqvMthMatrix m(4, 4);
    const double rows[3][3] = {{r.a00, r.a01, r.a02}, {r.a10, r.a11, r.a12}, {r.a20, r.a21, r.a22}};
    const double t[3] = {4.0, -2.0, 7.5};
    for (int i = 0; i < 3; ++i) {
        // The scale goes into the upper 3 by 3 block only. The bottom row stays 0, 0, 0, 1, which
        // keeps the matrix a similarity.
        for (int j = 0; j < 3; ++j)
            m.At(i, j) = s * rows[i][j];
        m.At(i, 3) = t[i];
        m.At(3, i) = 0.0;
    }
    m.At(3, 3) = 1.0;
    ASSERT_EQ(d.ApplyTransform(m), 0);
}

// Known coordinates of a feature as three relations of the given state.
void AddKnownPoint(DriverScene& s, int feature, int state) {
    const V3& p = s.scene.points[static_cast<std::size_t>(feature)];
    const double values[3] = {p.x, p.y, p.z};
    for (int type = 0; type < 3; ++type) {
        // Three consecutive keys per feature keep the relations apart: feature 3 gets 109 to 111,
        // feature 8 gets 124 to 126. Types 0, 1 and 2 stand for x, y and z.
        CydDPtRelation& r = s.facade.m_pointRelations[static_cast<int>(100 + 3 * feature + type)];
        r.m_type = type;
        r.m_state = state;
        r.m_value = values[type];
        r.m_pointIds = {feature};
    }
}

} // namespace

TEST(ReferenceFrame, KnownPointsMoveTheSolutionOntoThem) {
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        DriverScene s("ring");
        s.Build();
        s.SetAllTruth();
        MoveAway(s.driver);
        for (int id : {3, 8, 15, 22})
            AddKnownPoint(s, id, state);
        // The outputs start with values other than the expected ones, so a call that fails to
        // write them is noticed.
        int status = -1, coordSystemStatus = -1;
        bool applied = true;
        s.driver.ApplyReferenceFrame(status, coordSystemStatus, applied);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(coordSystemStatus, 0);
        EXPECT_FALSE(applied);
        EXPECT_TRUE(s.driver.m_alignedToPoints);
        EXPECT_TRUE(s.driver.m_axesApplied);
        // None of these three is a known point: the whole solution must follow, not just the four
        // markers that were given.
        for (int id : {0, 11, 39})
            EXPECT_LT(Distance(s.FeaturePosition(id), s.scene.points[static_cast<std::size_t>(id)]), 1e-9);
        for (int shot : {0, 5})
            EXPECT_LT(Distance(s.Centre(shot), s.scene.shots[static_cast<std::size_t>(shot)].centre), 1e-9);
        EXPECT_LT(RotationAngleBetween(s.Rotation(2), s.scene.shots[2].rotation), 1e-9);
        // State 1 is taken only by the second, tolerant attempt.
        if (state == 1) {
            // The solution is aligned by now, so it is moved away again to give the direct calls
            // something to do. The strict call refuses with 15, the tolerant one succeeds.
            MoveAway(s.driver);
            EXPECT_EQ(s.driver.AlignToKnownPoints(true), 15);
            EXPECT_EQ(s.driver.AlignToKnownPoints(false), 0);
        }
    }
}

TEST(ReferenceFrame, UserCoordinateSystemAppliesOriginAxesAndScale) {
    DriverScene s("ring");
    s.Build();
    s.SetAllTruth();
    CydDCoordSystem& cs = *s.facade.m_coordSystem;
    // Feature 4 becomes the origin, feature 9 gives the direction of x, and feature 17 the side on
    // which y is positive. The -1 entries name no point.
    cs.m_origin = 4;
    cs.m_firstAxis.m_kind = 0;
    cs.m_firstAxis.m_axis = 0;
    cs.m_firstAxis.m_pointIds = {9, -1, -1};
    cs.m_secondAxis.m_kind = 0;
    cs.m_secondAxis.m_axis = 1;
    cs.m_secondAxis.m_pointIds = {17, -1, -1};
    cs.m_scalePoints[0] = 4;
    cs.m_scalePoints[1] = 30;
    cs.m_scaleDistance = 7.0;
    // Taken before the move for the comparison at the end: a similarity applied to shots and
    // points together must not change any residual.
    const auto before = s.Residuals(s.AllShots(), s.AllFeatures());
    int status = -1, coordSystemStatus = -1;
    bool applied = false;
    s.driver.ApplyReferenceFrame(status, coordSystemStatus, applied);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(coordSystemStatus, 0);
    EXPECT_TRUE(applied);
    EXPECT_TRUE(s.driver.m_axesApplied);
    // True here without any known point, so this flag does not tell which way the frame was found.
    EXPECT_TRUE(s.driver.m_alignedToPoints);
    EXPECT_LT(std::sqrt(s.FeaturePosition(4).Dot(s.FeaturePosition(4))), 1e-9);
    EXPECT_NEAR(s.FeaturePosition(9).y, 0.0, 1e-9);
    EXPECT_GT(s.FeaturePosition(9).x, 0.0);
    // The second axis point fixes only the plane: its z is 0 and its y positive, but its x may be
    // anything.
    EXPECT_NEAR(s.FeaturePosition(17).z, 0.0, 1e-9);
    EXPECT_GT(s.FeaturePosition(17).y, 0.0);
    EXPECT_NEAR(Distance(s.FeaturePosition(4), s.FeaturePosition(30)), 7.0, 1e-9);
    const auto after = s.Residuals(s.AllShots(), s.AllFeatures());
    for (const auto& [key, r] : before)
        for (std::size_t i = 0; i < r.size(); ++i)
            EXPECT_NEAR(after.at(key)[i], r[i], 1e-9);
}

TEST(ReferenceFrame, WithoutEitherTheAutomaticFrameIsWrittenBack) {
    DriverScene s("ring");
    s.Build();
    s.SetAllTruth();
    // The facade's default record names no points: its axes are not applied.
    int status = -1, coordSystemStatus = -1;
    bool applied = true;
    s.driver.ApplyReferenceFrame(status, coordSystemStatus, applied);
    EXPECT_EQ(status, 15);
    EXPECT_NE(coordSystemStatus, 0);
    EXPECT_FALSE(applied);
    EXPECT_FALSE(s.driver.m_axesApplied);
    EXPECT_FALSE(s.driver.m_alignedToPoints);

    // The three features chosen are j as origin, k on the positive x axis at distance 10, and n in
    // the xy plane on the side of positive y.
    ASSERT_EQ(s.driver.ApplyDefaultFrame(10.0, false), 0);
    const CydDCoordSystem& cs = *s.facade.m_coordSystem;
    const int j = cs.m_origin;
    const int k = cs.m_firstAxis.m_pointIds[0];
    const int n = cs.m_secondAxis.m_pointIds[0];
    EXPECT_EQ(cs.m_scalePoints[0], j);
    EXPECT_EQ(cs.m_scalePoints[1], k);
    EXPECT_EQ(cs.m_scaleDistance, 10.0);
    EXPECT_EQ(cs.m_firstAxis.m_kind, 0);
    EXPECT_EQ(cs.m_firstAxis.m_axis, 0);
    EXPECT_EQ(cs.m_secondAxis.m_kind, 0);
    EXPECT_EQ(cs.m_secondAxis.m_axis, 1);
    EXPECT_TRUE(j != k && k != n && j != n);
    EXPECT_LT(std::sqrt(s.FeaturePosition(j).Dot(s.FeaturePosition(j))), 1e-9);
    EXPECT_NEAR(s.FeaturePosition(k).x, 10.0, 1e-9);
    EXPECT_NEAR(s.FeaturePosition(k).y, 0.0, 1e-9);
    EXPECT_NEAR(s.FeaturePosition(n).z, 0.0, 1e-9);
    EXPECT_GT(s.FeaturePosition(n).y, 0.0);
    // J is the feature nearest the median point of the scene.
    double nearest = 1e300;
    int centre = -1;
    std::vector<double> xs, ys, zs;
    for (const V3& p : s.scene.points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        zs.push_back(p.z);
    }
    // Each coordinate is sorted by itself, so the median point mixes values of different features
    // and need not be one of them. For an even count the upper of the two middle values is taken.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    std::sort(zs.begin(), zs.end());
    const std::size_t half = s.scene.points.size() / 2;
    const V3 median(xs[half], ys[half], zs[half]);
    // The strict comparison keeps the lowest index when two features are equally near.
    for (std::size_t i = 0; i < s.scene.points.size(); ++i)
        if (Distance(s.scene.points[i], median) < nearest) {
            nearest = Distance(s.scene.points[i], median);
            centre = static_cast<int>(i);
        }
    EXPECT_EQ(j, centre);
    // The automatic frame now reads back as a user system.
    EXPECT_EQ(s.driver.ApplyUserAxes(), 0);
    EXPECT_LT(std::sqrt(s.FeaturePosition(j).Dot(s.FeaturePosition(j))), 1e-9);
}

TEST(ReferenceFrame, NoDefaultFrameFromTooFewOrBackwardFeatures) {
    DriverScene s("ring");
    s.Build();
    CqvCalibDriver& d = s.driver;
    // No feature has a position yet; with two set the answer is the same 12, as the frame needs
    // three.
    EXPECT_EQ(d.ApplyDefaultFrame(10.0, false), 12);
    d.SetFeaturePosition(0, V3(0, 0, 0), 7);
    d.SetFeaturePosition(1, V3(1, 0, 0), 7);
    EXPECT_EQ(d.ApplyDefaultFrame(10.0, false), 12);
    // J = 0 (the median), K = 1, and the only other feature lies behind K.
    d.SetFeaturePosition(2, V3(-1, 0.5, 0), 7);
    EXPECT_EQ(d.ApplyDefaultFrame(10.0, false), 12);
    // A refused frame must leave the points and the record as they were.
    EXPECT_EQ(s.FeaturePosition(1).x, 1.0);
    EXPECT_EQ(s.facade.m_coordSystem->m_origin, -1);
    // The median is now (0.5, 0, 0), equally far from features 0 and 1, and 0 is taken. The
    // distance of 1 to feature 1 becomes 10, so (0.5, 1) ends at (5, 10).
    d.SetFeaturePosition(2, V3(0.5, 1.0, 0), 7);
    EXPECT_EQ(d.ApplyDefaultFrame(10.0, false), 0);
    EXPECT_NEAR(s.FeaturePosition(1).x, 10.0, 1e-12);
    EXPECT_NEAR(s.FeaturePosition(2).x, 5.0, 1e-12);
    EXPECT_NEAR(s.FeaturePosition(2).y, 10.0, 1e-12);
}
