/*
 * Runs the calibration driver's stages one at a time on synthetic scenes whose true cameras and
 * points are known. A test builds a DriverScene, puts some shots or features at the truth or a
 * little beside it, calls one stage, and compares its return code and the resulting poses with the
 * truth. Changes to the facade's containers must come before Build, while values and locks are set
 * on the graph after it. Snapshots of the locks show that a stage puts back what it locked for its
 * own work. The answers queued in the scene's interface let a test stop a stage at a chosen
 * progress report.
 */
#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/tests/DriverScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

constexpr double kPi = 3.14159265358979323846;

// A son that is no shot gives null through the dynamic_cast. The callers use the result directly,
// so id must be a shot of the built scene.
CqvNodeShot* ShotNode(CqvCalibDriver& d, int id) {
    return dynamic_cast<CqvNodeShot*>(d.m_shots->GetSon(id));
}

// The flags word of every node below both composites.
std::map<const CqvENode*, std::uint32_t> AllFlags(CqvCalibDriver& d) {
    std::map<const CqvENode*, std::uint32_t> flags;
    // The stack replaces recursion: a node is taken off, noted, and its sons are pushed, whichever
    // of the two composite kinds holds them.
    std::vector<CqvENode*> stack{d.m_shots, d.m_features};
    while (!stack.empty()) {
        CqvENode* node = stack.back();
        stack.pop_back();
        // Only the kLocked bit is kept, so other flags may change without making two snapshots
        // differ. A failed emplace means the node was already met; parameters shared by several
        // shots are thus walked once.
        if (!node || !flags.emplace(node, node->GetFlags() & CqvENode::kLocked).second)
            continue;
        if (auto* vector = dynamic_cast<CqvENodeCompositeVector*>(node))
            for (int i = 0; i < vector->GetSonCount(); ++i)
                stack.push_back(vector->GetSon(i));
        if (auto* map = dynamic_cast<CqvENodeCompositeMap*>(node))
            for (const auto& [id, son] : map->GetSons())
                stack.push_back(son);
    }
    return flags;
}

// Moves a shot's centre and turns it a little.
void Perturb(DriverScene& s, int shot) {
    // Starts from the truth and not from the current values, so calling it twice doesn't add up.
    // The centre moves by about 0.2 and the turn is 0.03 rad, near enough for a refinement to find
    // its way back.
    const SyntheticShot& truth = s.scene.shots[static_cast<std::size_t>(shot)];
    const V3 c = truth.centre + V3(0.15, -0.1, 0.08);
    const double centre[3] = {c.x, c.y, c.z};
    V3 v;
    RotationToParameters(0, RotationAbout(V3(1, 2, -1), 0.03) * truth.rotation, v);
    const double rv[3] = {v.x, v.y, v.z};
    s.driver.SetShotParameter(shot, CqvENodeCamera::kOpticalCenter, centre);
    s.driver.SetShotParameter(shot, CqvENodeCamera::kRotation, rv);
}

// One tolerance serves both checks, as a length for the centre and in radians for the rotation.
void ExpectShotAtTruth(DriverScene& s, int shot, double tolerance) {
    const SyntheticShot& truth = s.scene.shots[static_cast<std::size_t>(shot)];
    EXPECT_LT(Distance(s.Centre(shot), truth.centre), tolerance) << "shot " << shot;
    EXPECT_LT(RotationAngleBetween(s.Rotation(shot), truth.rotation), tolerance) << "shot " << shot;
}

} // namespace

