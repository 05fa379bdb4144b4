// The reprojection residuals of the calibration graph on 40 shots that share
// their intrinsics and 2,500 points seen in every shot (100,000 residual
// nodes): evaluation after a change of the shared focal length, the local
// Jacobians, and the foundation's ProjectWithJacobian on the same data as
// the floor for the residual.
#include "calibration/facade/CqvScanDevice_Itf.h"
#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "calibration/graph/residuals/CqvENode_ext.h"
#include "calibration/graph/residuals/CqvENode_s.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/graph/residuals/CqvObservationTable.h"
#include "foundation/cameras/CameraGeometry.h"
#include "foundation/geometry/CqvQuaternion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

constexpr int kShots = 40;
constexpr int kPoints = 2500;

// The window of 1.0 x 0.75 and the image of 1600 x 1200 pixels have the same 4:3 shape, so a pixel
// is square: 1.0 / 1600 = 0.75 / 1200 = 0.000625.
class UnitScan : public CqvScanDevice_Itf {
public:
    V2 GetDimensions() const override { return V2(1.0, 0.75); }
    V2 GetOrigin() const override { return V2(0.0, 0.0); }
    int GetImageWidth() const override { return 1600; }
    int GetImageHeight() const override { return 1200; }
};

// Built once, kept for the whole run.
struct Scene {
    // Builds the graph from the leaves up: shared intrinsics, shots, points with their
    // observations, then the residuals that join them. The plain copies come last because they are
    // read back from the finished nodes. The fixed seed repeats the same scene in every run of a
    // build.
    Scene() {
        std::mt19937 random(40);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        shots = new CqvENodeCompositeMap();
        features = new CqvENodeCompositeMap();
        shots->AddFather(shots);
        features->AddFather(features);

        auto* principal = new CqvENode_s<V2, V2>(true);
        // The principal point (0.5, 0.375) is the middle of UnitScan's window.
        principal->GetComponentLeaf(0)->SetData(0.5);
        principal->GetComponentLeaf(1)->SetData(0.375);
        auto* aspect = new CqvENodeLeaf<double>(1.0, true);
        // Kept in a member because the benchmarks change it. The loop below hands this one leaf to
        // every shot, so a single SetData concerns all 40.
        focal = new CqvENodeLeaf<double>(1.1, true);
        auto* distortion = new CqvENodeLeaf<double>(0.05, true);
        for (int s = 0; s < kShots; ++s) {
            auto* shot = new CqvNodeShot(0, s);
            shot->SetScanDevice(&scan);
            auto* center = new CqvENode_s<V3, V3>(true);
            // The centres lie on a ring of radius 20 about the y axis, at heights between -2 and
            // 2. Shot 0 stands at (0, h, -20) and shot 10, a quarter turn on, at (20, h, 0) up to
            // rounding.
            const double angle = 2.0 * M_PI * s / kShots;
            center->GetComponentLeaf(0)->SetData(20.0 * std::sin(angle));
            center->GetComponentLeaf(1)->SetData(2.0 * unit(random));
            center->GetComponentLeaf(2)->SetData(-20.0 * std::cos(angle));
            shot->SetSon(CqvENodeCamera::kOpticalCenter, center);
            shot->SetSon(CqvENodeCamera::kRotation, new CqvENodeGeneral3Rotation(1, false));
            shot->SetSon(CqvENodeCamera::kPrincipalPoint, principal);
            shot->SetSon(CqvENodeCamera::kAspectRatio, aspect);
            shot->SetSon(CqvENodeCamera::kFocalLength, focal);
            shot->SetSon(CqvENodeCamera::kDistortion, distortion);
            // Looking at the origin: rows are the camera axes.
            const V3 z = V3(-20.0 * std::sin(angle), 0.0, 20.0 * std::cos(angle)).Divide(20.0);
            // z is horizontal and of unit length, so both cross products are unit vectors without
            // being normalised. For shot 0, z = (0, 0, 1) gives x = (1, 0, 0) and y = (0, 1, 0),
            // the identity matrix.
            const V3 x = V3(0.0, 1.0, 0.0).Cross(z);
            const V3 y = z.Cross(x);
            shot->SetRotation(CqvEMatrixRot3(CqvMatrix33(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z)), 1,
                              false);
            shots->SetSon(s, shot);
        }
        for (int f = 0; f < kPoints; ++f) {
            auto* point = new CqvENode_s<V3, V3>(true);
            // Coordinates stay within 3 of the origin, so along a shot's horizontal axis a point
            // lies at a depth of 20 give or take 4.25: in front of every camera and never near
            // zero.
            for (int i = 0; i < 3; ++i)
                point->GetComponentLeaf(i)->SetData(3.0 * unit(random));
            features->SetSon(f, point);
            // The observed pixels are random, x in 200 to 1400 and y in 100 to 1100, and not
            // projections of the point. The residuals are therefore large, which does not matter
            // here as nothing is minimised.
            for (int s = 0; s < kShots; ++s)
                table.AddObservation(s, f, V2(800 + 600 * unit(random), 600 + 500 * unit(random)));
        }
        // Feature by feature, as the minimiser lays its rows out.
        residuals.reserve(static_cast<std::size_t>(kShots) * kPoints);
        for (const auto& [f, byShot] : table.GetByFeature())
            for (const auto& [s, observed] : byShot) {
                // The accessor gets the address of the table's map and the two keys, so the table
                // has to stay in place as long as the residuals are used.
                auto* residual = new CqvENodeResidualProj(
                    shots->GetSon(s),
                    new CqvENode_ext<CqvEExtMapMapAccessor<V2, int>>(&table.GetByFeature(), f, s),
                    features->GetSon(f));
                residual->AddFather(residual);
                residuals.push_back(residual);
            }
        // Brings every residual up to date before the first benchmark, whichever one a filter
        // selects; the Jacobian benchmark evaluates nothing itself.
        for (CqvENodeResidualProj* residual : residuals)
            residual->Evaluate();

        // The same inputs as plain values for the floor.
        for (int s = 0; s < kShots; ++s) {
            auto* shot = static_cast<CqvNodeShot*>(shots->GetSon(s));
            rotations.push_back(shot->GetRotation());
            centers.push_back(shot->GetOpticalCenter());
        }
        const auto* shot0 = static_cast<CqvNodeShot*>(shots->GetSon(0));
        // From here f is the member; the loops above hide it with their own f. Shot 0 can speak
        // for all shots because they share these four nodes.
        f = shot0->GetFocalLength();
        a = shot0->GetAspectRatio();
        k = shot0->GetDistortion();
        pp = CqvPoint2d(shot0->GetPrincipalPoint().x, shot0->GetPrincipalPoint().y);
        // Walks the table in the same order as the residuals were made, so row i belongs to
        // residual i and both benchmarks visit the data alike.
        for (const auto& [fid, byShot] : table.GetByFeature()) {
            const V3 x = *static_cast<CqvENode_s<V3, V3>*>(features->GetSon(fid))->GetData();
            for (const auto& [s, observed] : byShot)
                rows.push_back({s, CqvPoint2d(observed.x, observed.y), x});
        }
    }

