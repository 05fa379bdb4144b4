// Colour gathering over the laid-out patches of a height field of about
// 50,000 triangles from 20 photographs of 1600 x 1200, in the three modes,
// beside the floor measured in the same run: one pass reading every pixel
// of the 20 decoded photographs, and the textures written as PNG.
#include "benchTextureFloor.h"

#include "foundation/cameras/CqvDisto1Camera.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "texture/CqvTextureExtractor.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxShot_Itf.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/tests/PatchFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// 160 x 156 cells of two triangles make 49,920 faces. Tiles of 32 cells cut them into 5 x 5
// blocks, the last row of blocks being only 156 - 128 = 28 cells high.
constexpr int kCellsX = 160, kCellsY = 156, kTile = 32, kShots = 20, kWidth = 1600, kHeight = 1200;
constexpr double kStep = 0.1;

// A decoded photograph with a pinhole camera, sampled as the document's
// shots sample theirs.
class MemoryShot final : public CqvTxShot_Itf {
public:
    // Builds the camera axes from the viewing direction: z points at the target, x is level and y
    // completes the set, pointing down the image as rows do. The view must not be vertical, or the
    // cross product with the up vector is zero and cannot be normalised.
    MemoryShot(const CqvVect3<double>& eye, const CqvVect3<double>& target)
        : m_image(kWidth, kHeight, false), m_eye(eye) {
        const auto unit = [](const CqvVect3<double>& v) { return v * (1.0 / std::sqrt(v.Dot(v))); };
        const CqvVect3<double> z = unit(target - eye), x = unit(z.Cross(CqvVect3<double>(0, 0, 1))),
                               y = z.Cross(x);
        m_rotation = CqvMatrix33(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
        // Needs m_rotation, so it is set after it. The focal length 1400 is repeated in GetFocal
        // and the two must stay equal; the image centre is (800, 600).
        m_camera = CqvDisto1Camera(eye, m_rotation, 1400.0, 1.0, kWidth / 2.0, kHeight / 2.0, 0.0);
        // A pattern computed from the position, with each channel keeping the low eight bits:
        // column 300, row 5 gives red 44, green 5 and blue 41.
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
                m_image[r][c] = CqvRGBA(static_cast<unsigned char>(c), static_cast<unsigned char>(r),
                                        static_cast<unsigned char>(c ^ r), 255);
    }
    int GetImageWidth() const override { return kWidth; }
    int GetImageHeight() const override { return kHeight; }
    // Not normalised: its length is the distance from the point to the eye.
    CqvVect3<double> GetDirectionToCamera(const CqvVect3<double>& p) const override { return m_eye - p; }
    double GetFocal() const override { return 1400.0; }
    // Moves the point into the camera's frame, then to pixels. q is written even when the result
    // is false, which means that it lies on or beyond the image border.
    bool Project(const CqvVect3<double>& p, CqvVect2<double>& q, bool) const override {
        const CqvPoint2d i = m_camera.CameraToImage(m_rotation.Transform(p - m_eye));
        q = CqvVect2<double>(i.x, i.y);
        return q.x > 0 && q.x < kWidth && q.y > 0 && q.y < kHeight;
    }
    bool HasDistortion() const override { return false; }
    // Blends the four pixels around q, channel by channel. Red at q = (10.25, 20) is 0.75 * 10 +
    // 0.25 * 11 = 10.25, stored as 10.
    CqvRGBA SampleColor(const CqvVect2<double>& q) const override {
        // Stops one short of the last column, because c + 1 is read as well. At q.x = 1599.5, c is
        // 1598 and fx is 1.5, so the blend extrapolates.
        const int c = std::clamp(static_cast<int>(q.x), 0, kWidth - 2);
        const int r = std::clamp(static_cast<int>(q.y), 0, kHeight - 2);
        const double fx = q.x - c, fy = q.y - r;
        CqvRGBA out;
        for (int k = 0; k < 4; ++k) {
            const double v = ((1 - fx) * m_image[r][c][k] + fx * m_image[r][c + 1][k]) * (1 - fy) +
                             ((1 - fx) * m_image[r + 1][c][k] + fx * m_image[r + 1][c + 1][k]) * fy;
            // Adding 0.5 rounds to nearest, and the clamp keeps an extrapolated value within a
            // byte before the cast.
            out[k] = static_cast<unsigned char>(std::clamp(v + 0.5, 0.0, 255.0));
        }
        return out;
    }
    // The pixels stay in memory for the object's whole life, so locking only records a flag and
    // does not count nested calls.
    void LockImage() override { m_locked = true; }
    void UnlockImage() override { m_locked = false; }
    bool IsImageLocked() const override { return m_locked; }
    const CqvImageT<CqvRGBA>& Image() const { return m_image; }

private:
    CqvImageT<CqvRGBA> m_image;
    CqvVect3<double> m_eye;
    CqvMatrix33 m_rotation;
    CqvDisto1Camera m_camera;
    bool m_locked = false;
};

// Holds the scene that the benchmarks share: the mesh, its laid-out patches and the photographs
// around it.
struct Fixture {
    Fixture() {
        txtest::Grid(mesh, kCellsX, kCellsY, kStep, true, txtest::Bump);
        for (int ty = 0; ty < kCellsY; ty += kTile)
            for (int tx = 0; tx < kCellsX; tx += kTile) {
                // Collects one tile's faces. The index relies on the mesh storing two consecutive
                // faces per cell, row by row: cell i = 3, j = 1 has faces 326 and 327.
                CqvCollection<CqvFace*> faces;
                for (int j = ty; j < std::min(ty + kTile, kCellsY); ++j)
                    for (int i = tx; i < std::min(tx + kTile, kCellsX); ++i)
                        for (int k = 0; k < 2; ++k)
                            faces.Add(mesh.mesh.Faces()[2 * (j * kCellsX + i) + k]);
                auto patch = std::make_unique<CqvTxUVPatch>(&mesh.mesh);
                int width = 0, height = 0, status = 0;
                // A tile that cannot be built or laid out is left out altogether, so patches and
                // sizes are always appended together and share their index.
                if (!patch->Build(faces, false))
                    continue;
                patch->Layout(512, width, height, false, false, 0.0, 0, status);
                if (status != 0)
                    continue;
                sizes.push_back({width, height});
                patches.push_back(std::move(patch));
            }
        const CqvVect3<double> centre(kCellsX * kStep / 2, kCellsY * kStep / 2, 0.0);
        for (int s = 0; s < kShots; ++s) {
            // The eyes stand 18 degrees apart on a circle of radius 12, 14 above the grid's centre
            // (8, 7.8, 0). Shot 5 is at a quarter turn, offset by (0, 12, 14).
            const double a = 2 * std::numbers::pi * s / kShots;
            shots.push_back(std::make_unique<MemoryShot>(
                centre + CqvVect3<double>(12 * std::cos(a), 12 * std::sin(a), 14.0), centre));
            shotList.Add(shots.back().get());
        }
    }
    int FaceCount() { return mesh.mesh.Faces().GetCount(); }