// Both camera modes must give the same poses through the scene's accessors, although in mode 1 the
// rotation node stores the transposed matrix.
TEST(DriverStages, OrientPairRecoversTheSecondPoseUpToScale) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        DriverScene s("ring");
        s.driver.m_cameraMode = mode;
        s.Build();
        ASSERT_EQ(s.driver.OrientPair(0, 1, s.AllFeatures(), false), 0);
        const SyntheticShot& a = s.scene.shots[0];
        const SyntheticShot& b = s.scene.shots[1];
        // B relative to A: R_B R_A^T, centre R_A (C_B - C_A) up to scale.
        const CqvMatrix33 relative = b.rotation * Transpose3x3(a.rotation);
        // The baseline is turned into the axes of shot 0 and scaled to length 1. An image pair
        // fixes only the direction between its centres, so the driver sets their distance to 1.
        V3 direction = a.rotation.Transform(b.centre - a.centre);
        direction = direction * (1.0 / std::sqrt(direction.Dot(direction)));
        // The first shot of the pair defines the frame: identity rotation, centre at the origin.
        EXPECT_LT(RotationAngleBetween(s.Rotation(0), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1)), 1e-12);
        EXPECT_LT(std::sqrt(s.Centre(0).Dot(s.Centre(0))), 1e-12);
        EXPECT_LT(RotationAngleBetween(s.Rotation(1), relative), 1e-7);
        const V3 c = s.Centre(1);
        EXPECT_NEAR(std::sqrt(c.Dot(c)), 1.0, 1e-9);
        EXPECT_LT(Distance(c, direction), 1e-7);
        // The node itself holds R^T when the rotations are transposed.
        auto* node =
            dynamic_cast<CqvENodeGeneral3Rotation*>(ShotNode(s.driver, 1)->GetSon(CqvENodeCamera::kRotation));
        // The node's matrix is derived from its parameters, so it is evaluated before the raw data
        // is read.
        node->Evaluate();
        const CqvMatrix33 raw = *node->CqvEDataHolder<CqvEMatrixRot3>::GetData();
        EXPECT_LT(RotationAngleBetween(raw, mode ? Transpose3x3(relative) : relative), 1e-7);
    }
}

// Code 1 stands for an unknown shot, 4 for too few features and 3 for a focal length that is not
// known. After a failure the second shot must stay uninitialised, so that later stages don't take
// it for oriented.
TEST(DriverStages, OrientPairCodes) {
    DriverScene s("ring");
    s.Build();
    EXPECT_EQ(s.driver.OrientPair(0, 42, s.AllFeatures(), false), 1);
    EXPECT_EQ(s.driver.OrientPair(0, 1, {}, false), 4);
    // Rotation only: both centres stay at the origin.
    ASSERT_EQ(s.driver.OrientPair(0, 1, s.AllFeatures(), true), 0);
    EXPECT_LT(std::sqrt(s.Centre(1).Dot(s.Centre(1))), 1e-15);
    CameraStates unknownFocal;
    unknownFocal.focal = 2;
    DriverScene u("ring", unknownFocal);
    u.Build();
    EXPECT_EQ(u.driver.OrientPair(0, 1, u.AllFeatures(), false), 3);
    EXPECT_FALSE(ShotNode(u.driver, 1)->IsInitialized());
}

TEST(DriverStages, ResectionWithKnownIntrinsics) {
    DriverScene s("ring");
    s.Build();
    const std::vector<int> seen = [&] {
        std::vector<int> ids;
        for (const auto& [id, p] : s.scene.Pixels(2, false))
            ids.push_back(id);
        return ids;
    }();
    // The test indexes up to seen[7], hence at least eight markers visible in shot 2.
    ASSERT_GE(seen.size(), 8u);
    // Three features are too few; four are enough for the pose.
    for (int i = 0; i < 3; ++i)
        s.SetFeatureTruth(seen[static_cast<std::size_t>(i * 2)]);
    EXPECT_EQ(s.driver.ResectShot(2), 4);
    EXPECT_FALSE(ShotNode(s.driver, 2)->IsInitialized());
    s.SetFeatureTruth(seen[7]);
    // The unknown shot 99 is passed over and doesn't turn the success of shot 2 into a failure.
    ASSERT_EQ(s.driver.ResectShots({2, 99}), 0);
    // The distortion is removed before the pose estimate.
    ExpectShotAtTruth(s, 2, 1e-6);
    EXPECT_NEAR(s.MeanResidualOf({2}, s.AllFeatures()), 0.0, 1e-5);
    // An initialised shot is left alone.
    const V3 before = s.Centre(2);
    EXPECT_EQ(s.driver.ResectShots({2}), 0);
    // Compared with exactly zero: the second call must not recompute the pose, not even to nearly
    // the same value.
    EXPECT_EQ(Distance(before, s.Centre(2)), 0.0);
    EXPECT_EQ(s.driver.ResectShotFromFeatures(5, {}), 4);
    EXPECT_EQ(s.driver.ResectShotFromFeatures(42, s.AllFeatures()), 1);
}

