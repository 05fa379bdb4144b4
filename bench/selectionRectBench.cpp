// A rubber band over every face of a mesh of a million quads, off screen on
// Mesa: the selection tool's whole release in faces mode (the pivot snap, the
// rectangle pick, the new face selection as one undo group), its undo, and
// beside them the scene's bare rectangle pick of the same rectangle.
// Run with LIBGL_ALWAYS_SOFTWARE=1.
#include "benchSceneDocument.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include "gl/CqvglPixmap.h"
#include "platform/gl/CpfGLDevice.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/selection/CtfSelectionTool.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfToolHost.h"

#include <memory>
#include <vector>

namespace {

// Width and height in pixels of the pixmap, the draw context and the pane. They must agree,
// because window points are turned into viewport points with this size.
constexpr int kSize = 512;
constexpr int kSide = 1000; // 1000 x 1000 quads

// Gives the tools the scene and the kernel and answers everything else with null, zero or a fixed
// value. Both pointers are borrowed, so their owner has to outlive the host.
class BenchHost : public CtfToolHost_Itf {
public:
    BenchHost(CsgScene* scene, CsgKernel* kernel) : m_scene(scene), m_kernel(kernel) {}
    CsgScene* GetScene() override { return m_scene; }
    CsgKernel* GetSceneKernel() override { return m_kernel; }
    Ctf3DView_Itf* GetActive3DView() override { return nullptr; }
    void RedrawAllViews() override {}
    void SetAssistantTexts(const CqvString&, const CqvString&) override {}
    void ShowPage(int) override {}
    int GetWorkflowStep() override { return 4; }
    int GetToolChoiceValue(int) override { return 0; }
    CtfkToolData_Itf* GetToolData() override { return nullptr; }
    CsgWorldSpace* GetWorldSpace() override { return nullptr; }
    CsgTransformed* GetHoveredElement() override { return nullptr; }
    // Returning the caller's default makes the tools run with their built-in settings, independent
    // of any user's preferences.
    int GetIntPreference(const char*, int def) override { return def; }
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }

private:
    CsgScene* m_scene;
    CsgKernel* m_kernel;
};

// A 3D view pane that does nothing of its own.
class BenchPane : public CqvView, public Ctf3DView_Itf, public CtfToolView {
public:
    // The context comes as a reference but is kept as a pointer, so it must live longer than the
    // pane.
    explicit BenchPane(CsgDrawContext& context) { m_drawContext = &context; }
    CsgDrawContext* GetDrawContext() override { return m_drawContext; }
    CsgCamera* GetWorkingCamera() override { return m_drawContext->GetCamera(); }
    bool IsViewLocked() const override { return false; }
    CsgCamera* GetLookThroughCamera() override { return nullptr; }
    int GetWidth() const override { return kSize; }
    int GetHeight() const override { return kSize; }
    bool GetObjectsInRect(const CqvRect&, CqvCollection<CsgTransformed*>&) override { return false; }
    void Redraw() override {}
    // The client area starts at (0, 0). With the scroll origin also at zero, the points in the
    // events need no shift.
    void GetClientRect(CqvRect& rect) const override { rect.Set(0, 0, kSize, kSize); }
    void GetClientArea(CqvRect& rect) const override { GetClientRect(rect); }
    void Invalidate() override {}
    void InvalidateRect(const CqvRect&) override {}
    void ValidateRect(const CqvRect&) override {}
    void RedrawNow(const CqvRect*) override {}
    void GetCursorPos(CqvPoint& point) const override { point = CqvPoint(0, 0); }
    CqvPane* PaneFromScreenPoint(CqvPoint) override { return this; }
    void ClientToScreen(CqvPoint&) const override {}
    void ScreenToClient(CqvPoint&) const override {}
    void ScrollBy(CqvPoint) override {}
    void SetScrollArea(const CqvRect&, std::int32_t) override {}
    void GetScrollOrigin(CqvPoint& point) const override { point = CqvPoint(0, 0); }
    void ScrollTo(CqvPoint) override {}
    void SetScrollPositions(CqvPoint) override {}
    void SetFocus() override {}
    void SetRect(const CqvRect&, bool) override {}
    void MoveTo(std::int32_t, std::int32_t, bool) override {}
    void GetPositionInParent(CqvPoint& point) const override { point = CqvPoint(0, 0); }
    void SetCursor(std::int32_t) override {}
    CqvPane* GetParentPane() const override { return nullptr; }
    void SetTimer(std::uint32_t, std::uint32_t) override {}
    void KillTimer(std::uint32_t) override {}
};

