// What the scene calibrator hands the calibration facade from a document,
// and the triangulation of one locator from the calibrated shots.
#include "CalibrationDocument.h"

#include "scene/kernel/CsgCalibrator.h"
#include "scene/graph/CsgWorldSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

using calibration_test::CalibrationDocument;
using V3 = CqvVect3<double>;

// One camera device per row, all calibrated with the focal factor 1.5: it
// scales every focal length that is estimated (one per photograph or one
// shared), never a known one.
struct DeviceCase {
    // Goes into SCOPED_TRACE, so that a failed check inside the shared loop tells which row it
    // belongs to.
    const char* name;
    int fieldOfViewState;
    int principalPointState;
    int distortionState;
    double filmHeight;
    // Expected state and flag, in the order the getters return them. The rows pair kKnown with {0,
    // 0}, kVariable with {1, 1} and kConstant with {1, 0}; a state outside these three, such as 7,
    // is expected to count as constant. The principal point and distortion pairs below follow the
    // same scheme.
    int focalPair[2];
    double focalFactor;
    int principalPair[2];
    int distortionPair[2];
    // A film height of 24 gives 1.5 * 0.8 = 1.2, and 28.8 gives 1.25 * 0.8 = 1.0. A height of 0
    // cannot be divided by, and its row expects 1.0.
    double pixelAspect;
};

// The five devices go through a single Calibrate call, so the test also shows that the infos stay
// apart by device id and that one device's states do not leak into the next.
TEST(CalibratorInput, CameraDevicesBecomeCameraInfos) {
    constexpr int K = CqvCameraDevice::kKnown, V = CqvCameraDevice::kVariable, C = CqvCameraDevice::kConstant;
    // Image 1000 x 800 on a 36 mm film: pixel aspect (36 / h) (800 / 1000).
    const DeviceCase cases[] = {
        {"known", K, C, V, 24.0, {0, 0}, 1.0, {1, 0}, {1, 1}, 1.2},
        {"variable", V, V, K, 24.0, {1, 1}, 1.5, {1, 1}, {0, 0}, 1.2},
        {"constant", C, K, C, 28.8, {1, 0}, 1.5, {0, 0}, {1, 0}, 1.0},
        {"other state", 7, 9, 5, 24.0, {1, 0}, 1.5, {1, 0}, {1, 0}, 1.2},
        {"film height 0", V, K, K, 0.0, {1, 1}, 1.5, {0, 0}, {0, 0}, 1.0},
    };
    CalibrationDocument doc;
    // Ids in table order: devices[i] belongs to cases[i], which is how the second loop finds the
    // info for a row.
    std::vector<std::int32_t> devices;
    for (const DeviceCase& c : cases) {
        const std::int32_t id = doc.AddDevice(1000, 800, 36.0, c.filmHeight);
        CqvCameraDevice& device = doc.Device(id);
        device.SetFieldOfView(c.fieldOfViewState, 60.0);
        device.SetPrincipalPoint(c.principalPointState, 0.45, 0.55);
        device.SetDistortion(c.distortionState, -0.07);
        devices.push_back(id);
    }
    CsgCalibrator calibrator;
    CydDQualityReport quality;
    // The three null outputs leave the quality record as the one result asked for. 1.5 is the
    // focal factor and the final true turns the constraints on.
    calibrator.Calibrate(nullptr, nullptr, nullptr, &quality, &doc.Database(), 1.5, true);

    const CydDTrack3DApi& facade = calibrator.GetFacade();
    // Fatal on purpose: the lookups below use at(), which would throw for a missing device instead
    // of reporting a clear mismatch.
    ASSERT_EQ(facade.m_cameraInfos.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const DeviceCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const CydDCameraInfo& info = facade.m_cameraInfos.at(devices[i]);
        // Half the film width over the tangent of half the angle: 18 / tan(30 degrees) = 31.177.
        // The rows with an estimated focal length expect 1.5 times that, 46.765.
        const double focal = 36.0 * 0.5 / std::tan(60.0 * 3.14159265358979323846 / 360.0);
        // Starts at values no row expects, so a getter that left its outputs alone could not pass
        // by accident.
        int state = -1, flag = -1;
        double value = 0.0, second = 0.0;
        info.GetFocalLength(state, flag, value);
        EXPECT_EQ(state, c.focalPair[0]);
        EXPECT_EQ(flag, c.focalPair[1]);
        EXPECT_NEAR(value, focal * c.focalFactor, 1e-12);
        info.GetPrincipalPoint(state, flag, value, second);
        EXPECT_EQ(state, c.principalPair[0]);
        EXPECT_EQ(flag, c.principalPair[1]);
        // Compared exactly, as are the second coordinate and the distortion: these numbers are
        // passed on without arithmetic, and the focal factor must not touch them.
        EXPECT_EQ(value, 0.45);
        EXPECT_EQ(second, 0.55);
        info.GetDistortion(state, flag, value);
        EXPECT_EQ(state, c.distortionPair[0]);
        EXPECT_EQ(flag, c.distortionPair[1]);
        EXPECT_EQ(value, -0.07);
        EXPECT_NEAR(info.m_pixelAspect, c.pixelAspect, 1e-12);
        EXPECT_EQ(info.m_aspectState, 0);
        EXPECT_EQ(info.m_aspectFlag, 0);
        EXPECT_EQ(info.m_filmBackWidth, 36.0);
        EXPECT_EQ(info.GetImageWidth(), 1000);
        EXPECT_EQ(info.GetImageHeight(), 800);
    }
    // Only the quality record was wanted: nothing was run.
    EXPECT_TRUE(facade.m_result.m_cameras.empty());
    EXPECT_TRUE(facade.m_result.m_points.empty());
}

