// The three mesh commands that keep copies of the meshes for their undo
// (unglue, bridge, world coordinates) on a 1000 x 1000 quad grid (one million
// faces, one texture record per vertex) in an open document, each command
// beside the undo and the redo of its step, in one run. The target: undo and
// redo each within 1.5 times the command.
//
// Every iteration runs the command, undoes, redoes, then undoes again and
// forgets the history untimed, so the grid is the same for the next one. The
// reported time is the command; the counters give the three figures in
// milliseconds and the two ratios (sums over the iterations).
#include "benchSceneDocument.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/shell/CtfDoc.h"
#include "app/tests/WindowlessHandler.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int kSide = 1000;

using Vect = CqvVect3<double>;

using Handler = WindowlessHandler;

// The grid, and one quad a unit above its middle facing down onto it: the
// pair the bridge joins.
struct Document {
    Document() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CpfQtBackend::EnsureApplication();
        doc = std::make_unique<CtfDoc>();
        mesh = new CsgMesh;
        CqvTopoMesh& topo = mesh->GetTopoMesh();
        benchscene::BuildGrid(topo, kSide, true);
        CqvTopoMeshAPI api(&topo);
        CqvCollection<CqvVertex*> quad;
        const double c = kSide / 2.0;
        quad.Add(api.AddVertex(c, c, 1));
        quad.Add(api.AddVertex(c, c + 1, 1));
        quad.Add(api.AddVertex(c + 1, c + 1, 1));
        quad.Add(api.AddVertex(c + 1, c, 1));
        api.AddFace(quad);
        Kernel().InsertEntity(mesh, false, false, -1);
        CqvCollection<CqvEntity*> selection;
        selection.Add(mesh);
        Kernel().NewTransformedSelection(selection);
        doc->GetKernel().ClearUndoHistory();
    }
    ~Document() { doc->GetKernel().ClearUndoHistory(); }

    CsgKernel& Kernel() { return doc->GetKernel(); }

    std::unique_ptr<CtfDoc> doc;
    Handler handler;
    CsgMesh* mesh = nullptr;
};

// One document for the whole run: every iteration leaves it as it found it.
Document& Doc() {
    static Document document;
    return document;
}

void SelectFace(CsgMesh& mesh, int index) {
    mesh.GetTopoMesh().SetSelected(mesh.GetFace(index), true);
}

void Run(benchmark::State& state, std::int32_t mode, const std::function<void(Document&)>& setup,
         const std::function<void(Document&)>& command) {
    Document& d = Doc();
    d.doc->GetScene()->SetSelectionMode(mode);
    bool recorded = true;
    benchscene::TimeUndoRedo(
        state, d.doc->GetKernel().GetActionManager(), [&] { setup(d); },
        [&] {
            command(d);
            recorded = recorded && d.doc->GetKernel().GetUndoCount() == 1;
        },
        [&] {
            d.mesh->ClearSelection();
            d.mesh->GetTransformParams() = CsgTransformParams();
        });
    // A refused edit would time a step that is not there.
    if (!recorded)
        state.SkipWithError("the command left no undo step");
}

// A block of 10 x 10 faces in the middle of the grid, cut loose.
void BM_UnglueFaces(benchmark::State& state) {
    Run(
        state, CsgScene::kFaceMode,
        [](Document& d) {
            for (int j = 495; j < 505; ++j)
                for (int i = 495; i < 505; ++i)
                    SelectFace(*d.mesh, j * kSide + i);
        },
        [](Document& d) { d.handler.UnglueVertices(); });
}

void BM_BridgeFaces(benchmark::State& state) {
    Run(
        state, CsgScene::kFaceMode,
        [](Document& d) {
            SelectFace(*d.mesh, (kSide / 2) * kSide + kSide / 2);
            SelectFace(*d.mesh, kSide * kSide);
        },
        [](Document& d) { d.handler.BridgeFaces(); });
}

// Every vertex of the grid moved and turned into world coordinates.
void BM_ConvertToWorldCoordinates(benchmark::State& state) {
    Run(
        state, CsgScene::kObjectMode,
        [](Document& d) {
            CsgTransformParams& t = d.mesh->GetTransformParams();
            t.SetTranslation(Vect(1, 2, 3));
            t.SetRotation(Vect(0.1, 0.2, 0.3));
        },
        [](Document& d) { d.handler.ConvertToWorldCoordinates(); });
}

} // namespace

BENCHMARK(BM_UnglueFaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BridgeFaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertToWorldCoordinates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
