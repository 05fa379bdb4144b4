/*
 * Drives the calibration driver on a small synthetic ring scene and checks its progress reports,
 * the node graph it builds, the constraints it puts on features, and what it writes out. Each test
 * makes its own DriverScene, so flags and facade data changed in one do not reach another. Camera
 * information, sequences and the shot set are edited before Build, which turns them into nodes;
 * coordinate system and point relations can follow it, as they are read when the constraints are
 * applied. Results are read back from the nodes, from the records kept by the interface, or from a
 * dumped text file.
 */
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/tests/DriverScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Gives false for a null node and for one that is not editable as well as for an unlocked one, so
// a false result alone does not show that the node exists.
bool IsLocked(CqvENode* node) {
    auto* editable = dynamic_cast<CqvEEditable*>(node);
    return editable && editable->IsLocked();
}

// Null when the shot has no node or its node is of another kind. Several callers use the result
// without a check, so they must ask for shots that Build has given a node.
CqvNodeShot* ShotNode(CqvCalibDriver& driver, int id) {
    return dynamic_cast<CqvNodeShot*>(driver.m_shots->GetSon(id));
}

// The first leaf of a parameter son (the son itself for scalars).
CqvENode* FirstLeaf(CqvENode* son) {
    // For a vector such as the principal point this looks at component 0 alone, which is why the
    // expected value further down is the x coordinate.
    if (auto* vector = dynamic_cast<CqvENodeCompositeVector*>(son))
        return vector->GetSon(0);
    return son;
}

} // namespace

TEST(CalibDriverProgress, CountsRmsAndCancel) {
    DriverScene s("ring");
    CqvCalibDriver& d = s.driver;
    // The second argument is the total, not the rest: 3 of 10 is recorded as 3 done and 10 - 3 = 7
    // remaining.
    EXPECT_TRUE(d.ReportCount(3, 10));
    ASSERT_EQ(s.itf.records.size(), 1u);
    EXPECT_EQ(s.itf.records.back().m_done, 3);
    EXPECT_EQ(s.itf.records.back().m_remaining, 7);
    EXPECT_FALSE(s.itf.records.back().m_hasCount);

    // One refusal is queued. It is spent on the next report, so the count report after that
    // returns true again although the cancelled flag stays set.
    s.itf.answers = {false};
    EXPECT_FALSE(d.ReportRms(2.5));
    EXPECT_TRUE(d.IsCancelled());
    EXPECT_TRUE(s.itf.records.back().m_hasRms);
    EXPECT_EQ(s.itf.records.back().m_rms, 2.5);
    // Later reports still reach the interface; the flag stays.
    EXPECT_TRUE(d.ReportCount(4, 10));
    EXPECT_EQ(s.itf.records.size(), 3u);
    EXPECT_TRUE(d.IsCancelled());

    // The minimiser callback passes a stop on.
    d.m_cancelled = false;
    // The flag was cleared just above, so the check at the end of the test can only pass if this
    // second refusal sets it again.
    s.itf.answers = {false};
    const double residuals[2] = {3.0, 4.0};
    EXPECT_FALSE(d.MinimizerIteration(0, nullptr, 2, residuals));
    // Root of the mean square over the residual count: (9 + 16) / 2 = 12.5, so about 3.54.
    EXPECT_NEAR(s.itf.records.back().m_rms, std::sqrt(12.5), 1e-12);
    EXPECT_TRUE(d.IsCancelled());
}

TEST(CalibDriverProgress, TolerantModeAndShotSet) {
    DriverScene s("ring");
    CqvCalibDriver& d = s.driver;
    EXPECT_TRUE(d.m_abortOnUncalibrated);
    EXPECT_FALSE(d.SetTolerantMode(true));
    EXPECT_FALSE(d.m_abortOnUncalibrated);
    EXPECT_TRUE(d.m_skipSequenceStage);
    EXPECT_FALSE(d.m_snapshot);
    d.SetTolerantMode(false);
    EXPECT_TRUE(d.m_snapshot);

    // No Build is needed: the driver looks up the selection in the facade at each call. The first
    // and last shot are just the ends of the set; 4 lies between 3 and 6 without being selected.
    s.facade.m_calibrationShots = {3, 5, 6};
    EXPECT_EQ(d.GetFirstShot(), 3);
    EXPECT_EQ(d.GetLastShot(), 6);
    EXPECT_TRUE(d.IsShotSelected(5));
    EXPECT_FALSE(d.IsShotSelected(4));
    s.facade.m_calibrationShots.clear();
    // An empty set gives 0 for both ends, the same as a set holding shot 0 alone, so the ends
    // cannot tell a caller whether anything is selected.
    EXPECT_EQ(d.GetFirstShot(), 0);
    EXPECT_EQ(d.GetLastShot(), 0);
}