// Everything the benchmarks share. The order of the members matters: they are destroyed in
// reverse, so the tool goes before the pane and the host it works with, and the pixmap goes last,
// after the document and the context that draws into it. The camera stands before the context,
// which takes its address.
struct World {
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    benchscene::SceneDocument doc;
    // Not owned through this pointer; the constructor hands the mesh to the document's database.
    CsgMesh* mesh = nullptr;
    std::unique_ptr<BenchHost> host;
    std::unique_ptr<BenchPane> pane;
    CtfSelectionTool tool;
    // Stays false if the constructor leaves early, and each benchmark tests it before touching the
    // rest.
    bool ok = false;

    World() {
        // Without a current OpenGL context nothing more is set up; the other members keep their
        // empty state.
        if (!pixmap.Attach(kSize, kSize, nullptr) || !pixmap.MakeCurrent())
            return;
        // The camera at (0, 0, 10) looking down -z sees +-5 at z = 0.
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(kSize, kSize);
        context.SetPort(&pixmap);
        context.SetPickSize(4);
        context.SetDirectDrawing(true);
        CqvDatabase& db = *doc.main.GetDatabase();
        db.AddEntity(new CsgDefaultMaterial, false);
        db.AddEntity(new CsgManipulatorMaterial, false);
        mesh = new CsgMesh;
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        std::vector<CqvVertex*> v;
        // 1001 points along a side for 1000 quads, stored row by row, so the point in column i of
        // row j is at j * n + i. Coordinates run from -4 to 4 in steps of 0.008. At 51.2 pixels
        // per unit a quad is about 0.41 pixels wide, so many faces share a pixel.
        const int n = kSide + 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                v.push_back(api.AddVertex(CqvVect3<double>(-4 + 8.0 * i / kSide, -4 + 8.0 * j / kSide, 0)));
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                CqvCollection<CqvVertex*> quad;
                // The corners go counter-clockwise as the camera sees them. The first quad uses
                // the points 0, 1, 1002 and 1001.
                quad.Add(v[j * n + i]);
                quad.Add(v[j * n + i + 1]);
                quad.Add(v[(j + 1) * n + i + 1]);
                quad.Add(v[(j + 1) * n + i]);
                api.AddFace(quad);
            }
        // The faces were added directly to the topology, so the mesh has to be told that its
        // geometry is new.
        mesh->SetGeometryChanged();
        db.AddEntity(mesh, false);
        host = std::make_unique<BenchHost>(&doc.scene, &doc.kernel);
        CtfInstallToolHost(host.get());
        // Made after the context has its size and port, and once the tool host is installed.
        pane = std::make_unique<BenchPane>(context);
        // Faces are the unit of selection from here on, which the indices counted by the
        // benchmarks depend on.
        doc.scene.SetSelectionMode(CsgScene::kFaceMode);
        // The mesh's drawing caches are built once, outside the figures.
        CqvCollection<CsgTransformed*> objects;
        CqvCollection<int> indices;
        // A one-pixel rectangle in the corner, outside the mesh, so the call finds no face; its
        // results are thrown away.
        doc.scene.SelectInRect(CqvRect(0, 0, 1, 1), context, objects, 4, indices);
        ok = true;
    }
};

World& TheWorld() {
    // The first call pays for the million quads. All callers make it before their loop, so it is
    // not timed.
    static World world;
    return world;
}

// Window points: the band from beyond one corner of the mesh to beyond the
// other (the mesh spans pixels 51 to 461).
const CqvPoint kFrom(20, 20);
// This gives (492, 492), past the mesh's last pixel at 461, as (20, 20) lies before its first at
// 51. The band thus encloses every face.
const CqvPoint kTo(kSize - 20, kSize - 20);

// Presses at one corner and drags to the other but leaves the button down. Each call needs a
// Release after it before the next Band, or the tool would get a second press in the middle of a
// drag.
void Band(World& w) {
    w.tool.OnButtonDown(CqvToolEvent(w.pane.get(), CqvToolEvent::kLeft, kFrom));
    w.tool.OnMouseDrag(CqvToolEvent(w.pane.get(), CqvToolEvent::kLeft, kTo, kFrom, kFrom));
}

