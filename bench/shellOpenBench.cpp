// A project of about a million faces opened in the running main window, until
// View 1 has finished its first paint of it and the next idle pass is done,
// beside CqvKernel::LoadDocument of the same file alone, in the same run. The
// counter ratio is open / load (aim: at most 1.3), by wall clock and by the
// process's CPU time (every thread, the software rasteriser's too); the
// peaks are what each step held at its most beyond what the process held
// before it; paints counts View 1's paints in an open, and open_call_ms and
// paint_ms split the open into OpenDocumentFile and what follows it. The load
// and the open take turns going first. Needs an X display (run it under Xvfb:
// DISPLAY=:N LIBGL_ALWAYS_SOFTWARE=1 taskset -c 3 build/bench/shellOpenBench).
#include "app/shell/CMainFrame.h"
#include "app/shell/CqvSplashScreen.h"
#include "app/shell/CtfApp.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "app/views/CtfView.h"
#include "bench/benchProcessMemory.h"
#include "database/document/CqvDatabase.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/objects/CsgMesh.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGrid = 708; // 2 * 707^2 = 999,698 triangles

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Freed memory handed back first, so that what a step holds at its most shows
// above what the process holds before it; in bytes.
double StartPeak() {
    malloc_trim(0);
    ResetPeakMemory();
    return 1024.0 * static_cast<double>(StatusKilobytes("VmRSS:"));
}

// A grid of triangles in the plane z = 0, in front of the views' camera.
CsgMesh* MakeGrid() {
    auto* mesh = new CsgMesh;
    CqvTopoMeshAPI api(&mesh->GetTopoMesh());
    std::vector<CqvVertex*> v;
    v.reserve(static_cast<std::size_t>(kGrid) * kGrid);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            v.push_back(
                api.AddVertex(CqvVect3<double>(-2 + 4.0 * i / (kGrid - 1), -2 + 4.0 * j / (kGrid - 1), 0)));
    for (int j = 0; j + 1 < kGrid; ++j)
        for (int i = 0; i + 1 < kGrid; ++i) {
            CqvVertex* a = v[static_cast<std::size_t>(j * kGrid + i)];
            CqvVertex* b = v[static_cast<std::size_t>(j * kGrid + i + 1)];
            CqvVertex* c = v[static_cast<std::size_t>((j + 1) * kGrid + i + 1)];
            CqvVertex* d = v[static_cast<std::size_t>((j + 1) * kGrid + i)];
            CqvCollection<CqvVertex*> t1, t2;
            t1.Add(a), t1.Add(b), t1.Add(c);
            t2.Add(a), t2.Add(c), t2.Add(d);
            api.AddFace(t1);
            api.AddFace(t2);
        }
    mesh->SetGeometryChanged();
    return mesh;
}

// The program's application with its window, under its own home; the
// project written once.
struct Shell {
    fs::path home;
    std::string project;
    std::unique_ptr<CtfApp> app;
    bool ok = false;