TEST(CalibDriverWriteBack, OnlyInitialisedNodesAreWritten) {
    DriverScene s("ring");
    s.Build();
    // Build leaves the poses and positions without values; just these two shots and the three
    // features below get one, and so count as initialised.
    s.SetShotTruth(2);
    s.SetShotTruth(5);
    for (int id : {1, 4, 7})
        s.SetFeatureTruth(id);
    // Entries left from an earlier result. They must be gone after the write, otherwise the sizes
    // below would be 3 and 4 instead of 2 and 3.
    s.facade.m_result.m_cameras[9] = CydDSolvedCamera();
    s.facade.m_result.m_points[9] = CqvVect3<double>(1, 2, 3);
    s.driver.ClearAndWriteCameras();
    s.driver.ClearAndWritePoints();

    std::map<int, CqvDisto1Camera> cameras;
    s.itf.GetStoredCameras(cameras);
    ASSERT_EQ(cameras.size(), 2u);
    for (int shot : {2, 5}) {
        ASSERT_TRUE(cameras.count(shot));
        const SyntheticShot& truth = s.scene.shots[static_cast<std::size_t>(shot)];
        // For a pose [R | -RC] the inverse is [R^T | C], so its fourth column is the camera
        // centre.
        EXPECT_LT(Distance(cameras[shot].GetInverseMatrix().GetColumn(3), truth.centre), 1e-9);
        EXPECT_LT(RotationAngleBetween(CqvMatrix33::FromMatrix34(cameras[shot].GetProjectionMatrix()),
                                       truth.rotation),
                  1e-9);
        // Intrinsic values in pixels, as the camera information gave them.
        EXPECT_NEAR(cameras[shot].GetIntrinsic().a00, s.scene.focal, 1e-9);
        EXPECT_NEAR(cameras[shot].GetIntrinsic().a02, s.scene.cx, 1e-9);
        // The vertical focal length is the horizontal one times the aspect ratio.
        EXPECT_NEAR(cameras[shot].GetIntrinsic().a11, s.scene.focal * s.scene.aspect, 1e-9);
    }
    std::map<int, CqvVect3<double>> points;
    s.itf.GetStoredPoints(points);
    ASSERT_EQ(points.size(), 3u);
    // Compared exactly, since point coordinates are stored without any conversion, unlike the
    // intrinsic values.
    EXPECT_EQ(points[4].y, s.scene.points[4].y);
}

TEST(CalibDriverDump, HeadersAndUnopenablePath) {
    DriverScene s("ring");
    s.Build();
    s.SetShotTruth(0);
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/tf-dump-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // Only the name is wanted; the empty file stays and DumpText opens it by path.
    close(fd);
    ASSERT_EQ(s.driver.DumpText(name), 0);
    std::ifstream in(name);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    // The lines are in memory by now, so the file can go before the assertions below, which leave
    // the test early when they fail.
    std::remove(name);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "================CAMERAS================");
    EXPECT_EQ(lines.front().size(), 39u);
    int features = -1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "================FEATURES===============")
            features = static_cast<int>(i);
    ASSERT_GT(features, 1);
    EXPECT_EQ(lines[static_cast<std::size_t>(features)].size(), 39u);
    // The shots print between the headers, the features after them.
    std::string between;
    // Joined without line ends, as it matters only that the name occurs somewhere between the
    // headers.
    for (int i = 1; i < features; ++i)
        between += lines[static_cast<std::size_t>(i)];
    EXPECT_NE(between.find("CqvNodeShot"), std::string::npos);

    // A path that cannot be opened and a null path both give 1, where success gives 0.
    EXPECT_EQ(s.driver.DumpText("/nonexistent-folder/dump.txt"), 1);
    EXPECT_EQ(s.driver.DumpText(nullptr), 1);
}

