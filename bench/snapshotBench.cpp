// The snapshot of a view over one mesh of about a million triangles at
// 1600 x 1200 on Mesa: the whole render (port, state, scene draw from the
// arrays the mesh cached, read-back) with its JPEG write, the JPEG write
// alone, and the floor: a bare draw of the same interleaved array and its
// indices in the same state into a port of the same size, with and without reading
// the pixels back. Run with LIBGL_ALWAYS_SOFTWARE=1.
// The render runs twice: as the program meets it, with the views' shared
// context (and its font) held between renders as a 3D view on screen holds
// it, and with no view holding it, each render making the context anew.
// BM_RenderSnapshotBesideBareDraw does one render and one bare draw in turn,
// the first side alternating, and gives the ratio of their times under the
// same load. Mesa may draw on threads of its own, so each side is timed by
// the process's CPU clock as well as the wall clock.
#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include "benchDrawWorld.h"

#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/views/Ctf3DView.h"
#include "app/views/CtfOffscreenRender.h"
#include "app/views/CtfOpenGLRenderWnd.h"
#include "app/shell/CtfScene.h"
#include "app/kernels/CtfkKernel.h"
#include "database/document/CqvDatabase.h"
#include "gl/CqvglPixmap.h"
#include "image/files/CqvJPGSaver.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "platform/files/pfFiles.h"
#include "scene/drawing/CglSmoothDrawer.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1200;

struct SnapshotWorld {
    CtfkKernel kernel{nullptr};
    CtfScene scene{kernel.CqvKernel::GetDatabase()};
    Ctf3DView view;
    CsgMesh* mesh = nullptr;
    std::string path;
    bool ok = false;

    SnapshotWorld() {
        kernel.SetDocumentScene(&scene);
        view.SetDocument(&scene, &kernel);
        CqvDatabase& db = *kernel.CqvKernel::GetDatabase();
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
        std::string folder;
        if (!pf::GetTempPath(folder))
            return;
        path = folder + "tf-snapshot-bench.jpg";
        kernel.SetSnapshotFileName(CqvString(path));
        kernel.SetSnapshotWidth(kWidth);
        kernel.SetSnapshotHeight(kHeight);
        CtfOpenGLRenderWnd window;
        window.SetSource(&view, &scene, &kernel);
        // The first render builds the mesh's arrays, as the view's first paint does.
        ok = window.RenderSnapshot();
        // As after the view's own first paint: the scene's material
        // assignments are up to date.
        view.GetDrawContext()->SetRedrawNeeded(false);
    }
    ~SnapshotWorld() {
        if (!path.empty())
            std::remove(path.c_str());
        kernel.SetDocumentScene(nullptr);
    }
};

SnapshotWorld& TheWorld() {
    static SnapshotWorld world;
    return world;
}

// The world, or none with the benchmark skipped where it has no OpenGL.
SnapshotWorld* WorldOrSkip(benchmark::State& state) {
    SnapshotWorld& w = TheWorld();
    if (w.ok)
        return &w;
    state.SkipWithError("no OpenGL");
    return nullptr;
}

// The world's view is never on screen: a one-pixel port of the views'
// context class holds their context and font as a view on screen does.
struct HeldViewContext {
    CqvglPixmap port;
    int font = 0;
    HeldViewContext() {
        if (CqvglPort::FindContextClass(CqvString(Ctf3DView::kContextClassName)) == nullptr) {
            CqvglPort::ContextClassParams params;
            params.listSpaceName = Ctf3DView::kListSpaceName;
            params.shareContext = true;
            CqvglPort::RegisterContextClass(Ctf3DView::kContextClassName, params);
        }
        if (port.Attach(1, 1, Ctf3DView::kContextClassName) && port.MakeCurrent())
            font = port.AcquireFontLists(CqvString("Times"), 12);
    }
    ~HeldViewContext() {
        if (font != 0 && port.MakeCurrent())
            port.ReleaseFontLists(font);
        port.Detach();
    }
};

// Argument 1: the views' context held as by a view on screen; 0: not held.
void BM_RenderSnapshot(benchmark::State& state) {
    SnapshotWorld* world = WorldOrSkip(state);
    if (world == nullptr)
        return;
    SnapshotWorld& w = *world;
    std::unique_ptr<HeldViewContext> held;
    if (state.range(0) != 0)
        held = std::make_unique<HeldViewContext>();
    CtfOpenGLRenderWnd window;
    window.SetSource(&w.view, &w.scene, &w.kernel);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.RenderSnapshot());
}

