// The block-sparse path of the graph minimiser against the dense one: the
// same codes, final RMS and parameters on the minimiser's problems (locks,
// bounds, shared values, constraint rows, weights, stops), the reduced
// system's algebra against a dense solve, and the choice between the paths.
#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/engine/CqvEBlockJacobian.h"
#include "calibration/engine/CqvEReducedSystem.h"
#include "calibration/engine/MinimizeGraph.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/residuals/CqvENodeResidualAngular.h"
#include "calibration/tests/GraphTestSupport.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/RingFacadeScene.h"
#include "calibration/tests/SceneEngineBase.h"
#include "foundation/geometry/RotationParameters.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Path = CqvEMinimizer::Path;

// Puts the process-wide switches back whatever a test does.
struct SwitchGuard {
    ~SwitchGuard() {
        CqvEMinimizer::SetPath(Path::Automatic);
        CqvEMinimizer::SetBlockThreshold(threshold);
        CqvEReducedSystem::SetSparseThreshold(sparse);
        CqvEReducedSystem::AllowWideProducts(true);
    }
    int threshold = CqvEMinimizer::BlockThreshold();
    int sparse = CqvEReducedSystem::SparseThreshold();
};

class SceneEngine : public SceneEngineBase {
public:
    using SceneEngineBase::SceneEngineBase;

    // Every shot value and marker coordinate, in a fixed order.
    std::vector<double> Values() {
        std::vector<double> values;
        for (int s : shots)
            for (int son :
                 {CqvENodeCamera::kOpticalCenter, CqvENodeCamera::kRotation, CqvENodeCamera::kPrincipalPoint,
                  CqvENodeCamera::kAspectRatio, CqvENodeCamera::kFocalLength, CqvENodeCamera::kDistortion}) {
                double v[3] = {0.0, 0.0, 0.0};
                GetShotParameter(s, son, v);
                values.insert(values.end(), v, v + 3);
            }
        for (int id : features)
            for (int i = 0; i < 3; ++i) {
                double v = 0.0;
                GetFeatureCoordinate(id, i, v);
                values.push_back(v);
            }
        return values;
    }
    double Rms() {
        CqvEMinimizer probe(0.0, nullptr, this);
        BuildMinimizationProblem(probe, *this, nullptr, shots, features, {}, {});
        probe.Prepare();
        std::vector<double> f(static_cast<std::size_t>(probe.m_residualCount));
        CqvEMinimizer::EvaluateResiduals(probe.m_residualCount, 0, nullptr, f.data());
        ReleaseMinimizationProblem(probe);
        double squares = 0.0;
        for (double v : f)
            squares += v * v;
        return std::sqrt(squares / static_cast<double>(f.size()));
    }
    bool ReportRms(double) override {
        ++reports;
        return stopAt < 0 || reports < stopAt;
    }
    int reports = 0;
    int stopAt = -1; // the report whose answer asks for a stop
};

struct Outcome {
    int code = -1;
    double rms = 0.0;
    int reports = 0;
    bool blockPath = false;
    std::vector<double> values;
};

struct Case {
    const char* name;
    bool gauge; // a free scale: only the RMS is fixed
    const char* scene;
    std::vector<int> shots;
    bool noisy;
    std::function<void(SceneEngine&, const SyntheticScene&)> setup;
    // Runs the problem; all shots and markers free by default.
    std::function<int(SceneEngine&)> run;
};

int RunAllFree(SceneEngine& e, double tolerance, bool weighted) {
    return MinimizeGraph(e, nullptr, e.shots, e.features, e.shots, e.features, tolerance, weighted);
}

Outcome Solve(const Case& c, Path path) {
    CqvEMinimizer::SetPath(path);
    const SyntheticScene scene = SyntheticScene::Load(c.scene);
    SceneEngine engine(scene, c.shots, c.noisy);
    c.setup(engine, scene);
    Outcome o;
    o.code = c.run ? c.run(engine) : RunAllFree(engine, 1e-14, false);
    o.blockPath = CqvEMinimizer::LastRunStatistics().blockPath;
    o.reports = engine.reports;
    o.values = engine.Values();
    o.rms = engine.Rms();
    CqvEMinimizer::SetPath(Path::Automatic);
    return o;
}