// State x flag of every camera-information entry: shared or own leaves,
// values and locks.
TEST(CalibDriverGraph, CameraInformationEntries) {
    // Ties a son's index to the two CameraStates members that control it, through pointers to
    // members, so that one loop body serves the four entries.
    struct Entry {
        const char* name;
        int son;
        int CameraStates::*state;
        int CameraStates::*flag;
    };
    const Entry entries[] = {
        {"focal", CqvENodeCamera::kFocalLength, &CameraStates::focal, &CameraStates::focalFlag},
        {"principal", CqvENodeCamera::kPrincipalPoint, &CameraStates::principal,
         &CameraStates::principalFlag},
        {"aspect", CqvENodeCamera::kAspectRatio, &CameraStates::aspect, &CameraStates::aspectFlag},
        {"distortion", CqvENodeCamera::kDistortion, &CameraStates::distortion, &CameraStates::distortionFlag},
    };
    for (const Entry& entry : entries)
        for (int state = 0; state < 3; ++state)
            for (int flag = 0; flag < 2; ++flag) {
                // The 4 x 3 x 2 = 24 combinations fail on the same lines, so the trace is what
                // tells them apart.
                SCOPED_TRACE(std::string(entry.name) + " state " + std::to_string(state) + " flag " +
                             std::to_string(flag));
                CameraStates states;
                states.*entry.state = state;
                states.*entry.flag = flag;
                DriverScene s("ring", states);
                s.Build();
                const SyntheticScene& sc = s.scene;
                // The graph holds lengths as fractions of the image width. In an image 2000 by
                // 1000, a focal length of 1000 pixels would be held as 0.5, and an aspect ratio of
                // 1 as 1 x 2000 / 1000 = 2. The distortion coefficient is kept as it is.
                const double expected[4] = {sc.focal / sc.width, sc.cx / sc.width,
                                            sc.aspect * sc.width / sc.height, sc.k1};
                const double value = expected[entry.son == CqvENodeCamera::kFocalLength      ? 0
                                              : entry.son == CqvENodeCamera::kPrincipalPoint ? 1
                                              : entry.son == CqvENodeCamera::kAspectRatio    ? 2
                                                                                             : 3];
                // Collects node addresses, so its size is the number of distinct sons: one if the
                // shots share it, one per shot if each has its own.
                std::set<CqvENode*> sons;
                for (int shot : s.AllShots()) {
                    CqvENode* son = ShotNode(s.driver, shot)->GetSon(entry.son);
                    ASSERT_NE(son, nullptr);
                    sons.insert(son);
                    CqvENode* leaf = FirstLeaf(son);
                    EXPECT_EQ(leaf->IsInitialized(), state != 2);
                    // State 0 is a given value held fixed, state 1 a given value left free, and
                    // state 2 no value and no lock.
                    EXPECT_EQ(IsLocked(leaf), state == 0);
                    if (state != 2) {
                        // Two places because the principal point has two components; the first is
                        // the one compared.
                        double values[2] = {0.0, 0.0};
                        ASSERT_EQ(s.driver.GetShotParameter(shot, entry.son, values), 0);
                        EXPECT_NEAR(values[0], value, 1e-15);
                    }
                }
                // Flag 1 gives each shot its own node. With flag 0 the shots point to the same
                // one, so changing it for one shot changes it for the others.
                EXPECT_EQ(sons.size(), flag == 1 ? sc.shots.size() : 1u);
                // Every shot has a pose of its own.
                EXPECT_NE(ShotNode(s.driver, 0)->GetSon(CqvENodeCamera::kOpticalCenter),
                          ShotNode(s.driver, 1)->GetSon(CqvENodeCamera::kOpticalCenter));
                EXPECT_NE(ShotNode(s.driver, 0)->GetSon(CqvENodeCamera::kRotation),
                          ShotNode(s.driver, 1)->GetSon(CqvENodeCamera::kRotation));
            }
}

TEST(CalibDriverGraph, FocalWithoutFilmBackIsNotGiven) {
    DriverScene s("ring");
    // Without a film back width the focal length cannot be turned into a fraction of it, so the
    // node must end up with neither value nor lock.
    s.facade.m_cameraInfos[0].m_filmBackWidth = 0.0;
    s.Build();
    CqvENode* focal = ShotNode(s.driver, 0)->GetSon(CqvENodeCamera::kFocalLength);
    EXPECT_FALSE(focal->IsInitialized());
    EXPECT_FALSE(IsLocked(focal));
    // The failure is reported as NaN, which compares unequal even to itself and so needs isnan. An
    // id for which the test sets up no camera information, 7, gives the same result.
    EXPECT_TRUE(std::isnan(s.driver.NormaliseByCameraInfo(50.0, 0)));
    EXPECT_TRUE(std::isnan(s.driver.NormaliseByCameraInfo(50.0, 7)));
}