void BM_SnapshotJpegWrite(benchmark::State& state) {
    SnapshotWorld* world = WorldOrSkip(state);
    if (world == nullptr)
        return;
    SnapshotWorld& w = *world;
    CtfOffscreenRender render;
    if (!render.Prepare(kWidth, kHeight)) {
        state.SkipWithError("no port");
        return;
    }
    render.InitGL({0.0f, 0.0f, 0.0f, 0.0f});
    // The picture the snapshot writes: the mesh as the view shows it.
    CsgCamera camera(*w.view.GetCamera());
    camera.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
    CsgDrawContext context(&camera);
    context.SetSize(kWidth, kHeight);
    context.SetDirectDrawing(true);
    CtfOpenGLRenderWnd::CopyViewOptions(context, *w.view.GetDrawContext(), false);
    render.DrawScene(w.scene, context);
    const CqvImageT<CqvColor>* image = render.Grab();
    if (image == nullptr) {
        state.SkipWithError("no picture");
        return;
    }
    CqvJPGSaver saver;
    for (auto _ : state)
        benchmark::DoNotOptimize(CtfOffscreenRender::WriteJPEGReplacing(*image, CqvString(w.path), saver));
}

// The parts of the render: a port made and set up, and the scene drawn into
// one port through the snapshot's options (argument 1: a fresh draw context
// each time, as each render makes one).
void BM_SnapshotPortSetup(benchmark::State& state) {
    if (WorldOrSkip(state) == nullptr)
        return;
    for (auto _ : state) {
        CtfOffscreenRender render;
        benchmark::DoNotOptimize(render.Prepare(kWidth, kHeight));
        render.InitGL({0.0f, 0.0f, 0.0f, 0.0f});
        glFinish();
    }
}

void BM_SnapshotSceneDraw(benchmark::State& state) {
    SnapshotWorld* world = WorldOrSkip(state);
    if (world == nullptr)
        return;
    SnapshotWorld& w = *world;
    CtfOffscreenRender render;
    if (!render.Prepare(kWidth, kHeight)) {
        state.SkipWithError("no port");
        return;
    }
    render.InitGL({0.0f, 0.0f, 0.0f, 0.0f});
    CsgCamera camera(*w.view.GetCamera());
    camera.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
    CsgDrawContext context(&camera);
    context.SetSize(kWidth, kHeight);
    context.SetDirectDrawing(true);
    CtfOpenGLRenderWnd::CopyViewOptions(context, *w.view.GetDrawContext(), false);
    for (auto _ : state) {
        render.Clear();
        if (state.range(0) != 0) {
            CsgDrawContext fresh(&camera);
            fresh.SetSize(kWidth, kHeight);
            fresh.SetDirectDrawing(true);
            CtfOpenGLRenderWnd::CopyViewOptions(fresh, *w.view.GetDrawContext(), false);
            fresh.SetRedrawNeeded(w.view.GetDrawContext()->IsRedrawNeeded());
            render.DrawScene(w.scene, fresh);
        } else {
            render.DrawScene(w.scene, context);
        }
    }
}

// The depth range of the render comes from the scene's box with the camera.
void BM_SnapshotSceneBox(benchmark::State& state) {
    SnapshotWorld& w = TheWorld();
    CsgCamera camera(*w.view.GetCamera());
    for (auto _ : state) {
        CsgBoundingBox box;
        benchmark::DoNotOptimize(w.scene.GetSceneBoxWithCamera(box, &camera));
    }
}

// The floor: the mesh's cached array drawn bare in the paint's state, in a
// port of its own that keeps that state between draws.
class BareDrawPort {
public:
    explicit BareDrawPort(SnapshotWorld& w)
        : m_world(w), m_camera(*w.view.GetCamera()), m_context(&m_camera) {
        if (!m_render.Prepare(kWidth, kHeight))
            return;
        m_render.InitGL({0.0f, 0.0f, 0.0f, 0.0f});
        m_camera.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
        m_context.SetSize(kWidth, kHeight);
        m_context.SetPort(m_render.GetPort());
        CtfOpenGLRenderWnd::CopyViewOptions(m_context, *w.view.GetDrawContext(), false);
        m_camera.LoadMatrices();
        m_material = w.scene.GetDefaultMaterial();
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
        w.scene.ApplyViewState(m_context);
        glEnable(GL_NORMALIZE);
        m_material->Begin(m_context);
        m_material->Apply(m_context);
        glEnable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        m_ready = true;
    }
    ~BareDrawPort() {
        if (m_ready && m_render.MakeCurrent()) {
            m_material->End(m_context);
            glPopAttrib();
        }
    }
    BareDrawPort(const BareDrawPort&) = delete;
    BareDrawPort& operator=(const BareDrawPort&) = delete;

