#include "calibration/engine/StartFocal.h"

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"
#include "calibration/engine/HomographyOrientation.h"
#include "calibration/engine/PoseOrthoScaled.h"
#include "calibration/engine/PoseRefinement.h"
#include "calibration/engine/RelativeOrientation.h"
#include "calibration/engine/Triangulation.h"
#include "foundation/geometry/CqvVect3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// The views posed against the pair's markers besides the pair: the ones that
// see most of them tell the focal length; more only cost time.
constexpr std::size_t kSearchViews = 4;
// The fewest markers a view is posed from.
constexpr std::size_t kViewMarkers = 6;
// The markers of the pair that take part: more tell no more about the focal
// length and cost time at each scale.
constexpr std::size_t kSearchMarkers = 40;
constexpr int kGridSteps = 24;
constexpr int kGoldenSteps = 10;
// The radial distortion searched, and the steps of its grid; the reach of
// the focal length's second search about the first, in its log.
constexpr double kLargestDistortion = 0.6;
constexpr int kDistortionSteps = 24;
constexpr double kScaleRefine = 0.15;

struct Other {
    const FocalSearchView* view;
    std::vector<int> ids;
};

class FocalCost {
public:
    FocalCost(const FocalSearchView& a, const FocalSearchView& b, std::vector<int> common,
              std::vector<Other> others, double outlier)
        : m_a(a), m_b(b), m_common(std::move(common)), m_others(std::move(others)), m_cap(outlier * outlier) {
        m_count = 2 * m_common.size();
        for (const Other& o : m_others)
            m_count += o.ids.size();
    }

    // The cost at scale s of the start focal length with the radial
    // distortion k (the engine's model: a camera-plane offset d is seen
    // undistorted at d (1 + k |d|^2)).
    double operator()(double s, double k) const {
        std::vector<V3> raysA, raysB;
        for (int id : m_common) {
            const V2 p = Undistort(m_a.points.at(id), s, k);
            const V2 q = Undistort(m_b.points.at(id), s, k);
            raysA.emplace_back(p.x, p.y, 1.0);
            raysB.emplace_back(q.x, q.y, 1.0);
        }
        // Markers on one plane (a board, a facade) leave the essential
        // matrix open; their homography fixes the motion. Which of the two
        // explains the pair depends on the distortion (bent by it, a board's
        // markers fit no homography), so both are tried. Either motion is
        // refined on every pair: the linear estimates suffer where most
        // markers lie on a wall.
        double best = std::numeric_limits<double>::infinity();
        for (const bool planar : {false, true}) {
            double r[9];
            V3 t;
            const bool oriented = planar ? OrientationFromHomography(raysA, raysB, r, t)
                                         : raysA.size() >= 7 &&
                                               EstimateRelativeOrientation(raysA, raysB, r, t, nullptr, false);
            if (!oriented)
                continue;
            RefineRelativeOrientation(raysA, raysB, r, t);
            best = std::min(best, OfMotion(s, k, r, t, raysA, raysB));
        }
        return best;
    }

    static V2 Undistort(const V2& p, double s, double k) {
        const V2 d(p.x / s, p.y / s);
        const double f = 1.0 + k * (d.x * d.x + d.y * d.y);
        return V2(d.x * f, d.y * f);
    }

private:
    double Capped(double pixels) const { return std::min(pixels * pixels, m_cap); }

    double OfMotion(double s, double k, const double r[9], const V3& t, const std::vector<V3>& raysA,
                    const std::vector<V3>& raysB) const {
        CqvMthMatrix p1(3, 4), p2(3, 4);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                p1.At(i, j) = i == j ? 1.0 : 0.0;
                p2.At(i, j) = j < 3 ? r[3 * i + j] : (i == 0 ? t.x : i == 1 ? t.y : t.z);
            }
        double sum = 0.0;
        std::map<int, V3> placed;
        for (std::size_t k = 0; k < m_common.size(); ++k) {
            const V2 ma(raysA[k].x, raysA[k].y), mb(raysB[k].x, raysB[k].y);
            CqvMthVector x;
            bool ok = TriangulateTwoViews(p1, p2, ma, mb, x) && std::fabs(x[3]) > 1e-12;
            V3 inA, inB;
            if (ok) {
                inA = V3(x[0] / x[3], x[1] / x[3], x[2] / x[3]);
                inB = V3(r[0] * inA.x + r[1] * inA.y + r[2] * inA.z + t.x,
                         r[3] * inA.x + r[4] * inA.y + r[5] * inA.z + t.y,
                         r[6] * inA.x + r[7] * inA.y + r[8] * inA.z + t.z);
                ok = inA.z > 0.0 && inB.z > 0.0 && std::isfinite(inA.x + inA.y + inA.z);
            }
            if (!ok) {
                sum += 2.0 * m_cap;
                continue;
            }
            const double ea = std::hypot(inA.x / inA.z - ma.x, inA.y / inA.z - ma.y) * s * m_a.pixels;
            const double eb = std::hypot(inB.x / inB.z - mb.x, inB.y / inB.z - mb.y) * s * m_b.pixels;
            sum += Capped(ea) + Capped(eb);
            placed.emplace(m_common[k], inA);
        }
        for (const Other& o : m_others) {
            std::vector<V2> image;
            std::vector<V3> world;
            for (int id : o.ids) {
                const auto p = placed.find(id);
                if (p == placed.end())
                    continue;
                image.push_back(Undistort(o.view->points.at(id), s, k));
                world.push_back(p->second);
            }
            const double pixels = s * o.view->pixels;
            CqvMthMatrix pose;
            bool posed = image.size() >= kViewMarkers &&
                         (PoseFromPlane(image, world, pose) || EstimatePoseOrthoScaled(image, world, pose));
            if (posed) {
                // Least squares first (the linear pose may be far), then with
                // the gross outliers out.
                RefinePose(image, world, std::numeric_limits<double>::max(), pose);
                RefinePose(image, world, std::sqrt(m_cap) / pixels, pose);
            }
            // The markers of the view that were not placed or posed count in
            // full.
            double viewSum = static_cast<double>(o.ids.size() - (posed ? image.size() : 0)) * m_cap;
            for (std::size_t i = 0; posed && i < image.size(); ++i) {
                const V3& w = world[i];
                double c[3];
                for (int row = 0; row < 3; ++row)
                    c[row] = pose.At(row, 0) * w.x + pose.At(row, 1) * w.y + pose.At(row, 2) * w.z +
                             pose.At(row, 3);
                const double e = c[2] > 0.0 ? std::hypot(c[0] / c[2] - image[i].x, c[1] / c[2] - image[i].y)
                                            : std::numeric_limits<double>::infinity();
                viewSum += std::isfinite(e) ? Capped(e * pixels) : m_cap;
            }
            sum += viewSum;
        }
        return m_count ? sum / static_cast<double>(m_count) : std::numeric_limits<double>::infinity();
    }

    const FocalSearchView& m_a;
    const FocalSearchView& m_b;
    std::vector<int> m_common;
    std::vector<Other> m_others;
    double m_cap;
    std::size_t m_count = 0;
};

