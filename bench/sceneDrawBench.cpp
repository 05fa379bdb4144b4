// One mesh of about a million triangles off-screen on Mesa: the scene's
// paint beside a bare draw of the same interleaved array and its indices, and the
// mesh's point pick (HitTest, then PickAt) beside one bare selection pass of
// the same triangles under their names. Run with LIBGL_ALWAYS_SOFTWARE=1.
#include "benchDrawWorld.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/document/CqvDatabase.h"
#include "gl/CqvglPixmap.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "platform/gl/CpfGLDevice.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"

namespace {

using World = benchscene::World;

// The world is made on the first call and then shared by all benchmarks of the file, so state left
// in its context, camera or mesh is seen by the next one. Each benchmark fetches it before its
// loop, which keeps the set-up out of the figures.
World& TheWorld() {
    static World world;
    return world;
}

void BM_FirstPaint(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    for (auto _ : state) {
        // Marked as changed in each iteration; without this only the first pass would be a first
        // paint and the second a repeat with data already built.
        w.mesh->SetGeometryChanged();
        w.scene.Draw(w.context);
        // OpenGL may return before it has drawn. glFinish waits for the drawing to end, so the
        // time covers the work and not just the queueing of commands.
        glFinish();
    }
}

void BM_ScenePaint(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    // One paint ahead of the loop, so that the loop measures repeated paints and not the first
    // build.
    w.scene.Draw(w.context);
    for (auto _ : state) {
        // The depth buffer is cleared too, otherwise each pass would be tested against the depths
        // of the one before and do different work.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w.scene.Draw(w.context);
        glFinish();
    }
}

void BM_BareDrawArrays(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    // The scene is painted first so that the mesh's faces drawer is filled before DrawBare uses
    // it.
    w.scene.Draw(w.context);
    CglSmoothDrawer& drawer = w.mesh->GetDefaultFacesDrawer();
    // The state the paint draws the mesh in: the view's options, the default
    // material's state with normalised normals, the mesh's culling and
    // polygon offset.
    CsgMaterial* material = w.scene.GetDefaultMaterial();
    // Saves the enable flags and the polygon state, which cover the culling and the offset set
    // below. glPopAttrib restores them for the benchmarks that follow, after the material has
    // ended.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    w.scene.ApplyViewState(w.context);
    glEnable(GL_NORMALIZE);
    material->Begin(w.context);
    material->Apply(w.context);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        benchscene::DrawBare(drawer);
        glFinish();
    }
    material->End(w.context);
    glPopAttrib();
}

void BM_MeshPointPick(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    // The same pick size as the 1 passed to LoadPickMatrices in BM_BareSelectionPass, so both look
    // at an equally small spot.
    w.context.SetPickSize(1);
    for (auto _ : state) {
        CsgTransformed::Vect hit;
        // Set afresh in each iteration, so nothing left by an earlier pick carries over. The time
        // of one iteration is the sum of HitTest and PickAt.
        int mode = 4, component = 0;
        benchmark::DoNotOptimize(w.mesh->HitTest(CqvPoint(256, 256), w.context));
        benchmark::DoNotOptimize(w.mesh->PickAt(CqvPoint(256, 256), w.context, hit, mode, component));
    }
}

void BM_BareSelectionPass(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    CqvTopoMesh& topo = w.mesh->GetTopoMesh();
    // A hit record takes three words plus its names. With one name on the stack that is four, so
    // the buffer holds 25600 hits.
    std::vector<GLuint> buffer(102400);
    for (auto _ : state) {
        w.camera.LoadMatrices();
        w.camera.LoadPickMatrices(w.context, CqvPoint(256, 256), 1);
        // The buffer has to be given before entering GL_SELECT, and the name stack is initialised
        // once that mode is on.
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        CqvEntityList<CqvFace>& faces = topo.Faces();
        for (int i = 0; i < faces.GetCount(); ++i) {
            CqvCollection<CqvVertex*> corners;
            faces[i]->GetVertices(corners);
            // The name is the face's index. Names may not change between glBegin and glEnd, so
            // each face gets its own pair, and popping keeps the stack one deep.
            glPushName(static_cast<GLuint>(i));
            glBegin(GL_TRIANGLES);
            for (int k = 0; k < corners.GetCount(); ++k)
                glVertex3d(corners[k]->x, corners[k]->y, corners[k]->z);
            glEnd();
            glPopName();
        }
        // Going back to GL_RENDER ends the pass and returns the number of hits. It also lets later
        // benchmarks draw again.
        benchmark::DoNotOptimize(glRenderMode(GL_RENDER));
    }
}

} // namespace

BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ScenePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshPointPick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSelectionPass)->Unit(benchmark::kMillisecond);
