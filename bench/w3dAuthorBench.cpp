// The multi-resolution author on a generated heightfield of about one million
// triangles, beside OpenMesh's decimater with a quadric module collapsing the
// same mesh as far as it goes; then the mesh compiler, the resolution holders
// and the progressive encoder on the same object. Peak resident memory of the
// process is reported with each run (kilobytes, so far in the run).

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/scene/GeomCompilerInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/author/IFXMeshConversion.h"
#include "converters/w3d/mesh/IFXMeshFactory.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/author/MeshCompilerInterface.h"
#include "converters/w3d/scene/ModelResourceInterface.h"
#include "converters/w3d/writers/ModifierEncoderInterface.h"
#include "converters/w3d/author/MRMAuthorInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>

#ifdef TF_HAVE_OPENMESH
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>
#endif

namespace {

// Times the stages that turn one generated grid into encoded blocks, each stage as its own
// benchmark. The grid is built once, on first use, and shared by reference. In the stepwise path
// the author's result is converted and cached by AuthoredOnce, then compiled, then swept through
// its resolutions. The last benchmark bypasses that cache and takes the grid through the geometry
// compiler and the encoder. Setup stands before the timing loop or under paused timing, so a
// benchmark can run alone, though its memory figure also depends on what ran before it.
constexpr std::uint32_t kSide = 708;  // 708 x 708 quads: 1,002,528 triangles

// The slopes in Heightfield are this formula's partial derivatives written out by hand, so a
// change here needs the matching change there, or the normals no longer fit the surface.
float Height(float x, float y) {
    return 3.0f * std::sin(x / 17.0f) * std::cos(y / 13.0f);
}

// The lambda runs on the first call only. Callers fetch the mesh before their timing loop, which
// keeps its construction out of the measured time.
const Imesh& Heightfield() {
    static const Imesh mesh = [] {
        Imesh m;
        // A row of 708 quads needs 709 points, which gives 709 * 709 = 502,681 positions and as
        // many normals.
        const std::uint32_t n = kSide + 1;
        m.positionCount = m.normalCount = n * n;
        for (std::uint32_t j = 0; j < n; ++j)
            for (std::uint32_t i = 0; i < n; ++i) {
                const float x = static_cast<float>(i), y = static_cast<float>(j);
                m.positions.insert(m.positions.end(), {x, y, Height(x, y)});
                // The normal of a surface z = h(x, y) is (-dh/dx, -dh/dy, 1) scaled to length one.
                // At the origin dx is 3/17 = 0.176 and dy is 0, so l is about 1.015 and the normal
                // about (-0.174, 0, 0.985). The added 1 keeps l from ever reaching zero.
                const float dx = 3.0f / 17.0f * std::cos(x / 17.0f) * std::cos(y / 13.0f);
                const float dy = -3.0f / 13.0f * std::sin(x / 17.0f) * std::sin(y / 13.0f);
                const float l = std::sqrt(dx * dx + dy * dy + 1.0f);
                m.normals.insert(m.normals.end(), {-dx / l, -dy / l, 1.0f / l});
            }
        for (std::uint32_t j = 0; j < kSide; ++j)
            for (std::uint32_t i = 0; i < kSide; ++i) {
                const std::uint32_t a = j * n + i;
                // Both triangles share the diagonal from a to a + n + 1 and run counterclockwise
                // seen from above, in agreement with the upward normals. The first quad gives {0,
                // 1, 710} and {0, 710, 709}.
                const std::uint32_t tri[2][3] = {{a, a + 1, a + n + 1}, {a, a + n + 1, a + n}};
                for (const auto& t : tri) {
                    m.faces.insert(m.faces.end(), {t[0], t[1], t[2]});
                    ImeshFaceAttributes attr;
                    // Normals were appended one per point in the order of the positions, so a
                    // corner's position index is its normal index too.
                    for (int c = 0; c < 3; ++c)
                        attr.normals[c] = t[c];
                    m.faceAttributes.push_back(attr);
                    ++m.faceCount;
                }
            }
        m.contents = IFX_IMESH_ATTRIBUTES;
        m.materialCount = 1;
        return m;
    }();
    return mesh;
}

// The resident peak is a high-water mark that never falls within a process. A benchmark therefore
// shows at least the peak of those run before it, and its own untimed setup counts as well.
// Running one benchmark alone through the filter keeps the others out of its figure.
void ReportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
    state.counters["triangles"] = static_cast<double>(Heightfield().faceCount);
}

// Shared by the author benchmark, the cached authoring and the compile-and-encode benchmark, so
// that their figures belong to the same settings.
MultiResolutionParams ExporterParams() {
    MultiResolutionParams p;
    SetMultiResolutionNormals(&p, 1, 75.0f);
    return p;
}

