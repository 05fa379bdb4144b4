/*
 * Runs the minimizer on synthetic scenes, from single residual rows up to complete solves, and
 * compares the results with the scene's truth, finite differences or stored references. A solve
 * goes through MinimizeGraph; a closer look at rows and columns goes through
 * BuildMinimizationProblem, Prepare, the Evaluate functions and ReleaseMinimizationProblem, in
 * that order. The Evaluate functions, bounds and column tables are reached through the class, not
 * through an object, so they speak of the problem that is currently built. Tests therefore read
 * them before the release and do not build two problems at once.
 */
#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/engine/MinimizeGraph.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/residuals/CqvENodeResidualAngular.h"
#include "calibration/graph/residuals/CqvENodeResidualMotionControl.h"
#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/tests/GraphTestSupport.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/SceneEngineBase.h"
#include "foundation/geometry/RotationParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Adds two things to the scene engine: a residual measure over its own observations, and a record
// of the RMS values a run reports, with an answer the test chooses.
class SceneEngine : public SceneEngineBase {
public:
    using SceneEngineBase::SceneEngineBase;

    // Covers every shot and feature of the engine, held or free, so a solve over a subset can
    // still be judged on the whole scene.
    double Mean() { return MeanResidual(table, *m_shots, *m_features, shots, features); }
    // Records before it answers, so a run that is told to stop still leaves its entry in the list.
    bool ReportRms(double rms) override {
        reported.push_back(rms);
        return answer;
    }

    std::vector<double> reported;
    // Set to false, it ends a run at its first report, and MinimizeGraph then returns 1.
    bool answer = true;
};

} // namespace