void Release(World& w) {
    // The button state is 0 because no button is held any more when the event arrives.
    w.tool.OnButtonUp(CqvToolEvent(w.pane.get(), 0, kTo, kFrom, kTo));
}

// Counts by the flag on each face, so the result is what the mesh really holds, not what a pick
// reported. It walks all million faces and is therefore called only while timing is paused.
int SelectedFaces(CsgMesh& mesh) {
    int n = 0;
    CqvEntityList<CqvFace>& faces = mesh.GetTopoMesh().Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        n += faces[i]->selected ? 1 : 0;
    return n;
}

void BM_SceneSelectInRect(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    // The same rectangle in viewport points, as the tool builds it.
    CqvRect rect(kFrom.x, kSize - kFrom.y, kTo.x, kSize - kTo.y);
    // Turning the y axis over exchanges top and bottom: the window's 20 becomes 492 and its 492
    // becomes 20. Normalize puts the edges back in order.
    rect.Normalize();
    int found = 0;
    for (auto _ : state) {
        // New collections in each iteration, so the count belongs to one pick and cannot include
        // earlier results.
        CqvCollection<CsgTransformed*> objects;
        CqvCollection<int> indices;
        w.doc.scene.SelectInRect(rect, w.context, objects, 4, indices);
        found = indices.GetCount();
        benchmark::DoNotOptimize(found);
    }
    // Shown beside the time as a check: a figure below 1000000 means that the pick missed faces
    // and the time is not that of the full band.
    state.counters["faces"] = found;
}

void BM_RubberBandReleaseWhole(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    int selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Pressing and dragging are not part of the release and are done while the clock stands.
        Band(w);
        state.ResumeTiming();
        Release(w);
        state.PauseTiming();
        // The order matters: the faces are counted while still selected, then the selection is
        // undone so that the next iteration starts from the same state, and only then is the
        // history cleared. Clearing first would leave nothing to undo.
        selected = SelectedFaces(*w.mesh);
        w.doc.main.UndoGroups(1);
        w.doc.main.GetActionManager().Clear();
        state.ResumeTiming();
    }
    state.counters["faces"] = selected;
}

void BM_RubberBandUndo(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    // -1 shows that no iteration ran. After a full undo the count is expected to be the one from
    // before the band.
    int left = -1;
    for (auto _ : state) {
        state.PauseTiming();
        Band(w);
        // The release makes the selection that the timed line takes back, so it has to be complete
        // before timing resumes.
        Release(w);
        state.ResumeTiming();
        w.doc.main.UndoGroups(1);
        state.PauseTiming();
        left = SelectedFaces(*w.mesh);
        // Emptied after each turn, so the history does not grow and the next undo meets only the
        // group of its own release.
        w.doc.main.GetActionManager().Clear();
        state.ResumeTiming();
    }
    state.counters["left"] = left;
}

// The parts of the release beside the pick: the pivot snap at the release
// point (made only while a transform manipulator is shown), and the new face selection of every face as one undo group.
void BM_ReleaseSnap(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    Ctf3DSnapEvent snap;
    for (auto _ : state) {
        CqvVect3<double> out;
        // Includes the conversion of the release point from window to viewport coordinates, which
        // is small beside the snap itself.
        benchmark::DoNotOptimize(
            snap.ComputeSnap(w.context.ToViewportPoint(kTo), w.context, out, nullptr, nullptr, false));
    }
}

void BM_NewFacesSelection(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;
    // Two lists in step: entry i names the mesh and the face's index in it. With one mesh, the
    // same pointer is repeated a million times. They are built once, outside the time.
    for (int i = 0; i < w.mesh->GetFaceCount(); ++i) {
        meshes.Add(w.mesh);
        indices.Add(i);
    }
    for (auto _ : state) {
        w.tool.GetFacesTool().NewSelection(meshes, indices);
        state.PauseTiming();
        // Taken back outside the time, so each iteration selects from the same starting state and
        // not over faces already selected.
        w.doc.main.UndoGroups(1);
        w.doc.main.GetActionManager().Clear();
        state.ResumeTiming();
    }
}

// The benchmarks run in the order of registration and share one world, so each must leave the
// selection and the history as it found them.
BENCHMARK(BM_ReleaseSnap)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NewFacesSelection)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SceneSelectInRect)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RubberBandReleaseWhole)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RubberBandUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
