// Energy layout of one patch of about 50,000 triangles (a height field, then
// a hemisphere) on one core, with the chart checked after each run: flipped
// and overlapping triangles, area distortion, Sander's L2 stretch (in
// texels), the angle distortion (mean and 99th percentile), the unfolder's solver steps and its sparse
// factorisations are reported as counters. Beside them, when found: CGAL's least-squares conformal map (LSCM)
// on the same meshes, checked the same way. Run it pinned to one core, e.g. taskset -c 2 textureLayoutBench.
#include "texture/CqvTxEnergyUnfolder.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxSimpleMeshPartitioner.h"
#include "texture/tests/ChartChecker.h"
#include "texture/tests/MeshObjectFixtures.h"
#include "texture/tests/PatchFixtures.h"

#include <benchmark/benchmark.h>

#ifdef TF_HAVE_CGAL
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "texture/CqvTxPoint2D.h"

#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_parameterization/LSCM_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/Two_vertices_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>

#include <unordered_map>
#endif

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
    int iterations = 0, factorisations = 0, status = 0, width = 0, height = 0;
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
        iterations = unfolder->GetIterationCount();
        factorisations = unfolder->GetFactorisationCount();
        report = txtest::CheckChart(patch, width, height);
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(m.mesh.GetFaceCount());
    state.counters["iterations"] = iterations;
    state.counters["factorisations"] = factorisations;
    state.counters["status"] = status;
    state.counters["flipped"] = report.flipped;
    state.counters["overlapping"] = report.overlapping;
    state.counters["distortion_max"] = report.maxDistortion;
    state.counters["distortion_mean"] = report.meanDistortion;
    state.counters["stretch_L2"] = report.stretchL2;
    state.counters["angle_mean"] = report.angleMean;
    state.counters["angle_p99"] = report.angleHigh;
}

void BM_LayoutHeightField(benchmark::State& state) {
    RunLayout(state, [](txtest::Mesh& m) { txtest::Grid(m, 159, 158, 0.05, true, txtest::Bump); });
}

// About 47,000 triangles around a hole, as the largest patch of a
// partitioned surface.
void HeightFieldWithHole(txtest::Mesh& m) {
    txtest::Grid(m, 159, 158, 0.05, true, txtest::Bump,
                 [](int i, int j) { return i >= 60 && i < 100 && j >= 60 && j < 100; });
}

void BM_LayoutHeightFieldWithHole(benchmark::State& state) {
    RunLayout(state, HeightFieldWithHole);
}

void BM_LayoutHemisphere(benchmark::State& state) {
    RunLayout(state, [](txtest::Mesh& m) { txtest::Hemisphere(m, 224, 112, 1.0); });
}

// What the extraction adds before it lays patches out: the check that each
// patch of the partition lies flat, and the split of those that do not.
void RunSplit(benchmark::State& state, const std::function<void(txtest::MeshObject&)>& make) {
    txtest::MeshObject m;
    make(m);
    int splits = 0, patches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CtxSimpleMeshPartitioner partitioner(&m.object);
        partitioner.PartitionSimple(90.0);
        state.ResumeTiming();
        splits = partitioner.SplitUnflattenable();
        patches = partitioner.GetPatches().GetCount();
    }
    state.counters["faces"] = static_cast<double>(m.object.GetFaces().GetCount());
    state.counters["splits"] = splits;
    state.counters["patches"] = patches;
}

// The height field of BM_LayoutHeightField as one mesh object: one patch
// that lies flat.
void BM_SplitCheckHeightField(benchmark::State& state) {
    RunSplit(state, [](txtest::MeshObject& m) {
        for (int j = 0; j <= 158; ++j)
            for (int i = 0; i <= 159; ++i)
                m.Vertex(i * 0.05, j * 0.05, txtest::Bump(i * 0.05, j * 0.05));
        for (int j = 0; j < 158; ++j)
            for (int i = 0; i < 159; ++i) {
                const int a = j * 160 + i;
                m.Face({a, a + 1, a + 161});
                m.Face({a, a + 161, a + 160});
            }
    });
}

// A spiral ramp of six turns, 12,000 faces: one patch by its normals, split
// until each piece lies flat.
void BM_SplitRibbon(benchmark::State& state) {
    RunSplit(state, [](txtest::MeshObject& m) { txtest::Ribbon(m, 0.2, 6.0, 0.1, 1000, 6); });
}

