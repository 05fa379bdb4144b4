// The 3D snapping engine's search over one mesh of about a million
// triangles off-screen on Mesa (vertices, edges, faces and locators enabled)
// beside the four bare scene picks it makes. Run with LIBGL_ALWAYS_SOFTWARE=1.
#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "database/CqvDatabase.h"
#include "gl/CqvglPixmap.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "platform/gl/CpfGLDevice.h"
#include "scene/CsgCamera.h"
#include "scene/CsgDefaultMaterial.h"
#include "scene/CsgDrawContext.h"
#include "scene/CsgManipulatorMaterial.h"
#include "scene/CsgMaterial.h"
#include "scene/CsgMesh.h"
#include "scene/CsgScene.h"
#include "tools/Ctf3DSnapEvent.h"
#include "tools/CtfToolHost_Itf.h"
#include "tools/tfToolHost.h"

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

// Just the scene, for the engine's scene-wide picks.
class BenchHost : public CtfToolHost_Itf {
public:
    explicit BenchHost(CsgScene* scene) : m_scene(scene) {}
    CsgScene* GetScene() override { return m_scene; }
    Ctf3DView_Itf* GetActive3DView() override { return nullptr; }
    void RedrawAllViews() override {}
    void SetAssistantTexts(const CqvString&, const CqvString&) override {}
    void ShowPage(int) override {}
    int GetWorkflowStep() override { return 0; }
    int GetToolChoiceValue(int) override { return 0; }
    CtfkToolData_Itf* GetToolData() override { return nullptr; }
    CsgWorldSpace* GetWorldSpace() override { return nullptr; }
    CsgTransformed* GetHoveredElement() override { return nullptr; }
    int GetIntPreference(const char*, int def) override { return def; }
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }

private:
    CsgScene* m_scene;
};

World& TheWorld() {
    static World world;
    static BenchHost host(&world.scene);
    CtfInstallToolHost(&host);
    world.context.SetPickSize(4);
    return world;
}

const CqvPoint kCursor(256, 256);

void BM_ComputeSnap(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    Ctf3DSnapEvent snap;
    for (auto _ : state) {
        CqvVect3<double> out;
        benchmark::DoNotOptimize(snap.ComputeSnap(kCursor, w.context, out, nullptr, nullptr, false));
    }
    state.counters["kind"] = snap.GetHitKind();
}

void BM_FourBareScenePicks(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    const std::set<const CsgTransformed*> none;
    const int modes[4][2] = {{6, 8}, {5, 4}, {4, 2}, {10, 4}};
    for (auto _ : state) {
        for (const auto& m : modes) {
            w.context.SetPickSize(m[1]);
            CsgTransformed* object = nullptr;
            CqvVect3<double> hit;
            int component = -1;
            benchmark::DoNotOptimize(
                w.scene.PickExcluding(kCursor, w.context, object, hit, m[0], &component, none));
        }
        w.context.SetPickSize(4);
    }
}

} // namespace

BENCHMARK(BM_ComputeSnap)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FourBareScenePicks)->Unit(benchmark::kMillisecond)->Iterations(5);