TEST(CalibDriverGraph, ShotsWithoutCameraInformationArePanoramic) {
    DriverScene s("ring");
    CydDImgSeqInfo& pano = s.facade.m_sequences[99];
    pano.m_frameCount = 2;
    // The test adds no camera information under this id, and that is what makes the frames
    // panoramic.
    pano.m_cameraInfoId = 5;
    pano.m_imageWidth = 2000;
    pano.m_imageHeight = 1000;
    // Shot numbers run on through the sequence order, so the two frames of this last sequence
    // follow the ring's shots 0 to 7 as 8 and 9.
    s.facade.m_sequenceOrder.push_back(99);
    s.facade.m_calibrationShots.insert({8, 9});
    // A shot outside the calibration set gets no node.
    s.facade.m_calibrationShots.erase(3);
    s.Build();
    for (int shot : {8, 9}) {
        auto* node = dynamic_cast<CqvNodePanoramicShot*>(s.driver.m_shots->GetSon(shot));
        ASSERT_NE(node, nullptr);
        // The node refers to the facade's own sequence entry, not to a copy, so that entry must
        // stay in place while the graph is in use.
        EXPECT_EQ(node->GetScanDevice(), &s.facade.m_sequences[99]);
    }
    EXPECT_EQ(dynamic_cast<CqvNodePanoramicShot*>(s.driver.m_shots->GetSon(0)), nullptr);
    EXPECT_NE(ShotNode(s.driver, 0), nullptr);
    EXPECT_EQ(s.driver.m_shots->GetSon(3), nullptr);
    // Eight ring shots, less the deselected shot 3, plus two panoramic ones.
    EXPECT_EQ(s.driver.m_shots->GetSons().size(), 9u);
}

TEST(CalibDriverGraph, KnownPointsAndPointRelations) {
    DriverScene s("ring");
    s.Build();
    CqvCalibDriver& d = s.driver;
    // Known points are set and locked.
    ASSERT_EQ(
        d.AddKnownPoints({{2, CqvVect3<double>(1, 2, 3)}, {77, CqvVect3<double>(0, 0, 0)}}, false, true), 1);
    EXPECT_EQ(s.FeaturePosition(2).z, 3.0);
    auto* point = dynamic_cast<CqvCalibEngine::PointNode*>(d.m_features->GetSon(2));
    ASSERT_NE(point, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsLocked(point->GetSon(i)));

    // Type 1 (Y), state 2: one shared Y leaf, no value.
    CydDPtRelation shared;
    // The type is also the index of the coordinate's son in the point node: 1 is Y here, 2 is Z
    // below.
    shared.m_type = 1;
    shared.m_state = 2;
    shared.m_pointIds = {5, 6, 7};
    d.ApplyPointRelation(&shared, 1);
    CqvENode* y5 = d.m_features->GetSon(5)
                       ? dynamic_cast<CqvCalibEngine::PointNode*>(d.m_features->GetSon(5))->GetSon(1)
                       : nullptr;
    ASSERT_NE(y5, nullptr);
    for (int id : {6, 7})
        EXPECT_EQ(dynamic_cast<CqvCalibEngine::PointNode*>(d.m_features->GetSon(id))->GetSon(1), y5);
    EXPECT_FALSE(y5->IsInitialized());

    // State 0 with 2.5 waits for a scale; with 0 it fixes the coordinate now.
    CydDPtRelation known;
    known.m_type = 2;
    known.m_state = 0;
    known.m_value = 2.5;
    known.m_pointIds = {10, 11};
    d.ApplyPointRelation(&known, 2);
    CqvENode* z10 = dynamic_cast<CqvCalibEngine::PointNode*>(d.m_features->GetSon(10))->GetSon(2);
    // A length of 2.5 has no meaning until the scale is settled, whereas 0 stays 0 under any
    // scale. So the leaf is shared at once but gets no value and no lock.
    EXPECT_FALSE(z10->IsInitialized());
    EXPECT_FALSE(IsLocked(z10));
    EXPECT_EQ(dynamic_cast<CqvCalibEngine::PointNode*>(d.m_features->GetSon(11))->GetSon(2), z10);
    known.m_value = 0.0;
    d.ApplyPointRelation(&known, 2);
    // Starts at something other than 0, so that reading 0.0 back shows the coordinate was really
    // delivered.
    double z = 1.0;
    EXPECT_EQ(d.GetFeatureCoordinate(11, 2, z), 0);
    EXPECT_EQ(z, 0.0);
    // The pointer taken before the second call is still the leaf in use: applying a relation again
    // keeps the shared node.
    EXPECT_TRUE(IsLocked(z10));
    // Once the solution has a scale, the value is imposed.
    d.m_alignedToPoints = true;
    known.m_value = 2.5;
    d.ApplyPointRelation(&known, 2);
    // The coordinate was locked at 0 and now reads 2.5, so the lock does not keep the driver
    // itself from imposing a new value.
    EXPECT_EQ(d.GetFeatureCoordinate(10, 2, z), 0);
    EXPECT_EQ(z, 2.5);

    // Without the user's axes the relations are not applied.
    d.m_axesApplied = false;
    EXPECT_EQ(d.ApplyFeatureConstraints(), 13);
}

