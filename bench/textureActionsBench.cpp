// The texture actions on a 1000 x 1000 quad grid (one million faces, one
// texture record per vertex): a material assigned to a block of 100,000
// faces, and a quarter turn of a material's 1024 x 1024 texture together
// with the coordinates of its 100,000 faces. Each is performed (construction
// and Do, through the action manager) beside its Undo and its Redo, in one
// run. The target: Undo and Redo each within 1.5 times the performing.
//
// Every iteration performs, undoes, redoes, then undoes again and forgets
// the history untimed, so the grid is the same for the next one. The
// reported time is the performing; the counters give the three figures in
// milliseconds and the two ratios (sums over the iterations).
#include "benchSceneDocument.h"

#include "image/model/CqvImageT.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "texture/CtxAssignMaterialAction.h"
#include "texture/CtxTextureCommands.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 1000;
// Rows of the block: 100 rows of 1000 faces.
constexpr int kBlockRows = 100;
constexpr int kImageSide = 1024;

using Vect = CqvVect3<double>;

struct Document : benchscene::SceneDocument {
    Document() {
        kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));
        mesh = new CsgMesh;
        benchscene::BuildGrid(mesh->GetTopoMesh(), kSide, true);
        kernel.InsertEntity(mesh, false, false, -1);

        colour = new CsgTexturableColorMaterial;
        kernel.InsertEntity(colour, false, false, -1);

        auto* texture = new CsgFileTexture;
        auto* image = new CsgFileTexture::Image(kImageSide, kImageSide, true);
        for (int y = 0; y < kImageSide; ++y)
            for (int x = 0; x < kImageSide; ++x)
                (*image)[y][x] = CqvColor(static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7);
        texture->SetImage(image);
        kernel.InsertEntity(texture, false, false, -1);
        textured = new CsgTexturableColorMaterial;
        textured->SetTexture(texture);
        kernel.InsertEntity(textured, false, false, -1);
        // The textured material on the block's faces, the rest without one.
        const int group = scene.NewFaceGroupForMaterial(textured);
        for (int i = 0; i < kBlockRows * kSide; ++i) {
            block.Add(mesh->GetFaces()[i]);
            mesh->GetFaces()[i]->SetMaterialId(group);
        }
    }
    CsgMesh* mesh = nullptr;
    CsgTexturableColorMaterial* colour = nullptr;
    CsgTexturableColorMaterial* textured = nullptr;
    CqvCollection<CqvFace*> block;
};

Document& Doc() {
    static Document document;
    return document;
}

void Run(benchmark::State& state, const std::function<void(Document&)>& perform) {
    Document& d = Doc();
    benchscene::TimeUndoRedo(state, d.Actions(), {}, [&] { perform(d); });
}

void BM_AssignMaterial100kFaces(benchmark::State& state) {
    Run(state, [](Document& d) {
        d.kernel.PerformAction(new CtxAssignMaterialAction(d.mesh, d.block, d.colour), false);
    });
}

void BM_RotateTexture100kFaces(benchmark::State& state) {
    Run(state, [](Document& d) { d.kernel.RotateTexture(d.textured, true); });
}

} // namespace

BENCHMARK(BM_AssignMaterial100kFaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RotateTexture100kFaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
