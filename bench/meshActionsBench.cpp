// The undoable mesh edits and drags on a 1000 x 1000 quad grid (one million
// faces, one texture record per vertex), each performed (construction and
// Do, through the action manager) beside its Undo and its Redo, in one run.
// The target: Undo and Redo each within 1.5 times the performing, and the
// performing within 1.5 times the same edit made bare, without its undo
// record (the ...Bare benchmarks: the edit itself, then apart the closing of
// the holes it leaves in the mesh's lists, which the next reader pays).
//
// Every iteration performs, undoes, redoes, then undoes again and forgets
// the history untimed, so the grid is the same for the next one. The
// reported time is the performing; the counters give the three figures in
// milliseconds and the two ratios (sums over the iterations).
#include "benchSceneDocument.h"

#include "database/elements/CqvEntity.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "scene/actions/CsgDeleteMeshItemsAction.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgTransformTarget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 1000;

using Vect = CqvVect3<double>;

struct Document : benchscene::SceneDocument {
    Document() {
        mesh = new CsgMesh;
        benchscene::BuildGrid(mesh->GetTopoMesh(), kSide, true);
        kernel.InsertEntity(mesh, false, false, -1);
    }

    CqvCollection<CsgMesh*> Meshes() const {
        CqvCollection<CsgMesh*> out;
        out.Add(mesh);
        return out;
    }

    CsgMesh* mesh = nullptr;
};

// One grid for the whole run: every iteration leaves it as it found it.
Document& Doc() {
    static Document document;
    return document;
}

// Faces of the block of columns [i0, i0 + w) and rows [j0, j0 + h).
void SelectBlock(CsgMesh& mesh, int i0, int j0, int w, int h) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    for (int j = j0; j < j0 + h; ++j)
        for (int i = i0; i < i0 + w; ++i)
            topo.SetFaceSelected(static_cast<std::uint32_t>(j * kSide + i), true);
}

void Run(benchmark::State& state, const std::function<void(Document&)>& setup,
         const std::function<void(Document&)>& perform) {
    Document& d = Doc();
    benchscene::TimeUndoRedo(
        state, d.Actions(), [&] { setup(d); }, [&] { perform(d); }, [&] { d.mesh->ClearSelection(); });
}

void BM_Extrude100Faces(benchmark::State& state) {
    Run(
        state, [](Document& d) { SelectBlock(*d.mesh, 495, 495, 10, 10); },
        [](Document& d) { d.kernel.Extrude(d.mesh, 0.5); });
}