TEST(Minimizer, NoiseFreeScenesConverge) {
    struct Case {
        const char* scene;
        std::vector<int> shots;
    };
    // Two views are the smallest case and six views the well-covered one; both must come back to
    // the exact solution.
    for (const Case& c : {Case{"ring", {0, 1}}, Case{"box", {0, 1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.scene);
        const SyntheticScene scene = SyntheticScene::Load(c.scene);
        SceneEngine engine(scene, c.shots, false);
        // The first check shows that the loaded truth is already a solution, the second that the
        // perturbation really leaves it. Without the pair, a minimizer that does nothing could
        // pass.
        EXPECT_LT(engine.Mean(), 1e-8);
        engine.Perturb(scene, c.shots.front());
        EXPECT_GT(engine.Mean(), 5.0);
        // The first pose is held: the solution keeps its frame.
        engine.LockShotParameters(c.shots.front(), 0x3F, true, false);
        // The same sets serve as the problem and as its free part, so only the locks hold anything
        // back. The mask 0x3F covers bits 1 to 32, the six pose values, and does not touch the
        // camera bits from 64 up.
        const int result = MinimizeGraph(engine, nullptr, engine.shots, engine.features, engine.shots,
                                         engine.features, 1e-14, false);
        EXPECT_EQ(result, 0);
        EXPECT_LT(engine.Mean(), 1e-8);
        EXPECT_FALSE(engine.reported.empty());
        // The engine must not keep a pointer to the minimizer once the run is over.
        EXPECT_EQ(engine.m_minimizer, nullptr);
    }
}

// One shot and some of its markers free, the others held: held markers seen
// by held shots give rows without a parameter, and leaving them out keeps
// the same minimum.
TEST(Minimizer, HeldMarkersSeenByHeldShotsAddNothing) {
    const SyntheticScene scene = SyntheticScene::Load("box");
    const std::vector<int> list{0, 1, 2, 3, 4, 5};
    // Shot 1 alone is free; the free markers are chosen inside the loop from those it sees.
    const std::set<int> freeShots{1};
    std::set<int> freeFeatures;
    std::map<int, V3> solved[2];
    std::size_t rows[2] = {0, 0};
    // The first pass builds all rows, the second leaves out the held pairs. Each pass makes a new
    // engine and displaces it in the same way, so a difference in the results can come only from
    // the rows.
    for (int pruned = 0; pruned < 2; ++pruned) {
        SceneEngine engine(scene, list, false);
        // 2047 is all eleven bits, so the other shots are held completely. Shot 1 locks the five
        // bits from 64 to 1024, which leaves the six pose bits (2047 - 1984 = 63) free.
        for (int s : list)
            engine.LockShotParameters(s, s == 1 ? 64 | 128 | 256 | 512 | 1024 : 2047, true, false);
        // Filled in the first pass only, so both passes solve for the same markers: those with an
        // even id that shot 1 sees.
        if (freeFeatures.empty())
            for (const auto& [id, position] : engine.table.GetByShot().at(1))
                if (id % 2 == 0)
                    freeFeatures.insert(id);
        const SyntheticShot& truth = scene.shots[1];
        // Starts the free shot a few hundredths off its centre and turned by 3 degrees, so that
        // both solves have work to do.
        engine.SetPose(1, truth.centre + V3(0.05, -0.03, 0.02),
                       RotationAbout(V3(1.0, 1.0, -0.5), 3.0 * M_PI / 180.0) * truth.rotation);
        // Starts each free marker 1 % out from the origin: a coordinate of 2.0 begins at 2.02,
        // while a coordinate of 0 stays where it is.
        for (int id : freeFeatures)
            for (int i = 0; i < 3; ++i)
                engine.SetFeatureCoordinate(id, i, 1.01 * (&scene.points[static_cast<std::size_t>(id)].x)[i]);
        const std::set<int>* held = pruned ? &freeShots : nullptr;
        // This problem is built only to count its rows and is released before MinimizeGraph builds
        // its own. The count is of residual nodes, one per observation, not of their x and y
        // values.
        CqvEMinimizer probe(0.0, nullptr, &engine);
        BuildMinimizationProblem(probe, engine, nullptr, engine.shots, engine.features, freeShots,
                                 freeFeatures, held);
        rows[pruned] = probe.m_residuals.size();
        ReleaseMinimizationProblem(probe);
        ASSERT_EQ(MinimizeGraph(engine, nullptr, engine.shots, engine.features, freeShots, freeFeatures, 1e-14,
                                false, held),
                  0);
        double c[3];
        engine.GetShotParameter(1, CqvENodeCamera::kOpticalCenter, c);
        // The centre of shot 1 goes in under the key -1, which cannot meet a marker id because ids
        // index the scene's points.
        solved[pruned][-1] = V3(c[0], c[1], c[2]);
        for (int id : freeFeatures) {
            double p[3];
            engine.GetFeaturePoint(id, p);
            solved[pruned][id] = V3(p[0], p[1], p[2]);
        }
    }
    // Every observation of the free markers, and of the held ones shot 1's.
    const SceneEngine counting(scene, list, false);
    // A free marker counts once for each shot that sees it, a held one only if shot 1 does. A free
    // marker seen by five shots adds 5; a held one seen by shots 0 and 1 adds 1.
    std::size_t expected = 0;
    for (const auto& [id, seen] : counting.table.GetByFeature())
        expected += freeFeatures.count(id) ? seen.size() : seen.count(1);
    EXPECT_EQ(rows[1], expected);
    // Strictly fewer rows: if the scene had no held marker seen by a held shot, the comparison of
    // the two solutions would prove nothing.
    EXPECT_LT(rows[1], rows[0]);
    EXPECT_LT(Distance(solved[1][-1], scene.shots[1].centre), 1e-8);
    // The map also holds the centre under -1, so this loop compares the shot as well as the
    // markers between the two passes.
    for (const auto& [id, position] : solved[0])
        EXPECT_LT(Distance(solved[1].at(id), position), 1e-8) << id;
}

// The whole problem's Jacobian against central differences of its residual
// function: shared intrinsic values, random locks, an angular row.
TEST(Minimizer, JacobianMatchesDifferences) {
    const SyntheticScene scene = SyntheticScene::Load("box");
    SceneEngine engine(scene, {0, 2, 4}, true);
    // A fixed seed gives the same locks in every run, so a failing row and column can be found
    // again.
    std::mt19937 random(17);
    // The remainder by 2048 is an arbitrary eleven-bit mask, so every combination of locked shot
    // values can occur.
    for (int s : engine.shots)
        engine.LockShotParameters(s, static_cast<int>(random() % 2048), true, false);
    for (int id : engine.features)
        if (random() % 4 == 0)
            engine.LockFeatureCoordinate(id, static_cast<int>(random() % 3), true);
    // Shot 2's focal length and centre x bounded: a motion-control row.
    CqvShotOptions& options = engine.m_lockTable.shots[2];
    options.m_mask = 64 | 1;
    options.m_constraints[64].kind = CqvParameterConstraint::Range;
    options.m_constraints[64].lower = 900.0;
    options.m_constraints[64].upper = 950.0;
    options.m_constraints[1].kind = CqvParameterConstraint::Percentage;
    options.m_constraints[1].percent = 10;
    options.GetParameterValue(1) = 2.0;
    engine.m_lockTableShots.insert(2);
    engine.m_constrainedCameras = true;
    // The random locks may have caught these two values. They are freed again so that the
    // motion-control row has columns to put its derivatives in.
    engine.LockShotParameters(2, 64 | 1, false, false);
    CqvEMinimizer minimizer(0.0, nullptr, &engine);
    BuildMinimizationProblem(minimizer, engine, nullptr, engine.shots, engine.features, engine.shots,
                             engine.features);
    // The motion-control row comes last in the built problem. This has to be checked before the
    // angular row is appended behind it.
    ASSERT_NE(dynamic_cast<CqvENodeResidualMotionControl<CqvENode*>*>(minimizer.m_residuals.back()), nullptr);
    // Appended by hand, as the build call does not add it. It must be in the list before Prepare,
    // after which the row and parameter counts are read.
    auto* angular = new CqvENodeResidualAngular<CqvENode*>(engine.m_features, {3, 7, 11});
    angular->AddFather(angular);
    minimizer.m_residuals.push_back(angular);
    minimizer.Prepare();
    const int m = minimizer.m_residualCount, n = minimizer.m_parameterCount;
    ASSERT_GT(n, 20);
    std::vector<double> x(static_cast<std::size_t>(n));
    int offset = 0;
    // Each parameter leaf holds one value, so its place in this list is its index in x and its
    // column in the Jacobian.
    for (CqvENode* p : minimizer.m_parameters) {
        dynamic_cast<CqvEDataArrayInterface*>(p)->CopyToArray(x.data(), offset);
        offset += 1;
    }
    // The Jacobian is stored column by column: row r of column c is at c * m + r. With m = 100,
    // row 3 of column 2 is entry 203.
    std::vector<double> f(static_cast<std::size_t>(m)), j(static_cast<std::size_t>(m) * n);
    CqvEMinimizer::EvaluateResiduals(m, n, x.data(), f.data());
    CqvEMinimizer::EvaluateJacobian(m, n, x.data(), j.data());
    std::vector<double> up(f.size()), down(f.size());
    int checked = 0;
    for (int c = 0; c < n; ++c) {
        // The step grows with the value but never falls below 1e-6. A focal length of 1000 is
        // moved by 1e-3, a coordinate of 0.5 by 1e-6; one fixed step would drown in rounding for
        // large values.
        const double h = 1e-6 * std::max(1.0, std::fabs(x[static_cast<std::size_t>(c)]));
        std::vector<double> xp = x, xm = x;
        xp[static_cast<std::size_t>(c)] += h;
        xm[static_cast<std::size_t>(c)] -= h;
        CqvEMinimizer::EvaluateResiduals(m, n, xp.data(), up.data());
        CqvEMinimizer::EvaluateResiduals(m, n, xm.data(), down.data());
        for (int r = 0; r < m; ++r) {
            const double numeric =
                (up[static_cast<std::size_t>(r)] - down[static_cast<std::size_t>(r)]) / (2 * h);
            const double analytic = j[static_cast<std::size_t>(c) * m + r];
            // The tolerance is absolute near zero and relative for large derivatives: 1e-4 around
            // 0, about 0.1 around 1000.
            ASSERT_NEAR(analytic, numeric, 1e-4 * (1.0 + std::fabs(numeric)))
                << "row " << r << " column " << c;
            // Counts the nonzero entries, so that a Jacobian and differences that are both zero
            // throughout cannot pass.
            checked += analytic != 0.0;
        }
    }
    EXPECT_GT(checked, 100);
    // The angular row has derivatives.
    bool angularRow = false;
    // The angular row was pushed last and has one value, so it is row m - 1 of each column.
    for (int c = 0; c < n; ++c)
        angularRow = angularRow || j[static_cast<std::size_t>(c) * m + (m - 1)] != 0.0;
    EXPECT_TRUE(angularRow);
    // The last evaluation used a shifted x; this one goes back to the unshifted values before the
    // problem is released.
    CqvEMinimizer::EvaluateResiduals(m, n, x.data(), f.data());
    ReleaseMinimizationProblem(minimizer);
}

// Each block provokes one way for a run to end other than by converging, and pins the number that
// callers see for it.
TEST(Minimizer, ResultCodes) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    const std::set<int> none;
    {
        SceneEngine engine(scene, {0, 1}, false);
        // With rows but nothing free the answer is 3. With no shots and features at all it is 4,
        // although nothing is free there either, so the lack of rows is what gets reported.
        EXPECT_EQ(MinimizeGraph(engine, nullptr, engine.shots, engine.features, none, none, 0.0, false), 3);
        EXPECT_EQ(MinimizeGraph(engine, nullptr, none, none, none, none, 0.0, false), 4);
        // One free shot with eleven free parameters over four points: 8 rows.
        std::set<int> four;
        // Takes the first four markers that shot 0 sees; a marker it does not see would give no
        // row and spoil the count of eight.
        for (int id : engine.features)
            if (engine.table.GetByFeature().at(id).count(0) && four.size() < 4)
                four.insert(id);
        EXPECT_EQ(MinimizeGraph(engine, nullptr, {0}, four, {0}, none, 0.0, false), 5);
        // Nothing was touched: the residuals stay zero.
        EXPECT_LT(engine.Mean(), 1e-8);
    }
    {
        SceneEngine engine(scene, {0, 1}, false);
        const int id = *engine.features.begin();
        // One coordinate that is not a number, in a single observation, is enough to make the
        // whole run answer 6.
        engine.table.AddObservation(0, id, V2(std::nan(""), 1.0));
        EXPECT_EQ(
            MinimizeGraph(engine, nullptr, engine.shots, engine.features, {1}, engine.features, 0.0, false),
            6);
    }
    {
        // A stop at the first traced iteration: the leaves keep the start.
        SceneEngine engine(scene, {0, 1}, false);
        // The start must be off the solution, or there would be no improvement for the stopped run
        // to withhold.
        engine.Perturb(scene, 0);
        double before[3];
        engine.GetShotParameter(1, CqvENodeCamera::kOpticalCenter, before);
        engine.answer = false;
        EXPECT_EQ(
            MinimizeGraph(engine, nullptr, engine.shots, engine.features, {1}, engine.features, 0.0, false),
            1);
        double after[3];
        engine.GetShotParameter(1, CqvENodeCamera::kOpticalCenter, after);
        // Compared exactly, not within a tolerance: a stopped run may not write back even a tiny
        // step.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(after[i], before[i]);
        EXPECT_EQ(engine.reported.size(), 1u);
    }
}

TEST(Minimizer, StepConstraintBounds) {
    struct Case {
        const char* name;
        int rotationKind; // -1: a plain leaf
        double x, step, lower, upper, expected;
    };
    const Case cases[] = {
        {"plain leaf", -1, 0.9, -0.5, 0.0, 1.0, -0.1},
        {"plain leaf, lower bound", -1, 0.1, 0.5, 0.0, 1.0, 0.1},
        {"inside", -1, 0.5, 0.2, 0.0, 1.0, 0.2},
        {"angle of kind 1", 1, 0.9, -0.5, 0.0, 1.0, -0.1},
        {"angle of kind 0", 0, 0.9, -0.5, 0.0, 1.0, -0.5},
        {"angle of kind 3", 3, 0.9, -0.5, 0.0, 1.0, -0.5},
    };
    for (const Case& c : cases) {
        CqvENode* holder = nullptr;
        CqvENodeLeaf<double>* leaf = nullptr;
        // An angle has to be taken from a real rotation node, since the rotation's kind decides
        // whether its bounds count. The rotation, not the leaf, is then the node to hold.
        if (c.rotationKind >= 0) {
            auto* rotation = new CqvENodeGeneral3Rotation(c.rotationKind, false);
            holder = rotation;
            leaf = dynamic_cast<CqvENodeLeaf<double>*>(rotation->GetSon(0));
        } else {
            leaf = new CqvENodeLeaf<double>(true);
            holder = leaf;
        }
        RootHolder hold(holder);
        ASSERT_NE(leaf, nullptr) << c.name;
        // Assigning replaces the entry of the previous case, whose leaf is no longer held.
        CqvEMinimizer::Bounds() = {CqvEMinimizer::ParameterBounds{leaf, c.lower, c.upper}};
        double x = c.x, p = c.step;
        CqvEMinimizer::ConstrainStep(1, &x, &p);
        EXPECT_NEAR(p, c.expected, 1e-15) << c.name;
    }
    // The list is shared by the whole program and still names the last leaf, so it is emptied
    // before another test can read it.
    CqvEMinimizer::Bounds().clear();
}

TEST(Minimizer, BoundedFocalLengthEndsOnItsBound) {
    const SyntheticScene scene = SyntheticScene::Load("box");
    SceneEngine engine(scene, {0, 1, 2, 3}, false);
    CqvShotOptions& options = engine.m_lockTable.shots[0];
    options.m_mask = 64;
    options.m_constraints[64].kind = CqvParameterConstraint::Range;
    options.m_constraints[64].lower = 900.0;
    options.m_constraints[64].upper = 980.0;
    engine.m_lockTableShots.insert(0);
    engine.m_constrainedCameras = true;
    // Called after the lock table is filled, since the bounds come from it, and before the solve
    // that must respect them.
    engine.ApplyLockTableBounds();
    // Lies inside the range of 900 to 980, so the run has to travel to the bound and does not
    // begin on it.
    const double start = 950.0;
    engine.SetShotParameter(0, CqvENodeCamera::kFocalLength, &start);
    // Only the focal length is free: the views want 1000, the bound says 980
    // (the motion-control row pulls towards 940, far more weakly).
    for (int s : engine.shots)
        engine.LockShotParameters(s, 2047 & ~64, true, false);
    // The marker set is empty, so the points stay at their true places and one focal length per
    // shot is all that can change.
    EXPECT_EQ(MinimizeGraph(engine, nullptr, engine.shots, engine.features, engine.shots, {}, 1e-12, false),
              0);
    double focal = 0.0;
    engine.GetShotParameter(0, CqvENodeCamera::kFocalLength, &focal);
    EXPECT_NEAR(focal, 980.0, 1e-9);
}

// Cells are nodes and values are the numbers they hold: a leaf has one, so 3 cells give 3 values,
// and a reprojection residual has two, so 2 cells give 4.
TEST(Minimizer, PrintShowsCounts) {
    CqvEMinimizer minimizer(0.0, nullptr, nullptr);
    std::vector<CqvENode*> owned;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(new CqvENodeLeaf<double>(1.0, true));
        minimizer.m_parameters.push_back(owned.back());
    }
    for (int i = 0; i < 2; ++i) {
        // Null inputs are enough here, because the residuals are only counted and printed, not
        // evaluated.
        owned.push_back(new CqvENodeResidualProj(nullptr, nullptr, nullptr));
        minimizer.m_residuals.push_back(owned.back());
    }
    // Each node is made its own father to hold it for the length of the test; the matching
    // RemoveFather calls at the end let it go.
    for (CqvENode* node : owned)
        node->AddFather(node);
    std::ostringstream out;
    minimizer.PrintBody(out, 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("Input: 3cells, 3values"), std::string::npos) << text;
    EXPECT_NE(text.find("Residuals: 2cells, 4values"), std::string::npos) << text;
    EXPECT_NE(text.find("-- Inputs : "), std::string::npos);
    // The lists are emptied before the nodes are let go, so the minimizer has no pointers to them
    // left when it is destroyed.
    minimizer.m_parameters.clear();
    minimizer.m_residuals.clear();
    for (CqvENode* node : owned)
        node->RemoveFather(node);
}

