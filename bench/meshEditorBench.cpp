// Whole-mesh work of the mesh editor beside OpenMesh doing the same work in
// the same run: building a 1000 x 1000 quad grid face by face, a one-ring
// walk around every vertex and every face normal (both also on a 100 x 100
// grid, whose half-edges stay in the cache: the gap between the two sizes is
// memory traffic), extruding the whole grid, and
// subdividing a 500 x 500 grid (one million faces out; also 50 x 50, whose
// result stays in the shared cache). OpenMesh's
// extrusion is written with its own calls (new vertices, faces rebuilt on
// them, side quads along the outline); its subdivision is CatmullClarkT.
// BM_OneRingWalkBesidePeer and BM_SubdivideBesidePeer do ours and OpenMesh's
// in turn in each iteration and give the ratio of their CPU times under the
// same load.
//
// The building benchmarks make and drop meshes of their own before timing,
// so that neither side pays the process's first touch of fresh heap pages
// (whichever ran first otherwise did). The "heap" counter is the memory the result mesh holds, before
// the grid and after the operation: the heap in use (mallinfo2) plus, for
// our mesh, the pages of the entities' own address ranges (whole open
// blocks, which the heap does not see); "B/face" and "B/tri" divide it by
// the result's faces and by the triangles they fan into (n - 2 a face).
// Our side also gives "live B/face": the heap in use plus only the entities
// alive, leaving out the free room inside open blocks, as the heap's count
// leaves out its free chunks (after the extrusion that room is most of the
// difference: the old grid's entities freed among the kept outline ones).
#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <benchmark/benchmark.h>

#ifdef TF_HAVE_OPENMESH
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/CatmullClarkT.hh>
#endif

#include <malloc.h>
#include <time.h>

#include <memory>
#include <vector>

namespace {

double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double MeshMemoryInUse() {
    return HeapInUse() + static_cast<double>(CqvEntityPool<CqvVertex>::Instance().CommittedBytes() +
                                             CqvEntityPool<CqvEdge>::Instance().CommittedBytes() +
                                             CqvEntityPool<CqvHalfEdge>::Instance().CommittedBytes() +
                                             CqvEntityPool<CqvFace>::Instance().CommittedBytes() +
                                             CqvEntityPool<CqvUV>::Instance().CommittedBytes());
}

double MeshLiveBytes() {
    return HeapInUse() + static_cast<double>(CqvEntityPool<CqvVertex>::Instance().LiveCount() * sizeof(CqvVertex) +
                                             CqvEntityPool<CqvEdge>::Instance().LiveCount() * sizeof(CqvEdge) +
                                             CqvEntityPool<CqvHalfEdge>::Instance().LiveCount() * sizeof(CqvHalfEdge) +
                                             CqvEntityPool<CqvFace>::Instance().LiveCount() * sizeof(CqvFace) +
                                             CqvEntityPool<CqvUV>::Instance().LiveCount() * sizeof(CqvUV));
}

void MemoryCounters(benchmark::State& state, double heap, double faces, double triangles) {
    state.counters["heap"] = heap;
    state.counters["B/face"] = faces > 0 ? heap / faces : 0;
    state.counters["B/tri"] = triangles > 0 ? heap / triangles : 0;
}

void MeshMemory(benchmark::State& state, double heap, double live, CqvTopoMesh& mesh) {
    const CqvEntityList<CqvFace>& faces = mesh.Faces();
    double triangles = 0;
    for (int i = 0; i < faces.GetCount(); ++i)
        triangles += faces[i]->sideCount - 2;
    MemoryCounters(state, heap, faces.GetCount(), triangles);
    state.counters["live B/face"] = faces.GetCount() > 0 ? live / faces.GetCount() : 0;
    // The share of the faces' corners that hold a texture record: those
    // pay for their records' entries beside the half-edges.
    double corners = 0;
    double textured = 0;
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvHalfEdge* start = faces[i]->halfEdge;
        const CqvHalfEdge* h = start;
        do {
            corners += 1;
            textured += h->uvs.empty() ? 0 : 1;
            h = h->previous;
        } while (h && h != start);
    }
    state.counters["textured"] = corners > 0 ? textured / corners : 0;
}

