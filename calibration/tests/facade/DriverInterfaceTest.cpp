// The driver interface over the facade's containers, on one fixture.
#include "calibration/facade/CydDCalibDriverItf_Impl.h"
#include "calibration/facade/CydDTrack3DApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <vector>

namespace {

// Googletest builds a new fixture object for each test, so a test may change the containers freely
// without touching the next one. Only the namespace-scope recorder further down, g_answer and
// g_seen, outlives a test.
class DriverInterface : public ::testing::Test {
protected:
    void SetUp() override {
        // Sequences 5 (4 frames, camera 1) and 3 (2 frames, camera 2), in
        // the order (5, 3): shots 0-3 belong to 5, shots 4-5 to 3.
        api.m_sequenceOrder = {5, 3};
        api.m_sequences[5].m_frameCount = 4;
        api.m_sequences[5].m_cameraInfoId = 1;
        api.m_sequences[5].m_imageWidth = 640;
        api.m_sequences[5].m_imageHeight = 480;
        api.m_sequences[3].m_frameCount = 2;
        api.m_sequences[3].m_cameraInfoId = 2;
        api.m_sequences[3].m_imageWidth = 800;
        api.m_sequences[3].m_imageHeight = 600;
        // Indexing alone creates the default record, which is enough here: the tests look only at
        // whether ids 1 and 2 exist and where their records lie.
        api.m_cameraInfos[1];
        api.m_cameraInfos[2];

        // Point 10: computed only, seen in shots 0 and 2; 11: observed only,
        // in shot 4; 12: both, in shots 2 and 5.
        api.m_observations[10] = {{{0, {1, 1}}, {2, {2, 2}}}, true, false};
        api.m_observations[11] = {{{4, {3, 3}}}, false, true};
        api.m_observations[12] = {{{2, {4, 4}}, {5, {5, 5}}}, true, true};
        api.m_calibrationShots = {0, 2, 4};
    }
    CydDTrack3DApi api;
    // Initialised from api, so it must stay declared after it: members are constructed in the
    // order of their declaration.
    CydDCalibDriverItf_Impl& itf = *api.GetDriverInterface();
};

// Shot numbers run on through m_sequenceOrder, not through the sorted ids. Sequence 5 comes first
// with 4 frames, so sequence 3 starts at 4 and ends at 4 + 2 - 1 = 5.
TEST_F(DriverInterface, SequencesAndShotIndices) {
    EXPECT_EQ(itf.GetFirstShotIndex(5), 0);
    EXPECT_EQ(itf.GetFirstShotIndex(3), 4);
    EXPECT_EQ(itf.GetLastShotIndex(3), 5);
    EXPECT_EQ(itf.GetLastShotIndex(5), 3);
    EXPECT_EQ(itf.GetFirstShotIndex(9), -1);
    EXPECT_EQ(itf.GetLastShotIndex(9), -1);
    EXPECT_EQ(itf.GetSequenceCameraInfo(9), -1);
    EXPECT_EQ(itf.GetSequenceCameraInfo(3), 2);
    // Unlike GetFirstShotIndex, which answers -1, this one gives an unknown sequence the total of
    // all frames, 4 + 2 = 6.
    EXPECT_EQ(itf.SequenceStartIndex(9), 6);

    // Started at 0 so that the -1 seen below must have been written by the call for the unknown
    // sequence.
    int width = 0, height = 0;
    itf.GetSequenceImageSize(9, width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    itf.GetSequenceImageSize(3, width, height);
    EXPECT_EQ(width, 800);

    // The 7 put in beforehand shows that GetSequenceIds replaces the content of its output. The 99
    // in the next set shows the opposite for CollectShotsOfCameraInfo, which adds to what is
    // there.
    std::vector<int> ids{7};
    itf.GetSequenceIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{5, 3}));
    std::set<int> shots{99};
    itf.CollectShotsOfCameraInfo(2, shots);
    EXPECT_EQ(shots, (std::set<int>{4, 5, 99}));
    std::set<int> sequences;
    itf.CollectSequencesOfCameraInfo(1, sequences);
    EXPECT_EQ(sequences, std::set<int>{5});