// A run that frees the fixed focal lengths estimates a known one once for
// its device, from the factor; the others stay as their state says.
TEST(CalibratorInput, AFreedFocalLengthIsEstimatedOncePerDevice) {
    // The focal state set on the device, and the state and flag expected once the fixed focal
    // lengths are freed.
    struct Case {
        int state;
        int pair[2];
    };
    const Case cases[] = {{CqvCameraDevice::kKnown, {1, 0}},
                          {CqvCameraDevice::kVariable, {1, 1}},
                          {CqvCameraDevice::kConstant, {1, 0}}};
    CalibrationDocument doc;
    std::vector<std::int32_t> devices;
    for (const Case& c : cases) {
        devices.push_back(doc.AddDevice(1000, 800));
        doc.Device(devices.back()).SetFieldOfView(c.state, 60.0);
    }
    CsgCalibrator calibrator;
    // Must come before Calibrate, which builds the camera infos. With it the known device gives
    // {1, 0}, the same pair as a constant one, where the test above expects {0, 0}.
    calibrator.SetFocalFreed(true);
    CydDQualityReport quality;
    calibrator.Calibrate(nullptr, nullptr, nullptr, &quality, &doc.Database(), 1.5, true);
    const double focal = 36.0 * 0.5 / std::tan(60.0 * 3.14159265358979323846 / 360.0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        int state = -1, flag = -1;
        double value = 0.0;
        calibrator.GetFacade().m_cameraInfos.at(devices[i]).GetFocalLength(state, flag, value);
        EXPECT_EQ(state, cases[i].pair[0]);
        EXPECT_EQ(flag, cases[i].pair[1]);
        // The factor now applies to the known device too, so the three rows share one expected
        // value, 1.5 * 31.177 = 46.765.
        EXPECT_NEAR(value, 1.5 * focal, 1e-12);
    }
    // The document's device keeps its fixed state.
    EXPECT_EQ(doc.Device(devices[0]).GetFieldOfViewState(), CqvCameraDevice::kKnown);
}