// The frame: the first pose and the second centre's x (the scale) held.
void HoldFirstPose(SceneEngine& e, const SyntheticScene& scene) {
    e.LockShotParameters(*e.shots.begin(), 0x3F, true, false);
    e.LockShotParameters(*std::next(e.shots.begin()), 1, true, false);
    e.Perturb(scene, *e.shots.begin());
}

// A bounded focal length and centre x on the shot: bounds for the step
// constraint and a motion-control row.
void BoundShot(SceneEngine& e, int shot, double lower, double upper) {
    CqvShotOptions& options = e.m_lockTable.shots[shot];
    options.m_mask = 64 | 1;
    options.m_constraints[64].kind = CqvParameterConstraint::Range;
    options.m_constraints[64].lower = lower;
    options.m_constraints[64].upper = upper;
    options.m_constraints[1].kind = CqvParameterConstraint::Percentage;
    options.m_constraints[1].percent = 10;
    options.GetParameterValue(1) = 2.0;
    e.m_lockTableShots.insert(shot);
    e.m_constrainedCameras = true;
    e.ApplyLockTableBounds();
}

// Owners of n parameters: count points of three from first on, point p
// owning first + 3p to first + 3p + 2; -1 for the others.
std::vector<int> PointOwners(int n, int first, int count) {
    std::vector<int> owner(static_cast<std::size_t>(n), -1);
    for (int p = 0; p < count; ++p)
        for (int k = 0; k < 3; ++k)
            owner[static_cast<std::size_t>(first + 3 * p + k)] = p;
    return owner;
}

// Every value of the Jacobian drawn from [-1, 1] in group, row and column
// order, but zero in the columns of flat (not drawn); the same as a dense
// matrix of n columns.
Eigen::MatrixXd FillRandomly(CqvEBlockJacobian& j, int n, std::mt19937& random,
                             const std::vector<int>& flat) {
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Eigen::MatrixXd dense = Eigen::MatrixXd::Zero(j.RowCount(), n);
    for (std::size_t g = 0; g < j.Groups().size(); ++g) {
        const CqvEBlockJacobian::Group& group = j.Groups()[g];
        for (int r = 0; r < group.rows; ++r)
            for (int c = 0; c < group.columnCount; ++c) {
                const int column = j.Columns(group)[c];
                const double v =
                    std::find(flat.begin(), flat.end(), column) != flat.end() ? 0.0 : value(random);
                j.Put(static_cast<int>(g), r, column, v);
                dense(group.firstRow + r, column) = v;
            }
    }
    return dense;
}

// A right side from [-1, 1] and a scaling from [0.5, 1.5], drawn in turn.
void DrawRightSide(int n, std::mt19937& random, Eigen::VectorXd& b, Eigen::VectorXd& diag) {
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    b.resize(n);
    diag.resize(n);
    for (int i = 0; i < n; ++i) {
        b(i) = value(random);
        diag(i) = 0.5 + std::fabs(value(random));
    }
}

// x against a dense solve of (J^T J + par D^2) x = b, the fixed coordinates'
// rows and columns made the identity and their right side zero.
void ExpectDenseSolution(const Eigen::MatrixXd& dense, double par, const Eigen::VectorXd& diag,
                         const Eigen::VectorXd& b, const std::vector<unsigned char>& fixed,
                         const std::vector<double>& x) {
    const int n = static_cast<int>(b.size());
    Eigen::MatrixXd a = dense.transpose() * dense;
    a.diagonal() += par * diag.cwiseProduct(diag);
    Eigen::VectorXd rhs = b;
    for (int i = 0; i < n; ++i)
        if (fixed[static_cast<std::size_t>(i)]) {
            a.row(i).setZero();
            a.col(i).setZero();
            a(i, i) = 1.0;
            rhs(i) = 0.0;
        }
    const Eigen::VectorXd expected = a.ldlt().solve(rhs);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(x[static_cast<std::size_t>(i)], expected(i), 1e-8 * (1.0 + std::fabs(expected(i))))
            << "parameter " << i;
}

} // namespace