    // The scan device of a shot is the sequence that owns it.
    struct Row {
        int shot;
        const CydDImgSeqInfo* device;
    };
    // Devices are compared by address, so the interface must hand out the facade's own records and
    // not copies. The rows cover both sides of the border between the sequences (3 and 4), the
    // first number past the end (6) and a negative one.
    const Row rows[] = {{0, &api.m_sequences[5]},
                        {3, &api.m_sequences[5]},
                        {4, &api.m_sequences[3]},
                        {5, &api.m_sequences[3]},
                        {6, nullptr},
                        {-1, nullptr}};
    for (const Row& row : rows)
        EXPECT_EQ(itf.GetScanDevice(row.shot), row.device) << "shot " << row.shot;
}

// Filter 0 keeps the computed points (10 and 12), 1 the observed ones (11 and 12), 2 those that
// are both (12), and 3 keeps all three. An unknown filter such as 7 gives an empty result.
// Restricting keeps only positions in the calibration shots 0, 2 and 4, so point 12 loses its
// position in shot 5.
TEST_F(DriverInterface, ObservationFilters) {
    struct Case {
        int filter;
        bool restrict;
        CqvCalibDriver_Itf::ObservationsByShot expected;
    };
    const Case cases[] = {
        {0, false, {{0, {{10, {1, 1}}}}, {2, {{10, {2, 2}}, {12, {4, 4}}}}, {5, {{12, {5, 5}}}}}},
        {1, false, {{2, {{12, {4, 4}}}}, {4, {{11, {3, 3}}}}, {5, {{12, {5, 5}}}}}},
        {2, false, {{2, {{12, {4, 4}}}}, {5, {{12, {5, 5}}}}}},
        {3, true, {{0, {{10, {1, 1}}}}, {2, {{10, {2, 2}}, {12, {4, 4}}}}, {4, {{11, {3, 3}}}}}},
        {7, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "filter " << c.filter << (c.restrict ? " restricted" : ""));
        CqvCalibDriver_Itf::ObservationsByShot out;
        itf.GetObservationsByShot(out, c.filter, c.restrict, 0);
        // Sizes and keys are asserted before out is indexed, because operator[] would insert a
        // missing shot or point and hide its absence. Comparing x is enough, since x and y are
        // equal in every position of the fixture.
        ASSERT_EQ(out.size(), c.expected.size());
        for (const auto& [shot, points] : c.expected) {
            ASSERT_EQ(out.count(shot), 1u) << "shot " << shot;
            ASSERT_EQ(out[shot].size(), points.size());
            for (const auto& [point, position] : points)
                EXPECT_EQ(out[shot][point].x, position.x);
        }
    }

    // Ids without an observation record stay; those failing the filter go.
    std::set<int> points{10, 11, 12, 99};
    // Filter 1 wants observed points, so 10, which is computed only, goes, while 99 stays for want
    // of a record.
    itf.RemoveExcludedPoints(points, 1, 0);
    EXPECT_EQ(points, (std::set<int>{11, 12, 99}));
    // Among many records a few points are looked up one by one: the same
    // answer as walking all of them.
    for (int id = 100; id < 180; ++id)
        api.m_observations[id] = {{{1, {1, 1}}}, id % 2 == 0, true};
    // Five ids against 83 records in the one call and 84 ids in the other, so that the sizes call
    // for both ways of looking up.
    for (int filter : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "filter " << filter);
        std::set<int> few{10, 11, 100, 101, 99};
        itf.RemoveExcludedPoints(few, filter, 0);
        // Id 99 has no record, so the loop over the records can't supply it and it is put in by
        // hand.
        std::set<int> all{99};
        for (const auto& [id, record] : api.m_observations)
            all.insert(id);
        itf.RemoveExcludedPoints(all, filter, 0);
        std::set<int> expected;
        for (int id : {10, 11, 100, 101, 99})
            if (all.count(id))
                expected.insert(id);
        EXPECT_EQ(few, expected);
        EXPECT_EQ(few.count(99), 1u);
        // Point 101 is odd and therefore observed but not computed: it passes filter 1 and fails
        // filters 0 and 2.
        EXPECT_EQ(few.count(101), filter == 1 ? 1u : 0u);
    }
}