void Grid(CqvTopoMesh& mesh, int n) {
    CqvTopoMeshAPI api(&mesh);
    std::vector<CqvVertex*> v;
    v.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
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

// Twice: the heap keeps freed pages only once a large release has raised its
// trim threshold, which the first release of a mesh does at its very end.
void WarmUp(int n) {
    for (int i = 0; i < 2; ++i) {
        CqvTopoMesh mesh;
        Grid(mesh, n);
    }
}

void BM_Tf_BuildGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WarmUp(n);
    for (auto _ : state) {
        const double before = MeshMemoryInUse();
        const double liveBefore = MeshLiveBytes();
        CqvTopoMesh mesh;
        Grid(mesh, n);
        benchmark::DoNotOptimize(mesh.GetFaceCount());
        state.PauseTiming(); // the release is not part of the build
        MeshMemory(state, MeshMemoryInUse() - before, MeshLiveBytes() - liveBefore, mesh);
        mesh.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

// Around every vertex by the fan, as the half-edge links give it: the sum of
// the neighbours' x. A border stops the fan, and the rest of the ring is
// then the other way round from the start, as CqvVertex's fan walk goes.
double TfRingSum(CqvTopoMesh& mesh) {
    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    double sum = 0;
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        CqvHalfEdge* const start = v->halfEdge;
        CqvHalfEdge* h = start;
        do {
            sum += h->twin->origin->x;
            if (!h->previous) {
                for (h = start->twin->next; h && h->face; h = h->twin->next)
                    sum += h->twin->origin->x;
                break;
            }
            h = h->previous->twin;
        } while (h != start);
    }
    return sum;
}

void BM_Tf_OneRingWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CqvTopoMesh mesh;
    Grid(mesh, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(TfRingSum(mesh));
    state.SetItemsProcessed(state.iterations() * mesh.Vertices().GetCount());
}

// The same ring read from each vertex's own list of outgoing half-edges,
// the adjacency the vertex keeps.
void BM_Tf_OneRingList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CqvTopoMesh mesh;
    Grid(mesh, n);
    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < vertices.GetCount(); ++i) {
            const CqvVertex* v = vertices[i];
            for (int k = 0; k < v->halfEdges.GetCount(); ++k)
                sum += v->halfEdges[k]->twin->origin->x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * vertices.GetCount());
}

void BM_Tf_FaceNormals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CqvTopoMesh mesh;
    Grid(mesh, n);
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < faces.GetCount(); ++i)
            sum += faces[i]->GetNormal().z;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * faces.GetCount());
}

void BM_Tf_ExtrudeGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WarmUp(n);
    for (auto _ : state) {
        state.PauseTiming();
        const double before = MeshMemoryInUse();
        const double liveBefore = MeshLiveBytes();
        CqvTopoMesh mesh;
        Grid(mesh, n);
        // The caller's list of the region goes before the count, as
        // OpenMesh's region list does.
        auto faces = std::make_unique<CqvCollection<CqvFace*>>(mesh.Faces().ToCollection());
        state.ResumeTiming();
        CqvTopoMeshEditor editor(&mesh);
        benchmark::DoNotOptimize(editor.ExtrudeFaces(*faces, CqvVect3<double>(0.0), 1.0));
        state.PauseTiming();
        faces.reset();
        MeshMemory(state, MeshMemoryInUse() - before, MeshLiveBytes() - liveBefore, mesh);
        mesh.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

void Subdivide(benchmark::State& state, bool direct) {
    const int n = static_cast<int>(state.range(0));
    WarmUp(2 * n);
    for (auto _ : state) {
        state.PauseTiming();
        const double before = MeshMemoryInUse();
        const double liveBefore = MeshLiveBytes();
        CqvTopoMesh mesh;
        Grid(mesh, n);
        state.ResumeTiming();
        CqvTopoMeshEditor editor(&mesh);
        editor.directSubdivision = direct;
        benchmark::DoNotOptimize(editor.Subdivide(false));
        state.PauseTiming();
        MeshMemory(state, MeshMemoryInUse() - before, MeshLiveBytes() - liveBefore, mesh);
        mesh.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4 * n * n);
}

void BM_Tf_Subdivide(benchmark::State& state) {
    Subdivide(state, true);
}

// Every quad through AddFace, as before the direct rebuild.
void BM_Tf_SubdivideGeneral(benchmark::State& state) {
    Subdivide(state, false);
}

} // namespace

BENCHMARK(BM_Tf_BuildGrid)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tf_OneRingWalk)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tf_OneRingList)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tf_FaceNormals)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tf_ExtrudeGrid)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tf_Subdivide)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tf_SubdivideGeneral)->Arg(500)->Unit(benchmark::kMillisecond);

