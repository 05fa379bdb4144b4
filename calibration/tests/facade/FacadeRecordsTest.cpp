// The facade's input records and the solved-camera conversions.
#include "calibration/facade/CydDCameraConstraint.h"
#include "calibration/facade/CydDCameraInfo.h"
#include "calibration/facade/CydDCoordSystem.h"
#include "calibration/facade/CydDImgSeqInfo.h"
#include "calibration/facade/CydDPtRelation.h"
#include "calibration/facade/CydDSolvedCamera.h"
#include "foundation/geometry/CqvQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the plain records that carry cameras, constraints, coordinate systems, point relations
// and image sequences, and the conversion of a solved camera to the camera model and back. Many
// getters hand results out through reference arguments, so the tests fill these beforehand with
// values that a skipped or merely additive write would leave visible. No state passes between
// tests. In the setter test the steps build on one another in one record, while each
// coordinate-system case starts from a new one.
TEST(CameraInfo, FreshRecord) {
    CydDCameraInfo info;
    int state = -1, flag = -1;
    double value = -1, x = -1, y = -1;
    EXPECT_EQ(info.GetFocalLength(state, flag, value), 50.0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(flag, 0);
    info.GetPrincipalPoint(state, flag, x, y);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, 0.5);
    EXPECT_EQ(info.GetDistortion(state, flag, value), 0.0);
    // The ratio needs an image size. A fresh record has none, so it answers 0.0 with state 2 and
    // flag 1, unlike the 0 and 0 of the focal length.
    EXPECT_EQ(info.GetAspectRatio(state, flag, value, 1), 0.0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(info.GetFilmBackWidth(), 0.0);
}

TEST(CameraInfo, SettersReportChanges) {
    struct Step {
        const char* name;
        std::function<bool(CydDCameraInfo&)> call;
        // The answer expected from the setter: whether it reports a change.
        bool changed;
    };
    // One record goes through the whole table in order.
    const std::vector<Step> steps = {
        {"pixel aspect while the height is 0", [](CydDCameraInfo& c) { return c.SetPixelAspect(1, 0, 1.0); },
         false},
        {"width while the height is 0", [](CydDCameraInfo& c) { return c.SetImageWidth(640); }, false},
        {"height", [](CydDCameraInfo& c) { return c.SetImageHeight(480); }, true},
        {"same height again", [](CydDCameraInfo& c) { return c.SetImageHeight(480); }, false},
        {"same focal", [](CydDCameraInfo& c) { return c.SetFocalLength(0, 0, 50.0); }, false},
        {"focal in the last bit",
         [](CydDCameraInfo& c) { return c.SetFocalLength(0, 0, std::nextafter(50.0, 60.0)); }, true},
        {"focal state only",
         [](CydDCameraInfo& c) { return c.SetFocalLength(1, 0, std::nextafter(50.0, 60.0)); }, true},
        {"principal point", [](CydDCameraInfo& c) { return c.SetPrincipalPoint(0, 0, 0.5, 0.25); }, true},
        {"same distortion", [](CydDCameraInfo& c) { return c.SetDistortion(0, 0, 0.0); }, false},
        {"distortion flag", [](CydDCameraInfo& c) { return c.SetDistortion(0, 1, 0.0); }, true},
    };
    // The order of the steps matters: "same height again" is false only because the step before
    // stored 480, and "focal state only" repeats the nudged focal length so that the state alone
    // differs. That nudge is about 7e-15, so the setter must compare exactly, without a tolerance.
    CydDCameraInfo info;
    for (const Step& step : steps)
        EXPECT_EQ(step.call(info), step.changed) << step.name;

    int state = -1, flag = -1;
    double value = 0;
    // The width setter answered false while the height was 0, yet it stored its 640: once the
    // height is 480 the ratio comes out as 640 / 480, about 1.333.
    info.GetAspectRatio(state, flag, value, 1);
    EXPECT_DOUBLE_EQ(value, 640.0 / 480.0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(flag, 0);

    // SetValue leaves the second value alone; copies copy every entry.
    CydDCameraInfoEntry entry(0, 0, 1.0, 2.0);
    // State and flag stay 0, so the move from 1.0 to 3.0 alone makes this true.
    EXPECT_TRUE(entry.SetValue(0, 0, 3.0));
    EXPECT_EQ(entry.m_values[1], 2.0);
    CydDCameraInfo copy = info;
    double x = 0, y = 0;
    copy.GetPrincipalPoint(state, flag, x, y);
    // 0.25 was set by the "principal point" step and differs from the fresh 0.5, so it must have
    // come across with the copy.
    EXPECT_EQ(y, 0.25);
}

TEST(CameraConstraint, ValueNotGivenLeavesOutputs) {
    CydDCameraConstraint constraint;
    EXPECT_EQ(constraint.GetState(), 2);
    double a = 7.0, b = 8.0;
    EXPECT_FALSE(constraint.GetValue(a));
    EXPECT_FALSE(constraint.GetValues(a, b));
    EXPECT_EQ(a, 7.0);
    EXPECT_EQ(b, 8.0);
    // With state 1 in place of the fresh 2, the same getter answers true and writes both numbers.
    constraint.m_value.SetValues(1, 0, 3.0, 4.0);
    EXPECT_TRUE(constraint.GetValues(a, b));
    EXPECT_EQ(b, 4.0);
    constraint.m_shots = {1, 4};
    // The 9 must be gone afterwards: GetShots replaces the set and does not add to it.
    std::set<int> shots{9};
    constraint.GetShots(shots);
    EXPECT_EQ(shots, (std::set<int>{1, 4}));
}

TEST(CoordSystem, ValidateCodes) {
    struct Case {
        const char* name;
        std::function<void(CydDCoordSystem&)> setup;
        int code;
    };
    // Each kind of setup gets one step further: an origin turns 1 into 2, two different scale
    // points turn 2 into 5, and a second axis of its own gives 0. The axes still coincide in the
    // first three cases, yet these answer 1 or 2, so the origin and scale point faults are
    // reported ahead of the axis fault.
    const std::vector<Case> cases = {
        {"fresh", [](CydDCoordSystem&) {}, 1},
        {"origin, equal scale points",
         [](CydDCoordSystem& c) {
             c.SetOrigin(3);
             c.SetScalePoints(7, 7);
         },
         2},
        {"origin, one scale point missing",
         [](CydDCoordSystem& c) {
             c.SetOrigin(3);
             c.SetScalePoints(7, -1);
         },
         2},
        {"both axes on X",
         [](CydDCoordSystem& c) {
             c.SetOrigin(3);
             c.SetScalePoints(7, 8);
         },
         5},
        {"usable",
         [](CydDCoordSystem& c) {
             c.SetOrigin(3);
             c.SetScalePoints(7, 8);
             // Only the second axis needs to move; the first keeps its fresh setting.
             c.GetSecondAxis()->SetAxis(1);
         },
         0},
    };
    for (const Case& c : cases) {
        CydDCoordSystem system;
        c.setup(system);
        EXPECT_EQ(system.Validate(), c.code) << c.name;
    }
    CydDCoordSystem system;
    EXPECT_EQ(system.GetScaleDistance(), 100.0);
    std::vector<int> ids;
    system.GetFirstAxis()->GetPointIds(ids);
    // Three places, each holding -1, the same mark that stands for a missing scale point above.
    EXPECT_EQ(ids, (std::vector<int>{-1, -1, -1}));
}

TEST(PointRelation, CopyKeepsEveryField) {
    CydDPtRelation relation;
    EXPECT_EQ(relation.GetState(), 2);
    relation.m_state = 0;
    relation.m_type = 1;
    relation.m_value = 2.5;
    relation.m_pointIds = {4, 5};
    relation.m_enabled = false;
    const CydDPtRelation copy = relation;
    EXPECT_EQ(copy.GetState(), 0);
    EXPECT_EQ(copy.GetType(), 1);
    EXPECT_EQ(copy.GetValue(), 2.5);
    // Three ids go in and two come out, so the copy's list replaces what the caller had.
    std::vector<int> ids{1, 2, 3};
    copy.GetPointIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{4, 5}));
    EXPECT_FALSE(copy.m_enabled);
}

