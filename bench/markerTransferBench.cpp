// One new marker of a 2000 x 1500 shot transferred into four others (the
// epipolar search of each, the back check, the pick in the rest), beside
// OpenCV's matchTemplate on the same 9 x 9 and 17 x 17 templates over the
// box of each search's window positions, when OpenCV is found.
#include <benchmark/benchmark.h>

#include "foundation/cameras/CqvCameraParameters.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"
#include "shots/CqvMarkerTransfer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#ifdef TF_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using GreyImage = CqvImageT<CqvGrayT<unsigned char>>;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
constexpr double kDepth = 5.0;

// A plane at z = kDepth with a random texture of 4-pixel cells.
class Texture {
public:
    Texture() : m_grid(static_cast<std::size_t>(kSize) * kSize) {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> value(0.0, 255.0);
        for (double& v : m_grid)
            v = value(random);
    }
    double At(double x, double y) const {
        // Moves the origin to the middle of the grid, which spans 1200 x 0.01 = 12 units, from -6
        // to 6. For example x = 0.004 gives gx = 600.4, so cell 600 and a fraction of 0.4.
        const double gx = (x + 6.0) / kCell, gy = (y + 6.0) / kCell;
        // Floor, not a plain cast, so that positions below -6 still get a fraction between 0 and
        // 1.
        const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        const double fx = gx - ix, fy = gy - iy;
        // Indices are clamped, so a point outside the grid repeats the border value instead of
        // reading past the vector.
        const auto g = [this](int i, int j) {
            return m_grid[static_cast<std::size_t>(std::clamp(j, 0, kSize - 1) * kSize + std::clamp(i, 0, kSize - 1))];
        };
        return (1 - fx) * (1 - fy) * g(ix, iy) + fx * (1 - fy) * g(ix + 1, iy) + (1 - fx) * fy * g(ix, iy + 1) +
               fx * fy * g(ix + 1, iy + 1);
    }

private:
    // At depth 5 and a focal length of 2000, one cell covers 0.01 x 2000 / 5 = 4 pixels.
    static constexpr double kCell = 0.01;
    static constexpr int kSize = 1200;
    std::vector<double> m_grid;
};

// The camera projects directions rather than points, so its centre is subtracted first.
CqvVect2<double> Project(const CqvDisto1Camera& camera, const CqvVect3<double>& p) {
    const CqvPoint2d q = camera.ProjectDirection(p - camera.GetCenter());
    return CqvVect2<double>(q.x, q.y);
}

// Holds five rendered views of the plane and the reference data for the transfer. shots points
// into images, so a copied Scene would still refer to the original's pictures, and images must not
// grow once shots is filled.
struct Scene {
    std::vector<CqvDisto1Camera> cameras;
    std::vector<GreyImage> images;
    CqvMarkerTransfer::ShotMap shots;
    CqvMarkerTransfer::ReferenceMarkers markers;
    CqvMarkerTransfer::ReferencePositions positions;
    CqvVect2<double> marker;