TEST(MotionControl, WorkedTerms) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    SceneEngine engine(scene, {0}, false);
    CqvShotOptions& options = engine.m_lockTable.shots[0];
    const double five = 5.0;
    engine.SetShotParameter(0, CqvENodeCamera::kFocalLength, &five);
    // Builds a new node on each call, so it sees the options as they are at that moment. It
    // returns the residual and its derivative by the focal length, which sits in column 9.
    const auto value = [&]() {
        auto* node = new CqvENodeResidualMotionControl<CqvENode*>(engine.m_shots, &engine, {0});
        RootHolder hold(node);
        node->Evaluate();
        double block[14];
        node->ComputeConstraintJacobian(block);
        return std::pair(*node->GetData(), block[9]);
    };
    options.m_mask = 64;
    options.m_constraints[64].kind = CqvParameterConstraint::Range;
    options.m_constraints[64].lower = 2.0;
    options.m_constraints[64].upper = 4.0;
    // The term is the squared distance from the middle of the range: (5 - 3)^2 = 4, with the
    // derivative 2 * (5 - 3) = 4.
    EXPECT_EQ(value(), std::pair(4.0, 4.0));
    // A range of zero width gives the same 4: only the middle counts, and the width does not scale
    // the term.
    options.m_constraints[64].lower = options.m_constraints[64].upper = 3.0;
    EXPECT_EQ(value().first, 4.0);
    // Free and fixed kinds never contribute, nor a bit outside the mask.
    options.m_constraints[64].kind = CqvParameterConstraint::Fixed;
    EXPECT_EQ(value(), std::pair(0.0, 0.0));
    options.m_constraints[64].kind = CqvParameterConstraint::Free;
    EXPECT_EQ(value().first, 0.0);
    options.m_constraints[64].kind = CqvParameterConstraint::Range;
    options.m_mask = 0;
    EXPECT_EQ(value().first, 0.0);
    // Rotation angles of a kind-0 rotation never contribute.
    options.m_mask = 8;
    options.m_constraints[8].kind = CqvParameterConstraint::Range;
    options.m_constraints[8].lower = 50.0;
    options.m_constraints[8].upper = 60.0;
    EXPECT_EQ(value().first, 0.0);
    // No shot or no engine: nothing to compute.
    auto* empty = new CqvENodeResidualMotionControl<CqvENode*>(engine.m_shots, &engine, {});
    RootHolder hold(empty);
    EXPECT_FALSE(empty->CanCompute());
}

