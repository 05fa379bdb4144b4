// The pattern tracker: a filtered colour track, one rotation-and-scale
// refinement, and the integer pass of the translation search beside OpenCV's
// matchTemplate (TM_SQDIFF) over the same windows when OpenCV is found.
#include <benchmark/benchmark.h>

#include <cmath>

#include "calibration/tracker/CqvPatternTracker.h"

#ifdef TF_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using GrayImage = CqvImageT<CqvGrayT<unsigned char>>;
using ColorImage = CqvImageT<CqvColor>;

// The amplitudes add up to 35 + 30 + 25 + 20 = 110, so values stay within 18 to 238 and Byte()
// never clips them. Being defined at real coordinates, the pattern can be shifted by a fraction of
// a pixel or turned without interpolating an image.
double Wave(double x, double y, int channel) {
    return 128 + 35 * std::sin(0.31 * x + 0.17 * y + channel) +
           30 * std::sin(-0.23 * x + 0.41 * y + 1 + channel) +
           25 * std::sin(0.53 * x - 0.11 * y + 2 * channel) + 20 * std::cos(0.13 * x + 0.67 * y + channel);
}

unsigned char Byte(double v) {
    return static_cast<unsigned char>(std::lround(std::fmin(255, std::fmax(0, v))));
}

// Draws the waves turned by angle about the image centre and moved by (dx, dy). The mapping runs
// backwards, from each pixel to the point of the waves it shows, so no pixel is left unfilled.
ColorImage Colour(int size, double dx, double dy, double angle = 0) {
    ColorImage image(size, size, false);
    const double c = std::cos(angle), s = std::sin(angle), m = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With angle 0 this reduces to u = x - dx and v = y - dy: for a shift of (1.375,
            // -2.25), what the pattern shows at (48, 48) lies at (49.375, 45.75) in the search
            // image.
            const double u = m + c * (x - m - dx) - s * (y - m - dy),
                         v = m + s * (x - m - dx) + c * (y - m - dy);
            image[y][x] = CqvColor(Byte(Wave(u, v, 0)), Byte(Wave(u, v, 1)), Byte(Wave(u, v, 2)));
        }
    return image;
}

// The shift is horizontal only. A whole dx gives bytes identical to those of the unshifted image,
// dx columns further right.
GrayImage Gray(int size, double dx) {
    GrayImage image(size, size, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image[y][x].value = Byte(Wave(x - dx, y, 0));
    return image;
}

void BM_TrackColourFiltered(benchmark::State& state) {
    const ColorImage pattern = Colour(96, 0, 0), search = Colour(96, 1.375, -2.25);
    CqvPatternTracker tracker;
    const float point[2] = {48, 48};
    for (auto _ : state) {
        // Set again in each iteration, so that every track starts from the unshifted point and not
        // from what the previous call left here.
        float position[2] = {48, 48};
        float score = 0;
        benchmark::DoNotOptimize(tracker.Track(pattern, search, point, position, &score));
    }
}
BENCHMARK(BM_TrackColourFiltered);

// One full refinement (both flags, five levels) on a turned pattern.
void BM_RotationScaleRefinement(benchmark::State& state) {
    // Turned by 0.05 radians, about 2.9 degrees, around (48, 48), which is also the tracked point:
    // the point itself stays put and the scale stays 1.
    const ColorImage pattern = Colour(96, 0, 0), search = Colour(96, 0, 0, 0.05);
    const float point[2] = {48, 48};
    for (auto _ : state) {
        // Made anew each time, so nothing a tracker keeps can shorten the next refinement; its
        // construction is part of the time.
        CqvPatternTracker tracker;
        tracker.m_scoreThreshold = 1.1; // always refine
        float position[2] = {48, 48};
        double angle = 0, scale = 1;
        float score = 0;
        benchmark::DoNotOptimize(
            tracker.TrackRotationScale(pattern, search, point, position, true, angle, true, scale, &score));
    }
}
BENCHMARK(BM_RotationScaleRefinement)->Unit(benchmark::kMillisecond);

// The integer pass: a (2r) x (2r) compared area at 4r x 4r positions (r = 5: the
// default window, pattern extents 5 and search margins 10).
void BM_IntegerPass(benchmark::State& state) {
    const int r = static_cast<int>(state.range(0));
    // Images of 8r pixels a side hold the furthest window: it starts at r + 4r - 1 and is 2r long,
    // so it ends before 7r. For r = 5 that is 35 of 40 pixels.
    const GrayImage pattern = Gray(8 * r, 0), search = Gray(8 * r, 3);
    double offset[2];
    for (auto _ : state)
        benchmark::DoNotOptimize(CqvPatternTracker::FindBestOffsetBytes(
            1, &pattern, 2 * r, 2 * r, &search, r, r, 4 * r, 4 * r, 2 * r, 2 * r, 1, 1, offset));
}
BENCHMARK(BM_IntegerPass)->Arg(5)->Arg(10)->Arg(20);

#ifdef TF_BENCH_OPENCV
void BM_OpenCvMatchTemplate(benchmark::State& state) {
    const int r = static_cast<int>(state.range(0));
    const GrayImage pattern = Gray(8 * r, 0), search = Gray(8 * r, 3);
    // A search area of 6r - 1 gives (6r - 1) - 2r + 1 = 4r positions each way, as many as the
    // integer pass tries. For r = 5, a 10 x 10 template in 29 x 29 pixels has 20 x 20 positions,
    // and the exact match lies at (8, 5).
    cv::Mat p(2 * r, 2 * r, CV_8U), s(6 * r - 1, 6 * r - 1, CV_8U), out;
    for (int y = 0; y < 2 * r; ++y)
        for (int x = 0; x < 2 * r; ++x)
            p.at<unsigned char>(y, x) = pattern[2 * r + y][2 * r + x].value;
    for (int y = 0; y < 6 * r - 1; ++y)
        for (int x = 0; x < 6 * r - 1; ++x)
            s.at<unsigned char>(y, x) = search[r + y][r + x].value;
    for (auto _ : state) {
        cv::matchTemplate(s, p, out, cv::TM_SQDIFF);
        double least;
        cv::Point at;
        // matchTemplate only fills a map of scores, so finding the smallest, which is the best for
        // TM_SQDIFF, belongs to the timed work.
        cv::minMaxLoc(out, &least, nullptr, &at);
        benchmark::DoNotOptimize(least);
    }
}
BENCHMARK(BM_OpenCvMatchTemplate)->Arg(5)->Arg(10)->Arg(20);
#endif

} // namespace
