// The update-mesh action of texture extraction on a 1000 x 1000 quad grid
// (one million faces), mapping a laid-out patch of 100 x 100 faces to a
// material, at each place a patch takes in a run: 0 (first), 1 (inner), 2
// (last) and 3 (only). Performing (construction and Do, through the action
// manager) is timed beside Undo and Redo. The target: Undo and Redo each
// within 1.5 times the performing.
//
// Every iteration lays the patch out untimed over the mesh as it is,
// performs, undoes, redoes, then undoes again and forgets the history.
#include "benchSceneDocument.h"

#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "texture/CtxTextureCommands.h"
#include "texture/CtxTextureExtractor.h"
#include "texture/CtxUpdateMeshAction.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 1000;
constexpr int kPatchSide = 100;


struct Document : benchscene::SceneDocument {
    Document() {
        kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));
        mesh = new CsgMesh;
        benchscene::BuildGrid(mesh->GetTopoMesh(), kSide, false);
        kernel.InsertEntity(mesh, false, false, -1);
        auto* texture = new CsgFileTexture;
        texture->SetImage(new CsgFileTexture::Image(64, 64, true));
        kernel.InsertEntity(texture, false, false, -1);
        material = new CsgTexturableColorMaterial;
        material->SetTexture(texture);
        kernel.InsertEntity(material, false, false, -1);
        data.useUnfold = false;
        data.shotIds = {1};
    }
    // A fresh extractor whose current patch is the laid-out block of faces
    // in the middle of the grid.
    std::unique_ptr<CtxTextureExtractor> LayOutPatch() {
        auto extractor = std::make_unique<CtxTextureExtractor>();
        extractor->SetData(data);
        CqvCollection<CqvFace*> block;
        CqvEntityList<CqvFace>& faces = mesh->GetFaces();
        const int first = (kSide - kPatchSide) / 2;
        for (int j = first; j < first + kPatchSide; ++j)
            for (int i = first; i < first + kPatchSide; ++i)
                block.Add(faces[j * kSide + i]);
        CtxTextureCommands::FaceLists lists;
        lists.Add(block);
        extractor->SetPartition(mesh, lists);
        int width = 0, height = 0, status = 0;
        extractor->ExtractPatch(0, width, height, status);
        return extractor;
    }

    CsgMesh* mesh = nullptr;
    CsgTexturableColorMaterial* material = nullptr;
    CtxExtractTextureData data;
};

Document& Doc() {
    static Document document;
    return document;
}

void BM_UpdateMesh(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Document& d = Doc();
    // The action points to the extractor, which lives until the next one.
    std::unique_ptr<CtxTextureExtractor> extractor;
    benchscene::TimeUndoRedo(
        state, d.Actions(), [&] { extractor = d.LayOutPatch(); },
        [&] {
            d.kernel.PerformAction(new CtxUpdateMeshAction(d.mesh, extractor.get(), d.material, mode), false);
        });
}

BENCHMARK(BM_UpdateMesh)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
