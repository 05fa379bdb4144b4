// One MinimizeGraph over all shots and markers of a synthetic walk (shots
// along a street facing a wall of markers, each marker seen by the shots
// whose field of view holds it, 0.5 px of noise, a perturbed start), on the
// dense path and on the block-sparse path, beside Ceres solving the same
// reprojection problem when CMake finds it: the same residual formula as a
// Ceres cost, the same free parameters (poses, points and the shared focal
// length; the first pose and the second centre held for the frame), the
// same start and tolerance.
//
// Counters: iterations, final RMS (px), peak memory of the solve (MB above
// the resident size before it) and, for ours, whether the reduced system
// was factored sparse.
#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/engine/CqvEReducedSystem.h"
#include "calibration/engine/MinimizeGraph.h"
#include "calibration/facade/CqvScanDevice_Itf.h"
#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/residuals/CqvObservationTable.h"
#include "foundation/geometry/RotationParameters.h"

#include "bench/benchProcessMemory.h"

#include <benchmark/benchmark.h>

#ifdef TF_HAVE_CERES
#include <ceres/ceres.h>
#include <ceres/rotation.h>
#endif

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// The true focal length in pixels. With an image 1280 wide, a shot sees 640 / 1000 of the depth to
// either side, so at 10 m a marker may lie up to 6.4 m left or right of the axis.
constexpr double kFocal = 1000.0;
constexpr int kWidth = 1280, kHeight = 960;
constexpr double kTolerance = 1e-10;

class PixelScan : public CqvScanDevice_Itf {
public:
    // Leaves hold pixel values: the film back is the image.
    V2 GetDimensions() const override { return V2(kWidth, kHeight); }
    V2 GetOrigin() const override { return V2(0.0, 0.0); }
    int GetImageWidth() const override { return kWidth; }
    int GetImageHeight() const override { return kHeight; }
};

// A walk holds only what a solver may know: the perturbed start and the noisy pixels. The true
// values stay local to MakeWalk. The shot and point of an observation are indices into the vectors
// here, so their order must not change once observations exist.
struct Walk {
    struct Observation {
        int shot, point;
        V2 pixel;
    };
    std::vector<V3> centres, rotations, points; // start values
    std::vector<Observation> observations;
    double focal = kFocal;
};