    // The shot is an index into rotations and centers, while the point is a copy, repeated in the
    // 40 rows of its feature.
    struct Row {
        int shot;
        CqvPoint2d observed;
        V3 point;
    };

    // Each shot is given this member's address, so a Scene must not be copied or moved once built.
    UnitScan scan;
    CqvObservationTable table;
    CqvENodeCompositeMap* shots;
    CqvENodeCompositeMap* features;
    CqvENodeLeaf<double>* focal;
    std::vector<CqvENodeResidualProj*> residuals;

    std::vector<CqvMatrix33> rotations;
    std::vector<V3> centers;
    double f = 0.0, a = 0.0, k = 0.0;
    CqvPoint2d pp;
    std::vector<Row> rows;
};

// All benchmarks share this scene, so the focal length one of them sets last is what the next one
// finds. It is never deleted, and each benchmark fetches it before its loop to keep the building
// out of the timing.
Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

// The change of the shared focal length invalidates every residual; the
// timed part is the evaluation pass that recomputes them.
void BM_ResidualEvaluateAfterFocalChange(benchmark::State& state) {
    Scene& scene = TheScene();
    double focal = 1.1;
    for (auto _ : state) {
        state.PauseTiming();
        // Alternates 1.2, 1.1, 1.2 and so on, so within a run each pass sets another value than
        // the pass before. The exact comparison holds because focal only ever takes these two
        // literals.
        focal = focal == 1.1 ? 1.2 : 1.1;
        scene.focal->SetData(focal);
        state.ResumeTiming();
        double sum = 0.0;
        for (CqvENodeResidualProj* residual : scene.residuals) {
            residual->Evaluate();
            // Reading each result into a sum handed to DoNotOptimize keeps the compiler from
            // dropping the work.
            sum += residual->GetData()->x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.residuals.size()));
}
BENCHMARK(BM_ResidualEvaluateAfterFocalChange)->Unit(benchmark::kMillisecond);

