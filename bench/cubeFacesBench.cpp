// Reprojection of an 8192 x 4096 spherical panorama into six cube faces,
// beside its floor: as many bilinear samples of the same panorama area through
// the image library's sampler, written into six faces of the same size.
#include "image/model/CqvImageT.h"
#include "image/model/PanoramaToCube.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 8192;
constexpr int kHeight = 4096;

const CqvImageT<CqvColor>& Panorama() {
    static const std::unique_ptr<CqvImageT<CqvColor>> panorama = [] {
        auto image = std::make_unique<CqvImageT<CqvColor>>(kWidth, kHeight, false);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                (*image)[y][x] =
                    CqvColor(static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(x ^ y),
                             static_cast<unsigned char>(y * 3));
        return image;
    }();
    return *panorama;
}

void BM_SphericalToCube(benchmark::State& state) {
    const auto& panorama = Panorama();
    for (auto _ : state) {
        CqvCubeFace *f = nullptr, *l = nullptr, *b = nullptr, *r = nullptr, *u = nullptr, *d = nullptr;
        benchmark::DoNotOptimize(SphericalToCube(panorama, f, l, b, r, u, d, CqvImage::Bilinear));
        benchmark::ClobberMemory();
        for (CqvCubeFace* face : {f, l, b, r, u, d})
            delete face;
    }
    const int side = CubeFaceSide(kWidth);
    state.counters["samples"] = 6.0 * side * side;
}

void BM_BilinearSampleFloor(benchmark::State& state) {
    const auto& panorama = Panorama();
    const int side = CubeFaceSide(kWidth);
    // The floor reads the same panorama area as the cube does, row by row on
    // a regular grid: each side face a quarter of the width over the middle
    // half of the rows, the top and the bottom face the whole width over the
    // first and the last quarter of the rows.
    struct Area {
        double x0, y0, width, height;
    };
    const Area areas[6] = {{0.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                           {kWidth / 4.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                           {kWidth / 2.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                           {3 * kWidth / 4.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                           {0.0, 0.0, kWidth, kHeight / 4.0},
                           {0.0, 3 * kHeight / 4.0, kWidth, kHeight / 4.0}};
    for (auto _ : state) {
        for (const Area& area : areas) {
            auto* face = new CqvCubeFace(side, side, true);
            const double dx = area.width / side, dy = area.height / side;
            for (int row = 0; row < side; ++row) {
                const double y = area.y0 + row * dy;
                CqvColor* out = (*face)[row];
                for (int column = 0; column < side; ++column)
                    out[column] = panorama(area.x0 + column * dx, y, CqvImage::Bilinear);
            }
            benchmark::DoNotOptimize(face);
            benchmark::ClobberMemory();
            delete face;
        }
    }
    state.counters["samples"] = 6.0 * side * side;
}

} // namespace

BENCHMARK(BM_SphericalToCube)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BilinearSampleFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