    // Declared before the patches, which are built on a pointer to it, so it is destroyed after
    // them.
    txtest::Mesh mesh;
    std::vector<std::unique_ptr<CqvTxUVPatch>> patches;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::unique_ptr<MemoryShot>> shots;
    // Plain pointers to the objects owned by shots; those are held by unique_ptr and keep their
    // address when the vector grows.
    CqvCollection<CqvTxShot_Itf*> shotList;
};

// Constructed on the first call and reused by every later one in the process.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Gathers every patch; the textures are kept for the PNG floor.
std::vector<std::unique_ptr<CqvImageT<CqvColor>>> ExtractAll(int mode) {
    // Patch p is gathered into a texture of size p, so the result follows the order of the
    // patches. The caller owns the textures.
    Fixture& f = Shared();
    std::vector<std::unique_ptr<CqvImageT<CqvColor>>> textures;
    for (std::size_t p = 0; p < f.patches.size(); ++p)
        textures.push_back(benchtexture::GatherPatch(*f.patches[p], f.shotList, nullptr, f.sizes[p].first,
                                                     f.sizes[p].second, mode));
    return textures;
}

void Counters(benchmark::State& state) {
    Fixture& f = Shared();
    double texels = 0;
    // Counts the full rectangle of each texture, whether or not a face covers the texel.
    for (const auto& [w, h] : f.sizes)
        texels += static_cast<double>(w) * h;
    state.counters["faces"] = f.FaceCount();
    state.counters["patches"] = static_cast<double>(f.patches.size());
    state.counters["texels"] = texels;
}

// With TF_BENCH_DUMP set to a folder, the textures go there as raw RGB
// bytes, so that two builds can be compared texel for texel.
void Dump(const std::string& name, const std::vector<std::unique_ptr<CqvImageT<CqvColor>>>& textures) {
    const char* folder = std::getenv("TF_BENCH_DUMP");
    if (folder == nullptr)
        return;
    for (std::size_t t = 0; t < textures.size(); ++t) {
        const auto& image = *textures[t];
        std::ofstream out(std::filesystem::path(folder) / (name + std::to_string(t) + ".rgb"), std::ios::binary);
        // A text line with width and height precedes the pixels, so a 2 x 1 texture is "2 1", a
        // newline and six bytes.
        out << image.GetWidth() << ' ' << image.GetHeight() << '\n';
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                for (int k = 0; k < 3; ++k)
                    out.put(static_cast<char>(image[y][x][k]));
    }
}

void ExtractBlended(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CqvImageT<CqvColor>>> textures;
    for (auto _ : state) {
        // Kept outside the loop, so the last set is still there to be dumped once timing has
        // ended.
        textures = ExtractAll(mode);
        benchmark::DoNotOptimize(textures);
    }
    Counters(state);
    // The mode goes into the name, so the two runs do not overwrite each other: mode 1 starts with
    // blended1-0.rgb.
    Dump("blended" + std::to_string(mode) + "-", textures);
}
BENCHMARK(ExtractBlended)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void ExtractPerTexel(benchmark::State& state) {
    std::vector<std::unique_ptr<CqvImageT<CqvColor>>> textures;
    for (auto _ : state) {
        // Mode 2, the one that ExtractBlended is not registered for.
        textures = ExtractAll(2);
        benchmark::DoNotOptimize(textures);
    }
    Counters(state);
    Dump("texel-", textures);
}
BENCHMARK(ExtractPerTexel)->Unit(benchmark::kMillisecond)->Iterations(1);

// Floor: every pixel of every photograph read once.
void FloorReadPhotographs(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        // Needs 64 bits: twenty photographs can add up to 20 * 1600 * 1200 * 3 * 255, about 29
        // billion.
        std::uint64_t sum = 0;
        for (const auto& shot : f.shots)
            for (int r = 0; r < kHeight; ++r) {
                const CqvRGBA* row = shot->Image()[r];
                for (int c = 0; c < kWidth; ++c)
                    sum += row[c].red + row[c].green + row[c].blue;
            }
        // Marks the sum as used, or the compiler could drop the reading loops.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(FloorReadPhotographs)->Unit(benchmark::kMillisecond)->Iterations(1);

// Floor: the textures of one gathering written as PNG.
void FloorWritePng(benchmark::State& state) {
    // Gathered before the loop, so only encoding and writing are timed.
    const auto textures = ExtractAll(1);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tx-bench-png";
    std::filesystem::create_directories(folder);
    for (auto _ : state)
        for (std::size_t i = 0; i < textures.size(); ++i)
            CqvPNGSaver().Save(*textures[i],
                               CqvString((folder / ("t" + std::to_string(i) + ".png")).string()));
    // The overload with an error code does not throw when the folder cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(FloorWritePng)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