    Shell() {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return;
        std::string pattern = (fs::temp_directory_path() / "tfshellbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        home = pattern;
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        CpfQtBackend::EnsureApplication();
        app = std::make_unique<CtfApp>();
        CtfApp::Options options;
        app->SetOptions(options);
        // The warning about a message file missing beside the benchmark.
        app->GetPrompter().Answer(1);
        if (!app->InitInstance())
            return;
        app->GetPrompter().ClearAhead();
        project = (home / "grid.qvi").string();
        app->GetDoc()->GetKernel().InsertEntity(MakeGrid(), false, false, -1);
        ok = app->GetDoc()->DoSave(CqvString(project.c_str()));
        app->GetDoc()->OnNewDocument();
        Settle();
    }
    // The window shown and painted, as a user finds it before an open: the
    // paints its showing asked for are not the open's. The start-up splash
    // goes as a click takes it away; left to its own five seconds it would
    // hide during a timed open, and View 1 would paint again what it uncovers.
    void Settle() {
        if (CqvSplashScreen* splash = app->GetSplash(); splash != nullptr && splash->IsShown())
            splash->Hide();
        CtfView* view = app->GetFrame()->Get3DView(0);
        CpfQtBackend& backend = CpfQtBackend::GetInstance();
        QElapsedTimer guard, quiet;
        guard.start();
        quiet.start();
        int paints = view->GetPaintCount();
        while (quiet.elapsed() < 500 && guard.elapsed() < 10000) {
            QApplication::processEvents();
            backend.RunIdle();
            if (view->GetPaintCount() != paints) {
                paints = view->GetPaintCount();
                quiet.restart();
            }
        }
    }
    ~Shell() {
        if (app)
            app->ExitInstance();
        app.reset();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
};

Shell& TheShell() {
    static Shell shell;
    return shell;
}

void BM_OpenInMainWindowBesideLoadDocument(benchmark::State& state) {
    Shell& shell = TheShell();
    if (!shell.ok) {
        state.SkipWithError("needs an X display with OpenGL (run under Xvfb)");
        return;
    }
    CtfApp& app = *shell.app;
    CtfView* view = app.GetFrame()->Get3DView(0);
    double loadSeconds = 0, openSeconds = 0, loadCpu = 0, openCpu = 0, loadPeak = 0, openPeak = 0;
    int openPaints = 0;
    double callSeconds = 0;
    // The file alone, in a kernel of its own.
    auto bareLoad = [&] {
        CtfkKernel kernel(&CqvPreferencesKernel::GetInstance());
        CtfScene scene(kernel.CqvKernel::GetDatabase());
        kernel.SetDocumentScene(&scene);
        const double before = StartPeak();
        const double cpu = CpuSeconds();
        const auto start = Clock::now();
        const bool loaded = kernel.LoadDocument(CqvString(shell.project.c_str()));
        loadSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        loadCpu += CpuSeconds() - cpu;
        loadPeak = std::max(loadPeak, PeakMemory() - before);
        if (!loaded)
            state.SkipWithError("the project did not load");
        kernel.SetDocumentScene(nullptr);
    };
    // The program: open, View 1's next finished paint, one idle pass; then
    // the document closed again, untimed.
    auto programOpen = [&] {
        const int paints = view->GetPaintCount();
        const double before = StartPeak();
        const double cpu = CpuSeconds();
        const auto start = Clock::now();
        if (!app.OpenDocumentFile(CqvString(shell.project.c_str())))
            state.SkipWithError("the program did not open the project");
        const auto opened = Clock::now();
        view->Invalidate();
        // The idle pass paints what waits; the loop's own events in between.
        QElapsedTimer guard;
        guard.start();
        CpfQtBackend& backend = CpfQtBackend::GetInstance();
        while (view->GetPaintCount() == paints && guard.elapsed() < 60000) {
            QApplication::processEvents();
            backend.RunIdle();
        }
        QApplication::processEvents();
        backend.RunIdle();
        if (view->GetPaintCount() == paints)
            state.SkipWithError("View 1 did not paint");
        const double open = std::chrono::duration<double>(Clock::now() - start).count();
        openCpu += CpuSeconds() - cpu;
        openPeak = std::max(openPeak, PeakMemory() - before);
        openPaints += view->GetPaintCount() - paints;
        callSeconds += std::chrono::duration<double>(opened - start).count();
        openSeconds += open;
        app.GetDoc()->OnNewDocument();
        return open;
    };
    // The side that goes first alternates, so that neither always meets
    // the memory the other has just given back.
    bool loadFirst = true;
    for (auto _ : state) {
        double open = 0;
        if (loadFirst) {
            bareLoad();
            open = programOpen();
        } else {
            open = programOpen();
            bareLoad();
        }
        loadFirst = !loadFirst;
        state.SetIterationTime(open);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = 1000.0 * loadSeconds / n;
    state.counters["open_ms"] = 1000.0 * openSeconds / n;
    state.counters["ratio"] = loadSeconds > 0 ? openSeconds / loadSeconds : 0.0;
    // The open split where OpenDocumentFile answers: the program's load, then
    // what comes after it until View 1 has painted.
    state.counters["open_call_ms"] = 1000.0 * callSeconds / n;
    state.counters["paint_ms"] = 1000.0 * (openSeconds - callSeconds) / n;
    state.counters["load_cpu_ms"] = 1000.0 * loadCpu / n;
    state.counters["open_cpu_ms"] = 1000.0 * openCpu / n;
    state.counters["cpu_ratio"] = loadCpu > 0 ? openCpu / loadCpu : 0.0;
    state.counters["load_peak_mb"] = loadPeak / (1024.0 * 1024.0);
    state.counters["open_peak_mb"] = openPeak / (1024.0 * 1024.0);
    state.counters["peak_ratio"] = loadPeak > 0 ? openPeak / loadPeak : 0.0;
    // View 1's paints in an open, on average: one is what the open needs.
    state.counters["paints"] = static_cast<double>(openPaints) / n;
}
BENCHMARK(BM_OpenInMainWindowBesideLoadDocument)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

} // namespace
