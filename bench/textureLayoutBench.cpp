// Energy layout of one patch of about 50,000 triangles (a height field, then
// a hemisphere) on one core, with the chart checked after each run: flipped
// and overlapping triangles, area distortion and the unfolder's sweeps are
// reported as counters.
#include "texture/CqvTxEnergyUnfolder.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/tests/ChartChecker.h"
#include "texture/tests/PatchFixtures.h"

#include <benchmark/benchmark.h>

namespace {

class QuietUnfolder : public CqvTxEnergyUnfolder {
public:
    using CqvTxEnergyUnfolder::CqvTxEnergyUnfolder;
    bool ContinueOrCancel() override { return true; }
    void Step() override {}
};

void RunLayout(benchmark::State& state, const std::function<void(txtest::Mesh&)>& make) {
    txtest::Mesh m;
    make(m);
    int sweeps = 0, status = 0, width = 0, height = 0;
    txtest::ChartReport report;
    for (auto _ : state) {
        state.PauseTiming();
        CqvTxUVPatch patch(&m.mesh);
        patch.Build(m.AllFaces(), false);
        auto* unfolder = new QuietUnfolder(&patch);
        patch.SetUnfolder(unfolder);
        state.ResumeTiming();
        patch.Layout(1024, width, height, true, true, 0.0, 0, status);
        state.PauseTiming();
        sweeps = unfolder->GetSweepCount();
        report = txtest::CheckChart(patch);
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(m.mesh.GetFaceCount());
    state.counters["sweeps"] = sweeps;
    state.counters["status"] = status;
    state.counters["flipped"] = report.flipped;
    state.counters["overlapping"] = report.overlapping;
    state.counters["distortion_max"] = report.maxDistortion;
    state.counters["distortion_mean"] = report.meanDistortion;
}

void BM_LayoutHeightField(benchmark::State& state) {
    RunLayout(state, [](txtest::Mesh& m) { txtest::Grid(m, 159, 158, 0.05, true, txtest::Bump); });
}

void BM_LayoutHemisphere(benchmark::State& state) {
    RunLayout(state, [](txtest::Mesh& m) { txtest::Hemisphere(m, 224, 112, 1.0); });
}

BENCHMARK(BM_LayoutHeightField)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutHemisphere)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