// With focal length, aspect ratio and principal point unknown, the whole projection is estimated,
// which has 11 unknowns up to scale. Five points give 10 equations and are refused with code 4;
// the sixth brings them to 12.
TEST(DriverStages, ResectionWithUnknownIntrinsics) {
    CameraStates states;
    states.focal = 2;
    states.aspect = 2;
    states.principal = 2;
    DriverScene s("box", states, false, true);
    s.Build();
    std::vector<int> seen;
    for (const auto& [id, p] : s.scene.Pixels(3, false))
        seen.push_back(id);
    ASSERT_GE(seen.size(), 10u);
    for (int i = 0; i < 5; ++i)
        s.SetFeatureTruth(seen[static_cast<std::size_t>(i)]);
    EXPECT_EQ(s.driver.ResectShot(3), 4);
    s.SetFeatureTruth(seen[5]);
    ASSERT_EQ(s.driver.ResectShot(3), 0);
    ExpectShotAtTruth(s, 3, 1e-7);
    const CqvDisto1Camera camera = s.Camera(3);
    // The camera returns pixels: a00 is the focal length and a11 is the focal length times the
    // aspect ratio.
    EXPECT_NEAR(camera.GetIntrinsic().a00, s.scene.focal, 1e-5);
    EXPECT_NEAR(camera.GetIntrinsic().a11, s.scene.focal * s.scene.aspect, 1e-5);
    EXPECT_NEAR(camera.GetIntrinsic().a02, s.scene.cx, 1e-5);
    EXPECT_NEAR(camera.GetIntrinsic().a12, s.scene.cy, 1e-5);

    // Locked focal length and aspect ratio keep their values; the pose and
    // the principal point come from the estimate.
    CameraStates locked = states;
    locked.focal = 0;
    locked.aspect = 0;
    DriverScene t("box", locked, false, true);
    // Makes the film back 1.1 image widths wide. The stored focal length is then focal / (1.1 *
    // width), so mixing up the two widths would show.
    t.facade.m_cameraInfos[0].m_filmBackWidth = t.scene.width * 1.1;
    t.Build();
    for (int id : seen)
        t.SetFeatureTruth(id);
    ASSERT_EQ(t.driver.ResectShot(3), 0);
    double focal = 0.0, aspect = 0.0, principal[2] = {0.0, 0.0};
    t.driver.GetShotParameter(3, CqvENodeCamera::kFocalLength, &focal);
    t.driver.GetShotParameter(3, CqvENodeCamera::kAspectRatio, &aspect);
    t.driver.GetShotParameter(3, CqvENodeCamera::kPrincipalPoint, principal);
    // Exact equality, because a locked value must not be written again, even with an estimate that
    // agrees to many digits. The principal point below is estimated and gets a tolerance.
    EXPECT_EQ(focal, t.scene.focal / (t.scene.width * 1.1));
    EXPECT_EQ(aspect, t.scene.aspect * t.scene.width / t.scene.height);
    EXPECT_NEAR(principal[0], t.scene.cx / t.scene.width, 1e-8);
    ExpectShotAtTruth(t, 3, 1e-7);
}

