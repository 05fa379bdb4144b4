// Edge bevel with many segments: the strips double with every step, so the
// work must stay linear in what each step builds. One cube edge, a cube
// corner of three edges and a whole cube, with the segment counts 8, 12, 31
// and 40 (the larger counts run until a cut would fall below what the cut
// parameter resolves). Counters: faces after the bevel.
#include "mesh/CqvEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The unit cube; corner i has x = bit 0, y = bit 1, z = bit 2.
std::vector<CqvVertex*> Cube(CqvTopoMesh& mesh) {
    CqvTopoMeshAPI api(&mesh);
    std::vector<CqvVertex*> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(api.AddVertex(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        CqvCollection<CqvVertex*> chain;
        for (int k : q)
            chain.Add(v[static_cast<std::size_t>(k)]);
        api.AddFace(chain);
    }
    return v;
}

void Bevel(benchmark::State& state, int which) {
    const int n = static_cast<int>(state.range(0));
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CqvTopoMesh mesh;
        const std::vector<CqvVertex*> v = Cube(mesh);
        CqvCollection<CqvEdge*> edges;
        if (which == 2) {
            edges = mesh.Edges().ToCollection();
        } else {
            edges.Add(FindEdgeBetween(v[0], v[1]));
            if (which == 1) {
                edges.Add(FindEdgeBetween(v[0], v[2]));
                edges.Add(FindEdgeBetween(v[0], v[4]));
            }
        }
        CqvTopoMeshEditor editor(&mesh);
        state.ResumeTiming();
        benchmark::DoNotOptimize(editor.BevelEdges(edges, 0.5, n));
        state.PauseTiming();
        faces = mesh.GetFaceCount();
        mesh.Clear();
        state.ResumeTiming();
    }
    state.counters["faces"] = faces;
}

void BM_BevelCubeEdge(benchmark::State& state) {
    Bevel(state, 0);
}
void BM_BevelCubeCorner(benchmark::State& state) {
    Bevel(state, 1);
}
void BM_BevelWholeCube(benchmark::State& state) {
    Bevel(state, 2);
}

} // namespace

BENCHMARK(BM_BevelCubeEdge)->Arg(8)->Arg(12)->Arg(31)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BevelCubeCorner)->Arg(8)->Arg(12)->Arg(31)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BevelWholeCube)->Arg(8)->Arg(12)->Arg(31)->Arg(40)->Unit(benchmark::kMillisecond);