// Three shots, locators of every kind, markers on some shots only.
class CalibratorTracks : public ::testing::Test {
protected:
    // Builds a document in which the shots differ in width (640, 650, 660) and the locators differ
    // in type and in markers, so that the tests can tell a shot's index from its id and one reason
    // for skipping a locator from another.
    void SetUp() override {
        device = doc.AddDevice(640, 480);
        for (int i = 0; i < 3; ++i)
            shots.push_back(doc.AddShot(device, 640 + 10 * i, 480));
        computed = doc.AddLocator(1);
        notForCalibration = doc.AddLocator(2);
        // Gets a marker on the first shot below. If it has no track, the cause is therefore its
        // type and not a lack of observations.
        untyped = doc.AddLocator(0);
        withoutLocator = doc.AddLocator(-1);
        withoutMarkers = doc.AddLocator(3);
        // The computed locator is seen on the first and third shots but not on the second, which
        // leaves a gap in its shot indices.
        doc.SetMarker(shots[0], computed, 10.0, 11.0);
        doc.SetMarker(shots[2], computed, 30.0, 31.0);
        doc.SetMarker(shots[1], notForCalibration, 20.0, 21.0);
        doc.SetMarker(shots[0], untyped, 1.0, 2.0);
        // The markers were set locator by locator, so their shots come in the order 0, 2, 1, 0.
        // The sort runs once, after the last marker and before a test reads them.
        doc.Database().GetMarkerDatabase().Sort();
    }

    // Googletest builds a new fixture object for each test, so constraints added to the document
    // by one test are not seen by another.
    CalibrationDocument doc;
    std::int32_t device = 0;
    std::vector<std::int32_t> shots;
    std::int32_t computed = 0, notForCalibration = 0, untyped = 0, withoutLocator = 0, withoutMarkers = 0;
};