// A right angle between three markers: the third one, seen in one shot only,
// may slide along its ray, and the relation's row moves it until the angle
// is square while it still projects onto its observation.
TEST(Minimizer, RightAngleRelationIsEnforced) {
    const SyntheticScene scene = SyntheticScene::Load("box");
    SceneEngine engine(scene, {0, 1, 2, 3, 4, 5}, false);
    const std::list<int> ids = {3, 7, 11};
    // A second node on the same markers, kept outside the problem, to measure the angle before and
    // after the run.
    auto* probe = new CqvENodeResidualAngular<CqvENode*>(engine.m_features, ids);
    RootHolder hold(probe);
    probe->Evaluate();
    const double before = *probe->GetData();
    ASSERT_GT(before, 5.0);
    // Takes the lowest-numbered shot that sees marker 11; any further shots are left out of the
    // problem, so they cannot hold the marker in place.
    const int shot = engine.table.GetByFeature().at(11).begin()->first;
    CqvEMinimizer minimizer(1e-12, &engine, &engine);
    // Only marker 11 is free: three coordinates against the two values of its one observation. The
    // angular row added below supplies the third, without which the depth along the ray would stay
    // open.
    BuildMinimizationProblem(minimizer, engine, nullptr, {shot}, {11}, {}, {11});
    auto* angular = new CqvENodeResidualAngular<CqvENode*>(engine.m_features, ids);
    angular->AddFather(angular);
    minimizer.m_residuals.push_back(angular);
    EXPECT_EQ(minimizer.Run(), 0);
    ReleaseMinimizationProblem(minimizer);
    // The probe keeps its earlier value until it is evaluated again at the moved marker.
    probe->Evaluate();
    EXPECT_LT(*probe->GetData(), 1e-6);
    EXPECT_LT(MeanResidual(engine.table, *engine.m_shots, *engine.m_features, {shot}, {11}), 1e-6);
    // The other shots see the moved point off its observation.
    EXPECT_GT(engine.Mean(), 0.1);
}