// The change itself: the focal leaf invalidates 40 shots and, through their
// father sets, every residual.
void BM_FocalChangeInvalidation(benchmark::State& state) {
    Scene& scene = TheScene();
    double focal = 1.1;
    for (auto _ : state) {
        focal = focal == 1.1 ? 1.2 : 1.1;
        scene.focal->SetData(focal);
        state.PauseTiming();
        // Evaluated outside the timing so that the next change again meets residuals that are up
        // to date and has all of them to invalidate.
        for (CqvENodeResidualProj* residual : scene.residuals)
            residual->Evaluate();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.residuals.size()));
}
BENCHMARK(BM_FocalChangeInvalidation)->Unit(benchmark::kMillisecond);

// No focal change here: the constructor and the two benchmarks above all leave every residual
// evaluated, so the loop times the Jacobians on a settled graph.
void BM_ResidualComputeJacobian(benchmark::State& state) {
    Scene& scene = TheScene();
    double jacobian[28];
    for (auto _ : state) {
        double sum = 0.0;
        for (CqvENodeResidualProj* residual : scene.residuals) {
            residual->ComputeJacobian(jacobian);
            // The one buffer is overwritten by each residual; adding an entry from it makes every
            // result count.
            sum += jacobian[9];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.residuals.size()));
}
BENCHMARK(BM_ResidualComputeJacobian)->Unit(benchmark::kMillisecond);

// The floor: the foundation's residual on the same inputs held as plain
// values, with the focal length changing between passes.
void BM_ProjectWithJacobianFloor(benchmark::State& state) {
    Scene& scene = TheScene();
    double focal = scene.f;
    for (auto _ : state) {
        // Scales by 1.2 / 1.1, the same step as in the graph benchmarks, relative to the value the
        // shot reported when the scene was built. The graph's own leaf is left alone.
        focal = focal == scene.f ? scene.f * 1.2 / 1.1 : scene.f;
        double sum = 0.0;
        for (const Scene::Row& row : scene.rows) {
            const auto s = static_cast<std::size_t>(row.shot);
            // No array for derivatives is passed, so this compares with the evaluation pass and
            // not with the Jacobian benchmark.
            const CqvPoint2d e = ProjectWithJacobian(scene.rotations[s], scene.centers[s], focal, scene.a,
                                                     scene.k, scene.pp, row.observed, row.point);
            sum += e.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    // There is one row per residual, so the items per second compare directly with the graph's.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.rows.size()));
}
BENCHMARK(BM_ProjectWithJacobianFloor)->Unit(benchmark::kMillisecond);

} // namespace
