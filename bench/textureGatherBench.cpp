// Colour gathering beside its floor, measured in the same run.
//
// Cube: the six faces of a cube, each its own patch laid out at 2048 x 2048
// texels (25 M texels), gathered from eight photographs of 2048 x 1536 with
// a slight radial distortion, through the document shots and the processor
// face-id frames, in the best-shot and the per-texel mode. Its floor: every
// pixel of the eight decoded photographs read once, and every texel of the
// six textures written once.
//
// House: the sample project (samples/house.qvi) read through the project
// loader and textured as "Extract Texture" does it from its four photographs
// (best shot per vertex, high size), the textures written as PNG. Its floor:
// the four photographs decoded, and the textures of that run written as PNG.
//
// With TF_BENCH_DUMP set to a folder, the cube's and the house's textures go
// there as raw RGB bytes, so that two builds can be compared texel for texel.
#include "benchTextureFloor.h"

#include "database/shots/CqvShot.h"
#include "image/files/CqvImageLoader.h"
#include "image/files/CqvPNGSaver.h"
#include "image/model/CqvImageT.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/files/CsgProjectFiles.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/CalibrationDocument.h"
#include "texture/CqvTextureExtractor.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxFaceIdVisibility.h"
#include "texture/CtxShot.h"
#include "texture/CtxTextureCommands.h"
#include "texture/tests/MeshObjectFixtures.h"
#include "texture/tests/ShotFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 2048, kShots = 8, kWidth = 2048, kHeight = 1536;

struct Cube {
    Cube() {
        txtest::Cube(mesh, 1.0);
        CqvEntityList<CqvFace>& faces = mesh.object.GetFaces();
        for (int f = 0; f < faces.GetCount(); ++f) {
            CqvCollection<CqvFace*> one;
            one.Add(faces[f]);
            auto patch = std::make_unique<CqvTxUVPatch>(&mesh.object.GetTopoMesh());
            int width = 0, height = 0, status = 0;
            if (!patch->Build(one, false))
                continue;
            patch->Layout(kSide, width, height, false, false, 0.0, 0, status);
            if (status != 0 || width <= 0 || height <= 0)
                continue;
            sizes.emplace_back(width, height);
            patches.push_back(std::move(patch));
        }
        CqvImageT<CqvColor> photograph(kWidth, kHeight, false);
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
                photograph[r][c] = CqvColor(static_cast<unsigned char>(c), static_cast<unsigned char>(r),
                                            static_cast<unsigned char>((c >> 3) ^ (r >> 3)));
        const CqvVect3<double> centre(0.5, 0.5, 0.5);
        for (int s = 0; s < kShots; ++s) {
            const double a = 2 * std::numbers::pi * (s + 0.3) / kShots;
            const CqvVect3<double> eye =
                centre + CqvVect3<double>(2.6 * std::cos(a), 2.6 * std::sin(a), s % 2 == 0 ? 1.4 : -0.9);
            CqvCameraParameters camera(kWidth / 2.0, kHeight / 2.0, 1900.0, -0.05,
                                       txtest::LookAt(eye, centre, CqvVect3<double>(0, 0, 1)));
            camera.m_position = eye;
            camera.m_calibrated = true;
            auto shot = std::make_unique<CqvShot>();
            // RGBA photographs: the shots sample them in place.
            txtest::MakeShot(*shot, folder, "p" + std::to_string(s) + ".ppm", photograph, camera, 2);
            shots.push_back(std::move(shot));
        }
        for (const auto& shot : shots) {
            // Decoded once here, as the floor's photographs are.
            CtxShot warm(shot.get());
            warm.LockImage();
            warm.UnlockImage();
        }
    }

    std::vector<std::unique_ptr<CqvImageT<CqvColor>>> Gather(int mode) {
        std::vector<std::unique_ptr<CqvImageT<CqvColor>>> textures;
        std::vector<std::unique_ptr<CtxShot>> ctx;
        CqvCollection<CqvTxShot_Itf*> list;
        for (const auto& shot : shots) {
            ctx.push_back(std::make_unique<CtxShot>(shot.get()));
            list.Add(ctx.back().get());
        }
        CtxFaceIdVisibility visibility({&mesh.object});
        for (std::size_t p = 0; p < patches.size(); ++p)
            textures.push_back(benchtexture::GatherPatch(*patches[p], list, &visibility, sizes[p].first,
                                                         sizes[p].second, mode));
        return textures;
    }

    txtest::TempFolder folder;
    txtest::MeshObject mesh;
    std::vector<std::unique_ptr<CqvTxUVPatch>> patches;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::unique_ptr<CqvShot>> shots;
};

Cube& SharedCube() {
    static Cube cube;
    return cube;
}

void Dump(const std::string& name, const std::vector<const CqvImageT<CqvColor>*>& textures) {
    const char* folder = std::getenv("TF_BENCH_DUMP");
    if (folder == nullptr)
        return;
    for (std::size_t t = 0; t < textures.size(); ++t) {
        const auto& image = *textures[t];
        std::ofstream out(fs::path(folder) / (name + std::to_string(t) + ".rgb"), std::ios::binary);
        out << image.GetWidth() << ' ' << image.GetHeight() << '\n';
        for (int y = 0; y < image.GetHeight(); ++y)
            out.write(reinterpret_cast<const char*>(image[y]),
                      3 * static_cast<std::streamsize>(image.GetWidth()));
    }
}

void CubeCounters(benchmark::State& state) {
    double texels = 0;
    for (const auto& [w, h] : SharedCube().sizes)
        texels += static_cast<double>(w) * h;
    state.counters["patches"] = static_cast<double>(SharedCube().patches.size());
    state.counters["texels"] = texels;
}