    Scene() {
        const Texture texture;
        // Shot 0, the source of the marker, comes first; the others are shifted sideways only, so
        // all centres are at z = 0 and the plane is 5 units in front of each.
        const CqvVect3<double> centres[] = {
            {0.0, 0.0, 0.0}, {0.7, 0.0, 0.0}, {-0.6, 0.25, 0.0}, {0.1, -0.6, 0.0}, {0.5, 0.5, 0.0}};
        for (const CqvVect3<double>& centre : centres) {
            CqvCameraParameters p;
            p.m_focal = 2000.0;
            p.m_position = centre;
            p.m_principalX = kWidth / 2.0;
            p.m_principalY = kHeight / 2.0;
            p.m_calibrated = true;
            cameras.push_back(p.GetDisto1Camera());
            GreyImage image(kWidth, kHeight, true);
            const CqvDisto1Camera& camera = cameras.back();
            const CqvVect3<double> c = camera.GetCenter();
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const CqvVect3<double> r = camera.GetRayDirection(CqvPoint2d(x, y));
                    // Solves c.z + r.z * t = kDepth for the point where the pixel's ray meets the
                    // plane. With c.z = 0 and r.z = 1, t is 5. The ray must not run parallel to
                    // the plane.
                    const double t = (kDepth - c.z) / r.z;
                    image[y][x].value =
                        static_cast<unsigned char>(std::clamp(texture.At(c.x + r.x * t, c.y + r.y * t), 0.0, 255.0));
                }
            images.push_back(std::move(image));
        }
        // A separate loop on purpose: while images is still growing, a push_back can move its
        // elements and leave the stored addresses dangling.
        for (std::size_t i = 0; i < cameras.size(); ++i)
            shots[static_cast<int>(i)] = CqvTransferShot{&images[i], cameras[i]};
        // Reference locators around the new point, some off the plane.
        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 0.5);
        int id = 100;
        // Five x values by five y values give 25 references, ids 100 to 124. The limits lie
        // slightly beyond 0.3 and 0.2 so that rounding in the repeated additions does not drop the
        // last step.
        for (double x = -0.3; x <= 0.31; x += 0.15)
            for (double y = -0.2; y <= 0.21; y += 0.1) {
                // The depth cycles with the id: 100 gives 5.05, 101 gives 5.10 and 102 gives 5.00.
                // This spread gives the epipolar search a range of depths to cover.
                const CqvVect3<double> p(x, y, kDepth + 0.05 * (id % 3));
                positions[id] = p;
                for (std::size_t i = 0; i < cameras.size(); ++i) {
                    const CqvVect2<double> q = Project(cameras[i], p);
                    // Only the image positions get noise, with a standard deviation of half a
                    // pixel in each coordinate; the 3D positions stay exact.
                    markers[static_cast<int>(i)][id] = CqvVect2<double>(q.x + noise(random), q.y + noise(random));
                }
                ++id;
            }
        // The marker to transfer is a point on the plane, projected without noise. It is not
        // entered among the references.
        marker = Project(cameras[0], CqvVect3<double>(0.05, 0.03, kDepth));
    }
};

// Rendering the five images happens on the first call, which both benchmarks make before their
// timed loops.
const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

void BM_TransferOneMarker(benchmark::State& state) {
    const Scene& s = TheScene();
    CqvMarkerTransfer transfer(nullptr);
    std::size_t found = 0;
    for (auto _ : state) {
        // A fresh map each time, so that no match from an earlier iteration is carried over.
        CqvMarkerTransfer::MatchMap out;
        transfer.MatchInOtherShots(0, s.marker, s.shots, out, s.markers, s.positions);
        found = out.size();
        benchmark::DoNotOptimize(out);
    }
    // Reports how many entries the last iteration left in the map, so that a faster time bought by
    // finding fewer matches can be noticed.
    state.counters["shots_matched"] = static_cast<double>(found);
}
BENCHMARK(BM_TransferOneMarker)->Unit(benchmark::kMillisecond);

#ifdef TF_BENCH_OPENCV
// The box a search covers in a destination shot: the epipolar segment of the
// marker's ray between the references' depths, widened by the margin steps
// and the search window.
cv::Rect SearchBox(const CqvDisto1Camera& from, const CqvDisto1Camera& to, const CqvVect2<double>& at,
                   const CqvMarkerTransfer::ReferencePositions& positions, int size) {
    const CqvVect3<double> c = from.GetCenter();
    const CqvVect3<double> ray = from.GetRayDirection(CqvPoint2d(at.x, at.y));
    // Start values that any positive depth replaces. The positions must not be empty, or these
    // would go into the projection below.
    double dmin = 1e300, dmax = 0.0;
    for (const auto& [id, p] : positions) {
        const double depth = (p - c).z; // cameras look along +z
        dmin = std::min(dmin, depth);
        dmax = std::max(dmax, depth);
    }
    // The nearest and farthest reference depths give the two ends of the segment. Either end may
    // be the left or upper one, hence the min and max below.
    const CqvVect2<double> a = Project(to, c + ray * dmin), b = Project(to, c + ray * dmax);
    // The cast avoids integer division. With 16 margin steps at 4 steps a pixel this is 16 / 4 + 1
    // = 5 pixels.
    const double margin = CqvMarkerTransfer::kMarginSteps / double(CqvMarkerTransfer::kStepsPerPixel) + 1.0;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - margin)) - size / 2;
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - margin)) - size / 2;
    // The + 1 makes the far edge exclusive. With ends at x = 100 and 140, a margin of 5 and size
    // 9, the box runs from 91 to 150: 59 pixels wide, which holds 59 - 9 + 1 = 51 window
    // positions, centred on 95 to 145.
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + margin)) + size / 2 + 1;
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + margin)) + size / 2 + 1;
    // Clipped to the image, because taking a region of a cv::Mat beyond its bounds is an error.
    return cv::Rect(x0, y0, x1 - x0, y1 - y0) & cv::Rect(0, 0, kWidth, kHeight);
}