TEST(DriverStages, InterpolationFillsTheMiddleOfASequence) {
    DriverScene s("ring", CameraStates(), true);
    s.Build();
    // Shots 3 and 7 get no values: one lies between keys, the other after the last key.
    for (int shot : {0, 1, 2, 4, 5, 6})
        s.SetShotTruth(shot);
    // Without any key shot there is nothing to interpolate from, and the call returns 1.
    EXPECT_EQ(s.driver.InterpolateSequenceShots({3}, {}), 1);
    ASSERT_EQ(s.driver.InterpolateSequenceShots({3, 7}, {0, 1, 2, 4, 5, 6}), 0);
    // Eight shots on a ring of radius 10, 45 degrees apart: the chord
    // between the neighbours passes 2.9 from the ring, the spline within 0.7.
    const SyntheticShot& truth = s.scene.shots[3];
    EXPECT_LT(Distance(s.Centre(3), truth.centre), 0.7);
    EXPECT_LT(RotationAngleBetween(s.Rotation(3), truth.rotation), 2.0 * kPi / 180.0);
    // Beyond the last key the values are held.
    EXPECT_LT(Distance(s.Centre(7), s.scene.shots[6].centre), 1e-12);
    // Targets that have every value count as nothing set.
    EXPECT_EQ(s.driver.InterpolateSequenceShots({3}, {0, 1, 2, 4, 5, 6}), 1);
}

TEST(DriverStages, RefineShotsOneByOneRestoresLocksAndListsFailures) {
    DriverScene s("ring");
    s.Build();
    s.SetAllTruth();
    CqvCalibDriver& d = s.driver;
    // A lock set by the caller. It is part of the snapshot below and must survive, so the stage
    // can't simply unlock everything when it ends.
    d.LockFeatureCoordinate(0, 0, true);
    Perturb(s, 2);
    Perturb(s, 3);
    const auto flags = AllFlags(d);
    std::set<int> failed;
    ASSERT_EQ(d.RefineShots({2, 3}, s.AllFeatures(), failed, true, false), 0);
    EXPECT_TRUE(failed.empty());
    ExpectShotAtTruth(s, 2, 1e-4);
    ExpectShotAtTruth(s, 3, 1e-4);
    EXPECT_EQ(d.m_shotStates[2], 1);
    EXPECT_EQ(d.m_shotStates[3], 1);
    EXPECT_EQ(AllFlags(d), flags);
    ASSERT_EQ(s.itf.records.size() >= 2, true);
    const CqvCalibProgress& last = s.itf.records.back();
    // The report sent after a shot doesn't count that shot yet: after the second of two it says 1
    // done and 1 remaining.
    EXPECT_EQ(last.m_done, 1);
    EXPECT_EQ(last.m_remaining, 1);

    // Two markers give four rows for six pose parameters: listed as failed.
    std::vector<int> seen;
    for (const auto& [id, p] : s.scene.Pixels(4, false))
        seen.push_back(id);
    const std::set<int> two{seen[0], seen[1]};
    failed.clear();
    // Returns 1 because no shot was refined. The locks must come back on this path as well.
    EXPECT_EQ(d.RefineShots({4}, two, failed, false, false), 1);
    EXPECT_EQ(failed, std::set<int>{4});
    EXPECT_EQ(AllFlags(d), flags);
    // Free mask: only the centre moves.
    Perturb(s, 5);
    const CqvMatrix33 turned = s.Rotation(5);
    failed.clear();
    // Mask 7 is 1 + 2 + 4, the three centre coordinates. The rotation stays at its perturbed
    // value, which is why it is compared with the one read just before.
    ASSERT_EQ(d.RefineShotsOneByOne({5}, s.AllFeatures(), 7, failed, false, false), 0);
    EXPECT_LT(RotationAngleBetween(s.Rotation(5), turned), 1e-15);
    EXPECT_EQ(AllFlags(d), flags);
    // Empty set: nothing minimised.
    EXPECT_EQ(d.RefineShots({}, s.AllFeatures(), failed, true, false), 1);

    // A stop from the minimiser: the shot is not refined and not listed.
    Perturb(s, 6);
    Perturb(s, 7);
    // The first progress report is answered with stop; here it comes from within the minimisation
    // of shot 6.
    s.itf.answers = {false};
    failed.clear();
    EXPECT_EQ(d.RefineShots({6, 7}, s.AllFeatures(), failed, true, false), 2);
    EXPECT_TRUE(d.IsCancelled());
    EXPECT_TRUE(failed.empty());
    // Perturb moved the centre by about 0.2, so a distance above 0.1 means that the broken-off
    // minimisation left no refined pose.
    EXPECT_GT(Distance(s.Centre(6), s.scene.shots[6].centre), 0.1);
    EXPECT_EQ(AllFlags(d), flags);
    // A stop at the first count report (the RMS is not reported while
    // quiet) ends the loop after the first shot.
    d.m_quiet = true;
    s.itf.answers = {false};
    EXPECT_EQ(d.RefineShots({6, 7}, s.AllFeatures(), failed, true, false), 2);
    // Shot 6 was finished before the stop and keeps its result, while shot 7 was never reached.
    ExpectShotAtTruth(s, 6, 1e-4);
    EXPECT_GT(Distance(s.Centre(7), s.scene.shots[7].centre), 0.1);
    EXPECT_EQ(s.itf.records.back().m_done, 0);
    EXPECT_EQ(s.itf.records.back().m_remaining, 2);
    EXPECT_EQ(AllFlags(d), flags);
}

