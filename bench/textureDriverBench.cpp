// A whole extraction of one height field of about 50,000 triangles over 20
// calibrated photographs of 1600 x 1200, as the extraction run drives it:
// texture area estimate, partition, patches with their visibility from
// face-id frames drawn off screen, shot choice, layout (projection, or the
// energy unfolder), colour gathering in the best-shot mode. Beside it, in the
// same run, the floor: every pixel of the 20 decoded photographs read once,
// and the resulting textures written as PNG.
#include "benchTextureFloor.h"

#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxFaceIdVisibility.h"
#include "texture/CtxSimpleMeshPartitioner.h"
#include "texture/CtxTextureExtractor.h"
#include "texture/tests/GLShotFixtures.h"
#include "texture/tests/MeshObjectFixtures.h"
#include "texture/tests/ShotFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Mesa's software renderer on a surfaceless display, no screen needed.
const bool g_software = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    return true;
}();

constexpr int kCellsX = 160, kCellsY = 156, kShots = 20, kWidth = 1600, kHeight = 1200;
constexpr double kStep = 0.1;

struct Fixture {
    Fixture() {
        for (int j = 0; j <= kCellsY; ++j)
            for (int i = 0; i <= kCellsX; ++i) {
                const double x = i * kStep, y = j * kStep;
                mesh.Vertex(x, y, 0.3 * std::sin(1.3 * x) * std::cos(0.9 * y));
            }
        for (int j = 0; j < kCellsY; ++j)
            for (int i = 0; i < kCellsX; ++i) {
                const int a = j * (kCellsX + 1) + i;
                mesh.Face({a, a + 1, a + kCellsX + 2});
                mesh.Face({a, a + kCellsX + 2, a + kCellsX + 1});
            }
        const CqvVect3<double> centre(kCellsX * kStep / 2, kCellsY * kStep / 2, 0.0);
        CqvImageT<CqvColor> photograph(kWidth, kHeight, false);
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
                photograph[r][c] = CqvColor(static_cast<unsigned char>(c), static_cast<unsigned char>(r),
                                            static_cast<unsigned char>(c ^ r));
        for (int s = 0; s < kShots; ++s) {
            const double a = 2 * std::numbers::pi * s / kShots;
            const CqvVect3<double> eye = centre + CqvVect3<double>(12 * std::cos(a), 12 * std::sin(a), 14.0);
            CqvCameraParameters camera(kWidth / 2.0, kHeight / 2.0, 1400.0, 0.0,
                                       txtest::LookAt(eye, centre, CqvVect3<double>(0, 0, 1)));
            camera.m_position = eye;
            shots.push_back(std::make_unique<CqvShot>());
            // RGBA photographs: the shots sample them in place.
            txtest::MakeShot(*shots.back(), folder, "p" + std::to_string(s) + ".ppm", photograph, camera, 2);
            shots.back()->SetId(s + 1);
            shotList.Add(shots.back().get());
            // Decoded once here, as the floor's photographs are.
            CtxShot warm(shots.back().get());
            warm.LockImage();
            warm.UnlockImage();
        }
        // Mesa brought up once, outside every measurement.
        CqvglPixmap first;
        if (first.Attach(16, 16, nullptr) && first.MakeCurrent())
            first.SwapBuffers();
    }

    txtest::TempFolder folder;
    txtest::MeshObject mesh;
    std::vector<std::unique_ptr<CqvShot>> shots;
    CqvCollection<CqvShot*> shotList;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

struct Result {
    std::vector<std::unique_ptr<CqvImageT<CqvColor>>> textures;
    int patches = 0;
    double texels = 0;
    // Face-id frames the processor drew (kept frames are not drawn again).
    int renders = 0;
    double keptBytes = 0;
    // Process CPU and wall milliseconds of the steps: the patches with their
    // visibility pass, the layouts, the colour gatherings.
    double visibilityCpu = 0, layoutCpu = 0, gatherCpu = 0, gatherWall = 0;
};

// Process CPU and wall clocks in milliseconds.
struct Clocks {
    double cpu = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double CpuSince() const { return Clocks().cpu - cpu; }
    double WallSince() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    }
};

