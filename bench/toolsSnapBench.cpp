// The 3D snapping engine's search over one mesh of about a million
// triangles off-screen on Mesa (vertices, edges, faces and locators enabled)
// beside the four bare scene picks it makes. Run with LIBGL_ALWAYS_SOFTWARE=1.
#include "benchDrawWorld.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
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
#include "tools/core/Ctf3DSnapEvent.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

namespace {

using World = benchscene::World;

// Just the scene, for the engine's scene-wide picks.
class BenchHost : public CtfToolHost_Itf {
public:
    // The scene is borrowed, not owned, so it must outlive the host; TheWorld() sees to this by
    // keeping both as statics.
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
    // Every integer preference falls back to the caller's own default, so the search runs the same
    // on any machine, whatever the user's settings are.
    int GetIntPreference(const char*, int def) override { return def; }
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }

private:
    CsgScene* m_scene;
};

// Both statics are built on the first call and last until the process ends; host comes second
// because it takes the address of world.scene. Each call installs the host again and puts the pick
// size back to 4, so a benchmark starts alike whichever one ran before it.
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
    // One event serves all five iterations, so its construction is not timed, while anything it
    // keeps between searches carries over to the next.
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
    // Each pair is the mode handed to PickExcluding and the pick size set just before it: {6, 8}
    // picks with mode 6 at size 8.
    const int modes[4][2] = {{6, 8}, {5, 4}, {4, 2}, {10, 4}};
    for (auto _ : state) {
        for (const auto& m : modes) {
            // The pick size is state of the shared context, not an argument of the pick, so it has
            // to be set before each one.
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

// One iteration here is a whole search and one below is all four picks together, so the two times
// compare directly.
BENCHMARK(BM_ComputeSnap)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FourBareScenePicks)->Unit(benchmark::kMillisecond)->Iterations(5);