// Shots 0.5 m to 2 m apart along x at y = 0, facing +y; markers on a wall
// 8 to 12 m away over the whole length.
Walk MakeWalk(int shots, int markers) {
    // The seed depends on the two sizes alone, so runs with equal sizes, on either path or in
    // Ceres, get the same walk. An added, dropped or reordered draw below changes the values drawn
    // after it.
    std::mt19937 random(static_cast<unsigned>(shots * 7919 + markers));
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::normal_distribution<double> noise(0.0, 0.5);
    // Longer walks are denser: 10 shots span 18 m, 40 span 39 m and 200 span 99.5 m.
    const double spacing = shots <= 10 ? 2.0 : shots <= 40 ? 1.0 : 0.5;
    const double length = spacing * (shots - 1);
    Walk walk;
    std::vector<V3> centres, rotations, points;
    for (int s = 0; s < shots; ++s) {
        centres.emplace_back(spacing * s, 0.2 * unit(random), 1.5 + 0.1 * unit(random));
        // A quarter turn about x carries world +y, the direction of the wall, onto the camera's z
        // axis, which makes c.z below the depth of the marker.
        rotations.emplace_back(M_PI / 2 + 0.05 * unit(random), 0.05 * unit(random), 0.05 * unit(random));
    }
    for (int i = 0; i < markers; ++i)
        points.emplace_back(-4.0 + (length + 8.0) * (0.5 + 0.5 * unit(random)), 10.0 + 2.0 * unit(random),
                            1.5 + 2.5 * unit(random));
    for (int i = 0; i < markers; ++i)
        for (int s = 0; s < shots; ++s) {
            CqvMatrix33 r;
            ParametersToRotation(0, rotations[static_cast<std::size_t>(s)], r);
            const V3 c =
                r.Transform(points[static_cast<std::size_t>(i)] - centres[static_cast<std::size_t>(s)]);
            // The depth is the divisor of the projection: a marker behind the shot would otherwise
            // come out as a mirrored but plausible pixel.
            if (c.z <= 0.1)
                continue;
            // For example, c = (1, 0, 10) gives u = 1000 * 1 / 10 + 640 = 740 and v = 480.
            const double u = kFocal * c.x / c.z + 0.5 * kWidth, v = kFocal * c.y / c.z + 0.5 * kHeight;
            // The test uses the exact projection, before the noise, so a stored pixel may fall
            // slightly outside the image. A marker that no shot sees stays in the points without
            // an observation.
            if (u < 0.0 || v < 0.0 || u >= kWidth || v >= kHeight)
                continue;
            walk.observations.push_back({s, i, V2(u + noise(random), v + noise(random))});
        }
    // The start: poses and points moved, the focal length 3 % off.
    for (int s = 0; s < shots; ++s) {
        // The values that the solvers hold fixed start at their true values; a perturbed held
        // value would leave an error that no solver could remove. The second shot keeps its true
        // centre, but its rotation is moved.
        const bool held = s == 0;
        walk.centres.push_back(held || s == 1
                                   ? centres[static_cast<std::size_t>(s)]
                                   : centres[static_cast<std::size_t>(s)] +
                                         V3(0.05 * unit(random), 0.05 * unit(random), 0.05 * unit(random)));
        walk.rotations.push_back(held
                                     ? rotations[static_cast<std::size_t>(s)]
                                     : rotations[static_cast<std::size_t>(s)] +
                                           V3(0.01 * unit(random), 0.01 * unit(random), 0.01 * unit(random)));
    }
    for (const V3& p : points)
        walk.points.push_back(p + V3(0.1 * unit(random), 0.1 * unit(random), 0.1 * unit(random)));
    walk.focal = kFocal * 1.03;
    return walk;
}

// Loads a walk into a calibration graph and keeps beside it the scan, the table and the id sets
// that the graph and MinimizeGraph are given.
class WalkEngine : public CqvCalibEngine {
public:
    explicit WalkEngine(const Walk& walk) {
        m_quiet = true;
        for (const auto& o : walk.observations)
            table.AddObservation(o.shot, o.point, o.pixel);
        m_observations = &table;
        const int count = static_cast<int>(walk.centres.size());
        for (int s = 0; s < count; ++s) {
            // Shot 0 has no source (-1) and the others name shot 0, so the camera values need
            // setting on shot 0 only and one focal length serves the whole walk.
            const int source = s == 0 ? -1 : 0;
            MakeShotNode(s, &scan, -1, -1, source, source, source, source);
            const V3& c = walk.centres[static_cast<std::size_t>(s)];
            const V3& r = walk.rotations[static_cast<std::size_t>(s)];
            const double centre[3] = {c.x, c.y, c.z}, rotation[3] = {r.x, r.y, r.z};
            SetShotParameter(s, CqvENodeCamera::kOpticalCenter, centre);
            SetShotParameter(s, CqvENodeCamera::kRotation, rotation);
            shots.insert(s);
        }
        const double principal[2] = {0.5 * kWidth, 0.5 * kHeight}, aspect = 1.0, distortion = 0.0;
        SetShotParameter(0, CqvENodeCamera::kPrincipalPoint, principal);
        SetShotParameter(0, CqvENodeCamera::kAspectRatio, &aspect);
        SetShotParameter(0, CqvENodeCamera::kDistortion, &distortion);
        SetShotParameter(0, CqvENodeCamera::kFocalLength, &walk.focal);
        // The frame: the first pose and the second centre; the camera model
        // but its focal length is known.
        LockShotParameters(0, 0x3F | 128 | 256 | 512 | 1024, true, false);
        // Shot 1 locks only the low three of the six bits 0x3F locked on shot 0, so its rotation
        // stays free. Holding a second centre fixes the scale: enlarging the whole scene about the
        // first centre would leave each pixel unchanged.
        LockShotParameters(1, 0x7, true, false);
        // The observations are attached before this point, and the ids are collected before the
        // loop uses them. The loop takes an id as an index into walk.points, which relies on ids
        // being the point numbers given to AddObservation, and it reads x, y and z as three
        // adjacent doubles.
        SyncFeatureNodes();
        CollectFeatureIds(features);
        for (int id : features)
            for (int i = 0; i < 3; ++i)
                SetFeatureCoordinate(id, i, (&walk.points[static_cast<std::size_t>(id)].x)[i]);
    }
    bool ReportRms(double) override { return true; }
    bool ReportCount(int, int) override { return true; }

