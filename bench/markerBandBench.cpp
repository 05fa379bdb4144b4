// The marker transfer's correlation on one epipolar search band, the 9 x 9
// pass and the 17 x 17 pass, beside OpenCV's matchTemplate (TM_CCOEFF_NORMED,
// the same zero-mean normalised correlation) on the same band, when OpenCV is
// found. The band is laid as the transfer lays it: 4 steps a pixel along a
// 400-pixel segment plus 16 at each end, each step giving the windows at its
// position rounded both ways; its slope in degrees is the first argument.
// OpenCV scores the band either as one run of windows a row (the same
// windows) or as the box around it (one call a pass); its second argument is
// its thread count, 0 for its default. The windows counter gives how many
// windows each scored, for the time a window.
#include <benchmark/benchmark.h>

#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"
#include "shots/CqvMarkerTransfer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#ifdef TF_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using GreyImage = CqvImageT<CqvGrayT<unsigned char>>;
using ColorImage = CqvImageT<CqvColor>;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
constexpr double kLength = 400.0; // pixels along the segment

// Random 3-pixel cells, smoothed by bilinear interpolation.
double Texture(const std::vector<double>& grid, int columns, double x, double y) {
    const double gx = x / 3.0, gy = y / 3.0;
    const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
    const double fx = gx - ix, fy = gy - iy;
    const auto g = [&](int i, int j) { return grid[static_cast<std::size_t>(j * columns + i)]; };
    return (1 - fx) * (1 - fy) * g(ix, iy) + fx * (1 - fy) * g(ix + 1, iy) + (1 - fx) * fy * g(ix, iy + 1) +
           fx * fy * g(ix + 1, iy + 1);
}

struct Images {
    GreyImage grey{kWidth, kHeight, true};
    ColorImage colour{kWidth, kHeight, true};
    GreyImage templ{17, 17, true};

    Images() {
        const int columns = kWidth / 3 + 2, rows = kHeight / 3 + 2;
        std::vector<double> grid[3];
        std::mt19937 random(7);
        std::uniform_real_distribution<double> value(0.0, 255.0);
        for (auto& channel : grid) {
            channel.resize(static_cast<std::size_t>(columns * rows));
            for (double& v : channel)
                v = value(random);
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto r = static_cast<unsigned char>(Texture(grid[0], columns, x, y));
                const auto g = static_cast<unsigned char>(Texture(grid[1], columns, x, y));
                const auto b = static_cast<unsigned char>(Texture(grid[2], columns, x, y));
                colour[y][x] = CqvColor(r, g, b);
                grey[y][x].value = static_cast<unsigned char>(0.299 * r + 0.587 * g + 0.114 * b);
            }
        for (int j = 0; j < 17; ++j)
            for (int i = 0; i < 17; ++i)
                templ[j][i].value = grey[700 + j][900 + i].value;
    }
};

const Images& TheImages() {
    static const Images images;
    return images;
}

// The top-left corners of the windows of the given size on the band through
// the image's centre at the given slope.
CqvWindowSet Band(double degrees, int size) {
    const double a = degrees * M_PI / 180.0;
    const double x0 = kWidth / 2.0 - std::cos(a) * kLength / 2,
                 y0 = kHeight / 2.0 - std::sin(a) * kLength / 2;
    const int steps = static_cast<int>(CqvMarkerTransfer::kStepsPerPixel * kLength) + 1;
    const double sx = std::cos(a) * kLength / steps, sy = std::sin(a) * kLength / steps;
    CqvWindowSet windows;
    for (int k = -CqvMarkerTransfer::kMarginSteps; k <= steps + CqvMarkerTransfer::kMarginSteps; ++k) {
        const double cx = x0 + k * sx - size / 2, cy = y0 + k * sy - size / 2;
        for (double ox : {-0.5, 0.0, 0.5})
            for (double oy : {-0.5, 0.0, 0.5})
                windows.emplace(static_cast<int>(cx + ox), static_cast<int>(cy + oy));
    }
    return windows;
}

template <class Destination> void TransferPasses(benchmark::State& state, const Destination& destination) {
    const Images& images = TheImages();
    const CqvWindowSet small = Band(static_cast<double>(state.range(0)), 9);
    const CqvWindowSet big = Band(static_cast<double>(state.range(0)), 17);
    for (auto _ : state) {
        CqvCandidateList first, second;
        CorrelateCandidates(small, images.templ, 4, 4, destination, 9, 9, first);
        CorrelateCandidates(big, images.templ, 0, 0, destination, 17, 17, second);
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(second.data());
    }
    state.counters["windows"] = static_cast<double>(small.size() + big.size());
}