// A position farther outside its image than the image's own size is no
// image position; the limits follow the owning sequence's image size.
TEST_F(DriverInterface, PositionsFarOutsideTheImageAreLeftOut) {
    struct Row {
        int shot;
        CqvVect2<double> position;
        bool usable;
    };
    // The limits are inclusive and reach one image size beyond each edge. For 640 x 480, x runs
    // from -640 to 1280 and y from -480 to 960. Shot 4 belongs to the 800 x 600 sequence, so 1600
    // passes and 1601 does not. Shot 6 has no sequence and thus no limit, and a NaN is refused.
    const Row rows[] = {
        {0, {-640.0, -480.0}, true}, {0, {1280.0, 960.0}, true}, {0, {-641.0, 100.0}, false},
        {0, {100.0, 960.5}, false},  {0, {1e6, -1e6}, false},    {4, {1600.0, 1200.0}, true},
        {4, {1601.0, 0.0}, false},   {6, {1e6, 1e6}, true},      {0, {std::nan(""), 1.0}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(itf.IsUsablePosition(row.shot, row.position), row.usable)
            << "shot " << row.shot << " at " << row.position.x << ", " << row.position.y;

    // Only this one position of point 12 is bad. Its position in shot 2 must survive, as the check
    // is made for each position and not for the whole point.
    api.m_observations[12].m_positions[0] = {1e6, -1e6};
    CqvCalibDriver_Itf::ObservationsByShot out;
    ::testing::internal::CaptureStderr();
    // Both calls lie inside one capture, so a message repeated by the second call would be found
    // below.
    itf.GetObservationsByShot(out, 3, false, 0);
    itf.GetObservationsByShot(out, 3, false, 0);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(out[0].count(12));
    EXPECT_TRUE(out[2].count(12));
    // Said once, naming the point and the shot.
    EXPECT_NE(message.find("point 12 in shot 0"), std::string::npos) << message;
    // The second search starts one character after the first hit; npos therefore means that the
    // point is named exactly once.
    EXPECT_EQ(message.find("point 12", message.find("point 12") + 1), std::string::npos) << message;
}

TEST_F(DriverInterface, ShotSetsAndTheirEnds) {
    // The end is one past the last calibration shot: {0, 2, 4} gives 0 and 5. An empty set gives 0
    // and 0, so a loop from first to end does nothing.
    EXPECT_EQ(itf.GetFirstCalibrationShot(), 0);
    EXPECT_EQ(itf.GetCalibrationShotEnd(), 5);
    api.m_calibrationShots.clear();
    EXPECT_EQ(itf.GetFirstCalibrationShot(), 0);
    EXPECT_EQ(itf.GetCalibrationShotEnd(), 0);
    api.m_keyShots = {1, 3};
    // The 8 must be gone afterwards: GetKeyShots replaces the content of the set.
    std::set<int> keys{8};
    itf.GetKeyShots(keys);
    EXPECT_EQ(keys, (std::set<int>{1, 3}));
    int first = 0, second = 0;
    itf.GetInitialShotPair(first, second);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
}

TEST_F(DriverInterface, ConstraintAndRelationSelection) {
    api.m_cameraConstraints[1].m_kind = 11;
    api.m_cameraConstraints[1].m_cameraInfoId = 1;
    api.m_cameraConstraints[1].m_shots = {0, 1};
    api.m_cameraConstraints[2].m_kind = 12;
    api.m_cameraConstraints[2].m_cameraInfoId = 2;
    api.m_cameraConstraints[2].m_shots = {4};
    const std::set<int> shotZero{0};
    // Each criterion is a switch followed by its value, and a value counts only while its switch
    // is on.
    struct ConstraintCase {
        bool byKind;
        int kind;
        bool byInfo;
        int info;
        bool restrict;
        const std::set<int>* shots;
        std::set<int> expected;
    };
    // Constraint 1 is chosen for shot 0 because its shots {0, 1} overlap the given set; it need
    // not match it. Restricting with a null set selects nothing, which differs from not
    // restricting at all.
    const ConstraintCase constraintCases[] = {
        {false, 0, false, 0, false, nullptr, {1, 2}}, {true, 12, false, 0, false, nullptr, {2}},
        {false, 0, true, 1, false, nullptr, {1}},     {false, 0, false, 0, true, &shotZero, {1}},
        {false, 0, false, 0, true, nullptr, {}},
    };
    for (const ConstraintCase& c : constraintCases) {
        std::set<int> ids;
        itf.SelectCameraConstraints(c.byKind, c.kind, c.byInfo, c.info, c.restrict, c.shots, ids);
        EXPECT_EQ(ids, c.expected);
    }
    EXPECT_EQ(itf.GetCameraConstraint(2), &api.m_cameraConstraints[2]);
    EXPECT_EQ(itf.GetCameraConstraint(3), nullptr);
    std::map<int, CqvCameraConstraint_Itf*> constraints;
    itf.GetCameraConstraints(constraints);
    EXPECT_EQ(constraints.size(), 2u);

    api.m_pointRelations[1].m_type = 0;
    api.m_pointRelations[1].m_pointIds = {7, 8};
    api.m_pointRelations[2].m_type = 4;
    api.m_pointRelations[2].m_pointIds = {9};
    const std::vector<int> pointNine{9};
    std::set<int> ids;
    itf.SelectPointRelations(true, 4, false, nullptr, ids);
    EXPECT_EQ(ids, std::set<int>{2});
    ids.clear();
    itf.SelectPointRelations(false, 0, true, &pointNine, ids);
    EXPECT_EQ(ids, std::set<int>{2});
    EXPECT_EQ(itf.GetPointRelation(1), &api.m_pointRelations[1]);
    EXPECT_EQ(itf.GetPointRelation(5), nullptr);
    EXPECT_EQ(itf.GetCameraInfo(2), &api.m_cameraInfos[2]);
    EXPECT_EQ(itf.GetCameraInfo(3), nullptr);
}

// Relation types 0, 1 and 2 fix x, y and z of their points. A point is reported only when all
// three coordinates are given.
TEST_F(DriverInterface, KnownPoints) {
    auto relation = [](int type, int state, double value, bool enabled) {
        CydDPtRelation r;
        r.m_type = type;
        r.m_state = state;
        r.m_value = value;
        r.m_pointIds = {7};
        r.m_enabled = enabled;
        return r;
    };
    api.m_pointRelations[1] = relation(0, 0, 1.0, true);
    api.m_pointRelations[2] = relation(1, 1, 2.0, true);
    api.m_pointRelations[3] = relation(2, 0, 3.0, true);
    // The entry for 99 is there to be removed: each call starts its output afresh. With the flag
    // true, the mixed states 0, 1, 0 don't make a known point; with false they do.
    std::map<int, CqvVect3<double>> known{{99, {}}};
    itf.GetKnownPoints(known, true);
    EXPECT_TRUE(known.empty());
    itf.GetKnownPoints(known, false);
    ASSERT_EQ(known.count(7), 1u);
    EXPECT_EQ(known[7].x, 1.0);
    EXPECT_EQ(known[7].y, 2.0);
    EXPECT_EQ(known[7].z, 3.0);

    // A disabled relation or one of another type gives nothing; a later
    // relation overwrites an earlier one.
    api.m_pointRelations[3].m_enabled = false;
    // Without z only x and y are left, so the point disappears altogether instead of being given
    // with a made-up coordinate.
    itf.GetKnownPoints(known, false);
    EXPECT_TRUE(known.empty());
    api.m_pointRelations[4] = relation(2, 0, 4.0, true);
    api.m_pointRelations[5] = relation(4, 0, 9.0, true);
    // Point 7 is complete again, with z = 4 from relation 4. The value 9 of the type 4 relation
    // reaches no coordinate.
    itf.GetKnownPoints(known, false);
    EXPECT_EQ(known[7].z, 4.0);
}

// The callback is a plain function and can't carry state, so its answer and the records it saw
// live here. Records are copied, which keeps the later checks independent of the caller's object.
unsigned char g_answer = 1;
std::vector<CydDProgressInfo> g_seen;
unsigned char Record(CydDProgressInfo* info) {
    g_seen.push_back(*info);
    return g_answer;
}

TEST_F(DriverInterface, ProgressAndPhases) {
    CqvCalibProgress progress;
    progress.m_phase = 4;
    progress.m_rms = 0.5;
    progress.m_hasRms = true;
    progress.m_done = 3;
    progress.m_remaining = 7;
    progress.m_coordSystemStatus = 14;
    // Emptied because it is shared by the whole program. Without a callback, ReportProgress
    // answers true, meaning go on.
    g_seen.clear();
    EXPECT_TRUE(itf.ReportProgress(&progress));
    EXPECT_TRUE(g_seen.empty());

    itf.SetProgressCallback(&Record);
    // An answer of 0 comes back as false, the request to stop. The record still arrives, with
    // phase 4 mapped to 2 and the single status 14 split into two separate flags.
    g_answer = 0;
    EXPECT_FALSE(itf.ReportProgress(&progress));
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].m_phase, 2);
    EXPECT_EQ(g_seen[0].m_rms, 0.5);
    EXPECT_EQ(g_seen[0].m_remaining, 7);
    EXPECT_TRUE(g_seen[0].m_alignmentSucceeded);
    EXPECT_FALSE(g_seen[0].m_coordSystemSucceeded);
    g_answer = 1;
    EXPECT_TRUE(itf.ReportProgress(&progress));

    // Phases 1 to 3 fall together on 1 and the next three move down by two; 7 and -1 pass through
    // unchanged.
    const int expected[9][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 7}, {-1, -1}};
    for (const auto& row : expected)
        EXPECT_EQ(CydDCalibDriverItf_Impl::MapPhase(row[0]), row[1]) << row[0];
}