TEST_F(CalibratorTracks, ShotsBecomeOneFrameSequencesInIdOrder) {
    CsgCalibrator calibrator;
    CydDQualityReport quality;
    calibrator.Calibrate(nullptr, nullptr, nullptr, &quality, &doc.Database(), 1.0, true);
    const CydDTrack3DApi& facade = calibrator.GetFacade();
    // The order list holds shot ids, while the calibration and key shot sets checked below hold
    // indices counted from 0.
    EXPECT_EQ(facade.m_sequenceOrder, shots);
    ASSERT_EQ(facade.m_sequences.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const CydDImgSeqInfo& s = facade.m_sequences.at(shots[static_cast<std::size_t>(i)]);
        EXPECT_EQ(s.m_frameCount, 1);
        EXPECT_EQ(s.m_cameraInfoId, device);
        // The size comes from the shot and not from its device: the device is 640 wide for all
        // three, yet the widths expected here are 640, 650 and 660.
        EXPECT_EQ(s.m_imageWidth, 640 + 10 * i);
        EXPECT_EQ(s.m_imageHeight, 480);
    }
    EXPECT_EQ(facade.m_runOption, 1);
    EXPECT_EQ(facade.m_shotCount, 3);
    EXPECT_EQ(facade.m_calibrationShots, (std::set<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(facade.m_keyShots.count(0) && facade.m_keyShots.count(1) && facade.m_keyShots.count(2));
}

// A track is stored under its locator id, and the positions inside it under the index of the shot.
TEST_F(CalibratorTracks, TracksByLocatorKind) {
    CsgCalibrator calibrator;
    CydDQualityReport quality;
    calibrator.Calibrate(nullptr, nullptr, nullptr, &quality, &doc.Database(), 1.0, true);
    const auto& tracks = calibrator.GetFacade().m_observations;
    // Type 0, no database locator and no markers: no track.
    EXPECT_EQ(tracks.size(), 2u);
    ASSERT_TRUE(tracks.count(computed));
    const CydDPointObservations& a = tracks.at(computed);
    ASSERT_EQ(a.m_positions.size(), 2u);
    // Index 0 is the first shot and index 2 the third. Index 1 is absent because the locator has
    // no marker there; the later index is not moved down to fill the gap.
    EXPECT_EQ(a.m_positions.at(0).x, 10.0);
    EXPECT_EQ(a.m_positions.at(0).y, 11.0);
    EXPECT_EQ(a.m_positions.at(2).x, 30.0);
    EXPECT_TRUE(a.m_computed);
    EXPECT_TRUE(a.m_observed);
    ASSERT_TRUE(tracks.count(notForCalibration));
    const CydDPointObservations& b = tracks.at(notForCalibration);
    ASSERT_EQ(b.m_positions.size(), 1u);
    EXPECT_EQ(b.m_positions.at(1).y, 21.0);
    // A type 2 locator still hands over its observations and counts as observed. The computed flag
    // is what sets it apart from type 1.
    EXPECT_FALSE(b.m_computed);
    EXPECT_TRUE(b.m_observed);
}

// Relations handed over for each kind of constraint, numbered in order.
TEST_F(CalibratorTracks, ConstraintsBecomeRelations) {
    auto* right = new CqvPointConstraint(CqvPointConstraint::kRightAngle);
    for (int id : {computed, notForCalibration, withoutMarkers})
        right->AddLocatorId(id);
    auto* shareY = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    // Axis 2 is expected to become relation type 1, and axis 3 below type 2, so the type is the
    // axis number less one. The 1.5 given here does not show up in the relation, whose value stays
    // 0.
    shareY->SetAxis(2, 1.5);
    shareY->AddLocatorId(computed);
    shareY->AddLocatorId(untyped);
    // A shared coordinate that never got its axis has no direction.
    auto* noAxis = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    noAxis->AddLocatorId(computed);
    auto* survey = new CqvPointConstraint(CqvPointConstraint::kSurveyPoint);
    // One survey point becomes three relations, one per coordinate: types 0, 1 and 2 with the
    // values 1, 2 and 3.
    survey->SetSurveyPoint(1.0, 2.0, 3.0);
    survey->AddLocatorId(withoutMarkers);
    auto* shareZ = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    shareZ->SetAxis(3, 0.0);
    shareZ->AddLocatorId(notForCalibration);
    // Kind 2 is expected to yield no relation. Like the constraint without an axis, it must not
    // use up a number either.
    auto* undefinedKind = new CqvPointConstraint(2);
    undefinedKind->AddLocatorId(computed);
    for (CqvPointConstraint* c : {right, shareY, noAxis, survey, shareZ, undefinedKind})
        doc.AddConstraint(c);

    // One relation as the facade should hold it; the position in the list below is also its key.
    // Six constraints go in and six relations come out, but not one to one: right angle 0, shared
    // y 1, survey point 2 to 4, shared z 5.
    struct Expected {
        int type;
        std::vector<int> ids;
        double value;
        int state;
    };
    const std::vector<Expected> expected = {
        {4, {computed, notForCalibration, withoutMarkers}, 0.0, 1},
        {1, {computed, untyped}, 0.0, 2},
        {0, {withoutMarkers}, 1.0, 0},
        {1, {withoutMarkers}, 2.0, 0},
        {2, {withoutMarkers}, 3.0, 0},
        {2, {notForCalibration}, 0.0, 2},
    };
    CsgCalibrator calibrator;
    CydDQualityReport quality;
    calibrator.Calibrate(nullptr, nullptr, nullptr, &quality, &doc.Database(), 1.0, true);
    const auto& relations = calibrator.GetFacade().m_pointRelations;
    ASSERT_EQ(relations.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const CydDPtRelation& r = relations.at(static_cast<std::int32_t>(i));
        EXPECT_EQ(r.m_type, expected[i].type);
        // The ids include locators that get no track, such as the untyped one and the one without
        // markers, so relations are not filtered by observations.
        EXPECT_EQ(r.m_pointIds, expected[i].ids);
        EXPECT_EQ(r.m_value, expected[i].value);
        EXPECT_EQ(r.m_state, expected[i].state);
        EXPECT_TRUE(r.m_enabled);
    }
    EXPECT_TRUE(calibrator.HadSurveyRelations());

    // Constraints off: none left, also none from the call before.
    calibrator.Calibrate(nullptr, nullptr, nullptr, &quality, &doc.Database(), 1.0, false);
    EXPECT_TRUE(calibrator.GetFacade().m_pointRelations.empty());
    EXPECT_FALSE(calibrator.HadSurveyRelations());
}

// A world space as the user would define it, followed by the record expected from it. The expected
// fields matter just for the rows where record is true.
struct CoordCase {
    const char* name;
    bool withObject;
    int origin;
    int first[3];
    int second[3];
    int directions[2];
    int scale[2];
    bool record;
    // Expected kind per axis: the number of point ids that are set, less one. {5, -1, -1} gives 0,
    // {5, 6, -1} gives 1 and {5, 7, 8} gives 2.
    int kinds[2];
    // Expected axis index, counted from 0, while the directions above count from 1: {3, 1} becomes
    // {2, 0}.
    int axes[2];
    int scaleIds[2];
    // Expected scale distance. The 4.5 set on the world space counts if scale points are given;
    // without them the record holds 100.
    double distance;
};

TEST(CalibratorInput, CoordinateSystemRecords) {
    const CoordCase cases[] = {
        {"no object", false, 5, {5, 6, -1}, {5, 7, 8}, {1, 2}, {6, 7}, false, {}, {}, {}, 0},
        {"orientation undefined", true, -1, {5, 6, -1}, {5, 7, 8}, {1, 2}, {6, 7}, false, {}, {}, {}, 0},
        {"no scale", true, 5, {5, 6, -1}, {5, 7, 8}, {1, 2}, {-1, -1}, true, {1, 2}, {0, 1}, {-1, -1}, 100.0},
        {"scaled", true, 5, {5, -1, -1}, {5, 7, 8}, {3, 1}, {6, 7}, true, {0, 2}, {2, 0}, {6, 7}, 4.5},
    };
    for (const CoordCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalibrationDocument doc;
        // One device with one shot is enough here, since the coordinate system needs no markers.
        doc.AddShot(doc.AddDevice(640, 480), 640, 480);
        CsgWorldSpace space;
        space.m_origin = c.origin;
        for (int i = 0; i < 3; ++i) {
            space.m_firstAxisPoints[i] = c.first[i];
            space.m_secondAxisPoints[i] = c.second[i];
        }
        space.m_firstAxisDirection = c.directions[0];
        space.m_secondAxisDirection = c.directions[1];
        space.m_scalePoints[0] = c.scale[0];
        space.m_scalePoints[1] = c.scale[1];
        space.SetScaleDistance(4.5);
        CsgCalibrator calibrator;
        // A null pointer stands for a scene without a world space. The filled object exists in
        // that row too, so the missing record is due to the pointer alone.
        calibrator.SetWorldSpace(c.withObject ? &space : nullptr);
        CydDQualityReport quality;
        calibrator.Calibrate(nullptr, nullptr, nullptr, &quality, &doc.Database(), 1.0, true);
        const CydDCoordSystem* record = calibrator.GetFacade().m_coordSystem.get();
        if (!c.record) {
            // The facade's own empty record stays, if it has one.
            if (record != nullptr) {
                EXPECT_EQ(record->m_origin, -1);
                EXPECT_EQ(record->m_firstAxis.m_pointIds, std::vector<int>(3, -1));
                EXPECT_EQ(record->m_scalePoints[0], -1);
            }
            // The record may be null at this point, so the field checks below must not be reached
            // for these rows.
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_origin, c.origin);
        EXPECT_EQ(record->m_firstAxis.m_kind, c.kinds[0]);
        EXPECT_EQ(record->m_secondAxis.m_kind, c.kinds[1]);
        EXPECT_EQ(record->m_firstAxis.m_axis, c.axes[0]);
        EXPECT_EQ(record->m_secondAxis.m_axis, c.axes[1]);
        EXPECT_EQ(record->m_firstAxis.m_pointIds, std::vector<int>(c.first, c.first + 3));
        EXPECT_EQ(record->m_secondAxis.m_pointIds, std::vector<int>(c.second, c.second + 3));
        EXPECT_EQ(record->m_scalePoints[0], c.scaleIds[0]);
        EXPECT_EQ(record->m_scalePoints[1], c.scaleIds[1]);
        EXPECT_EQ(record->m_scaleDistance, c.distance);
    }
}

// Four shots side by side looking down +z; the second is not calibrated.
class CalibratorTriangulation : public ::testing::Test {
protected:
    // Takes the known point truth, projects it through each shot's own camera and stores the
    // pixels as markers. A correct triangulation must therefore give truth back, up to rounding.
    void SetUp() override {
        const std::int32_t device = doc.AddDevice(800, 600);
        // The centres spread over 6 units in x, with the point 12 in front of the first three and
        // 11 in front of the fourth, so the rays cross at a useful angle.
        const V3 centres[] = {V3(-2.0, 0.0, -10.0), V3(0.0, 0.5, -10.0), V3(2.0, 0.0, -10.0),
                              V3(4.0, 1.0, -9.0)};
        for (const V3& c : centres) {
            const std::int32_t id = doc.AddShot(device, 800, 600);
            CqvCameraParameters p;
            p.m_focal = 700.0;
            p.m_pixelRatio = 1.01;
            p.m_distortion = -0.02;
            p.m_principalX = 401.0;
            p.m_principalY = 299.0;
            p.m_position = c;
            p.m_calibrated = true;
            doc.SetCamera(id, p);
            shots.push_back(id);
        }
        locator = doc.AddLocator(1);
        for (std::int32_t shot : shots) {
            CqvDisto1Camera camera;
            doc.Shot(shot).GetCamera().GetDisto1Camera(camera, -1);
            // ProjectDirection wants a direction from the camera centre, hence the subtraction. It
            // uses the same camera as the triangulation, lens distortion and principal point
            // included.
            const CqvPoint2d pixel = camera.ProjectDirection(truth - camera.GetCenter());
            doc.SetMarker(shot, locator, pixel.x, pixel.y);
        }
        doc.Database().GetMarkerDatabase().Sort();
    }
    // Clears just the calibrated flag. The marker and the camera stay in the document, so a
    // skipped shot is skipped because of the flag.
    void Uncalibrate(std::int32_t shot) { doc.Shot(shot).GetCamera().SetCalibrated(false, -1); }

    CalibrationDocument doc;
    std::vector<std::int32_t> shots;
    std::int32_t locator = 0;
    const V3 truth{0.3, -0.4, 2.0};
};

TEST_F(CalibratorTriangulation, SkipsUncalibratedShotsAndMatchesTheFacade) {
    Uncalibrate(shots[1]);
    CsgCalibrator calibrator;
    // Starts far from the answer, so a call that returned true without writing the point would
    // fail below.
    V3 point(9.0, 9.0, 9.0);
    ASSERT_TRUE(calibrator.TriangulatePoint(point, doc.LocatorId(locator), &doc.Database()));
    EXPECT_NEAR(point.x, truth.x, 1e-9);
    EXPECT_NEAR(point.y, truth.y, 1e-9);
    EXPECT_NEAR(point.z, truth.z, 1e-9);

    // The facade's own answer from the three calibrated cameras.
    std::deque<CydDSolvedCamera> poses;
    std::map<std::int32_t, CqvVect2<double>> observations;
    for (std::int32_t shot : {shots[0], shots[2], shots[3]}) {
        CqvDisto1Camera camera;
        doc.Shot(shot).GetCamera().GetDisto1Camera(camera, -1);
        // The key is the number of cameras stored so far, which is the index the next push_back
        // fills. This line has to run before it. The fourth shot thus gets key 2, with no gap for
        // the skipped second one.
        observations.emplace(static_cast<std::int32_t>(poses.size()),
                             CqvVect2<double>(doc.Marker(shot, locator)->x, doc.Marker(shot, locator)->y));
        poses.push_back(SolvedCameraFromCamera(camera));
    }
    V3 reference;
    ASSERT_TRUE(calibrator.GetFacade().TriangulatePoint(poses, observations, reference));
    // Much tighter than the 1e-9 against truth: both answers come from the same cameras and
    // pixels, so they should differ by hardly more than rounding.
    EXPECT_NEAR(point.x, reference.x, 1e-12);
    EXPECT_NEAR(point.y, reference.y, 1e-12);
    EXPECT_NEAR(point.z, reference.z, 1e-12);
}

// Leaves the first shot alone calibrated. One ray fixes a direction but no depth, so the call must
// fail and leave the caller's point as it was.
TEST_F(CalibratorTriangulation, OneCalibratedShotGivesNothing) {
    for (std::size_t i = 1; i < shots.size(); ++i)
        Uncalibrate(shots[i]);
    CsgCalibrator calibrator;
    V3 point(9.0, 8.0, 7.0);
    EXPECT_FALSE(calibrator.TriangulatePoint(point, doc.LocatorId(locator), &doc.Database()));
    EXPECT_EQ(point.x, 9.0);
    EXPECT_EQ(point.y, 8.0);
    EXPECT_EQ(point.z, 7.0);
    // Nor for a locator without markers.
    EXPECT_FALSE(calibrator.TriangulatePoint(point, doc.LocatorId(doc.AddLocator(1)), &doc.Database()));
}

} // namespace