// The least of f over [lo, hi]: a grid of steps intervals, then golden
// section between the best grid point's neighbours. (x, f(x)).
template <class F> std::pair<double, double> GridThenGolden(F f, double lo, double hi, int steps) {
    const double step = (hi - lo) / steps;
    int best = -1;
    double bestCost = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= steps; ++i) {
        const double c = f(lo + step * i);
        if (c < bestCost) {
            bestCost = c;
            best = i;
        }
    }
    if (best < 0)
        return {0.5 * (lo + hi), bestCost};
    double a = lo + step * std::max(0, best - 1), b = lo + step * std::min(steps, best + 1);
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double x1 = b - g * (b - a), x2 = a + g * (b - a);
    double c1 = f(x1), c2 = f(x2);
    for (int i = 0; i < kGoldenSteps; ++i) {
        if (c1 < c2) {
            b = x2;
            x2 = x1;
            c2 = c1;
            x1 = b - g * (b - a);
            c1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            c1 = c2;
            x2 = a + g * (b - a);
            c2 = f(x2);
        }
    }
    double x = lo + step * best;
    if (std::min(c1, c2) < bestCost) {
        bestCost = std::min(c1, c2);
        x = c1 < c2 ? x1 : x2;
    }
    return {x, bestCost};
}

} // namespace

FocalSearchResult SearchStartFocal(const FocalSearchView& a, const FocalSearchView& b,
                                   std::span<const FocalSearchView> others, double lowest, double highest,
                                   double outlier, double startDistortion, bool distortion) {
    FocalSearchResult result;
    std::vector<int> common;
    for (const auto& [id, p] : a.points)
        if (b.points.count(id))
            common.push_back(id);
    if (common.size() < kViewMarkers || !(lowest > 0.0) || !(highest > lowest) || !(outlier > 0.0))
        return result;
    if (common.size() > kSearchMarkers) {
        // Spread over the whole set, in id order.
        std::vector<int> picked;
        for (std::size_t i = 0; i < kSearchMarkers; ++i)
            picked.push_back(common[i * common.size() / kSearchMarkers]);
        common = std::move(picked);
    }
    std::vector<Other> seeing;
    for (const FocalSearchView& view : others) {
        Other o{&view, {}};
        for (int id : common)
            if (view.points.count(id))
                o.ids.push_back(id);
        if (o.ids.size() >= kViewMarkers)
            seeing.push_back(std::move(o));
    }
    std::stable_sort(seeing.begin(), seeing.end(),
                     [](const Other& x, const Other& y) { return x.ids.size() > y.ids.size(); });
    if (seeing.size() > kSearchViews)
        seeing.resize(kSearchViews);
    const FocalCost cost(a, b, std::move(common), std::move(seeing), outlier);

    result.startCost = cost(1.0, startDistortion);
    // The focal length alone first, over the whole range; then, where the
    // distortion is estimated too, the two in turn.
    auto ofScale = [&](double k) { return [&cost, k](double x) { return cost(std::exp(x), k); }; };
    const auto [x, c] = GridThenGolden(ofScale(startDistortion), std::log(lowest), std::log(highest), kGridSteps);
    result.scale = std::exp(x);
    result.cost = c;
    result.found = std::isfinite(c);
    result.distortedCost = std::numeric_limits<double>::infinity();
    if (!distortion || !result.found)
        return result;
    auto ofDistortion = [&](double sx) { return [&cost, sx](double kk) { return cost(sx, kk); }; };
    auto [k, ck] =
        GridThenGolden(ofDistortion(result.scale), -kLargestDistortion, kLargestDistortion, kDistortionSteps);
    double xd = x;
    if (ck < c) {
        const auto [x2, c2] = GridThenGolden(ofScale(k), x - kScaleRefine, x + kScaleRefine, 2);
        if (c2 < ck) {
            xd = x2;
            ck = c2;
            const auto [k2, c3] = GridThenGolden(ofDistortion(std::exp(xd)), k - 0.1, k + 0.1, 2);
            if (c3 < ck) {
                k = k2;
                ck = c3;
            }
        }
    }
    result.distortedScale = std::exp(xd);
    result.distortion = k;
    result.distortedCost = ck;
    return result;
}