#ifdef TF_HAVE_OPENMESH
namespace {

struct DoubleTraits : OpenMesh::DefaultTraits {
    typedef OpenMesh::Vec3d Point;
    typedef OpenMesh::Vec3d Normal;
};
using PeerMesh = OpenMesh::PolyMesh_ArrayKernelT<DoubleTraits>;

void PeerGrid(PeerMesh& mesh, int n) {
    std::vector<PeerMesh::VertexHandle> v;
    v.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            v.push_back(mesh.add_vertex(PeerMesh::Point(i, j, 0)));
    auto at = [&](int i, int j) { return v[static_cast<std::size_t>(j * (n + 1) + i)]; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            mesh.add_face(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

void PeerMemory(benchmark::State& state, double heap, const PeerMesh& mesh) {
    double triangles = 0;
    for (auto f : mesh.faces())
        triangles += static_cast<double>(mesh.valence(f)) - 2;
    MemoryCounters(state, heap, static_cast<double>(mesh.n_faces()), triangles);
}

void PeerWarmUp(int n) {
    for (int i = 0; i < 2; ++i) {
        PeerMesh mesh;
        PeerGrid(mesh, n);
    }
}

void BM_OpenMesh_BuildGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PeerWarmUp(n);
    for (auto _ : state) {
        const double before = HeapInUse();
        PeerMesh mesh;
        PeerGrid(mesh, n);
        benchmark::DoNotOptimize(mesh.n_faces());
        state.PauseTiming();
        PeerMemory(state, HeapInUse() - before, mesh);
        mesh.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

double PeerRingSum(const PeerMesh& mesh) {
    double sum = 0;
    for (auto v : mesh.vertices())
        for (auto w : mesh.vv_range(v))
            sum += mesh.point(w)[0];
    return sum;
}

void BM_OpenMesh_OneRingWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PeerMesh mesh;
    PeerGrid(mesh, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(PeerRingSum(mesh));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mesh.n_vertices()));
}

void BM_OpenMesh_FaceNormals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PeerMesh mesh;
    PeerGrid(mesh, n);
    for (auto _ : state) {
        double sum = 0;
        for (auto f : mesh.faces())
            sum += mesh.calc_face_normal(f)[2];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mesh.n_faces()));
}

// The same block extrusion with OpenMesh's calls: a top vertex per region
// vertex along the summed face normals, each face rebuilt on the top
// vertices, and a side quad on every outline edge.
void PeerExtrude(PeerMesh& mesh, double distance) {
    std::vector<PeerMesh::FaceHandle> region(mesh.faces_begin(), mesh.faces_end());
    OpenMesh::VPropHandleT<PeerMesh::VertexHandle> top;
    mesh.add_property(top);
    std::vector<PeerMesh::VertexHandle> vertices(mesh.vertices_begin(), mesh.vertices_end());
    for (auto v : vertices) {
        PeerMesh::Normal s(0, 0, 0);
        for (auto f : mesh.vf_range(v))
            s += mesh.calc_face_normal(f);
        mesh.property(top, v) = mesh.add_vertex(mesh.point(v) + s.normalized() * distance);
    }
    // Outline half-edges (inside the region, border on the outside).
    std::vector<std::pair<PeerMesh::VertexHandle, PeerMesh::VertexHandle>> outline;
    for (auto h : mesh.halfedges())
        if (!mesh.is_boundary(h) && mesh.is_boundary(mesh.opposite_halfedge_handle(h)))
            outline.emplace_back(mesh.from_vertex_handle(h), mesh.to_vertex_handle(h));
    std::vector<std::vector<PeerMesh::VertexHandle>> caps;
    caps.reserve(region.size());
    for (auto f : region) {
        std::vector<PeerMesh::VertexHandle> corners;
        for (auto v : mesh.fv_range(f))
            corners.push_back(mesh.property(top, v));
        caps.push_back(std::move(corners));
    }
    mesh.request_face_status();
    mesh.request_edge_status();
    mesh.request_vertex_status();
    for (auto f : region)
        mesh.delete_face(f, false);
    for (const auto& corners : caps)
        mesh.add_face(corners);
    for (const auto& [a, b] : outline)
        mesh.add_face(a, b, mesh.property(top, b), mesh.property(top, a));
    mesh.garbage_collection();
    mesh.remove_property(top);
}

void BM_OpenMesh_ExtrudeGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PeerWarmUp(n);
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        PeerMesh mesh;
        PeerGrid(mesh, n);
        state.ResumeTiming();
        PeerExtrude(mesh, 1.0);
        benchmark::DoNotOptimize(mesh.n_faces());
        state.PauseTiming();
        PeerMemory(state, HeapInUse() - before, mesh);
        mesh.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

void PeerSubdivide(PeerMesh& mesh) {
    OpenMesh::Subdivider::Uniform::CatmullClarkT<PeerMesh> catmullClark;
    catmullClark.attach(mesh);
    catmullClark(1);
    catmullClark.detach();
}

void BM_OpenMesh_Subdivide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PeerWarmUp(2 * n);
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        PeerMesh mesh;
        PeerGrid(mesh, n);
        state.ResumeTiming();
        PeerSubdivide(mesh);
        benchmark::DoNotOptimize(mesh.n_faces());
        state.PauseTiming();
        PeerMemory(state, HeapInUse() - before, mesh);
        mesh.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4 * n * n);
}