// The noisy scenes: the final RMS against scipy.optimize.least_squares on the
// same problem (data/make_minimizer_references.py writes the reference).
TEST(Minimizer, NoisyScenesReachTheReferenceRms) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/minimizer_references.txt");
    ASSERT_TRUE(in);
    std::map<std::string, std::pair<int, double>> references;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, name;
        int rows = 0;
        double rms = 0.0;
        // Takes lines of the form key, scene, row count, RMS, and passes over any that are
        // incomplete or have another key.
        if (fields >> key >> name >> rows >> rms && key == "rms")
            references[name] = {rows, rms};
    }
    struct Case {
        const char* scene;
        std::vector<int> shots;
        bool freeCamera; // two views cannot fix the camera model: held there
    };
    for (const Case& c : {Case{"ring", {0, 1}, false}, Case{"box", {0, 1, 2, 3, 4, 5}, true}}) {
        SCOPED_TRACE(c.scene);
        const SyntheticScene scene = SyntheticScene::Load(c.scene);
        SceneEngine engine(scene, c.shots, true);
        // 0x3F holds only the pose of the first shot; 2047 holds its camera values as well.
        engine.LockShotParameters(c.shots.front(), c.freeCamera ? 0x3F : 2047, true, false);
        // From the perturbed start of the noise-free test.
        engine.Perturb(scene, c.shots.front());
        // A held focal length cannot be corrected by the solve, so the true one is put back after
        // the perturbation.
        if (!c.freeCamera)
            engine.SetShotParameter(c.shots.front(), CqvENodeCamera::kFocalLength, &scene.focal);
        EXPECT_EQ(MinimizeGraph(engine, nullptr, engine.shots, engine.features, engine.shots, engine.features,
                                1e-14, false),
                  0);
        // A problem with nothing free, built to read the residuals at the solution: it has no
        // parameters, so n is 0 and x may be null.
        CqvEMinimizer probe(0.0, nullptr, &engine);
        BuildMinimizationProblem(probe, engine, nullptr, engine.shots, engine.features, {}, {});
        probe.Prepare();
        std::vector<double> f(static_cast<std::size_t>(probe.m_residualCount));
        CqvEMinimizer::EvaluateResiduals(probe.m_residualCount, 0, nullptr, f.data());
        double squares = 0.0;
        for (double v : f)
            squares += v * v;
        ReleaseMinimizationProblem(probe);
        const auto& [rows, reference] = references.at(c.scene);
        // The row count must agree first, because both RMS values divide by it; a different set of
        // observations would make them incomparable.
        ASSERT_EQ(static_cast<int>(f.size()), rows);
        const double rms = std::sqrt(squares / rows);
        EXPECT_NEAR(rms, reference, 1e-6 * reference);
    }
}