// The face-id frames drawn by OpenGL (Mesa's software renderer) or on the CPU.
Result Extract(bool useUnfold, bool cpuIds = false, int shotMode = 0) {
    Fixture& f = Shared();
    Result result;
    std::unique_ptr<CsgVisibilityManager> owned;
    if (cpuIds)
        owned = std::make_unique<CtxFaceIdVisibility>(std::vector<CsgMesh*>{&f.mesh.object});
    else
        owned = std::make_unique<txtest::GLVisibilityManager>(std::vector<CsgMesh*>{&f.mesh.object});
    CsgVisibilityManager& visibility = *owned;
    CtxExtractTextureData data;
    data.visibility = &visibility;
    data.useUnfold = useUnfold;
    data.shotMode = shotMode;
    data.faceCount = f.mesh.object.GetFaceCount();
    data.progressStep = 1 + data.faceCount / 10;
    for (int s = 0; s < f.shotList.GetCount(); ++s)
        data.shotIds.insert(f.shotList[s]->GetId());
    CtxTextureExtractor::TakeWorldMatrix(&f.mesh.object);
    data.estimatedArea =
        static_cast<int>(CtxTextureExtractor::EstimateTextureArea(&f.mesh.object, f.shotList));

    CtxTextureExtractor extractor;
    extractor.SetData(data);
    // TF_BENCH_THREADS=n: the gathering on n threads (default: the extractor's).
    if (const char* threads = std::getenv("TF_BENCH_THREADS"))
        extractor.SetThreadCount(std::atoi(threads));
    extractor.SetShots(f.shotList);
    extractor.SetVisibility(&visibility);
    CtxSimpleMeshPartitioner partitioner(&f.mesh.object);
    if (f.mesh.object.GetFaceCount() >= 2000 || !useUnfold)
        partitioner.PartitionSimple(data.degreesPerTexture);
    else
        partitioner.PartitionGreedy(data.degreesPerTexture);
    const Clocks patches;
    extractor.CreatePatches(&f.mesh.object, partitioner.GetPatches());
    result.visibilityCpu += patches.CpuSince();
    for (int p = 0; p < partitioner.GetPatches().GetCount(); ++p) {
        if (partitioner.GetPatches()[p].GetCount() == 0)
            continue;
        extractor.ReleasePatch();
        int width = 0, height = 0, status = 0;
        const Clocks layout;
        extractor.UnfoldPatch(&f.mesh.object, data, p, width, height, status);
        result.layoutCpu += layout.CpuSince();
        if (status == -1)
            break;
        if (width <= 0 || height <= 0)
            continue;
        extractor.SetImage(new CqvImageT<CqvColor>(width, height, true));
        const Clocks gather;
        const int gathered = extractor.GatherColours();
        result.gatherCpu += gather.CpuSince();
        result.gatherWall += gather.WallSince();
        if (gathered != 0)
            break;
        result.textures.emplace_back(extractor.TakeImage());
        result.texels += static_cast<double>(width) * height;
        ++result.patches;
    }
    extractor.ReleasePatch();
    if (cpuIds) {
        result.renders = static_cast<CtxFaceIdVisibility&>(visibility).GetRenderCount();
        result.keptBytes = static_cast<double>(static_cast<CtxFaceIdVisibility&>(visibility).GetKeptFrameBytes());
    }
    return result;
}