TEST_F(DriverInterface, ResultSinks) {
    // The rotation is a quarter turn about z. Focal length 800 and aspect ratio 1.1 must come back
    // as a11 = 800 * 1.1 = 880.
    const CqvDisto1Camera camera(CqvVect3<double>(1, 2, 3), CqvMatrix33(0, -1, 0, 1, 0, 0, 0, 0, 1), 800, 1.1,
                                 320, 240, 0.01);
    itf.StoreCamera(4, camera);
    // Storing the same shot again replaces its entry, so the count stays 1.
    itf.StoreCamera(4, camera);
    ASSERT_EQ(api.m_result.m_cameras.size(), 1u);
    EXPECT_DOUBLE_EQ(api.m_result.m_cameras[4].m_center[2], 3.0);
    std::map<int, CqvDisto1Camera> cameras;
    itf.GetStoredCameras(cameras);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_NEAR(cameras[4].GetIntrinsic().a11, 880.0, 1e-9);
    itf.ClearCameras();
    EXPECT_TRUE(api.m_result.m_cameras.empty());

    const CqvVect3<double> point(4, 5, 6);
    itf.StorePoint(12, &point, -1);
    // A null position stores nothing, which leaves point 12 as the only entry.
    itf.StorePoint(13, nullptr, -1);
    std::map<int, CqvVect3<double>> points;
    itf.GetStoredPoints(points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[12].y, 5.0);
    itf.ClearPoints();
    EXPECT_TRUE(api.m_result.m_points.empty());
}

TEST(Facade, CoordinateSystemRecordIsOwnedOnce) {
    CydDTrack3DApi api;
    ASSERT_NE(api.m_coordSystem, nullptr);
    EXPECT_EQ(api.GetDriverInterface()->GetCoordSystem(), api.m_coordSystem.get());
    EXPECT_EQ(api.m_coordSystem->Validate(), 1);
    // Installing another record frees the default one; the facade frees the
    // last one (AddressSanitizer sees both).
    auto own = std::make_unique<CydDCoordSystem>();
    own->SetOrigin(4);
    // The interface must read the current record on every call. A pointer kept from before this
    // assignment would refer to a freed object.
    api.m_coordSystem = std::move(own);
    EXPECT_EQ(api.GetDriverInterface()->GetCoordSystem()->GetOrigin(), 4);
    EXPECT_EQ(api.m_runOption, -1);
    EXPECT_EQ(api.m_shotCount, -1);
    EXPECT_EQ(api.m_initialShotPair[0], -1);
}

} // namespace