    // Evaluates the residuals at the graph's present values without minimising. The mean is taken
    // over residual components, not over observations: a single error of (3, 4) gives sqrt(25 / 2)
    // = 3.54, not 5. At least one residual is needed for the division.
    double Rms() {
        CqvEMinimizer probe(0.0, nullptr, this);
        BuildMinimizationProblem(probe, *this, nullptr, shots, features, {}, {});
        probe.Prepare();
        std::vector<double> f(static_cast<std::size_t>(probe.m_residualCount));
        // This static call is not handed the probe, so it belongs between Prepare and
        // ReleaseMinimizationProblem.
        CqvEMinimizer::EvaluateResiduals(probe.m_residualCount, 0, nullptr, f.data());
        ReleaseMinimizationProblem(probe);
        double squares = 0.0;
        for (double v : f)
            squares += v * v;
        return std::sqrt(squares / static_cast<double>(f.size()));
    }

    // The graph is given the addresses of scan and table, so an engine must stay where it was
    // built; Minimize keeps it behind a unique_ptr.
    PixelScan scan;
    CqvObservationTable table;
    std::set<int> shots, features;
};

// factor: 0 the threshold's choice, 1 the reduced system dense, 2 sparse.
void Minimize(benchmark::State& state, bool block, int shots, int markers, int factor) {
    const Walk walk = MakeWalk(shots, markers);
    // The path and the sparse threshold are static settings shared by the whole process, hence the
    // resets after the loop: without them the next benchmark would inherit this choice.
    CqvEMinimizer::SetPath(block ? CqvEMinimizer::Path::BlockSparse : CqvEMinimizer::Path::Dense);
    const int threshold = CqvEReducedSystem::SparseThreshold();
    // A threshold of 1 << 30 (1073741824) is beyond the size of any system here and forces the
    // dense factor; 0 lets a system of any size go sparse.
    if (factor != 0)
        CqvEReducedSystem::SetSparseThreshold(factor == 1 ? 1 << 30 : 0);
    double rms = 0.0, start = 0.0, peak = 0.0;
    int code = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The solve leaves its result in the engine, so each iteration needs a new one; a reused
        // engine would start at the solution.
        auto engine = std::make_unique<WalkEngine>(walk);
        start = engine->Rms();
        // Taken after the engine and its first Rms, so their memory counts in the base and not in
        // the peak of the solve.
        const long before = StatusKilobytes("VmRSS:");
        ResetPeakMemory();
        state.ResumeTiming();
        code = MinimizeGraph(*engine, nullptr, engine->shots, engine->features, engine->shots,
                             engine->features, kTolerance, false);
        state.PauseTiming();
        // Read before the second Rms, whose own problem and residual vector could raise the
        // high-water mark.
        peak = static_cast<double>(StatusKilobytes("VmHWM:") - before) / 1024.0;
        rms = engine->Rms();
        engine.reset();
        state.ResumeTiming();
    }
    CqvEMinimizer::SetPath(CqvEMinimizer::Path::Automatic);
    CqvEReducedSystem::SetSparseThreshold(threshold);
    if (code != 0)
        state.SkipWithError("the minimisation failed");
    // The statistics, like rms and peak, describe the last iteration, not a mean over the
    // iterations.
    const CqvEMinimizer::RunStatistics& stats = CqvEMinimizer::LastRunStatistics();
    state.counters["observations"] = static_cast<double>(walk.observations.size());
    state.counters["iterations"] = stats.iterations;
    state.counters["start_rms"] = start;
    state.counters["rms"] = rms;
    state.counters["peak_MB"] = peak;
    state.counters["sparse_factor"] = stats.sparseFactor ? 1.0 : 0.0;
    // Twelve significant digits let the results of two solvers be compared more closely than
    // rounded counters would.
    char label[64];
    std::snprintf(label, sizeof label, "rms %.12g", rms);
    state.SetLabel(label);
}

