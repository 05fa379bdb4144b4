// Sampling a 4000 x 3000 colour image at a million random points with each
// kind, and resampling it to half size with Scale and with CropAndScale by kind,
// beside OpenCV's resize of the same pixels on one thread (the peer, where
// OpenCV is installed: bilinear, bicubic and Lanczos 4).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "image/model/CqvImageT.h"

#ifdef TF_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Measures point sampling by interpolation kind and halving of a 4000 x 3000 image, with OpenCV's
// resize as an optional peer. The image and the list of sample points are each made once, on first
// use before a timed loop, and shared from then on. Both come from fixed seeds, so every run works
// on the same data.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kPoints = 1000000;

const CqvImageT<CqvColor>& Photo() {
    static const std::unique_ptr<CqvImageT<CqvColor>> image = [] {
        auto made = std::make_unique<CqvImageT<CqvColor>>(kWidth, kHeight, false);
        // Only the blue channel is noise; the other two are ramps that wrap at 256.
        std::mt19937 random(7);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                (*made)[y][x] = CqvColor(static_cast<unsigned char>(x + y), static_cast<unsigned char>(x * 3),
                                         static_cast<unsigned char>(random()));
        return made;
    }();
    return *image;
}

const std::vector<std::pair<double, double>>& Points() {
    static const std::vector<std::pair<double, double>> points = [] {
        std::mt19937 random(11);
        // The upper ends are excluded, so x stays below 3999 and y below 2999, and the next pixel
        // to the right or below still exists.
        std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1);
        std::vector<std::pair<double, double>> p(kPoints);
        for (auto& q : p)
            q = {x(random), y(random)};
        return p;
    }();
    return points;
}

void BM_Sample(benchmark::State& state) {
    const auto kind = static_cast<CqvImage::Tinterpolation>(state.range(0));
    const CqvImageT<CqvColor>& image = Photo();
    const auto& points = Points();
    for (auto _ : state) {
        // Summing one channel keeps the samples from being optimised away. A million values of at
        // most 255 reach 255,000,000, which fits in 32 bits.
        unsigned sum = 0;
        for (const auto& [x, y] : points)
            sum += image(x, y, kind).green;
        benchmark::DoNotOptimize(sum);
    }
    // Lets the report show samples per second rather than only the time per pass.
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Sample)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

void BM_ScaleHalf(benchmark::State& state) {
    const CqvImageT<CqvColor>& image = Photo();
    for (auto _ : state) {
        std::unique_ptr<CqvImage> half(image.Scale(kWidth / 2, kHeight / 2, nullptr));
        benchmark::DoNotOptimize(half.get());
    }
}
BENCHMARK(BM_ScaleHalf)->Unit(benchmark::kMillisecond);

// The crop is the whole image, so the work is a pure reduction to 2000 x 1500, comparable with
// Scale.
void BM_CropAndScaleHalf(benchmark::State& state) {
    const auto kind = static_cast<CqvImage::Tinterpolation>(state.range(0));
    const CqvImageT<CqvColor>& image = Photo();
    for (auto _ : state) {
        std::unique_ptr<CqvImage> half(
            image.CropAndScale(0, 0, kWidth, kHeight, kWidth / 2, kHeight / 2, kind, nullptr));
        benchmark::DoNotOptimize(half.get());
    }
}
BENCHMARK(BM_CropAndScaleHalf)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

#ifdef TF_BENCH_OPENCV
// The same half-size resize by OpenCV, on one thread, straight from the
// image's pixels.
void BM_OpenCVResizeHalf(benchmark::State& state) {
    // Indexed by the same kind numbers as the other benchmarks. The zeros only fill positions that
    // are not registered below, which uses 2, 3 and 6.
    const int kinds[] = {0, 0, cv::INTER_LINEAR, cv::INTER_CUBIC, 0, 0, cv::INTER_LANCZOS4};
    const int interpolation = kinds[state.range(0)];
    // The cv::Mat constructor takes a non-const pointer; the resize only reads from it.
    CqvImageT<CqvColor>& image = const_cast<CqvImageT<CqvColor>&>(Photo());
    cv::setNumThreads(1);
    // The Mat borrows the pixels without copying them, and the line length is passed so that any
    // padding at the end of a row is skipped.
    const cv::Mat source(kHeight, kWidth, CV_8UC3, image.GetData(),
                         static_cast<std::size_t>(image.GetLineLength()));
    for (auto _ : state) {
        // A new result in each pass makes OpenCV allocate its output every time, as the image's
        // own scaling returns a new image.
        cv::Mat half;
        cv::resize(source, half, cv::Size(kWidth / 2, kHeight / 2), 0, 0, interpolation);
        benchmark::DoNotOptimize(half.data);
    }
}
BENCHMARK(BM_OpenCVResizeHalf)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
#endif

} // namespace