// Both paths run each problem from the same start: the same code and number
// of callbacks, the final RMS within 1e-6 relative, every value within what
// the tolerance leaves open.
TEST(BlockSparseMinimizer, AgreesWithTheDensePath) {
    SwitchGuard guard;
    const std::vector<Case> cases = {
        {"shared intrinsic values", false, "box", {0, 1, 2, 3, 4, 5}, true, HoldFirstPose, nullptr},
        {"camera model held, two views",
         true,
         "ring",
         {0, 1},
         true,
         [](SceneEngine& e, const SyntheticScene& scene) {
             e.LockShotParameters(0, 2047, true, false);
             e.Perturb(scene, 0);
             e.SetShotParameter(0, CqvENodeCamera::kFocalLength, &scene.focal);
         },
         nullptr},
        {"random locks, bounds and a motion-control row",
         false,
         "box",
         {0, 2, 4},
         true,
         [](SceneEngine& e, const SyntheticScene& scene) {
             HoldFirstPose(e, scene);
             std::mt19937 random(17);
             for (int s : e.shots)
                 e.LockShotParameters(s, static_cast<int>(random() % 2048) & ~(64 | 1), true, false);
             for (int id : e.features)
                 if (random() % 4 == 0)
                     e.LockFeatureCoordinate(id, static_cast<int>(random() % 3), true);
             BoundShot(e, 2, 900.0, 950.0);
             e.LockShotParameters(2, 64 | 1, false, false);
         },
         nullptr},
        {"focal length held on its bound",
         false,
         "box",
         {0, 1, 2, 3},
         false,
         [](SceneEngine& e, const SyntheticScene&) {
             BoundShot(e, 0, 900.0, 980.0);
             const double start = 950.0;
             e.SetShotParameter(0, CqvENodeCamera::kFocalLength, &start);
             for (int s : e.shots)
                 e.LockShotParameters(s, 2047 & ~64, true, false);
         },
         [](SceneEngine& e) {
             return MinimizeGraph(e, nullptr, e.shots, e.features, e.shots, {}, 1e-12, false);
         }},
        {"marker heights shared",
         false,
         "box",
         {0, 1, 2, 3, 4, 5},
         true,
         [](SceneEngine& e, const SyntheticScene& scene) {
             HoldFirstPose(e, scene);
             // Markers of nearly the same height.
             e.ShareFeatureCoordinate({7, 8}, 7, 2);
             e.ShareFeatureCoordinate({4, 21}, 21, 2);
         },
         nullptr},
        {"right-angle row over a marker seen once",
         false,
         "box",
         {0, 1, 2, 3, 4, 5},
         false,
         [](SceneEngine&, const SyntheticScene&) {},
         [](SceneEngine& e) {
             const int shot = e.table.GetByFeature().at(11).begin()->first;
             CqvEMinimizer minimizer(1e-12, &e, &e);
             e.m_minimizer = &minimizer;
             BuildMinimizationProblem(minimizer, e, nullptr, {shot}, {11}, {}, {11});
             auto* angular = new CqvENodeResidualAngular<CqvENode*>(e.m_features, {3, 7, 11});
             angular->AddFather(angular);
             minimizer.m_residuals.push_back(angular);
             const int code = minimizer.Run();
             ReleaseMinimizationProblem(minimizer);
             e.m_minimizer = nullptr;
             return code;
         }},
        {"weighted rows",
         false,
         "box",
         {0, 1, 2},
         true,
         [](SceneEngine& e, const SyntheticScene&) {
             e.LockShotParameters(0, 0x3F, true, false);
             e.LockShotParameters(1, 1, true, false);
         },
         [](SceneEngine& e) { return RunAllFree(e, 1e-14, true); }},
        {"stop at the third report",
         false,
         "box",
         {0, 1, 2, 3, 4, 5},
         true,
         [](SceneEngine& e, const SyntheticScene& scene) {
             HoldFirstPose(e, scene);
             e.stopAt = 3;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome dense = Solve(c, Path::Dense);
        const Outcome block = Solve(c, Path::BlockSparse);
        EXPECT_FALSE(dense.blockPath);
        EXPECT_TRUE(block.blockPath);
        EXPECT_EQ(block.code, dense.code);
        // After a stop the dense driver may still trace the step it had
        // begun; the block path ends at the stop.
        if (dense.code == 1)
            EXPECT_EQ(block.reports, 3);
        else
            EXPECT_EQ(block.reports, dense.reports);
        EXPECT_NEAR(block.rms, dense.rms, 1e-6 * dense.rms);
        if (c.gauge)
            continue;
        ASSERT_EQ(block.values.size(), dense.values.size());
        for (std::size_t i = 0; i < dense.values.size(); ++i)
            EXPECT_NEAR(block.values[i], dense.values[i], 1e-6 * (1.0 + std::fabs(dense.values[i]))) << i;
    }
}

// Problems that cannot be run answer the same codes before either solver
// starts, and leave the graph as it was.
TEST(BlockSparseMinimizer, SameCodesOnDegenerateProblems) {
    SwitchGuard guard;
    const SyntheticScene scene = SyntheticScene::Load("ring");
    const std::set<int> none;
    for (Path path : {Path::Dense, Path::BlockSparse}) {
        CqvEMinimizer::SetPath(path);
        SceneEngine engine(scene, {0, 1}, false);
        std::set<int> four;
        for (int id : engine.features)
            if (engine.table.GetByFeature().at(id).count(0) && four.size() < 4)
                four.insert(id);
        EXPECT_EQ(MinimizeGraph(engine, nullptr, engine.shots, engine.features, none, none, 0.0, false), 3);
        EXPECT_EQ(MinimizeGraph(engine, nullptr, none, none, none, none, 0.0, false), 4);
        EXPECT_EQ(MinimizeGraph(engine, nullptr, {0}, four, {0}, none, 0.0, false), 5);
        EXPECT_LT(engine.Rms(), 1e-8);
        engine.table.AddObservation(0, *engine.features.begin(), V2(std::nan(""), 1.0));
        EXPECT_EQ(
            MinimizeGraph(engine, nullptr, engine.shots, engine.features, {1}, engine.features, 0.0, false),
            6);
    }
}

// Automatic: the block-sparse path above the threshold's parameter count,
// the dense one up to it; a forced path whatever the size.
TEST(BlockSparseMinimizer, PathChoice) {
    SwitchGuard guard;
    struct Row {
        Path path;
        int threshold, parameters;
        bool block;
    };
    const Row rows[] = {
        {Path::Automatic, 50, 50, false},    {Path::Automatic, 50, 51, true},
        {Path::Dense, 50, 100000, false},    {Path::BlockSparse, 50, 1, true},
        {Path::Automatic, 1000, 999, false},
    };
    for (const Row& r : rows) {
        CqvEMinimizer::SetPath(r.path);
        CqvEMinimizer::SetBlockThreshold(r.threshold);
        EXPECT_EQ(CqvEMinimizer::UsesBlockPath(r.parameters), r.block) << r.parameters;
    }
    // A run reports the path it took: the box's problem has some hundred
    // parameters, between the two thresholds.
    CqvEMinimizer::SetPath(Path::Automatic);
    const SyntheticScene scene = SyntheticScene::Load("box");
    for (int threshold : {10, 100000}) {
        SceneEngine engine(scene, {0, 1, 2, 3, 4, 5}, true);
        HoldFirstPose(engine, scene);
        CqvEMinimizer::SetBlockThreshold(threshold);
        EXPECT_EQ(RunAllFree(engine, 1e-10, false), 0);
        EXPECT_EQ(CqvEMinimizer::LastRunStatistics().blockPath, threshold == 10);
        EXPECT_GT(CqvEMinimizer::LastRunStatistics().iterations, 0);
    }
}

// The reduced system factored sparse gives the dense factor's solution.
TEST(BlockSparseMinimizer, SparseAndDenseFactorsAgree) {
    SwitchGuard guard;
    const SyntheticScene scene = SyntheticScene::Load("box");
    std::vector<double> values[2];
    for (int sparse = 0; sparse < 2; ++sparse) {
        CqvEMinimizer::SetPath(Path::BlockSparse);
        CqvEReducedSystem::SetSparseThreshold(sparse ? 0 : 1 << 30);
        SceneEngine engine(scene, {0, 1, 2, 3, 4, 5}, true);
        HoldFirstPose(engine, scene);
        EXPECT_EQ(RunAllFree(engine, 1e-14, false), 0);
        EXPECT_EQ(CqvEMinimizer::LastRunStatistics().sparseFactor, sparse == 1);
        values[sparse] = engine.Values();
    }
    ASSERT_EQ(values[0].size(), values[1].size());
    for (std::size_t i = 0; i < values[0].size(); ++i)
        EXPECT_NEAR(values[1][i], values[0][i], 1e-6 * (1.0 + std::fabs(values[0][i]))) << i;
}

// The Schur elimination against a dense solve of the same damped normal
// equations: shared reduced columns, a point with a coordinate on the
// reduced side, a constraint row, held coordinates, both factors, and a
// point seen once whose undamped block is singular.
TEST(BlockSparseMinimizer, ReducedSystemSolvesTheNormalEquations) {
    SwitchGuard guard;
    // Parameters 0-11: three cameras of four; 12: shared by all cameras;
    // 13-27: five points of three; 28-29: a sixth point whose third
    // coordinate (30) is also held by another point; 31-33: a point seen once.
    const int n = 34;
    std::vector<int> owner = PointOwners(n, 13, 5);
    owner[28] = owner[29] = 5;
    owner[30] = -2;
    for (int k = 31; k < 34; ++k)
        owner[static_cast<std::size_t>(k)] = 6;
    const auto camera = [](int c) { return std::vector<int>{4 * c, 4 * c + 1, 4 * c + 2, 4 * c + 3, 12}; };
    struct Observation {
        int camera;
        std::vector<int> point;
    };
    std::vector<Observation> observations;
    for (int p = 0; p < 5; ++p)
        for (int c = 0; c < 3; ++c)
            observations.push_back({c, {13 + 3 * p, 14 + 3 * p, 15 + 3 * p}});
    for (int c = 0; c < 3; ++c)
        observations.push_back({c, {28, 29, 30}});
    for (int rank = 0; rank < 2; ++rank) {
        SCOPED_TRACE(rank ? "a point seen once" : "full rank");
        for (int sparse = 0; sparse < 2; ++sparse) {
            CqvEReducedSystem::SetSparseThreshold(sparse ? 0 : 1 << 30);
            CqvEBlockJacobian j;
            j.Begin(n, owner, std::vector<bool>(n, false));
            for (const Observation& o : observations)
                j.AddGroup(2, camera(o.camera), o.point);
            j.AddGroup(2, camera(1), {31, 32, 33});
            j.AddGroup(1, {2, 6, 30}, {}); // a constraint row
            if (rank == 0)
                j.AddGroup(2, camera(0), {31, 32, 33});
            ASSERT_TRUE(j.Finish());
            EXPECT_EQ(j.Blocks().size(), 7u);
            EXPECT_EQ(j.BlockOf(30), -1);
            EXPECT_EQ(j.BlockOf(31), 6);
            std::mt19937 random(5 + rank);
            std::uniform_real_distribution<double> value(-1.0, 1.0);
            const Eigen::MatrixXd dense = FillRandomly(j, n, random, {});
            Eigen::VectorXd b(n), diag(n);
            for (int i = 0; i < n; ++i) {
                b(i) = value(random);
                diag(i) = 0.5 + std::fabs(value(random));
            }
            CqvEReducedSystem system;
            ASSERT_TRUE(system.Setup(j));
            EXPECT_EQ(system.IsSparse(), sparse == 1);
            system.Load(j);
            for (double par : {0.0, 0.3}) {
                for (bool hold : {false, true}) {
                    std::vector<unsigned char> fixed(n, 0);
                    if (hold)
                        fixed[5] = fixed[14] = 1;
                    ASSERT_TRUE(system.Factor(par, diag.data(), fixed.data()));
                    // Left out at par 0 when singular: the seen-once point's
                    // last coordinate.
                    const bool deficient = rank == 1 && par == 0.0;
                    EXPECT_EQ(system.Deficient(), deficient);
                    if (deficient)
                        fixed[33] = 1;
                    std::vector<double> x(n, 0.0);
                    system.Solve(b.data(), x.data());
                    SCOPED_TRACE(::testing::Message()
                                 << "par " << par << " hold " << hold << " sparse " << sparse);
                    ExpectDenseSolution(dense, par, diag, b, fixed, x);
                }
            }
        }
    }
}

// The assembly's inner products four columns at a time give the same
// solution to the last bit as two at a time, for cameras of one to nine
// reduced columns (every remainder of four and of two), with both factors;
// and that solution is the dense one.
TEST(BlockSparseMinimizer, WideProductsGiveTheSameBits) {
    SwitchGuard guard;
    if (!CqvEReducedSystem::WideProducts())
        GTEST_SKIP() << "no AVX on this processor";
    // Cameras c = 1..9 with c reduced columns each, from 0 to 44; then four
    // points of three, each seen by every camera.
    const int cameraColumns = 45, n = cameraColumns + 12;
    const std::vector<int> owner = PointOwners(n, cameraColumns, 4);
    for (int sparse = 0; sparse < 2; ++sparse) {
        CqvEReducedSystem::SetSparseThreshold(sparse ? 0 : 1 << 30);
        CqvEBlockJacobian j;
        j.Begin(n, owner, std::vector<bool>(n, false));
        for (int p = 0; p < 4; ++p)
            for (int c = 1, first = 0; c <= 9; first += c, ++c) {
                std::vector<int> camera(static_cast<std::size_t>(c));
                for (int k = 0; k < c; ++k)
                    camera[static_cast<std::size_t>(k)] = first + k;
                j.AddGroup(2, camera, {cameraColumns + 3 * p, cameraColumns + 3 * p + 1, cameraColumns + 3 * p + 2});
            }
        ASSERT_TRUE(j.Finish());
        std::mt19937 random(17);
        const Eigen::MatrixXd dense = FillRandomly(j, n, random, {});
        Eigen::VectorXd b, diag;
        DrawRightSide(n, random, b, diag);
        std::vector<double> solutions[2];
        for (int wide = 0; wide < 2; ++wide) {
            CqvEReducedSystem::AllowWideProducts(wide == 1);
            ASSERT_EQ(CqvEReducedSystem::WideProducts(), wide == 1);
            CqvEReducedSystem system;
            ASSERT_TRUE(system.Setup(j));
            system.Load(j);
            const std::vector<unsigned char> none(n, 0);
            ASSERT_TRUE(system.Factor(0.3, diag.data(), none.data()));
            solutions[wide].assign(n, 0.0);
            system.Solve(b.data(), solutions[wide].data());
            SCOPED_TRACE(::testing::Message() << "sparse " << sparse << " wide " << wide);
            ExpectDenseSolution(dense, 0.3, diag, b, none, solutions[wide]);
        }
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(std::memcmp(&solutions[0][static_cast<std::size_t>(i)], &solutions[1][static_cast<std::size_t>(i)],
                                  sizeof(double)),
                      0)
                << "sparse " << sparse << " parameter " << i << ": " << solutions[0][static_cast<std::size_t>(i)]
                << " against " << solutions[1][static_cast<std::size_t>(i)];
    }
}

// Systems one after another on a thread, and two alive at once, each solve
// their own equations: two problems of the same layout whose camera pairs
// hold stored values in opposite places (the cameras' order swapped), so
// that anything one system left behind for the next would show.
TEST(BlockSparseMinimizer, SystemsInTurnAndTogetherSolveTheirOwnEquations) {
    SwitchGuard guard;
    // Parameters 0-1 and 2-3: two cameras; 4-9: two points seen by both.
    const int n = 10;
    const std::vector<int> owner = PointOwners(n, 4, 2);
    const std::vector<int> cameras[2] = {{0, 1}, {2, 3}};
    for (int sparse = 0; sparse < 2; ++sparse) {
        CqvEReducedSystem::SetSparseThreshold(sparse ? 0 : 1 << 30);
        struct Problem {
            CqvEBlockJacobian j;
            Eigen::MatrixXd dense;
            Eigen::VectorXd b, diag;
        };
        Problem problems[2];
        for (int swapped = 0; swapped < 2; ++swapped) {
            Problem& problem = problems[swapped];
            problem.j.Begin(n, owner, std::vector<bool>(n, false));
            for (int p = 0; p < 2; ++p)
                for (int c = 0; c < 2; ++c)
                    problem.j.AddGroup(2, cameras[swapped ? 1 - c : c], {4 + 3 * p, 5 + 3 * p, 6 + 3 * p});
            ASSERT_TRUE(problem.j.Finish());
            std::mt19937 random(23 + swapped);
            problem.dense = FillRandomly(problem.j, n, random, {});
            DrawRightSide(n, random, problem.b, problem.diag);
        }
        const std::vector<unsigned char> none(n, 0);
        const auto solve = [&](CqvEReducedSystem& system, const Problem& problem, const char* what) {
            SCOPED_TRACE(::testing::Message() << what << ", sparse " << sparse);
            ASSERT_TRUE(system.Setup(problem.j));
            system.Load(problem.j);
            ASSERT_TRUE(system.Factor(0.2, problem.diag.data(), none.data()));
            std::vector<double> x(n, 0.0);
            system.Solve(problem.b.data(), x.data());
            ExpectDenseSolution(problem.dense, 0.2, problem.diag, problem.b, none, x);
        };
        for (int turn = 0; turn < 4; ++turn) {
            CqvEReducedSystem system;
            solve(system, problems[turn % 2], "in turn");
        }
        CqvEReducedSystem first;
        solve(first, problems[0], "first of two");
        {
            CqvEReducedSystem second;
            solve(second, problems[1], "second of two");
        }
        solve(first, problems[1], "first again, the other problem");
    }
}

// Reduced coordinates without a direction of their own (columns of zeros,
// as a free gauge gives) are left out one by one at par 0, each time the
// system is factored again; a damped factor then keeps every coordinate, and
// an undamped one after it leaves the same ones out. Against a dense solve,
// with cameras of three reduced columns (an odd count) and of four.
TEST(BlockSparseMinimizer, ReducedCoordinatesWithoutDirectionAreLeftOut) {
    SwitchGuard guard;
    // Parameters 0-2: a camera; 3-6: a camera; 7-18: four points of three.
    const int n = 19;
    const std::vector<int> owner = PointOwners(n, 7, 4);
    const std::vector<int> cameras[2] = {{0, 1, 2}, {3, 4, 5, 6}};
    const std::vector<int> flat = {1, 5}; // no derivative anywhere
    for (int sparse = 0; sparse < 2; ++sparse) {
        CqvEReducedSystem::SetSparseThreshold(sparse ? 0 : 1 << 30);
        CqvEBlockJacobian j;
        j.Begin(n, owner, std::vector<bool>(n, false));
        for (int p = 0; p < 4; ++p)
            for (const std::vector<int>& camera : cameras)
                j.AddGroup(3, camera, {7 + 3 * p, 8 + 3 * p, 9 + 3 * p});
        ASSERT_TRUE(j.Finish());
        std::mt19937 random(11);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        const Eigen::MatrixXd dense = FillRandomly(j, n, random, flat);
        Eigen::VectorXd b(n), diag(n);
        for (int i = 0; i < n; ++i) {
            b(i) = std::find(flat.begin(), flat.end(), i) != flat.end() ? 0.0 : value(random);
            diag(i) = 0.5 + std::fabs(value(random));
        }
        CqvEReducedSystem system;
        ASSERT_TRUE(system.Setup(j));
        system.Load(j);
        for (double par : {0.0, 0.3, 0.0}) {
            const std::vector<unsigned char> none(n, 0);
            ASSERT_TRUE(system.Factor(par, diag.data(), none.data()));
            EXPECT_EQ(system.Deficient(), par == 0.0);
            std::vector<double> x(n, 0.0);
            system.Solve(b.data(), x.data());
            // Left out at par 0: the flat coordinates, as if held.
            std::vector<unsigned char> out(n, 0);
            if (par == 0.0)
                for (int i : flat)
                    out[static_cast<std::size_t>(i)] = 1;
            SCOPED_TRACE(::testing::Message() << "par " << par << " sparse " << sparse);
            ExpectDenseSolution(dense, par, diag, b, out, x);
        }
    }
}

// A whole facade run gives the same cameras and points with either path.
TEST(BlockSparseMinimizer, FacadeRunGivesTheSameSolution) {
    SwitchGuard guard;
    const auto dense = ring_facade::Calibrate(10, 50, Path::Dense);
    const auto block = ring_facade::Calibrate(10, 50, Path::BlockSparse);
    ring_facade::ExpectSameSolution(*dense, *block, 1e-6);
}