// An edit as an action's Do makes it, without the action, on a new block of
// 10 x 10 faces of the given row each time, away from the other benchmarks'
// blocks.
void Bare(benchmark::State& state, int row, const std::function<void(Document&)>& edit) {
    using Clock = std::chrono::steady_clock;
    Document& d = Doc();
    double bare = 0, closing = 0;
    int block = 0;
    for (auto _ : state) {
        SelectBlock(*d.mesh, 105 + 20 * block++, row, 10, 10);
        const Clock::time_point t0 = Clock::now();
        edit(d);
        d.mesh->SetUnedited(false);
        CsgMeshEditNotices::SendEdit(&d.kernel);
        const Clock::time_point t1 = Clock::now();
        CqvTopoMesh& topo = d.mesh->GetTopoMesh();
        topo.Vertices();
        topo.Edges();
        topo.Faces();
        const Clock::time_point t2 = Clock::now();
        d.mesh->ClearSelection();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += std::chrono::duration<double>(t1 - t0).count();
        closing += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1e3 * bare / n;
    state.counters["closing_ms"] = 1e3 * closing / n;
}

CqvCollection<CqvFace*> SelectedFaces(Document& d) {
    CqvCollection<CqvFace*> faces;
    d.mesh->GetSelectedFaces(faces);
    return faces;
}

void BM_Extrude100FacesBare(benchmark::State& state) {
    Bare(state, 105, [](Document& d) { d.mesh->ExtrudeFaces(SelectedFaces(d), 0.5); });
}

void BM_Triangulate100FacesBare(benchmark::State& state) {
    Bare(state, 205, [](Document& d) { d.mesh->TriangulateFaces(SelectedFaces(d)); });
}

void BM_Subdivide100FacesBare(benchmark::State& state) {
    Bare(state, 405, [](Document& d) { d.mesh->Subdivide(true); });
}

// The faces unselected and deleted one by one, as the action does.
void BM_Delete100FacesBare(benchmark::State& state) {
    Bare(state, 305, [](Document& d) {
        const CqvCollection<CqvFace*> faces = SelectedFaces(d);
        CqvTopoMesh& topo = d.mesh->GetTopoMesh();
        for (int i = 0; i < faces.GetCount(); ++i) {
            topo.SetSelected(faces[i], false);
            ++topo.stamp;
            topo.DeleteFace(faces[i]);
        }
        d.mesh->SetGeometryChanged();
    });
}

void BM_Triangulate100Faces(benchmark::State& state) {
    Run(
        state, [](Document& d) { SelectBlock(*d.mesh, 295, 695, 10, 10); },
        [](Document& d) { d.kernel.Triangulate(d.Meshes(), false); });
}

// Every face of the grid: two million triangles.
void BM_TriangulateWholeMesh(benchmark::State& state) {
    Run(
        state, [](Document&) {}, [](Document& d) { d.kernel.Triangulate(d.Meshes(), true); });
}

void BM_Subdivide1000Faces(benchmark::State& state) {
    Run(
        state, [](Document& d) { SelectBlock(*d.mesh, 480, 480, 40, 25); },
        [](Document& d) { d.kernel.Subdivide(d.Meshes(), false, 0); });
}

void BM_Subdivide100Faces(benchmark::State& state) {
    Run(
        state, [](Document& d) { SelectBlock(*d.mesh, 695, 695, 10, 10); },
        [](Document& d) { d.kernel.Subdivide(d.Meshes(), false, 0); });
}

void BM_Delete100Faces(benchmark::State& state) {
    Run(
        state, [](Document& d) { SelectBlock(*d.mesh, 695, 295, 10, 10); },
        [](Document& d) {
            d.kernel.DeleteMeshSelectedItems(d.Meshes(), CsgDeleteMeshSelectedItemsAction::kFaces);
        });
}

void BM_Delete1000Faces(benchmark::State& state) {
    Run(
        state, [](Document& d) { SelectBlock(*d.mesh, 480, 480, 40, 25); },
        [](Document& d) {
            d.kernel.DeleteMeshSelectedItems(d.Meshes(), CsgDeleteMeshSelectedItemsAction::kFaces);
        });
}

void BM_SplitEdge(benchmark::State& state) {
    Run(
        state, [](Document&) {},
        [](Document& d) {
            CqvVertex* a = d.mesh->GetVertex(500 * (kSide + 1) + 500);
            CqvVertex* b = d.mesh->GetVertex(500 * (kSide + 1) + 501);
            CqvEdge* edge = nullptr;
            for (int i = 0; i < a->halfEdges.GetCount() && edge == nullptr; ++i)
                if (a->halfEdges[i]->twin->origin == b)
                    edge = a->halfEdges[i]->edge;
            d.kernel.SplitEdge(d.mesh, edge, Vect(500.25, 500, 0));
        });
}

void BM_CreateFace(benchmark::State& state) {
    Run(
        state, [](Document&) {},
        [](Document& d) {
            CqvCollection<CqvVertex*> chain;
            chain.Add(new CqvVertex(0, 0, 5));
            chain.Add(new CqvVertex(1, 0, 5));
            chain.Add(new CqvVertex(0, 1, 5));
            d.kernel.CreateFace(d.mesh, chain);
        });
}

// Every vertex of the grid in a drag's targets, in the frame of a
// manipulator at the origin.
const CsgTransformTargetMap& EveryVertex(Document& d) {
    static CsgTransformTargetMap targets;
    targets.clear();
    CsgTransformTarget& target = targets[d.mesh];
    target.object = d.mesh;
    for (int i = 0; i < d.mesh->GetVertexCount(); ++i) {
        const CqvVertex* v = d.mesh->GetVertex(i);
        target.vertexPositions.emplace_hint(target.vertexPositions.end(), i, Vect(v->x, v->y, v->z));
    }
    return targets;
}

void BM_TranslateEveryVertex(benchmark::State& state) {
    CsgTransformParams manipulator;
    CsgManipTransformLink::Owner owner(manipulator);
    const CsgTransformTargetMap& targets = EveryVertex(Doc());
    Run(
        state, [](Document&) {},
        [&](Document& d) { d.kernel.TranslateVertices(targets, owner.GetLink(), Vect(0.25, 0.5, 1.0)); });
}

void BM_RotateEveryVertex(benchmark::State& state) {
    CsgTransformParams manipulator;
    CsgManipTransformLink::Owner owner(manipulator);
    const CsgTransformTargetMap& targets = EveryVertex(Doc());
    Run(
        state, [](Document&) {},
        [&](Document& d) { d.kernel.RotateVertices(targets, owner.GetLink(), Vect(0.1, 0.2, 0.3)); });
}

// The editor has moved every texture record live and keeps their starts.
void BM_DragEveryTextureRecord(benchmark::State& state) {
    std::map<CqvUV*, Vect> start;
    Run(
        state,
        [&](Document& d) {
            start.clear();
            CqvEntityList<CqvUV>& records = d.mesh->GetTopoMesh().UVRecords();
            for (int i = 0; i < records.GetCount(); ++i) {
                Vect c;
                records[i]->Get(c);
                start.emplace_hint(start.end(), records[i], c);
                records[i]->Set(c.x + 0.125, c.y - 0.25, c.z);
            }
        },
        [&](Document& d) { d.kernel.TransformUV(d.mesh, start); });
}

} // namespace

BENCHMARK(BM_Extrude100Faces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Extrude100FacesBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Triangulate100Faces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Triangulate100FacesBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TriangulateWholeMesh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Subdivide1000Faces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Subdivide100Faces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Subdivide100FacesBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Delete100Faces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Delete100FacesBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Delete1000Faces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SplitEdge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CreateFace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TranslateEveryVertex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RotateEveryVertex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DragEveryTextureRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
