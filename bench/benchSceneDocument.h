// A document of the scene kernel without views, for the benchmarks of
// undoable scene changes: data server, main kernel (database and action
// manager, its actions bound to the scene kernel), scene kernel and scene.
#pragma once

#include "database/CqvDatabase.h"
#include "foundation/CqvCollection.h"
#include "foundation/CqvVect3.h"
#include "kernel/CqvActionManager.h"
#include "kernel/CqvDataServer.h"
#include "kernel/CqvKernel.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "scene/CsgKernel.h"
#include "scene/CsgScene.h"

#include <cstddef>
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

} // namespace benchscene
