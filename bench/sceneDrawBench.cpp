// One mesh of about a million triangles off-screen on Mesa: the scene's
// paint beside a bare glDrawArrays of the same interleaved array, and the
// mesh's point pick (HitTest, then PickAt) beside one bare selection pass of
// the same triangles under their names. Run with LIBGL_ALWAYS_SOFTWARE=1.
#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/CqvDatabase.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "platform/gl/CpfGLDevice.h"
#include "gl/CqvglPixmap.h"
#include "scene/CsgCamera.h"
#include "scene/CsgDefaultMaterial.h"
#include "scene/CsgDrawContext.h"
#include "scene/CsgManipulatorMaterial.h"
#include "scene/CsgMaterial.h"
#include "scene/CsgMesh.h"
#include "scene/CsgScene.h"

namespace {

class BenchScene : public CsgScene {
public:
    using CsgScene::CsgScene;
    CsgDrawContext* GetActiveDrawContext() override { return nullptr; }
    void RedrawActiveView() override {}
    void RedrawAllViews() override {}
    void PropagateViewOptions() override {}
};

struct World {
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDatabase db{true};
    BenchScene scene{&db};
    CsgMesh* mesh = nullptr;
    bool ok = false;

    World() {
        if (!pixmap.Attach(512, 512, nullptr) || !pixmap.MakeCurrent())
            return;
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(512, 512);
        context.SetPort(&pixmap);
        // As the program's views do: meshes may draw from their cached arrays.
        context.SetDirectDrawing(true);
        db.AddEntity(new CsgDefaultMaterial, false);
        db.AddEntity(new CsgManipulatorMaterial, false);
        mesh = new CsgMesh;
        const int n = 708; // 707 x 707 quads, two triangles each: about 1 M
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        std::vector<CqvVertex*> v;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                v.push_back(
                    api.AddVertex(CqvVect3<double>(-4 + 8.0 * i / (n - 1), -4 + 8.0 * j / (n - 1), 0)));
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                CqvVertex* a = v[j * n + i];
                CqvVertex* b = v[j * n + i + 1];
                CqvVertex* c = v[(j + 1) * n + i + 1];
                CqvVertex* d = v[(j + 1) * n + i];
                CqvCollection<CqvVertex*> t1, t2;
                t1.Add(a), t1.Add(b), t1.Add(c);
                t2.Add(a), t2.Add(c), t2.Add(d);
                api.AddFace(t1);
                api.AddFace(t2);
            }
        mesh->SetGeometryChanged();
        db.AddEntity(mesh, false);
        ok = true;
    }
};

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
        w.mesh->SetGeometryChanged();
        w.scene.Draw(w.context);
        glFinish();
    }
}

void BM_ScenePaint(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    w.scene.Draw(w.context);
    for (auto _ : state) {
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
    w.scene.Draw(w.context);
    CglSmoothDrawer& drawer = w.mesh->GetDefaultFacesDrawer();
    const auto count = static_cast<GLsizei>(drawer.GetUsedCount() / 8);
    // The state the paint draws the mesh in: the view's options, the default
    // material's state with normalised normals, the mesh's culling and
    // polygon offset.
    CsgMaterial* material = w.scene.GetDefaultMaterial();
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
        glInterleavedArrays(GL_T2F_N3F_V3F, 0, drawer.GetArray());
        glDrawArrays(GL_TRIANGLES, 0, count);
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
    w.context.SetPickSize(1);
    for (auto _ : state) {
        CsgTransformed::Vect hit;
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
    std::vector<GLuint> buffer(102400);
    for (auto _ : state) {
        w.camera.LoadMatrices();
        w.camera.LoadPickMatrices(w.context, CqvPoint(256, 256), 1);
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        CqvCollection<CqvFace*>& faces = topo.Faces();
        for (int i = 0; i < faces.GetCount(); ++i) {
            CqvCollection<CqvVertex*> corners;
            faces[i]->GetVertices(corners);
            glPushName(static_cast<GLuint>(i));
            glBegin(GL_TRIANGLES);
            for (int k = 0; k < corners.GetCount(); ++k)
                glVertex3d(corners[k]->x, corners[k]->y, corners[k]->z);
            glEnd();
            glPopName();
        }
        benchmark::DoNotOptimize(glRenderMode(GL_RENDER));
    }
}

} // namespace

BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ScenePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshPointPick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSelectionPass)->Unit(benchmark::kMillisecond);