// The author component is created before the loop and released after it, so the time covers
// generating and freeing the output.
void BM_MRMAuthor(benchmark::State& state) {
    const Imesh& mesh = Heightfield();
    MRMAuthorInterface* author = nullptr;
    IFXCreateComponent(CID_CIFXMRMAuthor, IID_MRMAuthorInterface, &author);
    const MultiResolutionParams params = ExporterParams();
    for (auto _ : state) {
        GenerationResult* out = nullptr;
        // SkipWithError does not leave the loop by itself. The break keeps a failed pass from
        // reading out, and still lets the author be released below.
        if (IFXFAILURE(author->Generate(&mesh, &params, &out))) {
            state.SkipWithError("generation failed");
            break;
        }
        benchmark::DoNotOptimize(out->changes.changeCount);
        author->FreeOutput(out);
    }
    author->Release();
    ReportMemory(state);
}
// The loop body runs exactly once, so the result is a single wall-clock sample without averaging.
BENCHMARK(BM_MRMAuthor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

#ifdef TF_HAVE_OPENMESH
void BM_OpenMesh_DecimateQuadric(benchmark::State& state) {
    using Mesh = OpenMesh::TriMesh_ArrayKernelT<>;
    const Imesh& source = Heightfield();
    for (auto _ : state) {
        // Decimation changes the mesh in place, so each pass needs a new one. Building it is kept
        // out of the time.
        state.PauseTiming();
        Mesh mesh;
        std::vector<Mesh::VertexHandle> handles;
        handles.reserve(source.positionCount);
        for (std::uint32_t v = 0; v < source.positionCount; ++v)
            handles.push_back(mesh.add_vertex(
                Mesh::Point(source.positions[3 * v], source.positions[3 * v + 1], source.positions[3 * v + 2])));
        // Vertices were added in source order, so handles[v] stands for position v and the
        // source's face indices can be used directly.
        for (std::uint32_t f = 0; f < source.faceCount; ++f)
            mesh.add_face(handles[source.faces[3 * f]], handles[source.faces[3 * f + 1]],
                          handles[source.faces[3 * f + 2]]);
        state.ResumeTiming();
        OpenMesh::Decimater::DecimaterT<Mesh> decimater(mesh);
        OpenMesh::Decimater::ModQuadricT<Mesh>::Handle quadric;
        decimater.add(quadric);
        // Without an error bound the quadric module ranks the collapses instead of vetoing them.
        // The decimater needs one such ranking module to order its queue.
        decimater.module(quadric).unset_max_err();
        decimater.initialize();
        benchmark::DoNotOptimize(decimater.decimate());
    }
    ReportMemory(state);
}
BENCHMARK(BM_OpenMesh_DecimateQuadric)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
#endif

// The author's output, compiled once for the later stages.
struct Authored {
    AuthorMeshGroupInterface* group = nullptr;
    AuthorUpdateRecordGroupInterface* records = nullptr;
    Authored() {
        MRMAuthorInterface* author = nullptr;
        IFXCreateComponent(CID_CIFXMRMAuthor, IID_MRMAuthorInterface, &author);
        const MultiResolutionParams params = ExporterParams();
        GenerationResult* out = nullptr;
        author->Generate(&Heightfield(), &params, &out);
        // Both conversions read from out, so they have to come before FreeOutput. Their results
        // are used long after the author is gone.
        IFXImeshToAuthorGroup(out->mesh, false, &group);
        IFXChangesToUpdateRecords(out->changes, &records);
        author->FreeOutput(out);
        author->Release();
    }
};

// The first caller pays for the authoring, so callers ask for it ahead of their timing loop.
const Authored& AuthoredOnce() {
    static const Authored a;
    return a;
}

void BM_MeshCompile(benchmark::State& state) {
    const Authored& a = AuthoredOnce();
    MeshCompilerInterface* compiler = nullptr;
    IFXCreateComponent(CID_CIFXMeshCompiler, IID_MeshCompilerInterface, &compiler);
    for (auto _ : state) {
        // Every pass compiles into new, empty outputs. They go out of scope inside the loop, so
        // their destruction is part of the time. The factory is declared first and thus destroyed
        // last, after the mesh set.
        IFXMeshFactory factory;
        CIFXMeshSet set;
        CIFXCompiledUpdateSet updates;
        CIFXVertexMap map;
        if (IFXFAILURE(compiler->CompileSteps(135.0f, 0, a.group, a.records, &factory, &set, &updates, &map)))
            state.SkipWithError("compile failed");
    }
    compiler->Release();
    ReportMemory(state);
}
BENCHMARK(BM_MeshCompile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Compiling happens once here, ahead of the loop, and the same set, updates and map then serve
// every pass.
void BM_Holders(benchmark::State& state) {
    const Authored& a = AuthoredOnce();
    MeshCompilerInterface* compiler = nullptr;
    IFXCreateComponent(CID_CIFXMeshCompiler, IID_MeshCompilerInterface, &compiler);
    IFXMeshFactory factory;
    CIFXMeshSet set;
    CIFXCompiledUpdateSet updates;
    CIFXVertexMap map;
    compiler->CompileSteps(135.0f, 0, a.group, a.records, &factory, &set, &updates, &map);
    compiler->Release();
    // This needs the vertex map filled by CompileSteps, and must come before the loop, where the
    // neighbour holder is given set.NeighbourData().
    set.BuildNeighbourData(&map);
    for (auto _ : state) {
        // Neighbour holder built (a walk down and up), then the meshes swept
        // down to nothing and back.
        CIFXUpdateSetHolder holder;
        // The update set holder is initialised first because the neighbour holder receives it and
        // works through it.
        holder.Initialize(&set, &updates);
        CIFXNeighbourHolder neighbours;
        if (IFXFAILURE(neighbours.Initialize(&set, &holder, set.NeighbourData(), &updates, &map)))
            state.SkipWithError("neighbour holder failed");
        holder.SetResolution(0);
        holder.SetResolution(holder.GetMaxResolution());
    }
    ReportMemory(state);
}
BENCHMARK(BM_Holders)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Measures two phases inside one pass with its own clock readings, since the benchmark's time
// covers both together. The group is converted straight from the full grid, not taken from
// AuthoredOnce, and the resolution settings go to the compiler along with it.
void BM_CompileAndEncode(benchmark::State& state) {
    CoreServicesInterface* core = nullptr;
    SceneGraphInterface* graph = nullptr;
    GeomCompilerInterface* compiler = nullptr;
    IFXCreateComponent(CID_CIFXCoreServices, IID_CoreServicesInterface, &core);
    core->StartUp();
    // The cast drops the pointer's type, so the interface id passed here has to match the type of
    // graph.
    core->GetSceneGraph(IID_SceneGraphInterface, reinterpret_cast<void**>(&graph));
    IFXCreateComponent(CID_CIFXAuthorGeomCompiler, IID_GeomCompilerInterface, &compiler);
    compiler->Initialize(graph);
    AuthorMeshGroupInterface* group = nullptr;
    IFXImeshToAuthorGroup(Heightfield(), false, &group);
    const MultiResolutionParams params = ExporterParams();
    double compileSeconds = 0, encodeSeconds = 0, bytes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ModelResourceInterface* resource = nullptr;
        if (IFXFAILURE(compiler->CompileDefault(group, &params, nullptr, &resource))) {
            state.SkipWithError("compile failed");
            break;
        }
        // Creating and setting up the encoder falls after this reading and so counts as encoding.
        const auto t1 = std::chrono::steady_clock::now();
        ModifierEncoderInterface* encoder = nullptr;
        IFXCreateComponent(CID_CIFXModifierEncoder, IID_ModifierEncoderInterface, &encoder);
        IFXString name("Field Resource");
        encoder->Initialize(resource, &name);
        encoder->SetQuality(1000);
        std::uint32_t finished = 0;
        // The encoder is drained block by block until it reports that it has finished. A round may
        // yield no block; size then stays 0 and adds nothing to the total.
        while (!finished) {
            DataBlockInterface* block = nullptr;
            encoder->NextBlock(&block);
            std::uint32_t size = 0;
            if (block) {
                block->GetSize(&size);
                block->Release();
            }
            bytes += size;
            encoder->IsFinished(&finished);
        }
        const auto t2 = std::chrono::steady_clock::now();
        compileSeconds += std::chrono::duration<double>(t1 - t0).count();
        encodeSeconds += std::chrono::duration<double>(t2 - t1).count();
        encoder->Release();
        resource->Release();
    }
    // These are plain counters, so they hold sums over the passes. With the single iteration
    // registered below, they are also the figures of one pass.
    state.counters["compile_s"] = compileSeconds;
    state.counters["encode_s"] = encodeSeconds;
    state.counters["bytes"] = bytes;
    // Released in the reverse order of acquisition, the core services last. The error path comes
    // through here too.
    group->Release();
    compiler->Release();
    graph->Release();
    core->Release();
    ReportMemory(state);
}
BENCHMARK(BM_CompileAndEncode)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