// Weighted rows: each reprojection residual times exp(-|e| / 3 px); the
// weighted Jacobian is the plain one times the same weight.
TEST(Minimizer, WeightedRows) {
    const SyntheticScene scene = SyntheticScene::Load("box");
    SceneEngine engine(scene, {0, 1, 2}, true);
    // At the exact pose the residuals are small and the weights close to 1; moving away makes the
    // weighting visible.
    engine.Perturb(scene, 0);
    CqvEMinimizer minimizer(0.0, nullptr, &engine);
    BuildMinimizationProblem(minimizer, engine, nullptr, engine.shots, engine.features, engine.shots,
                             engine.features);
    minimizer.Prepare();
    const int m = minimizer.m_residualCount, n = minimizer.m_parameterCount;
    std::vector<double> x(static_cast<std::size_t>(n));
    int offset = 0;
    for (CqvENode* p : minimizer.m_parameters)
        dynamic_cast<CqvEDataArrayInterface*>(p)->CopyToArray(x.data(), offset++);
    std::vector<double> plain(static_cast<std::size_t>(m)), weighted(plain.size());
    std::vector<double> jPlain(static_cast<std::size_t>(m) * n), jWeighted(jPlain.size());
    CqvEMinimizer::EvaluateResiduals(m, n, x.data(), plain.data());
    CqvEMinimizer::EvaluateJacobian(m, n, x.data(), jPlain.data());
    CqvEMinimizer::EvaluateWeightedResiduals(m, n, x.data(), weighted.data());
    CqvEMinimizer::EvaluateWeightedJacobian(m, n, x.data(), jWeighted.data());
    // Steps through the x and y rows of one observation together, since they share a weight. A
    // single row left over at the end is not checked.
    for (int r = 0; r + 1 < m; r += 2) {
        // For a residual of (3, 4) the length is 5 and the weight exp(-5 / 3) = 0.189, which gives
        // (0.567, 0.756).
        const double w = std::exp(-std::hypot(plain[r], plain[r + 1]) / 3.0);
        EXPECT_NEAR(weighted[r], w * plain[r], 1e-12 * (1.0 + std::fabs(plain[r])));
        EXPECT_NEAR(weighted[r + 1], w * plain[r + 1], 1e-12 * (1.0 + std::fabs(plain[r + 1])));
        // Samples every seventh column to keep the test short. The weight counts as a constant
        // here: its own derivative has no part in the Jacobian.
        for (int c = 0; c < n; c += 7)
            EXPECT_NEAR(jWeighted[static_cast<std::size_t>(c) * m + r],
                        w * jPlain[static_cast<std::size_t>(c) * m + r],
                        1e-9 * (1.0 + std::fabs(jPlain[static_cast<std::size_t>(c) * m + r])));
    }
    ReleaseMinimizationProblem(minimizer);
}