    bool IsReady() const { return m_ready; }
    bool MakeCurrent() { return m_render.MakeCurrent(); }
    void Draw(bool readBack) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        benchscene::DrawBare(m_world.mesh->GetDefaultFacesDrawer());
        glFinish();
        if (readBack)
            benchmark::DoNotOptimize(Grab());
    }
    const CqvImageT<CqvColor>* Grab() { return m_render.Grab(); }

private:
    SnapshotWorld& m_world;
    CtfOffscreenRender m_render;
    CsgCamera m_camera;
    CsgDrawContext m_context;
    CsgMaterial* m_material = nullptr;
    bool m_ready = false;
};

void BareDraw(benchmark::State& state, bool readBack) {
    SnapshotWorld* world = WorldOrSkip(state);
    if (world == nullptr)
        return;
    SnapshotWorld& w = *world;
    BareDrawPort port(w);
    if (!port.IsReady()) {
        state.SkipWithError("no port");
        return;
    }
    for (auto _ : state)
        port.Draw(readBack);
}

void BM_BareDrawArrays(benchmark::State& state) {
    BareDraw(state, false);
}

void BM_BareDrawArraysWithReadBack(benchmark::State& state) {
    BareDraw(state, true);
}

// Wall and process CPU time of the work between Start and Stop, summed.
class SideClock {
public:
    void Start() {
        m_wall0 = Now(CLOCK_MONOTONIC);
        m_cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID);
    }
    void Stop() {
        m_wallMs += Now(CLOCK_MONOTONIC) - m_wall0;
        m_cpuMs += Now(CLOCK_PROCESS_CPUTIME_ID) - m_cpu0;
    }
    double WallMs() const { return m_wallMs; }
    double CpuMs() const { return m_cpuMs; }

private:
    static double Now(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
    double m_wall0 = 0.0, m_cpu0 = 0.0, m_wallMs = 0.0, m_cpuMs = 0.0;
};

// The render as with a view on screen, beside the bare draw; the bare side's
// read-back is timed apart, for the ratio against a draw that also gives
// the pixels.
void BM_RenderSnapshotBesideBareDraw(benchmark::State& state) {
    SnapshotWorld* world = WorldOrSkip(state);
    if (world == nullptr)
        return;
    SnapshotWorld& w = *world;
    HeldViewContext held;
    CtfOpenGLRenderWnd window;
    window.SetSource(&w.view, &w.scene, &w.kernel);
    BareDrawPort port(w);
    if (!port.IsReady()) {
        state.SkipWithError("no port");
        return;
    }
    SideClock render, bare, readBack;
    bool renderFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == renderFirst) {
                render.Start();
                if (!window.RenderSnapshot()) {
                    state.SkipWithError("the render failed");
                    return;
                }
                render.Stop();
            } else {
                if (!port.MakeCurrent()) {
                    state.SkipWithError("no port");
                    return;
                }
                bare.Start();
                port.Draw(false);
                bare.Stop();
                readBack.Start();
                benchmark::DoNotOptimize(port.Grab());
                readBack.Stop();
            }
        }
        renderFirst = !renderFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["render_ms"] = render.WallMs() / n;
    state.counters["bare_ms"] = bare.WallMs() / n;
    state.counters["read_back_ms"] = readBack.WallMs() / n;
    state.counters["ratio"] = bare.WallMs() > 0.0 ? render.WallMs() / bare.WallMs() : 0.0;
    state.counters["cpu_ratio"] = bare.CpuMs() > 0.0 ? render.CpuMs() / bare.CpuMs() : 0.0;
    const double withReadBack = bare.WallMs() + readBack.WallMs();
    state.counters["ratio_with_read_back"] = withReadBack > 0.0 ? render.WallMs() / withReadBack : 0.0;
}

} // namespace

BENCHMARK(BM_RenderSnapshot)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotJpegWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotSceneBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotPortSetup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotSceneDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawArraysWithReadBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSnapshotBesideBareDraw)->Unit(benchmark::kMillisecond)->Iterations(8);
