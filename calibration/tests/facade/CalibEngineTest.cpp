/*
 * Exercises the calibration engine directly, without a facade or a real minimiser run, through a
 * small subclass that answers its report callbacks. Each test builds its own engine, makes shot
 * nodes or syncs feature nodes first, and only then sets, shares, locks or clears values on them.
 * Checks read back both through the engine's calls and straight from its members, such as the node
 * tree, the lock table and the bounds. The integer calls tested here answer 0 on success and 1 for
 * an id that has no node, while the node makers answer true or false.
 */
#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/engine/CqvCalibEnginePointAccessor.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/nodes/CqvENodeTransfo3dDefault.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/tests/GraphTestSupport.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Stands in for the owner of a run: it keeps each RMS it is given and returns a preset answer, so
// a test can refuse to continue by setting answer to false.
class TestEngine : public CqvCalibEngine {
public:
    bool ReportRms(double rms) override {
        reported.push_back(rms);
        return answer;
    }
    bool ReportCount(int, int) override { return true; }
    std::vector<double> reported;
    bool answer = true;
};

// Every parameter of a shot set, so that the shot is initialised.
void Initialise(TestEngine& engine, int id) {
    // A fatal assertion here leaves only this helper, not the test that called it. The centre (1,
    // 2, 3) and the aspect ratio 1.0 are relied on later, when a test reads them back through a
    // camera.
    const double centre[3] = {1.0, 2.0, 3.0}, rotation[3] = {0.1, -0.2, 0.3}, principal[2] = {320.0, 240.0};
    const double focal = 800.0, aspect = 1.0, distortion = 0.0;
    ASSERT_EQ(engine.SetShotParameter(id, CqvENodeCamera::kOpticalCenter, centre), 0);
    ASSERT_EQ(engine.SetShotParameter(id, CqvENodeCamera::kRotation, rotation), 0);
    ASSERT_EQ(engine.SetShotParameter(id, CqvENodeCamera::kPrincipalPoint, principal), 0);
    ASSERT_EQ(engine.SetShotParameter(id, CqvENodeCamera::kFocalLength, &focal), 0);
    ASSERT_EQ(engine.SetShotParameter(id, CqvENodeCamera::kAspectRatio, &aspect), 0);
    ASSERT_EQ(engine.SetShotParameter(id, CqvENodeCamera::kDistortion, &distortion), 0);
}

// The shot must already have been made: callers use the result without a null check.
CqvNodeShot* ShotOf(TestEngine& engine, int id) {
    return dynamic_cast<CqvNodeShot*>(engine.m_shots->GetSon(id));
}

// The node must be a single editable value. For a vector parameter such as the optical centre,
// pass one component obtained from GetVectorComponentLeaf.
bool LockedLeaf(CqvENode* node) {
    return dynamic_cast<CqvEEditable*>(node)->IsLocked();
}

// Lives as long as the program, so the address handed to the shot makers outlasts every engine in
// these tests.
const FakeScanDevice g_device(V2(640, 480), V2(0, 0), 640, 480);

} // namespace

