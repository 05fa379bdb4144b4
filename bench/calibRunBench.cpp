// The whole calibration through the facade: the initial pair's selection and
// the run, on synthetic ring scenes of 10 x 50 and 40 x 200 (shots x markers)
// with 0.5 px of noise, every shot a still photograph. The run is measured
// with the minimiser's automatic choice of path and with the dense path
// forced (the baseline before the block-sparse path).
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/graph/CqvEMinimizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

using V3 = CqvVect3<double>;

constexpr double kFocal = 1000.0;
constexpr int kWidth = 1280, kHeight = 960;

V3 Unit(const V3& v) {
    const double n = std::sqrt(v.Dot(v));
    return V3(v.x / n, v.y / n, v.z / n);
}

// Shots on a ring of radius 7 looking at the markers in a 4 x 4 x 2 box.
std::unique_ptr<CydDTrack3DApi> MakeScene(int shots, int markers) {
    auto api = std::make_unique<CydDTrack3DApi>();
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> box(-2.0, 2.0), height(0.0, 2.0), lift(1.0, 2.5);
    std::normal_distribution<double> noise(0.0, 0.5);
    std::vector<V3> points;
    for (int i = 0; i < markers; ++i)
        points.emplace_back(box(random), box(random), height(random));

    CydDCameraInfo& info = api->m_cameraInfos[0];
    info.m_filmBackWidth = kWidth;
    info.SetImageWidth(kWidth);
    info.SetImageHeight(kHeight);
    info.SetFocalLength(1, 0, kFocal * 1.04);
    info.SetPrincipalPoint(0, 0, 0.5, 0.5);
    info.SetPixelAspect(0, 0, 1.0);
    info.SetDistortion(0, 0, 0.0);
    for (int s = 0; s < shots; ++s) {
        CydDImgSeqInfo& seq = api->m_sequences[s];
        seq.m_frameCount = 1;
        seq.m_cameraInfoId = 0;
        seq.m_imageWidth = kWidth;
        seq.m_imageHeight = kHeight;
        api->m_sequenceOrder.push_back(s);
        api->m_calibrationShots.insert(s);
        api->m_keyShots.insert(s);

        const double a = 2.0 * 3.14159265358979323846 * s / shots;
        const V3 c(7.0 * std::cos(a), 7.0 * std::sin(a), lift(random));
        const V3 z = Unit(V3(0.0, 0.0, 1.0) - c);
        const V3 x = Unit(z.Cross(V3(0.0, 0.0, 1.0)));
        const V3 y = z.Cross(x);
        for (int i = 0; i < markers; ++i) {
            const V3 d = points[static_cast<std::size_t>(i)] - c;
            const double zc = z.Dot(d);
            if (zc <= 0.1)
                continue;
            const double u = kFocal * x.Dot(d) / zc + 0.5 * kWidth;
            const double v = kFocal * y.Dot(d) / zc + 0.5 * kHeight;
            if (u < 0.0 || v < 0.0 || u >= kWidth || v >= kHeight)
                continue;
            CydDPointObservations& o = api->m_observations[i];
            o.m_positions[s] = CqvVect2<double>(u + noise(random), v + noise(random));
            o.m_computed = true;
            o.m_observed = true;
        }
    }
    api->m_runOption = 1;
    api->m_shotCount = shots;
    api->SetTolerantMode(true);
    return api;
}

void BM_SelectInitialPair(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto api = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(api->SelectInitialPair());
    }
}
BENCHMARK(BM_SelectInitialPair)->Args({10, 50})->Args({40, 200})->Unit(benchmark::kMillisecond);

void BM_Run(benchmark::State& state) {
    CqvEMinimizer::SetPath(state.range(2) ? CqvEMinimizer::Path::Dense : CqvEMinimizer::Path::Automatic);
    for (auto _ : state) {
        state.PauseTiming();
        auto api = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        api->SelectInitialPair();
        state.ResumeTiming();
        const int code = api->Run(nullptr);
        if (code != 0)
            state.SkipWithError("the run failed");
        state.PauseTiming();
        state.counters["cameras"] = static_cast<double>(api->m_result.m_cameras.size());
        state.counters["points"] = static_cast<double>(api->m_result.m_points.size());
        api.reset();
        state.ResumeTiming();
    }
    CqvEMinimizer::SetPath(CqvEMinimizer::Path::Automatic);
}
BENCHMARK(BM_Run)
    ->ArgNames({"shots", "markers", "dense"})
    ->Args({10, 50, 0})
    ->Args({10, 50, 1})
    ->Args({40, 200, 0})
    ->Args({40, 200, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