// A spider-like mesh of about 15,000 faces: some 140 patches by their
// normals, the strips around the legs' joints split.
void BM_SplitSpider(benchmark::State& state) {
    RunSplit(state, [](txtest::MeshObject& m) { txtest::Spider(m); });
}

BENCHMARK(BM_SplitCheckHeightField)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SplitRibbon)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SplitSpider)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef TF_HAVE_CGAL
using CgalKernel = CGAL::Simple_cartesian<double>;
using CgalMesh = CGAL::Surface_mesh<CgalKernel::Point_3>;
namespace SMP = CGAL::Surface_mesh_parameterization;

// The same mesh for CGAL, vertices in the same order, and the patch whose
// points receive CGAL's coordinates for the chart check.
void RunLscm(benchmark::State& state, const std::function<void(txtest::Mesh&)>& make) {
    txtest::Mesh m;
    make(m);
    CgalMesh source;
    std::unordered_map<const CqvVertex*, CgalMesh::Vertex_index> index;
    // Only the vertices of faces: CGAL's parameterisation fails on lone
    // vertices (a hole's inner grid points).
    const auto vertexOf = [&](CqvVertex* v) {
        const auto found = index.find(v);
        if (found != index.end())
            return found->second;
        return index[v] = source.add_vertex(CgalKernel::Point_3(v->x, v->y, v->z));
    };
    CqvEntityList<CqvFace>& faces = m.mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        faces[i]->GetVertices(corners);
        source.add_face(vertexOf(corners[0]), vertexOf(corners[1]), vertexOf(corners[2]));
    }
    int error = 0;
    txtest::ChartReport report;
    for (auto _ : state) {
        state.PauseTiming();
        CgalMesh mesh = source;
        auto uv = mesh.add_property_map<CgalMesh::Vertex_index, CgalKernel::Point_2>("v:uv").first;
        state.ResumeTiming();
        const auto border = CGAL::Polygon_mesh_processing::longest_border(mesh).first;
        using Parameterizer =
            SMP::LSCM_parameterizer_3<CgalMesh, SMP::Two_vertices_parameterizer_3<CgalMesh>>;
        error = SMP::parameterize(mesh, Parameterizer(), border, uv);
        state.PauseTiming();
        CqvTxUVPatch patch(&m.mesh);
        patch.Build(m.AllFaces(), false);
        double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
        for (auto v : mesh.vertices()) {
            u0 = std::min(u0, uv[v].x()), u1 = std::max(u1, uv[v].x());
            v0 = std::min(v0, uv[v].y()), v1 = std::max(v1, uv[v].y());
        }
        const double side = std::max(u1 - u0, v1 - v0) * 1.01;
        for (int i = 0; i < patch.Points().GetCount(); ++i) {
            CqvTxPoint2D* p = patch.Points()[i];
            const auto q = uv[index[p->GetVertex()]];
            p->u = 0.005 + (q.x() - u0) / side;
            p->v = 0.005 + (q.y() - v0) / side;
        }
        report = txtest::CheckChart(patch);
        state.ResumeTiming();
    }
    state.counters["error"] = error;
    state.counters["flipped"] = report.flipped;
    state.counters["overlapping"] = report.overlapping;
    state.counters["distortion_max"] = report.maxDistortion;
    state.counters["distortion_mean"] = report.meanDistortion;
    state.counters["stretch_L2"] = report.stretchL2;
    state.counters["angle_mean"] = report.angleMean;
    state.counters["angle_p99"] = report.angleHigh;
}

void BM_LscmHeightField(benchmark::State& state) {
    RunLscm(state, [](txtest::Mesh& m) { txtest::Grid(m, 159, 158, 0.05, true, txtest::Bump); });
}

void BM_LscmHeightFieldWithHole(benchmark::State& state) {
    RunLscm(state, HeightFieldWithHole);
}

void BM_LscmHemisphere(benchmark::State& state) {
    RunLscm(state, [](txtest::Mesh& m) { txtest::Hemisphere(m, 224, 112, 1.0); });
}

BENCHMARK(BM_LscmHeightField)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LscmHeightFieldWithHole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LscmHemisphere)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

BENCHMARK(BM_LayoutHeightField)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutHeightFieldWithHole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutHemisphere)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
