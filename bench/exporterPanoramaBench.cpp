// The exporter base's panorama cube faces from an 8192 x 4096 panorama, beside
// their floor: as many bilinear samples through the image library's sampler
// (6 faces of 2N x 2N pixels), written into six faces of the same size.
#include "converters/exporter/CGenericTranslator.h"
#include "image/model/CqvImageT.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 8192;
constexpr int kHeight = 4096;
using Face = CqvImageT<CqvColor>;

const Face& Panorama() {
    static const std::unique_ptr<Face> panorama = [] {
        auto image = std::make_unique<Face>(kWidth, kHeight, false);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                (*image)[y][x] =
                    CqvColor(static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(x ^ y),
                             static_cast<unsigned char>(y * 3));
        return image;
    }();
    return *panorama;
}

int Side() {
    return 2 * static_cast<int>(kWidth / CGenericTranslator::TWO_PI);
}

template <bool Spherical> void BM_ToCube(benchmark::State& state) {
    const Face& panorama = Panorama();
    for (auto _ : state) {
        Face* faces[6] = {};
        const int result = Spherical
                               ? CGenericTranslator::SphereToCube(panorama, faces[0], faces[1], faces[2],
                                                                  faces[3], faces[4], faces[5])
                               : CGenericTranslator::CylinderToCube(panorama, faces[0], faces[1], faces[2],
                                                                    faces[3], faces[4], faces[5]);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
        for (Face* face : faces)
            delete face;
    }
    state.counters["samples"] = 6.0 * Side() * Side();
}

void BM_SphereToCube(benchmark::State& state) {
    BM_ToCube<true>(state);
}
void BM_CylinderToCube(benchmark::State& state) {
    BM_ToCube<false>(state);
}

// The floor: the four side faces read the middle half of the rows, a quarter
// of the width each; the caps the first and last quarter of the rows.
void BM_BilinearFloor(benchmark::State& state) {
    const Face& panorama = Panorama();
    const int side = Side();
    const struct {
        double x0, y0, width, height;
    } areas[6] = {{0.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                  {kWidth / 4.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                  {kWidth / 2.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                  {3 * kWidth / 4.0, kHeight / 4.0, kWidth / 4.0, kHeight / 2.0},
                  {0.0, 0.0, kWidth - 1.0, kHeight / 4.0},
                  {0.0, 3 * kHeight / 4.0, kWidth - 1.0, kHeight / 4.0}};
    for (auto _ : state) {
        for (const auto& area : areas) {
            auto* face = new Face(side, side, true);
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

BENCHMARK(BM_SphereToCube)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CylinderToCube)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BilinearFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