TEST(CalibEngine, ShotNodesAndSharedParameters) {
    TestEngine engine;
    // A -1 gives the shot its own node for that parameter; a shot id in the same place reuses that
    // shot's node.
    ASSERT_TRUE(engine.MakeShotNode(1, &g_device, -1, -1, -1, -1, -1, -1));
    // Shot 2 shares the focal length and the distortion of shot 1.
    ASSERT_TRUE(engine.MakeShotNode(2, &g_device, -1, -1, -1, 1, -1, 1));
    // Kept to show that a second request for id 1 is refused and also leaves the existing node in
    // place instead of replacing it.
    CqvENode* before = engine.m_shots->GetSon(1);
    EXPECT_FALSE(engine.MakeShotNode(1, &g_device, -1, -1, -1, -1, -1, -1));
    EXPECT_EQ(engine.m_shots->GetSon(1), before);

    CqvNodeShot* one = ShotOf(engine, 1);
    CqvNodeShot* two = ShotOf(engine, 2);
    // Comparing pointers proves that the node itself is shared; equal values in two separate nodes
    // would not.
    EXPECT_EQ(one->GetSon(CqvENodeCamera::kFocalLength), two->GetSon(CqvENodeCamera::kFocalLength));
    EXPECT_NE(one->GetSon(CqvENodeCamera::kOpticalCenter), two->GetSon(CqvENodeCamera::kOpticalCenter));
    EXPECT_STREQ(one->GetSon(CqvENodeCamera::kFocalLength)->GetName(), "focal length");
    EXPECT_STREQ(one->GetSon(CqvENodeCamera::kOpticalCenter)->GetName(), "optical center");
    EXPECT_FALSE(one->IsInitialized());

    Initialise(engine, 1);
    Initialise(engine, 2);
    // Both shots held 800 until now. Writing 1234 through shot 1 and reading it through shot 2
    // shows that the shared node carries the value.
    const double focal = 1234.0;
    ASSERT_EQ(engine.SetShotParameter(1, CqvENodeCamera::kFocalLength, &focal), 0);
    double read = 0.0;
    ASSERT_EQ(engine.GetShotParameter(2, CqvENodeCamera::kFocalLength, &read), 0);
    EXPECT_EQ(read, 1234.0);

    // Rotation vector and centre round trips; the camera carries them.
    const double rv[3] = {0.3, -0.1, 0.7};
    ASSERT_EQ(engine.SetShotParameter(2, CqvENodeCamera::kRotation, rv), 0);
    double back[3];
    ASSERT_EQ(engine.GetShotParameter(2, CqvENodeCamera::kRotation, back), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], rv[i], 1e-12);
    CqvDisto1Camera camera;
    ASSERT_EQ(engine.GetShotCamera(2, camera), 0);
    // With aspect ratio 1.0 the first intrinsic entry is the focal length itself. Column 3 of the
    // inverse matrix is the camera centre, here the (1, 2, 3) from Initialise.
    EXPECT_NEAR(camera.GetIntrinsic().a00, 1234.0, 1e-12);
    const CqvVect3<double> c = camera.GetInverseMatrix().GetColumn(3);
    EXPECT_NEAR(c.x, 1.0, 1e-12);
    EXPECT_NEAR(c.z, 3.0, 1e-12);

    std::set<int> ids;
    engine.CollectInitializedShotIds(ids);
    EXPECT_EQ(ids, (std::set<int>{1, 2}));
    EXPECT_EQ(engine.GetShotCamera(7, camera), 1);
    EXPECT_EQ(engine.SetShotParameter(7, 0, rv), 1);
}

TEST(CalibEngine, UninitialiseKeepsSharedParameters) {
    TestEngine engine;
    ASSERT_TRUE(engine.MakeShotNode(1, &g_device, -1, -1, -1, -1, -1, -1));
    ASSERT_TRUE(engine.MakeShotNode(2, &g_device, -1, -1, 1, 1, 1, 1));
    Initialise(engine, 1);
    Initialise(engine, 2);
    // Filled by hand so that the check below can see id 2 leave the set while id 1 stays.
    engine.m_initializedShots = {1, 2};
    // 2047 sets bits 0 to 10, so the focal length's bit 64 is included. Its node must still keep
    // its value because shot 1 uses it too; only what shot 2 owns alone, such as its optical
    // centre, is cleared.
    ASSERT_EQ(engine.UninitializeShot(2, 2047), 0);
    CqvNodeShot* two = ShotOf(engine, 2);
    EXPECT_FALSE(two->IsInitialized());
    EXPECT_FALSE(two->GetSon(CqvENodeCamera::kOpticalCenter)->IsInitialized());
    EXPECT_TRUE(two->GetSon(CqvENodeCamera::kFocalLength)->IsInitialized());
    EXPECT_TRUE(ShotOf(engine, 1)->IsInitialized());
    EXPECT_EQ(engine.m_initializedShots, (std::set<int>{1}));
    EXPECT_EQ(engine.m_shotStates[2], 0);
    EXPECT_EQ(engine.UninitializeShot(9, 1), 1);
}

TEST(CalibEngine, LockTableLocksSurviveAnUnlock) {
    TestEngine engine;
    ASSERT_TRUE(engine.MakeShotNode(4, &g_device, -1, -1, -1, -1, -1, -1));
    // The table entry needs the mask bit and a constraint stored under that same bit value; here
    // 64 stands for the focal length.
    CqvShotOptions& options = engine.m_lockTable.shots[4];
    options.m_mask = 64;
    options.m_constraints[64].kind = CqvParameterConstraint::Fixed;
    engine.m_lockTableShots.insert(4);
    ASSERT_EQ(engine.LockShotParameters(4, 2047, true, true), 0);
    CqvNodeShot* shot = ShotOf(engine, 4);
    EXPECT_TRUE(LockedLeaf(shot->GetSon(CqvENodeCamera::kFocalLength)));
    EXPECT_TRUE(engine.m_lockRecord.GetExcluded().count(shot->GetSon(CqvENodeCamera::kFocalLength)));
    // The same mask now unlocks everything except the focal length, which the table holds fixed.
    // The aspect ratio and the centre's components show that the unlock did take effect elsewhere.
    ASSERT_EQ(engine.LockShotParameters(4, 2047, false, false), 0);
    EXPECT_TRUE(LockedLeaf(shot->GetSon(CqvENodeCamera::kFocalLength)));
    EXPECT_FALSE(LockedLeaf(shot->GetSon(CqvENodeCamera::kAspectRatio)));
    EXPECT_FALSE(LockedLeaf(GetVectorComponentLeaf(shot->GetSon(CqvENodeCamera::kOpticalCenter), 2)));
    bool locked = false;
    ASSERT_EQ(engine.IsShotParameterLocked(4, CqvENodeCamera::kFocalLength, locked), 0);
    EXPECT_TRUE(locked);
    // Only the masked bits move.
    ASSERT_EQ(engine.LockShotParameters(4, 2 | 256, true, false), 0);
    // Bit 2 addresses component 1 of the optical centre, so component 0 stays free although it
    // belongs to the same vector.
    EXPECT_TRUE(LockedLeaf(GetVectorComponentLeaf(shot->GetSon(CqvENodeCamera::kOpticalCenter), 1)));
    EXPECT_FALSE(LockedLeaf(GetVectorComponentLeaf(shot->GetSon(CqvENodeCamera::kOpticalCenter), 0)));
    EXPECT_EQ(engine.LockShotParameters(5, 1, true, false), 1);
}