// The rows beside OpenMesh: each iteration does ours and OpenMesh's work on
// grids of the same size, one right after the other, so that both meet the
// same load of the machine (the separate rows run seconds apart), and gives
// both CPU times and their ratio. The side that goes first alternates.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

class BesidePeer {
public:
    template <class Work> void Ours(Work&& work) { m_ours += Timed(work); }
    template <class Work> void Peer(Work&& work) { m_peer += Timed(work); }
    // One turn of each side an iteration, whose timed parts call Ours and
    // Peer; then the counters.
    template <class OursTurn, class PeerTurn>
    void Alternate(benchmark::State& state, OursTurn&& oursTurn, PeerTurn&& peerTurn) {
        bool oursFirst = true;
        for (auto _ : state) {
            if (oursFirst) {
                oursTurn();
                peerTurn();
            } else {
                peerTurn();
                oursTurn();
            }
            oursFirst = !oursFirst;
        }
        Report(state);
    }

private:
    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(state.iterations());
        state.counters["ours_cpu_ms"] = m_ours / n;
        state.counters["peer_cpu_ms"] = m_peer / n;
        state.counters["ratio"] = m_peer > 0.0 ? m_ours / m_peer : 0.0;
    }
    template <class Work> static double Timed(Work& work) {
        const double start = ThreadCpuMs();
        work();
        return ThreadCpuMs() - start;
    }
    double m_ours = 0.0;
    double m_peer = 0.0;
};

// Each turn walks its mesh once untimed first, so that the small grid is in
// the cache for both, as in the separate rows.
void BM_OneRingWalkBesidePeer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CqvTopoMesh ours;
    Grid(ours, n);
    PeerMesh peer;
    PeerGrid(peer, n);
    // The same grid: walking the same rings gives the same sum.
    if (TfRingSum(ours) != PeerRingSum(peer)) {
        state.SkipWithError("the two walks visit different neighbours");
        return;
    }
    BesidePeer times;
    const auto walkOurs = [&] {
        benchmark::DoNotOptimize(TfRingSum(ours));
        times.Ours([&] { benchmark::DoNotOptimize(TfRingSum(ours)); });
    };
    const auto walkPeer = [&] {
        benchmark::DoNotOptimize(PeerRingSum(peer));
        times.Peer([&] { benchmark::DoNotOptimize(PeerRingSum(peer)); });
    };
    times.Alternate(state, walkOurs, walkPeer);
}

// Each grid is built just before its subdivision and dropped after it,
// outside the timed part, as in the separate rows.
void BM_SubdivideBesidePeer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WarmUp(2 * n);
    PeerWarmUp(2 * n);
    BesidePeer times;
    const auto subdivideOurs = [&] {
        CqvTopoMesh mesh;
        Grid(mesh, n);
        times.Ours([&] {
            CqvTopoMeshEditor editor(&mesh);
            benchmark::DoNotOptimize(editor.Subdivide(false));
        });
        mesh.Clear();
    };
    const auto subdividePeer = [&] {
        PeerMesh mesh;
        PeerGrid(mesh, n);
        times.Peer([&] { PeerSubdivide(mesh); });
        benchmark::DoNotOptimize(mesh.n_faces());
        mesh.clear();
    };
    times.Alternate(state, subdivideOurs, subdividePeer);
}

} // namespace

BENCHMARK(BM_OpenMesh_BuildGrid)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMesh_OneRingWalk)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMesh_FaceNormals)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMesh_ExtrudeGrid)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMesh_Subdivide)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneRingWalkBesidePeer)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);
// Four turns of each side at 1 M, two of them first.
BENCHMARK(BM_SubdivideBesidePeer)->Arg(500)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubdivideBesidePeer)->Arg(50)->Unit(benchmark::kMillisecond);
#endif
