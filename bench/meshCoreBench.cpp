// Whole-mesh work on an n x n grid: building it face by face, copying it, and
// deleting every face one by one. Each should grow about linearly with the
// number of faces (n^2), since look-ups and detaching never walk the lists.
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void Grid(CqvTopoMesh& mesh, int n) {
    CqvTopoMeshAPI api(&mesh);
    std::vector<CqvVertex*> v;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            v.push_back(api.AddVertex(i, j, 0));
    auto at = [&](int i, int j) { return v[static_cast<std::size_t>(j * (n + 1) + i)]; };
    CqvCollection<CqvVertex*> chain;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            chain.Clear();
            chain.Add(at(i, j));
            chain.Add(at(i + 1, j));
            chain.Add(at(i + 1, j + 1));
            chain.Add(at(i, j + 1));
            api.AddFace(chain);
        }
}

void BM_BuildGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CqvTopoMesh mesh;
        Grid(mesh, n);
        benchmark::DoNotOptimize(mesh.GetFaceCount());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

void BM_CopyGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CqvTopoMesh source;
    Grid(source, n);
    for (auto _ : state) {
        CqvTopoMesh copy;
        copy.Copy(source);
        benchmark::DoNotOptimize(copy.GetFaceCount());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

// Every other face in mesh order, then the rest: each deletion detaches from
// the middle of the lists.
void BM_DeleteAllFaces(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CqvTopoMesh mesh;
        Grid(mesh, n);
        std::vector<CqvFace*> order;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = pass; i < mesh.GetFaceCount(); i += 2)
                order.push_back(mesh.Faces()[i]);
        state.ResumeTiming();
        for (CqvFace* f : order) {
            ++mesh.stamp;
            mesh.DeleteFace(f);
        }
        benchmark::DoNotOptimize(mesh.GetVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

// Index look-ups interleaved with deletions by index.
void BM_DeleteFacesByIndex(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CqvTopoMesh mesh;
        Grid(mesh, n);
        state.ResumeTiming();
        while (mesh.GetFaceCount() > 0)
            mesh.DeleteFaceAt(static_cast<std::uint32_t>(mesh.GetFaceCount() / 2));
        benchmark::DoNotOptimize(mesh.GetEdgeCount());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

} // namespace

BENCHMARK(BM_BuildGrid)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyGrid)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllFaces)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteFacesByIndex)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