TEST(CalibEngine, LockTableBounds) {
    TestEngine engine;
    ASSERT_TRUE(engine.MakeShotNode(1, &g_device, -1, -1, -1, -1, -1, -1));
    CqvShotOptions& options = engine.m_lockTable.shots[1];
    // Two constraints of different kinds go to different places: the range on 64 becomes an entry
    // in m_bounds, the fixed value on 16 does not.
    options.m_mask = 64 | 16;
    options.m_constraints[64].kind = CqvParameterConstraint::Range;
    options.m_constraints[64].lower = 700.0;
    options.m_constraints[64].upper = 900.0;
    options.m_constraints[16].kind = CqvParameterConstraint::Fixed;
    options.GetParameterValue(16) = 0.25;
    engine.m_lockTableShots.insert(1);
    // Without m_constrainedCameras the table has no effect on the bounds, so the first call must
    // leave the map empty and the second, after the flag is set, fills it.
    engine.ApplyLockTableBounds();
    EXPECT_TRUE(engine.m_bounds.empty());
    engine.m_constrainedCameras = true;
    engine.ApplyLockTableBounds();
    CqvNodeShot* shot = ShotOf(engine, 1);
    ASSERT_EQ(engine.m_bounds.size(), 1u);
    const auto& [lower, upper] = engine.m_bounds.at(shot->GetSon(CqvENodeCamera::kFocalLength));
    EXPECT_EQ(lower, 700.0);
    EXPECT_EQ(upper, 900.0);
    // Rotation kind 0: the fixed angle goes to the modifier's clamp.
    auto* modifier = dynamic_cast<CqvENodeTransfo3dDefault*>(shot->GetSon(CqvENodeCamera::kModifier));
    ASSERT_NE(modifier, nullptr);
    // Bit 16 reaches the angle with index 1 only; index 0 has no constraint and must remain
    // unclamped.
    EXPECT_TRUE(modifier->IsAngleClamped(1));
    EXPECT_FALSE(modifier->IsAngleClamped(0));
}

TEST(CalibEngine, MinimizerIterationReportsRmsAndStops) {
    TestEngine engine;
    CqvEMinimizer minimizer(0.0, nullptr, nullptr);
    // The engine passes a refusal on through this pointer, so it has to be set before the
    // iterations below.
    engine.m_minimizer = &minimizer;
    // The RMS divides by the residual count, zeros included: sqrt((9 + 16) / 4) = 2.5.
    const double residuals[4] = {3.0, 4.0, 0.0, 0.0};
    EXPECT_TRUE(engine.MinimizerIteration(0, nullptr, 4, residuals));
    ASSERT_EQ(engine.reported.size(), 1u);
    EXPECT_DOUBLE_EQ(engine.reported[0], 2.5);
    EXPECT_FALSE(minimizer.IsStopRequested());
    // A refused report must show up twice, as a false return and as a stop request on the
    // minimiser.
    engine.answer = false;
    EXPECT_FALSE(engine.MinimizerIteration(0, nullptr, 4, residuals));
    EXPECT_TRUE(minimizer.IsStopRequested());
    // In quiet mode the report is skipped altogether: answer is still false, yet the iteration
    // returns true and the list stays at two entries.
    engine.m_quiet = true;
    EXPECT_TRUE(engine.MinimizerIteration(0, nullptr, 4, residuals));
    EXPECT_EQ(engine.reported.size(), 2u);
}

