// The whole calibration through the facade: the initial pair's selection and
// the run, on synthetic ring scenes of 10 x 50 and 40 x 200 (shots x markers)
// with 0.5 px of noise, every shot a still photograph. The run is measured
// with the minimiser's automatic choice of path and with the dense path
// forced (the baseline before the block-sparse path).
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/tests/RingScene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using ring_facade::MakeScene;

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