TEST(ImageSequence, ScanDeviceAnswers) {
    CydDImgSeqInfo sequence;
    EXPECT_EQ(sequence.m_frameCount, 0);
    EXPECT_EQ(sequence.m_cameraInfoId, -1);
    sequence.m_imageWidth = 640;
    sequence.m_imageHeight = 480;
    // Asked through the interface, as code that knows only a scan device would do.
    const CqvScanDevice_Itf& device = sequence;
    // The extent stays 1 by 1 with its origin at 0 although the image is 640 by 480: positions on
    // this device are fractions of the image.
    EXPECT_EQ(device.GetDimensions().x, 1.0);
    EXPECT_EQ(device.GetDimensions().y, 1.0);
    EXPECT_EQ(device.GetOrigin().x, 0.0);
    EXPECT_EQ(device.GetImageWidth(), 640);
    EXPECT_EQ(device.GetImageHeight(), 480);
}

// Lays the camera out as 17 numbers: 0 to 8 rotation, 9 to 11 centre, 12 and 13 principal point,
// then focal length, aspect ratio and distortion. A failure at "number 14" is thus the focal
// length. The loop bound in the round trip must follow any change here.
std::vector<double> Numbers(const CydDSolvedCamera& c) {
    std::vector<double> all(c.m_rotation, c.m_rotation + 9);
    all.insert(all.end(), c.m_center, c.m_center + 3);
    all.insert(all.end(), c.m_principalPoint, c.m_principalPoint + 2);
    all.insert(all.end(), {c.m_focalLength, c.m_aspectRatio, c.m_distortion});
    return all;
}