TEST(CalibEngine, FeatureOperations) {
    TestEngine engine;
    CqvObservationTable table;
    for (int feature : {1, 2, 3})
        table.AddObservation(0, feature, V2(1, 1));
    engine.m_observations = &table;
    engine.SyncFeatureNodes();
    std::set<int> ids;
    engine.CollectFeatureIds(ids);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3}));
    table.RemoveFeatureObservations(2);
    // Syncing works in both directions: feature 2 has lost its observations in the table, so its
    // node goes away.
    engine.SyncFeatureNode(2);
    ids.clear();
    engine.CollectFeatureIds(ids);
    EXPECT_EQ(ids, (std::set<int>{1, 3}));

    double value = 0.0;
    EXPECT_EQ(engine.GetFeatureCoordinate(1, 0, value), 1); // not initialised
    // Gives feature 1 the position (1.5, 2.5, 3.5) and feature 3 the position (-1, -2, -3); the
    // later checks use these numbers.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.SetFeatureCoordinate(1, i, 1.5 + i), 0);
        EXPECT_EQ(engine.SetFeatureCoordinate(3, i, -1.0 - i), 0);
    }
    // Coordinates run from 0 to 2, so index 3 is refused, as is feature 2, whose node was removed
    // above.
    EXPECT_EQ(engine.SetFeatureCoordinate(1, 3, 0.0), 1);
    EXPECT_EQ(engine.SetFeatureCoordinate(2, 0, 0.0), 1);
    CqvCalibEnginePointAccessor accessor(&engine);
    double point[3] = {0, 0, 0};
    ASSERT_EQ(accessor.GetPoint(1, point), 0);
    EXPECT_EQ(point[2], 3.5);
    EXPECT_EQ(accessor.GetPoint(2, point), 1);

    // Sharing checks every id before changing anything.
    EXPECT_EQ(engine.ShareFeatureCoordinate({1, 3, 2}, 1, 2), 1);
    // The refused call named features 1 and 3 before the absent 2. Reading -3 here, not 3.5, shows
    // that no partial sharing took place.
    EXPECT_EQ(engine.GetFeatureCoordinate(3, 2, value), 0);
    EXPECT_EQ(value, -3.0);
    ASSERT_EQ(engine.ShareFeatureCoordinate({1, 3}, 1, 2), 0);
    // Written through feature 1 and read through feature 3: after sharing, both have one third
    // coordinate.
    EXPECT_EQ(engine.SetFeatureCoordinate(1, 2, 9.0), 0);
    EXPECT_EQ(engine.GetFeatureCoordinate(3, 2, value), 0);
    EXPECT_EQ(value, 9.0);

    std::map<int, CqvVect3<double>> positions;
    engine.CollectFeaturePositions(positions);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[3].x, -1.0);
    // Clearing one coordinate is enough to drop the whole feature from the initialised ones.
    // Feature 1 keeps its place because coordinate 0 was not shared.
    EXPECT_EQ(engine.ClearFeatureCoordinateInit(3, 0), 0);
    ids.clear();
    engine.CollectInitializedFeatureIds(ids);
    EXPECT_EQ(ids, (std::set<int>{1}));
    EXPECT_EQ(engine.LockFeatureCoordinate(1, 0, true), 0);
    engine.RemoveAllFeatures();
    ids.clear();
    engine.CollectFeatureIds(ids);
    EXPECT_TRUE(ids.empty());
}

TEST(CalibEngine, PanoramicShot) {
    TestEngine engine;
    ASSERT_TRUE(engine.MakeShotNode(1, &g_device, -1, -1, -1, -1, -1, -1));
    // The 1 makes the panoramic shot reuse the optical centre node of shot 1, which therefore has
    // to exist first.
    ASSERT_TRUE(engine.MakePanoramicShotNode(2, &g_device, 1, -1));
    CqvNodeShot* shot = ShotOf(engine, 2);
    EXPECT_STREQ(shot->GetClassName(), "CqvNodePanoramicShot");
    EXPECT_EQ(shot->GetSon(CqvENodeCamera::kOpticalCenter),
              ShotOf(engine, 1)->GetSon(CqvENodeCamera::kOpticalCenter));
    double focal = 0.0, principal[2] = {0, 0};
    // Nothing has set these values: making the shot fills in focal length 1 and principal point
    // (0.5, 0.5), and also locks the principal point.
    ASSERT_EQ(engine.GetShotParameter(2, CqvENodeCamera::kFocalLength, &focal), 0);
    EXPECT_EQ(focal, 1.0);
    ASSERT_EQ(engine.GetShotParameter(2, CqvENodeCamera::kPrincipalPoint, principal), 0);
    EXPECT_EQ(principal[0], 0.5);
    EXPECT_EQ(principal[1], 0.5);
    bool locked = false;
    ASSERT_EQ(engine.IsShotParameterLocked(2, CqvENodeCamera::kPrincipalPoint, locked), 0);
    EXPECT_TRUE(locked);
    // An id already in use is refused here too, even though the sharing arguments differ from the
    // first call.
    EXPECT_FALSE(engine.MakePanoramicShotNode(2, &g_device, -1, -1));
}