// With TF_BENCH_DUMP set to a folder, the textures' raw RGB bytes go
// there, so that two builds can be compared texel for texel.
void Dump(const Result& r, const char* name) {
    const char* folder = std::getenv("TF_BENCH_DUMP");
    if (folder == nullptr)
        return;
    for (std::size_t t = 0; t < r.textures.size(); ++t) {
        const auto& image = *r.textures[t];
        std::ofstream out(std::filesystem::path(folder) / (std::string(name) + std::to_string(t) + ".rgb"),
                          std::ios::binary);
        out << image.GetWidth() << ' ' << image.GetHeight() << '\n';
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                for (int k = 0; k < 3; ++k)
                    out.put(static_cast<char>(image[y][x][k]));
    }
}

void Counters(benchmark::State& state, const Result& r) {
    state.counters["faces"] = Shared().mesh.object.GetFaceCount();
    state.counters["patches"] = r.patches;
    state.counters["texels"] = r.texels;
    state.counters["visibilityCpuMs"] = r.visibilityCpu;
    state.counters["layoutCpuMs"] = r.layoutCpu;
    state.counters["gatherCpuMs"] = r.gatherCpu;
    state.counters["gatherWallMs"] = r.gatherWall;
}

void ExtractProjected(benchmark::State& state) {
    Shared(); // the scene is built outside the measurement
    Result r;
    for (auto _ : state)
        r = Extract(false);
    Counters(state, r);
}
// Mesa draws on several threads: the CPU time is the whole process's.
BENCHMARK(ExtractProjected)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();

// The same run with CPU face-id frames; meanAbsDiff compares its textures
// with those of the OpenGL frames, level per channel.
void ExtractProjectedCpuIds(benchmark::State& state) {
    Shared(); // the scene is built outside the measurement
    Result r;
    for (auto _ : state)
        r = Extract(false, true);
    Counters(state, r);
    Dump(r, "cpu");
    if (std::getenv("TF_BENCH_DUMP") != nullptr)
        Dump(Extract(false, true, 1), "cpu-mode1-");
    state.counters["renders"] = r.renders;
    state.counters["keptBytes"] = r.keptBytes;
    const Result gl = Extract(false);
    double sum = 0, count = 0;
    for (std::size_t t = 0; t < std::min(r.textures.size(), gl.textures.size()); ++t) {
        const auto& a = *r.textures[t];
        const auto& b = *gl.textures[t];
        if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
            continue;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                for (int k = 0; k < 3; ++k) {
                    sum += std::abs(int(a[y][x][k]) - int(b[y][x][k]));
                    ++count;
                }
    }
    state.counters["meanAbsDiff"] = count > 0 ? sum / count : -1.0;
}
// The gathering may run on several threads: the CPU time is the whole process's.
BENCHMARK(ExtractProjectedCpuIds)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();

void ExtractUnfolded(benchmark::State& state) {
    Shared(); // the scene is built outside the measurement
    Result r;
    for (auto _ : state)
        r = Extract(true);
    Counters(state, r);
}
// Mesa draws on several threads: the CPU time is the whole process's.
BENCHMARK(ExtractUnfolded)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();

void ExtractUnfoldedCpuIds(benchmark::State& state) {
    Shared(); // the scene is built outside the measurement
    Result r;
    for (auto _ : state)
        r = Extract(true, true);
    Counters(state, r);
    state.counters["renders"] = r.renders;
}
BENCHMARK(ExtractUnfoldedCpuIds)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();

// Floor: every pixel of the decoded photographs read once, and the
// textures of one projected extraction written as PNG.
void Floor(benchmark::State& state) {
    Fixture& f = Shared();
    const Result r = Extract(false, true);
    const std::filesystem::path out = f.folder.path / "png";
    std::filesystem::create_directories(out);
    for (auto _ : state) {
        const std::uint64_t sum = benchtexture::ReadEveryPixel(f.shots);
        benchmark::DoNotOptimize(sum);
        for (std::size_t i = 0; i < r.textures.size(); ++i)
            CqvPNGSaver().Save(*r.textures[i],
                               CqvString((out / ("t" + std::to_string(i) + ".png")).string()));
    }
    Counters(state, r);
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