TEST(DriverStages, RefiningOneShotHoldsTheFocalLengthItShares) {
    // An estimated focal length, off by 2 %: shared by every shot it stays
    // where it is while one shot is refined; a shot's own one is refined
    // with it.
    const struct {
        // Flag 0 lets all shots share one focal length, flag 1 gives each shot its own.
        int flag;
        bool shared;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        CameraStates states;
        states.focal = 1;
        states.focalFlag = c.flag;
        DriverScene s("ring", states);
        s.Build();
        s.SetAllTruth();
        CqvCalibDriver& d = s.driver;
        double truth = 0.0;
        ASSERT_EQ(d.GetShotParameter(2, CqvENodeCamera::kFocalLength, &truth), 0);
        const double wrong = 1.02 * truth;
        ASSERT_EQ(d.SetShotParameter(2, CqvENodeCamera::kFocalLength, &wrong), 0);
        double other = 0.0;
        d.GetShotParameter(3, CqvENodeCamera::kFocalLength, &other);
        // Confirms the premise of the case: a value written through shot 2 appears in shot 3 only
        // when the two share it.
        ASSERT_EQ(other == wrong, c.shared);
        Perturb(s, 2);
        const V3 moved = s.Centre(2);
        const auto flags = AllFlags(d);
        std::set<int> failed;
        ASSERT_EQ(d.RefineShots({2}, s.AllFeatures(), failed, false, false), 0) << c.flag;
        double focal = 0.0;
        d.GetShotParameter(2, CqvENodeCamera::kFocalLength, &focal);
        // Held means untouched, hence exact equality. A shot's own focal length must come back
        // from 2 % off to within 0.01 %.
        if (c.shared)
            EXPECT_EQ(focal, wrong);
        else
            EXPECT_LT(std::fabs(focal - truth), 1e-4 * truth);
        // With a wrong focal length held, the pose can't settle on the truth. Only its leaving the
        // perturbed position is checked, which shows that it was refined in both cases.
        EXPECT_GT(Distance(s.Centre(2), moved), 0.05) << c.flag;
        EXPECT_EQ(AllFlags(d), flags) << c.flag;
    }
}

