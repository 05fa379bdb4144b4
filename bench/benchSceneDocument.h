// A document of the scene kernel without views, for the benchmarks of
// undoable scene changes: data server, main kernel (database and action
// manager, its actions bound to the scene kernel), scene kernel and scene.
#pragma once

#include "database/document/CqvDatabase.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace benchscene {

class BenchScene : public CsgScene {
public:
    using CsgScene::CsgScene;
    CsgDrawContext* GetActiveDrawContext() override { return nullptr; }
    void RedrawActiveView() override {}
    void RedrawAllViews() override {}
    void PropagateViewOptions() override {}
};

struct SceneDocument {
    SceneDocument() : scene(main.GetDatabase()) {
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, nullptr);
        kernel.SetScene(&scene);
    }
    ~SceneDocument() {
        main.GetActionManager().Clear();
        kernel.Detach();
    }
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    CqvActionManager& Actions() { return main.GetActionManager(); }

    CqvDataServer server;
    CqvKernel main;
    CsgKernel kernel;
    BenchScene scene;
};

// side x side unit quads in the plane z = 0, row after row; with records,
// one texture record per vertex, shared by the corners at that vertex.
inline void BuildGrid(CqvTopoMesh& topo, int side, bool records) {
    CqvTopoMeshAPI api(&topo);
    std::vector<CqvVertex*> v;
    std::vector<CqvUV*> uv;
    v.reserve(static_cast<std::size_t>((side + 1) * (side + 1)));
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i) {
            v.push_back(api.AddVertex(i, j, 0));
            if (records) {
                uv.push_back(new CqvUV(CqvVect3<double>(i / double(side), j / double(side), 0)));
                topo.AppendUVRecord(uv.back());
            }
        }
    auto at = [&](int i, int j) { return static_cast<std::size_t>(j * (side + 1) + i); };
    CqvCollection<CqvVertex*> chain;
    CqvCollection<CqvHalfEdge*> loop;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            chain.Clear();
            const std::size_t corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (std::size_t k : corners)
                chain.Add(v[k]);
            CqvFace* face = api.AddFace(chain);
            if (!records)
                continue;
            loop.Clear();
            face->GetHalfEdges(loop);
            for (int k = 0; k < loop.GetCount(); ++k)
                for (std::size_t c : corners)
                    if (v[c] == loop[k]->origin)
                        loop[k]->SetUV(0, uv[c]);
        }
}

// One change per iteration: prepare (untimed), perform (the reported time),
// undo, redo, then undo again, forget the history and tidy up, untimed, so
// that every iteration starts from the same document. The counters give the
// three figures in milliseconds and the two ratios to performing.
inline void TimeUndoRedo(benchmark::State& state, CqvActionManager& actions,
                         const std::function<void()>& prepare, const std::function<void()>& perform,
                         const std::function<void()>& tidy = {}) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    double performing = 0, undo = 0, redo = 0;
    for (auto _ : state) {
        if (prepare)
            prepare();
        const Clock::time_point t0 = Clock::now();
        perform();
        const Clock::time_point t1 = Clock::now();
        actions.Undo(1, false);
        const Clock::time_point t2 = Clock::now();
        actions.Redo(1);
        const Clock::time_point t3 = Clock::now();
        actions.Undo(1, false);
        actions.Clear();
        if (tidy)
            tidy();
        state.SetIterationTime(seconds(t0, t1));
        performing += seconds(t0, t1);
        undo += seconds(t1, t2);
        redo += seconds(t2, t3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["perform_ms"] = 1e3 * performing / n;
    state.counters["undo_ms"] = 1e3 * undo / n;
    state.counters["redo_ms"] = 1e3 * redo / n;
    state.counters["undo/perform"] = undo / performing;
    state.counters["redo/perform"] = redo / performing;
}

} // namespace benchscene