TEST(CalibDriverGraph, FeatureConstraintsInTheUserFrame) {
    DriverScene s("ring");
    s.Build();
    // The frame is worked out from feature positions, so these need values before the constraints
    // are applied.
    s.SetAllTruth();
    CydDCoordSystem& cs = *s.facade.m_coordSystem;
    // Feature 0 becomes the origin, and features 1 and 2 give the directions of the two axes; -1
    // fills the unused places.
    cs.m_origin = 0;
    cs.m_firstAxis.m_pointIds = {1, -1, -1};
    cs.m_secondAxis.m_axis = 1;
    cs.m_secondAxis.m_pointIds = {2, -1, -1};
    cs.m_scalePoints[0] = 0;
    cs.m_scalePoints[1] = 1;
    // Sets the unit for the relation values below: features 0 and 1 end up 4 apart, and 1.5 is
    // measured on that same scale.
    cs.m_scaleDistance = 4.0;
    // Z of 5 and 6 known to be 1.5; feature 8 known entirely.
    CydDPtRelation& plane = s.facade.m_pointRelations[1];
    plane.m_type = 2;
    plane.m_state = 0;
    plane.m_value = 1.5;
    plane.m_pointIds = {5, 6};
    const double known[3] = {0.25, -0.5, 2.0};
    // One relation per coordinate, under keys 10 to 12 to keep clear of key 1 above, together fix
    // feature 8 at (0.25, -0.5, 2).
    for (int type = 0; type < 3; ++type) {
        CydDPtRelation& r = s.facade.m_pointRelations[10 + type];
        r.m_type = type;
        r.m_state = 0;
        r.m_value = known[type];
        r.m_pointIds = {8};
    }
    // Axes and scale have to be settled before the relations within this one call, since non-zero
    // values are imposed without the test setting m_alignedToPoints itself.
    ASSERT_EQ(s.driver.ApplyFeatureConstraints(), 0);
    EXPECT_TRUE(s.driver.m_axesApplied);
    // The distance results from scaling and so gets a tolerance, while the imposed coordinates
    // below are assigned and must match exactly.
    EXPECT_NEAR(Distance(s.FeaturePosition(0), s.FeaturePosition(1)), 4.0, 1e-9);
    auto* five = dynamic_cast<CqvCalibEngine::PointNode*>(s.driver.m_features->GetSon(5));
    auto* six = dynamic_cast<CqvCalibEngine::PointNode*>(s.driver.m_features->GetSon(6));
    EXPECT_EQ(five->GetSon(2), six->GetSon(2));
    EXPECT_TRUE(IsLocked(five->GetSon(2)));
    EXPECT_EQ(s.FeaturePosition(6).z, 1.5);
    const CqvVect3<double> p8 = s.FeaturePosition(8);
    EXPECT_EQ(p8.x, 0.25);
    EXPECT_EQ(p8.y, -0.5);
    EXPECT_EQ(p8.z, 2.0);
    auto* eight = dynamic_cast<CqvCalibEngine::PointNode*>(s.driver.m_features->GetSon(8));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsLocked(eight->GetSon(i)));
}