TEST(DriverStages, PartialMinimisationCodes) {
    DriverScene s("ring");
    s.Build();
    s.SetAllTruth();
    CqvCalibDriver& d = s.driver;
    // Moves one coordinate of the feature by 0.2; with all shots at the truth, refining the
    // feature alone has to bring it back.
    d.SetFeatureCoordinate(12, 0, s.scene.points[12].x + 0.2);
    EXPECT_EQ(d.RefineFeature(12, s.AllShots()), 0);
    EXPECT_LT(Distance(s.FeaturePosition(12), s.scene.points[12]), 1e-6);
    Perturb(s, 1);
    // One shot free with two free markers: 4 rows, 12 parameters.
    std::vector<int> seen;
    for (const auto& [id, p] : s.scene.Pixels(1, false))
        seen.push_back(id);
    // Code 16 reports fewer rows than free parameters, told apart from 1, which means that nothing
    // in the request could be refined.
    EXPECT_EQ(d.MinimiseSubset({1}, {seen[0], seen[1]}, false), 16);
    EXPECT_EQ(d.RefineFeature(999, s.AllShots()), 1);
    EXPECT_EQ(d.RefineFeatures({998, 999}, s.AllShots()), 1);
    // Shot 0 holds the frame; shot 1 and its markers move freely.
    d.LockShotParameters(0, 2047, true, false);
    std::set<int> features(seen.begin(), seen.end());
    ASSERT_EQ(d.MinimiseSubset({0, 1}, features, false), 0);
    // Residuals are checked and not positions: with one shot fixed and everything else free, the
    // size of the reconstruction is still open.
    EXPECT_LT(s.MeanResidualOf({0, 1}, features), 1e-6);
    // A stop from the progress callback.
    Perturb(s, 1);
    s.itf.answers = {false};
    EXPECT_EQ(d.MinimiseSubset({0, 1}, features, false), 2);
    // The answer is queued anew for each call that is to be stopped.
    s.itf.answers = {false};
    d.SetFeatureCoordinate(12, 0, s.scene.points[12].x + 0.2);
    EXPECT_EQ(d.RefineFeatures({12}, s.AllShots()), 2);
}

TEST(DriverStages, SharedParametersLockAndUnlock) {
    DriverScene s("ring");
    s.Build();
    CqvCalibDriver& d = s.driver;
    // Unlocks the five bits above the pose bits (1 to 32), so that a lock found below can only
    // come from LockSharedCameraParameters.
    d.LockShotParameters(0, 64 | 128 | 256 | 512 | 1024, false, false);
    d.LockSharedCameraParameters(true);
    bool locked = false;
    d.IsShotParameterLocked(3, CqvENodeCamera::kFocalLength, locked);
    EXPECT_TRUE(locked);
    // The centre belongs to one shot alone and must not be caught by the lock on shared
    // parameters.
    d.IsShotParameterLocked(3, CqvENodeCamera::kOpticalCenter, locked);
    EXPECT_FALSE(locked);
    d.LockSharedCameraParameters(false);
    d.IsShotParameterLocked(3, CqvENodeCamera::kDistortion, locked);
    EXPECT_FALSE(locked);
}