// A locked leaf keeps its local column (mapped to -1), so the columns of
// the other leaves do not shift; so does an uninitialised point's.
TEST(Minimizer, ColumnTablesKeepTheLayout) {
    const SyntheticScene scene = SyntheticScene::Load("ring");
    SceneEngine engine(scene, {0, 1}, false);
    // Bit 2 belongs to column 1 and bit 64 to column 9, the two columns expected to be -1 below.
    engine.LockShotParameters(1, 64 | 2, true, false);
    const int unset = *engine.features.begin();
    // Only one coordinate loses its value, yet all three columns of the point must then be -1.
    engine.ClearFeatureCoordinateInit(unset, 1);
    CqvEMinimizer minimizer(0.0, nullptr, &engine);
    BuildMinimizationProblem(minimizer, engine, nullptr, engine.shots, engine.features, {1}, engine.features);
    // The tables belong to the built problem, so they are read before the release at the end.
    const auto& columns = CqvEMinimizer::ShotColumnTable().at(engine.m_shots->GetSon(1));
    ASSERT_EQ(columns.size(), 11u);
    for (const auto& [column, index] : columns)
        if (column == 1 || column == 9)
            EXPECT_EQ(index, -1) << column;
        else
            EXPECT_GE(index, 0) << column;
    const auto& point = CqvEMinimizer::PointColumnTable().at(engine.m_features->GetSon(unset));
    ASSERT_EQ(point.size(), 3u);
    // A point's columns follow the eleven of the shot, so they are 11, 12 and 13 in the combined
    // block.
    EXPECT_EQ(point.begin()->first, 11);
    for (const auto& [column, index] : point)
        EXPECT_EQ(index, -1) << column;
    ReleaseMinimizationProblem(minimizer);
}