// Forward searches into the four other shots and one back search, each a
// 9 x 9 pass and a 17 x 17 pass, as the transfer does.
void BM_OpenCvMatchTemplateSameWindows(benchmark::State& state) {
    const Scene& s = TheScene();
    std::vector<cv::Mat> mats;
    for (const GreyImage& image : s.images) {
        // Declared inside the loop so that each image gets its own pixels: copying a cv::Mat into
        // the vector shares the data, and a single reused one would leave all entries showing the
        // last image.
        cv::Mat m(kHeight, kWidth, CV_8UC1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                m.at<unsigned char>(y, x) = image[y][x].value;
        mats.push_back(m);
    }
    const int mx = static_cast<int>(s.marker.x), my = static_cast<int>(s.marker.y);
    // Eight pixels on each side of the marker's pixel make 17, so the marker must lie at least
    // that far from the border.
    const cv::Mat big = mats[0](cv::Rect(mx - 8, my - 8, 17, 17)).clone();
    // Offset 4 = (17 - 9) / 2 keeps the small template centred on the same pixel as the big one.
    const cv::Mat small = big(cv::Rect(4, 4, 9, 9)).clone();
    struct Search {
        int to;
        cv::Rect box9, box17;
    };
    std::vector<Search> searches;
    for (int k = 1; k < 5; ++k)
        searches.push_back({k, SearchBox(s.cameras[0], s.cameras[static_cast<std::size_t>(k)], s.marker, s.positions, 9),
                            SearchBox(s.cameras[0], s.cameras[static_cast<std::size_t>(k)], s.marker, s.positions, 17)});
    // The back search starts from where the marker's plane point falls in shot 1, so this point
    // must stay the same as the one in Scene.
    const CqvVect2<double> back = Project(s.cameras[1], CqvVect3<double>(0.05, 0.03, kDepth));
    searches.push_back({0, SearchBox(s.cameras[1], s.cameras[0], back, s.positions, 9),
                        SearchBox(s.cameras[1], s.cameras[0], back, s.positions, 17)});
    double pixels = 0.0;
    // Sums box areas, not window positions: a W x H box gives only (W - 8) x (H - 8) positions in
    // the small pass and (W - 16) x (H - 16) in the big one.
    for (const Search& search : searches)
        pixels += search.box9.area() + search.box17.area();
    cv::Mat result;
    for (auto _ : state) {
        for (const Search& search : searches) {
            const cv::Mat& image = mats[static_cast<std::size_t>(search.to)];
            // Taking the box from the image makes a view without copying pixels, so the time is
            // that of the matching.
            cv::matchTemplate(image(search.box9), small, result, cv::TM_CCOEFF_NORMED);
            benchmark::DoNotOptimize(result.data);
            cv::matchTemplate(image(search.box17), big, result, cv::TM_CCOEFF_NORMED);
            benchmark::DoNotOptimize(result.data);
        }
    }
    state.counters["box_pixels"] = pixels;
}
BENCHMARK(BM_OpenCvMatchTemplateSameWindows)->Unit(benchmark::kMillisecond);
#endif

} // namespace
