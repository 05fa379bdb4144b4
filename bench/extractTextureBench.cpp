// "Extract Texture" as the scene kernel runs it, on a document holding a
// height field of about 50,000 triangles and 20 calibrated photographs of
// 1600 x 1200: partition, patches with their visibility from face-id frames
// drawn off screen, layout, colour gathering, the textures, materials and
// mapping actions, and every texture written as PNG. Beside it, in the same
// run, the floor: every pixel of the 20 decoded photographs read once, and
// the textures of that extraction written as PNG.
#include "benchTextureFloor.h"

#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "scene/tests/RecordingAppScene.h"
#include "texture/CtxFaceIdVisibility.h"
#include "texture/CtxShot.h"
#include "texture/CtxTextureCommands.h"
#include "texture/tests/GLShotFixtures.h"
#include "texture/tests/ShotFixtures.h"

#include "database/document/CqvDatabase.h"
#include "mesh/CqvTopoMeshAPI.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <set>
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

struct Document {
    Document() : scene(main.GetDatabase()) {
        preferences.GetPreferences().SetTmpDir(CqvString(textures.path.string()));
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, &preferences);
        kernel.SetScene(&scene);
        kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));

        mesh = new CsgMesh;
        mesh->SetName("Terrain");
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        std::vector<CqvVertex*> vertices;
        for (int j = 0; j <= kCellsY; ++j)
            for (int i = 0; i <= kCellsX; ++i) {
                const double x = i * kStep, y = j * kStep;
                vertices.push_back(api.AddVertex(x, y, 0.3 * std::sin(1.3 * x) * std::cos(0.9 * y)));
            }
        for (int j = 0; j < kCellsY; ++j)
            for (int i = 0; i < kCellsX; ++i) {
                const int a = j * (kCellsX + 1) + i;
                for (const auto& corners : {std::array<int, 3>{a, a + 1, a + kCellsX + 2},
                                            std::array<int, 3>{a, a + kCellsX + 2, a + kCellsX + 1}}) {
                    CqvCollection<CqvVertex*> chain;
                    for (int k : corners)
                        chain.Add(vertices[static_cast<std::size_t>(k)]);
                    api.AddFace(chain);
                }
            }
        kernel.InsertEntity(mesh, false, false, -1);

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
            camera.m_calibrated = true;
            auto* shot = new CqvShot;
            // RGBA photographs: the shots sample them in place.
            txtest::MakeShot(*shot, photographs, "p" + std::to_string(s) + ".ppm", photograph, camera, 2);
            shotIds.insert(main.GetDatabase()->AddShot(shot, true));
            shots.push_back(shot);
            // Decoded once here, as the floor's photographs are.
            CtxShot warm(shot);
            warm.LockImage();
            warm.UnlockImage();
        }
        // Mesa brought up once, outside every measurement.
        CqvglPixmap first;
        if (first.Attach(16, 16, nullptr) && first.MakeCurrent())
            first.SwapBuffers();
    }
    ~Document() { main.ClearUndoHistory(); }

    // One run of the command: its group around the kernel's extraction.
    // Face-id frames drawn by OpenGL (Mesa's software renderer) or on the processor.
    std::int32_t Extract(bool cpuIds = false) {
        std::unique_ptr<CsgVisibilityManager> visibility;
        if (cpuIds)
            visibility = std::make_unique<CtxFaceIdVisibility>(std::vector<CsgMesh*>{mesh});
        else
            visibility = std::make_unique<txtest::GLVisibilityManager>(std::vector<CsgMesh*>{mesh});
        CtxExtractTextureData data;
        data.visibility = visibility.get();
        data.selectionMode = 4;
        data.objects.Add(mesh);
        data.shotIds = shotIds;
        data.useUnfold = false;
        data.shotMode = 0;
        return benchtexture::ExtractInGroup(kernel, data);
    }
    // The images of the materials the last run made.
    std::vector<const CqvImageT<CqvColor>*> Textures() {
        return benchtexture::MaterialTextures(*main.GetDatabase());
    }
    // Back to the bare mesh for the next run.
    void Undo() {
        if (main.GetActionManager().GetUndoCount() > 0)
            main.GetActionManager().UndoGroup(0, true);
    }

    txtest::TempFolder photographs, textures;
    CqvDataServer server;
    CqvKernel main;
    CsgKernel kernel;
    CqvPreferencesKernel preferences;
    RecordingAppScene scene;
    CsgMesh* mesh = nullptr;
    std::vector<CqvShot*> shots;
    std::set<int> shotIds;
};

Document& Shared() {
    static Document document;
    return document;
}

void Counters(benchmark::State& state, std::int32_t result) {
    Document& d = Shared();
    double texels = 0;
    const auto textures = d.Textures();
    for (const auto* image : textures)
        texels += static_cast<double>(image->GetWidth()) * image->GetHeight();
    state.counters["faces"] = d.mesh->GetFaceCount();
    state.counters["patches"] = static_cast<double>(textures.size());
    state.counters["texels"] = texels;
    state.counters["result"] = result;
}

// With TF_BENCH_DUMP set to a folder, the last run's textures go there as
// raw RGB bytes, so that two builds can be compared texel for texel.
void Dump(const char* name) {
    const char* folder = std::getenv("TF_BENCH_DUMP");
    if (folder == nullptr)
        return;
    const auto textures = Shared().Textures();
    for (std::size_t t = 0; t < textures.size(); ++t) {
        const auto& image = *textures[t];
        std::ofstream out(std::filesystem::path(folder) / (std::string(name) + std::to_string(t) + ".rgb"),
                          std::ios::binary);
        out << image.GetWidth() << ' ' << image.GetHeight() << '\n';
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                for (int k = 0; k < 3; ++k)
                    out.put(static_cast<char>(image[y][x][k]));
    }
}

void ExtractTexture(benchmark::State& state) {
    Document& d = Shared();
    std::int32_t result = 0;
    for (auto _ : state)
        result = d.Extract();
    Counters(state, result);
    d.Undo();
}
// Mesa draws on several threads: the CPU time is the whole process's.
BENCHMARK(ExtractTexture)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();

// The same command with the processor face-id frames; the gathering may
// run on several threads, so the CPU time is the whole process's.
void ExtractTextureCpuIds(benchmark::State& state) {
    Document& d = Shared();
    std::int32_t result = 0;
    for (auto _ : state)
        result = d.Extract(true);
    Counters(state, result);
    Dump("command-cpu");
    d.Undo();
}
BENCHMARK(ExtractTextureCpuIds)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();

// Floor: every pixel of the decoded photographs read once, and the textures
// of one extraction written as PNG.
void Floor(benchmark::State& state) {
    Document& d = Shared();
    const std::int32_t result = d.Extract(true);
    const auto textures = d.Textures();
    const std::filesystem::path out = d.photographs.path / "png";
    std::filesystem::create_directories(out);
    for (auto _ : state) {
        const std::uint64_t sum = benchtexture::ReadEveryPixel(d.shots);
        benchmark::DoNotOptimize(sum);
        for (std::size_t i = 0; i < textures.size(); ++i)
            CqvPNGSaver().Save(*textures[i], CqvString((out / ("t" + std::to_string(i) + ".png")).string()));
    }
    Counters(state, result);
    d.Undo();
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