TEST(SolvedCamera, RoundTripThroughTheCameraModel) {
    // The fixed seed makes a failing trial repeatable with the same compiler and standard library.
    // Elsewhere the numbers may differ, since the distribution's algorithm and the evaluation
    // order of the arguments below are not prescribed.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int trial = 0; trial < 100; ++trial) {
        CydDSolvedCamera solved{};
        const CqvMatrix33 r =
            QuaternionFromRotationVector(CqvVect3<double>(unit(random), unit(random), unit(random)) * 3.0)
                .GetRotationMatrix();
        // Reads nine doubles in a row starting at a00, so the copy depends on the matrix members
        // lying in that order without gaps.
        const double* pr = &r.a00;
        for (int i = 0; i < 9; ++i)
            solved.m_rotation[i] = pr[i];
        for (double& c : solved.m_center)
            c = 50.0 * unit(random);
        solved.m_principalPoint[0] = 640 + 100 * unit(random);
        solved.m_principalPoint[1] = 480 + 100 * unit(random);
        // Gives focal lengths from 1000 to 2000 and, below, aspect ratios from 0.8 to 1.2, so
        // neither comes near zero.
        solved.m_focalLength = 1500 + 500 * unit(random);
        solved.m_aspectRatio = 1.0 + 0.2 * unit(random);
        solved.m_distortion = 0.1 * unit(random);

        const CydDSolvedCamera back = SolvedCameraFromCamera(CameraFromSolvedCamera(solved));
        const std::vector<double> a = Numbers(solved);
        const std::vector<double> b = Numbers(back);
        // The tolerance is relative above 1 and absolute below: a focal length of 1500 may be off
        // by 1.5e-9, a distortion of 0.05 by 1e-12.
        for (int i = 0; i < 17; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-12 * std::max(1.0, std::fabs(a[i]))) << "number " << i;
    }
}

} // namespace