void BM_MinimizeGraph(benchmark::State& state) {
    Minimize(state, state.range(0) != 0, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
             0);
}
// The largest walk runs on the block path only. It has up to 7192 free parameters: 198 * 6 + 3 for
// the shots, 1 focal length and 6000 for the points.
BENCHMARK(BM_MinimizeGraph)
    ->ArgNames({"block", "shots", "markers"})
    ->Args({0, 10, 50})
    ->Args({1, 10, 50})
    ->Args({0, 40, 200})
    ->Args({1, 40, 200})
    ->Args({1, 200, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The crossover of the two paths, on walks of growing size (parameters:
// 6 per free shot, 3 per marker).
BENCHMARK(BM_MinimizeGraph)
    ->Name("BM_Crossover")
    ->ArgNames({"block", "shots", "markers"})
    ->ArgsProduct({{0, 1}, {4}, {8, 16, 32, 64}})
    ->ArgsProduct({{0, 1}, {8}, {16, 32, 64}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The crossover of the dense and the sparse factor of the reduced system
// (6 parameters per free shot).
void BM_ReducedFactor(benchmark::State& state) {
    // Here the first argument is the factor, not the path, which is fixed to block-sparse.
    Minimize(state, true, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
             static_cast<int>(state.range(0)));
}
// Each pair differs only in the factor. The free shots contribute about 230 parameters at 40 shots
// and 1190 at 200.
BENCHMARK(BM_ReducedFactor)
    ->ArgNames({"factor", "shots", "markers"})
    ->Args({1, 40, 400})
    ->Args({2, 40, 400})
    ->Args({1, 70, 700})
    ->Args({2, 70, 700})
    ->Args({1, 100, 1000})
    ->Args({2, 100, 1000})
    ->Args({1, 200, 2000})
    ->Args({2, 200, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

#ifdef TF_HAVE_CERES
// The reprojection residual of the graph: distortion on the observed side,
// y in units of x pixels, a pinhole of the rotation vector's rotation.
struct Reprojection {
    // The observed pixel, the principal point, the aspect ratio and the distortion are constants
    // of the cost; only the arguments of operator() are differentiated.
    double ox, oy, px, py, aspect, k;
    template <class T>
    bool operator()(const T* rotation, const T* centre, const T* focal, const T* point, T* e) const {
        // Subtracting the centre before rotating matches the projection in MakeWalk, so the centre
        // is a position in the world and not a translation in the camera's frame.
        const T d[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
        T c[3];
        ceres::AngleAxisRotatePoint(rotation, d, c);
        const T u = T(ox - px), v = T((oy - py) / aspect);
        // The radius is measured in focal lengths. With k = 0.1, u = 500, v = 0 and a focal length
        // of 1000, kappa is 0.025 and u becomes 512.5. BM_Ceres passes k = 0, which leaves u and v
        // as they are.
        const T kappa = T(k) * (u * u + v * v) / (focal[0] * focal[0]);
        // With the pixel at 740, the centre at 640, c = (1, 0, 10) and the starting focal length
        // of 1030, the error is 100 - 103 = -3 px.
        e[0] = u * (T(1.0) + kappa) - focal[0] * c[0] / c[2];
        e[1] = v * (T(1.0) + kappa) - focal[0] * c[1] / c[2];
        return true;
    }
};

void BM_Ceres(benchmark::State& state) {
    const Walk walk = MakeWalk(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double rms = 0.0, start = 0.0, peak = 0.0;
    int iterations = 0;
    bool usable = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Ceres writes its solution into these blocks, so each iteration works on fresh copies.
        // The problem keeps pointers into the vectors, which must not be resized while it lives.
        std::vector<V3> centres = walk.centres, rotations = walk.rotations, points = walk.points;
        double focal = walk.focal;
        ceres::Problem::Options problemOptions;
        auto problem = std::make_unique<ceres::Problem>(problemOptions);
        for (const auto& o : walk.observations) {
            // The sizes after the residual count 2 follow the argument order of operator():
            // rotation, centre, focal length, point. With default options the problem owns the
            // cost, and the cost owns its functor, so neither is deleted here.
            auto* cost = new ceres::AutoDiffCostFunction<Reprojection, 2, 3, 3, 1, 3>(
                new Reprojection{o.pixel.x, o.pixel.y, 0.5 * kWidth, 0.5 * kHeight, 1.0, 0.0});
            // Passing the same &focal each time makes it one parameter block shared by all
            // observations.
            problem->AddResidualBlock(cost, nullptr, &rotations[static_cast<std::size_t>(o.shot)].x,
                                      &centres[static_cast<std::size_t>(o.shot)].x, &focal,
                                      &points[static_cast<std::size_t>(o.point)].x);
        }
        // A block can be held only once a residual has added it, so this follows the loop and
        // needs shots 0 and 1 to have observations.
        problem->SetParameterBlockConstant(&rotations[0].x);
        problem->SetParameterBlockConstant(&centres[0].x);
        problem->SetParameterBlockConstant(&centres[1].x);
        double cost0 = 0.0;
        problem->Evaluate(ceres::Problem::EvaluateOptions(), &cost0, nullptr, nullptr, nullptr);
        // Ceres reports half the sum of squares, hence the factor 2; the divisor counts two
        // residuals per observation. Errors of (3, 4) on one observation cost 12.5 and give 3.54,
        // the same measure as WalkEngine::Rms.
        start = std::sqrt(2.0 * cost0 / (2.0 * static_cast<double>(walk.observations.size())));
        ceres::Solver::Options options;
        // Walks of 50 and 200 markers use the dense Schur solver, the one of 2000 the sparse.
        options.linear_solver_type = walk.points.size() > 1000 ? ceres::SPARSE_SCHUR : ceres::DENSE_SCHUR;
        options.num_threads = 1;
        options.max_num_iterations = 1000;
        // The square root of the double epsilon, about 1.5e-8. Ceres stops at whichever tolerance
        // is met first.
        options.function_tolerance = std::sqrt(2.220446049250313e-16);
        options.parameter_tolerance = kTolerance;
        options.gradient_tolerance = 1e-16;
        options.logging_type = ceres::SILENT;
        ceres::Solver::Summary summary;
        const long before = StatusKilobytes("VmRSS:");
        ResetPeakMemory();
        state.ResumeTiming();
        ceres::Solve(options, problem.get(), &summary);
        state.PauseTiming();
        peak = static_cast<double>(StatusKilobytes("VmHWM:") - before) / 1024.0;
        usable = summary.IsSolutionUsable();
        // The summary's first entry is the evaluation of the start, not a step, so it is not
        // counted.
        iterations = static_cast<int>(summary.iterations.size()) - 1;
        rms = std::sqrt(2.0 * summary.final_cost / (2.0 * static_cast<double>(walk.observations.size())));
        problem.reset();
        state.ResumeTiming();
    }
    // A run that stops at the iteration limit still counts as usable, so this does not prove
    // convergence.
    if (!usable)
        state.SkipWithError("Ceres found no usable solution");
    state.counters["observations"] = static_cast<double>(walk.observations.size());
    state.counters["iterations"] = iterations;
    state.counters["start_rms"] = start;
    state.counters["rms"] = rms;
    state.counters["peak_MB"] = peak;
    char label[64];
    std::snprintf(label, sizeof label, "rms %.12g", rms);
    state.SetLabel(label);
}
// The sizes repeat those of BM_MinimizeGraph, and with them the seeds, so the rows compare solvers
// on identical observations.
BENCHMARK(BM_Ceres)
    ->ArgNames({"shots", "markers"})
    ->Args({10, 50})
    ->Args({40, 200})
    ->Args({200, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

} // namespace