void BM_TransferBandGrey(benchmark::State& state) {
    TransferPasses(state, TheImages().grey);
}
BENCHMARK(BM_TransferBandGrey)->Arg(0)->Arg(20)->Arg(45)->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_TransferBandColour(benchmark::State& state) {
    TransferPasses(state, TheImages().colour);
}
BENCHMARK(BM_TransferBandColour)->Arg(0)->Arg(20)->Arg(45)->Arg(80)->Unit(benchmark::kMicrosecond);

#ifdef TF_BENCH_OPENCV
// The band's windows as runs along rows: row -> (first x, last x), one run a
// row (the band is convex in each row).
std::map<int, std::pair<int, int>> Runs(const CqvWindowSet& windows) {
    std::map<int, std::pair<int, int>> runs;
    for (const auto& [x, y] : windows) {
        auto [at, fresh] = runs.try_emplace(y, x, x);
        if (!fresh) {
            at->second.first = std::min(at->second.first, x);
            at->second.second = std::max(at->second.second, x);
        }
    }
    return runs;
}

struct OpenCvImages {
    cv::Mat grey = cv::Mat(kHeight, kWidth, CV_8UC1);
    cv::Mat big = cv::Mat(17, 17, CV_8UC1);
    cv::Mat small;
    OpenCvImages() {
        const Images& images = TheImages();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                grey.at<unsigned char>(y, x) = images.grey[y][x].value;
        for (int j = 0; j < 17; ++j)
            for (int i = 0; i < 17; ++i)
                big.at<unsigned char>(j, i) = images.templ[j][i].value;
        small = big(cv::Rect(4, 4, 9, 9)).clone();
    }
};

// Arguments: the slope, and OpenCV's threads (0: its default).
void BM_OpenCvMatchTemplateBand(benchmark::State& state) {
    static const OpenCvImages cv;
    const int threads = cv::getNumThreads();
    if (state.range(1) > 0)
        cv::setNumThreads(static_cast<int>(state.range(1)));
    const auto runs9 = Runs(Band(static_cast<double>(state.range(0)), 9));
    const auto runs17 = Runs(Band(static_cast<double>(state.range(0)), 17));
    cv::Mat result;
    double windows = 0.0;
    for (const auto* runs : {&runs9, &runs17})
        for (const auto& [y, run] : *runs)
            windows += run.second - run.first + 1;
    for (auto _ : state) {
        for (const auto& [y, run] : runs9) {
            cv::matchTemplate(cv.grey(cv::Rect(run.first, y, run.second - run.first + 9, 9)), cv.small,
                              result, cv::TM_CCOEFF_NORMED);
            benchmark::DoNotOptimize(result.data);
        }
        for (const auto& [y, run] : runs17) {
            cv::matchTemplate(cv.grey(cv::Rect(run.first, y, run.second - run.first + 17, 17)), cv.big,
                              result, cv::TM_CCOEFF_NORMED);
            benchmark::DoNotOptimize(result.data);
        }
    }
    cv::setNumThreads(threads);
    state.counters["windows"] = windows;
}
BENCHMARK(BM_OpenCvMatchTemplateBand)->ArgsProduct({{0, 20, 45, 80}, {0, 1}})->Unit(benchmark::kMicrosecond);

// One call a pass over the box of the band's windows: the fewest calls, but
// every window of the box scored (far more than the band's when it slopes).
void BM_OpenCvMatchTemplateBox(benchmark::State& state) {
    static const OpenCvImages cv;
    const int threads = cv::getNumThreads();
    if (state.range(1) > 0)
        cv::setNumThreads(static_cast<int>(state.range(1)));
    const auto box = [](const CqvWindowSet& windows, int size) {
        int x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
        for (const auto& [x, y] : windows) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        return cv::Rect(x0, y0, x1 - x0 + size, y1 - y0 + size);
    };
    const cv::Rect box9 = box(Band(static_cast<double>(state.range(0)), 9), 9);
    const cv::Rect box17 = box(Band(static_cast<double>(state.range(0)), 17), 17);
    cv::Mat result;
    for (auto _ : state) {
        cv::matchTemplate(cv.grey(box9), cv.small, result, cv::TM_CCOEFF_NORMED);
        benchmark::DoNotOptimize(result.data);
        cv::matchTemplate(cv.grey(box17), cv.big, result, cv::TM_CCOEFF_NORMED);
        benchmark::DoNotOptimize(result.data);
    }
    cv::setNumThreads(threads);
    state.counters["windows"] =
        (box9.width - 8.0) * (box9.height - 8.0) + (box17.width - 16.0) * (box17.height - 16.0);
}
BENCHMARK(BM_OpenCvMatchTemplateBox)->ArgsProduct({{0, 20, 45, 80}, {0, 1}})->Unit(benchmark::kMicrosecond);
#endif

} // namespace
