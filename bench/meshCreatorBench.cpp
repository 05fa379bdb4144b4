// Regenerating primitives, as the scene does on every property change, and
// merging meshes.
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshCreator.h"

#include <benchmark/benchmark.h>

namespace {

// The mesh is created and destroyed inside the timed loop, so each iteration pays for the build
// and the release together.
void BM_Sphere(benchmark::State& state) {
    const int sides = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CqvTopoMesh mesh;
        CqvTopoMeshCreator(&mesh).CreateSphere(1, 6.2831854820251465f, sides, sides / 2);
        benchmark::DoNotOptimize(mesh.GetFaceCount());
    }
    // Items are the cells of the requested sides by sides / 2 division, not a count read from the
    // mesh: 512 gives 512 * 256 = 131072 per iteration. The 64-bit iteration count comes first,
    // which keeps the whole product in 64 bits.
    state.SetItemsProcessed(state.iterations() * sides * (sides / 2));
}

void BM_Plane(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CqvTopoMesh mesh;
        CqvTopoMeshCreator(&mesh).CreatePlane(1, n, n);
        benchmark::DoNotOptimize(mesh.GetFaceCount());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

void BM_Cube(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CqvTopoMesh mesh;
        CqvTopoMeshCreator(&mesh).CreateCube(1, n, n, n);
        benchmark::DoNotOptimize(mesh.GetFaceCount());
    }
    // Six sides of n x n cells: n = 64 gives 24576 items per iteration.
    state.SetItemsProcessed(state.iterations() * 6 * n * n);
}

// The two sources are built once, untimed, and every iteration merges the same pair into a fresh
// target, so the timings compare only while Merge leaves its sources unchanged.
void BM_MergeSpheres(benchmark::State& state) {
    CqvTopoMesh a, b;
    CqvTopoMeshCreator(&a).CreateSphere(1, 6.2831854820251465f, 128, 64);
    CqvTopoMeshCreator(&b).CreateSphere(2, 6.2831854820251465f, 128, 64);
    CqvCollection<CqvTopoMesh*> sources;
    sources.Add(&a);
    sources.Add(&b);
    for (auto _ : state) {
        CqvTopoMesh target;
        CqvTopoMeshCreator(&target).Merge(sources);
        benchmark::DoNotOptimize(target.GetFaceCount());
    }
    state.SetItemsProcessed(state.iterations() * 2 * 128 * 64);
}

} // namespace

BENCHMARK(BM_Sphere)->Arg(32)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plane)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cube)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeSpheres)->Unit(benchmark::kMillisecond);