TEST(DriverStages, ShotOptionsOfAFilledLockTable) {
    DriverScene s("ring");
    s.Build();
    s.SetAllTruth();
    CqvCalibDriver& d = s.driver;
    const double focal = s.scene.focal / s.scene.width;
    CqvShotOptions& options = d.m_lockTable.shots[2];
    // Fixed angles of another rotation, a fixed centre x and a fixed focal.
    const CqvMatrix33 wanted = RotationAbout(V3(0.2, 1.0, 0.1), 0.4) * s.scene.shots[2].rotation;
    V3 angles;
    // Parametrisation 1 gives the three angles that the options store, in contrast to 0, the
    // rotation vector used by Perturb.
    RotationToParameters(1, wanted, angles);
    options.m_mask = 8 | 16 | 32 | 1 | 64;
    // Runs parallel to bits: the angles go with 8, 16 and 32, the centre's x with 1 and the focal
    // length with 64. A new entry has to be added to both arrays and to the mask.
    const double values[5] = {angles.x, angles.y, angles.z, 3.25, focal};
    const int bits[5] = {8, 16, 32, 1, 64};
    for (int i = 0; i < 5; ++i) {
        options.m_constraints[bits[i]].kind = CqvParameterConstraint::Fixed;
        options.GetParameterValue(bits[i]) = values[i];
    }
    // Shot 4: a bounded focal length.
    CqvShotOptions& bounded = d.m_lockTable.shots[4];
    bounded.m_mask = 64;
    bounded.m_constraints[64].kind = CqvParameterConstraint::Range;
    bounded.m_constraints[64].lower = 0.5;
    bounded.m_constraints[64].upper = 1.0;
    bounded.GetParameterValue(64) = focal;

    // Three conditions are tried in turn: a filled table alone does nothing, nor does it with
    // constrained cameras switched on, until the shots are marked as solved.
    EXPECT_FALSE(d.ApplyShotOptions());
    d.m_constrainedCameras = true;
    // Only solved shots are applied.
    EXPECT_FALSE(d.ApplyShotOptions());
    d.m_shotStates[2] = 1;
    d.m_shotStates[4] = 1;
    // Taken before the options are applied. The wanted rotation differs from the solved one by 0.4
    // rad, so turning shot 2 alone would change its residuals visibly.
    const auto before = s.Residuals(s.AllShots(), s.AllFeatures());
    ASSERT_TRUE(d.ApplyShotOptions());
    EXPECT_EQ(d.m_lockTableShots, (std::set<int>{2, 4}));
    EXPECT_LT(RotationAngleBetween(s.Rotation(2), wanted), 1e-12);
    EXPECT_NEAR(s.Centre(2).x, 3.25, 1e-12);
    bool locked = false;
    d.IsShotParameterLocked(2, CqvENodeCamera::kFocalLength, locked);
    EXPECT_TRUE(locked);
    // A rigid motion of the whole solution: every residual stays.
    const auto after = s.Residuals(s.AllShots(), s.AllFeatures());
    for (const auto& [key, r] : before)
        for (std::size_t i = 0; i < r.size(); ++i)
            EXPECT_NEAR(after.at(key)[i], r[i], 1e-9);
    CqvENode* focalLeaf = ShotNode(d, 4)->GetSon(CqvENodeCamera::kFocalLength);
    ASSERT_TRUE(d.m_bounds.count(focalLeaf));
    // The range becomes a bound on the focal length node itself. Only its enclosing the current
    // value is checked, since the minimiser needs a start inside the bounds.
    EXPECT_LE(d.m_bounds[focalLeaf].first, focal);
    EXPECT_GE(d.m_bounds[focalLeaf].second, focal);
    // Every entry applied: nothing more to do.
    EXPECT_FALSE(d.ApplyShotOptions());
}

TEST(DriverStages, PanoramicShotIsResectedFromItsDirections) {
    DriverScene s("ring");
    CydDImgSeqInfo& pano = s.facade.m_sequences[99];
    pano.m_frameCount = 1;
    pano.m_cameraInfoId = 5;
    pano.m_imageWidth = 4000;
    pano.m_imageHeight = 2000;
    // Appended last, so the eight ring shots keep the numbers 0 to 7 and the single panoramic
    // frame becomes shot 8.
    s.facade.m_sequenceOrder.push_back(99);
    s.facade.m_calibrationShots.insert(8);
    const V3 centre(0.5, 0.3, 1.2);
    const CqvMatrix33 rotation = RotationAbout(V3(0.3, -0.2, 1.0), 2.5);
    for (std::size_t i = 0; i < s.scene.points.size(); ++i) {
        // The point is taken into the camera's axes first. Its position is then a pair of angles
        // in radians instead of pixels: a direction (1, 1, 0) gives azimuth pi / 4 and elevation
        // 0.
        const V3 d = rotation.Transform(s.scene.points[i] - centre);
        const double azimuth = std::atan2(d.y, d.x);
        const double elevation = std::asin(d.z / std::sqrt(d.Dot(d)));
        s.facade.m_observations[static_cast<int>(i)].m_positions[8] = CqvVect2<double>(azimuth, elevation);
    }
    s.Build();
    // Supplies the feature coordinates from which shot 8 is resected.
    s.SetAllTruth();
    ASSERT_EQ(s.driver.ResectShot(8), 0);
    EXPECT_LT(Distance(s.Centre(8), centre), 1e-8);
    EXPECT_LT(RotationAngleBetween(s.Rotation(8), rotation), 1e-8);
    // Its locked principal point keeps its value.
    double principal[2] = {0.0, 0.0};
    s.driver.GetShotParameter(8, CqvENodeCamera::kPrincipalPoint, principal);
    EXPECT_EQ(principal[0], 0.5);
    EXPECT_EQ(principal[1], 0.5);
}