void CubeGather(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    // The scene is made and its photographs decoded before the clock runs,
    // as for the floor.
    Cube& cube = SharedCube();
    std::vector<std::unique_ptr<CqvImageT<CqvColor>>> textures;
    for (auto _ : state) {
        textures = cube.Gather(mode);
        benchmark::DoNotOptimize(textures);
    }
    CubeCounters(state);
    std::vector<const CqvImageT<CqvColor>*> images;
    for (const auto& texture : textures)
        images.push_back(texture.get());
    Dump("cube" + std::to_string(mode) + "-", images);
}
// The gathering may run on several threads: the CPU time is the process's.
BENCHMARK(CubeGather)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Floor: every pixel of every photograph read once, every texel written once.
void CubeFloor(benchmark::State& state) {
    Cube& cube = SharedCube();
    for (auto _ : state) {
        const std::uint64_t sum = benchtexture::ReadEveryPixel(cube.shots);
        benchmark::DoNotOptimize(sum);
        for (const auto& [w, h] : cube.sizes) {
            CqvImageT<CqvColor> texture(w, h, false);
            for (int r = 0; r < h; ++r) {
                CqvColor* row = texture[r];
                for (int c = 0; c < w; ++c)
                    row[c] = CqvColor(static_cast<unsigned char>(sum), static_cast<unsigned char>(c),
                                      static_cast<unsigned char>(r));
            }
            benchmark::DoNotOptimize(texture[0]);
        }
    }
    CubeCounters(state);
}
BENCHMARK(CubeFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

// The sample project as the program opens it, with the texture commands.
struct House : calibration_test::CalibrationDocument {
    House() {
        Database().SetMaterialMgr(&scene);
        Preferences().SetTmpDir(CqvString(folder.path.string()));
        kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));
        const fs::path samples = fs::path(TF_BENCH_SOURCE_DIR) / "samples";
        std::error_code error;
        fs::copy(samples / "house", folder.path / "house", fs::copy_options::recursive, error);
        fs::copy_file(samples / "house.qvi", folder.path / "house.qvi", error);
        main.SetProjectFiles(&CsgProjectFiles::GetInstance());
        loaded = !error && main.LoadDocument(CqvString((folder.path / "house.qvi").string()));
        for (auto it = Database().GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
                meshes.push_back(mesh);
        for (auto it = Database().GetShotIterator(); !it.IsDone(); it.Next()) {
            shotIds.insert(it.GetCurrent()->GetId());
            photographs.push_back(it.GetCurrent()->GetImagePath());
        }
    }
    ~House() { kernel.DeleteAllTextureFiles(); }

    // "Extract Texture" on the whole house, its textures written.
    std::int32_t Extract() {
        CtxFaceIdVisibility visibility(meshes);
        CtxExtractTextureData data;
        data.visibility = &visibility;
        data.selectionMode = 4;
        for (CsgMesh* mesh : meshes)
            data.objects.Add(mesh);
        data.shotIds = shotIds;
        data.saveTextureFile = true;
        return benchtexture::ExtractInGroup(kernel, data);
    }
    std::vector<const CqvImageT<CqvColor>*> Textures() {
        std::vector<const CqvImageT<CqvColor>*> out;
        for (const auto* image : benchtexture::MaterialTextures(Database()))
            if (image->GetWidth() > 0)
                out.push_back(image);
        return out;
    }
    void Undo() {
        if (main.GetActionManager().GetUndoCount() > 0)
            main.GetActionManager().UndoGroup(0, true);
    }

    txtest::TempFolder folder;
    bool loaded = false;
    std::vector<CsgMesh*> meshes;
    std::set<std::int32_t> shotIds;
    std::vector<CqvString> photographs;
};

House& SharedHouse() {
    static House house;
    return house;
}

void HouseCounters(benchmark::State& state, std::int32_t result) {
    double texels = 0;
    const auto textures = SharedHouse().Textures();
    for (const auto* image : textures)
        texels += static_cast<double>(image->GetWidth()) * image->GetHeight();
    state.counters["textures"] = static_cast<double>(textures.size());
    state.counters["texels"] = texels;
    state.counters["result"] = result;
}

void HouseExtract(benchmark::State& state) {
    House& house = SharedHouse();
    if (!house.loaded) {
        state.SkipWithError("the sample project did not load");
        return;
    }
    std::int32_t result = 0;
    for (auto _ : state)
        result = house.Extract();
    HouseCounters(state, result);
    Dump("house-", house.Textures());
    house.Undo();
}
BENCHMARK(HouseExtract)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

// Floor: the four photographs decoded, and the textures of one run written.
void HouseFloor(benchmark::State& state) {
    House& house = SharedHouse();
    if (!house.loaded) {
        state.SkipWithError("the sample project did not load");
        return;
    }
    const std::int32_t result = house.Extract();
    const auto textures = house.Textures();
    const fs::path out = house.folder.path / "floor";
    fs::create_directories(out);
    for (auto _ : state) {
        for (const CqvString& path : house.photographs) {
            std::unique_ptr<CqvImage> image(CqvImageLoader().Load(path));
            benchmark::DoNotOptimize(image.get());
        }
        for (std::size_t i = 0; i < textures.size(); ++i)
            CqvPNGSaver().Save(*textures[i], CqvString((out / ("t" + std::to_string(i) + ".png")).string()));
    }
    HouseCounters(state, result);
    house.Undo();
}
BENCHMARK(HouseFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
